#pragma once

#include "foundation/DebugLog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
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
    }
    ~RedactorPasses() { setTraceAllowed(QString()); }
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
        auto answered = std::make_shared<Answer>();
        QMetaObject::invokeMethod(
            app,
            [answered] {
                std::lock_guard lock(answered->mutex);
                answered->done = true;
                answered->changed.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(answered->mutex);
        // Only a bound against a stuck test: the assertion is whether the event ran, not how soon.
        if (answered->changed.wait_for(lock, std::chrono::seconds(30), [&] { return answered->done; })) {
            ++m_answeredMeanwhile;
        }
    }

    struct Answer
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
    };
    std::atomic<int> m_onWindowThread = 0;
    std::atomic<int> m_answeredMeanwhile = 0;
    std::atomic<int> m_all = 0;
    ScopedDebugLogSink m_sink;
};

} // namespace corvane::test
