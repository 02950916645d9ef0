/*
 * Covers the kit's input side: integer parsing and validation, the text editors and fields, the
 * pickers, and a few size rules. The common thread is the direction of data: typing must emit a
 * signal, while a value set by the program must change the widget silently, so a two-way binding
 * does not loop. Keys are sent to the inner editor where a view wraps one. Signal counts, cursor
 * positions and pixel colours are then compared.
 */
#include "foundation/DebugLog.h"
#include "testing/DebugLogRecorder.h"
#include "ui/kit/IntFormatter.h"
#include "ui/kit/Pickers.h"
#include "ui/kit/TextFields.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace corvane::ui {
namespace {

TEST(IntFormatter, ParsesStrictSignedIntegers)
{
    // Each text goes through two readers. value is the strict parse of the finished text; partial
    // is the validator's verdict while typing. They differ on purpose for an empty text or a lone
    // sign: no number yet, but Intermediate, because more keys can still complete it.
    const struct
    {
        const char* name;
        QString text;
        std::optional<qint64> value;
        QValidator::State partial;
    } cases[] = {
        { "empty", QString(), std::nullopt, QValidator::Intermediate },
        { "zero", QStringLiteral("0"), 0, QValidator::Acceptable },
        { "leading zeros", QStringLiteral("007"), 7, QValidator::Acceptable },
        { "negative", QStringLiteral("-12"), -12, QValidator::Acceptable },
        { "plus", QStringLiteral("+5"), 5, QValidator::Acceptable },
        { "lone minus while typing", QStringLiteral("-"), std::nullopt, QValidator::Intermediate },
        { "lone plus while typing", QStringLiteral("+"), std::nullopt, QValidator::Intermediate },
        { "decimal", QStringLiteral("1.5"), std::nullopt, QValidator::Invalid },
        { "grouping blank", QStringLiteral("1 000"), std::nullopt, QValidator::Invalid },
        { "trailing letter", QStringLiteral("12a"), std::nullopt, QValidator::Invalid },
        { "sign then letter", QStringLiteral("-a"), std::nullopt, QValidator::Invalid },
        { "two signs", QStringLiteral("--1"), std::nullopt, QValidator::Invalid },
        { "maximum", QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max(),
            QValidator::Acceptable },
        { "one above the maximum", QStringLiteral("9223372036854775808"), std::nullopt, QValidator::Invalid },
        { "minimum", QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min(),
            QValidator::Acceptable },
        { "one below the minimum", QStringLiteral("-9223372036854775809"), std::nullopt, QValidator::Invalid },
        { "Arabic-Indic digits", QString::fromUtf8("\u0661\u0662"), std::nullopt, QValidator::Invalid },
    };
    IntFormatter formatter;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(parseStrictInt64(test.text), test.value);
        // validate() takes its text and position by non-const reference, so the const table entry
        // has to be copied first.
        QString text = test.text;
        int position = int(text.size());
        EXPECT_EQ(formatter.validate(text, position), test.partial);
    }
    // The type inside the QVariant decides: a qint64 is formatted, while the string "42" and an
    // empty variant give nullopt even though the string looks like a number.
    EXPECT_EQ(formatInteger(QVariant(qint64(-42))), QStringLiteral("-42"));
    EXPECT_EQ(formatInteger(QVariant(QStringLiteral("42"))), std::nullopt);
    EXPECT_EQ(formatInteger(QVariant()), std::nullopt);
}

TEST(IntFormatter, ANegativeNumberCanBeTypedSignFirst)
{
    QLineEdit field;
    field.setValidator(new IntFormatter(&field));
    // The minus is accepted because a lone sign is Intermediate. The a would make "-4a", which is
    // Invalid, so the line edit refuses that key and the 2 follows the 4.
    QTest::keyClicks(&field, QStringLiteral("-4a2"));
    EXPECT_EQ(field.text(), QStringLiteral("-42"));
}

TEST(TextEditorLumenoView, BindsBothWaysWithoutEchoAndKeepsItsSize)
{
    TextEditorLumenoView editor(QStringLiteral("start"));
    QSignalSpy edits(&editor, &TextEditorLumenoView::stringEdited);
    EXPECT_EQ(editor.size(), QSize(582, 44));

    // A value set by the program replaces the text without emitting stringEdited; an echo here
    // would send the binding its own value back.
    editor.setString(QStringLiteral("from outside"));
    EXPECT_EQ(editor.string(), QStringLiteral("from outside"));
    EXPECT_EQ(edits.count(), 0);

    // The cursor goes to the end first so that the typed letters follow the existing text. Two
    // keys give two signals, and the last one carries the whole text, not just the new letter.
    editor.editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor.editor(), QStringLiteral("ab"));
    ASSERT_EQ(edits.count(), 2);
    EXPECT_EQ(edits.last().at(0).toString(), QStringLiteral("from outsideab"));

    // The same text from outside leaves the cursor where the user had it.
    const int cursor = editor.editor()->textCursor().position();
    editor.setString(QStringLiteral("from outsideab"));
    EXPECT_EQ(editor.editor()->textCursor().position(), cursor);

    // Twenty lines of forty letters are far more than fits in 44 pixels; the view must keep its
    // size and not grow with its content.
    editor.setString(QString(40, u'x').append(u'\n').repeated(20));
    EXPECT_EQ(editor.size(), QSize(582, 44));
}

TEST(TextEditorLumenoView, BackgroundIsOptionalAndTheBorderAlwaysDrawn)
{
    TextEditorLumenoView withBackground(QString(), true);
    TextEditorLumenoView withoutBackground(QString(), false);
    const QImage filled = withBackground.grab().toImage();
    const QImage bare = withoutBackground.grab().toImage();
    // The middle differs (background or not); without a background only the border stands out
    // from the surface.
    EXPECT_NE(filled.pixelColor(300, 22), bare.pixelColor(300, 22));
    // The corner pixel stands for the surface. The middle must equal it, while a pixel on the top
    // edge and one on the left edge must differ from the middle.
    EXPECT_EQ(bare.pixelColor(300, 22), bare.pixelColor(0, 0));
    EXPECT_NE(bare.pixelColor(300, 0), bare.pixelColor(300, 22));
    EXPECT_NE(bare.pixelColor(0, 22), bare.pixelColor(300, 22));
}

TEST(KitTextFields, DebugLinesNeverCarryTheUsersText)
{
    // Tracing is switched on before the views exist, so that their debug lines reach the recorder.
    // The last expectation looks for an "edited" line; without it, an empty log would pass the
    // three absence checks.
    setTraceAllowed(QStringLiteral("on"));
    test::DebugLogRecorder log;
    {
        TextEditorLumenoView editor;
        QTest::keyClicks(editor.editor(), QStringLiteral("secretdraft"));
        FancyTextField title;
        QTest::keyClicks(&title, QStringLiteral("privatetitle"));
        BoundPicker picker;
        picker.setItems(toneChoices({ QStringLiteral("mytonename") }));
        picker.show();
        QTest::keyClick(&picker, Qt::Key_Home);
        Q_EMIT picker.activated(0);
    }
    // Read after the block has closed, so lines written while the views are destroyed are searched
    // as well.
    const std::string logged = log.text();
    setTraceAllowed(QString());
    EXPECT_EQ(logged.find("secretdraft"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("privatetitle"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("mytonename"), std::string::npos) << logged;
    EXPECT_NE(logged.find("TextEditorLumenoView edited"), std::string::npos) << logged;
}

TEST(FancyTextField, TakesFocusOnceWhenShownEmptyAndWritesEveryKeystroke)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* title = new FancyTextField(&window);
    title->move(0, 40);
    QSignalSpy edits(title, &QLineEdit::textEdited);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Focus can arrive on a later turn of the event loop, so this polls instead of checking once.
    QTRY_VERIFY(title->hasFocus());

    QTest::keyClicks(title, QStringLiteral("abc"));
    EXPECT_EQ(edits.count(), 3);

    // Cleared and left: later updates do not steal focus back.
    title->setTitle(QString());
    other->setFocus();
    title->setTitle(QString());
    // Gives a queued focus request the chance to run; without this, the check below could pass too
    // early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());

    title->setTitle(QStringLiteral("From outside"));
    EXPECT_EQ(title->text(), QStringLiteral("From outside"));
    // Still 3 from the typing of "abc": setTitle() changes the text, but QLineEdit emits
    // textEdited for user edits and not for setText().
    EXPECT_EQ(edits.count(), 3);
}

TEST(FocusableTextField, GrowsFromOneLineToThreeAndKeepsReturnForTheWindow)
{
    FocusableTextField field(QStringLiteral("Ask anything"));
    field.resize(300, field.height());
    field.show();
    EXPECT_EQ(field.height(), 22);
    QSignalSpy returns(&field, &FocusableTextField::returnPressed);

    // A plain Return is reported through the signal and inserts nothing. With Alt held, it becomes
    // a line break in the text, and the field grows past its one-line height of 22.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(field.toPlainText(), QString());

    QTest::keyClicks(&field, QStringLiteral("one"));
    QTest::keyClick(&field, Qt::Key_Return, Qt::AltModifier);
    QTest::keyClicks(&field, QStringLiteral("two"));
    EXPECT_EQ(field.toPlainText(), QStringLiteral("one\ntwo"));
    EXPECT_GT(field.height(), 22);

    field.setPlainTextKeepingCursor(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    // 66 is three lines of 22; the eight lines set here must not push the field beyond that.
    EXPECT_EQ(field.height(), 66);

    QTextCursor cursor = field.textCursor();
    // Position 2 is just before the "2". The shorter text still has five characters, so the
    // position stays valid and must survive the replacement.
    cursor.setPosition(2);
    field.setTextCursor(cursor);
    field.setPlainTextKeepingCursor(QStringLiteral("1\n2\n3"));
    EXPECT_EQ(field.textCursor().position(), 2);
}

TEST(Pickers, FillingNeverWritesASelectionAndChoicesKeepTheirOrder)
{
    EXPECT_EQ(toneChoices({}),
        (QStringList { QStringLiteral("Professional"), QStringLiteral("Casual"), QStringLiteral("Friendly") }));
    // The given names come first in their own order, then the three built-in ones. A name found in
    // both, like Casual, is listed twice and not merged.
    EXPECT_EQ(toneChoices({ QStringLiteral("Casual"), QStringLiteral("Pirate") }),
        (QStringList { QStringLiteral("Casual"), QStringLiteral("Pirate"), QStringLiteral("Professional"),
            QStringLiteral("Casual"), QStringLiteral("Friendly") }));
    // Names beginning with xauto are dropped whatever their case. "Project xauto" stays, because
    // the word is not at its start.
    EXPECT_EQ(brainChoices({ QStringLiteral("Work"), QStringLiteral("XAuto Import"), QStringLiteral("xauto-temp"),
                  QStringLiteral("Project xauto") }),
        (QStringList { QStringLiteral("Work"), QStringLiteral("Project xauto") }));

    BoundPicker picker;
    QSignalSpy chosen(&picker, &BoundPicker::selectionChosen);
    // The selection is set before the list is filled and matches no item. The picker shows nothing
    // (index -1) but keeps the stored value, and filling must not report a choice the user never
    // made.
    picker.setSelection(QStringLiteral("Not there"));
    picker.setItems(toneChoices({}));
    EXPECT_EQ(picker.currentIndex(), -1);
    EXPECT_EQ(picker.selection(), QStringLiteral("Not there"));
    EXPECT_EQ(chosen.count(), 0);

    picker.setSelection(QStringLiteral("Casual"));
    // The items are now Mine, Professional, Casual, Friendly, so the picker has to find Casual by
    // its text at index 2.
    picker.setItems(toneChoices({ QStringLiteral("Mine") }));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Casual"));
    EXPECT_EQ(chosen.count(), 0);
}

TEST(TextEditorView, EditsThroughItsPaddedBoxAndDrawsNoPlaceholder)
{
    TextEditorView editor(QString(), QStringLiteral("Instructions"));
    editor.resize(300, 120);
    QSignalSpy edits(&editor, &TextEditorLumenoView::stringEdited);
    EXPECT_TRUE(editor.editor()->placeholderText().isEmpty()) << "the label is kept, not drawn";
    EXPECT_EQ(editor.label(), QStringLiteral("Instructions"));
    editor.show();
    // The inner editor sits 8 pixels in from each side: 300 - 16 = 284 wide and 120 - 16 = 104
    // high.
    EXPECT_EQ(editor.editor()->geometry(), QRect(8, 8, 284, 104));
    QTest::keyClicks(editor.editor(), QStringLiteral("be brief"));
    EXPECT_EQ(edits.count(), 8);
    EXPECT_EQ(editor.string(), QStringLiteral("be brief"));

    TextEditorView bare(QString(), QString(), false);
    bare.resize(300, 120);
    editor.editor()->clear();
    // The pixel at (150, 4) lies in the 8 pixel padding above the inner editor, so it shows the
    // view's own background and no text.
    EXPECT_NE(editor.grab().toImage().pixelColor(150, 4), bare.grab().toImage().pixelColor(150, 4));
}

TEST(TextEditorViewNew, ShowsItsLabelUntilTyped)
{
    TextEditorViewNew field(QString(), QStringLiteral("Name"));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Name"));
    QTest::keyClicks(&field, QStringLiteral("Ada"));
    EXPECT_EQ(field.text(), QStringLiteral("Ada"));
}

TEST(CorvaneSecondaryStyleButton, ALongLabelStopsAt188)
{
    // Two hundred wide letters need far more than 188 pixels, so the size hint has to stop at the
    // cap; a short label keeps its smaller natural width.
    CorvaneSecondaryStyleButton longer(QString(200, u'w'));
    EXPECT_EQ(longer.sizeHint().width(), 188);
    CorvaneSecondaryStyleButton shorter(QStringLiteral("OK"));
    EXPECT_LT(shorter.sizeHint().width(), 100);
    QLineEdit field;
    applyCorvaneTextFieldStyle(&field);
    EXPECT_GE(field.minimumWidth(), 250);
}

} // namespace
} // namespace corvane::ui
