#pragma once

#include <QCoro/QCoroTask>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace corvane {

/// A counting semaphore whose waiters are callbacks, served first come first served. A release
/// hands the permit straight to the longest waiter. There is no upper bound: a release without an
/// acquire adds a permit. Nothing ever blocks a thread on it. Thread-safe.
class AsyncSemaphore
{
public:
    explicit AsyncSemaphore(int permits);

    /// Calls `granted` holding one permit: at once on the calling thread when one is free, else
    /// from the thread of the release that frees one.
    void acquire(std::function<void()> granted);
    void release();

    int available() const;
    int waiting() const;

    /// One permit, given back when the last owner lets go of it (a failure or an early return
    /// included). Move-only.
    class Permit
    {
    public:
        Permit() = default;
        explicit Permit(std::shared_ptr<AsyncSemaphore> semaphore);
        Permit(Permit&& other) noexcept;
        Permit& operator=(Permit&& other) noexcept;
        Permit(const Permit&) = delete;
        Permit& operator=(const Permit&) = delete;
        ~Permit();
        bool isHeld() const { return m_semaphore != nullptr; }
        void release();

    private:
        std::shared_ptr<AsyncSemaphore> m_semaphore;
    };

    /// Waits, without holding up the thread, for a permit of `semaphore`; the awaiting coroutine
    /// resumes on its own thread. A permit granted to an awaiter that has gone meanwhile is given
    /// back at once.
    static QCoro::Task<Permit> permit(std::shared_ptr<AsyncSemaphore> semaphore);

private:
    mutable std::mutex m_mutex;
    int m_value;
    std::deque<std::function<void()>> m_waiters;
};

} // namespace corvane
