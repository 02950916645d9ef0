#pragma once

#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SavedConnectionEmbedder.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppEnvironment.h"
#include "brain/indexing/BrainPaths.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"
#include "platform/desktop/PlatformServices.h"
#include "store/MigrationHub.h"
#include "store/PListManager.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/QuietSecrets.h"
#include "testing/ScriptedServer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

namespace corvane::ui::program_over_home {

/// The machine a test's program runs on (see `test::machineOverHome`).
inline AppEnvironment::Machine machine(const QTemporaryDir& home, PlatformServices platform, const QUrl& server)
{
    return test::machineOverHome(home, std::move(platform), server);
}

/// The program as `main()` composes it over that machine.
inline AppEnvironment environment(const QTemporaryDir& home, PlatformServices platform, const QUrl& server)
{
    return AppEnvironment::compose(machine(home, std::move(platform), server));
}

using corvane::test::waitForQuietSecrets;

/// The user's own OpenAI-compatible server at `server`, saved as "Custom AI", with its model
/// "local-model" chosen for each of `features`.
inline ::testing::AssertionResult answerOnOwnServer(
    AppEnvironment& environment, const QUrl& server, const QStringList& features)
{
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    const QString own = aiProvider::rawValue(AIProviderEnum::lmStudio);
    if (!async_test::awaitResult(
            connections.saveSelection(ProviderMeta { server.toString(), QStringLiteral("local-key") }, own))) {
        return ::testing::AssertionFailure() << "the connection was not saved";
    }
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    for (const QString& feature : features) {
        models.saveSelection({ own, QStringLiteral("local-model") }, feature);
    }
    return ::testing::AssertionSuccess();
}

/// A test of the program over a temporary home, with the scripted server and the platform's doubles
/// it runs against.
class ProgramOverHomeTest : public ::testing::Test
{
protected:
    AppEnvironment environment() { return program_over_home::environment(home, doubles.services, server.baseUrl()); }
    static QApplication& application() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
};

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
