/*
 * Checks headings, text and drop-down buttons, bottom icons and the submit button by sending them
 * events and reading back signals, geometry, colours and pixels. Clicks and keys go through QTest,
 * while hovering is imitated by pointerEnters(). The tests share no widgets or other state, so
 * they can run in any order, but they need a running QApplication.
 */
#include "ui/kit/Headings.h"
#include "ui/kit/SubmitButtonView.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace corvane::ui {
namespace {

// Delivers an enter event straight to the widget, before returning. No leave event follows, so the
// widget stays hovered for the rest of its test.
void pointerEnters(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &event);
}

TEST(HeadingLumeno, OnlyTheInteractiveHeadingActsOnItsSymbol)
{
    HeadingLumeno plain(QStringLiteral("Sources"));
    EXPECT_EQ(plain.symbolButton(), nullptr);

    // A heading that is not interactive still has its symbol button; the click on it must simply
    // not come out as triggered().
    for (const bool interactive : { true, false }) {
        SCOPED_TRACE(interactive);
        HeadingLumeno heading(QStringLiteral("Sources"), QStringLiteral("plus"), interactive);
        heading.resize(300, 30);
        heading.show();
        QSignalSpy triggered(&heading, &HeadingLumeno::triggered);
        ASSERT_NE(heading.symbolButton(), nullptr);
        QTest::mouseClick(heading.symbolButton(), Qt::LeftButton);
        EXPECT_EQ(triggered.count(), interactive ? 1 : 0);
        // The symbol sits at the trailing edge.
        EXPECT_EQ(heading.symbolButton()->geometry().right(), heading.width() - 1);
    }
    // The function returns a widget without a parent, so the caller has to delete it.
    std::unique_ptr<CorvaneText> caption(makeCapitalHeaderText(QStringLiteral("recent")));
    EXPECT_EQ(caption->text(), QStringLiteral("recent"));
    EXPECT_EQ(caption->font().letterSpacing(), 1);
}

TEST(TextButtonLumenoView, PlacesItsSymbolBeforeOrAfterAndLightsUpWhenHovered)
{
    TextButtonLumenoView bare(QStringLiteral("Sync"));
    TextButtonLumenoView left(QStringLiteral("Sync"), QStringLiteral("link"), true);
    TextButtonLumenoView right(QStringLiteral("Sync"), QStringLiteral("link"), false);
    // A symbol adds exactly 18 to the width: a bare button of 60 would become 78.
    EXPECT_EQ(bare.sizeHint().width() + 18, left.sizeHint().width());
    EXPECT_TRUE(bare.symbolRect().isNull());
    left.resize(left.sizeHint());
    right.resize(right.sizeHint());
    EXPECT_LT(left.symbolRect().center().x(), left.width() / 2);
    EXPECT_GT(right.symbolRect().center().x(), right.width() / 2);

    const QImage rest = left.grab().toImage();
    pointerEnters(&left);
    const QImage hovered = left.grab().toImage();
    // The same pixel near the left edge is read in both pictures, so only the hover background can
    // make it differ.
    EXPECT_NE(rest.pixelColor(4, left.height() / 2), hovered.pixelColor(4, left.height() / 2));
}

TEST(LumenoDropDownButtonView, AClickInTheEmptyMiddleActs)
{
    LumenoDropDownButtonView button(QStringLiteral("Model"), QStringLiteral("chevron.down"));
    button.resize(300, button.sizeHint().height());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // At 200 of 300 the click falls between the caption and the symbol, so the whole width has to
    // react.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(200, button.height() / 2));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(BottomIconLumenoView, ColoursFollowSelectionHoverAndLayout)
{
    const QColor selected = AssetColor::selectedBGLumeno().current();
    const QColor purple = withOpacity(AssetColor::darkPurple().current(), 0.1);
    const QColor active = AssetColor::activeIconLumeno().current();
    const QColor inactive = AssetColor::nonActiveIconLumeno().current();
    // Selection beats hovering: "collapsed selected" is hovered too, yet expects the selected
    // background. The icon is active when the entry is expanded or selected, so hovering a
    // collapsed one changes only its background.
    const struct
    {
        const char* name;
        bool expanded, hovered, isSelected;
        QColor background, icon;
    } cases[] = {
        { "collapsed idle", false, false, false, Qt::transparent, inactive },
        { "collapsed hovered", false, true, false, purple, inactive },
        { "expanded hovered", true, true, false, purple, active },
        { "collapsed selected", false, true, true, selected, active },
        { "expanded selected", true, false, true, selected, active },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        BottomIconLumenoView view(QStringLiteral("gearshape"), QStringLiteral("Settings"));
        view.setExpanded(test.expanded);
        view.setSelected(test.isSelected);
        if (test.hovered) {
            pointerEnters(&view);
        }
        EXPECT_EQ(view.backgroundColor(), test.background);
        EXPECT_EQ(view.iconColor(), test.icon);
        EXPECT_EQ(view.sizeHint().height(), test.expanded ? 32 : 36);
    }
}

TEST(SubmitButtonView, CtrlReturnPressesOneButtonPerWindowAndNoneWhileLoading)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new SubmitButtonView(QStringLiteral("Save"));
    auto* second = new SubmitButtonView(QStringLiteral("Send"));
    layout->addWidget(first);
    layout->addWidget(second);
    QSignalSpy firstClicks(first, &QAbstractButton::clicked);
    QSignalSpy secondClicks(second, &QAbstractButton::clicked);
    window.show();
    window.activateWindow();
    // Shortcuts fire only in the active window, so the key press must wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    // Both buttons answer to the same keys. The sum is checked because either may take the press,
    // but not both and not neither.
    EXPECT_EQ(firstClicks.count() + secondClicks.count(), 1);

    first->setLoading(true);
    second->setLoading(true);
    QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
    // Still 1: the second key press added nothing while both were loading.
    EXPECT_EQ(firstClicks.count() + secondClicks.count(), 1);
}

} // namespace
} // namespace corvane::ui
