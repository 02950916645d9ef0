#include "platform/CallProbe.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <thread>

namespace corvane {

CallProbe::Call::Call(CallProbe& probe)
    : m_probe(probe)
{
    {
        std::lock_guard lock(probe.m_mutex);
        ++probe.m_calls;
        probe.m_mostAtOnce = std::max(probe.m_mostAtOnce, ++probe.m_running);
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            probe.m_onGuiThread = true;
        }
    }
    // Long enough for parallel callers to overlap, so a limit that does not hold shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

CallProbe::Call::~Call()
{
    std::lock_guard lock(m_probe.m_mutex);
    --m_probe.m_running;
}

int CallProbe::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int CallProbe::mostAtOnce() const
{
    std::lock_guard lock(m_mutex);
    return m_mostAtOnce;
}

bool CallProbe::calledOnGuiThread() const
{
    std::lock_guard lock(m_mutex);
    return m_onGuiThread;
}

} // namespace corvane
