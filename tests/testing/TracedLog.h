#pragma once

#include "foundation/DebugLog.h"
#include "testing/DebugLogRecorder.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace corvane::test {

/// Everything the program would log with the tracing switch on and every "corvane.*" category
/// enabled: the debug log's lines and Qt's messages, from any thread, for the object's lifetime.
/// The switch and the rules are put back on destruction.
class TracedLog
{
public:
    TracedLog()
        : previousSwitch(traceAllowed())
    {
        QLoggingCategory::setFilterRules(QStringLiteral("corvane.*=true"));
        setTraceAllowed(QStringLiteral("1"));
        QMutexLocker locker(&handlerLock());
        active() = this;
        previous() = qInstallMessageHandler(&TracedLog::handle);
    }

    ~TracedLog()
    {
        {
            QMutexLocker locker(&handlerLock());
            qInstallMessageHandler(previous());
            active() = nullptr;
        }
        setTraceAllowed(previousSwitch);
        QLoggingCategory::setFilterRules(QString());
    }

    TracedLog(const TracedLog&) = delete;
    TracedLog& operator=(const TracedLog&) = delete;

    /// Every line so far, the debug log's first, each tagged with where it came from.
    QStringList lines() const
    {
        QStringList all;
        for (const DebugLogRecorder::Line& line : debugLog.lines()) {
            all << line.area + QStringLiteral(" | ") + line.text;
        }
        QMutexLocker locker(&handlerLock());
        all << messages;
        return all;
    }

    /// Fails the test for each value some line holds (case-insensitively), naming the line.
    void expectNoLineHolds(const QStringList& values) const
    {
        const QStringList all = lines();
        for (const QString& value : values) {
            for (const QString& line : all) {
                EXPECT_FALSE(line.contains(value, Qt::CaseInsensitive))
                    << "the log holds \"" << value.toStdString() << "\": " << line.toStdString();
            }
        }
    }

private:
    static QMutex& handlerLock()
    {
        static QMutex lock;
        return lock;
    }
    static TracedLog*& active()
    {
        static TracedLog* current = nullptr;
        return current;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    // A message that arrives once the log has gone (a handler installed over it may hand on
    // later) goes where it went before.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QMutexLocker locker(&handlerLock());
        if (!active()) {
            if (QtMessageHandler before = previous()) {
                locker.unlock();
                before(type, context, message);
            }
            return;
        }
        if (TracedLog* log = active()) {
            log->messages << QString::fromLatin1(context.category ? context.category : "default")
                    + QStringLiteral(" | ") + message;
        }
    }

    QString previousSwitch;
    DebugLogRecorder debugLog;
    QStringList messages;
};

} // namespace corvane::test
