#pragma once

#include "foundation/AsyncSemaphore.h"
#include "index/embeddings/DueCalls.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace corvane {

/// Runs callbacks after a delay, measured on the clock it hands out. Pacing sleeps through it, so
/// tests move time by hand instead of waiting.
class PacingScheduler
{
public:
    virtual ~PacingScheduler();
    virtual const Clock& clock() const = 0;
    /// Calls `fn` once, from the scheduler's own thread, when `delay` has passed. Safe from any
    /// thread, also from inside a callback. Returns the call's ticket for `cancel`.
    virtual quint64 after(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
    /// Drops the call before it runs, and with it what it holds; harmless once it ran. Safe from
    /// any thread.
    virtual void cancel(quint64 ticket) = 0;
};

/// The program's scheduler: one worker thread sleeping until the next callback is due.
class ThreadPacingScheduler final : public PacingScheduler
{
public:
    ThreadPacingScheduler();
    /// Drops the callbacks that are not due yet and joins the worker.
    ~ThreadPacingScheduler() override;

    const Clock& clock() const override { return m_clock; }
    quint64 after(std::chrono::milliseconds delay, std::function<void()> fn) override;
    void cancel(quint64 ticket) override;

private:
    void run();

    SystemClock m_clock;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    DueCalls m_due;
    bool m_stopping = false;
    std::thread m_worker;
};

/// Test double: time stands still until `advance`, which runs every callback that falls due, in
/// due order, on the advancing thread.
class ManualPacingScheduler final : public PacingScheduler
{
public:
    ManualPacingScheduler();

    const Clock& clock() const override { return *m_clock; }
    quint64 after(std::chrono::milliseconds delay, std::function<void()> fn) override;
    void cancel(quint64 ticket) override;

    void advance(std::chrono::milliseconds step);
    /// Callbacks not yet run.
    int pending() const;
    /// The delays asked for so far, in call order.
    std::vector<std::chrono::milliseconds> delays() const;

private:
    std::shared_ptr<ManualClock> m_clock;
    mutable std::mutex m_mutex;
    DueCalls m_due;
    std::vector<std::chrono::milliseconds> m_delays;
};

/// At most `maxPerMinute` admissions in any 60 seconds. A caller that finds the window full sleeps
/// until its oldest admission is 60 seconds old, then competes again with everyone else (waiters
/// are not served in arrival order). Thread-safe.
class SlidingWindowLimiter : public std::enable_shared_from_this<SlidingWindowLimiter>
{
public:
    static constexpr std::chrono::seconds window { 60 };
    static constexpr int createMin = 1;
    static constexpr int createMax = 1000;
    static constexpr int updateMax = 5000;

    /// The limit is clamped to 1 … 1,000.
    SlidingWindowLimiter(int maxPerMinute, std::shared_ptr<PacingScheduler> scheduler);

    /// A new limit, clamped to 1 … 5,000; admissions already in the window keep counting.
    void update(int limitPerMinute);
    int maxPerMinute() const;

    /// Calls `admitted` once the caller may start one request: at once, on the calling thread,
    /// when the window has room, else later from the scheduler's thread. Never fails. A limiter
    /// held by no `shared_ptr` any more drops its sleepers.
    void acquire(std::function<void()> admitted);

private:
    std::shared_ptr<PacingScheduler> m_scheduler;
    mutable std::mutex m_mutex;
    int m_maxPerMinute;
    std::deque<std::chrono::steady_clock::time_point> m_stamps;
};

} // namespace corvane
