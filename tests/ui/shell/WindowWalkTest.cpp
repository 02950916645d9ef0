// Opens every window the program's main window and status menu lead to, the way a user opens them,
// at the two common screen sizes in the light and the dark look, and runs the layout and symbol
// checks on each.
#include "app/AppDelegate.h"
#include "program/Program.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "app/HotKeyWiring.h"
#include "brain/BrainViewModel.h"
#include "chat/ViewModel.h"
#include "desktop/FrontApplicationTracker.h"
#include "desktop/ShellWritingHost.h"
#include "desktop/ShortcutNames.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Automation.h"
#include "platform/GlobalHotKeys.h"
#include "platform/GlobalInput.h"
#include "process/Notifications.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/chat/export/ExportView.h"
#include "ui/chat/render/ActionsView.h"
#include "ui/classic/SettingsView.h"
#include "ui/floater/DiffFloater.h"
#include "ui/floater/FloaterPanelWindows.h"
#include "ui/floater/FloatingButtonAppkit.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/SmallViews.h"
#include "ui/kit/TextFields.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/palette/SuperCommandNewView.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/ProviderConnectionSheet.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/PaletteOpening.h"
#include "ui/theme/IconTable.h"
#include "ui/workflow/builder/WorkflowBuilderView.h"
#include "ui/workflow/builder/WorkflowSheets.h"
#include "vocabulary/PreferencePane.h"
#include "vocabulary/UserDefaultsKey.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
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

    /// As `check`, for a popup, sheet or floating window, which must also lie wholly on the screen
    /// it opened on.
    void checkPlaced(QWidget* shown, const QString& state, QSize screen)
    {
        const QPointer<QWidget> window(shown);
        check(shown, state, screen);
        if (window && window->isVisible() && !checks::staysOnScreen(window)) {
            const QRect at = window->frameGeometry();
            faults << state + QStringLiteral(" | ") + checks::describe(window)
                    + QStringLiteral(" at %1,%2 %3x%4 leaves the screen")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(at.width())
                          .arg(at.height());
        }
    }

    /// Checks each window that `open` brings on screen, then closes it again; the main window (as
    /// `mainWindow` finds it) stays, and is judged as the screen-sized window the walk made it.
    void checkWhatOpens(const std::function<void()>& open, const QString& state, QSize screen,
        const std::function<QWidget*()>& mainWindow)
    {
        QWidget* keep = mainWindow();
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
            if (top && top == mainWindow()) {
                check(top, state, screen);
            } else if (top) {
                checkPlaced(top, state, screen);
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
        program = std::make_unique<Program>(*application, std::move(environment));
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
    std::unique_ptr<Program> program;
    LumenoMainView* main = nullptr;
};

TEST_F(WindowWalk, EveryWindowTheMainWindowAndTheStatusMenuOpenFitsAndDrawsItsSymbols)
{
    Program& shell = *program;
    ASSERT_TRUE(processEventsUntil([&] { return shell.shell().statusBar() != nullptr; }));
    forgetUnresolvedSymbolNames();

    Walk walk;
    // The two common screen sizes, the two where reviewers saw the dashboard clipped (below 880 px
    // high) and the preferences panes wider than their card (1280x800), half of a wide screen and a
    // laptop's short one.
    checks::ScreenOfSize screen;
    for (const QSize size : { QSize(1280, 720), QSize(1280, 800), QSize(1280, 860), QSize(1440, 900), QSize(960, 1040),
             QSize(1280, 700) }) {
        ASSERT_TRUE(screen.set(size));
        for (const bool dark : { false, true }) {
            const QString look = applyLook(size, dark);
            QPointer<QWidget> window = shell.shell().windows().window(WindowSlots::mainWindow);
            if (!window) {
                shell.shell().showMainWindow();
                ASSERT_TRUE(processEventsUntil([&] {
                    window = shell.shell().windows().window(WindowSlots::mainWindow);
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
                status_menu_steps::trigger(*shell.shell().statusBar(), { entry });
                checks::letTheLoopRun(50);
                // The main window opens maximised: on this screen size it takes that size.
                if (QWidget* reopened = shell.shell().windows().window(WindowSlots::mainWindow)) {
                    reopened->showNormal();
                    reopened->resize(size);
                }
                QList<QPointer<QWidget>> opened;
                for (QWidget* top : shownWindows()) {
                    opened << QPointer<QWidget>(top);
                }
                for (const QPointer<QWidget>& top : opened) {
                    if (top) {
                        // The main window is made the screen's size above, and a window opened
                        // before the screen took this size stays where it was; every other window
                        // the menu opens must lie on the screen.
                        if (top == shell.shell().windows().window(WindowSlots::mainWindow)
                            || earlier.contains(top.data())) {
                            walk.check(top, look + QStringLiteral(" status menu ") + entry, size);
                        } else {
                            walk.checkPlaced(top, look + QStringLiteral(" status menu ") + entry, size);
                        }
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
    Program& shell = *program;
    ASSERT_TRUE(processEventsUntil([&] { return shell.shell().statusBar() != nullptr; }));
    forgetUnresolvedSymbolNames();
    QList<QStringList> entries;
    for (const QString& group : { QStringLiteral("Content"), QStringLiteral("Utils") }) {
        entries += entriesOf(*shell.shell().statusBar(), group);
    }
    ASSERT_GE(entries.size(), 4) << "the classic menu lists its writing windows";

    Walk walk;
    // A shortcut may open the main window anew: the walk keeps whichever is current.
    const auto mainWindow = [&shell] {
        return shell.shell().windows().window(WindowSlots::mainWindow);
    };
    checks::ScreenOfSize screen;
    for (const QSize size : { QSize(1280, 720), QSize(1440, 900) }) {
        ASSERT_TRUE(screen.set(size));
        for (const bool dark : { false, true }) {
            const QString look = applyLook(size, dark);
            if (!mainWindow()) {
                shell.shell().showMainWindow();
                ASSERT_TRUE(processEventsUntil([&] { return mainWindow() && mainWindow()->isVisible(); }));
            }
            mainWindow()->showNormal();
            mainWindow()->resize(size);
            for (const QStringList& entry : entries) {
                walk.checkWhatOpens([&] { status_menu_steps::trigger(*shell.shell().statusBar(), entry); },
                    look + QStringLiteral(" status menu ") + entry.join(QStringLiteral(" > ")), size, mainWindow);
            }
            for (const ShortcutName& shortcut : shortcuts::all()) {
                const std::optional<QKeyCombination> keys = shortcut.current(*defaults);
                if (keys) {
                    walk.checkWhatOpens([&] { doubles.hotKeys->press(*keys); },
                        look + QStringLiteral(" shortcut ") + shortcut.name, size, mainWindow);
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
    Program& shell = *program;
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

    // The empty brain offers its sources at once, on a screen of the size the walk checks it for.
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (offer = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    {
        checks::ScreenOfSize laptop;
        ASSERT_TRUE(laptop.set(QSize(1280, 720)));
        walk.check(offer->window(), QStringLiteral("add sources sheet"), QSize(1280, 720));
    }
    ASSERT_TRUE(checks::click(offer->closeButton()));
    ASSERT_TRUE(processEventsUntil([&] { return !offer || !offer->isVisible(); }));

    KnowledgeBaseLumenoView* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        panel = window->findChild<KnowledgeBaseLumenoView*>();
        return panel && panel->isVisible() && panel->statusRow() && panel->statusRow()->shareButton();
    }));
    walk.check(window, QStringLiteral("brain window"), QSize(1280, 720));

    // Half of a wide screen and a short laptop's: the brain with its knowledge panel keeps to the
    // screen, its window never asking more room than there is.
    {
        checks::ScreenOfSize screen;
        for (const QSize size : { QSize(960, 1040), QSize(1280, 700) }) {
            ASSERT_TRUE(screen.set(size));
            window->showNormal();
            window->resize(size);
            checks::letTheLoopRun(50);
            const QString state = QStringLiteral("brain window at %1x%2").arg(size.width()).arg(size.height());
            walk.check(window, state, size);
            EXPECT_LE(window->minimumSizeHint().width(), size.width()) << state.toStdString();
            // The panel's own content fits the panel, nothing cut at its right.
            auto* scroll = panel->findChild<QScrollArea*>(QStringLiteral("knowledgeBaseScroll"));
            ASSERT_NE(scroll, nullptr);
            EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width()) << state.toStdString();
            EXPECT_TRUE(panel->isVisible()) << state.toStdString();
        }
    }
    window->resize(1280, 720);

    // Share shares the brain on screen.
    ASSERT_TRUE(checks::click(panel->statusRow()->shareButton()));
    EXPECT_TRUE(processEventsUntil([&] { return main->model().share.get().open; }))
        << "Share in the knowledge base did not reach the brain";
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
}

// On half of a wide screen the knowledge panel stands at its narrowest; a brain that holds enough
// for the panel to scroll gives up the scroll bar's width as well, and nothing of the panel may then
// lie past its right edge, where the panel cannot scroll.
TEST_F(WindowWalk, AFilledBrainsKnowledgePanelKeepsEveryRowInReachOnHalfAScreen)
{
    BrainViewModel* brains = program->delegate().brains();
    ASSERT_NE(brains, nullptr);
    QWidget* window = main->window();
    checks::ScreenOfSize screen;
    const QSize half(960, 1040);
    ASSERT_TRUE(screen.set(half));
    window->showNormal();
    window->resize(half);
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openNewBrain(main, brains, QStringLiteral("Orion")));

    // Two years of weekly meeting notes, a folder a week: the files row then tells three-figure
    // counts of folders and files, and when they were last updated.
    const QString folder = home.filePath(QStringLiteral("Projects/Orion meetings"));
    for (int week = 1; week <= 120; ++week) {
        const QString path = folder + QStringLiteral("/week-%1/notes.md").arg(week, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("Week %1: the Orion launch stays on March 3.\n").arg(week).toUtf8());
    }
    ASSERT_EQ(async_test::awaitResult(brains->startIndexing({ folder })).kind, IndexingStartOutcome::Kind::Started);

    KnowledgeBaseLumenoView* panel = nullptr;
    QScrollArea* scroll = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(window);
        scroll = panel ? panel->findChild<QScrollArea*>(QStringLiteral("knowledgeBaseScroll")) : nullptr;
        const ConnectedSourcesView* sources = panel ? panel->findChild<ConnectedSourcesView*>() : nullptr;
        return scroll && sources && std::ranges::any_of(sources->rows(), [](const ConnectedSourceRow* row) {
            return row->countText() == QStringLiteral("120");
        });
    })) << "the panel does not show the indexed files";
    // The user writes the brain an instruction: its editor opens in the panel, under the figures.
    ASSERT_TRUE(checks::click(panel->findChild<QAbstractButton*>(QStringLiteral("editInstructionButton"))));
    ASSERT_TRUE(processEventsUntil([&] {
        auto* card = panel->findChild<KnowledgeBaseSystemInstructionCard*>();
        return card && card->editor() && card->editor()->isVisible();
    })) << "the instruction editor did not open";
    checks::letTheLoopRun(50);
    ASSERT_EQ(window->size(), half);
    // The panel narrows there, and its content is taller than the panel.
    EXPECT_LT(panel->width(), KnowledgeBaseLumenoView::panelWidth);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the panel does not scroll, so its bar is not shown";
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());

    // The content fits beside the bar here and at the narrowest the panel may take.
    const int content = scroll->widget()->minimumSizeHint().width();
    EXPECT_LE(content, scroll->viewport()->width());
    EXPECT_LE(content, KnowledgeBaseLumenoView::narrowPanelWidth - scroll->verticalScrollBar()->width());
    EXPECT_EQ(scroll->widget()->width(), scroll->viewport()->width()) << "the content runs past the panel's edge";
    checks::checkedShot(window, checks::artifactPath(QStringLiteral("knowledge-panel-filled-960x1040.png")));
    EXPECT_LE(window->minimumSizeHint().width(), half.width());
}

/// The program launched for the first time on a screen of 1280x720, the smallest the walks take.
class SmallScreenWindowWalk : public WindowWalk
{
protected:
    void adjust(AppEnvironment&) override { ASSERT_TRUE(screen.set(QSize(1280, 720))); }

    checks::ScreenOfSize screen;
};

TEST_F(SmallScreenWindowWalk, TheWindowsOfTheFirstLaunchLieOnTheScreen)
{
    Program& shell = *program;
    Walk walk;
    for (const bool dark : { false, true }) {
        const QString look = applyLook(QSize(1280, 720), dark);
        // The main window opens maximised, which this platform does to its own screen: the other
        // walks size it.
        for (QWidget* top : shownWindows()) {
            if (top != shell.shell().windows().window(WindowSlots::mainWindow)) {
                walk.checkPlaced(top, look + QStringLiteral(" first launch"), QSize(1280, 720));
            }
        }
    }
    std::cout << "windows checked: " << walk.windows.size() << ", states checked: " << walk.states << "\n";
    for (const QString& name : walk.windows) {
        std::cout << "  " << name.toStdString() << "\n";
    }
    EXPECT_EQ(walk.windows, QSet<QString> { QStringLiteral("Welcome to Corvane") });
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
}

// The sheet that offers a new brain its sources is taller than a short laptop's screen has room
// for: it lies on the screen whole, Done in its footer included, and its list of sources gives up
// the height and scrolls to its last source.
TEST_F(SmallScreenWindowWalk, TheNewBrainsSourcesSheetKeepsItsFooterOnTheScreenAndScrollsItsList)
{
    ASSERT_NO_FATAL_FAILURE(
        main_window_steps::createBrain(main, program->delegate().brains(), QStringLiteral("Orion")));
    sources::AddSourcesSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    checks::letTheLoopRun(50);
    const QRect screen = sheet->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(sheet->frameGeometry()))
        << "the sheet at " << sheet->frameGeometry().y() << ".." << sheet->frameGeometry().bottom()
        << " on a screen to " << screen.bottom();
    QAbstractButton* done = sheet->doneButton();
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(screen.contains(QRect(done->mapToGlobal(QPoint(0, 0)), done->size()))) << "Done is off the screen";
    auto* list = sheet->findChild<QScrollArea*>(QStringLiteral("sourceOptions"));
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(sheet->optionRows().isEmpty());
    list->ensureWidgetVisible(sheet->optionRows().last());
    checks::letTheLoopRun(20);
    QWidget* last = sheet->optionRows().last();
    EXPECT_TRUE(list->viewport()->rect().contains(QRect(last->mapTo(list->viewport(), QPoint(0, 0)), last->size())))
        << "the last source cannot be scrolled to";
    EXPECT_TRUE(list->verticalScrollBar()->isVisible()) << "nothing shows the list goes on below";
    checks::checkedShot(sheet, checks::artifactPath(QStringLiteral("add-sources-sheet-1280x720.png")));
}

/// The program over a home where the user's own server is the only AI set up (as "Custom AI"),
/// answering the chat.
class ConnectedWindowWalk : public WindowWalk
{
protected:
    void adjust(AppEnvironment& environment) override
    {
        server.on("GET", QStringLiteral("/v1/models"),
            test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"own-model","object":"model"}]})"));
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
            if (!request.body.contains("\"stream\":true")) {
                return test::ScriptedResponse::json(
                    R"({"id":"x","object":"chat.completion","choices":[{"index":0,"finish_reason":"stop",)"
                    R"("message":{"role":"assistant","content":"[]"}}]})");
            }
            std::vector<QByteArray> chunks;
            for (const char* piece : { "The Orion launch ", "is on March 3." }) {
                chunks.push_back(QByteArrayLiteral("data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"") + piece
                    + QByteArrayLiteral("\"}}]}\n\n"));
            }
            chunks.push_back("data: [DONE]\n\n");
            return test::ScriptedResponse::eventStream(std::move(chunks), std::chrono::milliseconds(5));
        });
        main_window_steps::chooseOwnServerForChat(environment, server.baseUrl(), QStringLiteral("own-model"));
        // The desktop's windows, focused field and pointer, so selections in another application
        // bring up the floater and rewrites their word differences.
        environment.accessibility = desktop;
        environment.inputMonitor = input;
        environment.windowSystem = desktopWindows;
        environment.defaults->setValue(QStringLiteral("floaterStatus"), true);
        host = environment.writingHost;
    }

    /// A text selected in an editor in front, its selection ended by the pointer's release.
    void selectInAnEditor(QPointF end)
    {
        DesktopWindow editor;
        editor.windowId = 10;
        editor.pid = 10;
        editor.appId = QStringLiteral("xterm");
        desktopWindows->active = editor;
        program->delegate().hotKeyWiring().frontApplications()->poll();
        auto element = std::make_shared<ScriptedElement>();
        const QString text = QStringLiteral("a selection long enough to act on");
        element->texts.insert(AXAttribute::SelectedText, text);
        element->texts.insert(AXAttribute::Role, AXRole::textArea);
        element->range = TextRange { 0, text.size() };
        desktop->focused = element;
        input->drag();
        input->release(end);
    }

    /// Runs `step` on a screen of each walked size (a short laptop's among them) in each look, the
    /// main window filling the screen.
    void atEachScreen(QWidget* window, const std::function<void(const QString& look, QSize size)>& step)
    {
        checks::ScreenOfSize screen;
        for (const QSize size : { QSize(1280, 720), QSize(1440, 900), QSize(1280, 700) }) {
            ASSERT_TRUE(screen.set(size));
            for (const bool dark : { false, true }) {
                const QString look = applyLook(size, dark);
                window->showNormal();
                window->resize(size);
                window->activateWindow();
                checks::letTheLoopRun(50);
                step(look, size);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }

    std::shared_ptr<ScriptedAccessibility> desktop = std::make_shared<ScriptedAccessibility>();
    std::shared_ptr<ScriptedInputMonitor> input = std::make_shared<ScriptedInputMonitor>();
    std::shared_ptr<ScriptedWindowSystem> desktopWindows = std::make_shared<ScriptedWindowSystem>();
    std::shared_ptr<ShellWritingHost> host;
};

TEST_F(ConnectedWindowWalk, TheProgramsSheetsPopupsAndFloatingWindowsFitAndStayOnScreen)
{
    Program& shell = *program;
    ASSERT_TRUE(processEventsUntil([&] { return shell.shell().statusBar() != nullptr; }));
    ASSERT_NE(host, nullptr);
    ASSERT_NE(shell.shell().floaterPanels(), nullptr);
    ASSERT_NE(shell.delegate().notificationResponder(), nullptr);
    forgetUnresolvedSymbolNames();
    QWidget* window = main->window();
    Walk walk;

    chat::ViewModel& session = shell.delegate().chatSession();
    // A question answered in the chat of the moment: its reply's share button is the lowest one
    // in the window, near the window's foot.
    const auto askAndFindTheReply = [&]() -> ActionsView* {
        const qsizetype before = session.messages().size();
        main_window_steps::sendFromComposer(main, QStringLiteral("When is the Orion launch?"));
        if (!processEventsUntil([&] {
                return session.messages().size() > before && !session.hasActiveStreaming()
                    && session.messages().last().responseText == u"The Orion launch is on March 3.";
            })) {
            return nullptr;
        }
        // The list follows the conversation to its last turn a moment after the reply ends.
        ActionsView* lowest = nullptr;
        const bool inView = processEventsUntil([&] {
            lowest = nullptr;
            for (ActionsView* share : window->findChildren<ActionsView*>()) {
                if (checks::isShown(share)
                    && (!lowest || checks::inWindow(share).top() > checks::inWindow(lowest).top())) {
                    lowest = share;
                }
            }
            return lowest && checks::visiblePart(lowest->button()).height() == lowest->button()->height();
        });
        return inView ? lowest : nullptr;
    };
    const std::optional<QKeyCombination> paletteKeys = shortcuts::superCmdShortcut.current(*defaults);
    ASSERT_TRUE(paletteKeys);

    atEachScreen(window, [&](const QString& look, QSize size) {
        // The reply's export sheet, opened from the share button of the last reply.
        main->model().chooseRoute(mainwindow::SegmentIcon::chat);
        ActionsView* share = askAndFindTheReply();
        ASSERT_NE(share, nullptr) << look.toStdString() << ": no answered reply in view to share";
        walk.check(window, look + QStringLiteral(" chat with a reply"), size);
        // A popup opened while another window still holds the activation closes with it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window)) << look.toStdString();
        ASSERT_TRUE(processEventsUntil([&] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
        ASSERT_TRUE(checks::click(share->button()));
        ASSERT_TRUE(processEventsUntil([&] { return share->rows() && share->rows()->exportView(); }))
            << look.toStdString();
        if (QWidget* popover = share->popover()) {
            walk.checkPlaced(popover, look + QStringLiteral(" export sheet"), size);
            auto* sheet = qobject_cast<ExportView*>(share->rows()->exportView());
            ASSERT_NE(sheet, nullptr);
            const QScreen* screen = popover->screen();
            const QRect exportAt(sheet->exportButton()->mapToGlobal(QPoint(0, 0)), sheet->exportButton()->size());
            EXPECT_TRUE(sheet->exportButton()->isVisible() && screen && screen->availableGeometry().contains(exportAt))
                << look.toStdString() << ": Export is out of reach";
        }
        share->setShowPopover(false);
        ASSERT_TRUE(processEventsUntil([&] { return !share->showPopover(); }));

        // The palette as its hot key opens it: its list, a filtered list, the pinned banner.
        doubles.hotKeys->press(*paletteKeys);
        SuperCommandNewView* palette = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            palette = shell.shell().palette().window();
            return palette && palette->isVisible();
        })) << look.toStdString();
        walk.checkPlaced(palette, look + QStringLiteral(" palette"), size);
        QTest::keyClicks(palette->field(), QStringLiteral("pref"));
        walk.checkPlaced(palette, look + QStringLiteral(" palette filtered"), size);
        ASSERT_TRUE(checks::doubleClick(palette, QPoint(palette->width() / 2, 4)));
        walk.checkPlaced(palette, look + QStringLiteral(" palette pinned"), size);
        palette->hide();
        checks::letTheLoopRun(20);

        // The word differences of a rewritten text, as the writing features offer them.
        host->offerDiff(QStringLiteral("helo wrld, this is a drafft"), QStringLiteral("hello world, this is a draft"));
        DiffFloater* differences = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            differences = shell.shell().floaterPanels()->diffFloater();
            return differences && !differences->isWaiting();
        }));
        walk.checkPlaced(&shell.shell().floaterPanels()->diffPanel(), look + QStringLiteral(" diff badge"), size);
        shell.shell().floaterPanels()->diffPanel().close();

        // The smart reply window, as the writing features open it with the message to answer.
        host->openReplyEmailWindow(
            QStringLiteral("Smart Reply"), QStringLiteral("Hi Sam, could we move Thursday's review to Friday?"));
        QWidget* reply = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            reply = shell.shell().windows().window(QStringLiteral("replyEmailWindow"));
            return reply && reply->isVisible();
        }));
        checks::letTheLoopRun(300);
        walk.checkPlaced(reply, look + QStringLiteral(" smart reply"), size);
        reply->close();
        checks::letTheLoopRun(20);

        // The floater over a selection ended near the screen's right and bottom edges.
        const QRect screenArea = window->screen()->availableGeometry();
        for (const QPointF end : { QPointF(200, 200), QPointF(screenArea.right() - 2, screenArea.bottom() - 2) }) {
            selectInAnEditor(end);
            ASSERT_TRUE(processEventsUntil([&] { return shell.shell().floaterPanels()->isFloaterVisible(); }));
            walk.checkPlaced(shell.shell().floaterPanels()->floaterButton()->window(),
                look + QStringLiteral(" floater at %1,%2").arg(end.x()).arg(end.y()), size);
            shell.shell().floaterPanels()->closeFloater();
        }

        // The onboarding videos, as the reminder's click opens them.
        Q_EMIT shell.delegate().notificationResponder()->onboardingSeriesRequested(-1);
        QWidget* videos = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            videos = shell.shell().windows().window(onboardingVideosWindowSlot);
            return videos && videos->isVisible();
        }));
        walk.checkPlaced(videos, look + QStringLiteral(" onboarding videos"), size);
        videos->close();

        // Create Brain over a home with only the user's own server: no missing-key banner.
        ASSERT_TRUE(checks::click(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain"))));
        QPointer<BrainSettingsLumenoView> draft;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (draft = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>()); }));
        checks::letTheLoopRun(300);
        walk.checkPlaced(draft->window(), look + QStringLiteral(" create brain sheet"), size);
        EXPECT_EQ(shownTexts(draft->window(), QStringLiteral("key not found")), QStringList()) << look.toStdString();
        ASSERT_TRUE(checks::click(draft->cancelButton()));
        ASSERT_TRUE(processEventsUntil([&] { return !draft || !draft->isVisible(); }));

        // The Custom AI sheet, from its gear in the AI providers pane.
        main->model().chooseRoute(mainwindow::SegmentIcon::preference);
        main->model().selectedPreference.set(PreferenceLeftSideType::aiProviders);
        AIProviderBlock* custom = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            auto* pane = main_window_steps::visibleIn<AIProviderPane>(window);
            custom = pane ? pane->block(AIProviderEnum::lmStudio) : nullptr;
            return custom != nullptr;
        }));
        ASSERT_TRUE(checks::click(custom->gear()));
        ProviderConnectionSheet* connection = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (connection = custom->sheet()) && connection->isVisible(); }));
        ASSERT_TRUE(processEventsUntil([&] { return !connection->modelRows().isEmpty(); }));
        walk.checkPlaced(connection, look + QStringLiteral(" Custom AI sheet"), size);
        ASSERT_TRUE(checks::click(connection->closeButton()));
        ASSERT_TRUE(processEventsUntil([&] { return !custom->sheet() || !custom->sheet()->isVisible(); }));

        // The workflow builder's sheets, from its sidebar's buttons.
        main->model().chooseRoute(mainwindow::SegmentIcon::workFlow);
        WorkflowBuilderView* builder = nullptr;
        ASSERT_TRUE(
            processEventsUntil([&] { return (builder = main_window_steps::visibleIn<WorkflowBuilderView>(window)); }));
        ASSERT_TRUE(checks::click(builder->sidebar()->createButton()));
        ASSERT_TRUE(processEventsUntil([&] { return builder->newSheet() && builder->newSheet()->isVisible(); }));
        walk.checkPlaced(builder->newSheet(), look + QStringLiteral(" new workflow sheet"), size);
        builder->newSheet()->reject();
        ASSERT_TRUE(processEventsUntil([&] { return !builder->newSheet() || !builder->newSheet()->isVisible(); }));
        ASSERT_TRUE(checks::click(builder->sidebar()->importButton()));
        ASSERT_TRUE(processEventsUntil([&] { return builder->importSheet() && builder->importSheet()->isVisible(); }));
        walk.checkPlaced(builder->importSheet(), look + QStringLiteral(" import workflow sheet"), size);
        builder->importSheet()->reject();
        ASSERT_TRUE(
            processEventsUntil([&] { return !builder->importSheet() || !builder->importSheet()->isVisible(); }));
    });
    ASSERT_FALSE(HasFatalFailure());

    // A brain's share sheet, from its sidebar row's menu.
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, shell.delegate().brains(), QStringLiteral("Orion")));
    const std::optional<BrainItemNew> brain = shell.delegate().brains()->selectedBrain.get();
    ASSERT_TRUE(brain && brain->brainId);
    atEachScreen(window, [&](const QString& look, QSize size) {
        QMenu menu;
        QAction* share = main_window_steps::brainMenuEntry(main, menu, *brain->brainId, QStringLiteral("Share"));
        ASSERT_NE(share, nullptr);
        share->trigger();
        QPointer<BrainShareSheet> sheet;
        ASSERT_TRUE(processEventsUntil([&] {
            return (sheet = program_over_home::findVisibleAnywhere<BrainShareSheet>());
        })) << look.toStdString();
        walk.checkPlaced(sheet->window(), look + QStringLiteral(" share sheet"), size);
        // Closed as the title bar's close closes it; the sheet goes once the loop turns.
        sheet->window()->close();
        ASSERT_TRUE(processEventsUntil([&] { return !sheet; }));
    });
    std::cout << "windows checked: " << walk.windows.size() << ", states checked: " << walk.states << "\n";
    for (const QString& name : walk.windows) {
        std::cout << "  " << name.toStdString() << "\n";
    }
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(unresolvedSymbolNames().isEmpty()) << unresolvedSymbolNames().join(QLatin1Char(' ')).toStdString();
}

} // namespace corvane::ui::window_walk_test
