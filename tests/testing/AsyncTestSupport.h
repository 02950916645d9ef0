#pragma once

#include "foundation/AppError.h"
#include "foundation/Tasks.h"
#include "foundation/ThreadHandover.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace corvane::async_test {

/// What a task ended with. `QCoro::waitFor` never returns when the task throws, so tests of failing
/// tasks wait through this instead.
template<typename T> struct Outcome
{
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value {};
    std::exception_ptr exception;

    bool failed() const { return exception != nullptr; }

    /// The AppError the task threw; fails the test when it threw something else or nothing.
    AppError appError() const
    {
        if (!exception) {
            ADD_FAILURE() << "the task did not fail";
            return {};
        }
        try {
            std::rethrow_exception(exception);
        } catch (const AppException& e) {
            return e.error();
        } catch (...) {
            ADD_FAILURE() << "the task threw something other than an AppException";
        }
        return {};
    }
};

template<typename T> QCoro::Task<void> captureOutcome(QCoro::Task<T> task, Outcome<T>* outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->value = true;
        } else {
            outcome->value.emplace(co_await task);
        }
    } catch (...) {
        outcome->exception = std::current_exception();
    }
}

template<typename T> Outcome<T> waitForOutcome(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    bool ended = false;
    QCoro::Task<void> running = [](QCoro::Task<T> inner, Outcome<T>* out, bool* done) -> QCoro::Task<void> {
        co_await captureOutcome(std::move(inner), out);
        *done = true;
    }(std::move(task), &outcome, &ended);
    // A nested event loop would end at once on a Quit posted by an earlier program in this process
    // and leave the task running against this frame; the wait runs the events itself until it ends.
    while (!ended) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return outcome;
}

/// The value of a task that is expected to succeed, for result types `QCoro::waitFor` cannot hold
/// (it needs a default-constructible value; `Result<T>` is not). A task that throws fails the test.
template<typename T> T awaitResult(QCoro::Task<T> task)
{
    Outcome<T> outcome = waitForOutcome(std::move(task));
    if (outcome.failed()) {
        ADD_FAILURE() << "the task threw";
        std::rethrow_exception(outcome.exception);
    }
    return std::move(*outcome.value);
}

/// Runs the application's own event loop until the program quits, as main() does; a program that
/// never quits ends it with 1 after `guard`. The guard goes with the call: a guard left pending
/// would end whatever loop runs when it fires, and `QCoreApplication::exit` outside that loop makes
/// every later nested loop of the process (a `QSignalSpy::wait`) return at once.
inline int execUntilQuit(std::chrono::milliseconds guard = std::chrono::seconds(10))
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    limit.start(guard);
    return QCoreApplication::exec();
}

/// Runs `fn` on a thread of its own and waits for it. (A QtConcurrent future waited on may run its
/// work on the waiting thread instead, which would hide the very case under test.)
inline void runOnOtherThread(std::function<void()> fn)
{
    std::thread worker(std::move(fn));
    worker.join();
}

/// How long a test waits for a condition before it gives up. It only stops a broken test from
/// hanging; no test relies on it to pass, so it is generous: a machine building while the tests run
/// (CI on two cores) can take several seconds to launch the program. It is a share of the time CTest
/// gives one test, so it grows with it in the builds that run several times slower.
std::chrono::milliseconds waitLimit();

/// Runs the event loop until `done` holds, for at most `waitLimit()`.
inline bool processEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(waitLimit());
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

/// Starts `work` on the program's thread pool as the program hands its own work over: through the
/// hand-over lock on both sides, so that ThreadSanitizer sees what `work` captured cross to a pool
/// thread that was already running (Qt's own queue is invisible to it).
inline void startOnPool(std::function<void()> work)
{
    auto shared = std::make_shared<std::function<void()>>(std::move(work));
    std::lock_guard submitting(detail::poolHandover());
    workerPool().start([shared] {
        {
            std::lock_guard started(detail::poolHandover());
        }
        (*shared)();
    });
}

/// Holds every worker of the program's thread pool until let go, so that work handed to the pool
/// waits while the GUI thread goes on.
class HeldPool
{
public:
    HeldPool()
        : m_workers(workerPool().maxThreadCount())
    {
        for (int i = 0; i < m_workers; ++i) {
            async_test::startOnPool([this] {
                m_started.release();
                m_release.acquire();
                m_finished.release();
            });
        }
        m_started.acquire(m_workers);
    }
    // The workers still touch the semaphores as they wake, so they must be gone before the semaphores are.
    ~HeldPool()
    {
        release();
        m_finished.acquire(m_workers);
    }
    void release()
    {
        m_release.release(m_workers - m_released);
        m_released = m_workers;
    }

private:
    int m_workers;
    int m_released = 0;
    QSemaphore m_started;
    QSemaphore m_release;
    QSemaphore m_finished;
};

} // namespace corvane::async_test
