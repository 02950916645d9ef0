/*
 * Adds the update entry to one menu three times, then checks that a single entry results, placed
 * last and working.
 */
#include "ui/shell/UpdateMenuEntry.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

using namespace corvane::ui;

TEST(UpdateMenuEntry, RepeatedFindingsLeaveOneEntryThatStartsTheUpdate)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Preferences…"));
    int updates = 0;
    for (int i = 0; i < 3; ++i) {
        addUpdateAvailableEntry(menu, [&] { ++updates; });
    }
    int entries = 0;
    for (QAction* action : menu.actions()) {
        entries += action->text() == updateAvailableTitle ? 1 : 0;
    }
    ASSERT_EQ(entries, 1);
    EXPECT_EQ(menu.actions().last()->text(), updateAvailableTitle);
    menu.actions().last()->trigger();
    // All three callbacks raise the same counter, so 1 rather than 3 shows that the repeats
    // stacked no extra handlers.
    EXPECT_EQ(updates, 1);
}
