#pragma once

#include "foundation/ThreadHandover.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <mutex>
#include <type_traits>
#include <utility>

namespace corvane {

/// True on the thread that runs the application object's event loop (the GUI thread). False when
/// no application object exists.
bool isMainThread();

namespace detail {

/// A call handed to another thread's event loop. It passes through the hand-over lock before it
/// runs and before its captures are released, which also happens when the call is dropped unrun
/// (its context went, or the program quit first).
template<typename Fn> class HandedOverCall
{
public:
    explicit HandedOverCall(Fn fn)
        : m_fn(std::move(fn))
    { }
    HandedOverCall(HandedOverCall&& other) noexcept(std::is_nothrow_move_constructible_v<Fn>)
        : m_fn(std::move(other.m_fn))
        , m_owned(std::exchange(other.m_owned, false))
    { }
    HandedOverCall(const HandedOverCall&) = delete;
    HandedOverCall& operator=(const HandedOverCall&) = delete;
    HandedOverCall& operator=(HandedOverCall&&) = delete;
    // Runs before the captures are destroyed. A moved-from shell has nothing to release.
    ~HandedOverCall()
    {
        if (m_owned) {
            std::lock_guard received(poolHandover());
        }
    }

    void operator()()
    {
        {
            std::lock_guard received(poolHandover());
        }
        m_fn();
    }

private:
    Fn m_fn;
    bool m_owned = true;
};

} // namespace detail

/// Queues `fn` onto the thread of `context` and drops it if `context` is destroyed before it runs.
/// Always queued, even on that thread. Safe from any thread; a null context drops the call. The
/// call crosses through the hand-over lock, so ThreadSanitizer sees what the caller wrote (`fn`
/// itself included) as written before `fn` runs and its captures are released on that thread; a
/// plain queued call passes through Qt's own locks, which it cannot see.
template<typename Fn> void postToThreadOf(QObject* context, Fn fn)
{
    if (!context) {
        return;
    }
    std::lock_guard posting(detail::poolHandover());
    QMetaObject::invokeMethod(context, detail::HandedOverCall<Fn>(std::move(fn)), Qt::QueuedConnection);
}

/// Queues `fn` onto the thread of `context`, which must live on the main thread, and drops it if
/// `context` is destroyed before it runs. Always queued, even when called on the main thread, so a
/// caller never re-enters itself. Safe from any thread. A null context drops the call.
template<typename Fn> void postToMain(QObject* context, Fn fn)
{
    if (!context) {
        return;
    }
    Q_ASSERT(QCoreApplication::instance() && context->thread() == QCoreApplication::instance()->thread());
    postToThreadOf(context, std::move(fn));
}

/// Runs `fn` on the thread of `context` (the main thread) once `delay` has passed, unless
/// `context` is destroyed first. Safe from any thread: the timer is always started on the
/// context's own thread, which needs a running event loop.
template<typename Fn> void runAfter(QObject* context, std::chrono::milliseconds delay, Fn fn)
{
    if (!context) {
        return;
    }
    if (context->thread() == QThread::currentThread()) {
        QTimer::singleShot(delay, context, std::move(fn));
        return;
    }
    QMetaObject::invokeMethod(
        context, [context, delay, fn = std::move(fn)]() mutable { QTimer::singleShot(delay, context, std::move(fn)); },
        Qt::QueuedConnection);
}

namespace detail {
struct ResumeOnMainAwaiter
{
    bool await_ready() const noexcept { return isMainThread(); }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept { }
};
} // namespace detail

/// `co_await resumeOnMain();` continues the coroutine on the main thread (at once when already
/// there). Needs the application object to exist.
inline detail::ResumeOnMainAwaiter resumeOnMain()
{
    return {};
}

} // namespace corvane
