#include "platform/AccessibilityThread.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <stdexcept>

namespace corvane {
namespace {

QThread* here()
{
    return QThread::currentThread();
}

TEST(AccessibilityThread, EveryRoadRunsOnTheOneThreadAndTheAwaitingSideResumesAtHome)
{
    AccessibilityThread thread(QStringLiteral("accessibility"));
    QThread* worker = thread.call(here);
    ASSERT_NE(worker, here());
    EXPECT_EQ(worker->objectName(), QStringLiteral("accessibility"));

    // A call made on the thread itself runs in place: a walk there that reads an element does not
    // wait on itself.
    EXPECT_EQ(thread.call([&thread] { return thread.call(here); }), worker);

    QThread* ran = nullptr;
    QThread* resumed = nullptr;
    auto awaiting = [](AccessibilityThread* thread, QThread** ran, QThread** resumed) -> QCoro::Task<void> {
        auto running = thread->run([ran] { *ran = QThread::currentThread(); });
        co_await std::move(running);
        *resumed = QThread::currentThread();
    };
    EXPECT_FALSE(async_test::waitForOutcome(awaiting(&thread, &ran, &resumed)).failed());
    EXPECT_EQ(ran, worker);
    EXPECT_EQ(resumed, here());

    QThread* posted = nullptr;
    thread.post([&posted] { posted = QThread::currentThread(); });
    // Hand-overs keep their order, so the call sees what the post did.
    EXPECT_EQ(thread.call([&posted] { return posted; }), worker);
}

TEST(AccessibilityThread, AFailedReadThrowsAtTheCaller)
{
    AccessibilityThread thread(QStringLiteral("accessibility"));
    EXPECT_THROW(thread.call([]() -> int { throw std::runtime_error("gone"); }), std::runtime_error);
    const auto outcome = async_test::waitForOutcome(thread.run([] { throw std::runtime_error("gone"); }));
    EXPECT_TRUE(outcome.failed());
    EXPECT_EQ(thread.call([] { return 7; }), 7) << "the thread goes on after a failure";
}

// What was handed over before the stop still runs; afterwards nothing runs and nothing waits.
TEST(AccessibilityThread, AStoppedThreadRunsWhatCameBeforeAndAnswersEmptyAfter)
{
    AccessibilityThread thread(QStringLiteral("accessibility"));
    std::atomic<int> before { 0 };
    thread.post([&before] {
        QThread::msleep(20);
        ++before;
    });
    thread.stop();
    EXPECT_EQ(before, 1);

    std::atomic<bool> ran { false };
    EXPECT_EQ(thread.call([&ran] {
        ran = true;
        return 5;
    }),
        0);
    thread.post([&ran] { ran = true; });
    EXPECT_FALSE(async_test::waitForOutcome(thread.run([&ran] { ran = true; })).failed());
    EXPECT_FALSE(ran);
    thread.stop();
}

} // namespace
} // namespace corvane
