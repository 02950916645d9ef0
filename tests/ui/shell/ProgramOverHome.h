#pragma once

#include "ai/factory/SavedConnectionEmbedder.h"
#include "app/AppEnvironment.h"
#include "brain/indexing/BrainPaths.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"
#include "store/MigrationHub.h"
#include "store/PListManager.h"
#include "support/AsyncTestSupport.h"
#include "support/QuietSecrets.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

namespace corvane::ui::program_over_home {

/// The machine a test's program runs on: its stores, brain folders, settings and indexing all
/// inside `home`, the desktop given by `platform`, and every AI service (embeddings and the
/// ranking gateway included), the Notion and Drive APIs and Google's token endpoint at `server`.
inline AppEnvironment::Machine machine(const QTemporaryDir& home, PlatformServices platform, const QUrl& server)
{
    AppEnvironment::Machine machine;
    machine.defaults = UserDefaults::createTemporary();
    machine.synced = std::make_shared<SyncedKeyValueStore>(home.filePath(QStringLiteral("synced.json")));
    machine.platform = std::move(platform);
    machine.storeFolder = home.filePath(QStringLiteral("stores"));
    MigrationHub::AppContainerPaths paths;
    paths.documents = home.filePath(QStringLiteral("Documents"));
    paths.applicationSupport = home.filePath(QStringLiteral("Support"));
    machine.brainFolders = paths;
    machine.fileModifications = std::make_shared<PListManager>(home.filePath(QStringLiteral("modifications")));
    machine.initialDataLoadDelay = std::chrono::milliseconds(0);
    machine.brainPaths = std::make_shared<FilePathHub>(FilePathHub::Locations {
        home.filePath(QStringLiteral("Support/Corvane")), [] { return std::optional<QString>(); },
        [] {
            return false;
        } });
    machine.embeddingEndpoints.openAIBase = server;
    machine.rerankGateway = server;
    machine.healthEndpoints.openAI = machine.healthEndpoints.voyage = machine.healthEndpoints.anthropic
        = machine.healthEndpoints.gemini = server;
    machine.notionBaseUrl = server;
    machine.driveApiBase = server;
    machine.driveTokenUrl = server.resolved(QUrl(QStringLiteral("/token")));
    machine.speechModelFolder = home.filePath(QStringLiteral("AudioModels"));
    return machine;
}

/// The program as `main()` composes it over that machine.
inline AppEnvironment environment(const QTemporaryDir& home, PlatformServices platform, const QUrl& server)
{
    return AppEnvironment::compose(machine(home, std::move(platform), server));
}

using corvane::test::waitForQuietSecrets;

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
