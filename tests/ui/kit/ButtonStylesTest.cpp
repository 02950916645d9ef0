/*
 * Checks how buttons look when pressed, hovered and selected, reading their state and sampling
 * pixels of grabbed images. The first test moves animation time by hand through a driver of its
 * own, while the length of the press still runs in real time. The row test leaves animations on
 * the normal clock and waits for their end values. Its rows share one selection object, which is
 * how entering one row takes the tint from another.
 */
#include "ui/kit/ButtonStyles.h"
#include "ui/kit/ActionButtons.h"
#include "ui/theme/NamedColors.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace corvane::ui::button_styles_test {

using async_test::processEventsUntil;

// Delivered before the call returns, so the hover can be read at once, wherever the real pointer
// is.
void pointerIn(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
}

void pointerOut(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

/// Animations advance only when the test moves this clock, for as long as it lives.
class SteppedAnimationClock : public QAnimationDriver
{
public:
    // Takes the place of Qt's default driver until the destructor uninstalls it, so its scope
    // decides which animations are stepped by hand.
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }
    void step(qint64 ms)
    {
        // The time moves first, because advance() makes the running animations read elapsed(); the
        // other way round they would lag one step behind.
        m_now += ms;
        advance();
    }
    /// The animation timer takes a started animation on a later turn, and times it from its first tick.
    void takeStarted()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
        // No time has passed on this tick. It only sets the animation's starting point, so that
        // the next step counts in full.
        advance();
    }
    qint64 elapsed() const override { return m_now; }

protected:
    // The animation timer counts from zero each time it starts the driver again.
    void start() override
    {
        // The shrink leaves 100 here; kept, it would count as time already spent when the driver
        // starts for the way back.
        m_now = 0;
        QAnimationDriver::start();
    }

private:
    // Milliseconds since the driver last started, moved on only by step().
    qint64 m_now = 0;
};

TEST(IconBorderButtonLumenoView, APressShrinksTheFixedCellAndItComesBack)
{
    // Two symbols of different shape must give the same cell, as its size does not follow the
    // icon.
    for (const char* icon : { "plus", "line.3.horizontal.decrease" }) {
        IconBorderButtonLumenoView button(QString::fromLatin1(icon));
        button.show();
        EXPECT_EQ(button.size(), QSize(30, 35)) << icon;
        EXPECT_EQ(button.symbolColor(), withOpacity(AssetColor::iconColorLumeno().current(), 0.5));
        EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    }
    IconBorderButtonLumenoView button(QStringLiteral("plus"));
    button.show();
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // The easing runs on a clock the test moves, so a loaded machine cannot skip past its frames.
    SteppedAnimationClock animations;
    // Measures real time for the length of the press, which the stepped clock does not control.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button.isPressedNow());
    // Must come before the first step, or those 50 ms could pass before the animation is under
    // way.
    animations.takeStarted();
    animations.step(50);
    EXPECT_LT(button.currentScale(), 1.0);
    EXPECT_GT(button.currentScale(), 0.95) << "eases down";
    // The easing takes 100 ms in all: halfway after the first 50, exactly at 0.95 after the
    // second.
    animations.step(50);
    EXPECT_DOUBLE_EQ(button.currentScale(), 0.95);
    // Waits in real time. The animation clock stands still meanwhile, so the way back starts from
    // 0.95.
    ASSERT_TRUE(processEventsUntil([&] { return !button.isPressedNow(); }));
    EXPECT_GE(clock.elapsed(), 100) << "0.1 s pressed";
    animations.takeStarted();
    animations.step(50);
    EXPECT_GT(button.currentScale(), 0.95) << "eases back";
    EXPECT_LT(button.currentScale(), 1.0);
    animations.step(50);
    EXPECT_DOUBLE_EQ(button.currentScale(), 1.0);

    // The hover background shows behind the symbol only while the pointer is over it.
    pointerOut(&button);
    const QImage rest = button.grab().toImage();
    pointerIn(&button);
    const QImage hovered = button.grab().toImage();
    EXPECT_NE(rest.pixelColor(5, 9), hovered.pixelColor(5, 9));
    EXPECT_EQ(rest.pixelColor(1, 1), hovered.pixelColor(1, 1)) << "no background outside the symbol's";
}

TEST(MidIconLumenoView, TakesTheColourAroundItAndShowsNoPressLook)
{
    QWidget host;
    QPalette palette = host.palette();
    // Set on the host alone; the buttons get the colour through palette inheritance once the
    // layout makes them its children.
    palette.setColor(QPalette::WindowText, QColor(200, 10, 10));
    host.setPalette(palette);
    auto* layout = new QVBoxLayout(&host);
    IconButtonLumenoView* bare = IconButtonLumenoView::midIcon(QStringLiteral("chevron.down"));
    IconButtonLumenoView* titled = IconButtonLumenoView::midIcon(QStringLiteral("plus"), QStringLiteral("Add"));
    layout->addWidget(bare);
    layout->addWidget(titled);
    host.show();
    EXPECT_EQ(bare->symbolColor(), QColor(200, 10, 10));
    EXPECT_LT(bare->sizeHint().width(), titled->sizeHint().width()) << "an empty title shows the symbol alone";
    EXPECT_EQ(bare->sizeHint().width(), 16);
    QTest::mouseClick(bare, Qt::LeftButton);
    EXPECT_FALSE(bare->isPressedLook());
    bare->setIconName(QStringLiteral("chevron.up"));
    EXPECT_EQ(bare->iconName(), QStringLiteral("chevron.up"));
}

TEST(HoverButtonStyle, TheRowThePointerLastEnteredStaysSelected)
{
    QWidget list;
    auto* layout = new QVBoxLayout(&list);
    // Shared by all six rows. It holds one index, so at most one row is selected.
    HoverSelection selection;
    const AdaptiveColor tint { QColor(0, 0, 255), QColor(0, 0, 255) };
    QList<HoverButtonStyle*> rows;
    for (int i = 0; i < 6; ++i) {
        rows.append(new HoverButtonStyle(QStringLiteral("Row %1").arg(i), selection, i, tint));
        layout->addWidget(rows.last());
    }
    list.resize(300, 400);
    list.show();
    for (HoverButtonStyle* row : rows) {
        // 30 plus 8 above and 8 below makes 46.
        EXPECT_GE(row->height(), 46) << "30 high at least, inside 8 points of padding";
        EXPECT_EQ(row->width(), rows[0]->width()) << "rows fill the list's width";
        EXPECT_FALSE(row->isTinted());
    }
    pointerIn(rows[2]);
    EXPECT_TRUE(rows[2]->isTinted());
    // Leaving clears the hover but not the selection; row 2 loses its tint only when row 5 is
    // entered.
    pointerOut(rows[2]);
    pointerIn(rows[5]);
    pointerOut(rows[5]);
    EXPECT_EQ(selection.index(), 5);
    for (HoverButtonStyle* row : rows) {
        EXPECT_FALSE(row->hoverState());
        EXPECT_EQ(row->isTinted(), row->myIndex() == 5) << row->myIndex();
    }
    const QImage tinted = rows[5]->grab().toImage();
    const QImage plain = rows[1]->grab().toImage();
    const QColor tintedEdge = tinted.pixelColor(3, tinted.height() / 2);
    // Over a list colour of 240 in each channel, half-strength blue gives about 120 red and 248
    // blue, well over the 80 asked for.
    EXPECT_GT(tintedEdge.blue(), tintedEdge.red() + 80) << "half-strength blue over the list";
    EXPECT_NE(tinted.pixelColor(3, tinted.height() / 2), plain.pixelColor(3, plain.height() / 2));
    EXPECT_EQ(rows[0]->cursor().shape(), Qt::PointingHandCursor);

    // A pressed row shows at half opacity and 95 %, and eases back to full size once released.
    QTest::mousePress(rows[1], Qt::LeftButton);
    EXPECT_TRUE(rows[1]->isTinted());
    // Waits for just above 0.95, since the eased value need not equal it exactly.
    ASSERT_TRUE(processEventsUntil([&] { return rows[1]->currentScale() <= 0.951; }));
    EXPECT_NEAR(rows[1]->currentOpacity(), 0.5, 0.01);
    QTest::mouseRelease(rows[1], Qt::LeftButton);
    // Read straight after the release, before events run, so a jump back to full size would show.
    EXPECT_LT(rows[1]->currentScale(), 1.0) << "the release animates too";
    EXPECT_TRUE(processEventsUntil([&] { return rows[1]->currentScale() == 1.0 && rows[1]->currentOpacity() == 1.0; }));
}

} // namespace corvane::ui::button_styles_test
