#include "foundation/TaskThread.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <future>
#include <vector>

namespace corvane {

namespace {

/// Threads ended from inside themselves, which cannot join themselves. They end as soon as the
/// task that ended them returns; they are joined as the program exits, so none outlives it.
/// (Joining them earlier from another task thread could wait on a thread that waits back.)
class EndedThreads
{
public:
    ~EndedThreads()
    {
        for (std::thread& thread : m_threads) {
            if (thread.get_id() == std::this_thread::get_id()) {
                thread.detach();
            } else {
                thread.join();
            }
        }
    }

    void keep(std::thread thread)
    {
        std::lock_guard lock(m_mutex);
        m_threads.push_back(std::move(thread));
    }

private:
    std::mutex m_mutex;
    std::vector<std::thread> m_threads;
};

EndedThreads& endedThreads()
{
    static EndedThreads threads;
    return threads;
}

struct Started
{
    QThread* thread = nullptr;
    QObject* context = nullptr;
};

} // namespace

TaskThread::TaskThread(QString name)
    : m_name(std::move(name))
{
    // Made now, so that it outlives every task thread and joins the ones left at exit.
    endedThreads();
}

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
    if (!m_thread.joinable()) {
        std::promise<Started> starting;
        std::future<Started> started = starting.get_future();
        m_thread = std::thread([name = m_name, starting = std::move(starting)]() mutable {
            QThread* self = QThread::currentThread();
            self->setObjectName(name);
            auto* context = new QObject;
            {
                QEventLoop loop;
                starting.set_value(Started { self, context });
                // Returns at once when `end` came before it.
                loop.exec();
            }
            delete context;
            // What the thread's tasks let go with deleteLater goes now, on the thread it lives on,
            // before the thread is gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        const Started running = started.get();
        m_running = running.thread;
        m_context = running.context;
    }
    return m_context.data();
}

void TaskThread::end()
{
    std::thread thread;
    QThread* running = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        thread = std::move(m_thread);
        running = std::exchange(m_running, nullptr);
    }
    if (thread.joinable()) {
        // Ends every loop the thread runs and any it starts from now on.
        running->quit();
        if (thread.get_id() == std::this_thread::get_id()) {
            endedThreads().keep(std::move(thread));
            return;
        }
        thread.join();
    }
}

namespace detail {

AppError threadEndedError()
{
    return AppError(QStringLiteral("Tasks"), 1, QStringLiteral("The thread the work was handed to has ended."));
}

} // namespace detail

} // namespace corvane
