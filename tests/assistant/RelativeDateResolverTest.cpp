/*
 * Resolves date phrases against a fixed "now" and compares the first and last second of the
 * resulting range. The cases are one table of phrase, current time and expected range, where no
 * range means that the phrase isn't understood.
 */
#include "assistant/routing/RelativeDateResolver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

TEST(RelativeDateResolverTest, NamesWholeDaysWeeksAndMonths)
{
    // This zone puts its clocks forward on 31 March 2024, which the "yesterday" case relies on.
    const QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
    // The current time is in mid-afternoon, so a range that began at "now" instead of midnight
    // would fail.
    const auto at = [&](int y, int m, int d) {
        return QDateTime(QDate(y, m, d), QTime(15, 30), zone);
    };
    const auto day = [&](int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, mi, s), zone);
    };
    struct Case
    {
        const char* phrase;
        QDateTime now;
        std::optional<RelativeDateResolver::Range> range;
    };
    // Case and outer spaces are ignored, but a full stop isn't. The separator decides the order:
    // "5-3-2024" is 5 March, day first, while "6/11" is June 11, month first. A date without a
    // year is the latest one not in the future: on 10 June 2024, "6/11" is still a day away and so
    // means 2023. "last month" on 31 March must give all of February, although February has no
    // 31st.
    const Case cases[] = {
        { " Today ", at(2024, 6, 10), RelativeDateResolver::Range { day(2024, 6, 10), day(2024, 6, 10, 23, 59, 59) } },
        { "today.", at(2024, 6, 10), std::nullopt },
        // A Sunday: the week began on the Monday six days earlier.
        { "this week", at(2024, 6, 16),
            RelativeDateResolver::Range { day(2024, 6, 10), day(2024, 6, 16, 23, 59, 59) } },
        { "last month", at(2024, 3, 31),
            RelativeDateResolver::Range { day(2024, 2, 1), day(2024, 2, 29, 23, 59, 59) } },
        // The day the clocks go forward still ends at 23:59:59.
        { "yesterday", at(2024, 4, 1), RelativeDateResolver::Range { day(2024, 3, 31), day(2024, 3, 31, 23, 59, 59) } },
        { "march 5th, 2024", at(2025, 1, 1),
            RelativeDateResolver::Range { day(2024, 3, 5), day(2024, 3, 5, 23, 59, 59) } },
        { "5-3-2024", at(2025, 1, 1), RelativeDateResolver::Range { day(2024, 3, 5), day(2024, 3, 5, 23, 59, 59) } },
        { "december 25", at(2024, 6, 10),
            RelativeDateResolver::Range { day(2023, 12, 25), day(2023, 12, 25, 23, 59, 59) } },
        { "6/11", at(2024, 6, 10), RelativeDateResolver::Range { day(2023, 6, 11), day(2023, 6, 11, 23, 59, 59) } },
        // In a year without February 29th the phrase names the last one there was.
        { "feb 29", at(2025, 6, 10), RelativeDateResolver::Range { day(2024, 2, 29), day(2024, 2, 29, 23, 59, 59) } },
        { "feb 29", at(2024, 3, 1), RelativeDateResolver::Range { day(2024, 2, 29), day(2024, 2, 29, 23, 59, 59) } },
        { "feb 30", at(2024, 3, 1), std::nullopt },
        { "4th of july", at(2024, 8, 1), std::nullopt },
        { "next week", at(2024, 8, 1), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phrase);
        const auto range = RelativeDateResolver::resolve(QString::fromUtf8(c.phrase), c.now, zone);
        // Ends the test on a mismatch, so the expected range is read below only when it exists.
        ASSERT_EQ(range.has_value(), c.range.has_value());
        if (range) {
            EXPECT_EQ(range->first, c.range->first);
            EXPECT_EQ(range->second, c.range->second);
        }
    }
}

} // namespace
} // namespace corvane::assistant
