#pragma once

#include "ai/provider/DynamicAIVM.h"
#include "app/AppEnvironment.h"
#include "brain/indexing/FilePathHub.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "store/MigrationHub.h"
#include "store/PListManager.h"
#include "vocabulary/AIProviderEnum.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

namespace corvane::test {

/// The machine a test's program runs on: its stores, brain folders, settings and indexing all
/// inside `home`, the desktop given by `platform`, and every AI service (each hosted model's
/// chat, embeddings and the ranking gateway included), the Notion and Drive APIs, Google's token
/// endpoint and the web search's results page ("/html") at `server`.
inline AppEnvironment::Machine machineOverHome(const QDir& home, PlatformServices platform, const QUrl& server)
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
    // A hosted model is asked here too, never at its public address: a test that picks no model
    // still sends its first question through the default one.
    for (AIProviderEnum kind : aiProvider::allCases) {
        if (aiProvider::isCloudProvider(kind)) {
            machine.chatEndpoints[kind] = server.resolved(QUrl(QStringLiteral("/v1/chat/completions")));
        }
    }
    machine.embeddingEndpoints.openAIBase = server;
    machine.rerankGateway = server;
    machine.healthEndpoints.openAI = machine.healthEndpoints.voyage = machine.healthEndpoints.anthropic
        = machine.healthEndpoints.gemini = server;
    machine.notionBaseUrl = server;
    machine.webSearchResultsPage = server.resolved(QUrl(QStringLiteral("/html")));
    machine.driveApiBase = server;
    machine.driveTokenUrl = server.resolved(QUrl(QStringLiteral("/token")));
    machine.speechModelFolder = home.filePath(QStringLiteral("AudioModels"));
    // On-device models are fetched from the test's server too, never from their publishers.
    machine.modelDownloadHost = server;
    // Downloads are decided on room the test gives, never on the disk the tests run on.
    machine.modelsFreeSpace = [] {
        return qint64(64) << 30;
    };
    return machine;
}

/// As above over a temporary home.
inline AppEnvironment::Machine machineOverHome(const QTemporaryDir& home, PlatformServices platform, const QUrl& server)
{
    return machineOverHome(QDir(home.path()), std::move(platform), server);
}

/// As above for a test that serves nothing: every service's address is a local port that refuses.
inline AppEnvironment::Machine machineOverHome(const QTemporaryDir& home, PlatformServices platform)
{
    return machineOverHome(home, std::move(platform), QUrl(QStringLiteral("http://127.0.0.1:9")));
}

/// The program over `machine` with its model catalogue asked at a local port that refuses too (the
/// catalogue's address is a setting), so a launch never reaches out of the machine.
inline AppEnvironment composeOffline(AppEnvironment::Machine machine)
{
    machine.defaults->setValue(DynamicAIVM::addressKey, QStringLiteral("http://127.0.0.1:9/catalogue.json"));
    return AppEnvironment::compose(std::move(machine));
}

/// The program as `main()` composes it over that machine.
inline AppEnvironment composedOverHome(const QTemporaryDir& home, PlatformServices platform, const QUrl& server)
{
    return AppEnvironment::compose(machineOverHome(home, std::move(platform), server));
}

} // namespace corvane::test
