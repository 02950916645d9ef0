#pragma once

#include "foundation/AppError.h"
#include "foundation/Secret.h"

#include <QDebug>
#include <QString>

#include <concepts>
#include <type_traits>

namespace corvane {

/// The tracing switch: the debug log writes only while it is not empty. Set once at launch from the
/// setting "printTraceForTestinVostan"; a call that runs before that finds the switch off.
QString traceAllowed();
void setTraceAllowed(const QString& value);

/// Reads the switch from its setting value (absent = empty), stores it, and writes the two
/// "traceAllowed0 <value>" / "traceAllowed1 <value>" lines whatever the switch says.
void applyTraceSwitch(const QString& settingValue);

namespace detail {
bool traceEnabled();
void writeDebugLines(const QStringList& lines);

template<typename T>
QString describe(const T& value)
{
    if constexpr (std::is_same_v<T, QString>) {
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

/// The program-wide debug log: each argument is written to standard output on a line of its own,
/// only while the tracing switch is on. Safe from any thread; lines of concurrent calls may
/// interleave. Values of type `SecretString` are written as "<secret>".
template<typename... Items>
void print(const Items&... items)
{
    if constexpr (sizeof...(Items) == 0) {
        return;
    } else {
        if (!detail::traceEnabled()) {
            return;
        }
        detail::writeDebugLines(QStringList{detail::describe(items)...});
    }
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
