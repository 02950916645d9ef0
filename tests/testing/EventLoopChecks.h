#pragma once

#include "testing/AsyncTestSupport.h"

#include <QObject>
#include <QTimer>

#include <chrono>

namespace corvane::async_test {

/// Whether two timers of this thread fire one after the other: its event loop runs.
inline bool twoTimersFire()
{
    // Bound to an object of this call, so a timer left when the wait gives up never fires.
    QObject context;
    int fired = 0;
    QTimer::singleShot(std::chrono::milliseconds(20), &context, [&context, &fired] {
        ++fired;
        QTimer::singleShot(std::chrono::milliseconds(20), &context, [&fired] { ++fired; });
    });
    return processEventsUntil([&fired] { return fired == 2; });
}

} // namespace corvane::async_test
