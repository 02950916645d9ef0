#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <utility>

namespace corvane {

/// Waits until every one of the tasks has ended, in whatever order they end. QCoro's tasks start
/// when they are made, so the tasks run side by side and this only joins them. A task that fails
/// does not keep the others from being awaited; the first failure, in argument order, is rethrown
/// once all have ended.
template<typename T, typename... Rest> QCoro::Task<void> whenAll(QCoro::Task<T> task, QCoro::Task<Rest>... rest)
{
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if constexpr (sizeof...(Rest) > 0) {
        auto others = whenAll(std::move(rest)...);
        try {
            co_await std::move(others);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace corvane
