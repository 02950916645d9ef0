/*
 * Matches a lower-cased phrase first against fixed words such as "today" and "last month", then
 * against written-out dates. resolve fixes today's date in the given zone; explicitDay cleans the
 * phrase and settles the year, readMonthDay splits it into numbers without checking them against
 * the calendar, and rangeOf turns days into instants. Only constant tables and a constant regex
 * outlive a call.
 */
#include "assistant/routing/RelativeDateResolver.h"

#include "assistant/routing/Regexes.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace corvane::assistant::RelativeDateResolver {

namespace date_detail {

QDateTime startOf(QDate day, const QTimeZone& zone)
{
    return QDateTime(day, QTime(0, 0), zone);
}

// afterLast is the first day outside the range. Going through its midnight instead of adding 24
// hours per day keeps the end right when the clocks change.
Range rangeOf(QDate first, QDate afterLast, const QTimeZone& zone)
{
    return { startOf(first, zone), startOf(afterLast, zone).addSecs(-1) };
}

// Gives 1 to 12, or 0 for no month, which lets callers use the result as a condition. The names
// are in lower case, so the word has to be as well.
int monthOf(const QString& word)
{
    static const char* const names[]
        = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec" };
    static const char* const longNames[] = { "january", "february", "march", "april", "may", "june", "july", "august",
        "september", "october", "november", "december" };
    for (int i = 0; i < 12; ++i) {
        if (word == QLatin1String(names[i]) || word == QLatin1String(longNames[i]) || (i == 8 && word == u"sept"_s)) {
            return i + 1;
        }
    }
    return 0;
}

// Only ASCII digits count, and the callers' limits of at most four keep the later toInt calls from
// overflowing.
bool allDigits(const QString& text, int minLength, int maxLength)
{
    if (text.size() < minLength || text.size() > maxLength) {
        return false;
    }
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

struct MonthDay
{
    int month = 0;
    int day = 0;
    std::optional<int> year;
};

/// Reads the explicit formats: "MMMM d yyyy", "MMM d yyyy", "d MMMM yyyy", "d MMM yyyy",
/// "M/d/yyyy", "d-M-yyyy" and the same without the year ("M/d" for the slash form).
std::optional<MonthDay> readMonthDay(const QString& text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 2 || words.size() == 3) {
        MonthDay found;
        if (monthOf(words.at(0)) && allDigits(words.at(1), 1, 2)) {
            found = { monthOf(words.at(0)), words.at(1).toInt() };
        } else if (allDigits(words.at(0), 1, 2) && monthOf(words.at(1))) {
            found = { monthOf(words.at(1)), words.at(0).toInt() };
        } else {
            return std::nullopt;
        }
        if (words.size() == 3) {
            if (!allDigits(words.at(2), 4, 4)) {
                return std::nullopt;
            }
            found.year = words.at(2).toInt();
        }
        return found;
    }
    if (words.size() != 1) {
        return std::nullopt;
    }
    // Slashes read month first and dashes day first: "3/5/2024" is March 5th, "3-5-2024" is May
    // 3rd.
    const QStringList slash = text.split(u'/');
    if ((slash.size() == 2 || slash.size() == 3) && allDigits(slash.at(0), 1, 2) && allDigits(slash.at(1), 1, 2)) {
        MonthDay found { slash.at(0).toInt(), slash.at(1).toInt() };
        if (slash.size() == 3) {
            if (!allDigits(slash.at(2), 4, 4)) {
                return std::nullopt;
            }
            found.year = slash.at(2).toInt();
        }
        return found;
    }
    const QStringList dash = text.split(u'-');
    if (dash.size() == 3 && allDigits(dash.at(0), 1, 2) && allDigits(dash.at(1), 1, 2) && allDigits(dash.at(2), 4, 4)) {
        return MonthDay { dash.at(1).toInt(), dash.at(0).toInt(), dash.at(2).toInt() };
    }
    return std::nullopt;
}

std::optional<QDate> explicitDay(const QString& phrase, QDate today)
{
    const QDate iso = QDate::fromString(phrase, u"yyyy-MM-dd"_s);
    if (iso.isValid() && phrase.size() == 10) {
        return iso;
    }
    static const QRegularExpression ordinal(u"(\\d+)(st|nd|rd|th)"_s);
    // "march 5th, 2024" becomes "march 5 2024", a form readMonthDay can split.
    QString text = phrase;
    text.replace(ordinal, u"\\1"_s);
    text.remove(u',');
    text = text.trimmed();
    auto read = readMonthDay(text);
    if (!read) {
        return std::nullopt;
    }
    if (read->year) {
        // An impossible day such as "2/30/2024" gets through readMonthDay and is stopped here.
        const QDate day(*read->year, read->month, read->day);
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }
    // Without a year the day is the latest one not after today. February 29th goes back to the
    // last leap year, so "feb 29" always names a real day.
    for (int year = today.year(); year >= today.year() - 8; --year) {
        // On January 10th, 2025, "3/5" skips March 2025 and gives March 5th, 2024. Eight years
        // back is enough even around a century year that is not a leap year: from early February
        // 2104, "feb 29" reaches 2096.
        const QDate day(year, read->month, read->day);
        if (day.isValid() && day <= today) {
            return day;
        }
    }
    return std::nullopt;
}

} // namespace date_detail

using namespace date_detail;

std::optional<Range> resolve(const QString& rawPhrase, const QDateTime& now, const QTimeZone& zone)
{
    const QString phrase = rawPhrase.toLower().trimmed();
    // The zone comes first because one instant can fall on different days in different zones.
    const QDate today = now.toTimeZone(zone).date();
    if (phrase == u"today"_s) {
        return rangeOf(today, today.addDays(1), zone);
    }
    if (phrase == u"yesterday"_s) {
        return rangeOf(today.addDays(-1), today, zone);
    }
    if (phrase == u"this week"_s || phrase == u"last week"_s) {
        const QDate anchor = phrase == u"this week"_s ? today : today.addDays(-7);
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday moves by 1 - 3 = -2
        // days and a Sunday by -6.
        const QDate monday = anchor.addDays(1 - anchor.dayOfWeek());
        return rangeOf(monday, monday.addDays(7), zone);
    }
    if (phrase == u"this month"_s || phrase == u"last month"_s) {
        // addMonths shortens the day where needed: March 31st gives the last day of February, so
        // the month is still the right one.
        const QDate anchor = phrase == u"this month"_s ? today : today.addMonths(-1);
        const QDate first(anchor.year(), anchor.month(), 1);
        return rangeOf(first, first.addMonths(1), zone);
    }
    if (auto day = explicitDay(phrase, today)) {
        return rangeOf(*day, day->addDays(1), zone);
    }
    return std::nullopt;
}

} // namespace corvane::assistant::RelativeDateResolver
