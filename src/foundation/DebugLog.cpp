#include "foundation/DebugLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>

#include <cstdio>

namespace corvane {

namespace {
QReadWriteLock switchLock;
QString& switchValue()
{
    static QString value;
    return value;
}
} // namespace

QString traceAllowed()
{
    QReadLocker locker(&switchLock);
    return switchValue();
}

void setTraceAllowed(const QString& value)
{
    QWriteLocker locker(&switchLock);
    switchValue() = value;
}

void applyTraceSwitch(const QString& settingValue)
{
    setTraceAllowed(settingValue);
    const QByteArray value = settingValue.toUtf8();
    std::fprintf(stdout, "traceAllowed0 %s\ntraceAllowed1 %s\n", value.constData(), value.constData());
    std::fflush(stdout);
}

namespace detail {
bool traceEnabled()
{
    QReadLocker locker(&switchLock);
    return !switchValue().isEmpty();
}

void writeDebugLines(const QStringList& lines)
{
    for (const QString& line : lines) {
        const QByteArray bytes = line.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}
} // namespace detail

bool isRunningTests()
{
    return qEnvironmentVariableIsSet("CORVANE_TESTING");
}

QString trimmingLeadingAndTrailingSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).isSpace()) {
        ++begin;
    }
    while (end > begin && text.at(end - 1).isSpace()) {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString trimmingLeadingAndTrailingSpaces(const QString& text, const QString& characterSet)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && characterSet.contains(text.at(begin))) {
        ++begin;
    }
    while (end > begin && characterSet.contains(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace corvane
