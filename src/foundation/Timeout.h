#pragma once

#include "foundation/AppError.h"
#include "foundation/CancelToken.h"
#include "foundation/DebugLog.h"

#include <QScopeGuard>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane {

/// The error `withTimeout` throws when the time runs out first.
inline constexpr int timeoutErrorCode = 1;
inline AppError timeoutError()
{
    return AppError(QStringLiteral("timeout"), timeoutErrorCode, QStringLiteral("The operation took too long."));
}

namespace detail {

// One race between a task and a timer, settled by whichever ends first. Both sides run on the
// awaiting thread's event loop, so plain members suffice.
template<typename T> struct TimeoutRace
{
    bool settled = false;
    bool timedOut = false;
    /// Settled by the cancellation of the token the race watches (see `awaitTimedRace`).
    bool stopped = false;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value {};
    std::exception_ptr exception;
    std::coroutine_handle<> waiter;

    void wake()
    {
        if (auto handle = std::exchange(waiter, nullptr)) {
            handle.resume();
        }
    }
};

template<typename T> struct TimeoutRaceAwaiter
{
    explicit TimeoutRaceAwaiter(std::shared_ptr<TimeoutRace<T>> race)
        : race(std::move(race))
    { }
    std::shared_ptr<TimeoutRace<T>> race;
    bool await_ready() const noexcept { return race->settled; }
    void await_suspend(std::coroutine_handle<> handle) { race->waiter = handle; }
    void await_resume() const noexcept { }
};

// Awaits the task for the race. It outlives a lost race: the task keeps running until it notices
// the cancelled token, and its late outcome is then dropped here.
template<typename T> QCoro::Task<void> runTimedTask(QCoro::Task<T> task, std::shared_ptr<TimeoutRace<T>> race)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            if (!race->settled) {
                race->value = true;
            }
        } else {
            auto value = co_await task;
            if (!race->settled) {
                race->value.emplace(std::move(value));
            }
        }
    } catch (...) {
        if (race->settled) {
            print(QStringLiteral("withTimeout: task failed after its time-out"));
            co_return;
        }
        race->exception = std::current_exception();
    }
    if (!race->settled) {
        race->settled = true;
        race->wake();
    }
}

} // namespace detail

namespace detail {

/// Waits until the race is settled: by its task, by a timer of `limit`, or (when `stop` is given)
/// by that token's cancellation, which is queued so that a cancel made inside the awaited work
/// never resumes the waiter under it.
template<typename T>
QCoro::Task<void> awaitTimedRace(
    std::shared_ptr<TimeoutRace<T>> race, std::chrono::milliseconds limit, std::optional<CancelToken> stop)
{
    if (race->settled) {
        co_return;
    }
    // A timer that settled the race resumes this frame inside its own signal (or its queued call),
    // where it must not be destroyed: it goes later. One that lost goes with the frame, which
    // spares every answered call a posted deletion for the event loop to carry out.
    auto* timer = new QTimer;
    const auto dropTimer = qScopeGuard([timer, race] {
        if (race->timedOut || race->stopped) {
            timer->stop();
            timer->deleteLater();
        } else {
            delete timer;
        }
    });
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [race] {
        if (race->settled) {
            return;
        }
        race->settled = true;
        race->timedOut = true;
        race->wake();
    });
    if (stop) {
        stop->onCancel(timer, [race, timer] {
            QTimer::singleShot(0, timer, [race] {
                if (race->settled) {
                    return;
                }
                race->settled = true;
                race->stopped = true;
                race->wake();
            });
        });
    }
    timer->start(limit);
    co_await TimeoutRaceAwaiter<T>(race);
}

/// Starts `task` in a race and waits for the race to settle.
template<typename T>
QCoro::Task<std::shared_ptr<TimeoutRace<T>>> runTimedRace(
    QCoro::Task<T> task, std::chrono::milliseconds limit, std::optional<CancelToken> stop)
{
    auto race = std::make_shared<TimeoutRace<T>>();
    {
        auto runner = runTimedTask(std::move(task), race);
        Q_UNUSED(runner);
    }
    auto waiting = awaitTimedRace(race, limit, std::move(stop));
    co_await std::move(waiting);
    co_return race;
}

/// The race's outcome for the awaiting side: the task's value or exception.
template<typename T> T raceOutcome(TimeoutRace<T>& race)
{
    if (race.exception) {
        std::rethrow_exception(race.exception);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*race.value);
    }
}

} // namespace detail

/// Awaits `task` for at most `limit`. When the task ends first, its value or exception is passed
/// on and the timer is stopped. When the time runs out first, `token` is cancelled so that the task
/// stops its own work, and an `AppException` carrying `timeoutError()` is thrown; the task's later
/// outcome is dropped. The task must end eventually (the token is how it learns to), and must
/// complete on the awaiting thread, whose event loop drives the timer.
template<typename T> QCoro::Task<T> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit, CancelToken token)
{
    auto racing = detail::runTimedRace(std::move(task), limit, std::nullopt);
    std::shared_ptr<detail::TimeoutRace<T>> race = co_await std::move(racing);
    if (race->timedOut) {
        token.cancel();
        throw AppException(timeoutError());
    }
    co_return detail::raceOutcome(*race);
}

} // namespace corvane
