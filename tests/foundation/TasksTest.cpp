#include "foundation/Tasks.h"

#include "foundation/TaskLanes.h"

#include "foundation/CallbackAwaitable.h"
#include "foundation/DebugLog.h"

#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSemaphore>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <sched.h>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace corvane {
namespace tasks_test {

using async_test::processEventsUntil;
using async_test::waitForOutcome;

QCoro::Task<int> offloadAndCheckThreads(QThread** workerThread, QThread** resumedOn)
{
    auto work = offload([workerThread] {
        *workerThread = QThread::currentThread();
        return 42;
    });
    const int value = co_await work;
    *resumedOn = QThread::currentThread();
    co_return value;
}

TEST(OffloadTest, RunsOnAWorkerAndResumesOnTheCallersThread)
{
    QThread* worker = nullptr;
    QThread* resumed = nullptr;
    EXPECT_EQ(QCoro::waitFor(offloadAndCheckThreads(&worker, &resumed)), 42);
    EXPECT_NE(worker, QThread::currentThread());
    EXPECT_EQ(resumed, QThread::currentThread());
}

TEST(OffloadTest, RethrowsTheWorkersExceptionWithItsType)
{
    const auto appFailure
        = waitForOutcome(offload([]() -> int { throw AppException(AppError(u"store"_qs, 7, u"disk full"_qs)); }));
    EXPECT_EQ(appFailure.appError(), AppError(u"store"_qs, 7, u"disk full"_qs));

    const auto stdFailure = waitForOutcome(offload([] { throw std::runtime_error("boom"); }));
    ASSERT_TRUE(stdFailure.failed());
    EXPECT_THROW(std::rethrow_exception(stdFailure.exception), std::runtime_error);
}

// Work spread over the cores comes back in the order it was given, whatever lane ends first, with
// no item of any length lost or done twice, and none of it on the caller's thread.
TEST(OffloadEachTest, ReturnsEveryResultInItsItemsOrderFromWorkers)
{
    for (const int count : { 0, 1, 7, 1000 }) {
        SCOPED_TRACE(count);
        QList<int> items;
        for (int i = 0; i < count; ++i) {
            items.append(i);
        }
        std::mutex mutex;
        QSet<QThread*> threads;
        const QList<int> squares = QCoro::waitFor(offloadEach(items, [&](const int& item) {
            {
                std::lock_guard lock(mutex);
                threads.insert(QThread::currentThread());
            }
            // The first items take longest, so the lanes end out of order.
            if (item < 3) {
                QThread::msleep(20);
            }
            return item * item;
        }));
        ASSERT_EQ(squares.size(), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(squares[i], i * i);
        }
        EXPECT_FALSE(threads.contains(QThread::currentThread()));
        EXPECT_LE(threads.size(), std::max(1, QThread::idealThreadCount()));
    }
}

// With every other worker of the pool held, the one worker handed the list does all of it: it never
// waits for helpers that cannot start. A failing item's exception reaches the awaiting side with its
// type.
TEST(OffloadEachTest, EndsOnOneFreeWorkerAndRethrowsAnItemsException)
{
    QThreadPool* pool = &workerPool();
    const int held = pool->maxThreadCount() - 1;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QSemaphore holding;
    for (int i = 0; i < held; ++i) {
        async_test::startOnPool([released, &holding] {
            holding.release();
            released.wait();
        });
    }
    holding.acquire(held);
    QList<int> items;
    for (int i = 0; i < 200; ++i) {
        items.append(i);
    }
    std::set<std::thread::id> threads;
    const QList<int> doubled = QCoro::waitFor(offloadEach(items, [&threads](const int& item) {
        threads.insert(std::this_thread::get_id());
        return 2 * item;
    }));
    ASSERT_EQ(doubled.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_EQ(doubled[i], 2 * items[i]);
    }
    EXPECT_EQ(threads.size(), 1u) << "only one worker was free";
    release.set_value();
    pool->waitForDone();

    const auto failing = [](const int& item) {
        if (item == 150) {
            throw std::out_of_range("item 150");
        }
        return item;
    };
    const auto failure = waitForOutcome(offloadEach(items, failing));
    ASSERT_TRUE(failure.failed());
    EXPECT_THROW(std::rethrow_exception(failure.exception), std::out_of_range);
}

// Qt's painting hands the pieces of a large fill to Qt's global pool and waits for them on the GUI
// thread: the program's work, however much of it there is, must leave that pool free.
TEST(OffloadTest, QtsGlobalPoolStaysFreeWhileEveryWorkerIsBusy)
{
    const int workers = workerPool().maxThreadCount();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QSemaphore holding;
    std::vector<QCoro::Task<void>> busy;
    for (int i = 0; i < workers; ++i) {
        busy.push_back(offload([released, &holding] {
            holding.release();
            released.wait();
        }));
    }
    holding.acquire(workers);
    QSemaphore ran;
    QThreadPool::globalInstance()->start([&ran] { ran.release(); });
    // Bounded only so that a fault fails instead of hanging.
    const bool ranMeanwhile = ran.tryAcquire(1, 20000);
    release.set_value();
    for (QCoro::Task<void>& task : busy) {
        QCoro::waitFor(std::move(task));
    }
    if (!ranMeanwhile) {
        ran.acquire();
    }
    EXPECT_TRUE(ranMeanwhile) << "Qt's pool waited for the program's workers";
}

/// What one `runAlongside` of two halves that each wait for the other to start saw: they can only
/// both see the other when they run at the same time.
struct AlongsideRun
{
    bool hereSawSide = false;
    bool sideEnded = false;
    bool sideOnAnotherThread = false;
};

AlongsideRun runBothWaitingForEachOther()
{
    std::promise<void> sideStarted;
    std::promise<void> hereStarted;
    std::atomic<bool> sideEnded { false };
    QThread* sideThread = nullptr;
    bool hereSawSide = false;
    runAlongside(
        [&] {
            sideThread = QThread::currentThread();
            sideStarted.set_value();
            hereStarted.get_future().wait_for(std::chrono::seconds(10));
            QThread::msleep(20);
            sideEnded = true;
        },
        [&] {
            hereStarted.set_value();
            hereSawSide = sideStarted.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        });
    return { hereSawSide, sideEnded, sideThread != QThread::currentThread() };
}

// The side goes to a free pool thread, else to a thread of its own: with every pool thread held
// (an indexing run's work), the two still run at once instead of the side after `here`.
TEST(OffloadTest, RunAlongsideRunsBothAtOnceWithEveryPoolThreadHeld)
{
    async_test::HeldPool held;
    const AlongsideRun run = runBothWaitingForEachOther();
    EXPECT_TRUE(run.hereSawSide);
    EXPECT_TRUE(run.sideEnded) << "returned before the side ended";
    EXPECT_TRUE(run.sideOnAnotherThread);
}

// Whichever half throws, the call returns only once the other ended (the halves read the caller's
// frame), and rethrows with the exception's own type; `here`'s wins when both throw.
TEST(OffloadTest, RunAlongsideRethrowsOnceBothEnded)
{
    struct Case
    {
        const char* name;
        bool sideThrows;
        bool hereThrows;
    };
    for (const Case c : { Case { "side", true, false }, Case { "here", false, true }, Case { "both", true, true } }) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> sideEnded { false };
        std::atomic<bool> hereEnded { false };
        auto running = [&] {
            runAlongside(
                [&] {
                    QThread::msleep(20);
                    sideEnded = true;
                    if (c.sideThrows) {
                        throw std::out_of_range("side");
                    }
                },
                [&] {
                    QThread::msleep(20);
                    hereEnded = true;
                    if (c.hereThrows) {
                        throw std::invalid_argument("here");
                    }
                });
        };
        if (c.hereThrows) {
            EXPECT_THROW(running(), std::invalid_argument);
        } else {
            EXPECT_THROW(running(), std::out_of_range);
        }
        EXPECT_TRUE(sideEnded);
        EXPECT_TRUE(hereEnded);
    }
}

// Each side waits for the other to start: they can only both end when they run at the same time.
TEST(OffloadTest, RunAlongsideRunsBothAtOnceAndReturnsWhenBothEnded)
{
    const AlongsideRun run = runBothWaitingForEachOther();
    EXPECT_TRUE(run.hereSawSide);
    EXPECT_TRUE(run.sideEnded) << "returned before the side ended";
    EXPECT_TRUE(run.sideOnAnotherThread);
}

TEST(OffloadTest, CarriesMoveOnlyResultsAndVoidWork)
{
    auto pointer = QCoro::waitFor(offload([] { return std::make_unique<int>(9); }));
    ASSERT_TRUE(pointer);
    EXPECT_EQ(*pointer, 9);

    std::atomic<bool> ran { false };
    QCoro::waitFor(offload([&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}

// A task that suspends on a completion the test calls, then ends as `finish` says.
QCoro::Task<void> suspendThen(Completion<void>* resume, std::function<void()> finish, bool* ended)
{
    auto resumed = awaitCallback<void>([resume](Completion<void> done) { *resume = std::move(done); });
    co_await resumed;
    *ended = true;
    finish();
}

class DetachTest : public testing::Test
{
protected:
    void SetUp() override { setTraceAllowed(QStringLiteral("on")); }
    void TearDown() override { setTraceAllowed(QString()); }

    // Detaches a task that fails (or not) after a suspension and returns what the log got.
    std::string runDetached(std::function<void()> finish)
    {
        Completion<void> resume;
        bool ended = false;
        detach(suspendThen(&resume, std::move(finish), &ended), QStringLiteral("saving the thread"));
        EXPECT_FALSE(ended);
        resume();
        EXPECT_TRUE(processEventsUntil([&] { return ended; }));
        QCoreApplication::processEvents();
        const std::string written = log.text();
        log.clear();
        return written;
    }

    test::DebugLogRecorder log;
};

TEST_F(DetachTest, LogsEachKindOfFailureWithWhatFailed)
{
    struct Case
    {
        const char* name;
        std::function<void()> finish;
        std::string expected;
    };
    const Case cases[] = {
        { "AppException", [] { throw AppException(AppError(u"store"_qs, 3, u"locked"_qs)); },
            "saving the thread failed: store(3): locked" },
        { "std::exception", [] { throw std::runtime_error("bad alloc-ish"); },
            "saving the thread failed: bad alloc-ish" },
        { "anything else", [] { throw 5; }, "saving the thread failed: unknown exception" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = runDetached(c.finish);
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

TEST_F(DetachTest, SuccessLogsNothing)
{
    EXPECT_EQ(runDetached([] {}), "");
}

// A search sized by the machine's cores would start threads that only take turns on the few cores
// a taskset or a container leaves.
TEST(UsableCoresTest, FollowsTheThreadsCpuAffinity)
{
    int whole = 0;
    int narrowed = 0;
    int restored = 0;
    std::thread probe([&] {
        cpu_set_t original;
        CPU_ZERO(&original);
        ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
        whole = usableCores();
        int first = 0;
        while (!CPU_ISSET(first, &original)) {
            ++first;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        narrowed = usableCores();
        ASSERT_EQ(sched_setaffinity(0, sizeof original, &original), 0);
        restored = CPU_COUNT(&original);
    });
    probe.join();
    EXPECT_EQ(narrowed, 1);
    EXPECT_EQ(whole, restored);
}

} // namespace tasks_test
} // namespace corvane
