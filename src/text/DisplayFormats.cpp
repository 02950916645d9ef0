/*
 * Turns counts, decimals and timestamps into display strings. The functions share no state:
 * locale, zone and clock all come from the caller. Abbreviated counts round to the nearest
 * hundredth of their unit, while decimals round up.
 */
#include "text/DisplayFormats.h"

#include "platform/Clock.h"

#include <QDateTime>

#include <cmath>

namespace corvane {

QString numberInKsOrMillions(qint64 count, const QLocale& locale)
{
    if (count < 1000) {
        return QString::number(count);
    }
    const bool thousands = count < 1000000;
    const double value = static_cast<double>(count) / (thousands ? 1000.0 : 1000000.0);
    QLocale plain = locale;
    // Values in millions can pass 999: 1234000000 gives "1234M", with no group separator.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString number = plain.toString(value, 'f', 2);
    const QString decimal = plain.decimalPoint();
    if (number.contains(decimal)) {
        // The separator stops the loop, so zeros of the whole part survive: 100000 goes "100.00",
        // "100.", then "100K".
        while (number.endsWith(u'0')) {
            number.chop(1);
        }
        if (number.endsWith(decimal)) {
            number.chop(decimal.size());
        }
    }
    return number + (thousands ? u"K" : u"M");
}

QString formatNumber(double value, const QLocale& locale)
{
    if (!std::isfinite(value)) {
        return {};
    }
    // 1.1 * 100 is 110.00000000000001 in binary; without snapping to the nearest hundredth first,
    // the ceiling would show 1.11 for 1.10.
    double hundredths = value * 100.0;
    const double nearest = std::round(hundredths);
    if (std::fabs(hundredths - nearest) <= 1e-9 * std::max(1.0, std::fabs(nearest))) {
        hundredths = nearest;
    }
    // Rounds toward positive infinity: 1.101 becomes 1.11, but -1.109 becomes -1.10.
    return locale.toString(std::ceil(hundredths) / 100.0, 'f', 2);
}

QString formatNumber(qint64 value, const QLocale& locale)
{
    return locale.toString(value);
}

QString msToDate(qint64 timestampMillis, const QLocale& locale, const QTimeZone& zone)
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(timestampMillis, zone);
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // In Qt formats "t" is the time zone, which the bare QTime formatted below does not carry.
    timeFormat.remove(QStringLiteral(" t")).remove(u't');
    return locale.toString(instant.date(), QLocale::ShortFormat) + u", "
        + locale.toString(instant.time(), timeFormat.trimmed()) + u" (Local time)";
}

QString getCurrentLocalTime(const Clock& clock, const QTimeZone& zone)
{
    // The pattern is numeric and fixed, so no locale is needed.
    return clock.now().toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace corvane
