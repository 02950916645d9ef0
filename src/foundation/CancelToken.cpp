#include "foundation/CancelToken.h"

#include "foundation/MainThread.h"

#include <QThread>

#include <atomic>
#include <mutex>
#include <vector>

namespace corvane {

struct CancelToken::State
{
    struct Registration
    {
        QPointer<QObject> context;
        std::function<void()> fn;
    };

    std::atomic<bool> cancelled { false };
    std::mutex mutex;
    std::vector<Registration> registrations;
};

namespace detail {

// Runs a cancellation callback on its context's thread. A direct call when already there keeps
// "immediately if already cancelled" synchronous for the common single-thread case.
static void runCancelCallback(QPointer<QObject> context, std::function<void()> fn)
{
    QObject* target = context.data();
    if (!target) {
        return;
    }
    if (target->thread() == QThread::currentThread()) {
        fn();
    } else {
        // A queued call to a destroyed context is discarded by Qt, which keeps the "never after the
        // context died" promise across threads.
        postToThreadOf(target, std::move(fn));
    }
}

} // namespace detail

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{ }

void CancelToken::cancel() const
{
    std::vector<State::Registration> toRun;
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->cancelled.exchange(true)) {
            return;
        }
        toRun.swap(m_state->registrations);
    }
    // Outside the lock: a callback may register on this same token or cancel it again.
    for (auto& registration : toRun) {
        detail::runCancelCallback(std::move(registration.context), std::move(registration.fn));
    }
}

bool CancelToken::isCancelled() const
{
    return m_state->cancelled.load();
}

void CancelToken::onCancel(QObject* context, std::function<void()> fn) const
{
    if (!context || !fn) {
        return;
    }
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->cancelled.load()) {
            // One token may serve a whole run of many requests: drop the ones whose context is gone
            // so the list does not grow with the run.
            std::erase_if(m_state->registrations, [](const State::Registration& r) { return r.context.isNull(); });
            m_state->registrations.push_back({ QPointer<QObject>(context), std::move(fn) });
            return;
        }
    }
    detail::runCancelCallback(QPointer<QObject>(context), std::move(fn));
}

} // namespace corvane
