// The in-app tips in the running program: the home dashboard starts the guided sequence, whose
// first card stands beside the sidebar's Home entry; its button hands on and is remembered.
#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "engagement/TipEngine.h"
#include "foundation/UserDefaults.h"
#include "platform/AccessibilityDouble.h"
#include "platform/desktop/PlatformServices.h"
#include "support/ScriptedServer.h"
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "ui/engagement/TipBubble.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/ShortcutGlassButton.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace ui_shell_tips_route_test {

using async_test::processEventsUntil;
using chat::InAppTip;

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

    const auto bubbleOn = [](QWidget* host) -> TipBubble* {
        TipAnchor* anchor = host ? TipPresenter::anchorOf(host) : nullptr;
        TipBubble* bubble = anchor ? anchor->bubble() : nullptr;
        return bubble && bubble->isVisible() ? bubble : nullptr;
    };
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
}

} // namespace ui_shell_tips_route_test
} // namespace corvane::ui
