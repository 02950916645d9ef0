/*
 * Drives the floating button, its menu and the action panel with synthetic mouse events, then
 * checks what they show and which signals they send. QTest delivers each click straight to the
 * widget, so its effect can be read on the next line. A QSignalSpy counts only what is emitted
 * after its creation, so where each one is made decides what it covers. The name a signal carries
 * can differ from the label on the button, which is why both are compared.
 */
#include "ui/floater/FloatingButton.h"

#include "ui/floater/ActionButtonPanel.h"
#include "ui/kit/ButtonStyles.h"
#include "ui/theme/NamedColors.h"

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
    // ASSERT rather than EXPECT, because the lines below dereference the menu, which was still
    // null before the clicks.
    ASSERT_NE(floater.menu(), nullptr);
    EXPECT_TRUE(floater.menu()->isVisible());

    QStringList titles;
    for (FloatingMenuItem* entry : floater.menu()->entries()) {
        titles.append(entry->text());
    }
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("Professional"), QStringLiteral("Friendly"), QStringLiteral("Viral mode"),
            QStringLiteral("Continue"), QStringLiteral("Fix grammar"), QStringLiteral("Smart reply"),
            QStringLiteral("Smart write") }));
    // Every row spans the menu; the one under the pointer is blue with white text until it leaves.
    FloatingMenuItem* friendly = floater.menu()->entries().at(1);
    EXPECT_EQ(friendly->width(), floater.menu()->width() - 4);
    EXPECT_EQ(friendly->systemIcon(), QStringLiteral("highlighter"));
    EXPECT_EQ(friendly->textColor(), KitColor::textColor());
    // The enter event is sent by hand, so the hover does not depend on where the real pointer
    // stands.
    QEnterEvent enter(QPointF(5, 5), friendly->mapToGlobal(QPointF(5, 5)), friendly->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(friendly, &enter);
    EXPECT_TRUE(friendly->isHover());
    EXPECT_EQ(friendly->textColor(), QColor(Qt::white));
    const QImage hovered = friendly->grab().toImage();
    // Sampled three pixels from the right edge, where a fill only as wide as the label would not
    // reach.
    EXPECT_EQ(hovered.pixelColor(hovered.width() - 3, hovered.height() / 2), QColor(0, 122, 255))
        << "blue to the row's far edge";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(friendly, &leave);
    EXPECT_FALSE(friendly->isHighlighted());
    EXPECT_EQ(friendly->textColor(), KitColor::textColor());
    // The row was just seen without highlight, so this one can only come from the press.
    QTest::mousePress(friendly, Qt::LeftButton);
    EXPECT_TRUE(friendly->isHighlighted()) << "pressed rows are highlighted as well";
    QTest::mouseRelease(friendly, Qt::LeftButton);

    // Made after the release above, which completed a click on Friendly, so that click is not
    // counted here.
    QSignalSpy runs(&floater, &FloatingButton::writingActionRequested);
    for (FloatingMenuItem* entry : floater.menu()->entries()) {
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
    // Declared after the target, so it is destroyed before the widget it was given.
    PressActions press(&target);
    QSignalSpy pressed(&press, &PressActions::pressed);
    QSignalSpy released(&press, &PressActions::released);
    QTest::mouseMove(&target, QPoint(5, 5));
    EXPECT_EQ(pressed.count(), 0);
    QTest::mousePress(&target, Qt::LeftButton, {}, QPoint(5, 5));
    // During a drag the move's own button is NoButton and the held one is in the buttons argument.
    // QTest::mouseMove takes no held button, so the event is built here.
    QMouseEvent move(
        QEvent::MouseMove, QPointF(10, 10), target.mapToGlobal(QPointF(10, 10)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&target, &move);
    QCoreApplication::sendEvent(&target, &move);
    QTest::mouseRelease(&target, Qt::LeftButton, {}, QPoint(10, 10));
    // One press and two moves make 3. The moves are the same event sent twice, so a repeated
    // position is reported again, while the move before the press added nothing.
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
        // Names the failing case by its flag, since both cases run through the same EXPECT.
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
    // Counted from zero: Professional 0, Friendly 1, Viral mode 2, Continue 3. The signal then
    // carries "Continue writing" and the text given to the constructor.
    QTest::mouseClick(panel.buttons().at(3), Qt::LeftButton);
    ASSERT_EQ(runs.count(), 1);
    EXPECT_EQ(runs[0][0].toString(), QStringLiteral("Continue writing"));
    EXPECT_EQ(runs[0][1].toString(), QStringLiteral("the selection"));
}

} // namespace
} // namespace corvane::ui
