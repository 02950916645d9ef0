#include "detector/WordListFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

QString writtenList(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(u"list.txt"_qs);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

} // namespace

// The loader every rule reads its words through: a comment or a blank line must never become a word, a section must
// end at the next name, and a phrase must stay whole where its reader asks for lines.
TEST(WordListFile, ReadsSectionsOfWordsAndPhrases)
{
    const QTemporaryDir dir;
    const detector::WordListFile file(writtenList(dir,
        "# a comment\n"
        "before any name\n"
        "\n"
        "[forms]\n"
        "  Inc.  Ltd\r\n"
        "S.\xc3\xa0 r.l.\n"
        "# inside a section\n"
        "[labels]\n"
        "bill to\n"
        "[forms]\n"
        "GmbH\n"));
    EXPECT_EQ(file.sectionNames(), QStringList({ u"forms"_qs, u"labels"_qs, u"forms"_qs }));
    EXPECT_EQ(file.section(u"forms"_qs), QStringList({ u"Inc.  Ltd"_qs, u"S.à r.l."_qs, u"GmbH"_qs }));
    EXPECT_EQ(file.section(u"labels"_qs), QStringList({ u"bill to"_qs }));
    EXPECT_EQ(detector::WordListFile::wordsOf(file.section(u"forms"_qs)),
        QStringList({ u"Inc."_qs, u"Ltd"_qs, u"S.à"_qs, u"r.l."_qs, u"GmbH"_qs }));
    EXPECT_TRUE(file.section(u"nowhere"_qs).isEmpty());
    EXPECT_EQ(file.lines().size(), 8);
    EXPECT_EQ(file.lines().front(), u"before any name"_qs);
    EXPECT_EQ(file.words().size(), 13);
}

TEST(WordListFile, MissingFileReadsAsEmpty)
{
    const QTemporaryDir dir;
    const detector::WordListFile file(dir.filePath(u"absent.txt"_qs));
    EXPECT_TRUE(file.lines().isEmpty());
    EXPECT_TRUE(file.sectionNames().isEmpty());
    EXPECT_TRUE(file.section(u"forms"_qs).isEmpty());
}
