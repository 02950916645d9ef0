#pragma once

#include <QDateTime>

#include <chrono>
#include <mutex>

namespace corvane {

/// Time, injected so that expiring flags, pacing and debounces can be tested without waiting.
/// Both readings are safe from any thread.
class Clock
{
public:
    virtual ~Clock();

    /// The wall-clock time, in UTC. It may jump (the user or the network corrects the clock), so
    /// measure durations with `monotonicNow()`.
    virtual QDateTime now() const = 0;
    /// A clock that only moves forward, for durations and time-outs.
    virtual std::chrono::steady_clock::time_point monotonicNow() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    std::chrono::steady_clock::time_point monotonicNow() const override;
};

/// Test double: time stands still until the test moves it.
class ManualClock final : public Clock
{
public:
    /// Starts at `start` (UTC); the monotonic reading starts at an arbitrary fixed point.
    explicit ManualClock(QDateTime start = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC));

    QDateTime now() const override;
    std::chrono::steady_clock::time_point monotonicNow() const override;

    /// Moves both readings forward; a negative step is ignored, as real time cannot go back.
    void advance(std::chrono::milliseconds step);
    /// Sets the wall clock only, as a clock correction does; the monotonic reading stays.
    void setNow(QDateTime now);

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
    std::chrono::steady_clock::time_point m_monotonic;
};

} // namespace corvane
