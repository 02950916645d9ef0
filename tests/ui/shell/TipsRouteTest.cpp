// The in-app tips in the running program: the home dashboard starts the guided sequence, whose
// first card stands beside the sidebar's Home entry; its button hands on and is remembered.
#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "brain/BrainViewModel.h"
#include "engagement/TipEngine.h"
#include "foundation/UserDefaults.h"
#include "platform/AccessibilityDouble.h"
#include "platform/desktop/PlatformServices.h"
#include "support/ScriptedServer.h"
#include "support/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "ui/dashboard/HomeDashboardView.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/engagement/TipBubble.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/ShortcutGlassButton.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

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

TEST(TipsRoute, TheHomeDashboardStartsTheGuidedSequenceBesideTheSidebar)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(shell.tips(), nullptr);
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
    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    EXPECT_TRUE(main->window()->grab().save(folder + u"/tips-route-welcome.png"_s));

    QTest::mouseClick(bubble->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] {
        TipAnchor* anchor = TipPresenter::anchorOf(homeEntry);
        return anchor && !anchor->bubble();
    }));
    UserDefaults& defaults = *shell.delegate().environment().defaults;
    EXPECT_TRUE(defaults.boolValue(u"tips.DashboardWelcomeTip.invalidated"_s));
    EXPECT_TRUE(shell.tips()->eligible(InAppTip::SuperCommandTip));
}

TEST(TipsRoute, TheWelcomeHandsOnToTheGreetingsPaletteButtonAndThenToItsCreateBrainButton)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    // A desktop that trusts the program: the greeting shows its palette button.
    AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
    machine.accessibility = std::make_shared<ScriptedAccessibility>();
    ApplicationShell shell(*application, AppEnvironment::compose(std::move(machine)));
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
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        EXPECT_TRUE(main->window()->grab().save(
            folder + (dark ? u"/tips-route-greeting-dark.png"_s : u"/tips-route-greeting-light.png"_s)));
    }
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
    ASSERT_TRUE(processEventsUntil([&] { return (create = bubbleOn(button)); }));
    checks::letTheLoopRun(50);
    const QPoint beside = offset();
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
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    main->window()->resize(1280, 900);
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);
    for (const QString& name : { u"First"_s, u"Second"_s }) {
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        ASSERT_TRUE(brains->saveBrain(draft).ok());
    }
    // The first brain starts the brain tour, which would cover the panel: the user ends it.
    if (processEventsUntil([&] { return !main->model().currentTourAnchor().isEmpty(); })) {
        QTest::keyClick(main->window(), Qt::Key_Escape);
        ASSERT_TRUE(processEventsUntil([&] { return main->model().currentTourAnchor().isEmpty(); }));
    }
    engagement::TipEngine& tips = *shell.tips();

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
    tips.setFlag(InAppTip::BrainSettingsSyncViewTip, engagement::TipEngine::canShow, true);
    TipBubble* settingsTip = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (settingsTip = bubbleOn(settings)); }));
    EXPECT_EQ(settingsTip->tip(), InAppTip::BrainSettingsSyncViewTip);
}

} // namespace ui_shell_tips_route_test
} // namespace corvane::ui
