#pragma once

#include "foundation/AppError.h"
#include "foundation/MainThread.h"
#include "foundation/Tasks.h"

#include <QFutureInterface>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace corvane {

/// A thread of its own with an event loop, for a chain of coroutines that would otherwise resume
/// on the GUI thread step after step: whatever they await resumes them there. Started on first
/// use; ended (its loop quit and the thread joined) by `end` or with the object. Thread-safe.
///
/// The thread is joined rather than waited for: a waited-for thread may still be letting go of
/// its own state as the program exits, which then reads as a leak of that state.
class TaskThread
{
public:
    explicit TaskThread(QString name);
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    /// An object living on the thread, to hand work to (`runOnThreadOf`); starts the thread when
    /// it is not running yet. Null once the thread was ended.
    QObject* context();
    /// Quits the thread's loop and joins the thread. Coroutines still waiting there are never
    /// resumed (their frames are let go with the program), and whoever awaits them from another
    /// thread through `runOnThreadOf` is not resumed either. Called on the thread itself, it only
    /// quits the loop: the thread is joined by the next `end` elsewhere, or as the program exits.
    /// Harmless when repeated.
    void end();

private:
    QString m_name;
    std::mutex m_mutex;
    std::thread m_thread;
    QThread* m_running = nullptr;
    QPointer<QObject> m_context;
    bool m_ended = false;
};

namespace detail {

template<typename T> struct HopOutcome
{
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value {};
    std::exception_ptr exception;
    std::mutex filling;
};

/// Ends the awaiting side's wait once its last holder goes: after the task ran, or with a call
/// that was dropped unrun because its thread went first.
class HopSignal
{
public:
    explicit HopSignal(QFutureInterface<void> running)
        : m_running(std::move(running))
    { }
    ~HopSignal() { m_running.reportFinished(); }
    HopSignal(const HopSignal&) = delete;
    HopSignal& operator=(const HopSignal&) = delete;

private:
    QFutureInterface<void> m_running;
};

AppError threadEndedError();

template<typename T>
QCoro::Task<void> driveHop(
    std::shared_ptr<HopOutcome<T>> outcome, QCoro::Task<T> task, std::shared_ptr<HopSignal> signal)
{
    {
        // Let go here, on the thread it ran on, before the other side is told.
        QCoro::Task<T> owned = std::move(task);
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(owned);
                std::lock_guard filled(outcome->filling);
                outcome->value = true;
            } else {
                T value = co_await std::move(owned);
                std::lock_guard filled(outcome->filling);
                outcome->value.emplace(std::move(value));
            }
        } catch (...) {
            std::lock_guard filled(outcome->filling);
            outcome->exception = std::current_exception();
        }
    }
    signal.reset();
}

} // namespace detail

/// Starts the task `make()` gives on the thread of `context` (which needs a running event loop),
/// so the task and everything it awaits resume there, and resumes the awaiting coroutine on its own
/// thread with the task's result; an exception the task throws is rethrown here. Without a
/// context, or on the context's thread, the task simply runs here. `make` is called on the target
/// thread and let go there; capture by value. When the context goes before the task could start,
/// the wait ends with an `AppException`.
template<typename Make, typename T = typename std::invoke_result_t<Make>::value_type>
QCoro::Task<T> runOnThreadOf(QObject* context, Make make)
{
    if (!context || context->thread() == QThread::currentThread()) {
        auto here = make();
        co_return co_await std::move(here);
    }
    auto outcome = std::make_shared<detail::HopOutcome<T>>();
    QFutureInterface<void> running;
    running.reportStarted();
    QFuture<void> done = running.future();
    auto signal = std::make_shared<detail::HopSignal>(running);
    postToThreadOf(context, [outcome, signal, make = std::move(make)]() mutable {
        auto driving = detail::driveHop<T>(outcome, make(), std::move(signal));
        Q_UNUSED(driving);
    });
    // The posted call holds the only copy, so a call dropped unrun still ends the wait.
    signal.reset();
    co_await done;
    std::unique_lock taken(outcome->filling);
    if (outcome->exception) {
        std::exception_ptr failure = outcome->exception;
        taken.unlock();
        std::rethrow_exception(failure);
    }
    if (!outcome->value) {
        throw AppException(detail::threadEndedError());
    }
    if constexpr (!std::is_void_v<T>) {
        T value = std::move(*outcome->value);
        taken.unlock();
        co_return value;
    }
}

} // namespace corvane
