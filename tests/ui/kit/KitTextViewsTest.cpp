/*
 * Exercises the kit's text and hover views: scrolling and growing editors, the chat title bar,
 * error notices, measured and rich text, and hover tints with popovers. Pure calculations are
 * checked through static functions with tables of values, while the widgets are driven by key,
 * mouse and hover events. Some results arrive on a later turn of the event loop, and those checks
 * wait with processEventsUntil. Where a view must be exposed before it is measured or grabbed, the
 * test shows it and waits for its window first.
 */
#include "foundation/NotificationCenter.h"
#include "text/AttributedTextOps.h"
#include "ui/kit/ErrorViews.h"
#include "ui/kit/ExpandableEditors.h"
#include "ui/kit/HoverViews.h"
#include "ui/kit/MultilineTextViews.h"
#include "ui/kit/ScrollViewController.h"
#include "ui/kit/TitleBarView.h"
#include "ui/theme/NamedColors.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

TEST(ScrollViewControllerTest, TheScrollerShowsOnlyForTextTallerThanTheBox)
{
    TextAttributes red;
    red.foreground = TextColor::fromRgb(0xff0000);
    AttributedText shortText(QStringLiteral("One line."), red);
    ScrollViewController fits(shortText);
    fits.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fits));
    EXPECT_FALSE(fits.showsVerticalScroller());
    EXPECT_GE(fits.width(), 400);
    EXPECT_LE(fits.width(), 500);
    EXPECT_TRUE(fits.textView()->isReadOnly());
    EXPECT_TRUE(fits.textView()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The colour is read back from the first text fragment, which shows that the attributes of the
    // source text (0xff0000) survive the conversion into the document.
    const QTextBlock first = fits.textView()->document()->firstBlock();
    EXPECT_EQ(first.blockFormat().lineHeight(), 10);
    EXPECT_EQ(first.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0)) << "colours stay";

    QString many;
    for (int i = 0; i < 80; ++i) {
        many += QStringLiteral("Line %1\n").arg(i);
    }
    ScrollViewController tall { AttributedText(many) };
    // Asks for far more room than the view may take. The height must stay at 500 or less, which
    // leaves the 80 lines taller than the box and brings up the scroller.
    tall.resize(2000, 2000);
    tall.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tall));
    EXPECT_TRUE(tall.showsVerticalScroller());
    EXPECT_LE(tall.height(), 500);
}

TEST(TextEditorExpandableTest, HeightGrowsByLinesUpToItsCap)
{
    // The results fit steps of 50 per started line, capped at 300: 250 over 100 needs three lines,
    // so 150, and 650 needs seven, so 350 is cut to 300. A current height of 150 is kept although
    // one line would do. An editor width of 0 gives the cap instead of a division by zero, and an
    // empty text gives 0.
    const struct
    {
        qreal stringWidth;
        qreal editorWidth;
        int current;
        int expected;
    } cases[] = {
        { 80, 100, 0, 50 },
        { 250, 100, 0, 150 },
        { 650, 100, 0, 300 },
        { 80, 100, 150, 150 },
        { 10, 0, 0, 300 },
        { 0, 100, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stringWidth);
        EXPECT_EQ(TextEditorExpandable::heightForText(c.stringWidth, c.editorWidth, c.current), c.expected);
    }
}

TEST(TextEditorExpandableTest, EditsMirrorTheInputWipeBlanksAndClearOnRequest)
{
    TextEditorExpandable editor;
    editor.resize(300, 100);
    editor.show();
    QStringList mirrored;
    // Collects what the editor reports, so the end of the test can check that a requested clear is
    // mirrored too, not just typed text.
    QObject::connect(&editor, &TextEditorExpandable::inputMessageChanged,
        [&mirrored](const QString& text) { mirrored.append(text); });
    EXPECT_FALSE(editor.isPlaceholderShown()) << "no placeholder before the input was committed";

    QTest::keyClicks(editor.editor(), QStringLiteral("hi"));
    EXPECT_EQ(editor.inputMessage(), QStringLiteral("hi"));
    EXPECT_TRUE(editor.messageCommitted());
    EXPECT_GT(editor.textFieldHeight(), 0);
    // The inner editor is 20 pixels taller than the measured text height; the two values must move
    // together.
    EXPECT_EQ(editor.editor()->height(), editor.textFieldHeight() + 20);
    EXPECT_FALSE(editor.isPlaceholderShown());

    // The same empty text that had no placeholder at the start now shows one, because the input
    // has been committed in between.
    editor.editor()->clear();
    EXPECT_EQ(editor.textFieldHeight(), 0);
    EXPECT_TRUE(editor.isPlaceholderShown());

    // The three spaces arrive as separate keys. The text must end up empty and the height back at
    // 0, as if nothing had been typed.
    QTest::keyClicks(editor.editor(), QStringLiteral("   "));
    EXPECT_EQ(editor.string(), QString()) << "blanks alone are wiped";
    EXPECT_EQ(editor.inputMessage(), QString());
    EXPECT_EQ(editor.textFieldHeight(), 0);

    editor.takeInputMessage(QStringLiteral("draft"));
    // Passing false is not a request to clear, so the draft has to stay; passing true empties both
    // the editor and the mirrored message.
    editor.setEmptyInput(false);
    EXPECT_EQ(editor.string(), QStringLiteral("draft"));
    editor.setEmptyInput(true);
    EXPECT_EQ(editor.string(), QString());
    EXPECT_EQ(mirrored.last(), QString());
}

TEST(TextAreaExpandableTest, OutsideTextReplacesOnceAndEveryEditIsReported)
{
    TextAreaExpandable area;
    QStringList edits;
    QObject::connect(&area, &TextAreaExpandable::textEdited, [&edits](const QString& text) { edits.append(text); });
    // Text from outside must reach the inner editor without coming back through textEdited, or a
    // binding would see its own value as a user edit.
    area.setText(QStringLiteral("abc"));
    EXPECT_EQ(area.editor()->toPlainText(), QStringLiteral("abc"));
    EXPECT_TRUE(edits.isEmpty()) << "text set from outside is not an edit";
    area.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(area.editor(), QStringLiteral("d"));
    // One key, one report, and it holds the full text "abcd". The text set before must not appear
    // in the list.
    EXPECT_EQ(edits, QStringList { QStringLiteral("abcd") });
    EXPECT_EQ(area.text(), QStringLiteral("abcd"));
    const int caret = area.editor()->textCursor().position();
    area.setText(QStringLiteral("abcd"));
    EXPECT_EQ(area.editor()->textCursor().position(), caret) << "the same text leaves the caret alone";
}

TEST(TitleBarViewTest, FollowsTheChatThroughNotifications)
{
    // Declared before the title bars, which receive its address, so it is destroyed after them.
    NotificationCenter center;
    TitleBarView empty(QSize(200, 24), {}, &center);
    EXPECT_EQ(empty.menuButton()->count(), 0);
    EXPECT_EQ(empty.menuButton()->currentIndex(), -1);

    TitleBarView bar(QSize(200, 24), { QStringLiteral("GPT"), QStringLiteral("Claude") }, &center);
    // The menu starts 12 pixels from the left and still has the full requested size of 200 by 24.
    EXPECT_EQ(bar.menuButton()->geometry(), QRect(12, 0, 200, 24));
    EXPECT_EQ(bar.menuButton()->currentIndex(), 0);
    // Posted twice on purpose: a single removeEnable must enable the menu again, so the disabled
    // state is a plain flag and not a count.
    center.post(QStringLiteral("ChatInitiated"));
    center.post(QStringLiteral("ChatInitiated"));
    EXPECT_FALSE(bar.menuButton()->isEnabled());
    center.post(QStringLiteral("removeEnable"));
    EXPECT_TRUE(bar.menuButton()->isEnabled());
    center.post(QStringLiteral("updateMenuUI"), QStringLiteral("Claude"));
    EXPECT_EQ(bar.menuButton()->currentText(), QStringLiteral("Claude"));
    // The payload is a number and not a model name, so the menu leaves "Claude" and shows its
    // fixed fallback text.
    center.post(QStringLiteral("updateMenuUI"), 42);
    EXPECT_EQ(bar.menuButton()->currentText(), QStringLiteral("Eroor"));
}

TEST(ErrorViewsTest, TheMigrationNoticeNamesItsEditionsVersionAndOffersNoInstallerOfAnotherSystem)
{
    // Runs the notice for both editions; the flag selects the version in the message, 2.83 for
    // true and 9.36 for false.
    for (const bool tovalo : { false, true }) {
        SCOPED_TRACE(tovalo);
        MordernErrorView view(tovalo);
        const QString version = tovalo ? QStringLiteral("2.83") : QStringLiteral("9.36");
        EXPECT_EQ(view.message(),
            QStringLiteral("To have your Duzev Arizis migrated, first open them once in the ") + version
                + QStringLiteral(" version on the computer that made them: that version cannot be installed on this "
                                 "computer."));
        // findChildren searches the whole widget tree, so an additional button nested anywhere in
        // the view would be counted too.
        const QList<QAbstractButton*> buttons = view.findChildren<QAbstractButton*>();
        ASSERT_EQ(buttons.size(), 1) << "only the skip button";
        EXPECT_EQ(buttons.first(), view.skipButton());
        EXPECT_EQ(view.skipButton()->text(), QStringLiteral("Skip"));
        bool skipped = false;
        QObject::connect(&view, &MordernErrorView::skipRequested, [&skipped] { skipped = true; });
        QTest::mouseClick(view.skipButton(), Qt::LeftButton);
        EXPECT_FALSE(skipped) << "the skip runs on a later turn of the event loop";
        EXPECT_TRUE(processEventsUntil([&] { return skipped; }));

        if (!tovalo) {
            view.resize(480, 300);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
            // mkpath creates missing parent folders and also succeeds when the folder already
            // exists, so repeated runs work.
            QDir().mkpath(folder);
            corvane::test::view_checks::checkedShot(&view, folder + QStringLiteral("/migration-notice.png"));
        }
    }
    ErrorMessageView pill(QStringLiteral("<b>not bold</b>"));
    // The label is found by its object name, so renaming it in the view makes this lookup return
    // null and stops the test at the assertion.
    auto* text = pill.findChild<QLabel*>(QStringLiteral("errorMessage"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
}

TEST(MultilineTextViewsTest, TheFieldMeasuresItselfAndFadesItsPlaceholder)
{
    // The height is the used height plus the inset, rounded up to whole pixels: 31.2 + 5 = 36.2
    // gives 37, while an exact 20 stays 20. Rounding down would cut off the last line.
    const struct
    {
        qreal used;
        qreal inset;
        int height;
    } cases[] = { { 31.2, 0, 32 }, { 31.2, 5, 37 }, { 20, 0, 20 } };
    for (const auto& c : cases) {
        EXPECT_EQ(MultilineTextField::measuredHeight(c.used, c.inset), c.height);
    }
    QFont font;
    font.setPointSize(13);
    MultilineTextField empty(QStringLiteral("Nothing yet"), QString(), font);
    EXPECT_DOUBLE_EQ(empty.placeholderOpacity(), 0.3);
    EXPECT_EQ(empty.dynamicHeight(), 13) << "the height starts at the font's size";

    QString lines;
    for (int i = 0; i < 6; ++i) {
        lines += QStringLiteral("line %1\n").arg(i);
    }
    MultilineTextField filled(QStringLiteral("Nothing yet"), lines, font);
    EXPECT_DOUBLE_EQ(filled.placeholderOpacity(), 0.0);
    EXPECT_TRUE(filled.textView()->isReadOnly());
    filled.resize(300, 20);
    filled.show();
    // The measured height arrives through the event loop, so the test waits for it. The field was
    // resized to 20, and with six lines of text it must grow past 60 by itself and take the
    // measured height as its own.
    EXPECT_TRUE(processEventsUntil([&] { return filled.dynamicHeight() > 60; }));
    EXPECT_EQ(filled.height(), filled.dynamicHeight());
}

TEST(MultilineTextViewsTest, RichTextIsCutAtFencesAndPlainPiecesReadAsMarkdown)
{
    // Two fences cut this text into three pieces: "**bold** words", "**literal**" and an empty one
    // after the closing fence. The middle piece carries a font of its own, so its asterisks must
    // stay as typed, while the first piece is read as Markdown and loses them.
    AttributedText text(QStringLiteral("**bold** words```"));
    TextAttributes mono;
    mono.font = TextFont { QStringLiteral("Monospace"), 12, false, false };
    text.append(QStringLiteral("**literal**"), mono);
    text.append(QStringLiteral("```"));
    AttributedTextView view(text);
    ASSERT_EQ(view.separatedAttributedString().size(), 3);
    EXPECT_EQ(view.separatedAttributedString()[1].text(), QStringLiteral("**literal**"));
    EXPECT_TRUE(view.separatedAttributedString()[2].isEmpty());
    ASSERT_EQ(view.rows().size(), 3);
    // Looks into the HTML of the row: bold has to arrive as a font weight, not as leftover
    // asterisks.
    EXPECT_TRUE(view.rows()[0]->text().contains(QStringLiteral("font-weight:700")))
        << view.rows()[0]->text().toStdString();
    EXPECT_FALSE(view.rows()[0]->text().contains(QStringLiteral("**")));
    EXPECT_TRUE(view.rows()[1]->text().contains(QStringLiteral("**literal**")));
    EXPECT_TRUE(view.rows()[2]->text().isEmpty());
    // A text that is just the separator gives two empty pieces, one on each side, so empty pieces
    // are kept and not skipped.
    EXPECT_EQ(componentsCustom(AttributedText(QStringLiteral("```")), QStringLiteral("```")).size(), 2);
    // Each emoji takes two UTF-16 units, so the fence starts at index 3 and the second piece at
    // index 6. A cut that counted characters instead of units would split a pair.
    const QList<AttributedText> emoji
        = componentsCustom(AttributedText(QStringLiteral(u"a😀```😀b")), QStringLiteral("```"));
    ASSERT_EQ(emoji.size(), 2);
    EXPECT_EQ(emoji[0].text(), QStringLiteral(u"a😀"));
    EXPECT_EQ(emoji[1].text(), QStringLiteral(u"😀b"));
}

// Fills itself with pure white, so the colour grabbed from a tinted view is the tint itself and
// can be compared exactly.
class WhiteBlock : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// Sends the enter or leave event straight to the widget, so the test does not depend on where the
// real pointer is. sendEvent delivers at once: the widget has handled the event when this returns.
void hover(QWidget& widget, bool in)
{
    if (in) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&widget, &leave);
    }
}

TEST(HoverViewsTest, WhiteContentTakesTheTintOfTheHoverState)
{
    const AdaptiveColor hoverTint = AdaptiveColor::fixed(QColor(0, 128, 255));
    const AdaptiveColor normalTint = AdaptiveColor::fixed(QColor(255, 0, 0));
    auto* block = new WhiteBlock;
    // The fixed 20 by 20 size puts the sampled pixel (10, 10) in the middle of the block.
    block->setFixedSize(20, 20);
    HoverableView view(block, hoverTint, normalTint, std::nullopt);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    hover(view, false); // the window may open under the pointer
    const QColor resting = view.grab().toImage().pixelColor(10, 10);
    EXPECT_EQ(resting, QColor(255, 0, 0));
    hover(view, true);
    EXPECT_TRUE(view.isHovered());
    const QColor hovered = view.grab().toImage().pixelColor(10, 10);
    EXPECT_EQ(hovered, QColor(0, 128, 255));
    hover(view, false);
    EXPECT_EQ(view.currentTint(), QColor(255, 0, 0));

    // With no tints given, the resting tint falls back to the inactive text colour at half its
    // alpha; the tolerance of 0.01 allows for rounding of the stored alpha.
    HoverableView defaults(new WhiteBlock, std::nullopt);
    EXPECT_NEAR(defaults.currentTint().alphaF(), AssetColor::nonActiveTextLumeno().current().alphaF() * 0.5, 0.01);
}

TEST(HoverViewsTest, ThePopoverShowsExactlyWhileHoveredAndAClickActsOnce)
{
    HoverPopoverButton button(QStringLiteral("Copy this hint"), 12, Qt::BottomEdge, new QLabel(QStringLiteral("?")));
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    EXPECT_FALSE(button.isPopoverShown());
    hover(button, true);
    EXPECT_TRUE(button.isPopoverShown());
    EXPECT_EQ(button.popoverText()->text(), QStringLiteral("Copy this hint"));
    EXPECT_TRUE(button.popoverText()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Clicked while the popover is open: the press has to reach the button and count once, and not
    // be used up by closing the popover.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    hover(button, false);
    EXPECT_FALSE(button.isPopoverShown());
}

} // namespace
} // namespace corvane::ui
