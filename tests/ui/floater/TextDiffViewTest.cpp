/*
 * Checks the view that merges an old and a new text into one read-only comparison, and the button
 * and icon tinting used beside it. getDiff finds the changes, TextDiffView renders them over the
 * old text, and the tests read the result back as character formats or as pixels of a shown
 * window. The theme belongs to the whole application, so the test that switches it ends by
 * applying the light look again.
 */
#include "ui/floater/TextDiffView.h"

#include "ui/floater/CustomButton.h"
#include "ui/floater/NonActivatingPanel.h"
#include "ui/kit/IconButtons.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include "testing/AppearanceReading.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace corvane::ui {
namespace {

// The look of each word of the shown comparison, by its characters.
QTextCharFormat formatOf(const QTextEdit& view, const QString& word)
{
    const QString text = view.toPlainText();
    const qsizetype at = text.indexOf(word);
    // A missing word is reported but does not stop the helper: at is then -1, and the cursor lands
    // on position 0.
    EXPECT_GE(at, 0) << word.toStdString();
    QTextCursor cursor(view.document());
    // charFormat() describes the character before the cursor, hence the step past the word's first
    // letter. In "We has have a big dog today", "has" starts at 3, so the cursor goes to 4 and
    // reads the format of its "h".
    cursor.setPosition(static_cast<int>(at) + 1);
    return cursor.charFormat();
}

TEST(TextDiffView, ColoursEachKindOfChange)
{
    const QString oldText = QStringLiteral("We has a **big** dog today");
    const QString newText = QStringLiteral("We have a **big** dog");
    TextDiffView view(oldText, getDiff(oldText, newText));
    QTextEdit& text = *view.textView();
    EXPECT_TRUE(text.isReadOnly());
    // Removed words stay in the text: "has" stands before its replacement "have", and "today" is
    // kept though the new text lacks it. The asterisks are gone because they became the bold look
    // of "big".
    EXPECT_EQ(text.toPlainText(), QStringLiteral("We has have a big dog today"));

    const QTextCharFormat removed = formatOf(text, QStringLiteral("has"));
    EXPECT_TRUE(removed.fontStrikeOut());
    EXPECT_EQ(removed.foreground().color(), QColor(0xC6, 0x28, 0x28));
    EXPECT_EQ(formatOf(text, QStringLiteral("have")).foreground().color(), QColor(0x7E, 0x57, 0xC2));
    EXPECT_FALSE(formatOf(text, QStringLiteral("have")).fontStrikeOut());
    EXPECT_TRUE(formatOf(text, QStringLiteral("today")).fontStrikeOut());
    EXPECT_TRUE(formatOf(text, QStringLiteral("big")).font().bold()) << "a word keeps its own look";
    EXPECT_FALSE(formatOf(text, QStringLiteral("dog")).fontStrikeOut());

    // Nothing is removed here, so "sleeps" is a pure insertion and has another colour than "have",
    // which replaced a word.
    const QString inserted = QStringLiteral("We a dog");
    TextDiffView additions(inserted, getDiff(inserted, QStringLiteral("We a dog sleeps")));
    EXPECT_EQ(formatOf(*additions.textView(), QStringLiteral("sleeps")).foreground().color(), QColor(0x4C, 0xAF, 0x50));
}

TEST(TextDiffView, TheCloseButtonClosesItsOwnWindowOnly)
{
    NonActivatingPanel other;
    other.show();
    NonActivatingPanel window;
    // The window lives on the stack, so Qt must not delete it on closing. It also has to exist
    // still when its visibility is read after the click.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* view = new TextDiffView(QStringLiteral("one two"), getDiff(QStringLiteral("one two"), QStringLiteral("one")));
    window.setContentView(view);
    window.resize(250, 150);
    window.show();
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(other.isVisible());
}

TEST(TextDiffView, TheLightAndTheDarkLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    QImage shots[2];
    const QString oldText = QStringLiteral("The quick brown fox jumps over the lazy dog near the river bank");
    const QString newText = QStringLiteral("The quick red fox leaps over the lazy dog by the river bank at dusk");
    for (bool dark : { false, true }) {
        // Applied before the window is built, so this loop covers views created in each look; the
        // switch of a live view follows below.
        applyCorvaneTheme(*application, dark);
        NonActivatingPanel window;
        window.setContentView(new TextDiffView(oldText, getDiff(oldText, newText)));
        window.resize(450, 150);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The flag serves as the index: shots[0] is the light look and shots[1] the dark one.
        shots[dark] = corvane::test::view_checks::checkedShot(
            &window, folder + (dark ? QStringLiteral("/text-diff-dark.png") : QStringLiteral("/text-diff-light.png")));
        // The rounded card fills the middle in the theme's background.
        const QColor middle = shots[dark].pixelColor(shots[dark].width() - 20, shots[dark].height() - 20);
        // One comparison covers both rounds: below 128 is expected exactly when dark is true.
        EXPECT_EQ(middle.lightness() < 128, dark);
    }
    EXPECT_NE(shots[0], shots[1]);
    // The gap must exceed 60: with a dark mean of 40, the light one has to be above 100.
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(shots[1]) + 60, corvane::test::view_checks::meanLightness(shots[0]))
        << "the dark look reads plainly darker";

    // Shown in the light look when the appearance turns dark: the unchanged words take the dark
    // look's text colour and read on the dark card.
    applyCorvaneTheme(*application, false);
    NonActivatingPanel window;
    auto* view = new TextDiffView(oldText, getDiff(oldText, newText));
    window.setContentView(view);
    window.resize(450, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    applyCorvaneTheme(*application, true);
    // Lets anything the switch has posted to the event queue run before the formats are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(formatOf(*view->textView(), QStringLiteral("quick")).foreground().color(), KitColor::primary().dark);
    // A view built afresh gives the expected text; if the switch had appended the comparison to
    // the old content, the two would differ.
    EXPECT_EQ(
        view->textView()->toPlainText(), TextDiffView(oldText, getDiff(oldText, newText)).textView()->toPlainText())
        << "written again once, not twice";
    // The viewport is read because a QTextEdit paints its text there.
    const appearance_reading::Seen seen = appearance_reading::seenIn(view->textView()->viewport());
    EXPECT_GE(seen.contrast, 4.5) << seen.describe();
    // Contrast is as high for dark ink on a light ground, so the direction is checked separately.
    EXPECT_TRUE(seen.inkIsLighter) << seen.describe();
    corvane::test::view_checks::checkedShot(&window, folder + QStringLiteral("/text-diff-switched-dark.png"));
    applyCorvaneTheme(*application, false);
}

TEST(CustomButton, TintsItsIconAndFlipsItsSelectionOnEachClick)
{
    QPixmap mask(16, 16);
    mask.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is made into an icon.
        QPainter painter(&mask);
        painter.fillRect(QRect(4, 4, 8, 8), QColor(10, 20, 30, 200));
    }
    const QImage tinted = tintedIcon(QIcon(mask), QColor(200, 0, 0), QSize(16, 16)).pixmap(16, 16).toImage();
    // This 200 is the tint's red, replacing the mask's 10; the 200 below is the mask's alpha.
    EXPECT_EQ(tinted.pixelColor(8, 8).red(), 200);
    EXPECT_EQ(tinted.pixelColor(8, 8).alpha(), 200) << "the symbol's own alpha stays";
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    EXPECT_TRUE(tintedIcon(QIcon(), Qt::red, QSize(16, 16)).isNull());

    CustomButton button(false, QStringLiteral("Fix grammar"), QStringLiteral("wand.and.rays"));
    EXPECT_EQ(button.size(), QSize(120, 25));
    // An icon is expected exactly when the table has a path for the symbol, so the check holds
    // with or without that resource.
    EXPECT_EQ(button.icon().isNull(), iconResourcePath(QStringLiteral("wand.and.rays")).isEmpty());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.isSelected());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.isSelected());
    CustomButton plain(false, QStringLiteral("Plain"), QStringLiteral("no.such.symbol"));
    EXPECT_TRUE(plain.icon().isNull());
}

} // namespace
} // namespace corvane::ui
