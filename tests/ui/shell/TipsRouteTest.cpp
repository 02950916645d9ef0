// The in-app tips in the running program: the home dashboard starts the guided sequence, whose
// first card stands beside the sidebar's Home entry; its button hands on and is remembered.
#include "MainWindowLaunch.h"
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "ui/shell/StatusBarController.h"

#include "app/AppDelegate.h"
#include "app/DemoSupportBrainJob.h"
#include "brain/BrainViewModel.h"
#include "engagement/TipEngine.h"
#include "foundation/UserDefaults.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/AccessibilityDouble.h"
#include "platform/AlertService.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/settings/BrainSettingsSections.h"
#include "ui/brain/settings/ModelDropDown.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/chat/composer/AddtoChatFileView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "ui/dashboard/HomeDashboardView.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/engagement/TipBubble.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/kit/ShortcutGlassButtonLumeno.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/BrainSpotlightOverlay.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/theme/ThemeStyle.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace ui_shell_tips_route_test {

using async_test::processEventsUntil;
using chat::InAppTip;
namespace checks = corvane::test::view_checks;

/// The card shown on `host` now, or null.
TipBubble* bubbleOn(QWidget* host)
{
    TipAnchor* anchor = host ? TipPresenter::anchorOf(host) : nullptr;
    TipBubble* bubble = anchor ? anchor->bubble() : nullptr;
    return bubble && bubble->isVisible() ? bubble : nullptr;
}

/// The card's rectangle in its window.
QRect frameOf(const TipBubble* card)
{
    return QRect(card->pos(), card->size());
}

/// The program over a fresh home on a desktop that trusts it, so the greeting shows its palette
/// button.
AppEnvironment trustingDesktop(const QTemporaryDir& home, TestPlatformServices& doubles, test::ScriptedServer& server)
{
    AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
    machine.accessibility = std::make_shared<ScriptedAccessibility>();
    return AppEnvironment::compose(std::move(machine));
}

/// The first brain's chat starts the brain tour, which would cover the screens: the user ends it.
void endTourIfShown(LumenoMainView* main)
{
    if (processEventsUntil([&] { return !main->model().currentTourAnchor().isEmpty(); })) {
        QTest::keyClick(main->window(), Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return main->model().currentTourAnchor().isEmpty(); }));
    }
}

/// Opens the knowledge-base panel from the chat header when the tour's start closed it.
void openKnowledgeBase(LumenoMainView* main)
{
    if (program_over_home::findVisibleAnywhere<KnowledgeBaseLumenoView>()) {
        return;
    }
    QWidget* button = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (QWidget* found : main->window()->findChildren<QWidget*>(u"knowledgeBaseButton"_s)) {
            button = found->isVisible() ? found : button;
        }
        return button != nullptr;
    }));
    QTest::mouseClick(button, Qt::LeftButton);
}

/// Stores brains of those names; none is opened, so the brain tour waits for the first brain's chat.
void storeBrains(LumenoMainView* main, BrainViewModel* brains, const QStringList& names)
{
    ASSERT_NE(brains, nullptr);
    for (const QString& name : names) {
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        ASSERT_TRUE(brains->saveBrain(draft).ok());
    }
    EXPECT_TRUE(main->model().currentTourAnchor().isEmpty()) << "the tour started off the brain's chat";
}

/// Names the new brain in its sheet and saves it; `offer` is the sheet that then offers its sources.
void saveNamed(BrainSettingsLumenoView* sheet, const QString& name, QPointer<sources::AddSourcesSheet>& offer)
{
    QTest::keyClicks(sheet->findChild<QLineEdit*>(u"nameField"_s), name);
    auto* save = sheet->findChild<QAbstractButton*>(u"primaryButton"_s);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil(
        [&] { return (offer = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()); }));
}

TEST(TipsRoute, TheHomeDashboardStartsTheGuidedSequenceBesideTheSidebar)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(shell.shell().tips(), nullptr);
    QWidget* homeEntry = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    ASSERT_NE(homeEntry, nullptr);

    QTest::mouseClick(homeEntry, Qt::LeftButton);
    TipBubble* bubble = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        TipAnchor* anchor = TipPresenter::anchorOf(homeEntry);
        bubble = anchor ? anchor->bubble() : nullptr;
        return bubble && bubble->isVisible();
    })) << "the dashboard's welcome tip stands beside the Home entry";
    EXPECT_EQ(bubble->tip(), InAppTip::DashboardWelcomeTip);
    EXPECT_EQ(bubble->window(), main->window());
    checks::checkedShot(main->window(), checks::artifactPath(u"tips-route-welcome.png"_s));

    QTest::mouseClick(bubble->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] {
        TipAnchor* anchor = TipPresenter::anchorOf(homeEntry);
        return anchor && !anchor->bubble();
    }));
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    EXPECT_TRUE(defaults.boolValue(u"tips.DashboardWelcomeTip.invalidated"_s));
    EXPECT_TRUE(shell.shell().tips()->eligible(InAppTip::SuperCommandTip));
}

using TipsRouteOverHome = program_over_home::ProgramOverHomeTest;

// On half a wide screen the dashboard's welcome card stands over the greeting's controls; only its
// button is the card's own: a click on the rest of it reaches the control beneath, once.
TEST_F(TipsRouteOverHome, AClickOnATipsCardReachesTheControlItStandsOver)
{
    checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(960, 1040)));
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    window->showNormal();
    window->resize(960, 1040);
    QWidget* homeEntry = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    ASSERT_NE(homeEntry, nullptr);
    QTest::mouseClick(homeEntry, Qt::LeftButton);
    TipBubble* bubble = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (bubble = bubbleOn(homeEntry)) && bubble->isVisible(); }));
    checks::letTheLoopRun(50);
    // The page makes room for the card at its top; scrolled down, its controls pass under it.
    auto* dashboard = window->findChild<QScrollArea*>(u"homeDashboard"_s);
    ASSERT_NE(dashboard, nullptr);
    dashboard->verticalScrollBar()->setValue(240);
    checks::letTheLoopRun(50);

    // A control of the window the card stands over, and a point of it under the card's face.
    const QRect card(bubble->mapTo(window, QPoint(0, 0)), bubble->size());
    const QRect own(bubble->actionButton()->mapTo(window, QPoint(0, 0)), bubble->actionButton()->size());
    QAbstractButton* covered = nullptr;
    QPoint at;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QRect shown = checks::visiblePart(button) & card;
        if (button->isVisible() && !bubble->isAncestorOf(button) && !shown.isEmpty() && !shown.intersects(own)) {
            covered = button;
            at = shown.center();
            break;
        }
    }
    checks::checkedShot(window, checks::artifactPath(u"tips-route-card-over-controls.png"_s));
    ASSERT_NE(covered, nullptr) << "the card stands over no control here";
    SCOPED_TRACE(checks::describe(covered).toStdString());
    QSignalSpy clicked(covered, &QAbstractButton::clicked);
    ASSERT_TRUE(checks::click(bubble, bubble->mapFrom(window, at)));
    EXPECT_EQ(clicked.size(), 1) << "the click stopped at the card";
}

// The welcome speaks of the dashboard: its card leaves with the page, though the Home entry it
// stands beside stays in the sidebar, and comes back with the page while the tip is not done.
TEST_F(TipsRouteOverHome, TheWelcomeTipLeavesWithTheDashboardAndComesBackWithIt)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* homeEntry = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    QWidget* defaultChat = main->sidebar()->findChild<QWidget*>(u"defaultChatEntry"_s);
    QWidget* settings = main->sidebar()->findChild<QWidget*>(u"gearshapeButton"_s);
    ASSERT_NE(homeEntry, nullptr);
    ASSERT_NE(defaultChat, nullptr);
    ASSERT_NE(settings, nullptr);
    QTest::mouseClick(homeEntry, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return bubbleOn(homeEntry) != nullptr; }));

    for (QWidget* elsewhere : { defaultChat, settings }) {
        SCOPED_TRACE(elsewhere->objectName().toStdString());
        QTest::mouseClick(elsewhere, Qt::LeftButton);
        ASSERT_TRUE(
            processEventsUntil([&] { return main->model().route.get() != mainwindow::SegmentIcon::dashboard; }));
        EXPECT_TRUE(processEventsUntil([&] { return bubbleOn(homeEntry) == nullptr; })) << "the card outstays its page";
        checks::letTheLoopRun(100);
        EXPECT_EQ(bubbleOn(homeEntry), nullptr);
        EXPECT_TRUE(homeEntry->isVisible());
        EXPECT_TRUE(shell.shell().tips()->eligible(InAppTip::DashboardWelcomeTip)) << "leaving is not pressing Next";
        checks::checkedShot(
            main->window(), checks::artifactPath(u"tips-welcome-left-"_s + elsewhere->objectName() + u".png"_s));
        QTest::mouseClick(homeEntry, Qt::LeftButton);
        EXPECT_TRUE(processEventsUntil([&] { return bubbleOn(homeEntry) != nullptr; })) << "the dashboard came back";
        // The page that came back makes room for the card again: its greeting starts below it.
        EXPECT_TRUE(processEventsUntil([&] {
            auto* greeting = program_over_home::findVisibleAnywhere<dashboard_view::DashboardGreetingWidget>();
            TipBubble* card = bubbleOn(homeEntry);
            return greeting && card && greeting->mapTo(main->window(), QPoint(0, 0)).y() > frameOf(card).bottom();
        })) << "the greeting is under the card";
    }
}

// Escape puts a tip's card away as it closes a popover, without walking the chain on: the tip stays
// eligible, is not remembered as done, and stands beside its control again when it next shows.
TEST_F(TipsRouteOverHome, EscapePutsTheShownTipAwayUntilItsControlShowsAgain)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* homeEntry = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    ASSERT_NE(homeEntry, nullptr);
    QTest::mouseClick(homeEntry, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return bubbleOn(homeEntry) != nullptr; }));

    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && focused->window() == main->window() ? focused : main->window(), Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return bubbleOn(homeEntry) == nullptr; })) << "Escape closed the card";
    corvane::test::view_checks::letTheLoopRun(100);
    EXPECT_EQ(bubbleOn(homeEntry), nullptr) << "the card stays away while its control stays on screen";
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    EXPECT_FALSE(defaults.boolValue(u"tips.DashboardWelcomeTip.invalidated"_s));
    EXPECT_TRUE(shell.shell().tips()->eligible(InAppTip::DashboardWelcomeTip));
    EXPECT_FALSE(shell.shell().tips()->eligible(InAppTip::SuperCommandTip)) << "the chain did not move on";

    // The window closed and opened again on the dashboard: the control shows again, and so does its tip.
    QPointer<QWidget> closed(main->window());
    closed->close();
    ASSERT_TRUE(processEventsUntil([&] { return !closed || !closed->isVisible(); }));
    shell.shell().showMainWindow();
    QWidget* reopened = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* window = shell.shell().windows().window(WindowSlots::mainWindow);
        auto* view = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
        reopened = view && view->sidebar() ? view->sidebar()->findChild<QWidget*>(u"homeEntry"_s) : nullptr;
        return reopened && reopened->isVisible();
    }));
    QTest::mouseClick(reopened, Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return bubbleOn(reopened) != nullptr; }));
}

// Home opened from the status menu on a fresh home shows the role sheet over the dashboard: the
// welcome tip waits until the sheet is answered instead of standing over it.
TEST_F(TipsRouteOverHome, TheWelcomeTipWaitsForTheRoleSheetOverTheDashboard)
{
    Program shell(application(), environment());
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&shell.delegate(), &AppDelegate::launchJobsFinished);
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    QAction* homeEntry = nullptr;
    for (QAction* entry : shell.shell().statusBar()->statusBarMenu().actions()) {
        homeEntry = entry->text() == u"Home"_s ? entry : homeEntry;
    }
    ASSERT_NE(homeEntry, nullptr);
    homeEntry->trigger();

    LumenoMainView* main = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* window = shell.shell().windows().window(WindowSlots::mainWindow);
        main = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
        return main && main->roleSheet() && main->roleSheet()->isVisible();
    })) << "a fresh home's main window asks for the role first";
    QWidget* homeRow = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    ASSERT_NE(homeRow, nullptr);
    ASSERT_EQ(main->model().route.get(), mainwindow::SegmentIcon::dashboard);
    const auto shownBubbles = [&] {
        QList<TipBubble*> shown;
        for (TipBubble* bubble : main->window()->findChildren<TipBubble*>()) {
            if (bubble->isVisible()) {
                shown << bubble;
            }
        }
        return shown;
    };
    // Long enough for every queued placement to have run.
    checks::letTheLoopRun(300);
    EXPECT_TRUE(shownBubbles().isEmpty()) << "a tip stands over the role sheet";
    checks::checkedShot(main->window(), checks::artifactPath(u"tips-route-role-sheet.png"_s));

    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));
    TipBubble* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = bubbleOn(homeRow)) != nullptr; }))
        << "the welcome tip comes once the sheet is answered";
    EXPECT_EQ(welcome->tip(), InAppTip::DashboardWelcomeTip);
    EXPECT_EQ(shownBubbles().size(), 1);
}

/// Whether the card's title and message show whole inside it and its window: no line cut.
bool wordsWhole(const TipBubble* card)
{
    for (const QLabel* label : { card->titleLabel(), card->messageLabel() }) {
        if (label->height() < label->heightForWidth(label->width())
            || !card->parentWidget()->rect().contains(frameOf(card))) {
            return false;
        }
    }
    return true;
}

/// The window's controls and words `card` lies over, its own and `target`'s left out.
QStringList coveredBy(QWidget* window, const TipBubble* card, const QWidget* target)
{
    QStringList covered;
    for (const QString& control : checks::controlsUnder(window, frameOf(card), card)) {
        covered << control;
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QRect words = wordsOf(label).translated(label->mapTo(window, QPoint(0, 0)));
        if (label->isVisible() && !label->text().isEmpty() && !card->isAncestorOf(label)
            && !(target && target->isAncestorOf(label))
            && (checks::visiblePart(label) & words).intersects(frameOf(card))) {
            covered << label->text();
        }
    }
    if (target) {
        covered.removeAll(checks::describe(target));
    }
    return covered;
}

/// Home of a window of `size` with two brains in the sidebar, and the welcome card beside its Home
/// entry once it has settled; null when it did not show.
TipBubble* welcomeOnHome(Program& shell, QSize size, LumenoMainView*& main, QWidget*& homeEntry)
{
    main = main_window_launch::openPastRoleSheet(shell);
    if (!main) {
        return nullptr;
    }
    main->window()->showNormal();
    main->window()->resize(size);
    storeBrains(main, shell.delegate().brains(), { u"Research"_s, u"Harbour"_s });
    if (!processEventsUntil([&] { return main->sidebar()->brainRows().size() == 2; })) {
        return nullptr;
    }
    homeEntry = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    if (!homeEntry) {
        return nullptr;
    }
    QTest::mouseClick(homeEntry, Qt::LeftButton);
    processEventsUntil([&] { return bubbleOn(homeEntry) != nullptr; });
    checks::letTheLoopRun(100);
    return bubbleOn(homeEntry);
}

// The first two cards of Home stand where they hide what the user reads and uses least: the
// welcome beside the Home entry leaves the sidebar's rows below it clear, and "Create a Brain"
// beside its button leaves the page's counts and every control in sight. Each card's words show
// whole.
TEST(TipsRoute, HomesCardsLeaveTheSidebarsRowsAndThePagesCountsInSight)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, trustingDesktop(home, doubles, server));
    LumenoMainView* main = nullptr;
    QWidget* homeEntry = nullptr;
    TipBubble* welcome = welcomeOnHome(shell, QSize(1280, 800), main, homeEntry);
    ASSERT_NE(welcome, nullptr);
    QWidget* window = main->window();
    QStringList rowsCovered;
    for (const SidebarItemView* row : main->sidebar()->findChildren<SidebarItemView*>()) {
        if (row->isVisible() && row != homeEntry && checks::visiblePart(row).intersects(frameOf(welcome))) {
            rowsCovered << row->content().title;
        }
    }
    EXPECT_TRUE(rowsCovered.isEmpty()) << "the welcome covers " << rowsCovered.join(u", "_s).toStdString();
    EXPECT_TRUE(wordsWhole(welcome));
    checks::checkedShot(window, checks::artifactPath(u"tips-home-welcome-beside-the-rows.png"_s));

    dashboard_view::DashboardGreetingWidget* greeting = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        return (greeting = program_over_home::findVisibleAnywhere<dashboard_view::DashboardGreetingWidget>());
    }));
    QTest::mouseClick(welcome->actionButton(), Qt::LeftButton);
    TipBubble* palette = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (palette = bubbleOn(greeting->paletteButton())); }));
    QTest::mouseClick(palette->actionButton(), Qt::LeftButton);
    TipBubble* create = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (create = bubbleOn(greeting->createBrainButton())); }));
    checks::letTheLoopRun(100);
    create = bubbleOn(greeting->createBrainButton());
    ASSERT_NE(create, nullptr);
    const QStringList hidden = coveredBy(window, create, nullptr);
    EXPECT_TRUE(hidden.isEmpty()) << "\"Create a Brain\" covers " << hidden.join(u", "_s).toStdString();
    EXPECT_TRUE(wordsWhole(create));
    checks::checkedShot(window, checks::artifactPath(u"tips-home-create-brain-clear.png"_s));
}

// The welcome card stands beside Home, over none of the page's controls or words, on the window
// sizes people use: a laptop's short screens, a large one, half a small laptop's screen.
TEST(TipsRoute, TheWelcomeCardStandsBesideHomeOverNothingAtEveryWindowSize)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    for (const QSize size : { QSize(1280, 720), QSize(1280, 800), QSize(1920, 1080), QSize(683, 768) }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        checks::ScreenOfSize screen;
        ASSERT_TRUE(screen.set(size));
        QTemporaryDir home;
        test::ScriptedServer server;
        TestPlatformServices doubles = makeTestPlatformServices();
        Program shell(*application, trustingDesktop(home, doubles, server));
        LumenoMainView* main = nullptr;
        QWidget* homeEntry = nullptr;
        TipBubble* welcome = welcomeOnHome(shell, size, main, homeEntry);
        ASSERT_NE(welcome, nullptr);
        QWidget* window = main->window();
        const QString name = QStringLiteral("tips-welcome-%1x%2.png").arg(size.width()).arg(size.height());
        checks::checkedShot(window, checks::artifactPath(name));
        EXPECT_EQ(window->size(), size);
        EXPECT_TRUE(wordsWhole(welcome));
        const QStringList covered = coveredBy(window, welcome, homeEntry);
        EXPECT_TRUE(covered.isEmpty()) << "the welcome covers " << covered.join(u" | "_s).toStdString();

        // Once the card has gone, the greeting is back at the top of the page.
        auto* greeting = program_over_home::findVisibleAnywhere<dashboard_view::DashboardGreetingWidget>();
        ASSERT_NE(greeting, nullptr);
        const int besideTheCard = greeting->mapTo(window, QPoint(0, 0)).y();
        const QRect card = frameOf(welcome);
        QTest::mouseClick(welcome->actionButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return bubbleOn(homeEntry) == nullptr; }));
        EXPECT_TRUE(processEventsUntil([&] { return greeting->mapTo(window, QPoint(0, 0)).y() < besideTheCard; }));
        EXPECT_LT(greeting->mapTo(window, QPoint(0, 0)).y(), card.bottom());
    }
}

TEST(TipsRoute, TheWelcomeHandsOnToTheGreetingsPaletteButtonAndThenToItsCreateBrainButton)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, trustingDesktop(home, doubles, server));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* homeEntry = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    ASSERT_NE(homeEntry, nullptr);
    QTest::mouseClick(homeEntry, Qt::LeftButton);

    TipBubble* welcome = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (welcome = bubbleOn(homeEntry)); }));
    dashboard_view::DashboardGreetingWidget* greeting = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        return (greeting = program_over_home::findVisibleAnywhere<dashboard_view::DashboardGreetingWidget>());
    }));
    ASSERT_FALSE(greeting->showsCallToAction()) << "the palette button stands in the greeting";
    QTest::mouseClick(welcome->actionButton(), Qt::LeftButton);

    TipBubble* palette = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (palette = bubbleOn(greeting->paletteButton())); }))
        << "the greeting's palette button carries the next tip";
    EXPECT_EQ(palette->tip(), InAppTip::SuperCommandTip);
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    QList<double> lightness;
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        lightness << checks::meanLightness(checks::checkedShot(main->window(),
            folder + (dark ? u"/tips-route-greeting-dark.png"_s : u"/tips-route-greeting-light.png"_s)));
    }
    EXPECT_LT(lightness[1] + 60, lightness[0]) << "the greeting reads as light in the dark look";
    applyCorvaneTheme(*application, false);

    QTest::mouseClick(palette->actionButton(), Qt::LeftButton);
    TipBubble* create = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (create = bubbleOn(greeting->createBrainButton())); }));
    EXPECT_EQ(create->tip(), InAppTip::DashboardNewBrainTip);
    EXPECT_FALSE(bubbleOn(greeting->paletteButton())) << "one card at a time";

    // The page scrolls under the card: the card stays on its button, and goes while the button
    // is scrolled out of view.
    auto* page = program_over_home::findVisibleAnywhere<dashboard_view::HomeDashboardView>();
    ASSERT_NE(page, nullptr);
    QWidget* window = main->window();
    window->resize(1280, 600);
    QScrollBar* bar = page->verticalScrollBar();
    ASSERT_TRUE(processEventsUntil([&] { return bar->maximum() > 0; })) << "the short window scrolls";
    QAbstractButton* button = greeting->createBrainButton();
    const auto offset = [&] {
        return create->pos() - button->mapTo(window, QPoint());
    };
    // The reference is the card's place once the short window is laid out and the card stands
    // where its anchor puts it for the button's place then: the button still, and placing the
    // card again leaves it where it is.
    QPoint beside;
    QPoint lastButton(-1, -1);
    ASSERT_TRUE(processEventsUntil([&] {
        const QPoint at = button->mapTo(window, QPoint());
        const bool still = std::exchange(lastButton, at) == at;
        create = bubbleOn(button);
        if (!still || !create) {
            return false;
        }
        const QPoint placed = create->pos();
        TipPresenter::anchorOf(button)->refresh();
        create = bubbleOn(button);
        beside = create ? offset() : QPoint();
        return create && create->pos() == placed;
    })) << "the card never settled beside its button";
    const int top = button->mapTo(page->viewport(), QPoint()).y();
    const int step = qMin(bar->maximum(), qMax(1, top / 2));
    bar->setValue(step);
    ASSERT_TRUE(processEventsUntil([&] {
        create = bubbleOn(button);
        return create && offset() == beside;
    })) << "the card stayed where the button was";
    bar->setValue(bar->maximum());
    ASSERT_LE(button->mapTo(page->viewport(), QPoint()).y() + button->height(), 0) << "scrolled out of view";
    EXPECT_TRUE(processEventsUntil([&] { return !bubbleOn(button); })) << "a card beside nothing";
    bar->setValue(0);
    ASSERT_TRUE(processEventsUntil([&] {
        create = bubbleOn(button);
        return create && offset() == beside;
    })) << "the card comes back with its button";
}

TEST(TipsRoute, TheBrainsTipStandsOnTheFirstBrainAndTheKnowledgeBaseCarriesItsTipsInTurn)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    main->window()->resize(1280, 900);
    ASSERT_NO_FATAL_FAILURE(storeBrains(main, shell.delegate().brains(), { u"First"_s, u"Second"_s }));
    engagement::TipEngine& tips = *shell.shell().tips();

    // The step after "Chat without files": the first row of the brain list, only that one.
    tips.performAction(InAppTip::DefaultChatViewTip);
    QList<SidebarItemView*> rows;
    ASSERT_TRUE(processEventsUntil([&] {
        rows = main->sidebar()->brainRows();
        return rows.size() == 2;
    }));
    TipBubble* brainsTip = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (brainsTip = bubbleOn(rows.first())); }))
        << "the guided sequence goes on past the default chat";
    EXPECT_EQ(brainsTip->tip(), InAppTip::BrainContextMenuTip);
    EXPECT_FALSE(attachedTip(rows.last()).has_value());
    QTest::mouseClick(brainsTip->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(tips.eligible(InAppTip::NewChatTip));

    // The knowledge base of the opened brain: add files, auto-sync, sharing, one after the other.
    QTest::mouseClick(rows.first(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(endTourIfShown(main));
    ASSERT_NO_FATAL_FAILURE(openKnowledgeBase(main));
    KnowledgeBaseLumenoView* knowledge = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (knowledge = program_over_home::findVisibleAnywhere<KnowledgeBaseLumenoView>()); }));
    tips.setFlag(InAppTip::KnowledgeBaseAddFilesTip, engagement::TipEngine::canShow, true);
    QWidget* autoSync = knowledge->findChild<QWidget*>(u"autoSyncGroup"_s);
    ShareBrainStatusButton* share = knowledge->findChild<ShareBrainStatusButton*>();
    QWidget* settings = knowledge->findChild<QWidget*>(u"brainSettingsButton"_s);
    ASSERT_NE(autoSync, nullptr);
    ASSERT_NE(share, nullptr);
    ASSERT_NE(settings, nullptr);
    const std::pair<QWidget*, InAppTip> turns[] = {
        { knowledge->addButton(), InAppTip::KnowledgeBaseAddFilesTip },
        { autoSync, InAppTip::AutoSyncViewTip },
        { share, InAppTip::ShareBrainViewTip },
    };
    for (const auto& [host, tip] : turns) {
        SCOPED_TRACE(chat::inAppTip::name(tip).toStdString());
        TipBubble* bubble = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (bubble = bubbleOn(host)); }));
        EXPECT_EQ(bubble->tip(), tip);
        QTest::mouseClick(bubble->actionButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(tips.eligible(InAppTip::PreferencesViewTip)) << "sharing hands on to the preferences";
    // The brain instruction's button carries the system message's tip, as the chat settings' editor does.
    QWidget* instruction = knowledge->findChild<QWidget*>(u"editInstructionButton"_s);
    ASSERT_NE(instruction, nullptr);
    tips.setFlag(InAppTip::SystemMessageViewTip, engagement::TipEngine::canShow, true);
    TipBubble* instructionTip = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (instructionTip = bubbleOn(instruction)); }));
    EXPECT_EQ(instructionTip->tip(), InAppTip::SystemMessageViewTip);
    QTest::mouseClick(instructionTip->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !bubbleOn(instruction); }));
    tips.setFlag(InAppTip::BrainSettingsSyncViewTip, engagement::TipEngine::canShow, true);
    TipBubble* settingsTip = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (settingsTip = bubbleOn(settings)); }));
    EXPECT_EQ(settingsTip->tip(), InAppTip::BrainSettingsSyncViewTip);
}

/// The control of the window that carries `tip` and is on screen now, or null.
QWidget* shownHostOf(QWidget* window, InAppTip tip)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->isVisible() && attachedTip(control) == tip) {
            return control;
        }
    }
    return nullptr;
}

// The guided sequence from the welcome to the workflows, as a new user meets it: each card stands
// on its own control of the screen it belongs to, the user goes where the card points, and the
// last card's "Done" ends the sequence with no card left.
TEST(TipsRoute, TheGuidedSequenceRunsFromTheWelcomeToTheWorkflowsOnTheProgramsOwnControls)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // A laptop's screen, with room for the window and its frame.
    checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(1440, 900)));
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, trustingDesktop(home, doubles, server));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    // A laptop's window, where the cards once stood over the controls they explain.
    main->window()->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(storeBrains(main, shell.delegate().brains(), { u"Research"_s }));
    engagement::TipEngine& tips = *shell.shell().tips();
    QWidget* window = main->window();
    QWidget* homeEntry = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    ASSERT_NE(homeEntry, nullptr);
    KnowledgeBaseLumenoView* knowledge = nullptr;

    struct Step
    {
        InAppTip tip;
        /// What the user does to bring the card's screen up, before the card shows.
        std::function<void()> go;
    };
    const auto openBrain = [&] {
        QList<SidebarItemView*> rows = main->sidebar()->brainRows();
        ASSERT_FALSE(rows.isEmpty());
        QTest::mouseClick(rows.first(), Qt::LeftButton);
        // The brain's chat starts the brain tour; its own walk is below.
        ASSERT_NO_FATAL_FAILURE(endTourIfShown(main));
        ASSERT_NO_FATAL_FAILURE(openKnowledgeBase(main));
        ASSERT_TRUE(processEventsUntil(
            [&] { return (knowledge = program_over_home::findVisibleAnywhere<KnowledgeBaseLumenoView>()); }));
    };
    const auto closeKnowledgeBase = [&] {
        ASSERT_NE(knowledge, nullptr);
        QTest::mouseClick(knowledge->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return !knowledge->isVisible(); }));
    };
    const auto reopenKnowledgeBase = [&] {
        QWidget* button = window->findChild<QWidget*>(u"knowledgeBaseButton"_s);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil(
            [&] { return (knowledge = program_over_home::findVisibleAnywhere<KnowledgeBaseLumenoView>()); }));
    };
    const std::vector<Step> sequence {
        { InAppTip::DashboardWelcomeTip,
            [&] {
                QTest::mouseClick(homeEntry, Qt::LeftButton);
            } },
        { InAppTip::SuperCommandTip, {} },
        { InAppTip::DashboardNewBrainTip, {} },
        { InAppTip::DefaultChatViewTip, {} },
        { InAppTip::BrainContextMenuTip, {} },
        { InAppTip::NewChatTip, openBrain },
        // No lesson is on offer, so the smart-tips card is passed over.
        { InAppTip::OpenKnowledgeBaseViewTip, closeKnowledgeBase },
        { InAppTip::ChatFileFilterViewTip, {} },
        { InAppTip::ChatSettingsViewTip, {} },
        { InAppTip::AgenticModeTip, {} },
        { InAppTip::KnowledgeBaseAddFilesTip, reopenKnowledgeBase },
        { InAppTip::AutoSyncViewTip, {} },
        { InAppTip::ShareBrainViewTip, {} },
        { InAppTip::PreferencesViewTip, {} },
        { InAppTip::SupportChatViewTip, {} },
        { InAppTip::WorkFlowViewTip, {} },
    };
    for (const Step& step : sequence) {
        SCOPED_TRACE(chat::inAppTip::name(step.tip).toStdString());
        if (step.go) {
            step.go();
            ASSERT_FALSE(HasFatalFailure());
        }
        QWidget* host = nullptr;
        TipBubble* bubble = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            host = shownHostOf(window, step.tip);
            bubble = bubbleOn(host);
            return bubble != nullptr;
        })) << (host ? "its control is on screen without its card" : "no control on screen carries it")
            << [&] {
                   std::string shown;
                   for (QWidget* top : QApplication::topLevelWidgets()) {
                       for (QWidget* control : top->findChildren<QWidget*>()) {
                           if (control->isVisible() && attachedTip(control)) {
                               shown += chat::inAppTip::name(*attachedTip(control)).toStdString() + " ";
                           }
                           if (control->objectName() == u"newChatButton"_s) {
                               shown += control->isVisible() ? "[new chat shown] " : "[new chat hidden] ";
                           }
                       }
                   }
                   return shown;
               }();
        EXPECT_EQ(bubble->tip(), step.tip);
        EXPECT_EQ(bubble->window(), window);
        // The card stands beside what it explains, never over it, and the window stays whole.
        const QRect target(host->mapTo(window, QPoint(0, 0)), host->size());
        const QRect card = bubble->geometry();
        EXPECT_FALSE(card.intersects(target)) << "the card at " << card.x() << "," << card.y() << " " << card.width()
                                              << "x" << card.height() << " covers its control at " << target.x() << ","
                                              << target.y() << " " << target.width() << "x" << target.height();
        EXPECT_TRUE(window->rect().contains(card)) << "the card leaves the window";
        EXPECT_TRUE(checks::staysOnScreen(window));
        checks::checkedShot(
            window, checks::artifactPath(u"tips-sequence-"_s + chat::inAppTip::name(step.tip) + u".png"_s));
        QTest::mouseClick(bubble->actionButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return !bubbleOn(host); }));
        EXPECT_FALSE(tips.eligible(step.tip)) << "its button ends it";
    }
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    EXPECT_TRUE(defaults.boolValue(u"tips.WorkFlowViewTip.invalidated"_s));
    for (const Step& step : sequence) {
        EXPECT_FALSE(tips.eligible(step.tip)) << chat::inAppTip::name(step.tip).toStdString();
    }
}

// The brain screen's tour, the other guided walk, in a brain's chat at a laptop's size: each card
// stands beside the control it lights, inside the window, and its Next goes on to the end.
TEST(TipsRoute, TheBrainToursCardsStandBesideTheControlsTheyLight)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    window->resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(storeBrains(main, shell.delegate().brains(), { u"Research"_s }));
    QList<SidebarItemView*> rows;
    ASSERT_TRUE(processEventsUntil([&] { return !(rows = main->sidebar()->brainRows()).isEmpty(); }));
    QTest::mouseClick(rows.first(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return program_over_home::findVisibleAnywhere<KnowledgeBaseLumenoView>(); }));

    QTest::keyClick(window, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    const int total = main->model().totalTourSteps();
    ASSERT_GT(total, 0) << "the restart key starts the tour";
    BrainSpotlightOverlay* overlay = main->tourOverlay();
    ASSERT_NE(overlay, nullptr);
    QStringList lit;
    for (int step = 1; step <= total; ++step) {
        const QString anchor = main->model().currentTourAnchor();
        SCOPED_TRACE(anchor.toStdString());
        ASSERT_TRUE(processEventsUntil([&] { return overlay->isVisible() && overlay->spotlightRect(); }))
            << "the step's control is not on screen";
        lit << anchor;
        const QRect card(overlay->card()->mapTo(window, QPoint(0, 0)), overlay->card()->size());
        const QRect control = overlay->spotlightRect()->translated(overlay->mapTo(window, QPoint(0, 0)));
        EXPECT_FALSE(card.intersects(control)) << "the card at " << card.y() << ".." << card.bottom()
                                               << " covers the control at " << control.y() << ".." << control.bottom();
        EXPECT_TRUE(window->rect().contains(card)) << "the card leaves the window";
        checks::checkedShot(window, checks::artifactPath(u"tips-tour-"_s + anchor + u".png"_s));
        QTest::mouseClick(overlay->nextButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(main->model().currentTourAnchor().isEmpty()) << "the last Next ends the tour";
    EXPECT_EQ(lit.size(), QSet<QString>(lit.begin(), lit.end()).size())
        << "a step came twice: " << lit.join(u", "_s).toStdString();
}

// The brain screen's tour as a new user meets it: it waits while the first brain is named in its
// sheet and starts on that brain's chat. Each step lights a control of that screen with its card
// beside it and the window whole; on another page it draws nothing, and it comes back at the same
// step with the brain. No tip card stands over it, and each control is explained once: the guided
// sequence's knowledge-base card waits until the tour is over.
TEST(TipsRoute, TheBrainTourWaitsForTheBrainsChatAndExplainsEachControlOnceThere)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(1440, 900)));
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    window->resize(1280, 800);
    engagement::TipEngine& tips = *shell.shell().tips();
    // The guided sequence has come as far as the chat header's knowledge-base button.
    tips.performAction(InAppTip::NewChatTip);
    ASSERT_TRUE(tips.eligible(InAppTip::OpenKnowledgeBaseViewTip));
    QWidget* homeEntry = main->sidebar()->findChild<QWidget*>(u"homeEntry"_s);
    ASSERT_NE(homeEntry, nullptr);
    QTest::mouseClick(homeEntry, Qt::LeftButton);
    BrainSpotlightOverlay* overlay = main->tourOverlay();
    ASSERT_NE(overlay, nullptr);

    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(u"createBrain"_s), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (BrainSettingsLumenoView* found : top->findChildren<BrainSettingsLumenoView*>()) {
                sheet = found->isVisible() ? found : sheet;
            }
        }
        return sheet != nullptr;
    }));
    checks::letTheLoopRun(mainwindow::MainWindowModel::tourDelayMs + 200);
    EXPECT_TRUE(main->model().currentTourAnchor().isEmpty()) << "the tour started for a brain not yet named";
    EXPECT_FALSE(overlay->isVisible());
    // The new brain is offered its sources first: the tour waits for that sheet, and leaves the
    // knowledge panel it opened alone meanwhile.
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_NO_FATAL_FAILURE(saveNamed(sheet, u"Research"_s, offer));
    checks::letTheLoopRun(3 * mainwindow::MainWindowModel::tourDelayMs);
    EXPECT_TRUE(main->model().currentTourAnchor().isEmpty()) << "the tour started behind the add-sources sheet";
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(main->model().isKnowledgeBaseVisible.get());
    QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
    ASSERT_TRUE(processEventsUntil([&] {
        return main->model().showsBrainScreen() && overlay->isVisible() && overlay->spotlightRect();
    })) << "the brain's chat did not start the tour once the sheet closed";
    // A screen reader reaches the card's buttons by their names.
    for (QPushButton* control : { overlay->skipButton(), overlay->nextButton() }) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), control->text());
        EXPECT_FALSE(reader->state().invisible);
        EXPECT_EQ(reader->role(), QAccessible::Button);
    }

    const auto shownTipCards = [&] {
        QStringList shown;
        for (TipBubble* bubble : window->findChildren<TipBubble*>()) {
            if (bubble->isVisible()) {
                shown << chat::inAppTip::name(bubble->tip());
            }
        }
        return shown;
    };
    const int total = main->model().totalTourSteps();
    QStringList lit;
    for (int step = 1; step <= total; ++step) {
        const QString anchor = main->model().currentTourAnchor();
        SCOPED_TRACE(anchor.toStdString());
        ASSERT_EQ(main->model().currentTourStep(), step);
        ASSERT_TRUE(processEventsUntil([&] { return overlay->isVisible() && overlay->spotlightRect(); }))
            << "the step's control is not on the brain's screen";
        lit << anchor;
        const QRect card(overlay->card()->mapTo(window, QPoint(0, 0)), overlay->card()->size());
        const QRect control = overlay->spotlightRect()->translated(overlay->mapTo(window, QPoint(0, 0)));
        EXPECT_FALSE(card.intersects(control)) << "the card covers the control it explains";
        EXPECT_TRUE(window->rect().contains(card)) << "the card leaves the window";
        EXPECT_TRUE(checks::staysOnScreen(window));
        const QStringList faults = checks::layoutFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        // The tour holds the window from its first step to its last, also while the next step's
        // panel opens: no card comes in between.
        checks::letTheLoopRun(30);
        EXPECT_TRUE(shownTipCards().isEmpty())
            << "a tip card over the tour: " << shownTipCards().join(u", "_s).toStdString();
        checks::checkedShot(window, checks::artifactPath(u"tips-tour-walk-"_s + anchor + u".png"_s));
        if (step == total) {
            // The last step lights the sidebar's create-brain entry, which every page shows: on
            // the support chat, which the window's key opens, the tour draws nothing and waits for
            // the brain.
            QTest::keyClick(main->sidebar(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            ASSERT_TRUE(
                processEventsUntil([&] { return main->model().route.get() == mainwindow::SegmentIcon::support; }));
            EXPECT_TRUE(processEventsUntil([&] { return !overlay->isVisible(); })) << "the tour over Support Chat";
            checks::letTheLoopRun(300);
            EXPECT_FALSE(overlay->isVisible());
            EXPECT_EQ(main->model().currentTourStep(), step) << "leaving the page is not Next";
            QList<SidebarItemView*> rows = main->sidebar()->brainRows();
            ASSERT_EQ(rows.size(), 1);
            QTest::mouseClick(rows.first(), Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return overlay->isVisible() && overlay->spotlightRect(); }))
                << "the tour did not come back with the brain";
            EXPECT_EQ(main->model().currentTourAnchor(), anchor);
            EXPECT_EQ(overlay->nextButton()->text(), u"Got it"_s);
        }
        QTest::mouseClick(overlay->nextButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(main->model().currentTourAnchor().isEmpty()) << "the last Next ends the tour";
    EXPECT_EQ(lit.size(), QSet<QString>(lit.begin(), lit.end()).size()) << lit.join(u", "_s).toStdString();
    // With the tour gone the guided sequence goes on where it stood, on the knowledge-base button,
    // once the panel that the brain's row opened for the empty brain is put away.
    checks::checkedShot(window, checks::artifactPath(u"tips-tour-walk-end.png"_s));
    if (auto* offer = program_over_home::findVisibleAnywhere<sources::AddSourcesSheet>()) {
        QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
    }
    if (auto* panel = program_over_home::findVisibleAnywhere<KnowledgeBaseLumenoView>()) {
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    }
    QWidget* knowledgeButton = nullptr;
    EXPECT_TRUE(processEventsUntil([&] {
        knowledgeButton = shownHostOf(window, InAppTip::OpenKnowledgeBaseViewTip);
        return bubbleOn(knowledgeButton) != nullptr;
    }));
}

/// The shown modal question whose title reads `title`, or null.
QDialog* shownQuestion(const QString& title)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || !dialog->isVisible()) {
            continue;
        }
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == title) {
                return dialog;
            }
        }
    }
    return nullptr;
}

// A new user makes their first brain while the example brain is still being built from the help
// articles: that run asks the user nothing, the user's own files ask whether their run's end may be
// announced, and once that is answered the tour starts on the user's brain.
TEST(TipsRoute, TheBrainTourStartsOnTheUsersBrainWhileTheExampleBrainIsBuilt)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    const QString notes = home.filePath(u"notes"_s);
    ASSERT_TRUE(QDir().mkpath(notes));
    QFile note(notes + u"/first.txt"_s);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("The badger sett lies under the old oak by the quarry.\n");
    note.close();
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    // The program's own questions, which stay on screen as modal dialogs until answered.
    doubles.services.alerts = std::make_shared<SignalAlertService>();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    window->resize(1280, 800);
    BrainSpotlightOverlay* overlay = main->tourOverlay();
    ASSERT_NE(overlay, nullptr);
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    ASSERT_FALSE(defaults.boolValue(AppDelegate::demoSupportBrainCreatedKey));
    QSignalSpy demoFinished(&shell.delegate(), &AppDelegate::demoSupportBrainFinished);

    shell.delegate().demoSupportBrain().createDemoSupportBrainIfNeeded();
    checks::letTheLoopRun(200);
    EXPECT_EQ(shownQuestion(u"Enable Notifications"_s), nullptr) << "the example brain's run asked the user";

    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(u"createBrain"_s), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>()); }));
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_NO_FATAL_FAILURE(saveNamed(sheet, u"Home notes"_s, offer));
    const QList<sources::SourceOptionRow*> options = offer->optionRows();
    const auto browse = std::find_if(options.begin(), options.end(),
        [](sources::SourceOptionRow* option) { return option->badgeText() == u"Browse"_s; });
    ASSERT_NE(browse, options.end());
    EXPECT_EQ(shownQuestion(u"Enable Notifications"_s), nullptr) << "asked before the user chose any file";
    doubles.fileChooser->setNextChoice({ notes + u"/first.txt"_s });
    QTest::mouseClick(*browse, Qt::LeftButton);

    QDialog* question = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (question = shownQuestion(u"Enable Notifications"_s)); }))
        << "the user's first files did not ask";
    checks::checkedShot(question, checks::artifactPath(u"tips-tour-beside-example-brain-ask.png"_s));
    QPushButton* notNow = nullptr;
    for (QPushButton* button : question->findChildren<QPushButton*>()) {
        notNow = button->text() == u"Not Now"_s ? button : notNow;
    }
    ASSERT_NE(notNow, nullptr);
    QTest::mouseClick(notNow, Qt::LeftButton);

    ASSERT_TRUE(processEventsUntil([&] {
        return overlay->isVisible() && overlay->spotlightRect() && overlay->counterLabel()->isVisible();
    })) << "the tour did not start on the user's brain";
    EXPECT_EQ(overlay->counterLabel()->text(), u"1 of %1"_s.arg(main->model().totalTourSteps()));
    const std::optional<BrainItemNew> users = shell.delegate().brains()->selectedBrain.get();
    ASSERT_TRUE(users && users->brainId);
    EXPECT_EQ(users->name, u"Home notes"_s);
    // The user's file went into their brain: the example brain's run neither took it nor refused it.
    EXPECT_TRUE(processEventsUntil([&] {
        SidebarItemView* row = main->sidebar()->rowFor(*users->brainId);
        return row && row->content().fileCount == u"1"_s;
    }));
    checks::checkedShot(window, checks::artifactPath(u"tips-tour-beside-example-brain.png"_s));
    // The example brain was made all the same, and asked nothing of its own.
    ASSERT_TRUE(processEventsUntil([&] { return demoFinished.count() > 0; }));
    EXPECT_TRUE(demoFinished.first().first().toBool());
    EXPECT_EQ(shownQuestion(u"Enable Notifications"_s), nullptr);
}

// The tour's first card comes as the add-sources sheet of a new brain is put away, while the
// knowledge panel the sheet opened closes and the header takes its room: the card shows where it
// then stays, so a click on its Skip the moment it shows ends the tour (the backdrop around the card
// takes every other click).
class TipsRouteTour : public program_over_home::ProgramOverHomeTest
{
};

TEST_F(TipsRouteTour, TheCardShowsWhereItStaysSoAQuickClickOnSkipEndsTheTour)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    window->resize(960, 1000);
    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(u"createBrain"_s), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>()); }));
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_NO_FATAL_FAILURE(saveNamed(sheet, u"Research"_s, offer));
    ASSERT_TRUE(main->model().isKnowledgeBaseVisible.get()) << "the sheet opens the knowledge panel beside it";
    BrainSpotlightOverlay* overlay = main->tourOverlay();
    ASSERT_NE(overlay, nullptr);
    QTest::keyClick(offer, Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !offer; }));

    ASSERT_TRUE(processEventsUntil([&] { return overlay->isVisible() && overlay->spotlightRect(); }));
    const QRect shownAt(overlay->card()->mapTo(window, QPoint(0, 0)), overlay->card()->size());
    const QPoint skipAt = overlay->skipButton()->mapTo(window, overlay->skipButton()->rect().center());
    // The window settles and the tour looks at its control again a few times.
    checks::letTheLoopRun(800);
    const QRect settled(overlay->card()->mapTo(window, QPoint(0, 0)), overlay->card()->size());
    EXPECT_EQ(shownAt, settled) << "the card showed at " << shownAt.x() << ',' << shownAt.y() << " and moved to "
                                << settled.x() << ',' << settled.y();
    checks::checkedShot(window, checks::artifactPath(u"tips-tour-first-card.png"_s));
    QWidget* under = window->childAt(skipAt);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, skipAt));
    EXPECT_TRUE(processEventsUntil([&] { return main->model().currentTourAnchor().isEmpty(); }))
        << "the click where Skip showed went to " << under->objectName().toStdString();
    EXPECT_TRUE(processEventsUntil([&] { return !overlay->isVisible(); }));
}

// The tips off the guided sequence stand on the controls their screens give them: the brain
// sheet's name field and every model drop-down of it, and the prompt library's chain, which goes
// on from the composer's library button to the "New brain search" box of a brain's chat.
TEST(TipsRoute, TheBrainSheetAndThePromptLibraryChainCarryTheirTips)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    main->window()->resize(1280, 900);
    engagement::TipEngine& tips = *shell.shell().tips();

    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(u"createBrain"_s), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (sheet = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>()); }));
    QLineEdit* name = sheet->findChild<QLineEdit*>(u"nameField"_s);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(attachedTip(name), InAppTip::NameYourBrainTip);
    // The model drop-downs are in the advanced settings, which the user opens.
    QTest::mouseClick(sheet->advancedToggle()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->advanced() && sheet->advanced()->isVisible(); }));
    const QList<ModelDropDown*> pickers = sheet->findChildren<ModelDropDown*>();
    ASSERT_FALSE(pickers.isEmpty());
    for (ModelDropDown* picker : pickers) {
        EXPECT_EQ(attachedTip(picker->button()), InAppTip::SelectBrainModelTip);
    }
    tips.setFlag(InAppTip::NameYourBrainTip, engagement::TipEngine::canShow, true);
    TipBubble* naming = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (naming = bubbleOn(name)); })) << "the card stands on the name";
    EXPECT_EQ(naming->tip(), InAppTip::NameYourBrainTip);
    QTest::mouseClick(naming->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !bubbleOn(name); }));
    EXPECT_FALSE(tips.eligible(InAppTip::NameYourBrainTip));
    QTest::keyClicks(name, u"Research"_s);
    auto* save = sheet->findChild<QAbstractButton*>(u"primaryButton"_s);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(endTourIfShown(main));
    QList<SidebarItemView*> rows;
    ASSERT_TRUE(processEventsUntil([&] { return (rows = main->sidebar()->brainRows()).size() == 1; }));
    QTest::mouseClick(rows.first(), Qt::LeftButton);

    ChatInputView* composer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        composer = main_window_steps::visibleIn<ChatInputView>(main->window());
        return composer && composer->toolbar()->promptLibraryButton()->isVisible()
            && composer->attachments()->newBrainSearch()->isVisible();
    }));
    tips.setFlag(InAppTip::PromptLibraryTip, engagement::TipEngine::canShow, true);
    TipBubble* library = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (library = bubbleOn(composer->toolbar()->promptLibraryButton())); }));
    EXPECT_EQ(library->tip(), InAppTip::PromptLibraryTip);
    QTest::mouseClick(library->actionButton(), Qt::LeftButton);
    TipBubble* search = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (search = bubbleOn(composer->attachments()->newBrainSearch())); }))
        << "the library's card hands on to the brain search box";
    EXPECT_EQ(search->tip(), InAppTip::NewBrainSearchViewTip);
    QTest::mouseClick(search->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !bubbleOn(composer->attachments()->newBrainSearch()); }));
    EXPECT_FALSE(tips.eligible(InAppTip::NewBrainSearchViewTip)) << "the chain ends there";
}

} // namespace ui_shell_tips_route_test
} // namespace corvane::ui
