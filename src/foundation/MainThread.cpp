#include "foundation/MainThread.h"

#include <QThread>

namespace corvane {

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void detail::ResumeOnMainAwaiter::await_suspend(std::coroutine_handle<> handle) const
{
    // The application object lives as long as the event loop that would run the coroutine, so it
    // is the one context that cannot die before the resumption.
    postToThreadOf(QCoreApplication::instance(), [handle] { handle.resume(); });
}

} // namespace corvane
