// The brain notifications on a manual clock with the recording notifications double: the switch,
// the daily reminder, the checks' decisions and persistence, and what a click opens.
#include "engagement/EngagementNotifications.h"

#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"
#include "platform/LocalNotifications.h"
#include "testing/AsyncTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::engagement {
namespace {

using async_test::waitForOutcome;
using Type = ZariDeruzNotificationType;

// Look-up double with three outcomes the tests tell apart: an error while failing is set, an
// engagement for a brain in the map, and an empty optional for an id the map lacks. An error
// leaves a check pending, whereas an empty answer drops it.
class ScriptedBrains : public BrainEngagementLookup
{
public:
    QHash<QUuid, std::optional<BrainEngagement>> brains;
    // Read at each look-up, so a test can switch it between two passes; while it is true the map
    // is not consulted at all.
    bool failing = false;

    QCoro::Task<Result<std::optional<BrainEngagement>>> find(QUuid brainId) override
    {
        if (failing) {
            co_return AppError(u"Test"_s, 1, u"store closed"_s);
        }
        // QHash::value gives a default-constructed optional for a key it lacks, so an id never
        // inserted reads as a deleted brain rather than as an error.
        co_return brains.value(brainId);
    }
};

// One program run: the settings, the notification recorder, the clock and the look-up, with the
// object under test built over them. The collaborators are shared pointers so that a test can hand
// one to a second run or inspect it after the object has used it.
struct Notices
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<RecordingNotifications> shown = std::make_shared<RecordingNotifications>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ScriptedBrains> brains = std::make_shared<ScriptedBrains>();
    // Has to stay the last member: make() reads the four pointers above, and members are
    // initialised in the order of their declaration, so placed higher it would be handed null
    // pointers.
    std::unique_ptr<EngagementNotifications> notices = make();

    // Builds a fresh object over whatever the members hold now. A test calls it again after
    // swapping a collaborator, or to stand for a relaunch over the same settings.
    std::unique_ptr<EngagementNotifications> make()
    {
        return std::make_unique<EngagementNotifications>(defaults, shown, clock, brains);
    }
    // Waits for the asynchronous pass to finish, so the expectations that follow see its posts and
    // its changes to the pending checks.
    void pass() { waitForOutcome(notices->processPendingNotifications()); }
    void advanceHours(int hours) { clock->advance(std::chrono::hours(hours)); }
};

// The text of this id without its braces is what request ids and payloads are expected to end in
// or hold.
const QUuid acme(u"{11111111-2222-3333-4444-555555555555}"_s);
const QUuid other(u"{66666666-7777-8888-9999-000000000000}"_s);

TEST(BrainNotices, ContentAndKinds)
{
    // Raw names match exactly: another case, a trailing space and a null string each give no type.
    EXPECT_EQ(zariDeruz::fromRaw(u"zarideruz-engagement-reminder"), Type::engagementReminder);
    for (const QString& bad : { u"ZARIDERUZ-ENGAGEMENT-REMINDER"_s, u"zarideruz-engagement-reminder "_s, QString() }) {
        EXPECT_FALSE(zariDeruz::fromRaw(bad));
    }
    // No title is given here, so the type's own title is used; an empty title, tried below, is
    // kept as it stands and does not fall back.
    const auto content
        = ZariDeruzNotificationContent::make(Type::indexingComplete, std::nullopt, u"b"_s, acme, u"Acme"_s);
    EXPECT_EQ(content.title, u"Duzev Arizi Ready!");
    EXPECT_EQ(content.userInfo().value(u"brainId"_s).toString(), u"11111111-2222-3333-4444-555555555555");
    // The request id is the type's raw name, a hyphen and the brain's id, so a second notice of
    // the same type for the same brain has the same id.
    EXPECT_EQ(content.requestId(), u"zarideruz-indexing-complete-11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(ZariDeruzNotificationContent::make(Type::engagementReminder, u""_s, u"b"_s, {}, {}).title, u"");
    // Without a brain id the payload has no brainId key at all, rather than one with an empty
    // value; the name is still carried.
    EXPECT_EQ(ZariDeruzNotificationContent::make(Type::engagementReminder, {}, u"b"_s, {}, u"A"_s).userInfo().keys(),
        (QStringList { u"brainName"_s, u"type"_s }));
    // The decimal point and the suffix depend on the locale, so the test sets one rather than
    // taking the machine's. The default is process-wide, which is why it is set to C again at the
    // end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(zariDeruz::compactCount(999), u"999");
    EXPECT_EQ(zariDeruz::compactCount(1500), u"1.5K");
    EXPECT_EQ(zariDeruz::compactCount(2000000), u"2M");
    QLocale::setDefault(QLocale::c());
}

// The switch stops both halves of a notice: no post and no new check. A check recorded earlier is
// neither acted on nor dropped while the switch is off.
TEST(BrainNotices, ABrainReadyNoticeAndItsCheckNothingWhileSwitchedOff)
{
    Notices n;
    n.notices->notifyIndexingComplete(acme, u"Acme"_s, 1500);
    ASSERT_EQ(n.shown->shown().size(), 1);
    EXPECT_EQ(n.shown->shown().first().body, u"Acme has finished indexing 1.5K files. Start chatting now!");
    EXPECT_EQ(n.shown->shown().first().categoryId, u"zarideruz-indexing-complete");
    // Posting the ready notice also records the check that may later become a reminder.
    EXPECT_EQ(n.notices->pendingChecks().size(), 1);

    n.notices->setNotificationsEnabled(false);
    n.notices->notifyIndexingComplete(other, u"Other"_s, 0);
    // The first notice's check falls due after 24 hours, so at 25 only the switch holds its
    // reminder back.
    n.advanceHours(25);
    n.pass();
    EXPECT_EQ(n.shown->shown().size(), 1) << "switched off: nothing posted";
    EXPECT_EQ(n.notices->pendingChecks().size(), 1) << "and the checks wait";
}

// The notice's time and its check are written off the calling thread; a program started again over
// the same settings file (here, once the first has written it) still reminds on time.
TEST(BrainNotices, TheCheckOfANoticeOutlivesARestart)
{
    // The second run gets its own recorder and look-up but the first one's settings path and
    // clock, so the check can reach it only through the settings file.
    Notices n;
    n.notices->notifyIndexingComplete(acme, u"Acme"_s, 3);
    ASSERT_TRUE(n.defaults->lastSaveResult().ok());
    Notices again;
    // A new UserDefaults over the same path, not the shared pointer, so that the values are read
    // from the file and not from the first object's memory.
    again.defaults = std::make_shared<UserDefaults>(n.defaults->path());
    // With the clock shared, the 24 hours still count from the moment of the first run's notice.
    again.clock = n.clock;
    // The object built with the struct still holds the old settings and clock, so it is built
    // again once both are replaced.
    again.notices = again.make();
    EXPECT_EQ(again.notices->pendingChecks().size(), 1);
    // The brain must be known to the look-up, or the pass would drop the check as a deleted
    // brain's and post nothing.
    again.brains->brains.insert(acme, BrainEngagement { u"Acme"_s, std::nullopt });
    again.advanceHours(24);
    again.pass();
    // This recorder never saw the first run's ready notice, so the count of one is the reminder
    // alone.
    ASSERT_EQ(again.shown->shown().size(), 1);
    EXPECT_EQ(again.shown->shown().first().categoryId, u"zarideruz-engagement-reminder");
}

// What counts is a chat after the notice, not whether there was one at all. A last chat 5 hours
// before it still brings the reminder; one 3 hours after it, at 10800 seconds, does not.
TEST(BrainNotices, AReminderGoesOnlyWithoutAChatSinceTheNotice)
{
    struct Case
    {
        const char* name;
        // Hours from the notice to the last chat, negative for one before it; empty when the brain
        // has never been chatted with.
        std::optional<int> chatHoursAfterNotice;
        bool reminded;
    };
    const Case cases[] {
        { "never chatted", std::nullopt, true },
        { "chatted before the notice", -5, true },
        { "chatted after the notice", 3, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Notices n;
        const QDateTime noticed = n.clock->now();
        n.notices->notifyIndexingComplete(acme, u"Acme"_s, 3);
        // The name differs from the one the notice was given, which shows that the reminder takes
        // the name from the look-up and not from the stored check.
        BrainEngagement brain { u"Acme renamed"_s, std::nullopt };
        if (test.chatHoursAfterNotice) {
            brain.lastChat = noticed.addSecs(*test.chatHoursAfterNotice * 3600);
        }
        n.brains->brains.insert(acme, brain);
        // One hour short of the 24: the pass must leave the check pending, since the next pass
        // still has to act on it.
        n.advanceHours(23);
        n.pass();
        EXPECT_EQ(n.shown->shown().size(), 1) << "not due yet";
        n.advanceHours(1);
        n.pass();
        // The recorder also holds the ready notice, so two means that a reminder was added and one
        // that none was.
        EXPECT_EQ(n.shown->shown().size(), test.reminded ? 2 : 1);
        if (test.reminded) {
            EXPECT_EQ(n.shown->shown().last().body,
                u"You haven't chatted with Acme renamed yet. Your knowledge is ready to explore!");
            EXPECT_EQ(n.shown->shown().last().requestId,
                u"zarideruz-engagement-reminder-11111111-2222-3333-4444-555555555555");
        }
        // A check that has come due is used up whether or not it led to a reminder, so a brain
        // already in use is not looked at again.
        EXPECT_TRUE(n.notices->pendingChecks().isEmpty());
    }
}

// Follows due checks through the outcomes of a look-up. With both due, a failing pass keeps two;
// once both brains are found, a pass posts one reminder and keeps the other check; an empty answer
// removes the check silently.
TEST(BrainNotices, DeletedBrainsAreDroppedFailedLookUpsKeptAndOneReminderAPassAtMost)
{
    Notices n;
    n.notices->scheduleEngagementCheck(acme, u"Acme"_s, 1);
    n.notices->scheduleEngagementCheck(other, u"Other"_s, 1);
    // Both checks were set for one hour, so both are overdue and only the look-up and the daily
    // limit decide what happens.
    n.advanceHours(2);
    n.brains->failing = true;
    n.pass();
    EXPECT_EQ(n.notices->pendingChecks().size(), 2) << "a failed look-up keeps the checks";
    EXPECT_TRUE(n.shown->shown().isEmpty());

    n.brains->failing = false;
    n.brains->brains.insert(acme, BrainEngagement { u"Acme"_s, std::nullopt });
    n.brains->brains.insert(other, BrainEngagement { u"Other"_s, std::nullopt });
    n.pass();
    EXPECT_EQ(n.shown->shown().size(), 1) << "two due, one reminder a day";
    EXPECT_EQ(n.notices->pendingChecks().size(), 1) << "the other waits for a later day";

    // The cooldown is one day to the second.
    n.notices->scheduleEngagementCheck(acme, u"Acme"_s, 0);
    // One second short of a day, 24 × 3600 − 1, counted from the reminder just posted. The limit
    // holds for the type as a whole: one reminder for either brain delays the next.
    n.clock->advance(std::chrono::seconds(86399));
    EXPECT_FALSE(n.notices->shouldTrigger(Type::engagementReminder, other));
    n.clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(n.notices->shouldTrigger(Type::engagementReminder, other));

    // Nothing is put in this run's look-up, so it answers with an empty optional. The delay of 0
    // hours makes the check due without moving the clock.
    Notices gone;
    gone.notices->scheduleEngagementCheck(acme, u"Acme"_s, 0);
    gone.pass();
    EXPECT_TRUE(gone.notices->pendingChecks().isEmpty()) << "a deleted brain's check is dropped";
    EXPECT_TRUE(gone.shown->shown().isEmpty());
}

// The stored checks are a map from brain id to entry. One entry that cannot be used is left out by
// itself and must not cost the user the good ones beside it.
TEST(BrainNotices, ChecksSurviveARelaunchAndBadEntriesAreSkipped)
{
    Notices n;
    n.notices->scheduleEngagementCheck(acme, u"Acme"_s, 24);
    QVariantMap stored = n.defaults->dictionaryValue(zariDeruz::pendingChecksKey);
    // Has a complete date and name, so the key that is no id is the only thing wrong with it.
    stored.insert(
        u"not-a-uuid"_s, QVariantMap { { u"checkDate"_s, u"2025-01-01T00:00:00Z"_s }, { u"brainName"_s, u"x"_s } });
    // The reverse case: the key is a brain's id, here in upper case, but the entry lacks its date,
    // so there is no time at which it could fall due.
    stored.insert(other.toString(QUuid::WithoutBraces).toUpper(), QVariantMap { { u"brainName"_s, u"no date"_s } });
    n.defaults->setValue(zariDeruz::pendingChecksKey, stored);
    // The checks are read when an object is built, so a second one over the same settings stands
    // for the relaunch.
    auto again = n.make();
    ASSERT_EQ(again->pendingChecks().size(), 1);
    EXPECT_EQ(again->pendingChecks().value(acme).brainName, u"Acme");
    // The clock has not moved since the check was set, so the date that went through the settings
    // must be exactly 24 × 3600 seconds from now.
    EXPECT_EQ(again->pendingChecks().value(acme).checkDate, n.clock->now().addSecs(24 * 3600));
}

// No notice is posted here, so the brain can only come from the text of the request id. Claiming
// and opening are separate: a notice of this family is claimed even when its button or its id
// opens nothing.
TEST(BrainNotices, AClickOpensTheBrainByItsId)
{
    struct Case
    {
        const char* name;
        QString requestId;
        QString action;
        // What handleResponse returns: true for a request id of this family, false for another's,
        // which is left alone.
        bool claimed;
        bool opens;
    };
    const QString id = u"11111111-2222-3333-4444-555555555555"_s;
    const Case cases[] {
        { "the notification", u"zarideruz-indexing-complete-"_s + id, LocalNotifications::defaultAction, true, true },
        { "Open", u"zarideruz-indexing-complete-"_s + id, u"zarideruz-open-brain"_s, true, true },
        { "Chat Now", u"zarideruz-engagement-reminder-"_s + id, u"zarideruz-chat-now"_s, true, true },
        { "scheduled", u"zarideruz-scheduled-"_s + id, LocalNotifications::defaultAction, true, true },
        { "another button", u"zarideruz-engagement-reminder-"_s + id, u"dismiss"_s, true, false },
        { "no brain id", u"zarideruz-engagement-reminder-x"_s, LocalNotifications::defaultAction, true, false },
        { "someone else's", u"corvane-user-custom"_s, LocalNotifications::defaultAction, false, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Notices n;
        // The spy has to be connected before the response is handled, as a signal sent earlier
        // would not be counted.
        QSignalSpy opened(n.notices.get(), &EngagementNotifications::brainChatRequested);
        EXPECT_EQ(n.notices->handleResponse(test.requestId, test.action), test.claimed);
        // An assertion rather than an expectation, because the argument of the first signal is
        // read next and an empty spy has none.
        ASSERT_EQ(opened.count(), test.opens ? 1 : 0);
        if (test.opens) {
            EXPECT_EQ(opened.first().first().value<QUuid>(), acme);
        }
    }
}

// Complements the test of bare request ids: here the notice really is posted, and the recorder
// hands back the payload that went with it, with the type's raw name and the brain's id as text.
TEST(BrainNotices, AClickOnAPostedNoticeIsReadFromItsPayload)
{
    Notices n;
    QSignalSpy opened(n.notices.get(), &EngagementNotifications::brainChatRequested);
    n.notices->notifyIndexingComplete(acme, u"Acme"_s, 3);
    ASSERT_EQ(n.shown->shown().size(), 1);
    const QString ready = n.shown->shown().first().requestId;
    const QVariantMap payload = n.shown->payloadOf(ready);
    EXPECT_EQ(payload.value(u"type"_s), u"zarideruz-indexing-complete"_s);
    EXPECT_EQ(QUuid::fromString(payload.value(u"brainId"_s).toString()), acme);
    EXPECT_TRUE(n.notices->handleResponse(ready, zariDeruz::openBrainAction));
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().value<QUuid>(), acme);

    // Posted without a brain: its request id ends in a random id, which names no brain.
    n.notices->triggerNotification(
        ZariDeruzNotificationContent::make(Type::engagementReminder, std::nullopt, u"Come back"_s, {}, {}));
    ASSERT_EQ(n.shown->shown().size(), 2);
    const QString anonymous = n.shown->shown().last().requestId;
    EXPECT_TRUE(n.notices->handleResponse(anonymous, LocalNotifications::defaultAction));
    EXPECT_EQ(opened.count(), 1) << "nothing opens";
}

// Two questions can follow each other: the program's own alert, then the desktop's permission,
// which is requested only after Enable. The flag in the settings is what keeps the first from
// being put twice.
TEST(BrainNotices, TheFirstUploadAsksOnceWhetherItMayNotify)
{
    struct Case
    {
        const char* name;
        bool decidedBefore;
        // The index of the chosen button, 0 for Enable and 1 for Not Now, or the value for an
        // alert closed without a choice, which is treated as Not Now.
        int answer;
        // What the desktop would answer if asked. It is true for Not Now as well, so a state still
        // undetermined afterwards proves that the desktop was not asked.
        bool grants;
        bool asked;
        NotificationAuthorization after;
        QStringList events;
    };
    const Case cases[] {
        { "Enable, granted", false, 0, true, true, NotificationAuthorization::authorized,
            { u"ZariDeruzNotify.Alert.Shown"_s, u"ZariDeruzNotify.Choice.Enable"_s,
                u"ZariDeruzNotify.Permission.Granted"_s } },
        { "Enable, no server", false, 0, false, true, NotificationAuthorization::denied,
            { u"ZariDeruzNotify.Alert.Shown"_s, u"ZariDeruzNotify.Choice.Enable"_s,
                u"ZariDeruzNotify.Permission.Denied"_s } },
        { "Not Now", false, 1, true, true, NotificationAuthorization::notDetermined,
            { u"ZariDeruzNotify.Alert.Shown"_s, u"ZariDeruzNotify.Choice.NotNow"_s } },
        { "closed", false, AlertAnswer::dismissed, true, true, NotificationAuthorization::notDetermined,
            { u"ZariDeruzNotify.Alert.Shown"_s, u"ZariDeruzNotify.Choice.NotNow"_s } },
        { "already decided", true, 0, true, false, NotificationAuthorization::authorized, {} },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Notices n;
        ScriptedAlertService alerts;
        n.notices->setAlerts(&alerts);
        n.shown->setGrants(test.grants);
        // Done before the usage log is installed, so this earlier request cannot add to the events
        // compared below.
        if (test.decidedBefore) {
            ASSERT_TRUE(async_test::awaitResult(n.shown->requestAuthorization()));
        }
        QStringList events;
        installUsageLog(std::make_shared<UsageLog>(
            [] { return true; }, [&events](const QString& name, const UsageProperties&) { events.append(name); }));
        alerts.setNextAnswer(test.answer);
        waitForOutcome(n.notices->requestPermissionOnFirstUpload());
        // Set even when the permission was already decided and no alert was shown, so the question
        // does not come up later either.
        EXPECT_TRUE(n.defaults->boolValue(zariDeruz::askedPermissionKey));
        ASSERT_EQ(alerts.questions().size(), test.asked ? 1 : 0);
        if (test.asked) {
            const AlertQuestion& question = alerts.questions().first();
            EXPECT_EQ(question.title, u"Enable Notifications");
            EXPECT_EQ(question.message,
                u"Please enable notifications so that we can notify you once the indexing completes.");
            EXPECT_EQ(question.buttons, (QStringList { u"Enable"_s, u"Not Now"_s }));
        }
        EXPECT_EQ(n.shown->authorization(), test.after);
        EXPECT_EQ(events, test.events);
        // Never again, whatever the first answer was.
        alerts.setNextAnswer(0);
        waitForOutcome(n.notices->requestPermissionOnFirstUpload());
        EXPECT_EQ(alerts.questions().size(), test.asked ? 1 : 0);
        // The log is process-wide and writes into a list local to this round, so it is removed
        // before that list goes out of scope.
        installUsageLog(nullptr);
    }
}

// Permission already granted answers true with no event. After an earlier refusal the request is
// made again and the event for the system settings comes before the result; when never asked, only
// the result is logged.
TEST(BrainNotices, ThePreferencesSwitchAsksTheDesktopUnlessItAlreadyShowsThem)
{
    struct Case
    {
        const char* name;
        // Empty when no request came before, otherwise the answer which that request received.
        std::optional<bool> askedBefore;
        bool grantsNow;
        bool answer;
        QStringList events;
    };
    const Case cases[] {
        { "never asked", std::nullopt, true, true, { u"ZariDeruzNotify.Permission.Granted"_s } },
        { "shown already", true, true, true, {} },
        { "no server before, one now", false, true, true,
            { u"ZariDeruzNotify.OpenSystemSettings.Notifications"_s, u"ZariDeruzNotify.Permission.Granted"_s } },
        { "still no server", false, false, false,
            { u"ZariDeruzNotify.OpenSystemSettings.Notifications"_s, u"ZariDeruzNotify.Permission.Denied"_s } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Notices n;
        if (test.askedBefore) {
            n.shown->setGrants(*test.askedBefore);
            async_test::awaitResult(n.shown->requestAuthorization());
        }
        // Set after the earlier request, so a refusal then can be followed by a grant now: false
        // before and true here must end in true.
        n.shown->setGrants(test.grantsNow);
        QStringList events;
        installUsageLog(std::make_shared<UsageLog>(
            [] { return true; }, [&events](const QString& name, const UsageProperties&) { events.append(name); }));
        EXPECT_EQ(async_test::awaitResult(n.notices->requestPermissionFromPreferences()), test.answer);
        EXPECT_EQ(events, test.events);
        installUsageLog(nullptr);
    }
}

} // namespace
} // namespace corvane::engagement
