#pragma once

#include "platform/Accessibility.h"
#include "testing/AsyncTestSupport.h"

#include <QCoreApplication>

namespace corvane::async_test {

/// Whether every read handed to `service` so far has run and its answer has reached the coroutine
/// that awaits it. The service reads in order, so once a no-op handed over now is back, the earlier
/// reads have finished there; but each answer comes back as an event posted to this thread, and a
/// no-op that finished before it was awaited resumes at once, ahead of those events. Delivering
/// what is posted hands them over too.
inline bool readsAreBack(Accessibility& service)
{
    if (!awaitResult(readOffThread(service, [] { return true; }))) {
        return false;
    }
    QCoreApplication::sendPostedEvents();
    return true;
}

} // namespace corvane::async_test
