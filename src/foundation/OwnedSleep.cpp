#include "foundation/OwnedSleep.h"

#include "foundation/CallbackAwaitable.h"

#include <QPointer>
#include <QTimer>

namespace corvane {

QCoro::Task<bool> sleepWithOwner(QObject* owner, std::chrono::milliseconds duration)
{
    QPointer<QObject> alive(owner);
    if (!alive) {
        co_return false;
    }
    auto waiting = awaitCallback<void>([owner, duration](Completion<void> done) {
        // A child of the owner goes with it, and with the timer goes the only copy of `done`: the
        // wait then ends as unanswered.
        auto* timer = new QTimer(owner);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, done = std::move(done)] {
            timer->deleteLater();
            done();
        });
        timer->start(duration);
    });
    try {
        co_await std::move(waiting);
    } catch (const AppException&) {
        co_return false;
    }
    co_return !alive.isNull();
}

} // namespace corvane
