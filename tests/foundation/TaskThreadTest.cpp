/*
 * Hands coroutines to a TaskThread and checks on which thread each part of them runs, how their
 * errors come back and how the thread ends. runOnThreadOf makes the task on the context's thread
 * and resumes the caller on its own. The tasks here record QThread::currentThread after each wait,
 * and a thread-local object with a slow destructor shows when a thread is really finished.
 */
#include "foundation/TaskThread.h"

#include "foundation/CallbackAwaitable.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace corvane::task_thread_test {

using async_test::awaitResult;

/// Where a task was when it started and after each kind of wait it makes.
struct Steps
{
    // All three start as null, so a step that was not reached cannot pass for one on the right
    // thread.
    QThread* started = nullptr;
    QThread* afterWorker = nullptr;
    QThread* afterTimer = nullptr;
};

QCoro::Task<Steps> stepThrough()
{
    Steps steps { QThread::currentThread() };
    auto working = offload([] { return 1; });
    co_await std::move(working);
    steps.afterWorker = QThread::currentThread();
    // A single-shot timer needs the event loop of the thread that starts it, so this wait ends
    // only if that thread runs one.
    auto waiting = awaitCallback<void>([](Completion<void> done) { QTimer::singleShot(1, [done] { done(); }); });
    co_await std::move(waiting);
    steps.afterTimer = QThread::currentThread();
    co_return steps;
}

QCoro::Task<int> failWith(QString message)
{
    auto working = offload([] { return 1; });
    // Suspends once before the throw, so the error leaves a resumed task and not the call that
    // created it.
    co_await std::move(working);
    throw AppException(AppError(QStringLiteral("Test"), 7, message));
}

/// Awaits the hand-over and notes where the caller was resumed.
template<typename T>
QCoro::Task<std::pair<T, QThread*>> handOver(QObject* context, std::function<QCoro::Task<T>()> make)
{
    auto handing = runOnThreadOf(context, std::move(make));
    T value = co_await std::move(handing);
    // Read after the wait, so it names the thread the caller was resumed on.
    co_return std::pair<T, QThread*>(std::move(value), QThread::currentThread());
}

TEST(TaskThreadTest, AHandedTaskResumesOnTheThreadAndItsCallerBackWhereItWas)
{
    TaskThread thread(QStringLiteral("Test steps"));
    QObject* context = thread.context();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->thread(), QThread::currentThread());
    EXPECT_EQ(thread.context(), context) << "one thread, started once";

    // A function that makes the task is passed, not a task: a QCoro task starts running as soon as
    // it is created, and made here it would start on this thread.
    const auto [steps, callerOn] = awaitResult(handOver<Steps>(context, [] { return stepThrough(); }));
    EXPECT_EQ(steps.started, context->thread());
    EXPECT_EQ(steps.afterWorker, context->thread());
    EXPECT_EQ(steps.afterTimer, context->thread());
    EXPECT_EQ(callerOn, QCoreApplication::instance()->thread());
}

TEST(TaskThreadTest, AFailureThereReachesTheCallerWithItsError)
{
    TaskThread thread(QStringLiteral("Test failure"));
    auto handing = runOnThreadOf(thread.context(), [] { return failWith(QStringLiteral("no luck")); });
    async_test::Outcome<int> outcome = async_test::waitForOutcome(std::move(handing));
    ASSERT_TRUE(outcome.failed()) << "the failure was lost";
    try {
        // Thrown again to get at its type. An exception other than AppException would not be
        // caught below and would fail the test.
        std::rethrow_exception(outcome.exception);
    } catch (const AppException& failure) {
        EXPECT_EQ(failure.error().code(), 7);
        EXPECT_EQ(failure.error().message(), QStringLiteral("no luck"));
    }
}

TEST(TaskThreadTest, AnEndedThreadTakesNoMoreWorkWhichThenRunsWhereItIsAsked)
{
    TaskThread thread(QStringLiteral("Test end"));
    ASSERT_NE(thread.context(), nullptr);
    thread.end();
    // Ending twice must do no harm.
    thread.end();
    EXPECT_EQ(thread.context(), nullptr);
    // The context is null by now, so the task runs in place and its steps all name the current
    // thread.
    const auto [steps, callerOn] = awaitResult(handOver<Steps>(thread.context(), [] { return stepThrough(); }));
    EXPECT_EQ(steps.started, QThread::currentThread());
    EXPECT_EQ(steps.afterTimer, QThread::currentThread());
    EXPECT_EQ(callerOn, QThread::currentThread());
}

/// Marks the thread it belongs to as gone only after a pause in its destructor, as the thread's
/// own state is let go after its loop has returned.
struct LastWords
{
    // Stays null on threads that never call leaveLastWords, and the destructor then does nothing.
    std::atomic<bool>* gone = nullptr;
    ~LastWords()
    {
        if (gone) {
            // The pause widens the gap between the end of the loop and the end of the thread. Were
            // end to wait for the loop alone, gone would still be false when the test looks.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gone->store(true);
        }
    }
};

// Each thread has its own copy, destroyed when that thread exits.
thread_local LastWords lastWords;

QCoro::Task<bool> leaveLastWords(std::atomic<bool>* gone)
{
    // Runs on the handed-to thread and so arms that thread's copy.
    lastWords.gone = gone;
    co_return true;
}

TEST(TaskThreadTest, EndReturnsOnlyOnceTheThreadHasLetGoOfItsOwnState)
{
    // A program that returns from main right after `end` must not find the thread still
    // tearing itself down.
    std::atomic<bool> gone { false };
    TaskThread thread(QStringLiteral("Test last words"));
    ASSERT_TRUE(awaitResult(runOnThreadOf(thread.context(), [&gone] { return leaveLastWords(&gone); })));
    thread.end();
    EXPECT_TRUE(gone.load()) << "end returned while the thread was still ending";
}

TEST(TaskThreadTest, AThreadWhoseLastHolderLetsGoOnItStillEnds)
{
    std::atomic<bool> gone { false };
    auto thread = std::make_shared<TaskThread>(QStringLiteral("Test own end"));
    QObject* context = thread->context();
    ASSERT_TRUE(awaitResult(runOnThreadOf(context, [&gone] { return leaveLastWords(&gone); })));
    std::atomic<bool> released { false };
    // The move leaves the pointer here empty, so the reset inside destroys the TaskThread on the
    // very thread it owns. A thread cannot wait for its own end, which is why the test polls for
    // it.
    postToThreadOf(context, [held = std::move(thread), &released]() mutable {
        held.reset();
        released = true;
    });
    QDeadlineTimer deadline(std::chrono::seconds(10));
    // Looks every 5 milliseconds and gives up after 10 seconds, so a thread that never ends fails
    // the test instead of hanging it.
    while (!gone.load() && !deadline.hasExpired()) {
        QThread::msleep(5);
    }
    EXPECT_TRUE(released.load());
    EXPECT_TRUE(gone.load()) << "the thread's loop went on after its last holder ended it";
}

} // namespace corvane::task_thread_test
