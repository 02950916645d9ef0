#pragma once

#include "foundation/ThreadHandover.h"

#include <QFutureInterface>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

// g++ 12 destroys twice a closure or a brace-initialised aggregate that is created inside a
// co_await expression: `co_await offload([text] {…})` or `co_await Awaiter{state}` releases the
// captured QString or shared_ptr one time too many. Harmless only when every capture is trivially
// destructible (raw pointers, ints). So build the task first and await it by name
// (`auto parsing = offload([text] {…}); co_await parsing;`), and make awaiters by a constructor
// call right in the co_await, as the helpers of this folder do (awaiting a named awaiter object
// copies it).

namespace corvane {

namespace detail {

template<typename R> struct OffloadOutcome
{
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value {};
    std::exception_ptr exception;
    /// Held by the worker while it fills the outcome, taken by the awaiting side once done.
    std::mutex filling;
};

} // namespace detail

/// The cores this process may run on (its CPU affinity), at least 1: a `taskset` or a container's
/// limit leaves fewer than the machine has, and threads beyond them only take turns.
int usableCores();

/// The pool the program's background work runs on. Not Qt's global pool: the raster engine spreads
/// a large fill over that one and the GUI thread waits for its pieces, so the reads that follow a
/// large run (each brain list and count loading thousands of rows) held the window's painting for
/// a fifth of a second when they filled it.
QThreadPool& workerPool();

/// Runs `fn` on the program's worker pool and resumes the awaiting coroutine on its own thread
/// (which needs a running event loop) with `fn`'s return value. An exception thrown by `fn` is
/// rethrown at the `co_await` with its own type. `fn` must touch no UI state; it is moved to the
/// worker, so capture what it needs by value.
template<typename Fn, typename R = std::invoke_result_t<Fn>> QCoro::Task<R> offload(Fn fn)
{
    // The outcome is kept beside the future rather than in it: QFuture wraps foreign exceptions and
    // needs copyable results, and this keeps both the exception's type and move-only results.
    auto outcome = std::make_shared<detail::OffloadOutcome<R>>();
    // The pool is given a plain function rather than a QtConcurrent task: QtConcurrent's templates
    // touch the task on the pool thread before any code of ours runs, where the hand-over lock
    // cannot cover them. The function is shared so that a move-only `fn` still fits a std::function.
    auto work = std::make_shared<Fn>(std::move(fn));
    QFutureInterface<void> running;
    running.reportStarted();
    QFuture<void> done = running.future();
    {
        std::lock_guard submitting(detail::poolHandover());
        workerPool().start([outcome, work, running]() mutable {
            {
                std::lock_guard started(detail::poolHandover());
            }
            {
                std::lock_guard working(outcome->filling);
                try {
                    if constexpr (std::is_void_v<R>) {
                        (*work)();
                    } else {
                        outcome->value.emplace((*work)());
                    }
                } catch (...) {
                    outcome->exception = std::current_exception();
                }
            }
            running.reportFinished();
        });
    }
    co_await done;
    {
        std::lock_guard finished(outcome->filling);
    }
    if (outcome->exception) {
        std::rethrow_exception(outcome->exception);
    }
    if constexpr (!std::is_void_v<R>) {
        co_return std::move(*outcome->value);
    }
}

namespace detail {

/// Writes why a detached task failed to the debug log. `what` names the work, never user text.
void logDetachedFailure(const QString& what, std::exception_ptr failure);

template<typename T> QCoro::Task<void> runDetached(QCoro::Task<T> task, QString what)
{
    try {
        co_await task;
    } catch (...) {
        logDetachedFailure(what, std::current_exception());
    }
}

} // namespace detail

/// Lets `task` run to its end without anyone awaiting it: the deliberate form of fire-and-forget.
/// A failure is written to the debug log as "<what> failed: <error>" and goes no further. Anything
/// the task touches after its first suspension must outlive it or be held through a `QPointer`.
template<typename T> void detach(QCoro::Task<T> task, QString what)
{
    // The wrapper's own task is dropped at once; QCoro frees its frame when it finishes.
    auto running = detail::runDetached(std::move(task), std::move(what));
    Q_UNUSED(running);
}

} // namespace corvane
