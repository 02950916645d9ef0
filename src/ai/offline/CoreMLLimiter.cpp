#include "ai/offline/CoreMLLimiter.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace corvane {

namespace {
/// Suspends the caller at the end of the queue.
struct Enqueue
{
    std::deque<std::coroutine_handle<>>* waiters;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const { waiters->push_back(handle); }
    void await_resume() const noexcept { }
};
} // namespace

CoreMLLimiter::CoreMLLimiter(int maxConcurrent)
    : m_state(std::make_shared<State>())
{
    m_state->permits = maxConcurrent;
}

QCoro::Task<void> CoreMLLimiter::acquire()
{
    std::shared_ptr<State> state = m_state;
    if (state->permits > 0) {
        --state->permits;
        co_return;
    }
    co_await Enqueue { &state->waiters };
}

void CoreMLLimiter::release()
{
    if (m_state->waiters.empty()) {
        ++m_state->permits;
        return;
    }
    const std::coroutine_handle<> next = m_state->waiters.front();
    m_state->waiters.pop_front();
    // Resumed from the event loop, never inside the releasing caller.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

} // namespace corvane
