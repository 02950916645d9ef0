#include "foundation/DebugLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>

#include <array>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string_view>

namespace corvane {

namespace {
QReadWriteLock switchLock;
// Whether the switch is on, read by every call of the log without the lock: most calls find it
// off, from several threads at once, and the lock's shared line would pass between their cores.
std::atomic<bool> tracing { false };

// The installed sink, shared so a line being written keeps its sink alive while another thread
// swaps it; the sink itself runs outside the lock so it may log in turn. Never destroyed, like the
// categories below.
QMutex sinkLock;
std::shared_ptr<const DebugLogSink>& installedSink()
{
    static auto* const sink = new std::shared_ptr<const DebugLogSink>;
    return *sink;
}

std::shared_ptr<const DebugLogSink> currentSink()
{
    QMutexLocker locker(&sinkLock);
    return installedSink();
}

// One category per domain folder. Built once and never destroyed, so a line written while the
// process tears down still finds its category.
constexpr std::array areaFolders { "foundation", "vocabulary", "platform", "store", "redaction", "text", "ai", "index",
    "brain", "app", "ingest", "ui" };
constexpr std::array areaNames { "corvane.foundation", "corvane.vocabulary", "corvane.platform", "corvane.store",
    "corvane.redaction", "corvane.text", "corvane.ai", "corvane.index", "corvane.brain", "corvane.app",
    "corvane.ingest", "corvane.ui" };
static_assert(areaFolders.size() == areaNames.size());

struct AreaTable
{
    std::array<std::unique_ptr<QLoggingCategory>, areaNames.size()> areas;
    QLoggingCategory general { "corvane.general" };

    AreaTable()
    {
        for (std::size_t i = 0; i < areaNames.size(); ++i) {
            areas[i] = std::make_unique<QLoggingCategory>(areaNames[i]);
        }
    }
};

const AreaTable& areaTable()
{
    static const AreaTable* const table = new AreaTable;
    return *table;
}

// The folder right below the last "/src/" of the path, or empty.
std::string_view domainFolder(std::string_view path)
{
    constexpr std::string_view marker = "/src/";
    const std::size_t at = path.rfind(marker);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = path.substr(at + marker.size());
    const std::size_t end = rest.find('/');
    // A file directly in src/ has no domain folder.
    return end == std::string_view::npos ? std::string_view() : rest.substr(0, end);
}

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
    tracing.store(!value.isEmpty(), std::memory_order_release);
}

void applyTraceSwitch(const QString& settingValue)
{
    setTraceAllowed(settingValue);
    // With tracing off the program writes nothing on standard output, these lines included.
    if (settingValue.isEmpty()) {
        return;
    }
    detail::writeDebugLines(debugLogArea(__FILE__),
        { QStringLiteral("traceAllowed0 ") + settingValue, QStringLiteral("traceAllowed1 ") + settingValue });
}

void setDebugLogSink(DebugLogSink sink)
{
    auto next = sink ? std::make_shared<const DebugLogSink>(std::move(sink)) : nullptr;
    QMutexLocker locker(&sinkLock);
    installedSink() = std::move(next);
}

ScopedDebugLogSink::ScopedDebugLogSink(DebugLogSink sink)
{
    const std::shared_ptr<const DebugLogSink> replaced = currentSink();
    if (replaced) {
        previous = *replaced;
    }
    setDebugLogSink(std::move(sink));
}

ScopedDebugLogSink::~ScopedDebugLogSink()
{
    setDebugLogSink(std::move(previous));
}

const QLoggingCategory& debugLogArea(const char* sourceFile)
{
    const AreaTable& table = areaTable();
    const std::string_view folder = domainFolder(sourceFile ? std::string_view(sourceFile) : std::string_view());
    for (std::size_t i = 0; i < areaFolders.size(); ++i) {
        if (folder == areaFolders[i]) {
            return *table.areas[i];
        }
    }
    return table.general;
}

namespace detail {
bool traceEnabled()
{
    return tracing.load(std::memory_order_acquire);
}

void writeDebugLines(const QLoggingCategory& area, const QStringList& lines)
{
    if (const std::shared_ptr<const DebugLogSink> sink = currentSink()) {
        const QString areaName = QString::fromLatin1(area.categoryName());
        for (const QString& line : lines) {
            (*sink)(areaName, line);
        }
        return;
    }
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
