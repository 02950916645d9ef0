#pragma once

#include "app/AppEnvironment.h"
#include "app/SavedConnectionEmbedder.h"
#include "brain/indexing/BrainPaths.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "store/MigrationHub.h"
#include "store/PListManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

namespace corvane::ui::program_over_home {

/// The program's services over a temporary home: its stores, brain folders, settings and
/// indexing all inside `home`, the desktop given by `platform`, and every AI service (embeddings
/// included) at `server`.
inline AppEnvironment environment(const QTemporaryDir& home, PlatformServices platform, const QUrl& server)
{
    AppEnvironment e;
    e.defaults = UserDefaults::createTemporary();
    e.synced = std::make_shared<SyncedKeyValueStore>(home.filePath(QStringLiteral("synced.json")));
    e.platform = std::move(platform);
    e.notifications = std::make_shared<NotificationCenter>();
    e.storeFolder = home.filePath(QStringLiteral("stores"));
    MigrationHub::AppContainerPaths paths;
    paths.documents = home.filePath(QStringLiteral("Documents"));
    paths.applicationSupport = home.filePath(QStringLiteral("Support"));
    e.brainFolders = paths;
    e.fileModifications = std::make_shared<PListManager>(home.filePath(QStringLiteral("modifications")));
    e.initialDataLoadDelay = std::chrono::milliseconds(0);
    e.parsers = AppEnvironment::makeParsers(e.platform);
    e.brainPaths = std::make_shared<FilePathHub>(FilePathHub::Locations {
        home.filePath(QStringLiteral("Support/Corvane")), [] { return std::optional<QString>(); },
        [] {
            return false;
        } });
    e.embeddingEndpoints.openAIBase = server;
    e.composeRedaction();
    e.composeAIServices();
    e.composeIndexing();
    e.composeRetrieval(e.savedConnectionEmbedder(), e.brainPaths->getBrainsDirectory(), server);
    return e;
}

/// The first visible widget of the type in any window.
template<typename T> T* findVisibleAnywhere()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(top); found && found->isVisible()) {
            return found;
        }
        for (T* widget : top->findChildren<T*>()) {
            if (widget->isVisible()) {
                return widget;
            }
        }
    }
    return nullptr;
}

} // namespace corvane::ui::program_over_home
