/*
 * Exercises the window helpers on real Qt widgets, covering the title bar's hover button, the
 * title lookup, the centring constraint, button creation and the background colour. The title bar
 * tests share a fixture whose bar already has a title label in a row layout, and they imitate the
 * pointer by sending enter and leave events straight to the bar. The remaining tests build their
 * own widgets. Order matters where geometry is read: a widget has to be shown, or pending events
 * processed, before its layout can be trusted.
 */
#include "ui/shell/WindowExtensions.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace corvane::ui {
namespace ui_shell_window_extensions_test {

qreal opacityOf(QPushButton* button)
{
    // The cast is unchecked, so the button must already carry an opacity effect, as the one made
    // by addTitleActionButton does.
    return static_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())->opacity();
}

struct TitleBarFixture : ::testing::Test
{
    QWidget titleBar;
    // The label is a child of titleBar and is deleted with it, so titleBar has to stay declared
    // first.
    QLabel* title = new QLabel(QStringLiteral("Notes"), &titleBar);
    int runs = 0;

    TitleBarFixture()
    {
        auto* row = new QHBoxLayout(&titleBar);
        row->addWidget(title);
        row->addStretch();
        titleBar.resize(300, 28);
        titleBar.show();
    }

    void hover(bool inside)
    {
        if (inside) {
            // sendEvent delivers before it returns, so a test can check the button right after
            // hover() without turning the event loop.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), titleBar.mapToGlobal(QPointF(5, 5)));
            QCoreApplication::sendEvent(&titleBar, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&titleBar, &leave);
        }
    }
};

TEST_F(TitleBarFixture, TheButtonShowsOnlyWhileThePointerIsOverTheTitleBarAndRunsItsActionOnce)
{
    QPushButton* button = windowExtensions::addTitleActionButton(&titleBar, [this] { ++runs; });
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(opacityOf(button), 0.0);
    // A layout places a newly added widget on a later turn of the loop; without this the button's
    // geometry would still be its initial one.
    QCoreApplication::processEvents();
    EXPECT_GT(button->geometry().left(), title->geometry().right()) << "placed after the title";

    hover(true);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(opacityOf(button), 1.0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);

    hover(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(opacityOf(button), 0.0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1) << "a hidden button runs nothing";
}

TEST_F(TitleBarFixture, TheTrackingCoverFollowsTheTitleBarsSize)
{
    ASSERT_NE(windowExtensions::addTitleActionButton(&titleBar, [] {}), nullptr);
    auto* tracking = titleBar.findChild<TrackingHelper*>();
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->geometry(), titleBar.rect());
    // The fixture has already shown the bar, so its resize event arrives during this call and the
    // cover can be compared at once.
    titleBar.resize(520, 60);
    ASSERT_EQ(titleBar.width(), 520);
    EXPECT_EQ(tracking->geometry(), titleBar.rect());
    EXPECT_TRUE(tracking->testAttribute(Qt::WA_TransparentForMouseEvents)) << "clicks reach the title's controls";
}

TEST(WindowExtensions, ATitleBarWithoutATitleGetsNoButton)
{
    QWidget bare;
    EXPECT_EQ(windowExtensions::addTitleActionButton(&bare, [] {}), nullptr);
    EXPECT_EQ(windowExtensions::addTitleActionButton(nullptr, [] {}), nullptr);
    EXPECT_TRUE(bare.findChildren<QPushButton*>().isEmpty());
}

TEST(WindowExtensions, TheFirstDirectLabelIsTheTitleField)
{
    QWidget bar;
    auto* inner = new QWidget(&bar);
    // This label is a grandchild of the bar, which a recursive child search would wrongly return.
    new QLabel(QStringLiteral("deep"), inner);
    EXPECT_EQ(windowExtensions::getTextFieldChild(&bar), nullptr) << "only direct children count";
    auto* first = new QLabel(QStringLiteral("first"), &bar);
    new QLabel(QStringLiteral("second"), &bar);
    EXPECT_EQ(windowExtensions::getTextFieldChild(&bar), first);
}

TEST(WindowExtensions, AChildIsCentredThirtyNarrowerThanItsParentAsItWasThen)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* child = new QWidget(&parent);
    parent.show();
    windowExtensions::setupAutoLayoutConstraining(child, &parent);
    // The width is 400 - 30 = 370 and the height stays the parent's 300.
    EXPECT_EQ(child->geometry().size(), QSize(370, 300));
    EXPECT_EQ(child->geometry().center(), parent.rect().center());

    // With the size kept, the child has to move to x = (600 - 370) / 2 = 115 and y = (500 - 300) /
    // 2 = 100.
    parent.resize(600, 500);
    EXPECT_EQ(child->geometry().size(), QSize(370, 300)) << "the size was taken at the time";
    EXPECT_EQ(child->geometry().center(), parent.rect().center()) << "the centre follows";
}

TEST(WindowExtensions, MadeButtonsAreEmptyRoundedAndTakeNoFocus)
{
    // The button comes without a parent to delete it, so the test owns it.
    std::unique_ptr<QPushButton> button(windowExtensions::makeButton());
    EXPECT_EQ(button->geometry(), QRect());
    EXPECT_FALSE(button->isFlat());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST(WindowExtensions, BackgroundColourReadsBackAndClearsToNone)
{
    QWidget view;
    EXPECT_EQ(windowExtensions::backgroundColor(&view), std::nullopt);
    windowExtensions::setBackgroundColor(&view, QColor(10, 20, 30));
    EXPECT_EQ(windowExtensions::backgroundColor(&view), QColor(10, 20, 30));
    EXPECT_TRUE(view.autoFillBackground());
    view.resize(10, 10);
    // grab() renders the widget without showing it, which proves the colour is painted and not
    // just stored.
    EXPECT_EQ(view.grab().toImage().pixelColor(5, 5), QColor(10, 20, 30));

    windowExtensions::setBackgroundColor(&view, std::nullopt);
    EXPECT_EQ(windowExtensions::backgroundColor(&view), std::nullopt);
    EXPECT_FALSE(view.autoFillBackground());
}

} // namespace ui_shell_window_extensions_test
} // namespace corvane::ui
