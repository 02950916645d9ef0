/*
 * Checks the strict number parsers: the whole text has to be a number, and anything else gives an
 * empty optional instead of a partial value. The tables cover signs, range ends, stray characters
 * and exponents, and the later tests cover the process locale and very small values.
 */
#include "foundation/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvane {
namespace {

// Leading zeros and one sign are fine, but blanks, a line break, group separators and digits
// outside ASCII are not. The range ends are exact: 2147483647 parses, 2147483648 gives nothing.
TEST(NumbersTest, Integers)
{
    const struct
    {
        const char16_t* text;
        std::optional<int> expected;
    } cases[] = {
        { u"0", 0 }, { u"42", 42 }, { u"-42", -42 }, { u"+7", 7 }, { u"007", 7 }, { u"2147483647", 2147483647 },
        { u"-2147483648", std::numeric_limits<int>::min() }, { u"2147483648", std::nullopt },
        { u"-2147483649", std::nullopt }, { u"", std::nullopt }, { u" 1", std::nullopt }, { u"1 ", std::nullopt },
        { u"1\n", std::nullopt }, { u"1x", std::nullopt }, { u"1.0", std::nullopt }, { u"1e3", std::nullopt },
        { u"-", std::nullopt }, { u"+", std::nullopt }, { u"+-1", std::nullopt }, { u"--1", std::nullopt },
        { u"0x10", std::nullopt }, { u"1,000", std::nullopt }, { u"\uff11", std::nullopt }, // full-width digit one
        { u"\u0661", std::nullopt }, // Arabic-Indic digit one
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(parseInt(text), c.expected);
    }
}

TEST(NumbersTest, Int64Range)
{
    EXPECT_EQ(parseInt64(QStringLiteral("9223372036854775807")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(parseInt64(QStringLiteral("-9223372036854775808")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(parseInt64(QStringLiteral("9223372036854775808")), std::nullopt);
    // Too large for a 32-bit int, so a detour through parseInt's range would lose it.
    EXPECT_EQ(parseInt64(QStringLiteral("3000000000")), 3000000000LL);
}

// Too small and too large are treated differently: 1e-400 becomes 0.0, while 1e400 gives nothing.
// A huge exponent does no harm to a zero, so 0.000e99999999999999999999 is still 0.0. Words such
// as nan and inf are refused, as callers would otherwise get a value that is not finite.
TEST(NumbersTest, Doubles)
{
    const struct
    {
        const char16_t* text;
        std::optional<double> expected;
    } cases[] = {
        { u"0", 0.0 },
        { u"1.5", 1.5 },
        { u"-0.25", -0.25 },
        { u"+2", 2.0 },
        { u".5", 0.5 },
        { u"2.", 2.0 },
        { u"1e3", 1000.0 },
        { u"1E-2", 0.01 },
        { u"-1.5e+2", -150.0 },
        { u"1.7976931348623157e308", std::numeric_limits<double>::max() },
        { u"1e-400", 0.0 },
        { u"0.000e99999999999999999999", 0.0 },
        { u"1e400", std::nullopt },
        { u"-1e400", std::nullopt },
        { u"123456789e99999999999999999", std::nullopt },
        { u"nan", std::nullopt },
        { u"NaN", std::nullopt },
        { u"inf", std::nullopt },
        { u"-Infinity", std::nullopt },
        { u"0x1p3", std::nullopt },
        { u"", std::nullopt },
        { u".", std::nullopt },
        { u"e5", std::nullopt },
        { u"1e", std::nullopt },
        { u"1e+", std::nullopt },
        { u" 1.5", std::nullopt },
        { u"1.5 ", std::nullopt },
        { u"1,5", std::nullopt },
        { u"1.5.2", std::nullopt },
        { u"1.5x", std::nullopt },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(parseDouble(text), c.expected);
    }
}

TEST(NumbersTest, DoublesIgnoreTheProcessLocale)
{
    // Qt adopts the environment's locale at start-up; a German decimal comma must not sneak in.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(parseDouble(QStringLiteral("1.25")), 1.25);
    EXPECT_EQ(parseDouble(QStringLiteral("1,25")), std::nullopt);
    // The locale belongs to the whole process, so it is put back for later tests. The checks above
    // use EXPECT, which lets a failing run get here too.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumbersTest, NegativeZeroAndSubnormalsSurvive)
{
    auto negativeZero = parseDouble(QStringLiteral("-0.0"));
    ASSERT_TRUE(negativeZero);
    // Compares the sign bit because -0.0 == 0.0 is true and would hide a lost sign.
    EXPECT_TRUE(std::signbit(*negativeZero));
    // Rounds to the smallest subnormal double, so it must stay above zero, unlike 1e-400 in the
    // table.
    auto tiny = parseDouble(QStringLiteral("5e-324"));
    ASSERT_TRUE(tiny);
    EXPECT_GT(*tiny, 0.0);
}

} // namespace
} // namespace corvane
