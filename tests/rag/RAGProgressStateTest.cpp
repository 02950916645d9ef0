/*
 * Drives a progress state by hand through whole and partial pipeline runs and checks what a
 * progress panel would read from it. A run opens with startPipeline, takes completed and skipped
 * reports step by step, then needs completePipeline followed by aiGenerationCompleted before a
 * summary exists. One test passes in a clock it can move, which makes the duration exact, and
 * another reports from a second thread to show that the change waits for the event loop. The last
 * test folds the steps into coarser statuses and a result count.
 */
#include "rag/RAGProgressState.h"
#include "testing/AsyncTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace corvane {

namespace rag_rag_progress_state_test {
// The function from fn() holds a pointer to this object, so moving `at` changes the time the state
// reads next; the object has to outlive the state and is therefore declared before it.
struct FakeNow
{
    QDateTime at = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    std::function<QDateTime()> fn()
    {
        return [this] {
            return at;
        };
    }
};
} // namespace rag_rag_progress_state_test

using namespace rag_rag_progress_state_test;

TEST(RAGProgressState, ScriptedRunGivesItsSummaryAndAFrozenDuration)
{
    FakeNow clock;
    RAGProgressState state(clock.fn());
    state.startPipeline(QStringLiteral("Acme"));
    ASSERT_EQ(state.steps.size(), 7);
    state.stepCompleted(RAGStepType::queryExpansion,
        RAGStepDetails::queryExpansion(QStringLiteral("q"), { QStringLiteral("a"), QStringLiteral("b") }));
    state.stepCompleted(RAGStepType::hybridSearch, RAGStepDetails::hybridSearch(50, 3));
    state.stepCompleted(RAGStepType::deduplication, RAGStepDetails::deduplication(50, 30));
    state.stepSkipped(RAGStepType::reranking, QStringLiteral("off"));
    state.stepSkipped(RAGStepType::queryClassification, QStringLiteral("simple"));
    state.stepCompleted(RAGStepType::rse, RAGStepDetails::finalSelection(8));
    state.completePipeline();
    // Seven steps are listed, so index 6 is the last of them, the answer's generation; the summary
    // stays empty until that step ends too.
    EXPECT_EQ(state.currentStepIndex(), 6);
    EXPECT_FALSE(state.summary().has_value());
    clock.at = clock.at.addMSecs(1500);
    state.aiGenerationCompleted();

    std::optional<RAGProgressSummary> summary = state.summary();
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->queryVariantCount, 3);
    EXPECT_EQ(summary->totalDocumentsSearched, 50);
    EXPECT_EQ(summary->documentsAfterDedup, 30);
    EXPECT_EQ(summary->finalDocumentCount, 8);
    EXPECT_EQ(summary->stepsSkipped, 2);
    // Expansion, search, deduplication and rse were reported completed, and the generation makes
    // five; with the two skipped steps that accounts for all seven.
    EXPECT_EQ(summary->stepsCompleted, 5);
    EXPECT_DOUBLE_EQ(summary->totalDuration, 1.5);
    // A minute more on the clock must not stretch the 1.5 seconds fixed when the generation ended.
    clock.at = clock.at.addSecs(60);
    EXPECT_DOUBLE_EQ(state.summary()->totalDuration, 1.5);
}

TEST(RAGProgressState, ReportsForMissingStepsSendNothing)
{
    RAGProgressState state;
    QSignalSpy spy(&state, &ObservableObject::objectWillChange);
    state.stepStarted(RAGStepType::hybridSearch);
    state.stepCompleted(RAGStepType::complete, std::nullopt);
    EXPECT_EQ(spy.count(), 0);
    state.startPipeline(QStringLiteral("b"));
    state.stepStarted(RAGStepType::complete);
    // The one signal is startPipeline's: `complete` isn't among the listed steps, so reporting it
    // changes nothing.
    EXPECT_EQ(spy.count(), 1);
}

TEST(RAGProgressState, ReportsFromAnotherThreadApplyOnTheGuiThread)
{
    RAGProgressState state;
    state.startPipeline(QStringLiteral("b"));
    std::thread worker([&] { state.ragPipelineStepStarted(RAGStepType::hybridSearch); });
    worker.join();
    // The report has been made, yet the step is still pending because this thread hasn't processed
    // its events since.
    EXPECT_EQ(state.steps[2].status.kind, RAGStepStatus::Kind::pending);
    EXPECT_TRUE(
        async_test::processEventsUntil([&] { return state.steps[2].status.kind == RAGStepStatus::Kind::inProgress; }));
}

TEST(RAGProgressState, SimplifiedStatusesAndCount)
{
    RAGProgressState state;
    state.startPipeline(QStringLiteral("Research"));
    EXPECT_EQ(simplifiedStatus(state.steps, SimplifiedStep::understanding), RAGStepStatus::Kind::pending);
    state.stepCompleted(RAGStepType::queryClassification, std::nullopt);
    state.stepSkipped(RAGStepType::queryExpansion, QStringLiteral("short"));
    EXPECT_EQ(simplifiedStatus(state.steps, SimplifiedStep::understanding), RAGStepStatus::Kind::completed);
    state.stepStarted(RAGStepType::hybridSearch);
    EXPECT_EQ(simplifiedStatus(state.steps, SimplifiedStep::searching), RAGStepStatus::Kind::inProgress);
    state.stepCompleted(RAGStepType::hybridSearch, RAGStepDetails::hybridSearch(12, 1));
    EXPECT_EQ(simplifiedStatus(state.steps, SimplifiedStep::searching), RAGStepStatus::Kind::pending)
        << "deduplication is still pending";
    EXPECT_EQ(state.documentCount, 12);
    EXPECT_EQ(searchResultCount(state.steps, state.documentCount), 12) << "rse has no details yet";
    state.stepCompleted(RAGStepType::rse, RAGStepDetails::finalSelection(0));
    EXPECT_EQ(searchResultCount(state.steps, 12), 0) << "a final count of 0 wins over the document count";
    EXPECT_EQ(simplifiedStatus({}, SimplifiedStep::writing), RAGStepStatus::Kind::pending);
    // Even a list that holds only `complete`, in progress, leaves writing pending, since that step
    // doesn't feed the status.
    QList<RAGStep> onlyComplete { { RAGStepType::complete, { RAGStepStatus::Kind::inProgress, {} }, {}, {}, {} } };
    EXPECT_EQ(simplifiedStatus(onlyComplete, SimplifiedStep::writing), RAGStepStatus::Kind::pending);
    // With no steps and a document count of 0 there is no count at all, unlike the final selection
    // of 0 above.
    EXPECT_EQ(searchResultCount({}, 0), std::nullopt);
    state.completePipeline();
    EXPECT_EQ(simplifiedStatus(state.steps, SimplifiedStep::writing), RAGStepStatus::Kind::inProgress);
    state.aiGenerationCompleted();
    EXPECT_FALSE(state.isWorking);
    EXPECT_EQ(simplifiedStatus(state.steps, SimplifiedStep::writing), RAGStepStatus::Kind::completed);
}

} // namespace corvane
