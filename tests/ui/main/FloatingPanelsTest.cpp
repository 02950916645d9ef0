/*
 * Checks where floating panels are placed and when they close. The two placement functions are
 * tested with plain rectangles and need no window. The view tests open a panel with setPresented,
 * send Escape, then open it again and destroy the view to see that the panel goes too.
 */
#include "ui/main/FloatingPanels.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

TEST(AnchoredPanel, OpensBelowWhenThereIsRoomElseAboveElseLevelWithTheAnchor)
{
    const QRect frame(0, 0, 1000, 800);
    struct Case
    {
        const char* name;
        QRect anchor;
        // The anchor's lower edge decides the rule. In the tolerance case it lies at 520, leaving
        // 280 of the frame's 800 for a height of 290, and ten too few still counts as room below.
        int height;
        int expectedTop;
    };
    // Width 300, xOffset 30, offsetBelow 40, offsetAbove 350 (the chat model chooser's values).
    for (const Case& c : { Case { "room below", QRect(100, 100, 80, 20), 300, 120 + 350 - 300 },
             Case { "room only above", QRect(100, 700, 80, 20), 300, 720 - 40 - 300 },
             Case { "tolerance of ten points", QRect(100, 500, 80, 20), 290, 520 + 350 - 290 },
             Case { "no room either side", QRect(100, 300, 80, 20), 700, 320 - 700 } }) {
        SCOPED_TRACE(c.name);
        const QRect placed = anchoredPanelFrame(c.anchor, frame, 300, c.height, 30, 40, 350);
        EXPECT_EQ(placed.top(), c.expectedTop);
        EXPECT_EQ(placed.height(), c.height);
        // Centred on the anchor and then shifted: 100 - 110 + 30 = 20 in every case.
        EXPECT_EQ(placed.left(), 100 + (80 - 300) / 2 + 30);
    }
}

TEST(FixedPanel, IsPulledInFromTheRightEdgeOnly)
{
    const QRect frame(0, 0, 1000, 800);
    // A right edge at 1100 passes the frame, so x becomes 1000 - 200 - 20 = 780, which keeps a
    // margin of 20.
    EXPECT_EQ(fixedPanelOrigin(QPoint(900, 100), QSize(200, 100), frame), QPoint(780, 100));
    EXPECT_EQ(fixedPanelOrigin(QPoint(1000, 100), QSize(50, 100), frame), QPoint(930, 100));
    EXPECT_EQ(fixedPanelOrigin(QPoint(-40, 100), QSize(200, 100), frame), QPoint(-40, 100));
    // A negative y is raised to the frame's top, while the negative x above stays as given.
    EXPECT_EQ(fixedPanelOrigin(QPoint(10, -30), QSize(200, 100), frame), QPoint(10, 0));
}

TEST(FloatingPanelView, EscapeClosesOnlyFromItsOwnWindowAndTheViewTakesThePanelWithIt)
{
    QWidget host;
    auto* anchor = new QLabel(QStringLiteral("Model"), &host);
    host.resize(400, 300);
    host.show();
    QWidget other;
    other.show();
    auto* content = new QLabel(QStringLiteral("GPT-4o"));
    auto view = std::make_unique<FloatingPanelView>(anchor, content, 300, 30, 40, 350);
    view->setPresented(true);
    ASSERT_NE(view->panel(), nullptr);
    EXPECT_TRUE(view->panel()->isVisible());

    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_TRUE(view->isPresented());
    QTest::keyClick(&host, Qt::Key_Escape);
    EXPECT_FALSE(view->isPresented());

    view->setPresented(true);
    QPointer<QWidget> panel = view->panel();
    view.reset();
    // No event loop runs between the reset and this check, so the panel must be gone as soon as
    // the view is.
    EXPECT_TRUE(panel.isNull());
}

TEST(PanelView, ClosesWithItsViewAndOnEscape)
{
    auto view = std::make_unique<PanelView>(new QLabel(QStringLiteral("Hint")), QPoint(40, 40), QSize(200, 80));
    view->setPresented(true);
    ASSERT_NE(view->panel(), nullptr);
    QTest::keyClick(view->panel(), Qt::Key_Escape);
    EXPECT_FALSE(view->isPresented());
    view->setPresented(true);
    QPointer<QWidget> panel = view->panel();
    view.reset();
    EXPECT_TRUE(panel.isNull());
}

} // namespace
} // namespace corvane::ui
