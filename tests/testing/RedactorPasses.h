#pragma once

#include "foundation/DebugLog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace corvane::test {

/// Watches the redactor's passes through the log line each pass writes while it holds its text (tracing is on while
/// it watches). A pass on a worker is held there until the window's thread has run an event posted to it meanwhile;
/// one on the window's thread is counted as such (holding it would hold the window). No timing: a pass that runs on
/// a worker while the window's thread waits for it without answering its events shows as one not answered.
class RedactorPasses
{
public:
    RedactorPasses()
        : m_sink([this](const QString&, const QString& line) { observe(line); })
    {
        setTraceAllowed(QStringLiteral("on"));
        s_watching = this;
    }
    ~RedactorPasses()
    {
        setTraceAllowed(QString());
        s_watching = nullptr;
    }
    RedactorPasses(const RedactorPasses&) = delete;
    RedactorPasses& operator=(const RedactorPasses&) = delete;

    int onWindowThread() const { return m_onWindowThread; }
    int answeredMeanwhile() const { return m_answeredMeanwhile; }
    int all() const { return m_all; }

private:
    void observe(const QString& line)
    {
        if (!line.contains(u"map-consistency pass running")) {
            return;
        }
        ++m_all;
        QCoreApplication* app = QCoreApplication::instance();
        if (QThread::currentThread() == app->thread()) {
            ++m_onWindowThread;
            return;
        }
        std::unique_lock lock(m_mutex);
        const std::uint64_t ticket = ++m_asked;
        lock.unlock();
        // The posted call captures nothing: Qt's event queue is not seen by ThreadSanitizer, so whatever a
        // worker wrote into a capture would read on the window's thread as a race. What it answers it
        // finds under our own lock.
        QMetaObject::invokeMethod(
            app, [] { answerOnWindowThread(); }, Qt::QueuedConnection);
        lock.lock();
        // Only a bound against a stuck test: the assertion is whether the event ran, not how soon.
        if (m_answered.wait_for(lock, std::chrono::seconds(30), [&] { return m_answeredUpTo >= ticket; })) {
            ++m_answeredMeanwhile;
        }
    }

    /// Any event of ours that runs answers every pass waiting by then: the window's thread ran meanwhile.
    static void answerOnWindowThread()
    {
        RedactorPasses* self = s_watching.load();
        if (!self) {
            return;
        }
        std::lock_guard lock(self->m_mutex);
        self->m_answeredUpTo = self->m_asked;
        self->m_answered.notify_all();
    }

    /// The watcher alive, read only on the window's thread (where it is made and let go too).
    static inline std::atomic<RedactorPasses*> s_watching = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::uint64_t m_asked = 0;
    std::uint64_t m_answeredUpTo = 0;
    std::atomic<int> m_onWindowThread = 0;
    std::atomic<int> m_answeredMeanwhile = 0;
    std::atomic<int> m_all = 0;
    ScopedDebugLogSink m_sink;
};

} // namespace corvane::test
