#pragma once

#include "foundation/MainThread.h"
#include "foundation/Tasks.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace corvane {

/// The one thread an accessibility library is called from, with its own event loop: libraries of
/// that kind keep their connection and element cache process-wide without locks, so a read from a
/// second thread would race the first. Started on construction; stopped by `stop()` or at the
/// latest on destruction, which must not happen on the thread itself.
class AccessibilityThread
{
public:
    explicit AccessibilityThread(const QString& name);
    ~AccessibilityThread();
    AccessibilityThread(const AccessibilityThread&) = delete;
    AccessibilityThread& operator=(const AccessibilityThread&) = delete;

    bool isCurrent() const { return QThread::currentThread() == &m_thread; }
    /// Ends the event loop once what is queued has run, and waits for it. Later calls do nothing
    /// and `call` answers with an empty value. From any thread but this one.
    void stop();

    /// `fn`'s value: run at once on this thread, else handed over and waited for (a blocking
    /// read stays a blocking read, only on the right thread). Empty once stopped.
    template<typename Fn, typename R = std::invoke_result_t<Fn>> R call(Fn fn)
    {
        if (isCurrent()) {
            return fn();
        }
        auto outcome = std::make_shared<detail::OffloadOutcome<R>>();
        if (!handOver([outcome, fn = std::move(fn)]() mutable { fill(*outcome, fn); }, true)) {
            return R();
        }
        return take(*outcome);
    }

    /// Queues `fn` and returns at once; dropped once stopped.
    void post(std::function<void()> fn) { handOver(std::move(fn), false); }

    /// Runs `reads` here and resumes the awaiting coroutine on its own thread (which needs a
    /// running event loop) once they returned; at once when already stopped.
    QCoro::Task<void> run(std::function<void()> reads);

private:
    template<typename R, typename Fn> static void fill(detail::OffloadOutcome<R>& outcome, Fn& fn)
    {
        std::lock_guard working(outcome.filling);
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
            } else {
                outcome.value.emplace(fn());
            }
        } catch (...) {
            outcome.exception = std::current_exception();
        }
    }
    template<typename R> static R take(detail::OffloadOutcome<R>& outcome)
    {
        std::lock_guard taken(outcome.filling);
        if (outcome.exception) {
            std::rethrow_exception(outcome.exception);
        }
        if constexpr (!std::is_void_v<R>) {
            return std::move(*outcome.value);
        }
    }

    /// False when stopped (nothing runs).
    bool handOver(std::function<void()> fn, bool wait);

    QThread m_thread;
    QObject* m_context = nullptr;
    std::mutex m_state;
    bool m_stopped = false;
};

} // namespace corvane
