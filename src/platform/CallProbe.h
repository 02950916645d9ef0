#pragma once

#include <mutex>

namespace corvane {

/// What a test double needs to know about how it was called: how often, the most calls running at
/// once, and whether any ran on the GUI thread. Thread-safe.
class CallProbe
{
public:
    /// Counts one call for as long as it lives.
    class Call
    {
    public:
        explicit Call(CallProbe& probe);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        CallProbe& m_probe;
    };

    int calls() const;
    int mostAtOnce() const;
    bool calledOnGuiThread() const;

private:
    mutable std::mutex m_mutex;
    int m_calls = 0;
    int m_running = 0;
    int m_mostAtOnce = 0;
    bool m_onGuiThread = false;
};

} // namespace corvane
