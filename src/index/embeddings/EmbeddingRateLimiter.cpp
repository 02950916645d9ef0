#include "index/embeddings/EmbeddingRateLimiter.h"

#include "foundation/DebugLog.h"

#include <algorithm>

namespace corvane {

PacingScheduler::~PacingScheduler() = default;

ThreadPacingScheduler::ThreadPacingScheduler()
    : m_worker([this] { run(); })
{ }

ThreadPacingScheduler::~ThreadPacingScheduler()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

quint64 ThreadPacingScheduler::after(std::chrono::milliseconds delay, std::function<void()> fn)
{
    quint64 ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        ticket = m_due.add(m_clock.monotonicNow() + std::max(delay, std::chrono::milliseconds(0)), std::move(fn));
    }
    m_changed.notify_all();
    return ticket;
}

void ThreadPacingScheduler::cancel(quint64 ticket)
{
    // The worker wakes for the call's time all the same, finds nothing due and sleeps again.
    std::function<void()> dropped;
    std::lock_guard lock(m_mutex);
    dropped = m_due.cancel(ticket);
}

void ThreadPacingScheduler::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_due.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto next = m_due.next();
        if (m_clock.monotonicNow() < next) {
            m_changed.wait_until(lock, next);
            continue;
        }
        std::function<void()> fn = m_due.takeNext();
        // Callbacks schedule further callbacks; the lock must not be held while one runs.
        lock.unlock();
        fn();
        lock.lock();
    }
}

ManualPacingScheduler::ManualPacingScheduler()
    : m_clock(std::make_shared<ManualClock>())
{ }

quint64 ManualPacingScheduler::after(std::chrono::milliseconds delay, std::function<void()> fn)
{
    std::lock_guard lock(m_mutex);
    m_delays.push_back(delay);
    return m_due.add(m_clock->monotonicNow() + std::max(delay, std::chrono::milliseconds(0)), std::move(fn));
}

void ManualPacingScheduler::cancel(quint64 ticket)
{
    std::function<void()> dropped;
    std::lock_guard lock(m_mutex);
    dropped = m_due.cancel(ticket);
}

void ManualPacingScheduler::advance(std::chrono::milliseconds step)
{
    const auto target = m_clock->monotonicNow() + step;
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(m_mutex);
            if (m_due.empty() || m_due.next() > target) {
                break;
            }
            const auto at = m_due.next();
            if (at > m_clock->monotonicNow()) {
                m_clock->advance(std::chrono::duration_cast<std::chrono::milliseconds>(at - m_clock->monotonicNow()));
            }
            fn = m_due.takeNext();
        }
        fn();
    }
    if (target > m_clock->monotonicNow()) {
        m_clock->advance(std::chrono::duration_cast<std::chrono::milliseconds>(target - m_clock->monotonicNow()));
    }
}

int ManualPacingScheduler::pending() const
{
    std::lock_guard lock(m_mutex);
    return int(m_due.size());
}

std::vector<std::chrono::milliseconds> ManualPacingScheduler::delays() const
{
    std::lock_guard lock(m_mutex);
    return m_delays;
}

SlidingWindowLimiter::SlidingWindowLimiter(int maxPerMinute, std::shared_ptr<PacingScheduler> scheduler)
    : m_scheduler(std::move(scheduler))
    , m_maxPerMinute(std::clamp(maxPerMinute, createMin, createMax))
{ }

void SlidingWindowLimiter::update(int limitPerMinute)
{
    int limit = 0;
    {
        std::lock_guard lock(m_mutex);
        m_maxPerMinute = std::clamp(limitPerMinute, createMin, updateMax);
        limit = m_maxPerMinute;
    }
    print(QStringLiteral("📊 Updated rate limit for model to %1 requests per minute").arg(limit));
}

int SlidingWindowLimiter::maxPerMinute() const
{
    std::lock_guard lock(m_mutex);
    return m_maxPerMinute;
}

void SlidingWindowLimiter::acquire(std::function<void()> admitted)
{
    std::chrono::milliseconds wait { 0 };
    {
        std::lock_guard lock(m_mutex);
        const auto now = m_scheduler->clock().monotonicNow();
        while (!m_stamps.empty() && m_stamps.front() <= now - window) {
            m_stamps.pop_front();
        }
        if (int(m_stamps.size()) < m_maxPerMinute) {
            m_stamps.push_back(now);
            print(QStringLiteral("✅ Rate limiter: Slot available immediately. %1/%2 requests in window")
                      .arg(m_stamps.size())
                      .arg(m_maxPerMinute));
        } else {
            // Rounded up so that the window has really moved on when the sleeper wakes.
            wait = std::max(std::chrono::milliseconds(1),
                std::chrono::ceil<std::chrono::milliseconds>(window - (now - m_stamps.front())));
            print(QStringLiteral("⏳ Rate limiter: Limit reached (%1/%2). Waiting %3 seconds...")
                      .arg(m_stamps.size())
                      .arg(m_maxPerMinute)
                      .arg(double(wait.count()) / 1000.0, 0, 'f', 1));
        }
    }
    if (wait.count() == 0) {
        admitted();
        return;
    }
    std::weak_ptr<SlidingWindowLimiter> self = weak_from_this();
    m_scheduler->after(wait, [self, admitted = std::move(admitted)]() mutable {
        if (std::shared_ptr<SlidingWindowLimiter> limiter = self.lock()) {
            limiter->acquire(std::move(admitted));
        }
    });
}

} // namespace corvane
