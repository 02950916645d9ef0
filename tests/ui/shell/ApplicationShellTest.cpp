#include "ui/shell/ApplicationShell.h"

#include "foundation/DebugLog.h"
#include "support/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTimer>

namespace corvane::ui {
namespace {

TEST(ApplicationShell, LaunchesAndQuitsCleanly)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);

    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.defaults->setValue(AppDelegate::traceSwitchKey, QStringLiteral("on"));
    environment.platform = makeTestPlatformServices().services;
    ApplicationShell shell(*application, std::move(environment));
    bool launched = false;
    QObject::connect(&shell.delegate(), &AppDelegate::didFinishLaunching, application, [&] {
        launched = true;
        QTimer::singleShot(0, application, [] { QCoreApplication::exit(0); });
    });
    // Guards against a launch that never finishes: the test fails instead of hanging.
    QTimer::singleShot(10000, application, [] { QCoreApplication::exit(1); });

    test::DebugLogRecorder log;
    shell.start();
    const int exitCode = application->exec();
    const std::string out = log.text();
    setTraceAllowed(QString());
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(out.find("traceAllowed0 on\ntraceAllowed1 on\n"), std::string::npos) << out;
    EXPECT_TRUE(launched);
    EXPECT_TRUE(shell.delegate().hasFinishedLaunching());
}

} // namespace
} // namespace corvane::ui
