/*
 * Measures, cuts and splits text by grapheme clusters, the characters a reader sees, where QString
 * itself counts UTF-16 units. Three sample strings, each a single cluster made of several units,
 * run through tables of cases, so code that cut by units would split a sample or miscount it.
 */
#include "foundation/Graphemes.h"

#include <gtest/gtest.h>

namespace corvane::graphemes_test {

// The letter e and a combining accent: two units, one cluster.
const QString accented = QStringLiteral("e\u0301");
// Three emoji of two units each, held together by two joiners of one unit: eight units, one
// cluster.
const QString family = QStringLiteral("👩‍👩‍👧");
// A thumb and a skin tone, two units each: four units, one cluster.
const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");

TEST(GraphemesTest, CountsWhatTheReaderSees)
{
    struct Case
    {
        const char* name;
        QString text;
        qsizetype count;
    };
    // In "ab\r\ncd" the pair \r\n counts once, giving a, b, the line break, c and d: five.
    const Case cases[] = {
        { "empty", QString(), 0 },
        { "ascii", QStringLiteral("abc"), 3 },
        { "a carriage return before a line feed is one", QStringLiteral("ab\r\ncd"), 5 },
        { "a lone carriage return", QStringLiteral("a\rb"), 3 },
        { "combining accent", accented.repeated(3), 3 },
        { "emoji with a skin tone", thumb + u'!', 2 },
        { "joined family", family + family, 2 },
        { "accented and line feeds together", accented + QStringLiteral("\r\n"), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(graphemeCount(c.text), c.count);
    }
}

/// A text cut to `count` characters, and what is kept of it.
struct CutCase
{
    const char* name;
    QString text;
    // Zero and negative counts are allowed and keep nothing.
    qsizetype count;
    QString kept;
};

TEST(GraphemesTest, TheFirstCharactersNeverSplitOne)
{
    // The 31 accented letters are 62 units; keeping 30 of them means keeping 60 units, not 30.
    const CutCase cases[] = {
        // A brain's name is cut to 30 characters.
        { "ascii", QString(31, u'a'), 30, QString(30, u'a') },
        { "exactly the count", QString(30, u'b'), 30, QString(30, u'b') },
        { "combining accents", accented.repeated(31), 30, accented.repeated(30) },
        { "emoji sequences", family.repeated(31), 30, family.repeated(30) },
        { "shorter than the count", QStringLiteral("Research"), 30, QStringLiteral("Research") },
        { "zero", QStringLiteral("abc"), 0, QString() },
        { "negative", QStringLiteral("abc"), -1, QString() },
        { "empty", QString(), 5, QString() },
        { "cut after a skin tone", thumb + thumb, 1, thumb },
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstGraphemes(c.text, c.count), c.kept);
    }
}

TEST(GraphemesTest, ACutTextEndsInAnEllipsisWithinTheCount)
{
    const QString ellipsis(QChar(0x2026));
    // The ellipsis takes one of the places, so 61 letters cut to 60 keep 59. For "abcd efgh" and
    // 6, five places are left for text, "abcd " fills them, and dropping the space leaves a result
    // of five characters.
    const CutCase cases[] = {
        // A thread's title holds 60 characters.
        { "one over", QString(61, u'a'), 60, QString(59, u'a') + ellipsis },
        { "exactly the count", QString(60, u'b'), 60, QString(60, u'b') },
        { "shorter", QStringLiteral("Orion launch"), 60, QStringLiteral("Orion launch") },
        { "a space before the cut is dropped", QStringLiteral("abcd efgh"), 6, QStringLiteral("abcd") + ellipsis },
        { "combining accents stay whole", accented.repeated(8), 5, accented.repeated(4) + ellipsis },
        { "emoji sequences stay whole", family.repeated(4), 3, family.repeated(2) + ellipsis },
        { "room for the ellipsis only", QStringLiteral("abc"), 1, ellipsis },
        { "zero", QStringLiteral("abc"), 0, QString() },
        { "empty", QString(), 5, QString() },
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cut = cutWithEllipsis(c.text, c.count);
        EXPECT_EQ(cut, c.kept);
        // The bound is held at zero or above, since no text has fewer characters than none.
        EXPECT_LE(graphemeCount(cut), std::max<qsizetype>(c.count, 0));
    }
}

TEST(GraphemesTest, CharactersAndChunksKeepClustersWhole)
{
    EXPECT_EQ(graphemes(QString()), QStringList());
    EXPECT_EQ(graphemes(QStringLiteral("a") + accented + family + QStringLiteral("\r\n")),
        (QStringList { QStringLiteral("a"), accented, family, QStringLiteral("\r\n") }));

    EXPECT_EQ(graphemeChunks(QString(), 3), QList<QString>());
    // A chunk size of zero could never get through the text, so the answer is an empty list.
    EXPECT_EQ(graphemeChunks(QStringLiteral("abc"), 0), QList<QString>());
    // Seven letters in threes leave a last chunk of one; it is kept short, not padded or dropped.
    EXPECT_EQ(graphemeChunks(QStringLiteral("abcdefg"), 3),
        (QList<QString> { QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("g") }));
    EXPECT_EQ(graphemeChunks(accented.repeated(4), 2), (QList<QString> { accented.repeated(2), accented.repeated(2) }));
}

} // namespace corvane::graphemes_test
