/*
 * Drives the system message picker through its search field, its list and its Use button, and
 * checks what it hands back through the used signal. The filter is tested as a plain function; the
 * other tests show a real dialog and send it keys and clicks. Selection and search are separate
 * state: a search narrows the listed entries, while the selected text stays as it was. The last
 * test draws the dialog under both themes.
 */
#include "ui/kit/SystemMessagePicker.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

const QString helpful = QStringLiteral("You are a helpful assistant.");

TEST(SystemMessagePicker, TheSearchKeepsTheEntriesThatContainItIgnoringCase)
{
    // The third entry holds "HELP" in mixed case and in the middle of the text, so a prefix match
    // or a case-sensitive match would lose it.
    const QStringList list { helpful, QStringLiteral("Answer like a pirate."), QStringLiteral("Be HELPful, briefly.") };
    EXPECT_EQ(SystemMessagePickerView::filtered(list, QStringLiteral("HELP")),
        (QStringList { helpful, QStringLiteral("Be HELPful, briefly.") }));
    // An empty search text filters nothing out, blank entries included.
    EXPECT_EQ(SystemMessagePickerView::filtered(list, QString()), list);
    EXPECT_EQ(SystemMessagePickerView::filtered(list, QStringLiteral("pirate ")), QStringList())
        << "the search text is not trimmed";
}

// Down wraps, Up stops at the first entry; a blank entry has no row and is never selected, but its
// index is reachable and the next Down goes on from it.
TEST(SystemMessagePicker, ArrowKeysMoveTheSelectionAndSkipBlankEntries)
{
    // Index 1 holds nothing but white space. It still counts as an index, so "Pirate" is 2 and
    // "Poet" is 3.
    SystemMessagePickerView picker(
        { helpful, QStringLiteral("  \t"), QStringLiteral("Pirate"), QStringLiteral("Poet") });
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    PopUpScreenListView* list = picker.listView();
    EXPECT_EQ(list->selectedString(), helpful) << "the first entry is selected as the list appears";
    EXPECT_TRUE(list->isRowHidden(1)) << "a blank entry has no row";

    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(list->selectedIndex(), 0);
    // The key goes to the search field this time: arrows must move the list while the user is
    // typing.
    QTest::keyClick(picker.searchField(), Qt::Key_Down);
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(list->selectedString(), helpful) << "the blank entry is not selected";
    QTest::keyClick(&picker, Qt::Key_Down);
    EXPECT_EQ(list->selectedString(), u"Pirate");
    // From "Pirate" at 2, the first press reaches "Poet" at 3 and the second wraps to 0.
    QTest::keyClick(&picker, Qt::Key_Down);
    QTest::keyClick(&picker, Qt::Key_Down);
    EXPECT_EQ(list->selectedIndex(), 0) << "Down on the last entry goes to the first";
    EXPECT_EQ(list->selectedString(), helpful);
    QTest::keyClick(&picker, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list->selectedIndex(), 0) << "only the bare arrow keys move";
}

TEST(SystemMessagePicker, UseAppliesTheSelectedTextEvenWhenTheSearchHidesIt)
{
    SystemMessagePickerView picker({ helpful, QStringLiteral("Pirate") });
    QSignalSpy used(&picker, &SystemMessagePickerView::used);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClick(&picker, Qt::Key_Down);
    // Selection stands on "Pirate" when the search leaves just the helpful entry listed. The
    // selected text must therefore be kept by itself and not be read back from a visible row.
    QTest::keyClicks(picker.searchField(), QStringLiteral("help"));
    EXPECT_EQ(picker.listView()->list(), QStringList { helpful });
    EXPECT_EQ(picker.listView()->selectedString(), u"Pirate");
    QTest::keyClick(picker.searchField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(used.size(), 1);
    EXPECT_EQ(used.first().first().toString(), u"Pirate");
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

TEST(SystemMessagePicker, AnEmptyListOnlyClosesAndABlankOnlyEntryIsStillApplied)
{
    // With no entries there is nothing to select, so Down must be harmless and Use closes the
    // dialog without sending the signal.
    SystemMessagePickerView empty({});
    QSignalSpy none(&empty, &SystemMessagePickerView::used);
    empty.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));
    QTest::keyClick(&empty, Qt::Key_Down);
    QTest::mouseClick(empty.useButton(), Qt::LeftButton);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(empty.isVisible());

    SystemMessagePickerView blank({ QStringLiteral("   ") });
    QSignalSpy used(&blank, &SystemMessagePickerView::used);
    blank.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&blank));
    QTest::mouseClick(blank.useButton(), Qt::LeftButton);
    ASSERT_EQ(used.size(), 1);
    // The three spaces arrive untrimmed. A blank entry has no row, yet as the sole entry it is
    // still what Use applies.
    EXPECT_EQ(used.first().first().toString(), u"   ");
}

TEST(SystemMessagePicker, TheLightAndTheDarkLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    QImage shots[2];
    // The flag doubles as the index: false fills shots[0] with the light look, true fills shots[1]
    // with the dark one.
    for (bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        SystemMessagePickerView picker({ helpful,
            QStringLiteral("You answer as a careful editor: keep the author's voice, fix grammar and spelling, and "
                           "never add facts. [a link](https://example.org) **stays plain**, over three lines if it "
                           "must, and then it is cut with an ellipsis rather than growing the row any taller."),
            QStringLiteral("Pirate") });
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QTest::keyClick(&picker, Qt::Key_Down);
        shots[dark] = corvane::test::view_checks::checkedShot(
            &picker, folder + (dark ? QStringLiteral("/picker-dark.png") : QStringLiteral("/picker-light.png")));
    }
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(shots[1]) + 60, corvane::test::view_checks::meanLightness(shots[0]))
        << "the dark look reads plainly darker";
    // The theme belongs to the application, which outlives this test, so the light look is put
    // back for whatever runs next.
    applyCorvaneTheme(*application, false);
}

} // namespace
} // namespace corvane::ui
