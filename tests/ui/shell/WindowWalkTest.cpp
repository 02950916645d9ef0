// Opens every window the program's main window and status menu lead to, the way a user opens them,
// at the two common screen sizes in the light and the dark look, and runs the layout and symbol
// checks on each.
#include "ui/shell/ApplicationShell.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "brain/BrainViewModel.h"
#include "desktop/ShortcutNames.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/GlobalHotKeys.h"
#include "support/ScriptedServer.h"
#include "support/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/firstgen/SettingsView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/theme/IconTable.h"
#include "vocabulary/PreferencePane.h"
#include "vocabulary/UserDefaultsKey.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <iostream>

namespace corvane::ui::window_walk_test {

using async_test::processEventsUntil;
namespace checks = corvane::test::view_checks;

/// The shown top-level windows other than menus and tooltips.
QList<QWidget*> shownWindows()
{
    QList<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !qobject_cast<QMenu*>(top) && top->windowType() != Qt::ToolTip) {
            shown << top;
        }
    }
    return shown;
}

struct Walk
{
    QStringList faults;
    QSet<QString> windows;
    int states = 0;

    void check(QWidget* shown, const QString& state, QSize screen)
    {
        const QPointer<QWidget> window(shown);
        checks::letTheLoopRun(30);
        if (!window || !window->isVisible()) {
            return;
        }
        const QString name = window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                             : window->windowTitle();
        windows.insert(name);
        ++states;
        // A page relays out on the turns after what changed it (the dashboard's greeting grows once
        // the permission check answers), and a loaded machine gives those turns late: a fault that
        // outlasts them is the page's.
        QStringList found;
        processEventsUntil([&] {
            found = window ? checks::layoutFaults(window) : QStringList();
            return found.isEmpty();
        });
        for (const QString& fault : std::as_const(found)) {
            faults << state + QStringLiteral(" | ") + fault;
        }
        if (!window) {
            return;
        }
        if (!checks::fitsOn(window, screen)) {
            faults << state + QStringLiteral(" | ") + name
                    + QStringLiteral(" (%1x%2) is larger than the screen").arg(window->width()).arg(window->height());
        }
    }

    /// Checks each window that `open` brings on screen, then closes it again; `keep` stays.
    void checkWhatOpens(const std::function<void()>& open, const QString& state, QSize screen, QWidget* keep)
    {
        const QList<QWidget*> earlier = shownWindows();
        open();
        checks::letTheLoopRun(50);
        QList<QPointer<QWidget>> opened;
        for (QWidget* top : shownWindows()) {
            if (!earlier.contains(top) && top != keep) {
                opened << QPointer<QWidget>(top);
            }
        }
        for (const QPointer<QWidget>& top : opened) {
            if (top) {
                check(top, state, screen);
            }
        }
        for (const QPointer<QWidget>& top : opened) {
            if (top) {
                top->close();
            }
        }
        checks::letTheLoopRun(20);
    }
};

// The entries of the status menu that open a window of their own (the others quit, or act on the
// front application's selection).
const QStringList& windowEntries()
{
    static const QStringList entries { QStringLiteral("Home"), QStringLiteral("Vadid Aduz"),
        QStringLiteral("Preferences"), QStringLiteral("Classic Settings"), QStringLiteral("Classic Chat"),
        QStringLiteral("What's New"), QStringLiteral("Older Preferences") };
    return entries;
}

/// The program as `main()` composes it over a fresh home, its main window open past the first
/// question.
class WindowWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
        adjust(environment);
        defaults = environment.defaults;
        program = std::make_unique<ApplicationShell>(*application, std::move(environment));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*program, main));
    }

    /// Sets the light or the dark look; the name of the state for the fault list.
    QString applyLook(QSize size, bool dark)
    {
        defaults->setValue(userDefaultsKey::rawValue(UserDefaultsKey::colorCode), dark ? 2 : 1);
        return QStringLiteral("%1x%2 %3")
            .arg(size.width())
            .arg(size.height())
            .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
    }

    /// What a walk changes in the program's settings before it starts.
    virtual void adjust(AppEnvironment&) { }

    void TearDown() override
    {
        program.reset();
        QApplication::setPalette(before);
    }

    const QPalette before = QApplication::palette();
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<ApplicationShell> program;
    LumenoMainView* main = nullptr;
};

TEST_F(WindowWalk, EveryWindowTheMainWindowAndTheStatusMenuOpenFitsAndDrawsItsSymbols)
{
    ApplicationShell& shell = *program;
    ASSERT_TRUE(processEventsUntil([&] { return shell.statusBar() != nullptr; }));
    forgetUnresolvedSymbolNames();

    Walk walk;
    // The two common screen sizes, and the two where reviewers saw the dashboard clipped (below
    // 880 px high) and the preferences panes wider than their card (1280x800).
    for (const QSize size : { QSize(1280, 720), QSize(1280, 800), QSize(1280, 860), QSize(1440, 900) }) {
        for (const bool dark : { false, true }) {
            const QString look = applyLook(size, dark);
            QPointer<QWidget> window = shell.windows().window(WindowSlots::mainWindow);
            if (!window) {
                shell.showMainWindow();
                ASSERT_TRUE(processEventsUntil([&] {
                    window = shell.windows().window(WindowSlots::mainWindow);
                    return window && window->isVisible() && window->findChild<LumenoMainView*>();
                }));
            }
            // A status menu entry of the last look may have opened the main window anew: its view
            // is the one to drive now, never the one of the window that went.
            main = window->findChild<LumenoMainView*>();
            ASSERT_NE(main, nullptr);
            window->showNormal();
            window->resize(size);
            for (const mainwindow::SegmentIcon segment : mainwindow::allSegmentIcons()) {
                main->model().chooseRoute(segment);
                walk.check(window, look + QStringLiteral(" main window ") + mainwindow::rawValue(segment), size);
            }
            // Every pane of the preferences, as its row in the list opens it.
            main->model().chooseRoute(mainwindow::SegmentIcon::preference);
            for (const PreferenceLeftSideType pane : allPreferencePanes()) {
                main->model().selectedPreference.set(pane);
                walk.check(window, look + QStringLiteral(" preferences ") + title(pane), size);
            }
            for (const QString& entry : windowEntries()) {
                const QList<QWidget*> earlier = shownWindows();
                status_menu_steps::trigger(*shell.statusBar(), { entry });
                checks::letTheLoopRun(50);
                // The main window opens maximised: on this screen size it takes that size.
                if (QWidget* reopened = shell.windows().window(WindowSlots::mainWindow)) {
                    reopened->showNormal();
                    reopened->resize(size);
                }
                QList<QPointer<QWidget>> opened;
                for (QWidget* top : shownWindows()) {
                    opened << QPointer<QWidget>(top);
                }
                for (const QPointer<QWidget>& top : opened) {
                    if (top) {
                        walk.check(top, look + QStringLiteral(" status menu ") + entry, size);
                    }
                    // The classic settings window: every tab, the brain editor among them.
                    SettingsView* tabsView = top ? top->findChild<SettingsView*>() : nullptr;
                    for (const settingsTabs::Tab& tab : tabsView ? settingsTabs::tabs() : QList<settingsTabs::Tab>()) {
                        tabsView->selectTag(tab.tag);
                        walk.check(top, look + QStringLiteral(" classic settings ") + tab.label, size);
                    }
                    // The classic settings made small, where the brain editor once overlapped itself.
                    if (tabsView && size == QSize(1280, 720)) {
                        const QSize before = top->size();
                        top->resize(760, 640);
                        for (const settingsTabs::Tab& tab : settingsTabs::tabs()) {
                            tabsView->selectTag(tab.tag);
                            walk.check(top, look + QStringLiteral(" classic settings at 760x640 ") + tab.label, size);
                        }
                        top->resize(before);
                    }
                }
                for (const QPointer<QWidget>& top : opened) {
                    if (top && !earlier.contains(top.data()) && top != window) {
                        top->close();
                    }
                }
            }
        }
    }
    std::cout << "windows checked: " << walk.windows.size() << ", states checked: " << walk.states << "\n";
    for (const QString& name : walk.windows) {
        std::cout << "  " << name.toStdString() << "\n";
    }
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(unresolvedSymbolNames().isEmpty()) << unresolvedSymbolNames().join(QLatin1Char(' ')).toStdString();
}

/// The program with the classic status menu, whose content and utility entries open the writing
/// windows.
class ClassicWindowWalk : public WindowWalk
{
protected:
    void adjust(AppEnvironment& environment) override
    {
        environment.defaults->setValue(QStringLiteral("Modern"), false);
    }
};

/// The entries of the status menu's submenu `group` that do something of their own.
QList<QStringList> entriesOf(StatusBarController& statusBar, const QString& group)
{
    QList<QStringList> entries;
    for (QAction* item : statusBar.statusBarMenu().actions()) {
        if (item->text() != group || !item->menu()) {
            continue;
        }
        for (QAction* entry : item->menu()->actions()) {
            if (!entry->isSeparator() && !entry->text().isEmpty() && !entry->menu() && entry->isEnabled()) {
                entries << QStringList { group, entry->text() };
            }
        }
    }
    return entries;
}

TEST_F(ClassicWindowWalk, EveryWindowTheClassicMenuAndTheShortcutsOpenFits)
{
    ApplicationShell& shell = *program;
    ASSERT_TRUE(processEventsUntil([&] { return shell.statusBar() != nullptr; }));
    forgetUnresolvedSymbolNames();
    QList<QStringList> entries;
    for (const QString& group : { QStringLiteral("Content"), QStringLiteral("Utils") }) {
        entries += entriesOf(*shell.statusBar(), group);
    }
    ASSERT_GE(entries.size(), 4) << "the classic menu lists its writing windows";

    Walk walk;
    // A shortcut may open the main window anew: the walk keeps whichever is current.
    const auto mainWindow = [&shell] {
        return shell.windows().window(WindowSlots::mainWindow);
    };
    for (const QSize size : { QSize(1280, 720), QSize(1440, 900) }) {
        for (const bool dark : { false, true }) {
            const QString look = applyLook(size, dark);
            if (!mainWindow()) {
                shell.showMainWindow();
                ASSERT_TRUE(processEventsUntil([&] { return mainWindow() && mainWindow()->isVisible(); }));
            }
            mainWindow()->showNormal();
            mainWindow()->resize(size);
            for (const QStringList& entry : entries) {
                walk.checkWhatOpens([&] { status_menu_steps::trigger(*shell.statusBar(), entry); },
                    look + QStringLiteral(" status menu ") + entry.join(QStringLiteral(" > ")), size, mainWindow());
            }
            for (const ShortcutName& shortcut : shortcuts::all()) {
                const std::optional<QKeyCombination> keys = shortcut.current(*defaults);
                if (keys) {
                    walk.checkWhatOpens([&] { doubles.hotKeys->press(*keys); },
                        look + QStringLiteral(" shortcut ") + shortcut.name, size, mainWindow());
                }
            }
        }
    }
    std::cout << "windows checked: " << walk.windows.size() << ", states checked: " << walk.states << "\n";
    for (const QString& name : walk.windows) {
        std::cout << "  " << name.toStdString() << "\n";
    }
    EXPECT_GE(walk.windows.size(), 4);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(unresolvedSymbolNames().isEmpty()) << unresolvedSymbolNames().join(QLatin1Char(' ')).toStdString();
}

/// The shown labels of the window whose text contains `words`.
QStringList shownTexts(QWidget* window, const QString& words)
{
    QStringList found;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(words, Qt::CaseInsensitive)) {
            found << label->text();
        }
    }
    return found;
}

TEST_F(WindowWalk, TheBrainWindowAndItsSheetsFitAndItsShareSharesTheOpenBrain)
{
    ApplicationShell& shell = *program;
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);
    QWidget* window = main->window();
    window->showNormal();
    window->resize(1280, 720);
    Walk walk;

    // Create Brain: the draft brain is not checked for a key, so no missing-key banner shows.
    ASSERT_TRUE(checks::click(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain"))));
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>()); }));
    checks::letTheLoopRun(300);
    walk.check(sheet->window(), QStringLiteral("create brain sheet"), QSize(1280, 720));
    EXPECT_EQ(shownTexts(sheet->window(), QStringLiteral("key not found")), QStringList());
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Orion"));
    auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
    ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
    ASSERT_TRUE(checks::click(save));
    ASSERT_TRUE(processEventsUntil([&] {
        const auto selected = brains->selectedBrain.get();
        return selected && selected->name == QStringLiteral("Orion") && !brains->newlyAddedBrain.get();
    }));
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openOnlyBrain(main));

    // The empty brain offers its sources at once.
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (offer = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    walk.check(offer->window(), QStringLiteral("add sources sheet"), QSize(1280, 720));
    ASSERT_TRUE(checks::click(offer->closeButton()));
    ASSERT_TRUE(processEventsUntil([&] { return !offer || !offer->isVisible(); }));

    KnowledgeBaseLumenoView* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        panel = window->findChild<KnowledgeBaseLumenoView*>();
        return panel && panel->isVisible() && panel->statusRow() && panel->statusRow()->shareButton();
    }));
    walk.check(window, QStringLiteral("brain window"), QSize(1280, 720));

    // Share shares the brain on screen.
    ASSERT_TRUE(checks::click(panel->statusRow()->shareButton()));
    EXPECT_TRUE(processEventsUntil([&] { return main->model().share.get().open; }))
        << "Share in the knowledge base did not reach the brain";
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace corvane::ui::window_walk_test
