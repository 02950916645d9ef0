#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Timeout.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace corvane {

/// Awaits `task` until it ends; nothing once `limit` has run out, `stop` was cancelled or the task
/// failed (a lost task finishes on its own and its outcome is dropped). Await it on the thread
/// whose event loop completes `task`.
template<typename T>
QCoro::Task<std::optional<T>> untilLimitOrStop(QCoro::Task<T> task, std::chrono::milliseconds limit, CancelToken stop)
{
    if (stop.isCancelled()) {
        co_return std::nullopt;
    }
    auto racing = detail::runTimedRace(std::move(task), limit, std::optional<CancelToken>(stop));
    std::shared_ptr<detail::TimeoutRace<T>> race = co_await std::move(racing);
    if (race->stopped || race->timedOut || race->exception) {
        co_return std::nullopt;
    }
    co_return std::optional<T>(detail::raceOutcome(*race));
}

} // namespace corvane
