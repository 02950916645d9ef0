/*
 * Covers the operations that cut, trim and restyle rich text. Each test builds a text from
 * differently styled runs, applies one operation, and checks both the resulting characters and the
 * attributes at chosen positions. The second check matters because a cut made at a wrong offset
 * can still give plausible text with a neighbour's style. Positions count UTF-16 units, so
 * characters made of several units get a test of their own.
 */
#include "text/AttributedTextOps.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace corvane {
namespace {

// The two styles differ only in their bold and italic flags, so a mix-up between neighbouring runs
// shows up in a comparison.
const TextAttributes bold { TextFont { QStringLiteral("Inter"), 12, true, false }, {}, {}, false };
const TextAttributes italic { TextFont { QStringLiteral("Inter"), 12, false, true }, {}, {}, false };

// Drops the attributes so that a whole split can be compared with a list of strings in one step.
QStringList texts(const QList<AttributedText>& pieces)
{
    QStringList out;
    for (const AttributedText& piece : pieces) {
        out.append(piece.text());
    }
    return out;
}

// Splitting happens at each single space: "a", two spaces and "b" give three words with an empty
// one in the middle. Empty text gives one empty word, not an empty list, and a newline does not
// separate words.
TEST(AttributedTextTest, WordSplitKeepsEmptyWordsAndAttributes)
{
    AttributedText text(QStringLiteral("a"), bold);
    text.append(QStringLiteral("  "));
    text.append(QStringLiteral("b"), italic);
    const QList<AttributedText> words = splitAttributedString(text);
    ASSERT_EQ(texts(words), (QStringList { QStringLiteral("a"), QString(), QStringLiteral("b") }));
    EXPECT_EQ(words[0].attributesAt(0), bold);
    EXPECT_EQ(words[2].attributesAt(0), italic);

    EXPECT_EQ(texts(splitAttributedString(AttributedText())), QStringList { QString() });
    EXPECT_EQ(texts(splitAttributedString(AttributedText(QStringLiteral("a\nb c")))),
        (QStringList { QStringLiteral("a\nb"), QStringLiteral("c") }));
}

TEST(AttributedTextTest, SplitsStayAlignedPastSurrogatesAndCombiningMarks)
{
    // "e" + combining acute and an emoji with a skin tone: several UTF-16 units per character.
    AttributedText text(QStringLiteral(u"e\u0301t\u00E9 "), bold);
    // The emoji with its skin tone takes four units, so this run covers units 5 to 9 and "x" sits
    // at 9. An offset counted in visible characters would fall behind here and give later words
    // the wrong style.
    text.append(QStringLiteral(u"👍🏽x"), italic);
    text.append(QStringLiteral(" end"), bold);
    const QList<AttributedText> words = splitAttributedString(text);
    ASSERT_EQ(texts(words),
        (QStringList { QStringLiteral(u"e\u0301t\u00E9"), QStringLiteral(u"👍🏽x"), QStringLiteral("end") }));
    EXPECT_EQ(words[1].attributesAt(words[1].length() - 1), italic);
    EXPECT_EQ(words[2].attributesAt(0), bold);

    const QList<AttributedText> parts = componentsCustom(text, QStringLiteral(u"👍🏽"));
    ASSERT_EQ(texts(parts), (QStringList { QStringLiteral(u"e\u0301t\u00E9 "), QStringLiteral("x end") }));
    // The separator is removed, so the second part starts at "x" and must carry the style "x" had,
    // not that of the bold text after it.
    EXPECT_EQ(parts[1].attributesAt(0), italic);
}

TEST(AttributedTextTest, LineSplitDropsBlankLines)
{
    AttributedText text(QStringLiteral("  one \n\n\t"));
    text.append(QStringLiteral("two"), bold);
    const QList<AttributedText> lines = splitAttributedStringNewline(text);
    ASSERT_EQ(texts(lines), (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
    // The tab before "two" is unstyled. Seeing bold at position 0 shows that trimming moved the
    // attributes along with the characters.
    EXPECT_EQ(lines[1].attributesAt(0), bold);
}

TEST(AttributedTextTest, CodeSplitPrefixesFences)
{
    const AttributedText text(QStringLiteral("intro```code```outro"));
    const QList<AttributedText> pieces = splitAttributedStringCode(text);
    EXPECT_EQ(texts(pieces),
        (QStringList { QStringLiteral("intro"), QStringLiteral("```code"), QStringLiteral("```outro") }));
    // The empty pieces outside the two fences disappear. Inside the block the blank line also
    // cuts, using up one of the two newlines and leaving the other at the head of the second
    // piece.
    EXPECT_EQ(texts(splitAttributedStringCode(AttributedText(QStringLiteral("```a\n\nb```")))),
        (QStringList { QStringLiteral("```a"), QStringLiteral("\nb") }));
    EXPECT_TRUE(splitAttributedStringCode(AttributedText()).isEmpty());
}

TEST(AttributedTextTest, TrimAndFontSize)
{
    AttributedText text(QStringLiteral("\n  "));
    text.append(QStringLiteral("x"), bold);
    text.append(QStringLiteral("  \n"));
    const AttributedText trimmed = trimmedAttributedString(text);
    EXPECT_EQ(trimmed.text(), QStringLiteral("x"));
    EXPECT_EQ(trimmed.attributesAt(0), bold);

    // Text that is nothing but whitespace keeps its characters and loses its style, rather than
    // becoming empty.
    const AttributedText blank = trimmedAttributedString(AttributedText(QStringLiteral("   "), bold));
    EXPECT_EQ(blank.text(), QStringLiteral("   "));
    EXPECT_TRUE(blank.attributesAt(0).isPlain());

    AttributedText mixed(QStringLiteral("big"), bold);
    mixed.append(QStringLiteral(" plain"));
    const AttributedText resized = changeFontSize(mixed, 18);
    EXPECT_EQ(resized.attributesAt(0).font->pointSize, 18);
    EXPECT_TRUE(resized.attributesAt(0).font->bold);
    // Position 4 lies in " plain", which has no font. Resizing must not invent one there, nor
    // change the text passed in.
    EXPECT_TRUE(resized.attributesAt(4).isPlain());
    EXPECT_EQ(mixed.attributesAt(0).font->pointSize, 12);
}

TEST(AttributedTextTest, TrimmingACharacterSetKeepsInnerCharactersAndAttributes)
{
    auto digit = [](QChar c) {
        return c.isDigit();
    };
    AttributedText text(QStringLiteral("12"));
    text.append(QStringLiteral("a1b"), bold);
    text.append(QStringLiteral("34"));
    const AttributedText trimmed = attributedStringByTrimmingCharacterSet(text, digit);
    EXPECT_EQ(trimmed.text(), QStringLiteral("a1b"));
    EXPECT_EQ(trimmed.attributesAt(1), bold);
    // Unlike the whitespace trim above, a text made up entirely of trimmed characters does become
    // empty.
    EXPECT_TRUE(attributedStringByTrimmingCharacterSet(AttributedText(QStringLiteral("123")), digit).isEmpty());
}

TEST(AttributedTextTest, DiffIdFollowsContentAndAttributes)
{
    // Equal content in equal style must give equal ids even for separately built texts, and a
    // change to either one must change the id.
    EXPECT_EQ(AttributedText(QStringLiteral("w"), bold).diffId(), AttributedText(QStringLiteral("w"), bold).diffId());
    EXPECT_NE(AttributedText(QStringLiteral("w"), bold).diffId(), AttributedText(QStringLiteral("w"), italic).diffId());
    EXPECT_NE(AttributedText(QStringLiteral("w")).diffId(), AttributedText(QStringLiteral("v")).diffId());
}

} // namespace
} // namespace corvane
