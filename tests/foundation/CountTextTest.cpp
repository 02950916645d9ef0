/*
 * Joins a count with its noun and checks that only 1 takes the singular, while 0 takes the plural
 * like any larger number.
 */
#include "foundation/CountText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::count_text_test {

TEST(CountText, TheNounAgreesWithTheCountAndAnIrregularPluralIsTaken)
{
    struct Case
    {
        qint64 count;
        QString singular;
        QString plural;
        QString expected;
    };
    // An empty plural means the singular plus "s", so 2 and "file" give "2 files"; "match" needs
    // its own plural or would become "matchs". The number is written without group separators, as
    // 10000 shows.
    const Case cases[] = {
        { 0, u"file"_s, {}, u"0 files"_s },
        { 1, u"file"_s, {}, u"1 file"_s },
        { 2, u"file"_s, {}, u"2 files"_s },
        { 1, u"match"_s, u"matches"_s, u"1 match"_s },
        { 12, u"match"_s, u"matches"_s, u"12 matches"_s },
        { 0, u"directory"_s, u"directories"_s, u"0 directories"_s },
        { 1, u"Selected File"_s, {}, u"1 Selected File"_s },
        { 10000, u"item"_s, {}, u"10000 items"_s },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countText(c.count, c.singular, c.plural), c.expected) << c.expected.toStdString();
    }
    // Gives the noun alone, for places where the number is written separately.
    EXPECT_EQ(countNoun(1, u"page"_s), u"page"_s);
    EXPECT_EQ(countNoun(3, u"page"_s), u"pages"_s);
}

} // namespace corvane::count_text_test
