#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace corvane::ui::viewtest {

/// Runs the event loop until `done` holds; false when it did not within the limit.
template<typename Predicate> bool processUntil(Predicate done, int limitMs = 5000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

/// Lets queued calls, deferred rebuilds and repaints run.
inline void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace corvane::ui::viewtest
