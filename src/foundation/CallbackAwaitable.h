#pragma once

#include "foundation/AppError.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane {

/// The error a callback awaitable ends with when its completion is destroyed without being called.
inline constexpr int callbackDroppedErrorCode = 1;
inline AppError callbackDroppedError()
{
    return AppError(
        QStringLiteral("callback"), callbackDroppedErrorCode, QStringLiteral("The operation ended without an answer."));
}

/// The completion handed to a starter: `void(T)`, or `void()` when `T` is void.
namespace detail {
template<typename T> struct CompletionType
{
    using type = std::function<void(T)>;
};
template<> struct CompletionType<void>
{
    using type = std::function<void()>;
};
} // namespace detail

template<typename T> using Completion = typename detail::CompletionType<T>::type;

namespace detail {

/// Shared between one awaiting coroutine and every copy of its completion.
class CallbackRendezvous : public std::enable_shared_from_this<CallbackRendezvous>
{
public:
    /// Stores the outcome once; false when one was stored before. `store` runs under the lock.
    template<typename Store> bool settle(Store&& store)
    {
        std::lock_guard lock(m_mutex);
        if (m_settled) {
            return false;
        }
        m_settled = true;
        std::forward<Store>(store)();
        postResumeLocked();
        return true;
    }

    /// Called from `await_suspend`, on the awaiting thread.
    void suspend(std::coroutine_handle<> handle);
    /// The awaiting frame is being destroyed without having resumed.
    void abandon();

    static void logSecondCall();

private:
    void postResumeLocked();
    void resumeNow();

    std::mutex m_mutex;
    bool m_settled = false;
    std::coroutine_handle<> m_waiter;
    // Lives on the awaiting thread; the resumption is posted to it so that the coroutine never
    // runs inside the callback API's own call, nor on the thread that called the completion.
    QObject* m_anchor = nullptr;
};

template<typename T> struct CallbackOutcome
{
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value {};
    std::optional<AppError> error;
};

// Held by every copy of the completion; the last copy to go settles an unanswered call.
template<typename T> class CallbackCompleter
{
public:
    CallbackCompleter(std::shared_ptr<CallbackRendezvous> rendezvous, std::shared_ptr<CallbackOutcome<T>> outcome)
        : m_rendezvous(std::move(rendezvous))
        , m_outcome(std::move(outcome))
    { }
    ~CallbackCompleter()
    {
        m_rendezvous->settle([this] { m_outcome->error = callbackDroppedError(); });
    }

    template<typename... Value> void complete(Value&&... value)
    {
        const bool first = m_rendezvous->settle([&] {
            if constexpr (std::is_void_v<T>) {
                m_outcome->value = true;
            } else {
                m_outcome->value.emplace(std::forward<Value>(value)...);
            }
        });
        if (!first) {
            CallbackRendezvous::logSecondCall();
        }
    }

private:
    std::shared_ptr<CallbackRendezvous> m_rendezvous;
    std::shared_ptr<CallbackOutcome<T>> m_outcome;
};

template<typename T, typename Starter> class CallbackAwaiter
{
public:
    explicit CallbackAwaiter(Starter starter)
        : m_starter(std::move(starter))
    { }
    // The coroutine machinery moves the awaiter once before suspending; the moved-from one must
    // then do nothing when destroyed.
    CallbackAwaiter(CallbackAwaiter&& other) noexcept
        : m_starter(std::move(other.m_starter))
        , m_rendezvous(std::move(other.m_rendezvous))
        , m_outcome(std::move(other.m_outcome))
        , m_startFailure(std::move(other.m_startFailure))
        , m_suspended(std::exchange(other.m_suspended, false))
    { }
    CallbackAwaiter& operator=(CallbackAwaiter&&) = delete;
    ~CallbackAwaiter()
    {
        if (m_suspended && m_rendezvous) {
            m_rendezvous->abandon();
        }
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_rendezvous->suspend(handle);
        m_suspended = true;
        auto completer = std::make_shared<CallbackCompleter<T>>(m_rendezvous, m_outcome);
        Completion<T> completion;
        if constexpr (std::is_void_v<T>) {
            completion = [completer] {
                completer->complete();
            };
        } else {
            completion = [completer](T value) {
                completer->complete(std::move(value));
            };
        }
        completer.reset();
        try {
            m_starter(std::move(completion));
        } catch (...) {
            // The completion it dropped has already settled the call as unanswered; the starter's
            // own reason is the better error to report.
            m_startFailure = std::current_exception();
        }
    }

    T await_resume()
    {
        m_suspended = false;
        if (m_startFailure) {
            std::rethrow_exception(m_startFailure);
        }
        if (m_outcome->error) {
            throw AppException(*m_outcome->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*m_outcome->value);
        }
    }

private:
    Starter m_starter;
    std::shared_ptr<CallbackRendezvous> m_rendezvous = std::make_shared<CallbackRendezvous>();
    std::shared_ptr<CallbackOutcome<T>> m_outcome = std::make_shared<CallbackOutcome<T>>();
    std::exception_ptr m_startFailure;
    bool m_suspended = false;
};

} // namespace detail

/// Turns a one-shot callback API into an awaitable. `starter` is called at once with a
/// `Completion<T>`; calling that completion (from any thread) resumes the awaiting coroutine on its
/// own thread, through its event loop, with the value. Only the first call counts: later calls
/// are ignored and noted in the debug log. When every copy of the completion is destroyed without
/// a call, the await throws an `AppException` carrying `callbackDroppedError()` instead of
/// waiting forever. An exception thrown by `starter` is rethrown at the await.
template<typename T, typename Starter> QCoro::Task<T> awaitCallback(Starter starter)
{
    co_return co_await detail::CallbackAwaiter<T, Starter>(std::move(starter));
}

} // namespace corvane
