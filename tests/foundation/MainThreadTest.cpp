/*
 * Checks that work handed to the main thread really runs there, whether it is posted, delayed or
 * awaited. Work is handed over from the test body or from a worker, and its callables write into
 * locals of the test. Delivery needs the event loop, so waiting goes through processEventsUntil,
 * which also keeps those locals alive until the callables have run.
 */
#include "foundation/MainThread.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>

namespace corvane {
namespace main_thread_test {

using async_test::processEventsUntil;
using async_test::runOnOtherThread;

QThread* mainThread()
{
    return QCoreApplication::instance()->thread();
}

TEST(MainThreadTest, TellsTheMainThreadFromAWorker)
{
    EXPECT_TRUE(isMainThread());
    // Starts as true so that a callable that never ran would fail the check. The plain read
    // afterwards relies on the helper finishing the callable before it returns.
    bool onWorker = true;
    runOnOtherThread([&onWorker] { onWorker = isMainThread(); });
    EXPECT_FALSE(onWorker);
}

TEST(MainThreadTest, PostFromAWorkerRunsOnTheMainThread)
{
    QObject context;
    std::atomic<QThread*> ranOn { nullptr };
    runOnOtherThread([&] { postToMain(&context, [&] { ranOn = QThread::currentThread(); }); });

    ASSERT_TRUE(processEventsUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), mainThread());
}

TEST(MainThreadTest, PostOnTheMainThreadIsQueuedNotRunInline)
{
    QObject context;
    bool ran = false;
    postToMain(&context, [&] { ran = true; });
    // Has to be read before events are processed: only then does false prove that the post was
    // queued.
    EXPECT_FALSE(ran);
    ASSERT_TRUE(processEventsUntil([&] { return ran; }));
}

TEST(MainThreadTest, WorkForADeadContextIsDropped)
{
    int ran = 0;
    auto context = std::make_unique<QObject>();
    QObject* target = context.get();
    postToMain(target, [&] { ++ran; });
    runAfter(target, std::chrono::milliseconds(0), [&] { ++ran; });
    runOnOtherThread([&] { runAfter(target, std::chrono::milliseconds(0), [&] { ++ran; }); });
    // The test has processed no events yet, so the context dies before the three pieces of work
    // are due, and none of them may count.
    context.reset();

    // A later post on a live context marks when everything queued before it has been handled.
    QObject marker;
    bool markerRan = false;
    runAfter(&marker, std::chrono::milliseconds(20), [&] { markerRan = true; });
    ASSERT_TRUE(processEventsUntil([&] { return markerRan; }));
    EXPECT_EQ(ran, 0);
}

TEST(MainThreadTest, RunAfterFromAWorkerFiresOnTheMainThread)
{
    QObject context;
    std::atomic<QThread*> ranOn { nullptr };
    runOnOtherThread(
        [&] { runAfter(&context, std::chrono::milliseconds(5), [&] { ranOn = QThread::currentThread(); }); });

    ASSERT_TRUE(processEventsUntil([&] { return ranOn.load() != nullptr; }));
    EXPECT_EQ(ranOn.load(), mainThread());
}

QCoro::Task<void> hopToMain(std::atomic<QThread*>* before, std::atomic<QThread*>* after)
{
    *before = QThread::currentThread();
    co_await resumeOnMain();
    *after = QThread::currentThread();
}

TEST(MainThreadTest, AwaitingResumeOnMainMovesACoroutineOffAWorker)
{
    std::atomic<QThread*> before { nullptr };
    std::atomic<QThread*> after { nullptr };
    runOnOtherThread([&] {
        // QCoro starts the coroutine at once, so its first store happens on the worker. The task
        // object dies with the lambda, yet the rest of the coroutine must still run for after to
        // be set.
        auto task = hopToMain(&before, &after);
        Q_UNUSED(task);
    });

    ASSERT_TRUE(processEventsUntil([&] { return after.load() != nullptr; }));
    EXPECT_NE(before.load(), mainThread());
    EXPECT_EQ(after.load(), mainThread());
}

} // namespace main_thread_test
} // namespace corvane
