/*
 * Turns callback-style calls into awaitable tasks and checks how they end: with a value, with the
 * starter's own error, or with an error because the callback was dropped. The completion may be
 * called from another thread or inside the starter, but the awaiting coroutine goes on through the
 * event loop of its own thread. The tests therefore run that loop until the task is done.
 */
#include "foundation/CallbackAwaitable.h"

#include "foundation/DebugLog.h"

#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <stdexcept>
#include <string>

namespace corvane {
namespace callback_awaitable_test {

using async_test::runOnOtherThread;
using async_test::waitForOutcome;

// Hands the completion out through keep, so the test decides when and on which thread it is
// called. Both pointers must stay valid until the task has finished.
QCoro::Task<QString> awaitAndNoteThread(Completion<QString>* keep, QThread** resumedOn)
{
    auto answer = awaitCallback<QString>([keep](Completion<QString> done) { *keep = std::move(done); });
    QString value = co_await answer;
    *resumedOn = QThread::currentThread();
    co_return value;
}

TEST(CallbackAwaitableTest, CompletionFromAnotherThreadResumesOnTheAwaitingThread)
{
    Completion<QString> done;
    QThread* resumedOn = nullptr;
    auto task = awaitAndNoteThread(&done, &resumedOn);
    // The lambda takes a copy of the completion, and calling the copy is enough to finish the
    // wait.
    runOnOtherThread([done] { done(QStringLiteral("hello")); });

    EXPECT_EQ(QCoro::waitFor(task), QStringLiteral("hello"));
    EXPECT_EQ(resumedOn, QCoreApplication::instance()->thread());
}

TEST(CallbackAwaitableTest, CompletionCalledInsideTheStarterDoesNotResumeInsideIt)
{
    bool starterReturned = false;
    bool resumedBeforeStarterReturned = false;
    auto task = awaitCallback<int>([&](Completion<int> done) {
        // Called before the starter returns, the earliest moment a completion can come. The value
        // 7 must be kept until the loop runs.
        done(7);
        starterReturned = true;
    });
    // Still suspended: the resumption waits for the event loop, not for the starter's stack.
    resumedBeforeStarterReturned = task.isReady();
    EXPECT_TRUE(starterReturned);
    EXPECT_FALSE(resumedBeforeStarterReturned);
    EXPECT_EQ(QCoro::waitFor(task), 7);
}

TEST(CallbackAwaitableTest, OnlyTheFirstCallCountsAndLaterOnesAreLogged)
{
    // Tracing is switched on before the recorder starts, so that the message about the repeated
    // call is there to be caught.
    setTraceAllowed(QStringLiteral("on"));
    test::DebugLogRecorder recorder;
    auto task = awaitCallback<int>([](Completion<int> done) {
        done(1);
        done(2);
        // Copies share the one-shot state: the call through this copy counts as a repeat, just
        // like the second direct call, and the value stays 1.
        const Completion<int> copy = done;
        copy(3);
    });
    const int value = QCoro::waitFor(task);
    // The text is taken before tracing is set back, and the checks come last, so a failing one
    // cannot leave the setting changed for later tests.
    const std::string log = recorder.text();
    setTraceAllowed(QString());

    EXPECT_EQ(value, 1);
    EXPECT_NE(log.find("completion called again"), std::string::npos) << log;
}

TEST(CallbackAwaitableTest, ADroppedCompletionEndsTheWaitWithAnError)
{
    Completion<int> kept;
    auto task = awaitCallback<int>([&kept](Completion<int> done) { kept = std::move(done); });
    EXPECT_FALSE(task.isReady());
    // The completion was moved into kept, so clearing it drops the last one. From then on nobody
    // can answer, and the wait has to end with an error instead of hanging.
    runOnOtherThread([&kept] { kept = nullptr; });

    EXPECT_EQ(waitForOutcome(std::move(task)).appError(), callbackDroppedError());
}

TEST(CallbackAwaitableTest, AStarterThatThrowsReportsItsOwnError)
{
    // The throw also drops the completion unused, but the outcome must carry the thrown error and
    // not the one for a dropped callback.
    const auto outcome = waitForOutcome(awaitCallback<void>([](Completion<void>) {
        throw AppException(AppError(QStringLiteral("audio"), 4, QStringLiteral("no device")));
    }));
    EXPECT_EQ(outcome.appError(), AppError(QStringLiteral("audio"), 4, QStringLiteral("no device")));
}

TEST(CallbackAwaitableTest, VoidCompletionResumes)
{
    const auto outcome = waitForOutcome(awaitCallback<void>([](Completion<void> done) { done(); }));
    EXPECT_FALSE(outcome.failed());
}

} // namespace callback_awaitable_test
} // namespace corvane
