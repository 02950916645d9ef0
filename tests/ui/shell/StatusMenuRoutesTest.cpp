// The status menu's entries that open a route of the main window, chosen while the window is on
// screen: they bring that window forward on the route, and what the user had in it stays.
#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "mainwindow/MainWindowModel.h"
#include "ui/main/LumenoMainView.h"
#include "ui/shell/StatusBarController.h"
#include "vocabulary/PreferencePane.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

using StatusMenuRoutes = program_over_home::ProgramOverHomeTest;

TEST_F(StatusMenuRoutes, EntriesBringTheWindowOnScreenForwardOnTheirRoute)
{
    ApplicationShell shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(shell.statusBar(), nullptr);
    const QPointer<QWidget> window = main->window();
    const QPointer<LumenoMainView> view = main;
    // Something of the user's in the window: the sidebar folded away.
    main->model().isExpanded.set(false);

    struct Case
    {
        QString entry;
        mainwindow::SegmentIcon route;
    };
    const QList<Case> cases {
        { QStringLiteral("Preferences"), mainwindow::SegmentIcon::preference },
        { QStringLiteral("Vadid Aduz"), mainwindow::SegmentIcon::chat },
        { QStringLiteral("Home"), mainwindow::SegmentIcon::dashboard },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        status_menu_steps::trigger(*shell.statusBar(), { c.entry });
        QCoreApplication::processEvents();
        ASSERT_TRUE(view && window) << "the entry made the window again";
        EXPECT_EQ(shell.windows().window(WindowSlots::mainWindow), window.data());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(view->model().route.get(), c.route);
        EXPECT_FALSE(view->model().isExpanded.get()) << "the window's state was lost";
    }
    EXPECT_EQ(main->model().selectedPreference.get(), PreferenceLeftSideType::general);
}

} // namespace
} // namespace corvane::ui
