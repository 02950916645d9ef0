#pragma once

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane::test {

// QCoro::waitFor needs a default-constructible result, which Result<T> is not.
template<typename T> T awaitResult(QCoro::Task<T> task)
{
    std::optional<T> out;
    QCoro::waitFor([](QCoro::Task<T> pending, std::optional<T>* into) -> QCoro::Task<> {
        into->emplace(co_await std::move(pending));
    }(std::move(task), &out));
    return std::move(*out);
}

} // namespace corvane::test
