#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>

namespace corvane {

/// Waits `duration` on the event loop of `owner`'s thread, or less: once `owner` is destroyed the
/// wait ends on the next turn. A coroutine that pauses inside an object's work (a poll, a settling
/// delay) therefore never stays suspended after the object went, which would keep its frame (and
/// everything it holds) until a timer the object no longer needs fires, or for ever when the event
/// loop has stopped. True when the time passed with the owner still there.
QCoro::Task<bool> sleepWithOwner(QObject* owner, std::chrono::milliseconds duration);

} // namespace corvane
