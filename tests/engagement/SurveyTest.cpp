// The satisfaction survey: which brain chat opens which survey, the two-day wait after a
// dismissal, the stored answers and their merge with another computer's, and the view model's steps.
#include "engagement/Survey.h"

#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "support/AsyncTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::engagement {
namespace {

using async_test::processEventsUntil;

struct Surveys
{
    QTemporaryDir home;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(home.filePath(u"synced.json"_s));
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    CSATSurvey survey { defaults, synced, clock };

    Surveys() { survey.displayDelayMs = 0; }

    /// Counts one chat and says which survey it opened, if any.
    std::optional<CSATSurveyType> chat()
    {
        survey.triggerBrainChatSurveyIfEligible({ { u"model"_s, u"m"_s } });
        QCoreApplication::processEvents();
        processEventsUntil([&] { return survey.showSurvey.get(); });
        std::optional<CSATSurveyType> shown = survey.showSurvey.get() ? survey.currentSurveyType.get() : std::nullopt;
        return shown;
    }
};

TEST(Survey, TheFirstAndTheFifthBrainChatAsk)
{
    Surveys s;
    EXPECT_EQ(s.chat(), CSATSurveyType::productSatisfaction);
    s.survey.dismissSurvey();
    for (int i = 2; i <= 4; ++i) {
        s.survey.triggerBrainChatSurveyIfEligible({});
    }
    EXPECT_FALSE(s.survey.showSurvey.get());
    EXPECT_EQ(s.chat(), CSATSurveyType::npsRecommendation);
    EXPECT_EQ(s.defaults->integerValue(u"csat_brain_chat_count"_s), 5);
    EXPECT_EQ(s.synced->integerValue(u"csat_brain_chat_count"_s), 5);

    Surveys other;
    other.synced->setValue(u"csat_brain_chat_count"_s, 7);
    other.defaults->setValue(u"csat_brain_chat_count"_s, 2);
    other.survey.triggerBrainChatSurveyIfEligible({});
    EXPECT_EQ(other.defaults->integerValue(u"csat_brain_chat_count"_s), 8) << "the larger count goes on";
}

TEST(Survey, ADismissalWaitsTwoDaysToTheSecond)
{
    Surveys s;
    s.defaults->setValue(u"csat_dismissed_date_product_satisfaction"_s, s.clock->now());
    s.clock->advance(std::chrono::seconds(172799));
    EXPECT_FALSE(s.survey.shouldShowSurvey(CSATSurveyType::productSatisfaction));
    s.clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(s.survey.shouldShowSurvey(CSATSurveyType::productSatisfaction));

    Surveys cloudOnly;
    cloudOnly.synced->setValue(u"csat_dismissed_date_nps_recommendation"_s,
        double(cloudOnly.clock->now().addSecs(-100).toMSecsSinceEpoch()) / 1000.0);
    EXPECT_FALSE(cloudOnly.survey.shouldShowSurvey(CSATSurveyType::npsRecommendation));
    cloudOnly.synced->setValue(u"csat_completed_product_satisfaction"_s, true);
    EXPECT_FALSE(cloudOnly.survey.shouldShowSurvey(CSATSurveyType::productSatisfaction));
}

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
    s.synced->setValue(u"csat_responses"_s, encodeResponses({ theirs }));
    s.synced->setValue(u"csat_completed_nps_recommendation"_s, true);
    s.survey.mergeFromSynced();
    const QList<CSATSurveyResponse> merged = s.survey.responses();
    ASSERT_EQ(merged.size(), 2) << "neither answer is lost";
    EXPECT_EQ(merged[0].reason, u"Sync is slow"_s);
    EXPECT_EQ(merged[1], theirs);
    EXPECT_TRUE(s.defaults->boolValue(u"csat_completed_nps_recommendation"_s));
    s.survey.mergeFromSynced();
    EXPECT_EQ(s.survey.responses().size(), 2) << "merging twice adds nothing";
}

TEST(Survey, AnUnreadableListIsSetAsideNotOverwritten)
{
    Surveys s;
    s.defaults->setValue(u"csat_responses"_s, QByteArray("[{\"surveyType\":1}]"));
    ASSERT_EQ(s.chat(), CSATSurveyType::productSatisfaction);
    ASSERT_TRUE(s.survey.submitSurvey(5, std::nullopt));
    EXPECT_EQ(s.defaults->dataValue(u"csat_responses_unreadable"_s), QByteArray("[{\"surveyType\":1}]"));
    EXPECT_EQ(s.survey.responses().size(), 1);
}

TEST(Survey, ResponsesRoundTripAndAMissingFieldFailsTheList)
{
    const CSATSurveyResponse full { u"product_satisfaction"_s, 3, u"Trop lent — vraiment"_s,
        QDateTime(QDate(2025, 3, 1), QTime(10, 0, 0, 500), Qt::UTC), { { u"model"_s, u"gpt"_s } } };
    const CSATSurveyResponse bare { u"something_else"_s, 5, std::nullopt,
        QDateTime(QDate(2025, 3, 2), QTime(9, 0), Qt::UTC), {} };
    Result<QList<CSATSurveyResponse>> back = decodeResponses(encodeResponses({ full, bare }));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, (QList<CSATSurveyResponse> { full, bare }));
    EXPECT_FALSE(encodeResponses({ bare }).contains("reason"));
    EXPECT_TRUE(decodeResponses(R"([{"surveyType":"a","rating":1,"timestamp":0,"metadata":{},"reason":null}])").ok());
    EXPECT_FALSE(decodeResponses(R"([{"surveyType":"a","rating":1,"timestamp":0}])").ok());
    EXPECT_FALSE(csat::fromRaw(u"Product_satisfaction"));
    EXPECT_TRUE(csat::shouldAskReason(4));
    EXPECT_FALSE(csat::shouldAskReason(5));
}

TEST(Survey, TheViewModelAsksForAReasonBelowFiveAndNoEventHoldsIt)
{
    QStringList events;
    installUsageLog(std::make_shared<UsageLog>([] { return true; },
        [&](const QString& name, const UsageProperties& properties) {
            QString line = name;
            for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
                line += u' ' + it.key() + u'=' + it.value().toString();
            }
            events.append(line);
        }));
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

} // namespace
} // namespace corvane::engagement
