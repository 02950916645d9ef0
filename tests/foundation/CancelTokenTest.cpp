/*
 * Registers callbacks on cancel tokens and counts how often, when and on which thread they run.
 * Copies of a token share one state, and the first cancel through any of them runs the callbacks
 * registered so far. Each callback is tied to a context object, whose thread it runs on and whose
 * death silences it. A callback for another thread arrives through the event loop, so those tests
 * process events before they count.
 */
#include "foundation/CancelToken.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace corvane {
namespace cancel_token_test {

using async_test::processEventsUntil;

TEST(CancelTokenTest, CopiesShareOneStateAndCallbacksRunOnce)
{
    CancelToken token;
    const CancelToken copy = token;
    QObject context;
    int first = 0;
    int second = 0;
    token.onCancel(&context, [&] { ++first; });
    copy.onCancel(&context, [&] { ++second; });
    EXPECT_FALSE(copy.isCancelled());
    EXPECT_EQ(first + second, 0);

    // Cancelling through the copy runs the callbacks registered on either token; the second
    // cancel, through the original, adds nothing.
    copy.cancel();
    token.cancel();

    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // A newly made token has a state of its own and is not touched by the cancel above.
    EXPECT_FALSE(CancelToken().isCancelled());
}

TEST(CancelTokenTest, RegisteringOnACancelledTokenRunsAtOnce)
{
    CancelToken token;
    token.cancel();
    QObject context;
    int calls = 0;
    token.onCancel(&context, [&] { ++calls; });
    // Counted without processing events, so on the context's own thread the callback runs inside
    // onCancel itself.
    EXPECT_EQ(calls, 1);
    token.cancel();
    EXPECT_EQ(calls, 1);
}

TEST(CancelTokenTest, CallbackMayRegisterAgainWithoutDeadlock)
{
    CancelToken token;
    QObject context;
    int inner = 0;
    // The inner registration comes while cancel is still running its callbacks. The token already
    // counts as cancelled, so the inner one runs at once; a plain lock held across the callbacks
    // would hang here.
    token.onCancel(&context, [&] { token.onCancel(&context, [&] { ++inner; }); });
    token.cancel();
    EXPECT_EQ(inner, 1);
}

TEST(CancelTokenTest, NoCallbackForADeadContext)
{
    CancelToken token;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    token.onCancel(context.get(), [&] { ++calls; });
    // The context dies before the cancel, and its callback has to go with it, since it might use
    // what the context owned.
    context.reset();
    token.cancel();
    EXPECT_EQ(calls, 0);
}

TEST(CancelTokenTest, CancelFromAWorkerRunsTheCallbackOnTheContextsThread)
{
    CancelToken token;
    QObject context;
    std::atomic<QThread*> ranOn { nullptr };
    token.onCancel(&context, [&] { ranOn = QThread::currentThread(); });

    async_test::runOnOtherThread([token] { token.cancel(); });

    EXPECT_TRUE(token.isCancelled());
    // The cancel came from the worker, so the callback waits as an event for this thread and runs
    // only when the loop is turned.
    ASSERT_TRUE(processEventsUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), QCoreApplication::instance()->thread());
}

TEST(CancelTokenTest, ConcurrentCancelsRunEachCallbackOnce)
{
    CancelToken token;
    QObject context;
    std::atomic<int> calls { 0 };
    for (int i = 0; i < 10; ++i) {
        token.onCancel(&context, [&] { ++calls; });
    }
    // Sixteen threads race to cancel ten callbacks. If each cancel ran them all, the count would
    // be 160.
    std::vector<std::thread> workers;
    for (int i = 0; i < 16; ++i) {
        workers.emplace_back([token] { token.cancel(); });
    }
    for (auto& worker : workers) {
        worker.join();
    }

    ASSERT_TRUE(processEventsUntil([&] { return calls.load() >= 10; }));
    // The wait above ends as soon as ten calls are in; this further turn lets a surplus call
    // arrive and break the exact count.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.load(), 10);
}

} // namespace cancel_token_test
} // namespace corvane
