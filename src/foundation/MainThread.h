#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <utility>

namespace corvane {

/// True on the thread that runs the application object's event loop (the GUI thread). False when
/// no application object exists.
bool isMainThread();

/// Queues `fn` onto the thread of `context`, which must live on the main thread, and drops it if
/// `context` is destroyed before it runs. Always queued, even when called on the main thread, so a
/// caller never re-enters itself. Safe from any thread. A null context drops the call.
template<typename Fn> void postToMain(QObject* context, Fn fn)
{
    if (!context) {
        return;
    }
    Q_ASSERT(QCoreApplication::instance() && context->thread() == QCoreApplication::instance()->thread());
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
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
