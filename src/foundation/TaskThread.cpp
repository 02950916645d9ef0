#include "foundation/TaskThread.h"

#include <QCoreApplication>

namespace corvane {

TaskThread::TaskThread(QString name)
    : m_name(std::move(name))
{ }

TaskThread::~TaskThread()
{
    end();
}

QObject* TaskThread::context()
{
    std::lock_guard lock(m_mutex);
    if (m_ended) {
        return nullptr;
    }
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(m_name);
        // Started from a pool's worker, the thread object still belongs to the application's
        // thread, as it does when started there: the worker may end first, and with it the loop
        // that would deliver the object's own events.
        if (const QCoreApplication* app = QCoreApplication::instance();
            app && app->thread() != QThread::currentThread()) {
            m_thread->moveToThread(app->thread());
        }
        auto* context = new QObject;
        context->moveToThread(m_thread);
        // Deleted on its own thread as the loop ends.
        QObject::connect(m_thread, &QThread::finished, context, &QObject::deleteLater);
        m_context = context;
        m_thread->start();
    }
    return m_context.data();
}

void TaskThread::end()
{
    QThread* thread = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        thread = std::exchange(m_thread, nullptr);
    }
    if (!thread) {
        return;
    }
    thread->quit();
    if (QThread::currentThread() == thread) {
        // A thread cannot wait for itself: the object goes once its loop has ended, from the
        // thread that made it.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        return;
    }
    thread->wait();
    delete thread;
}

namespace detail {

AppError threadEndedError()
{
    return AppError(QStringLiteral("Tasks"), 1, QStringLiteral("The thread the work was handed to has ended."));
}

} // namespace detail

} // namespace corvane
