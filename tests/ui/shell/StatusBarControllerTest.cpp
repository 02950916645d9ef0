/*
 * Checks the menu a StatusBarController builds by reading back entry titles, shortcuts and emitted
 * signals. Each test makes its own controller over the fixture's temporary defaults and AppState,
 * calls buildStatusMenu, then finds entries by their visible title. The "Modern" default picks
 * between two menus, so tests set it before the build or rebuild that should show it. Most lists
 * are compared whole and in order, so adding, renaming or moving an entry fails here.
 */
#include "ui/shell/StatusBarController.h"

#include "desktop/ShortcutNames.h"
#include "process/AppState.h"

#include "testing/TextLists.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace ui_shell_status_bar_controller_test {

using test::texts;

// Reads one level only: a submenu appears as its own title, and a separator as "-", so the
// expected lists also pin where the groups are divided.
QStringList itemTitles(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* item : menu.actions()) {
        titles << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    return titles;
}

// Looks through this menu's own actions, not its submenus, and returns the first exact match.
// "Learn more" stands in several submenus, so pass the submenu that is meant. Null when nothing
// matches.
QAction* item(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

// GoogleTest makes a new fixture for each test, so defaults set in one do not reach the next. The
// members outlive the controller, which is a local of the test body.
class StatusMenu : public ::testing::Test
{
protected:
    // One preset is enough to show where saved presets land: "Weekly update" below the separator
    // in Content > Presets.
    StatusMenu() { state.presets = { { QStringLiteral("Weekly update"), QStringLiteral("p"), {}, {} } }; }
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    AppState state;
};

TEST_F(StatusMenu, ModernMenuIsTheCommonSectionWithoutWorkflow)
{
    defaults->setValue(QStringLiteral("Modern"), true);
    StatusBarController controller(defaults, state);
    controller.buildStatusMenu();
    EXPECT_EQ(itemTitles(controller.statusBarMenu()),
        (texts({ "Zudav Adiduda", "Quick Actions", "Find a Snippet", "Home", "Vadid Aduz", "Preferences",
            "Classic Settings", "Classic Chat", "What's New", "Older Preferences", "Need help?", "Quit" })));
    EXPECT_EQ(controller.statusBarMenu().title(), QStringLiteral("Status Bar Menu"));
}

TEST_F(StatusMenu, ClassicMenuPutsTheWritingActionsFirst)
{
    StatusBarController controller(defaults, state);
    controller.buildStatusMenu();
    const QMenu& menu = controller.statusBarMenu();
    // Eight writing entries and a separator come before the common section, which here also has
    // "Workflow" between "Vadid Aduz" and "Preferences": 8 + 1 + 13 = 22 rows against 12 in the
    // modern menu.
    EXPECT_EQ(itemTitles(menu),
        (texts({ "Rewrite", "Continue writing", "Fix grammar", "Smart write", "Snippets", "Content", "Utils",
            "Translate", "-", "Zudav Adiduda", "Quick Actions", "Find a Snippet", "Home", "Vadid Aduz", "Workflow",
            "Preferences", "Classic Settings", "Classic Chat", "What's New", "Older Preferences", "Need help?",
            "Quit" })));

    QAction* content = item(menu, QStringLiteral("Content"));
    // Stops the test if the entry or its submenu is missing, since the next line dereferences
    // both.
    ASSERT_TRUE(content && content->menu());
    EXPECT_EQ(itemTitles(*content->menu()),
        (texts({ "Summarize", "Counter argument", "Repurpose", "Smart reply", "Write an email", "Write a blog",
            "Write a headline", "-", "Presets", "Learn more" })));
    QAction* presets = item(*content->menu(), QStringLiteral("Presets"));
    ASSERT_TRUE(presets && presets->menu());
    EXPECT_EQ(itemTitles(*presets->menu()), (texts({ "Add or Manage", "Custom", "-", "Weekly update", "Learn more" })));

    QAction* utils = item(menu, QStringLiteral("Utils"));
    ASSERT_TRUE(utils && utils->menu());
    EXPECT_EQ(itemTitles(*utils->menu()),
        (texts({ "GSheet formula", "Excel formula", "Unix command", "-", "Explain code", "Write code", "-",
            "Record Notes", "Read a book", "Create a presentation", "-", "Learn more" })));
    QAction* translate = item(menu, QStringLiteral("Translate"));
    ASSERT_TRUE(translate && translate->menu());
    // Only the size is pinned, and it counts separators as well as entries.
    EXPECT_EQ(translate->menu()->actions().size(), 22);
    QAction* rewrite = item(menu, QStringLiteral("Rewrite"));
    ASSERT_TRUE(rewrite && rewrite->menu());
    EXPECT_EQ(itemTitles(*rewrite->menu()),
        (texts({ "Professional", "Friendly", "Brevane mode", "Viral mode", "Persuasive", "-", "Learn more" })));
    // The empty tone must add no row, and "Formal" must land between the separator and "Learn
    // more". No rebuild is called here: the setter has to update the menu itself.
    controller.setRewriteTones({ QStringLiteral("Formal"), QString() });
    EXPECT_EQ(itemTitles(*item(menu, QStringLiteral("Rewrite"))->menu()),
        (texts(
            { "Professional", "Friendly", "Brevane mode", "Viral mode", "Persuasive", "-", "Formal", "Learn more" })));
    EXPECT_EQ(item(menu, QStringLiteral("Fix grammar"))->toolTip(), QStringLiteral("Fix grammar mistakes"));
}

TEST_F(StatusMenu, EntriesShowTheirKeys)
{
    StatusBarController controller(defaults, state);
    controller.buildStatusMenu();
    const QMenu& menu = controller.statusBarMenu();
    // A missing entry yields an empty sequence, so the comparison fails with a message instead of
    // dereferencing null.
    const auto keysOf = [](const QAction* action) {
        return action ? action->shortcut() : QKeySequence();
    };
    EXPECT_EQ(keysOf(item(menu, QStringLiteral("Zudav Adiduda"))), QKeySequence(QStringLiteral("Ctrl+Alt+Space")));
    EXPECT_EQ(keysOf(item(menu, QStringLiteral("Fix grammar"))), QKeySequence(QStringLiteral("Ctrl+Meta+G")));
    QMenu* content = item(menu, QStringLiteral("Content"))->menu();
    EXPECT_EQ(keysOf(item(*content, QStringLiteral("Write a blog"))), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    EXPECT_EQ(keysOf(item(*content, QStringLiteral("Write an email"))), QKeySequence(QStringLiteral("Ctrl+Meta+E")));

    // A recorded palette combination replaces the default; a keypad flag is not shown.
    shortcuts::superCmdShortcut.record(
        *defaults, QKeyCombination(Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier, Qt::Key_K));
    controller.rebuildStatusBarMenu();
    EXPECT_EQ(keysOf(item(controller.statusBarMenu(), QStringLiteral("Zudav Adiduda"))),
        QKeySequence(QStringLiteral("Alt+Meta+K")));
}

TEST_F(StatusMenu, RebuildingGivesTheSameMenuNotADoubledOne)
{
    StatusBarController controller(defaults, state);
    controller.buildStatusMenu();
    // Kept as strings, not actions, so the list stays valid whatever the rebuilds do to the old
    // actions.
    const QStringList first = itemTitles(controller.statusBarMenu());
    controller.rebuildStatusBarMenu();
    controller.rebuildStatusBarMenu();
    EXPECT_EQ(itemTitles(controller.statusBarMenu()), first);

    // Switching the mode on a controller that already built the classic menu must leave only the
    // 12 modern rows, with none of the 22 classic ones left over.
    defaults->setValue(QStringLiteral("Modern"), true);
    controller.rebuildStatusBarMenu();
    EXPECT_EQ(controller.statusBarMenu().actions().size(), 12);
}

TEST_F(StatusMenu, ChoosingAnEntryNamesItsAction)
{
    StatusBarController controller(defaults, state);
    controller.buildStatusMenu();
    // The signal's first argument names the action and its second carries the entry's title. Every
    // "to ..." language could share one name, so "expand" is checked together with "to Greek".
    QSignalSpy chosen(&controller, &StatusBarController::menuAction);
    item(controller.statusBarMenu(), QStringLiteral("Quit"))->trigger();
    item(controller.statusBarMenu(), QStringLiteral("Fix grammar"))->trigger();
    item(*item(controller.statusBarMenu(), QStringLiteral("Translate"))->menu(), QStringLiteral("to Greek"))->trigger();
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("quit"));
    EXPECT_EQ(chosen.at(1).at(1).toString(), QStringLiteral("Fix grammar"));
    EXPECT_EQ(chosen.at(2).at(0).toString(), QStringLiteral("expand"));
    EXPECT_EQ(chosen.at(2).at(1).toString(), QStringLiteral("to Greek"));
}

TEST_F(StatusMenu, SnippetsChangedWhileTheMenuIsOpenAppearWhenItCloses)
{
    StatusBarController controller(defaults, state);
    controller.buildStatusMenu();
    QMenu& menu = controller.statusBarMenu();
    // popup() returns at once, unlike exec(), so the test can change the snippets while the menu
    // is still open.
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.isTrackingMenu(); }));
    controller.setSnippetTitles({ QStringLiteral("Sign-off"), QStringLiteral("Apology") });
    // The open menu keeps its old rows. With no snippets there is no separator either, just "Add
    // or Manage".
    EXPECT_EQ(itemTitles(*item(menu, QStringLiteral("Snippets"))->menu()), (texts({ "Add or Manage" })));

    menu.hide();
    // Four rows are "Add or Manage", the separator and two snippets. The submenu is looked up
    // again on each poll, because the update may replace it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(menu, QStringLiteral("Snippets"))->menu()->actions().size() == 4; }));
    EXPECT_EQ(itemTitles(*item(menu, QStringLiteral("Snippets"))->menu()),
        (texts({ "Add or Manage", "-", "Sign-off", "Apology" })));
}

TEST_F(StatusMenu, DesktopWithoutStatusAreaIsReported)
{
    StatusBarController controller(defaults, state);
    // The spy is attached before the build, since the signal is expected during buildStatusMenu
    // and a later spy would miss it.
    QSignalSpy unavailable(&controller, &StatusBarController::trayUnavailable);
    controller.buildStatusMenu();
    // The offscreen platform has no status area.
    EXPECT_EQ(controller.isTrayAvailable(), QSystemTrayIcon::isSystemTrayAvailable());
    // The expected count follows the platform, so the test also holds on a desktop that has a
    // status area.
    EXPECT_EQ(unavailable.size(), QSystemTrayIcon::isSystemTrayAvailable() ? 0 : 1);
    EXPECT_GT(controller.statusBarMenu().actions().size(), 0) << "the menu is built all the same";
}

TEST_F(StatusMenu, Screenshot)
{
    StatusBarController controller(defaults, state);
    controller.buildStatusMenu();
    QMenu& menu = controller.statusBarMenu();
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QMenu* content = item(menu, QStringLiteral("Content"))->menu();
    // Opened at the main menu's right edge so that the two do not overlap.
    content->popup(QPoint(menu.width(), 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(content));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(&menu, folder + QStringLiteral("/status-menu-classic.png"));
    corvane::test::view_checks::checkedShot(content, folder + QStringLiteral("/status-menu-content.png"));
    // Both menus are closed before the mode changes, as the snippets test shows an update being
    // held back while the menu is open.
    content->hide();
    menu.hide();

    defaults->setValue(QStringLiteral("Modern"), true);
    controller.rebuildStatusBarMenu();
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    corvane::test::view_checks::checkedShot(&menu, folder + QStringLiteral("/status-menu-modern.png"));
    menu.hide();
}

} // namespace ui_shell_status_bar_controller_test
} // namespace corvane::ui
