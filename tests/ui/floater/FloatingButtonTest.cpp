#include "ui/floater/FloatingButton.h"

#include "ui/floater/ActionButtonPanels.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

TEST(FloatingButton, TheFirstClickClosesTheEmptyPopoverAndTheSecondShowsTheMenu)
{
    FloatingButton floater;
    floater.show();
    EXPECT_TRUE(floater.isShowingPopover()) << "presented, and empty";
    EXPECT_EQ(floater.menu(), nullptr);
    QTest::mouseClick(floater.button(), Qt::LeftButton);
    EXPECT_FALSE(floater.isShowingPopover());
    QTest::mouseClick(floater.button(), Qt::LeftButton);
    ASSERT_NE(floater.menu(), nullptr);
    EXPECT_TRUE(floater.menu()->isVisible());

    QStringList titles;
    for (CustomButton* entry : floater.menu()->entries()) {
        titles.append(entry->text());
    }
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("Professional"), QStringLiteral("Friendly"), QStringLiteral("Viral mode"),
            QStringLiteral("Continue"), QStringLiteral("Fix grammar"), QStringLiteral("Smart reply"),
            QStringLiteral("Smart write") }));
    QSignalSpy runs(&floater, &FloatingButton::writingActionRequested);
    for (CustomButton* entry : floater.menu()->entries()) {
        QTest::mouseClick(entry, Qt::LeftButton);
    }
    ASSERT_EQ(runs.count(), 1) << "only Professional acts";
    EXPECT_EQ(runs[0][0].toString(), QStringLiteral("Professional"));
}

TEST(PressActions, ReportsEveryMoveWhilePressedAndTheReleaseOnce)
{
    QWidget target;
    target.resize(50, 50);
    target.show();
    PressActions press(&target);
    QSignalSpy pressed(&press, &PressActions::pressed);
    QSignalSpy released(&press, &PressActions::released);
    QTest::mouseMove(&target, QPoint(5, 5));
    EXPECT_EQ(pressed.count(), 0);
    QTest::mousePress(&target, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(
        QEvent::MouseMove, QPointF(10, 10), target.mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &move);
    QCoreApplication::sendEvent(&target, &move);
    QTest::mouseRelease(&target, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(pressed.count(), 3);
    EXPECT_EQ(released.count(), 1);
}

TEST(ActionButtonPanel, OffersTheActionsOfTheAreaAndRunsThemOnItsText)
{
    const struct
    {
        bool editable;
        QStringList titles;
    } cases[] = {
        { true,
            { QStringLiteral("Professional"), QStringLiteral("Friendly"), QStringLiteral("Viral mode"),
                QStringLiteral("Continue"), QStringLiteral("Fix grammar"), QStringLiteral("Smart write") } },
        { false,
            { QStringLiteral("Smart reply"), QStringLiteral("Summarize"), QStringLiteral("Repurpose"),
                QStringLiteral("Counter argument") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editable);
        ActionButtonPanel panel(QStringLiteral("the selection"), c.editable);
        QStringList titles;
        for (CustomButton* button : panel.buttons()) {
            titles.append(button->text());
        }
        EXPECT_EQ(titles, c.titles);
    }
    ActionButtonPanel panel(QStringLiteral("the selection"), true);
    QSignalSpy runs(&panel, &ActionButtonPanel::writingActionRequested);
    QTest::mouseClick(panel.buttons().at(3), Qt::LeftButton);
    ASSERT_EQ(runs.count(), 1);
    EXPECT_EQ(runs[0][0].toString(), QStringLiteral("Continue writing"));
    EXPECT_EQ(runs[0][1].toString(), QStringLiteral("the selection"));
}

} // namespace
} // namespace corvane::ui
