/*
 * Shows how text is cut into chunks of limited size. A splitter first breaks the text at a
 * separator, then packs neighbouring pieces back together with that separator while they fit,
 * optionally repeating the tail of one chunk at the head of the next. The recursive splitter turns
 * to finer separators for pieces that are still too long, whereas the character splitter leaves a
 * paragraph whole. Sizes count characters as a reader sees them, and splitting documents wraps
 * each chunk in a new Document.
 */
#include "index/split/TextSplitter.h"
#include "IndexTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace corvane::splitter_test {

struct SplitCase
{
    const char* name;
    QString text;
    qsizetype size;
    QStringList expected;
};

TEST(RecursiveCharacterTextSplitter, WorkedExamples)
{
    // In the first row "aaaa bbbb" has 9 characters and " cccc" would make 14, so a new chunk
    // starts. "cccc" and "dd" would fit together but stay apart, because the blank line was split
    // first. In the last row "three\nfour" has exactly 10 characters, so the size itself is still
    // allowed.
    const std::vector<SplitCase> cases = {
        { "blank line then spaces", QStringLiteral("aaaa bbbb cccc\n\ndd"), 10,
            { QStringLiteral("aaaa bbbb"), QStringLiteral("cccc"), QStringLiteral("dd") } },
        { "empty text gives one empty chunk", QString(), 500, { QString() } },
        { "short text", QStringLiteral("abc"), 500, { QStringLiteral("abc") } },
        { "short text is trimmed", QStringLiteral("  abc  \n"), 500, { QStringLiteral("abc") } },
        { "empty piece between blank lines merges back", QStringLiteral("a\n\n\n\nb"), 500,
            { QStringLiteral("a\n\n\n\nb") } },
        { "lines packed under the size", QStringLiteral("one\ntwo\nthree\nfour"), 10,
            { QStringLiteral("one\ntwo"), QStringLiteral("three\nfour") } },
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecursiveCharacterTextSplitter splitter(c.size, 0);
        EXPECT_EQ(splitter.split_text(c.text), c.expected);
    }
}

TEST(RecursiveCharacterTextSplitter, LongWordsStayWholeUpToTheLimitThenAreCut)
{
    RecursiveCharacterTextSplitter splitter(500, 0);
    const QString word700(700, u'x');
    // Without a separator to cut at, a word may exceed the chunk size: 700 characters stay whole
    // although the size is 500.
    EXPECT_EQ(splitter.split_text(word700), QStringList { word700 });

    const QString word65k(65000, u'y');
    // The forced cut works in steps of 30000, not of the chunk size: 65000 gives 30000, 30000 and
    // 5000.
    const QStringList chunks = splitter.split_text(QStringLiteral("intro\n\n") + word65k);
    ASSERT_EQ(chunks.size(), 4);
    EXPECT_EQ(chunks[0], QStringLiteral("intro"));
    EXPECT_EQ(chunks[1].size(), 30000);
    EXPECT_EQ(chunks[2].size(), 30000);
    EXPECT_EQ(chunks[3].size(), 5000);
}

TEST(RecursiveCharacterTextSplitter, CountsGraphemesNotCodeUnits)
{
    // Each "é" here is "e" + a combining acute: two code units, one character.
    const QString accented = QString(QStringLiteral("e\u0301")).repeated(8);
    RecursiveCharacterTextSplitter splitter(10, 0);
    // Joined by the space the two words make 17 characters, over the limit of 10; each alone has
    // 8.
    EXPECT_EQ(splitter.split_text(accented + u' ' + accented), (QStringList { accented, accented }));

    // The forced cut never separates a letter from its mark.
    const QString longAccented = QString(QStringLiteral("a\u0301")).repeated(30001);
    // The cut falls after 30000 letters, which is 60000 code units since size() counts each mark
    // separately. The last letter and its mark form the second chunk.
    const QStringList cut = splitter.split_text(longAccented);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[0].size(), 60000);
    EXPECT_EQ(cut[1], QStringLiteral("a\u0301"));
}

TEST(TextSplitter, MergeKeepsOverlapFromThePreviousChunk)
{
    // With 9 characters in "aaaa bbbb", adding " cccc" would make 14 and exceed 10. The chunk is
    // closed and pieces are dropped from its front until at most 5 characters remain, so "bbbb"
    // opens the next one.
    TextSplitter splitter(10, 5);
    const QStringList pieces { QStringLiteral("aaaa"), QStringLiteral("bbbb"), QStringLiteral("cccc"),
        QStringLiteral("dddd") };
    EXPECT_EQ(splitter._merge_splits(pieces, QStringLiteral(" ")),
        (QStringList { QStringLiteral("aaaa bbbb"), QStringLiteral("bbbb cccc"), QStringLiteral("cccc dddd") }));

    TextSplitter noOverlap(10, 0);
    EXPECT_EQ(noOverlap._merge_splits(pieces, QStringLiteral(" ")),
        (QStringList { QStringLiteral("aaaa bbbb"), QStringLiteral("cccc dddd") }));
    // No pieces still give one empty chunk, which is why empty text does so too.
    EXPECT_EQ(noOverlap._merge_splits({}, QStringLiteral(" ")), QStringList { QString() });
    // A piece over the size is a chunk of its own.
    EXPECT_EQ(
        noOverlap._merge_splits({ QStringLiteral("a"), QString(12, u'z'), QStringLiteral("b") }, QStringLiteral(" ")),
        (QStringList { QStringLiteral("a"), QString(12, u'z'), QStringLiteral("b") }));
}

TEST(TextSplitter, SplitAtSeparatorKeepsEmptyPieces)
{
    TextSplitter splitter(10, 0);
    // The empty piece after the final separator has to survive, or joining the pieces again would
    // lose that blank line.
    EXPECT_EQ(splitter._split_text_with_regex(QStringLiteral("a\n\nb\n\n"), QStringLiteral("\n\n")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QString() }));
    // Not a pattern: "." is a plain dot.
    EXPECT_EQ(splitter._split_text_with_regex(QStringLiteral("a.b"), QStringLiteral(".")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // An empty separator leaves the text in one piece.
    EXPECT_EQ(splitter._split_text_with_regex(QStringLiteral("abc"), QString()), QStringList { QStringLiteral("abc") });
    // The plain TextSplitter yields no chunks from split_text; the two other splitters tested here
    // do.
    EXPECT_TRUE(splitter.split_text(QStringLiteral("anything")).isEmpty());
}

TEST(CharacterTextSplitter, NeverSplitsInsideAParagraph)
{
    CharacterTextSplitter splitter(500, 0);
    // 400 words make 1999 characters after trimming, about four times the size, yet the spaces are
    // not used as cutting points.
    const QString paragraph = QString(QStringLiteral("word ")).repeated(400).trimmed();
    EXPECT_EQ(splitter.split_text(QStringLiteral("head\n\n") + paragraph),
        (QStringList { QStringLiteral("head"), paragraph }));
}

TEST(TextSplitter, SplitDocumentsMakesFreshChunksWithTheSourceMetadata)
{
    RecursiveCharacterTextSplitter splitter(10, 0);
    Document input = test::chunk(
        QStringLiteral("in"), QStringLiteral("aaaa bbbb cccc"), QStringLiteral("/f.txt"), 7, QStringLiteral("ctx"));
    input.md5 = QStringLiteral("x");
    // Source and context carry over from the input. The id, md5 and position do not: each chunk
    // gets a new id, an empty md5 and position 0 instead of 7, so only the list order tells which
    // chunk comes first.
    const DocumentList out = splitter.split_documents({ input });
    ASSERT_EQ(out.size(), 2);
    const QRegularExpression upperUuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    for (const Document& d : out) {
        EXPECT_TRUE(upperUuid.match(d.id).hasMatch()) << d.id.toStdString();
        EXPECT_EQ(d.source(), QStringLiteral("/f.txt"));
        EXPECT_EQ(d.content.metadata.context, QStringLiteral("ctx"));
        EXPECT_TRUE(d.md5.isEmpty());
        EXPECT_EQ(d.position, 0);
    }
    EXPECT_NE(out[0].id, out[1].id);
    EXPECT_EQ(out[1].text(), QStringLiteral("cccc"));
}

} // namespace corvane::splitter_test
