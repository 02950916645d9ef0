/*
 * Sends five coroutines through a gate with two permits and checks that no more than two are
 * inside at once and that the permits come back. A second semaphore, starting at zero, keeps the
 * holders inside until the test releases it.
 */
#include "foundation/AsyncSemaphore.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

// The semaphores are shared with the coroutine frame, but the counters are bare pointers into the
// test's locals, so each task must finish before the test returns.
QCoro::Task<void> holdUntil(
    std::shared_ptr<AsyncSemaphore> gate, int* holding, int* most, std::shared_ptr<AsyncSemaphore> open)
{
    auto waiting = AsyncSemaphore::permit(gate);
    AsyncSemaphore::Permit permit = co_await std::move(waiting);
    ++*holding;
    *most = std::max(*most, *holding);
    // Holds its permit until the test lets it go.
    auto released = AsyncSemaphore::permit(open);
    AsyncSemaphore::Permit leave = co_await std::move(released);
    // Lowered before the permits are given back at the end of the body, so a coroutine let in by
    // that permit does not count this one as still holding.
    --*holding;
}

TEST(AsyncSemaphore, PermitsAreAwaitedWithoutBlockingAndGivenBackWhenDropped)
{
    auto gate = std::make_shared<AsyncSemaphore>(2);
    auto open = std::make_shared<AsyncSemaphore>(0);
    int holding = 0;
    int most = 0;
    std::vector<QCoro::Task<void>> tasks;
    for (int i = 0; i < 5; ++i) {
        tasks.push_back(holdUntil(gate, &holding, &most, open));
    }
    ASSERT_TRUE(async_test::processEventsUntil([&] { return holding == 2; }));
    EXPECT_EQ(gate->waiting(), 3) << "the others wait on the gate, not on a thread";
    // One release for each coroutine: two leave first, and their gate permits let the other three
    // in.
    for (int i = 0; i < 5; ++i) {
        open->release();
    }
    for (QCoro::Task<void>& task : tasks) {
        EXPECT_FALSE(async_test::waitForOutcome(std::move(task)).failed());
    }
    EXPECT_EQ(most, 2);
    EXPECT_EQ(gate->available(), 2);

    {
        AsyncSemaphore::Permit first = async_test::awaitResult(AsyncSemaphore::permit(gate));
        AsyncSemaphore::Permit moved = std::move(first);
        // The moved-from permit holds nothing, so of the two destructors below only one gives a
        // permit back.
        EXPECT_FALSE(first.isHeld());
        EXPECT_EQ(gate->available(), 1);
    }
    EXPECT_EQ(gate->available(), 2) << "a moved permit is given back once";
}

} // namespace
} // namespace corvane
