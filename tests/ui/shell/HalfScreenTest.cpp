// The main window on half of a wide screen (960x1040): the dashboard and every preferences pane
// show whole, each control in reach and no page read through a slot that scrolls sideways.
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "mainwindow/MainWindowModel.h"
#include "program/Program.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/main/LumenoMainView.h"
#include "vocabulary/PreferencePane.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui::half_screen_test {

using async_test::processEventsUntil;
namespace checks = corvane::test::view_checks;

using HalfScreen = program_over_home::ProgramOverHomeTest;

/// Every fault of the window once its pages have laid out, with the pages that scroll sideways.
QStringList faultsOf(QWidget* window)
{
    QStringList found;
    processEventsUntil([&] {
        found = checks::layoutFaults(window) + checks::sidewaysScrollingPages(window);
        return found.isEmpty();
    });
    return found;
}

TEST_F(HalfScreen, TheDashboardAndThePreferencesShowWholeOnHalfAWideScreen)
{
    checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(960, 1040)));
    Program shell(application(), environment());
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    QWidget* window = main->window();
    window->showNormal();
    window->resize(960, 1040);

    main->model().chooseRoute(mainwindow::SegmentIcon::dashboard);
    auto* dashboard = window->findChild<QScrollArea*>(u"homeDashboard"_s);
    ASSERT_TRUE(processEventsUntil([&] { return (dashboard = window->findChild<QScrollArea*>(u"homeDashboard"_s)); }));
    EXPECT_LE(dashboard->widget()->width(), dashboard->viewport()->width()) << "the dashboard is cut on the right";
    EXPECT_TRUE(faultsOf(window).isEmpty()) << faultsOf(window).join(u'\n').toStdString();
    checks::checkedShot(window, checks::artifactPath(u"half-screen-dashboard.png"_s));

    main->model().chooseRoute(mainwindow::SegmentIcon::preference);
    for (const PreferenceLeftSideType pane : allPreferencePanes()) {
        SCOPED_TRACE(title(pane).toStdString());
        main->model().selectedPreference.set(pane);
        const QStringList faults = faultsOf(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        EXPECT_EQ(window->width(), 960) << "the pane widened the window";
    }
    main->model().selectedPreference.set(PreferenceLeftSideType::modelSettings);
    QList<QPushButton*> pickers;
    ASSERT_TRUE(processEventsUntil([&] {
        pickers = window->findChildren<QPushButton*>(u"featureModel"_s);
        return !pickers.isEmpty() && pickers.first()->isVisible();
    }));
    // Each picker reads its whole model name, inside the card.
    auto* card = window->findChild<QScrollArea*>(u"paneScroll"_s);
    ASSERT_NE(card, nullptr);
    for (QPushButton* picker : pickers) {
        SCOPED_TRACE(picker->text().toStdString());
        EXPECT_GE(picker->width(), picker->sizeHint().width()) << "the picker is squeezed";
        const QRect seen(picker->mapTo(card->viewport(), QPoint(0, 0)), picker->size());
        EXPECT_TRUE(card->viewport()->rect().contains(seen)) << "the picker is cut by its card";
    }
    checks::checkedShot(window, checks::artifactPath(u"half-screen-model-settings.png"_s));
}

} // namespace corvane::ui::half_screen_test
