/*
 * Starts the composed program over a temporary home and checks two things its launch sets up: an
 * update check against the configured feed, and a responder that turns a click on a notification
 * into a signal. Each test prepares a machine, composes an offline environment from it, gives that
 * to an AppDelegate and calls applicationDidFinishLaunching(), after which the results are read
 * from the delegate and the test doubles.
 */
#include "app/AppDelegate.h"
#include "app/PreferenceCommands.h"
#include "process/Notifications.h"
#include "process/UpdateChecks.h"

#include "foundation/UserDefaults.h"
#include "platform/LocalNotifications.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace corvane::shell_at_launch_test {

// A feed with one item; `version` takes the place of %1, so feed("99.0") offers a build numbered
// 99.0.
QByteArray feed(const QString& version)
{
    return QStringLiteral(R"(<?xml version="1.0"?>
<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" version="2.0"><channel>
<item><title>New</title><sparkle:version>%1</sparkle:version></item>
</channel></rss>)")
        .arg(version)
        .toUtf8();
}

test::ScriptedResponse xml(QByteArray body)
{
    test::ScriptedResponse response;
    response.headers = { { "Content-Type", "application/xml" } };
    response.body = std::move(body);
    return response;
}

TEST(UpdateChecksAtLaunch, TheLaunchChecksTheConfiguredFeed)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    server.on("GET", QStringLiteral("/appcast.xml"), xml(feed(QStringLiteral("99.0"))));
    AppEnvironment::Machine machine = test::machineOverHome(home, makeTestPlatformServices().services);
    // The address has to be in the settings before the machine is moved into the environment,
    // since the launch takes the feed's address from there.
    machine.defaults->setValue(releaseFeed::addressKey, server.url(QStringLiteral("/appcast.xml")).toString());
    machine.storeFolder = home.filePath(QStringLiteral("stores"));
    AppEnvironment environment = test::composeOffline(std::move(machine));
    AppDelegate delegate(std::move(environment));
    delegate.applicationDidFinishLaunching();
    // The answer comes in through the event loop, so events are run until the flag shows. The
    // count below then proves that one launch asked once.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return delegate.updateChecks().updateAvailable(); }));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/appcast.xml")).size(), 1u);
}

TEST(NotificationResponder, TheLaunchMakesTheDelegateAnswerClicksOnItsNotifications)
{
    QTemporaryDir home;
    // The doubles are kept by name because the test later reads and clicks the same notification
    // service that the program was given.
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment::Machine machine = test::machineOverHome(home, doubles.services);
    machine.storeFolder = home.filePath(QStringLiteral("stores"));
    AppEnvironment environment = test::composeOffline(std::move(machine));
    AppDelegate delegate(std::move(environment));
    delegate.applicationDidFinishLaunching();
    ASSERT_NE(delegate.notificationResponder(), nullptr);
    // QSignalSpy counts only what is emitted after it is made, so it is attached before the click.
    QSignalSpy series(delegate.notificationResponder(), &NotificationResponder::onboardingSeriesRequested);

    delegate.preferences().showCustomNotification(QStringLiteral("All data indexed"), QStringLiteral("Research"));
    ASSERT_EQ(doubles.notifications->shown().size(), 1);
    EXPECT_EQ(doubles.notifications->shown()[0].title, QStringLiteral("All data indexed"));
    // The click is told apart by its identifier: the onboarding one makes the responder ask for
    // the series, once.
    doubles.notifications->click(notificationIds::onboarding);
    EXPECT_EQ(series.count(), 1);
}

} // namespace corvane::shell_at_launch_test
