// A brain's Share, chosen from its sidebar menu in the program as `main()` composes it, on a
// computer without a cloud folder shared between devices: the sheet says why the brain cannot be
// shared in words true here, without the other system's cloud service.
#include "program/Program.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::ui::share_sheet_route_test {

using async_test::processEventsUntil;

TEST(ShareSheetRoute, ABrainsShareSaysWhyItCannotBeSharedOnThisComputer)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, shell.delegate().brains(), QStringLiteral("Orion")));
    const std::optional<BrainItemNew> brain = shell.delegate().brains()->selectedBrain.get();
    ASSERT_TRUE(brain && brain->brainId);

    // The brain's menu, as its sidebar row opens it, and its Share.
    QMenu menu;
    QAction* share = main_window_steps::brainMenuEntry(main, menu, *brain->brainId, QStringLiteral("Share"));
    ASSERT_NE(share, nullptr);
    share->trigger();
    BrainShareSheet* sheet = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (sheet = program_over_home::findVisibleAnywhere<BrainShareSheet>()); }));
    EXPECT_EQ(sheet->message()->text(),
        QStringLiteral(
            "To share Brain, Corvane needs a cloud folder shared between your devices, and this computer has none."));
    for (QLabel* label : sheet->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            EXPECT_FALSE(label->text().contains(QStringLiteral("iCloud"))) << label->text().toStdString();
        }
    }
}

} // namespace corvane::ui::share_sheet_route_test
