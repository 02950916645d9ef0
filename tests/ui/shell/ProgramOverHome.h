#pragma once

#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SavedConnectionEmbedder.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "brain/indexing/FilePathHub.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"
#include "platform/desktop/PlatformServices.h"
#include "program/Program.h"
#include "store/MigrationHub.h"
#include "store/PListManager.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/QuietSecrets.h"
#include "testing/ScriptedServer.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/shell/WindowSlots.h"

#include <QApplication>
#include <QSignalSpy>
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
    /// The program over `environment` as a launch after the first one starts it, once its launch
    /// jobs have run.
    static std::unique_ptr<Program> launchInstalled(AppEnvironment environment)
    {
        environment.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        auto shell = std::make_unique<Program>(application(), std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        EXPECT_TRUE(async_test::processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        return shell;
    }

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

/// Shows the program's main window; the window once it shows, none when it does not.
inline QWidget* shownMainWindow(Program& shell)
{
    shell.shell().showMainWindow();
    QWidget* window = nullptr;
    const bool shown = async_test::processEventsUntil([&] {
        window = shell.shell().windows().window(WindowSlots::mainWindow);
        return window && window->isVisible();
    });
    return shown ? window : nullptr;
}

/// The last visible banner of `window` that offers something to do, once one shows; none when
/// none does.
inline LumenoErrorItemView* shownActionBanner(QWidget* window)
{
    LumenoErrorItemView* card = nullptr;
    async_test::processEventsUntil([&] {
        for (LumenoErrorItemView* shown : window->findChildren<LumenoErrorItemView*>()) {
            card = shown->isVisible() && shown->actionButton() ? shown : card;
        }
        return card != nullptr;
    });
    return card;
}

} // namespace corvane::ui::program_over_home
