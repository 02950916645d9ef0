#pragma once

#include "foundation/AppError.h"
#include "foundation/LogShapes.h"
#include "foundation/SecretString.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <concepts>
#include <filesystem>
#include <functional>
#include <source_location>
#include <type_traits>

QT_BEGIN_NAMESPACE
class QDir;
class QFileInfo;
class QJsonArray;
class QJsonDocument;
class QJsonObject;
class QJsonValue;
class QUrl;
QT_END_NAMESPACE

namespace corvane {

/// The tracing switch: the debug log writes only while it is not empty. Set once at launch from the
/// setting "printTraceForTestinVostan"; a call that runs before that finds the switch off.
QString traceAllowed();
void setTraceAllowed(const QString& value);

/// Reads the switch from its setting value (absent = empty), stores it, and, when tracing is on,
/// writes the two "traceAllowed0 <value>" / "traceAllowed1 <value>" lines.
void applyTraceSwitch(const QString& settingValue);

/// Receives each debug-log line with the name of its area's category ("corvane.store"). While one
/// is installed it takes the lines instead of standard output; an empty sink restores standard output.
using DebugLogSink = std::function<void(const QString& area, const QString& line)>;
void setDebugLogSink(DebugLogSink sink);

/// Installs a sink for its lifetime and puts back the one it replaced.
class ScopedDebugLogSink
{
public:
    explicit ScopedDebugLogSink(DebugLogSink sink);
    ~ScopedDebugLogSink();
    ScopedDebugLogSink(const ScopedDebugLogSink&) = delete;
    ScopedDebugLogSink& operator=(const ScopedDebugLogSink&) = delete;

private:
    DebugLogSink previous;
};

/// The category of the area a source file belongs to: "corvane.<folder>" for the domain folder
/// under src/ the file sits in, "corvane.general" for any other file.
const QLoggingCategory& debugLogArea(const char* sourceFile);

namespace detail {
bool traceEnabled();

// Values that carry what the user or their files wrote, or where those files are: the log takes
// their shape (`LoggedText`, `LoggedPath`, `LoggedUrl`), a count or an id instead.
template<typename T, typename... Kinds> inline constexpr bool isOneOf = (std::is_same_v<T, Kinds> || ...);
template<typename T>
inline constexpr bool refusedInLog = isOneOf<T, QUrl, QFileInfo, QDir, std::filesystem::path, QByteArray, QStringList,
    QJsonValue, QJsonObject, QJsonArray, QJsonDocument>;

template<typename T>
concept LogShape = std::is_same_v<T, LoggedText> || std::is_same_v<T, LoggedPath> || std::is_same_v<T, LoggedUrl>;

void writeDebugLines(const QLoggingCategory& area, const QStringList& lines);

template<typename T> QString describe(const T& value)
{
    static_assert(!refusedInLog<T>,
        "the debug log never takes a path, an address, bytes or a list as they are: "
        "log LoggedText, LoggedPath, LoggedUrl, a count or an id");
    if constexpr (LogShape<T>) {
        return value.describe();
    } else if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, SecretString>) {
        return SecretString::redactedText();
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_arithmetic_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_convertible_v<T, const char*>) {
        return QString::fromUtf8(static_cast<const char*>(value));
    } else if constexpr (std::is_same_v<T, AppError>) {
        return value.describe();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return QString::fromStdString(value);
    } else {
        QString text;
        QDebug(&text).noquote().nospace() << value;
        return text;
    }
}
} // namespace detail

/// The first value of a debug-log call, with the place of the call: the place decides the area.
/// A plain function with this as its first parameter keeps `print(name);` a call, where a class
/// taking the place as a trailing argument would read it as the declaration of a variable `name`.
class DebugLogFirstItem
{
public:
    template<typename T>
    DebugLogFirstItem(const T& value, std::source_location where = std::source_location::current())
        : value(&value)
        , describeValue([](const void* item) { return detail::describe(*static_cast<const T*>(item)); })
        , where(where)
    { }

    QString describe() const { return describeValue(value); }
    const char* file() const { return where.file_name(); }

private:
    const void* value;
    QString (*describeValue)(const void*);
    std::source_location where;
};

/// The program-wide debug log: each argument is written to standard output on a line of its own,
/// only while the tracing switch is on and the debug level of the calling file's area is enabled
/// (QT_LOGGING_RULES="corvane.store.debug=false" silences the store). Safe from any thread; lines of
/// concurrent calls may interleave. Values of type `SecretString` are written as "<secret>". What the
/// user or their files wrote goes in as its shape: `LoggedText` (its length), `LoggedPath` (its
/// suffix or depth), `LoggedUrl` (its scheme); a URL, file info, folder, path, bytes, list of texts
/// or JSON value passed as it is does not compile.
inline void print()
{ }

template<typename... Rest> void print(const DebugLogFirstItem& first, const Rest&... rest)
{
    if (!detail::traceEnabled()) {
        return;
    }
    const QLoggingCategory& area = debugLogArea(first.file());
    if (!area.isDebugEnabled()) {
        return;
    }
    detail::writeDebugLines(area, QStringList { first.describe(), detail::describe(rest)... });
}

/// True while the process runs under the test runner (the CORVANE_TESTING environment variable).
bool isRunningTests();

/// Text with the given characters removed from both ends (default: whitespace and line breaks).
QString trimmingLeadingAndTrailingSpaces(const QString& text);
QString trimmingLeadingAndTrailingSpaces(const QString& text, const QString& characterSet);

/// Notification names shared between the URL handler, the key monitor and their observers.
inline const QString googleDriveOAuthCallback = QStringLiteral("GoogleDriveOAuthCallback");
inline const QString corvaneNewChatShortcut = QStringLiteral("CorvaneNewChatShortcut");

} // namespace corvane
