/*
 * Exercises the text view of the chat composer through its document, checking how mentions and
 * plain text are formatted after edits. Mentions are ordinary characters that carry a name
 * property, and the view reports them as runs and as rectangles to paint behind them. The tests
 * fill the view by cursor, by composed text with an inserted mention, or by paste, then read back
 * the character formats, the runs and the plain text.
 */
#include "ui/chat/composer/TokenTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace corvane::ui::test {

namespace token_text_view_test_detail {

// A cursor reports the format of the character before it, so the cursor goes one past the wanted
// index: for index 1 of "@Plan" it stands at 2 and reads the "P". The index must therefore lie
// below the document's character count.
QTextCharFormat formatAt(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace token_text_view_test_detail

using namespace token_text_view_test_detail;

TEST(CustomTextStorageTest, CharacterEditsAreNormalisedFormatEditsAreNot)
{
    TokenTextView view;
    QTextDocument* document = view.document();
    const QColor text = view.palette().color(QPalette::Text);

    // A mention in another font and white, as the mention editor writes it, beside plain text
    // that carries a background.
    QTextCursor cursor(document);
    QTextCharFormat mention;
    mention.setFontPointSize(30);
    mention.setForeground(Qt::white);
    mention.setBackground(Qt::yellow);
    mention.setProperty(tokenNameProperty, QStringLiteral("Plan"));
    cursor.insertText(QStringLiteral("@Plan"), mention);
    QTextCharFormat highlighted;
    highlighted.setBackground(Qt::green);
    cursor.insertText(QStringLiteral(" rest"), highlighted);

    // The insertion asked for size 30 and white. The view has put back its own 14 pixel font and
    // the palette's text colour, but left the name property alone.
    const QTextCharFormat token = formatAt(document, 1);
    EXPECT_EQ(token.stringProperty(tokenNameProperty), QStringLiteral("Plan"));
    EXPECT_EQ(token.font().pixelSize(), 14);
    EXPECT_EQ(token.foreground().color(), text);
    EXPECT_TRUE(token.hasProperty(QTextFormat::BackgroundBrush)); // a mention keeps its background
    // The document is now "@Plan rest": indexes 0 to 4 are the mention, 5 is the blank and 7 is
    // the "e", well inside the plain part.
    const QTextCharFormat plain = formatAt(document, 7);
    EXPECT_FALSE(plain.hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_FALSE(plain.hasProperty(tokenNameProperty));

    // A format applied without changing characters stays as applied.
    QTextCursor select(document);
    select.setPosition(6);
    // Positions 6 to 10 select "rest". Merging adds the background without touching the
    // characters, so no normalising takes place.
    select.setPosition(10, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setBackground(Qt::red);
    select.mergeCharFormat(bold);
    EXPECT_TRUE(formatAt(document, 7).hasProperty(QTextFormat::BackgroundBrush));

    // Typing one character inside that stretch removes the background from it alone.
    QTextCursor typing(document);
    typing.setPosition(8);
    // The typed character is given the red background on purpose, so its absence afterwards shows
    // that the view took it off. The "x" lands at index 8, between the "e" at 7 and the "s".
    typing.insertText(QStringLiteral("x"), formatAt(document, 7));
    EXPECT_FALSE(formatAt(document, 8).hasProperty(QTextFormat::BackgroundBrush));
    EXPECT_TRUE(formatAt(document, 7).hasProperty(QTextFormat::BackgroundBrush));

    const QList<chat::TokenRun> runs = view.tokenRuns();
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].length, 5);
    EXPECT_TRUE(runs[0].drawsBackground());
}

TEST(TokenTextViewTest, MentionsDrawOnlyWhereTheyHaveANameAndWrapIntoTwoBackgrounds)
{
    TokenTextView view;
    view.resize(400, 200);
    view.show();
    view.setComposedText(QStringLiteral("Run @wee"));
    // The unfinished "@wee" at the end is replaced by the full name and followed by two blanks.
    // That gives three runs: "Run ", the mention, and the blanks.
    ASSERT_TRUE(view.insertMention(QStringLiteral("Weekly Report")));
    EXPECT_EQ(view.plainText(), QStringLiteral("Run @Weekly Report  "));
    const QList<chat::TokenRun> runs = view.tokenRuns();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_TRUE(runs[1].drawsBackground());
    EXPECT_TRUE(runs[2].present);
    EXPECT_FALSE(runs[2].drawsBackground()); // the two blanks after it
    ASSERT_EQ(view.tokenRects().size(), 1);
    const QRectF rect = view.tokenRects().at(0);
    EXPECT_GT(rect.width(), 8);

    // Too narrow for the name on one line: one background per line.
    view.resize(110, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.tokenRects().size(), 2);

    view.setComposedText(QStringLiteral("no mention here"));
    // Without an "@" in the text there is nothing to complete, so the call returns false and
    // leaves the text as it was.
    EXPECT_FALSE(view.insertMention(QStringLiteral("Plan")));
    EXPECT_EQ(view.plainText(), QStringLiteral("no mention here"));
}

TEST(TokenTextViewTest, SameCharactersKeepTheContentAndPasteIsPlain)
{
    TokenTextView view;
    view.setComposedText(QStringLiteral("@p"));
    ASSERT_TRUE(view.insertMention(QStringLiteral("Plan")));
    // These are exactly the characters the insertion left behind. Setting them again must not
    // rebuild the document, or the mention would lose its name and its background.
    view.setComposedText(QStringLiteral("@Plan  "));
    ASSERT_FALSE(view.tokenRuns().isEmpty());
    EXPECT_TRUE(view.tokenRuns().at(0).drawsBackground());

    view.setComposedText(QString());
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b style='background:yellow'>bold</b>"));
    rich->setText(QStringLiteral("bold"));
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    QApplication::clipboard()->setMimeData(rich);
    view.paste();
    EXPECT_EQ(view.plainText(), QStringLiteral("bold"));
    QTextCursor cursor(view.document());
    cursor.setPosition(2);
    EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::BackgroundBrush));
}

} // namespace corvane::ui::test
