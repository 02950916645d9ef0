/*
 * Pins the short and full number formats shown to users, with the locale passed in so that results
 * do not depend on the machine.
 */
#include "text/DisplayFormats.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(DisplayFormatsTest, NumberFormats)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct
    {
        qint64 count;
        // The unit is chosen before rounding, so 999999 stays in thousands and reads 1000K.
        const char* text;
    } counts[] = { { 999, "999" }, { 1000, "1K" }, { 1500, "1.5K" }, { 999999, "1000K" }, { 1000000, "1M" },
        { 1234567, "1.23M" } };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(numberInKsOrMillions(c.count, english), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(numberInKsOrMillions(1500, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("1,5K"));
    // Fractions round up at two decimals, yet 1.1 must stay 1.10 although its binary value times
    // 100 lands just above 110.
    EXPECT_EQ(formatNumber(0.001, english), QStringLiteral("0.01"));
    EXPECT_EQ(formatNumber(2.0, english), QStringLiteral("2.00"));
    EXPECT_EQ(formatNumber(1.1, english), QStringLiteral("1.10"));
    EXPECT_EQ(formatNumber(1234.561, english), QStringLiteral("1,234.57"));
    EXPECT_EQ(formatNumber(qint64 { 1234567 }, english), QStringLiteral("1,234,567"));
}

} // namespace
} // namespace corvane
