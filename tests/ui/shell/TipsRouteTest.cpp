// The in-app tips in the running program: the home dashboard starts the guided sequence, whose
// first card stands beside the sidebar's Home entry; its button hands on and is remembered.
#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "engagement/TipEngine.h"
#include "foundation/UserDefaults.h"
#include "platform/desktop/PlatformServices.h"
#include "support/ScriptedServer.h"
#include "ui/engagement/TipBubble.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace {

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

} // namespace
} // namespace corvane::ui
