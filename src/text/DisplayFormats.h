#pragma once

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace corvane {

class Clock;

/// 999 → "999", 1,500 → "1.5K", 999,999 → "1000K", 2,000,000 → "2M" (up to two fraction digits,
/// no grouping, the locale's decimal separator).
QString numberInKsOrMillions(qint64 count, const QLocale& locale = QLocale());
/// Rounded up to two decimals and shown with exactly two, grouped: 0.001 → "0.01".
QString formatNumber(double value, const QLocale& locale = QLocale());
/// Grouped decimal form: 1234567 → "1,234,567".
QString formatNumber(qint64 value, const QLocale& locale = QLocale());
/// The instant in the locale's medium date and time forms, followed by " (Local time)".
QString msToDate(
    qint64 timestampMillis, const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone());
/// The clock's current time as "yyyy-MM-dd HH:mm:ss" in `zone`.
QString getCurrentLocalTime(const Clock& clock, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace corvane
