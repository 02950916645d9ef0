/*
 * Checks how a message row's context passages become source cards and how the cached context is
 * kept among them. Cards are derived by extractFileNames from the Source line of a passage, while
 * the cached entry lives in the same contexts list, marked by a prefix, and has to stay out of
 * cards and displayable contexts. The row tests write through setCachedContext and setContexts,
 * then read the list, the cached value and the derived cards back.
 */
#include "chat/MessageRow.h"

#include <gtest/gtest.h>

namespace corvane::chat::test {

TEST(MessageRowCards, CardsFollowTheSourceLines)
{
    const struct
    {
        const char* name;
        QString passage;
        QString title;
        QString fileType;
        QString fullPath;
    } cases[] = {
        { "later source wins", QStringLiteral("text\nSource: /a/first.txt\nmore\nSource: /b/second.md"),
            QStringLiteral("second"), QStringLiteral("MD"), QStringLiteral("/b/second.md") },
        { "indented source", QStringLiteral("text\n\t  Source: /x/report.pdf"), QStringLiteral("report"),
            QStringLiteral("PDF"), QStringLiteral("/x/report.pdf") },
        { "www prefix only", QStringLiteral("t\nSource: https://www.example.com/page"), QStringLiteral("example.com"),
            QStringLiteral("Web"), QStringLiteral("https://www.example.com/page") },
        { "www inside the host stays", QStringLiteral("t\nSource: https://awww.example.com/"),
            QStringLiteral("awww.example.com"), QStringLiteral("Web"), QStringLiteral("https://awww.example.com/") },
        { "unparsable address", QStringLiteral("t\nSource: http://exa mple.com/%zz"), QStringLiteral("Web"),
            QStringLiteral("Web"), QStringLiteral("http://exa mple.com/%zz") },
        { "note with a title", QStringLiteral("t\nSource: Notes/Groceries/x-coredata://ABC/ICNote/p1"),
            QStringLiteral("Groceries"), QStringLiteral("Note"),
            QStringLiteral("Notes/Groceries/x-coredata://ABC/ICNote/p1") },
        { "bare note id", QStringLiteral("t\nSource: x-coredata://ABC/ICNote/p1"), QStringLiteral("Apple Note"),
            QStringLiteral("Note"), QStringLiteral("x-coredata://ABC/ICNote/p1") },
        { "several dots", QStringLiteral("t\nSource: /d/archive.tar.gz"), QStringLiteral("archive.tar"),
            QStringLiteral("GZ"), QStringLiteral("/d/archive.tar.gz") },
        { "no extension", QStringLiteral("t\nSource: /d/README"), QStringLiteral("README"), QStringLiteral("File"),
            QStringLiteral("/d/README") },
        { "CRLF lines", QStringLiteral("t\r\nSource: /d/w.docx\r\n"), QStringLiteral("w"), QStringLiteral("DOCX"),
            QStringLiteral("/d/w.docx") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ContextCardData> cards = extractFileNames({ c.passage });
        // Guards the indexing below; a failure here leaves the whole test, so later rows are not
        // run.
        ASSERT_EQ(cards.size(), 1);
        EXPECT_EQ(cards[0].title, c.title);
        EXPECT_EQ(cards[0].fileType, c.fileType);
        EXPECT_EQ(cards[0].fullPath, c.fullPath);
    }
}

TEST(MessageRowCards, PassagesWithoutSourceLeaveNoGapAndTheCachedEntryCountsForNothing)
{
    // The cached entry has a source line of its own, which would produce a card if the prefix were
    // not honoured.
    const QStringList contexts { cachedContextPrefix + QStringLiteral("whole prompt\nSource: /hidden.txt"),
        QStringLiteral("one\nSource: /a.txt"), QStringLiteral("no source here"),
        QStringLiteral("two\nSource: /b.txt") };

    const QList<ContextCardData> cards = extractFileNames(contexts);
    ASSERT_EQ(cards.size(), 2);
    // index numbers the cards from 1 without gaps, while originalIndex is the zero-based position
    // in the full list. The cached entry holds position 0 and the passage without a source
    // position 2, so the cards sit at 1 and 3.
    EXPECT_EQ(cards[0].index, 1);
    EXPECT_EQ(cards[0].originalIndex, 1);
    EXPECT_EQ(cards[1].index, 2);
    EXPECT_EQ(cards[1].originalIndex, 3);
    // Maps originalIndex to index, so position 3 is shown as number 2.
    EXPECT_EQ(buildContextDisplayIndices(contexts), (QHash<int, int> { { 1, 1 }, { 3, 2 } }));
}

TEST(MessageRowCards, PreviewDropsLabelsAndCutsAtUserPerceivedCharacters)
{
    // Exactly 120 characters is the longest preview that is kept without an ellipsis.
    const QString exact(120, u'a');
    EXPECT_EQ(
        extractFileNames({ QStringLiteral("Title: T\n") + exact + QStringLiteral("\nSource: /a") })[0].preview, exact);

    // 119 letters, then an emoji of several code points as the 120th character, then one more.
    const QString family = QStringLiteral("👨‍👩‍👧");
    // The preview keeps 119 letters plus the whole emoji, 120 characters in all, and replaces the
    // "c" with dots. Counting UTF-16 units would cut the emoji apart.
    const QString longer = QString(119, u'b') + family + u'c';
    EXPECT_EQ(extractFileNames({ longer + QStringLiteral("\nSource: /a") })[0].preview,
        QString(119, u'b') + family + QStringLiteral("..."));

    // Lines are trimmed, blank ones dropped and the rest joined with single spaces.
    EXPECT_EQ(extractFileNames({ QStringLiteral("  first \n\n second\nSource: /a") })[0].preview,
        QStringLiteral("first second"));
}

TEST(MessageRowCachedContext, KeepsOneEntryFirstAndReadsBackWhatWasWritten)
{
    MessageRow row;
    // Starts with two cached entries, one of them in the middle, to show that a write replaces
    // both and puts the new one first.
    row.contexts = { cachedContextPrefix + QStringLiteral("old 1"), QStringLiteral("p1"),
        cachedContextPrefix + QStringLiteral("old 2"), QStringLiteral("p2") };

    // Marker text inside the value must survive, so reading back may strip only the leading
    // prefix.
    const QString value = QStringLiteral("block that mentions __CACHED__: itself");
    row.setCachedContext(value);
    EXPECT_EQ(row.contexts, (QStringList { cachedContextPrefix + value, QStringLiteral("p1"), QStringLiteral("p2") }));
    EXPECT_EQ(row.cachedContext(), value);
    EXPECT_EQ(row.displayableContexts(), (QStringList { QStringLiteral("p1"), QStringLiteral("p2") }));

    // A null string removes the entry, and cachedContext() then holds no value rather than an
    // empty one.
    row.setCachedContext(QString());
    EXPECT_EQ(row.contexts, (QStringList { QStringLiteral("p1"), QStringLiteral("p2") }));
    EXPECT_FALSE(row.cachedContext().has_value());

    MessageRow onlyCached;
    onlyCached.setCachedContext(QStringLiteral("x"));
    EXPECT_TRUE(onlyCached.displayableContexts().isEmpty());
}

TEST(MessageRowCachedContext, SetContextsDerivesCards)
{
    MessageRow row;
    row.setContexts({ QStringLiteral("a\nSource: /one.txt") });
    ASSERT_EQ(row.contextsFormatted.size(), 1);
    row.setCachedContext(QStringLiteral("ctx\nSource: /cached.txt"));
    // Writing the cached entry leaves the cards as they were.
    EXPECT_EQ(row.contextsFormatted.size(), 1);
    // Even a fresh extraction finds one card, since the cached entry's source line is skipped.
    EXPECT_EQ(extractFileNames(row.contexts).size(), 1);
}

} // namespace corvane::chat::test
