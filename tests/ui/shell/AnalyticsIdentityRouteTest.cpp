// The program as main() composes it names the installation to the analytics once per run, by its
// anonymous id, and its person properties never carry words the user typed.
#include "ui/shell/ApplicationShell.h"

#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "foundation/UserDefaults.h"
#include "platform/Analytics.h"
#include "platform/desktop/PlatformServices.h"
#include "shell/InstallationIds.h"
#include "support/ScriptedServer.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace analytics_identity_route_test {

QString property(const UsageProperties& properties, const QString& key)
{
    const auto found = properties.constFind(key);
    return found == properties.cend() ? QString() : found->toString();
}

TEST(AnalyticsIdentityRoute, TheLaunchIdentifiesTheInstallationOnceAndATypedRoleIsReportedAsOther)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    const QString anonymousId = defaults.stringValue(anonymousIdKey);
    ASSERT_FALSE(anonymousId.isEmpty());
    ASSERT_EQ(doubles.analytics->identities().size(), 1);
    EXPECT_EQ(doubles.analytics->identities().first().distinctId, anonymousId);

    defaults.setValue(u"userRole"_s, u"Keeper of jane@example.org's bees"_s);
    shell.delegate().saveUserProfile();
    shell.delegate().saveUserProfile();
    EXPECT_EQ(doubles.analytics->identities().size(), 1) << "once per run";
    const QList<RecordingAnalytics::Event> events = doubles.analytics->events();
    const auto profile = std::find_if(
        events.rbegin(), events.rend(), [](const RecordingAnalytics::Event& event) { return event.name == u"$set"; });
    ASSERT_NE(profile, events.rend());
    EXPECT_EQ(property(profile->properties, u"UserRole"_s), u"Other");
    for (const UsageValue& value : profile->properties) {
        EXPECT_FALSE(value.toString().contains(u"@"_s)) << value.toString().toStdString();
    }

    defaults.setValue(u"userRole"_s, u"Researcher"_s);
    shell.delegate().saveUserProfile();
    const QList<RecordingAnalytics::Event> later = doubles.analytics->events();
    EXPECT_EQ(property(later.last().properties, u"UserRole"_s), u"Researcher") << "a listed role is named";
}

TEST(AnalyticsIdentityRoute, NothingIdentifiesWhileAnalyticsIsOff)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    environment.defaults->setValue(u"privacyTrackingAllowed"_s, false);
    ApplicationShell shell(*application, std::move(environment));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    shell.delegate().saveUserProfile();
    EXPECT_TRUE(doubles.analytics->identities().isEmpty());
}

} // namespace analytics_identity_route_test
} // namespace corvane::ui
