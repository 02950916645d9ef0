/*
 * Checks how a stored passage becomes a reference card and in which order the cards are listed.
 * The body comes from the passage text, the name, path and kind from a Source line at its end, and
 * the number from a map keyed by the passage's position. Ordering returns positions and builds no
 * cards, so a blank passage is still listed although it yields no card.
 */
#include "chat/screen/ReferenceCards.h"

#include <gtest/gtest.h>

namespace corvane::chat {

TEST(ReferenceCardsTest, SourceLineGivesNameKindAndLeavesTheBody)
{
    // The source decides the kind: a web address gives Web, an x-coredata reference gives Note,
    // and a file gives its extension in capitals, or File without one. The name is the last piece
    // of the path, except that a note takes the folder before its reference, Launch in
    // Work/Plans/Launch, or a fixed name when there is none. Without a recognised source line,
    // name, path and kind stay empty.
    const struct
    {
        const char* name;
        QString passage;
        QString text;
        QString fileName;
        QString fullPath;
        QString kind;
    } cases[] = {
        { "local pdf", QStringLiteral("Revenue grew.\nSource: /home/ana/reports/q3.pdf"),
            QStringLiteral("Revenue grew."), QStringLiteral("q3.pdf"), QStringLiteral("/home/ana/reports/q3.pdf"),
            QStringLiteral("PDF") },
        { "web page", QStringLiteral("Docs.\nSource: https://example.com/guide/setup"), QStringLiteral("Docs."),
            QStringLiteral("setup"), QStringLiteral("https://example.com/guide/setup"), QStringLiteral("Web") },
        { "file without extension", QStringLiteral("Notes\nSource: /srv/data/README"), QStringLiteral("Notes"),
            QStringLiteral("README"), QStringLiteral("/srv/data/README"), QStringLiteral("File") },
        { "note in a folder", QStringLiteral("Idea\nSource: Work/Plans/Launch/x-coredata://A/ICNote/p1"),
            QStringLiteral("Idea"), QStringLiteral("Launch"),
            QStringLiteral("Work/Plans/Launch/x-coredata://A/ICNote/p1"), QStringLiteral("Note") },
        { "bare note reference", QStringLiteral("Idea\nSource: x-coredata://A/ICNote/p1"), QStringLiteral("Idea"),
            QStringLiteral("Apple Note"), QStringLiteral("x-coredata://A/ICNote/p1"), QStringLiteral("Note") },
        // Trailing blanks belong to no path; leading blanks make no source line.
        { "trailing blanks", QStringLiteral("Body\nSource: /a/b.txt   "), QStringLiteral("Body"),
            QStringLiteral("b.txt"), QStringLiteral("/a/b.txt"), QStringLiteral("TXT") },
        { "indented source line", QStringLiteral("Body\n  Source: /a/b.txt"), QStringLiteral("Body\n  /a/b.txt"), {},
            {}, {} },
        // Only the last source line counts; the earlier one stays in the body.
        { "two source lines", QStringLiteral("One\nSource: /a/first.md\nTwo\nSource: /a/second.csv"),
            QStringLiteral("One\nSource: /a/first.md\nTwo"), QStringLiteral("second.csv"),
            QStringLiteral("/a/second.csv"), QStringLiteral("CSV") },
        { "context label", QStringLiteral("Context 2: the text: more\nSource: /a/b.md"), QStringLiteral(" the text"),
            QStringLiteral("b.md"), QStringLiteral("/a/b.md"), QStringLiteral("MD") },
        // The stored source is the final line; one inside the text is the document's and names nothing.
        { "source line inside the text", QStringLiteral("Run:\nSource: /usr/bin/xterm\nthen restart"),
            QStringLiteral("Run:\n/usr/bin/xterm\nthen restart"), {}, {}, {} },
        { "plain colon", QStringLiteral("Note: keep this whole"), QStringLiteral("Note: keep this whole"), {}, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ReferenceCard> card = makeReferenceCard({ c.passage }, {}, 0);
        // The checks below dereference the card, so a missing one must stop the test here.
        ASSERT_TRUE(card.has_value());
        EXPECT_EQ(card->text, c.text);
        EXPECT_EQ(card->fileName, c.fileName);
        EXPECT_EQ(card->fileNameFullPath, c.fullPath);
        EXPECT_EQ(card->fileType, c.kind);
    }
}

TEST(ReferenceCardsTest, NumbersOrderAndBlankPassages)
{
    const QStringList passages = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" \n "),
        QStringLiteral("d"), QStringLiteral("e") };
    // Display numbers 3, 1, 2 list as 1, 2, 3; equal numbers keep their positions' order; a
    // position without a number counts as position + 1.
    const QHash<int, int> numbers { { 0, 3 }, { 1, 1 }, { 3, 2 }, { 4, 2 } };
    // By position the sort keys are 3, 1, 3, 2, 2. Position 2 has no number and counts as 2 + 1 =
    // 3, level with position 0, so it comes after it.
    EXPECT_EQ(referenceDisplayOrder(passages, numbers), (QList<int> { 1, 3, 4, 0, 2 }));
    EXPECT_EQ(makeReferenceCard(passages, {}, 4)->displayNumber, 5);
    EXPECT_EQ(makeReferenceCard(passages, numbers, 0)->displayNumber, 3);
    // A blank passage, a position past the end and a negative one give no card, so callers must
    // test the result before using it.
    EXPECT_FALSE(makeReferenceCard(passages, numbers, 2).has_value());
    EXPECT_FALSE(makeReferenceCard(passages, numbers, 5).has_value());
    EXPECT_FALSE(makeReferenceCard(passages, numbers, -1).has_value());

    // One and two digits share a side of 20; a third and a fourth digit add 6 each, giving 26 and
    // 32.
    EXPECT_EQ(referenceBadgeSide(7), 20);
    EXPECT_EQ(referenceBadgeSide(42), 20);
    EXPECT_EQ(referenceBadgeSide(123), 26);
    EXPECT_EQ(referenceBadgeSide(1234), 32);
}

} // namespace corvane::chat
