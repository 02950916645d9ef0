#pragma once

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace corvane {

/// A value that comes once, told by a callback and awaited for a limited time. The first `offer`
/// counts and later ones are dropped: a callback that goes on reporting (a run's progress) only
/// ever answers with its first word. Offering and awaiting happen on one thread, whose event loop
/// wakes the waiter, so the waiter never resumes inside the offering call.
template<typename T> class FirstOutcome : public std::enable_shared_from_this<FirstOutcome<T>>
{
public:
    static std::shared_ptr<FirstOutcome> make() { return std::shared_ptr<FirstOutcome>(new FirstOutcome); }

    void offer(T value)
    {
        if (m_value) {
            return;
        }
        m_value.emplace(std::move(value));
        if (m_waiter && m_anchor) {
            QTimer::singleShot(0, m_anchor.data(), [self = this->shared_from_this()] { self->wake(); });
        }
    }
    const std::optional<T>& value() const { return m_value; }

    /// The value once offered, or none when `limit` passes first. Waits on a timer, not a poll.
    static QCoro::Task<std::optional<T>> awaitFor(
        std::shared_ptr<FirstOutcome> outcome, std::chrono::milliseconds limit)
    {
        if (outcome->m_value) {
            co_return std::optional<T>(outcome->m_value);
        }
        // Deleted later rather than with the frame: the frame resumes inside this timer's signal.
        auto* timer = new QTimer;
        const auto dropTimer = qScopeGuard([timer, outcome] {
            outcome->m_anchor = nullptr;
            timer->stop();
            timer->deleteLater();
        });
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [outcome] { outcome->wake(); });
        outcome->m_anchor = timer;
        timer->start(limit);
        co_await Awaiter(outcome);
        co_return std::optional<T>(outcome->m_value);
    }

private:
    FirstOutcome() = default;

    struct Awaiter
    {
        explicit Awaiter(std::shared_ptr<FirstOutcome> outcome)
            : outcome(std::move(outcome))
        { }
        std::shared_ptr<FirstOutcome> outcome;
        bool await_ready() const noexcept { return outcome->m_value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { outcome->m_waiter = handle; }
        void await_resume() const noexcept { }
    };

    void wake()
    {
        if (auto handle = std::exchange(m_waiter, nullptr)) {
            handle.resume();
        }
    }

    std::optional<T> m_value;
    std::coroutine_handle<> m_waiter;
    QPointer<QObject> m_anchor;
};

} // namespace corvane
