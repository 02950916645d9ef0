#pragma once

#include "foundation/DebugLog.h"

#include <QMutex>
#include <QMutexLocker>

#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

/// Takes the debug log's lines for its lifetime, from any thread, instead of standard output.
class DebugLogRecorder
{
public:
    struct Line
    {
        QString area;
        QString text;
        bool operator==(const Line&) const = default;
    };

    DebugLogRecorder()
        : sink([this](const QString& area, const QString& line) {
            QMutexLocker locker(&mutex);
            recorded.push_back({ area, line });
        })
    { }

    std::vector<Line> lines() const
    {
        QMutexLocker locker(&mutex);
        return recorded;
    }

    /// The lines as standard output would have shown them: each followed by a line break.
    std::string text() const
    {
        std::string out;
        for (const Line& line : lines()) {
            out += line.text.toStdString();
            out += '\n';
        }
        return out;
    }

    /// Forgets what was recorded so far.
    void clear()
    {
        QMutexLocker locker(&mutex);
        recorded.clear();
    }

private:
    mutable QMutex mutex;
    std::vector<Line> recorded;
    ScopedDebugLogSink sink;
};

} // namespace corvane::test
