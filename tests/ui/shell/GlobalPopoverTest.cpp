/*
 * Drives the popover controller through its own buttons and direct calls, then checks which of
 * Hide and Detach are enabled after each step. The fixture's tests share one flow: pick a form by
 * row, show the popover from a sender, then hide it, detach it or drag it into a window. A last
 * test, outside the fixture, checks the popover's content view alone and takes a picture of it.
 */
#include "ui/shell/GlobalPopover.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace corvane::ui {
namespace ui_shell_global_popover_test {

struct GlobalPopoverFixture : ::testing::Test
{
    GlobalPopover controller;

    GlobalPopoverFixture()
    {
        controller.resize(320, 120);
        // The qualified call shows the controller widget itself. The controller's own show takes a
        // sender and opens the popover.
        controller.QWidget::show();
    }

    // The row is a button id in the group; QButtonGroup::button returns null for an unknown id,
    // which this would dereference. setChecked emits toggled but not clicked.
    void chooseRow(int row) { controller.windowTypeSelection()->button(row)->setChecked(true); }
};

TEST_F(GlobalPopoverFixture, ShowingEnablesHideAndDetachOnlyForTheDetachableForm)
{
    EXPECT_FALSE(controller.hideButton()->isEnabled());
    EXPECT_FALSE(controller.detachButton()->isEnabled());

    QTest::mouseClick(controller.showButton(), Qt::LeftButton);
    ASSERT_TRUE(controller.isPopoverShown());
    EXPECT_TRUE(controller.hideButton()->isEnabled());
    EXPECT_FALSE(controller.detachButton()->isEnabled()) << "row 0 cannot detach";
    // Below the sender's bottom-left corner (give or take the desktop's window frames).
    const QPoint corner = controller.mapToGlobal(QPoint(0, controller.height()));
    // Manhattan length adds both offsets, so 5 across and 3 down gives 8 and passes, while 5 and 4
    // fails.
    EXPECT_LE((controller.popover()->geometry().topLeft() - corner).manhattanLength(), 8);

    controller.hide();
    EXPECT_FALSE(controller.isPopoverShown());
    EXPECT_FALSE(controller.hideButton()->isEnabled());

    chooseRow(1);
    controller.show(&controller);
    EXPECT_TRUE(controller.detachButton()->isEnabled());
}

TEST_F(GlobalPopoverFixture, DetachWithTheNormalFormShowsNoWindowAndDisablesDetach)
{
    controller.show(&controller);
    // Row 0 leaves Detach disabled, so it is enabled by hand here; otherwise the check after
    // detach() would hold even if detach() did nothing to the button.
    controller.detachButton()->setEnabled(true);
    controller.detach();
    EXPECT_FALSE(controller.detachedWindowControllerLoaded());
    EXPECT_FALSE(controller.detachButton()->isEnabled());
    EXPECT_TRUE(controller.isPopoverShown());
}

TEST_F(GlobalPopoverFixture, DraggingThePopoverIntoAWindowKeepsHideEnabledUntilThatWindowCloses)
{
    chooseRow(1);
    controller.show(&controller);
    controller.dragPopoverAway();

    ASSERT_TRUE(controller.detachedWindowControllerLoaded());
    // Read only once the assertion above has held. The pointer is used again after hide(), so
    // closing the window must not delete it straight away.
    DetachedWindowController* window = controller.detachedWindowController();
    EXPECT_FALSE(controller.isPopoverShown());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(controller.hideButton()->isEnabled()) << "a detach-to-window close leaves the buttons";

    // While the window is up, Show brings it forward instead of opening the popover again.
    controller.show(&controller);
    EXPECT_FALSE(controller.isPopoverShown());
    EXPECT_TRUE(window->isVisible());

    controller.hide();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(controller.hideButton()->isEnabled());

    // Closed, the window no longer stands in for the popover.
    controller.show(&controller);
    EXPECT_TRUE(controller.isPopoverShown());
}

TEST_F(GlobalPopoverFixture, ACloseWithoutAReasonLeavesTheButtons)
{
    chooseRow(1);
    controller.show(&controller);
    controller.popoverDidClose(std::nullopt);
    EXPECT_TRUE(controller.hideButton()->isEnabled());
    EXPECT_TRUE(controller.detachButton()->isEnabled());
}

TEST(PopoverViewController, HoldsThreeRadioButtonsATextFieldAndSubmit)
{
    PopoverViewController content;
    // Asserted rather than expected, because the loop below indexes three entries.
    ASSERT_EQ(content.radioButtons().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(content.radioButtons()[i]->text(), QStringLiteral("Radio Button %1").arg(i + 1));
    }
    EXPECT_EQ(content.textField()->placeholderText(), QStringLiteral("Enter text here"));
    EXPECT_EQ(content.submitButton()->text(), QStringLiteral("Submit"));
    // The controls take input without acting on it.
    QTest::mouseClick(content.submitButton(), Qt::LeftButton);
    QTest::keyClicks(content.textField(), QStringLiteral("note"));
    EXPECT_EQ(content.textField()->text(), QStringLiteral("note"));

    content.resize(240, 160);
    content.show();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(&content, folder + QStringLiteral("/popover-content.png"));
}

} // namespace ui_shell_global_popover_test
} // namespace corvane::ui
