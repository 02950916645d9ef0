// The satisfaction survey: which brain chat opens which survey, the two-day wait after a
// dismissal, the stored answers and their merge with another computer's, and the view model's steps.
#include "engagement/Survey.h"

#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::engagement {
namespace {

using async_test::processEventsUntil;

/// Every usage event from now on, as "name key=value …" lines in `events`.
void recordEventsInto(QStringList& events)
{
    // Replaces the process-wide log, which keeps a reference to the list: a test must install a
    // null log before its list goes away. An event without properties becomes its bare name; one
    // with rating 3 becomes the name, a space and rating=3.
    installUsageLog(std::make_shared<UsageLog>([] { return true; },
        [&events](const QString& name, const UsageProperties& properties) {
            QString line = name;
            for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
                line += u' ' + it.key() + u'=' + it.value().toString();
            }
            events.append(line);
        }));
}

// One computer's survey with its local and its synced store. The order of the members matters: the
// folder comes before the store whose file lies in it, and the survey comes last because it is
// built from the stores and the clock.
struct Surveys
{
    QTemporaryDir home;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(home.filePath(u"synced.json"_s));
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    CSATSurvey survey { defaults, synced, clock };

    Surveys()
    {
        // With no delay and no quiet spell a due survey opens within a few turns of the event
        // loop. The test of the quiet spell sets a length of its own again.
        survey.displayDelayMs = 0;
        survey.idleNeeded = std::chrono::milliseconds(0);
    }

    /// Counts one chat and says which survey it opened, if any.
    std::optional<CSATSurveyType> chat()
    {
        survey.triggerBrainChatSurveyIfEligible({ { u"model"_s, u"m"_s } });
        QCoreApplication::processEvents();
        // The result is not looked at, because a chat that opens no survey is an ordinary outcome:
        // the wait then runs out and the function returns nothing.
        processEventsUntil([&] { return survey.showSurvey.get(); });
        std::optional<CSATSurveyType> shown = survey.showSurvey.get() ? survey.currentSurveyType.get() : std::nullopt;
        return shown;
    }
};

// The first chat brings the satisfaction survey and the fifth the recommendation one, but a
// session shows one at most. The fifth is therefore tried twice: in the session that already
// asked, and in a new one over the same stores.
TEST(Survey, TheFirstAndTheFifthBrainChatAskEachInASessionOfItsOwn)
{
    Surveys s;
    EXPECT_EQ(s.chat(), CSATSurveyType::productSatisfaction);
    s.survey.dismissSurvey();
    // Chats 2 to 4 bring the count to 4 without reaching the next survey.
    for (int i = 2; i <= 4; ++i) {
        s.survey.triggerBrainChatSurveyIfEligible({});
    }
    EXPECT_FALSE(s.survey.showSurvey.get());
    // The fifth chat of the same session asks nothing: one survey a session.
    s.survey.triggerBrainChatSurveyIfEligible({});
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.survey.isWaitingForIdle());
    EXPECT_FALSE(s.survey.showSurvey.get());
    // A chat that asks nothing still counts, and the count is written to both stores.
    EXPECT_EQ(s.defaults->integerValue(u"csat_brain_chat_count"_s), 5);
    EXPECT_EQ(s.synced->integerValue(u"csat_brain_chat_count"_s), 5);

    // The program started again over the same stores, with the fifth chat still to come.
    s.defaults->setValue(u"csat_brain_chat_count"_s, 4);
    // Both stores have to be set back, since the larger count is the one continued: a 5 left in
    // either would make the next chat the sixth.
    s.synced->setValue(u"csat_brain_chat_count"_s, 4);
    // A second object has shown nothing yet, so the limit of one survey a session starts afresh
    // while the count carries on from the stores.
    CSATSurvey next { s.defaults, s.synced, s.clock };
    next.displayDelayMs = 0;
    next.idleNeeded = std::chrono::milliseconds(0);
    next.triggerBrainChatSurveyIfEligible({});
    ASSERT_TRUE(processEventsUntil([&] { return next.showSurvey.get(); }));
    EXPECT_EQ(next.currentSurveyType.get(), CSATSurveyType::npsRecommendation);

    Surveys other;
    // The stores disagree, as after chats on another computer: the larger of 7 and 2 is taken, and
    // this chat makes it 8 in the local store too.
    other.synced->setValue(u"csat_brain_chat_count"_s, 7);
    other.defaults->setValue(u"csat_brain_chat_count"_s, 2);
    other.survey.triggerBrainChatSurveyIfEligible({});
    EXPECT_EQ(other.defaults->integerValue(u"csat_brain_chat_count"_s), 8) << "the larger count goes on";
}

// A due survey shows only once the user has left the program alone for the whole quiet spell:
// a key, a click or an answer on its way starts the spell again.
TEST(Survey, ADueSurveyWaitsUntilNoInputAndNoAnswerForTheQuietSpell)
{
    // Two kinds of time are at work. The quiet spell is measured on the manual clock, which moves
    // only when the test advances it, while the repeated check runs on real milliseconds.
    Surveys s;
    s.survey.idleNeeded = std::chrono::seconds(20);
    // Checks often enough in real time for several to fall within each call of settle.
    s.survey.idleCheckMs = 5;
    // Installed on the application, the filter sees an event on its way to any object of the main
    // thread, so input sent to the plain object below reaches the survey.
    QCoreApplication::instance()->installEventFilter(&s.survey);
    QObject typedInto;
    // Runs the event loop for 60 real milliseconds, long enough for the 5 ms check to run
    // repeatedly. Without it, an expectation that nothing shows would hold merely because no check
    // had run.
    const auto settle = [] {
        QDeadlineTimer spell(60);
        while (!spell.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    };
    s.survey.triggerBrainChatSurveyIfEligible({});
    settle();
    EXPECT_TRUE(s.survey.isWaitingForIdle());
    // One second short of the 20 the spell needs.
    s.clock->advance(std::chrono::seconds(19));
    settle();
    EXPECT_FALSE(s.survey.showSurvey.get()) << "19 s after the answer";

    // Keys and clicks anywhere in the program are input.
    for (QEvent::Type type : { QEvent::KeyPress, QEvent::MouseButtonPress, QEvent::Wheel }) {
        SCOPED_TRACE(int(type));
        QEvent input(type);
        QCoreApplication::sendEvent(&typedInto, &input);
        // Again 19 seconds. Had the input not restarted the spell, 38 would have passed by the
        // first round and the survey would be showing.
        s.clock->advance(std::chrono::seconds(19));
        settle();
        EXPECT_FALSE(s.survey.showSurvey.get()) << "19 s after the input";
    }

    // An answer on its way holds the survey back however long it takes; its end starts the spell.
    s.survey.setAnswering(true);
    // Three minutes is far beyond the 20 seconds, so only the answer still under way can be
    // holding the survey back.
    s.clock->advance(std::chrono::minutes(3));
    settle();
    EXPECT_FALSE(s.survey.showSurvey.get()) << "while an answer streams";
    s.survey.setAnswering(false);
    s.clock->advance(std::chrono::seconds(19));
    settle();
    EXPECT_FALSE(s.survey.showSurvey.get()) << "19 s after the answer ended";
    // The twentieth second since the answer ended, so the spell is complete and the next check may
    // open the survey.
    s.clock->advance(std::chrono::seconds(1));
    ASSERT_TRUE(processEventsUntil([&] { return s.survey.showSurvey.get(); }));
    EXPECT_EQ(s.survey.currentSurveyType.get(), CSATSurveyType::productSatisfaction);
    EXPECT_FALSE(s.survey.isWaitingForIdle());
}

// The second half shows that the synced store alone is enough: a dismissal or a completion
// recorded on another computer holds the survey back here, with nothing in the local store.
TEST(Survey, ADismissalWaitsTwoDaysToTheSecond)
{
    Surveys s;
    s.defaults->setValue(u"csat_dismissed_date_product_satisfaction"_s, s.clock->now());
    // Two days less one second, 2 × 86400 − 1; the next second makes the survey eligible again.
    s.clock->advance(std::chrono::seconds(172799));
    EXPECT_FALSE(s.survey.shouldShowSurvey(CSATSurveyType::productSatisfaction));
    s.clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(s.survey.shouldShowSurvey(CSATSurveyType::productSatisfaction));

    Surveys cloudOnly;
    // The synced store holds the dismissal as seconds since the epoch in a double, where the local
    // store holds a date. It is 100 seconds old, well inside the two days.
    cloudOnly.synced->setValue(u"csat_dismissed_date_nps_recommendation"_s,
        double(cloudOnly.clock->now().addSecs(-100).toMSecsSinceEpoch()) / 1000.0);
    EXPECT_FALSE(cloudOnly.survey.shouldShowSurvey(CSATSurveyType::npsRecommendation));
    cloudOnly.synced->setValue(u"csat_completed_product_satisfaction"_s, true);
    EXPECT_FALSE(cloudOnly.survey.shouldShowSurvey(CSATSurveyType::productSatisfaction));
}

// Submitting stores the answer, marks the survey completed and closes it, so a second submission
// has nothing to answer and is refused. The merge then joins the two lists instead of letting one
// replace the other.
TEST(Survey, AnswersAreKeptInBothStoresAndMergedByElement)
{
    Surveys s;
    ASSERT_EQ(s.chat(), CSATSurveyType::productSatisfaction);
    ASSERT_TRUE(s.survey.submitSurvey(4, u"Sync is slow"_s));
    EXPECT_FALSE(s.survey.showSurvey.get());
    EXPECT_TRUE(s.survey.isCompleted(CSATSurveyType::productSatisfaction));
    EXPECT_FALSE(s.survey.submitSurvey(5, std::nullopt)) << "no survey on display: nothing stored";
    ASSERT_EQ(s.survey.responses().size(), 1);

    // Another computer answered the other survey; its list lacks this computer's answer.
    CSATSurveyResponse theirs { u"nps_recommendation"_s, 5, std::nullopt, s.clock->now().addSecs(60), {} };
    // Overwrites the synced list with one that holds only the other computer's answer, so this
    // computer's answer survives in the local store alone.
    s.synced->setValue(u"csat_responses"_s, encodeResponses({ theirs }));
    s.synced->setValue(u"csat_completed_nps_recommendation"_s, true);
    s.survey.mergeFromSynced();
    const QList<CSATSurveyResponse> merged = s.survey.responses();
    ASSERT_EQ(merged.size(), 2) << "neither answer is lost";
    // This computer's answer, dated 60 seconds before the other, stands first in the merged list.
    EXPECT_EQ(merged[0].reason, u"Sync is slow"_s);
    EXPECT_EQ(merged[1], theirs);
    // The completion flag is carried over along with the answers, so a survey answered elsewhere
    // counts as completed here.
    EXPECT_TRUE(s.defaults->boolValue(u"csat_completed_nps_recommendation"_s));
    s.survey.mergeFromSynced();
    EXPECT_EQ(s.survey.responses().size(), 2) << "merging twice adds nothing";
}

// Bytes that do not decode are copied unchanged to a key of their own before the list is written
// anew, so the new answer is stored without destroying what was there.
TEST(Survey, AnUnreadableListIsSetAsideNotOverwritten)
{
    Surveys s;
    // Valid JSON but not a response: the survey type is a number where text is expected, and the
    // other fields are absent.
    s.defaults->setValue(u"csat_responses"_s, QByteArray("[{\"surveyType\":1}]"));
    ASSERT_EQ(s.chat(), CSATSurveyType::productSatisfaction);
    ASSERT_TRUE(s.survey.submitSurvey(5, std::nullopt));
    EXPECT_EQ(s.defaults->dataValue(u"csat_responses_unreadable"_s), QByteArray("[{\"surveyType\":1}]"));
    EXPECT_EQ(s.survey.responses().size(), 1);

    // The same when another computer's list arrives first: the merge keeps what it cannot read.
    Surveys merging;
    // A different number from the first half, so the bytes expected below can only be the ones put
    // in here.
    merging.defaults->setValue(u"csat_responses"_s, QByteArray("[{\"surveyType\":2}]"));
    const CSATSurveyResponse theirs { u"nps_recommendation"_s, 5, std::nullopt, merging.clock->now(), {} };
    merging.synced->setValue(u"csat_responses"_s, encodeResponses({ theirs }));
    merging.survey.mergeFromSynced();
    EXPECT_EQ(merging.defaults->dataValue(u"csat_responses_unreadable"_s), QByteArray("[{\"surveyType\":2}]"));
    ASSERT_EQ(merging.survey.responses().size(), 1);
    EXPECT_EQ(merging.survey.responses().front(), theirs);
}

// The list decodes as a whole or not at all: a single response without a required field makes the
// result an error, which is what leads to a stored list being set aside.
TEST(Survey, ResponsesRoundTripAndAMissingFieldFailsTheList)
{
    // Chosen for what could get lost on the way: letters and a dash beyond ASCII, half a second in
    // the time, and metadata.
    const CSATSurveyResponse full { u"product_satisfaction"_s, 3, u"Trop lent — vraiment"_s,
        QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0, 500), Qt::UTC), { { u"model"_s, u"gpt"_s } } };
    // The type belongs to no known survey and still has to come back, as a response keeps its type
    // as text.
    const CSATSurveyResponse bare { u"something_else"_s, 5, std::nullopt,
        QDateTime(QDate(2025, 3, 2), QTime(9, 0), Qt::UTC), {} };
    Result<QList<CSATSurveyResponse>> back = decodeResponses(encodeResponses({ full, bare }));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, (QList<CSATSurveyResponse> { full, bare }));
    // An absent reason is left out of the encoded text rather than written as null; reading
    // accepts null as well, as the next line shows.
    EXPECT_FALSE(encodeResponses({ bare }).contains("reason"));
    EXPECT_TRUE(decodeResponses(R"([{"surveyType":"a","rating":1,"timestamp":0,"metadata":{},"reason":null}])").ok());
    // The same response as above without its metadata. Even when empty, metadata is required,
    // unlike the reason.
    EXPECT_FALSE(decodeResponses(R"([{"surveyType":"a","rating":1,"timestamp":0}])").ok());
    EXPECT_FALSE(csat::fromRaw(u"Product_satisfaction"));
    // Four is the highest rating that still asks for a reason; raw names, checked just before, are
    // matched with their case.
    EXPECT_TRUE(csat::shouldAskReason(4));
    EXPECT_FALSE(csat::shouldAskReason(5));
}

// A rating below five leads to the reason step, and the answer is stored once that step is
// finished; five stores it at once. The text goes into the stored response, while the events say
// only that there was one.
TEST(Survey, TheViewModelAsksForAReasonBelowFiveAndNoEventHoldsIt)
{
    QStringList events;
    // Installed before the survey opens, so that the events checked for the text cover the whole
    // course of the survey.
    recordEventsInto(events);
    Surveys s;
    ASSERT_EQ(s.chat(), CSATSurveyType::productSatisfaction);
    CSATSurveyViewModel model(s.survey, CSATSurveyType::productSatisfaction, {});
    model.selectRating(2);
    EXPECT_EQ(model.currentStep.get(), CSATSurveyStep::reason);
    model.reasonText.set(u"my private complaint"_s);
    model.submitReason();
    EXPECT_EQ(model.currentStep.get(), CSATSurveyStep::completed);
    ASSERT_EQ(s.survey.responses().size(), 1);
    EXPECT_EQ(s.survey.responses().first().reason, u"my private complaint"_s);
    // Recording ends here, so the second survey below adds nothing to the list.
    installUsageLog(nullptr);
    EXPECT_FALSE(events.join(u'\n').contains(u"complaint"_s)) << events.join(u'\n').toStdString();
    EXPECT_TRUE(events.join(u'\n').contains(u"hasReason=true"_s));

    Surveys five;
    ASSERT_EQ(five.chat(), CSATSurveyType::productSatisfaction);
    CSATSurveyViewModel happy(five.survey, CSATSurveyType::productSatisfaction, {});
    happy.selectRating(5);
    EXPECT_EQ(happy.currentStep.get(), CSATSurveyStep::completed) << "five needs no reason";
    EXPECT_EQ(five.survey.responses().size(), 1);
}

// Each way out of the survey has its own event, and every answer hands its rating and date on as
// the person's properties; without a rating the reason step does nothing.
TEST(Survey, EachAnswerHasItsEventAndItsPersonProperties)
{
    struct Case
    {
        const char* name;
        // A rating below five needs step 1 or 2, since otherwise the model stays at the reason
        // step and submits nothing.
        int rating;
        /// 0: five needs no step; 1: skip the reason; 2: give one.
        int step;
        QString event;
        // An event that must be absent, so that an answer is not logged under two ways out at
        // once.
        QString notSent;
    };
    const QList<Case> cases {
        { "five hearts", 5, 0, u"CSAT.Survey.AutoSubmitted autoSubmitted=true"_s, u"CSAT.Survey.Submitted"_s },
        { "a skipped reason", 3, 1, u"CSAT.Survey.Skipped rating=3"_s, u"CSAT.Survey.Submitted"_s },
        { "a given reason", 2, 2, u"CSAT.Survey.Submitted hasReason=true"_s, u"CSAT.Survey.Skipped"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList events;
        recordEventsInto(events);
        Surveys s;
        ASSERT_EQ(s.chat(), CSATSurveyType::productSatisfaction);
        QList<UsageProperties> profiles;
        QObject::connect(&s.survey, &CSATSurvey::answerPropertiesChanged,
            [&](const UsageProperties& properties) { profiles.append(properties); });
        CSATSurveyViewModel model(s.survey, CSATSurveyType::productSatisfaction, {});
        // Both are called before a rating is chosen and must have no effect; if either submitted,
        // the single emission and the single response expected below would be exceeded.
        model.skipReason();
        model.submitReason();
        EXPECT_TRUE(profiles.isEmpty()) << "no rating, no answer";
        model.selectRating(c.rating);
        if (c.step == 1) {
            model.skipReason();
        } else if (c.step == 2) {
            model.reasonText.set(u"too slow"_s);
            model.submitReason();
        }
        installUsageLog(nullptr);
        const QString log = events.join(u'\n');
        EXPECT_TRUE(log.contains(c.event)) << log.toStdString();
        EXPECT_FALSE(log.contains(c.notSent)) << log.toStdString();
        EXPECT_TRUE(log.contains(u"CSAT.Survey.Shown ratingType=hearts"_s)) << log.toStdString();
        // One emission for each answer, whichever way the survey ended; asserted because the first
        // entry is read next.
        ASSERT_EQ(profiles.size(), 1);
        // Gives a null string for an absent key, so a property that was not sent shows up as a
        // failed comparison.
        const auto property = [&](const QString& key) {
            const auto found = profiles.first().constFind(key);
            return found == profiles.first().cend() ? QString() : found->toString();
        };
        EXPECT_EQ(property(u"csat_product_satisfaction"_s), QString::number(c.rating));
        // The manual clock stands still during the round, so the date of the answer can be
        // compared exactly, in UTC and ISO form.
        EXPECT_EQ(property(u"csat_product_satisfaction_date"_s), s.clock->now().toUTC().toString(Qt::ISODate));
        EXPECT_FALSE(log.contains(u"too slow"_s));
        EXPECT_EQ(s.survey.responses().size(), 1);
    }
}

} // namespace
} // namespace corvane::engagement
