#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>

namespace corvane {

/// A counting limiter: at most `maxConcurrent` holders at a time, the others wait first in,
/// first out. On-device embedding jobs pass through one with a single permit. GUI thread only.
class CoreMLLimiter
{
public:
    explicit CoreMLLimiter(int maxConcurrent = 1);

    QCoro::Task<void> acquire();
    /// Hands the permit straight to the first waiter, if any.
    void release();
    int permits() const { return m_state->permits; }
    std::size_t waiting() const { return m_state->waiters.size(); }

    /// Runs `body` holding a permit and gives it back whatever the body does.
    template<typename Body> auto withPermit(Body body) -> decltype(body())
    {
        auto acquiring = acquire();
        co_await std::move(acquiring);
        struct Release
        {
            CoreMLLimiter* limiter;
            ~Release() { limiter->release(); }
        } release { this };
        auto running = body();
        co_return co_await std::move(running);
    }

private:
    struct State
    {
        int permits = 0;
        std::deque<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> m_state;
};

} // namespace corvane
