#include "platform/Clock.h"

namespace corvane {

Clock::~Clock() = default;

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

std::chrono::steady_clock::time_point SystemClock::monotonicNow() const
{
    return std::chrono::steady_clock::now();
}

ManualClock::ManualClock(QDateTime start)
    : m_now(start.toUTC())
    , m_monotonic(std::chrono::hours(1000))
{ }

QDateTime ManualClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

std::chrono::steady_clock::time_point ManualClock::monotonicNow() const
{
    std::lock_guard lock(m_mutex);
    return m_monotonic;
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    if (step.count() <= 0) {
        return;
    }
    std::lock_guard lock(m_mutex);
    m_now = m_now.addMSecs(step.count());
    m_monotonic += step;
}

void ManualClock::setNow(QDateTime now)
{
    std::lock_guard lock(m_mutex);
    m_now = now.toUTC();
}

} // namespace corvane
