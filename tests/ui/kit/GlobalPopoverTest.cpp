// The popover the user drags off into a window of its own and back, offscreen, through its own
// controls and the pointer; screenshots "artifacts/global-popover*.png".
#include "ui/kit/GlobalPopover.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/kit/CustomPopover.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

/// Presses the left button at `from` (a point of `widget`), moves to the screen point `to` and
/// lets go there, as a drag with the pointer does.
void drag(QWidget* widget, QPoint from, QPoint to)
{
    const QPoint start = widget->mapToGlobal(from);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    for (int step = 1; step <= 4; ++step) {
        const QPoint through = start + (to - start) * step / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(widget->mapFromGlobal(through)), QPointF(through), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(widget, &move);
    }
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(widget->mapFromGlobal(to)), QPointF(to), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(widget, &release);
}

class GlobalPopoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controls.setWindowTitle(QStringLiteral("Popover controls"));
        controls.resize(360, 120);
        controls.move(40, 40);
        controls.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controls));
    }

    void choose(int row) { QTest::mouseClick(controls.windowTypeSelection()->button(row), Qt::LeftButton); }

    CustomPopover* openPopover()
    {
        QTest::mouseClick(controls.showButton(), Qt::LeftButton);
        CustomPopover* card = controls.popover();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(card));
        return card;
    }

    /// A point of the card's ground, off its controls.
    static QPoint ground(QWidget* card) { return QPoint(card->width() - 4, card->height() - 4); }

    GlobalPopover controls;
};

TEST_F(GlobalPopoverTest, DraggedOffThePopoverGoesOnInAWindowOfItsOwnAndDraggedBackItIsThePopoverAgain)
{
    choose(1);
    CustomPopover* card = openPopover();
    EXPECT_EQ(card->pos(), controls.mapToGlobal(QPoint(0, controls.height()))) << "under the controls' window";
    EXPECT_TRUE(controls.hideButton()->isEnabled());
    EXPECT_TRUE(controls.detachButton()->isEnabled());
    PopoverViewController* content = controls.popoverContent();
    QStringList labels;
    for (const QRadioButton* button : content->radioButtons()) {
        labels << button->text();
    }
    EXPECT_EQ(labels,
        (QStringList {
            QStringLiteral("Radio Button 1"), QStringLiteral("Radio Button 2"), QStringLiteral("Radio Button 3") }));
    EXPECT_EQ(content->textField()->placeholderText(), QStringLiteral("Enter text here"));
    EXPECT_EQ(content->submitButton()->text(), QStringLiteral("Submit"));
    corvane::test::view_checks::checkedShot(
        card, corvane::test::view_checks::artifactPath(QStringLiteral("global-popover.png")));

    QSignalSpy closed(&controls, &GlobalPopover::popoverDidClose);
    const QPoint dropped = card->pos() + QPoint(300, 200);
    drag(card, ground(card), card->mapToGlobal(ground(card)) + QPoint(300, 200));
    ASSERT_TRUE(controls.isDetachedWindowLoaded());
    DetachedWindowController* window = controls.detachedWindowController();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(controls.isPopoverShown());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).value<GlobalPopover::CloseReason>(), GlobalPopover::CloseReason::detachToWindow);
    EXPECT_EQ(window->pos(), dropped) << "the window stands where the popover was let go";
    EXPECT_TRUE(controls.hideButton()->isEnabled()) << "going off into a window keeps Hide";
    EXPECT_FALSE(controls.detachButton()->isEnabled());
    auto* detachedContent = qobject_cast<PopoverViewController*>(window->content());
    ASSERT_NE(detachedContent, nullptr);
    EXPECT_EQ(detachedContent->textField()->placeholderText(), QStringLiteral("Enter text here"));
    corvane::test::view_checks::checkedShot(
        window, corvane::test::view_checks::artifactPath(QStringLiteral("global-popover-detached.png")));

    // Show while the window is up brings the window forward instead.
    QTest::mouseClick(controls.showButton(), Qt::LeftButton);
    EXPECT_FALSE(controls.isPopoverShown());
    EXPECT_TRUE(window->isVisible());

    // Let go anywhere else, the window stays a window; over the controls' window, it is the
    // popover again, in its place.
    drag(window, ground(window), QPoint(900, 700));
    EXPECT_TRUE(window->isVisible());
    drag(window, ground(window), controls.mapToGlobal(QPoint(20, 20)));
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(controls.isPopoverShown());
    EXPECT_EQ(card->pos(), controls.mapToGlobal(QPoint(0, controls.height())));
    EXPECT_TRUE(controls.hideButton()->isEnabled());
    EXPECT_TRUE(controls.detachButton()->isEnabled());

    // Hide closes it as the user would: Hide and Detach are off.
    QTest::mouseClick(controls.hideButton(), Qt::LeftButton);
    EXPECT_FALSE(controls.isPopoverShown());
    EXPECT_FALSE(controls.hideButton()->isEnabled());
    EXPECT_FALSE(controls.detachButton()->isEnabled());
}

TEST_F(GlobalPopoverTest, APlainPopoverStaysInItsPlaceAndDetachOpensNoWindow)
{
    CustomPopover* card = openPopover();
    const QPoint placed = card->pos();
    EXPECT_FALSE(controls.detachButton()->isEnabled()) << "\"Popover\" is chosen";
    drag(card, ground(card), card->mapToGlobal(ground(card)) + QPoint(300, 200));
    EXPECT_TRUE(controls.isPopoverShown());
    EXPECT_EQ(card->pos(), placed) << "let go, it goes back to its place";
    EXPECT_FALSE(controls.isDetachedWindowLoaded());

    // A short drag of the detachable kind goes back too.
    choose(1);
    drag(card, ground(card), card->mapToGlobal(ground(card)) + QPoint(10, 10));
    EXPECT_TRUE(controls.isPopoverShown());
    EXPECT_EQ(card->pos(), placed);

    // Detach with "Popover" chosen: no window, and Detach ends off.
    choose(0);
    controls.detach();
    EXPECT_FALSE(controls.isDetachedWindowLoaded());
    EXPECT_TRUE(controls.isPopoverShown());
    EXPECT_FALSE(controls.detachButton()->isEnabled());

    // Escape closes it.
    QTest::keyClick(card, Qt::Key_Escape);
    EXPECT_FALSE(controls.isPopoverShown());
    EXPECT_FALSE(controls.hideButton()->isEnabled());
}

TEST_F(GlobalPopoverTest, DetachMovesTheShownPopoverIntoItsWindowAndClosingTheWindowTurnsHideOff)
{
    choose(1);
    CustomPopover* card = openPopover();
    const QPoint placed = card->pos();
    QTest::mouseClick(controls.detachButton(), Qt::LeftButton);
    DetachedWindowController* window = controls.detachedWindowController();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_FALSE(controls.isPopoverShown());
    EXPECT_EQ(window->pos(), placed);
    EXPECT_TRUE(controls.hideButton()->isEnabled());

    QTest::mouseClick(controls.hideButton(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(controls.hideButton()->isEnabled());

    // Shown anew, it is a popover again.
    openPopover();
    EXPECT_TRUE(controls.isPopoverShown());
}

} // namespace
} // namespace corvane::ui
