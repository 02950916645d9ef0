#include "ui/shell/ApplicationShell.h"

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

    ApplicationShell shell(*application);
    bool launched = false;
    QObject::connect(&shell.delegate(), &AppDelegate::didFinishLaunching, application, [&] {
        launched = true;
        QTimer::singleShot(0, application, [] { QCoreApplication::exit(0); });
    });
    // Guards against a launch that never finishes: the test fails instead of hanging.
    QTimer::singleShot(10000, application, [] { QCoreApplication::exit(1); });

    shell.start();
    EXPECT_EQ(application->exec(), 0);
    EXPECT_TRUE(launched);
    EXPECT_TRUE(shell.delegate().hasFinishedLaunching());
}

} // namespace
} // namespace corvane::ui
