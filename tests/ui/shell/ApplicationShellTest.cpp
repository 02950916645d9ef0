/*
 * Starts the whole program over a temporary home with an offline environment and runs the event
 * loop until the launch reports its end. Each test connects to didFinishLaunching before it calls
 * start(), and the handler queues the quit that lets execUntilQuit() return. One test then checks
 * the exit code and the trace lines, while the other has the launched shell build a file list.
 */
#include "app/AppDelegate.h"
#include "program/Program.h"

#include "ui/brain/filelist/BrainListViewLumeno.h"

#include "foundation/DebugLog.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"
#include "testing/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

namespace corvane::ui {
namespace ui_shell_application_shell_test {

TEST(ApplicationShell, LaunchesAndQuitsCleanly)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);

    QTemporaryDir home;
    AppEnvironment::Machine machine = test::machineOverHome(home, makeTestPlatformServices().services);
    machine.defaults->setValue(AppDelegate::traceSwitchKey, QStringLiteral("on"));
    AppEnvironment environment = test::composeOffline(std::move(machine));
    Program shell(*application, std::move(environment));
    bool launched = false;
    QObject::connect(&shell.delegate(), &AppDelegate::didFinishLaunching, application, [&] {
        launched = true;
        // QCoreApplication::exit() does nothing while no event loop runs. The zero timer holds the
        // quit back until the loop turns, so it also works if the launch finishes inside start().
        QTimer::singleShot(0, application, [] { QCoreApplication::exit(0); });
    });
    test::DebugLogRecorder log;
    shell.shell().start();
    // A launch that never finishes fails the test instead of hanging it.
    const int exitCode = async_test::execUntilQuit();
    const std::string out = log.text();
    // The trace setting is reached through a free function and not through `shell`, so it is reset
    // before the checks rather than left to the program's end.
    setTraceAllowed(QString());
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(out.find("traceAllowed0 on\ntraceAllowed1 on\n"), std::string::npos) << out;
    EXPECT_TRUE(launched);
    EXPECT_TRUE(shell.delegate().hasFinishedLaunching());
}

TEST(ApplicationShell, MakesTheBrainFileListOverTheLaunchedBrainController)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QTemporaryDir home;
    AppEnvironment environment = test::composeOffline(test::machineOverHome(home, makeTestPlatformServices().services));
    Program shell(*application, std::move(environment));
    QObject::connect(&shell.delegate(), &AppDelegate::didFinishLaunching, application,
        [application] { QTimer::singleShot(0, application, [] { QCoreApplication::exit(0); }); });
    shell.shell().start();
    ASSERT_EQ(async_test::execUntilQuit(), 0);
    ASSERT_NE(shell.delegate().brains(), nullptr);

    ConnectedSource local;
    // The list is declared after `shell` and `local`, so it is destroyed before the program and
    // the source it was made from.
    std::unique_ptr<QWidget> list(
        shell.shell().makeBrainFileList({ indexing::BrainFileType::File, std::nullopt }, local));
    auto* view = qobject_cast<BrainListViewLumeno*>(list.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->controller()->brains(), shell.delegate().brains());
    EXPECT_TRUE(view->controller()->showsDisconnectButton());
}

} // namespace ui_shell_application_shell_test
} // namespace corvane::ui
