/*
 * Checks the bookkeeping of answer runs and retrieval progress, both looked up by thread. A run is
 * registered with `begin` and let go with `release`, and a release must affect only the run it was
 * given.
 */
#include "chat/AnswerRuns.h"
#include "foundation/Observable.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::chat;

namespace {

std::shared_ptr<AnswerRun> runOf(const QUuid& thread)
{
    auto run = std::make_shared<AnswerRun>();
    run->threadId = thread;
    return run;
}

TEST(AnswerRunsTest, ALateEndingOfAStoppedRunLeavesTheRunThatReplacedIt)
{
    ObservableObject owner;
    AnswerRuns runs(owner);
    const QUuid thread = QUuid::createUuid();
    const std::shared_ptr<AnswerRun> stopped = runOf(thread);
    runs.begin(stopped);
    // Frees the thread, so the next run can be registered under the same id.
    runs.release(*stopped);
    ASSERT_FALSE(runs.isStreaming(thread));

    const std::shared_ptr<AnswerRun> next = runOf(thread);
    runs.begin(next);
    // The stopped run's own task ends later and lets go of its registration once more.
    runs.release(*stopped);
    // Both runs carry the same thread id, so a release that matched by thread alone would drop
    // `next` here.
    EXPECT_TRUE(runs.isStreaming(thread));
    EXPECT_EQ(runs.runFor(thread), next);
    EXPECT_FALSE(runs.isCurrent(*stopped));
}

TEST(AnswerRunsTest, ANewSendForgetsTheThreadsLastRetrievalOnly)
{
    ObservableObject owner;
    AnswerRuns runs(owner);
    const QUuid thread = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    const std::shared_ptr<RAGProgressState> earlier = runs.beginProgress(thread);
    const std::shared_ptr<RAGProgressState> beside = runs.beginProgress(other);

    // Beginning a run clears the progress of its own thread, while the other thread's object stays
    // the same one.
    runs.begin(runOf(thread));
    EXPECT_EQ(runs.progressOf(thread), nullptr);
    EXPECT_EQ(runs.progressOf(other), beside);
    EXPECT_NE(earlier, nullptr);
}

} // namespace
