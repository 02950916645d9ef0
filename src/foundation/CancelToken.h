#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace corvane {

/// Shared cancellation state for long operations. QCoro cannot stop a running coroutine, so work
/// that can be stopped takes a token and checks it (loops) or registers a callback on it (network
/// replies to abort). Copies share one state; every member is safe to call from any thread.
class CancelToken
{
public:
    /// A fresh token, not cancelled.
    CancelToken();

    /// Marks the token cancelled and runs the registered callbacks. Only the first call has an
    /// effect; later calls return at once.
    void cancel() const;
    bool isCancelled() const;

    /// Runs `fn` once when the token is cancelled, on the thread of `context` (directly when
    /// `cancel()` runs on that thread, otherwise queued there), and never after `context` is
    /// destroyed. On a token that is already cancelled `fn` runs before this returns (when called
    /// on the context's thread) or is queued to it. A null context registers nothing.
    void onCancel(QObject* context, std::function<void()> fn) const;

    /// True when both handles share one state.
    bool operator==(const CancelToken& other) const { return m_state == other.m_state; }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace corvane
