// The program as main() composes it names the installation to the analytics once per run, by its
// anonymous id, and its person properties never carry words the user typed.
#include "program/Program.h"

#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "app/PreferenceCommands.h"
#include "engagement/Survey.h"
#include "foundation/UserDefaults.h"
#include "platform/Analytics.h"
#include "platform/desktop/PlatformServices.h"
#include "process/InstallationIds.h"
#include "process/UpdateChecks.h"
#include "testing/ScriptedServer.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace analytics_identity_route_test {

// An absent key reads as a null string, so a test that expects a value fails on its comparison
// instead of dereferencing the end iterator. It also means that absent and empty look the same to
// the caller.
QString property(const UsageProperties& properties, const QString& key)
{
    const auto found = properties.constFind(key);
    return found == properties.cend() ? QString() : found->toString();
}

/// The program as main() composes it over a fresh home, its main window past the role sheet.
class AnalyticsIdentityRoute : public ::testing::Test
{
protected:
    // The ASSERT macros in here return from this helper only, not from the test that called it.
    // Each test therefore checks HasFatalFailure() straight after the call, before it dereferences
    // `shell`, which stays null if the first assertion fails.
    void launch(bool analyticsAllowed = true)
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
        if (!analyticsAllowed) {
            // The setting has to be written before the environment moves into the Program: it is
            // then in place for whatever the launch itself sends, and `environment` is not used
            // again after the move.
            environment.defaults->setValue(u"privacyTrackingAllowed"_s, false);
        }
        shell = std::make_unique<Program>(*application, std::move(environment));
        ASSERT_NE(main_window_launch::openPastRoleSheet(*shell), nullptr);
    }

    // Members are destroyed from last to first, so `shell` goes while the services, the server and
    // the home directory it was composed over still exist. Keep it declared last.
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
};

TEST_F(AnalyticsIdentityRoute, TheLaunchIdentifiesTheInstallationOnceAndATypedRoleIsReportedAsOther)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    UserDefaults& defaults = *shell->delegate().environment().defaults;
    const QString anonymousId = defaults.stringValue(anonymousIdKey);
    ASSERT_FALSE(anonymousId.isEmpty());
    // This is fatal because first() on an empty list is undefined. The one identity comes from the
    // launch alone, as no profile has been saved by the test yet.
    ASSERT_EQ(doubles.analytics->identities().size(), 1);
    EXPECT_EQ(doubles.analytics->identities().first().distinctId, anonymousId);

    // The role is free text with an address in it, so a leak into any property can be recognised
    // by its "@".
    defaults.setValue(u"userRole"_s, u"Keeper of jane@example.org's bees"_s);
    shell->delegate().preferences().saveUserProfile();
    shell->delegate().preferences().saveUserProfile();
    EXPECT_EQ(doubles.analytics->identities().size(), 1) << "once per run";
    const QList<RecordingAnalytics::Event> events = doubles.analytics->events();
    // The search runs from the back to find the newest "$set", since earlier ones may hold the
    // profile as it was before the role changed. The events are kept in a local list so that both
    // iterators belong to the same container.
    const auto profile = std::find_if(
        events.rbegin(), events.rend(), [](const RecordingAnalytics::Event& event) { return event.name == u"$set"; });
    ASSERT_NE(profile, events.rend());
    EXPECT_EQ(property(profile->properties, u"UserRole"_s), u"Other");
    for (const UsageValue& value : profile->properties) {
        EXPECT_FALSE(value.toString().contains(u"@"_s)) << value.toString().toStdString();
    }

    defaults.setValue(u"userRole"_s, u"Researcher"_s);
    shell->delegate().preferences().saveUserProfile();
    const QList<RecordingAnalytics::Event> later = doubles.analytics->events();
    EXPECT_EQ(property(later.last().properties, u"UserRole"_s), u"Researcher") << "a listed role is named";
}

// A build without a release feed still runs its six-hour task, and each run sends the profile.
TEST_F(AnalyticsIdentityRoute, TheSixHourTaskSendsTheProfileWithoutAReleaseFeed)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_FALSE(releaseFeed::address(*shell->delegate().environment().defaults).isValid());
    UpdateChecks& updates = shell->delegate().updateChecks();
    EXPECT_TRUE(updates.isScheduled());
    // Each call takes the events anew, so the same lambda serves before and after a run. The
    // checks compare with a baseline because the launch may have sent profiles of its own.
    const auto profiles = [&] {
        const QList<RecordingAnalytics::Event> events = doubles.analytics->events();
        return std::count_if(
            events.begin(), events.end(), [](const RecordingAnalytics::Event& event) { return event.name == u"$set"; });
    };
    const auto before = profiles();
    updates.yourScheduledTask();
    EXPECT_EQ(profiles(), before + 1);
    updates.yourScheduledTask(true);
    EXPECT_EQ(profiles(), before + 1) << "a deferred run sends nothing";
    EXPECT_TRUE(server.requests().empty()) << "no release feed is asked";
}

// A survey answer given in the program joins the person's profile with its rating and date.
TEST_F(AnalyticsIdentityRoute, ASurveyAnswerJoinsTheProfile)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    engagement::CSATSurveyViewModel answer(
        shell->delegate().survey(), engagement::CSATSurveyType::npsRecommendation, {});
    // The events are read right after this call without turning the event loop here, so the answer
    // has to be recorded by the time selectRating() returns.
    answer.selectRating(5);
    const QList<RecordingAnalytics::Event> events = doubles.analytics->events();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().name, u"$set");
    EXPECT_EQ(property(events.last().properties, u"csat_nps_recommendation"_s), u"5");
    EXPECT_FALSE(property(events.last().properties, u"csat_nps_recommendation_date"_s).isEmpty());
}

TEST_F(AnalyticsIdentityRoute, NothingIdentifiesWhileAnalyticsIsOff)
{
    launch(false);
    if (HasFatalFailure()) {
        return;
    }
    // Launching and saving the profile are the two steps the other tests watch for identities, so
    // both are taken here before the list is checked.
    shell->delegate().preferences().saveUserProfile();
    EXPECT_TRUE(doubles.analytics->identities().isEmpty());
}

} // namespace analytics_identity_route_test
} // namespace corvane::ui
