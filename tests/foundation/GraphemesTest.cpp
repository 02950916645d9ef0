#include "foundation/Graphemes.h"

#include <gtest/gtest.h>

namespace corvane::graphemes_test {

const QString accented = QStringLiteral("e\u0301");
const QString family = QStringLiteral("👩‍👩‍👧");
const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");

TEST(GraphemesTest, CountsWhatTheReaderSees)
{
    struct Case
    {
        const char* name;
        QString text;
        qsizetype count;
    };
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

TEST(GraphemesTest, TheFirstCharactersNeverSplitOne)
{
    struct Case
    {
        const char* name;
        QString text;
        qsizetype count;
        QString kept;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstGraphemes(c.text, c.count), c.kept);
    }
}

TEST(GraphemesTest, CharactersAndChunksKeepClustersWhole)
{
    EXPECT_EQ(graphemes(QString()), QStringList());
    EXPECT_EQ(graphemes(QStringLiteral("a") + accented + family + QStringLiteral("\r\n")),
        (QStringList { QStringLiteral("a"), accented, family, QStringLiteral("\r\n") }));

    EXPECT_EQ(graphemeChunks(QString(), 3), QList<QString>());
    EXPECT_EQ(graphemeChunks(QStringLiteral("abc"), 0), QList<QString>());
    EXPECT_EQ(graphemeChunks(QStringLiteral("abcdefg"), 3),
        (QList<QString> { QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("g") }));
    EXPECT_EQ(graphemeChunks(accented.repeated(4), 2), (QList<QString> { accented.repeated(2), accented.repeated(2) }));
}

} // namespace corvane::graphemes_test
