#include "program/Program.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEnterEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace corvane::ui::sidebar_delete_route_test {

using async_test::processEventsUntil;
using program_over_home::findVisibleAnywhere;

/// The program as `main()` composes it, with its own alert service (its questions drawn as dialogs),
/// and three brains in the sidebar.
class SidebarDeleteRouteTest : public program_over_home::ProgramOverHomeTest
{
protected:
    void SetUp() override
    {
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.platform.alerts = alerts;
        shell = std::make_unique<Program>(application(), AppEnvironment::compose(std::move(machine)));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*shell, main));
        brains = shell->delegate().brains();
        ASSERT_NE(brains, nullptr);
        ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, brains, QStringLiteral("Mars")));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::closeOfferAndEndTour(main));
        for (const QString& name : { QStringLiteral("Venus"), QStringLiteral("Pluto") }) {
            ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, brains, name));
            QPointer<sources::AddSourcesSheet> offer;
            ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
            QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
        }
        ASSERT_TRUE(processEventsUntil([&] { return main->sidebar()->brainRows().size() == 3; }));
    }

    SidebarItemView* brainRow(const QString& title) const
    {
        for (SidebarItemView* row : main->sidebar()->brainRows()) {
            if (row->content().title == title) {
                return row;
            }
        }
        return nullptr;
    }

    /// The rows drawn lit, selected or under the pointer (the two look alike), by title.
    QStringList litRows() const
    {
        QList<SidebarItemView*> rows { main->sidebar()->homeRow(), main->sidebar()->defaultChatRow() };
        rows += main->sidebar()->brainRows();
        QStringList lit;
        for (SidebarItemView* row : rows) {
            if (row->isVisible() && (row->content().isSelected || row->isHovered())) {
                lit.append(row->content().title);
            }
        }
        return lit;
    }

    QUuid brainIdOf(const QString& name) const
    {
        QUuid id;
        for (const BrainItemNew& brain : brains->brain.get()) {
            id = brain.name == name && brain.brainId ? *brain.brainId : id;
        }
        return id;
    }

    /// The "Delete" button of the question the window asks, once it is up; null when it never came.
    static QPushButton* deleteAnswer()
    {
        QPushButton* confirm = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QDialog*>(top);
                for (QPushButton* button : dialog ? dialog->findChildren<QPushButton*>() : QList<QPushButton*>()) {
                    confirm = button->isVisible() && button->text() == QStringLiteral("Delete") ? button : confirm;
                }
            }
            return confirm != nullptr;
        })) << "the question was not asked";
        return confirm;
    }

    std::shared_ptr<SignalAlertService> alerts = std::make_shared<SignalAlertService>();
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
    BrainViewModel* brains = nullptr;
};

// A brain deleted from its row's menu leaves one lit row, the one of what the window shows: the row
// the menu's entry closed over, under the pointer as the question came, no longer stays lit beside
// it once the pointer has gone to the question. The brain shown is another one, so the window stays
// on it.
TEST_F(SidebarDeleteRouteTest, AfterADeleteOnlyTheRowOfWhatTheWindowShowsIsLit)
{
    SidebarItemView* mars = brainRow(QStringLiteral("Mars"));
    SidebarItemView* venus = brainRow(QStringLiteral("Venus"));
    ASSERT_TRUE(mars && venus);
    const QUuid marsId = brainIdOf(QStringLiteral("Mars"));
    ASSERT_FALSE(marsId.isNull());
    ASSERT_TRUE(processEventsUntil([&] { return litRows() == QStringList { QStringLiteral("Pluto") }; }))
        << "the new brain is the one shown, not " << litRows().join(u',').toStdString();

    // The menu's Delete closes over the row below: that row takes the pointer.
    const QPoint overVenus = venus->mapToGlobal(venus->rect().center());
    QCursor::setPos(overVenus);
    QEnterEvent enter(venus->rect().center(), overVenus, overVenus);
    QApplication::sendEvent(venus, &enter);
    ASSERT_TRUE(venus->isHovered());
    QMenu menu;
    QAction* remove = main_window_steps::brainMenuEntry(main, menu, marsId, QStringLiteral("Delete"));
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    QPushButton* confirm = deleteAnswer();
    ASSERT_NE(confirm, nullptr);
    test::view_checks::checkedShot(main->window(), test::view_checks::artifactPath(QStringLiteral("delete-asked.png")));
    // The pointer goes to the question; the window under it, blocked, hears nothing of that.
    const QPoint overConfirm = confirm->mapToGlobal(confirm->rect().center());
    QCursor::setPos(overConfirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return main->sidebar()->brainRows().size() == 2 && !brainRow(QStringLiteral("Mars"));
    })) << "the deleted brain's row is still there";

    ASSERT_TRUE(brains->selectedBrain.get().has_value()) << "the window left the brain it showed";
    EXPECT_EQ(brains->selectedBrain.get()->name, QStringLiteral("Pluto"));
    EXPECT_EQ(main->model().route.get(), mainwindow::SegmentIcon::chat);
    EXPECT_EQ(shell->delegate().chatSession().session().selectedBrainId, brainIdOf(QStringLiteral("Pluto")))
        << "the chat beside it went elsewhere";
    EXPECT_TRUE(processEventsUntil([&] { return litRows() == QStringList { QStringLiteral("Pluto") }; }))
        << litRows().join(u',').toStdString();
    test::view_checks::checkedShot(main->window(), test::view_checks::artifactPath(QStringLiteral("after-delete.png")));
}

// The brain the window shows, deleted, takes the window to the general chat: nothing of it is left
// on screen.
TEST_F(SidebarDeleteRouteTest, DeletingTheBrainShownLeavesForTheGeneralChat)
{
    ASSERT_TRUE(processEventsUntil([&] { return litRows() == QStringList { QStringLiteral("Pluto") }; }));
    QMenu menu;
    QAction* remove
        = main_window_steps::brainMenuEntry(main, menu, brainIdOf(QStringLiteral("Pluto")), QStringLiteral("Delete"));
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    QPushButton* confirm = deleteAnswer();
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return main->sidebar()->brainRows().size() == 2; }));
    EXPECT_FALSE(brains->selectedBrain.get().has_value());
    EXPECT_EQ(main->model().route.get(), mainwindow::SegmentIcon::chat);
    EXPECT_FALSE(shell->delegate().chatSession().session().selectedBrainId.has_value());
    EXPECT_TRUE(processEventsUntil([&] { return litRows() == QStringList { QStringLiteral("Vadid Aduz") }; }))
        << litRows().join(u',').toStdString();
}

} // namespace corvane::ui::sidebar_delete_route_test
