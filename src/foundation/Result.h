#pragma once

#include "foundation/AppError.h"

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace corvane {

/// Marks a failed outcome when building a `Result`: `return Failure(AppError{…});`
struct Failure
{
    AppError error;
    explicit Failure(AppError e)
        : error(std::move(e))
    { }
    Failure(QString domain, int code, QString message)
        : error(std::move(domain), code, std::move(message))
    { }
};

/// An expected-style value: either a `T` or the `AppError` that prevented it.
/// Reading the value of a failed result (or the error of a successful one) is a programming error.
template<typename T> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    { }
    Result(Failure failure)
        : m_state(std::in_place_index<1>, std::move(failure.error))
    { }
    Result(AppError error)
        : m_state(std::in_place_index<1>, std::move(error))
    { }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() &
    {
        assert(ok());
        return std::get<0>(m_state);
    }
    const T& value() const&
    {
        assert(ok());
        return std::get<0>(m_state);
    }
    T&& value() &&
    {
        assert(ok());
        return std::get<0>(std::move(m_state));
    }
    T valueOr(T fallback) const { return ok() ? std::get<0>(m_state) : std::move(fallback); }

    const AppError& error() const
    {
        assert(!ok());
        return std::get<1>(m_state);
    }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    /// The value, or an `AppException` carrying the error (for coroutine code that throws).
    T valueOrThrow() &&
    {
        if (!ok()) {
            throw AppException(std::get<1>(m_state));
        }
        return std::get<0>(std::move(m_state));
    }

private:
    std::variant<T, AppError> m_state;
};

template<> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure)
        : m_error(std::move(failure.error))
        , m_failed(true)
    { }
    Result(AppError error)
        : m_error(std::move(error))
        , m_failed(true)
    { }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const AppError& error() const
    {
        assert(m_failed);
        return m_error;
    }
    void throwIfFailed() const
    {
        if (m_failed) {
            throw AppException(m_error);
        }
    }

private:
    AppError m_error;
    bool m_failed = false;
};

} // namespace corvane
