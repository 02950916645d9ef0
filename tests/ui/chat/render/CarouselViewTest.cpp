/*
 * Drives a CarouselView with synthetic mouse drags, direct calls to advance() and show and hide,
 * then checks the current index, the strip's position, the dots and the timer. pages() supplies
 * coloured labels to tell pages apart, and drag() sends one press, four moves and a release, so
 * the swipe cases differ only in their numbers. The views are resized to 300 by 200 before any
 * geometry is read, and the expected positions are worked out from that size. A swipe stops at the
 * first and last page, while a tick wraps around.
 */
#include "ui/chat/render/CarouselView.h"

#include "../ViewTestSupport.h"
#include "testing/ViewChecks.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace corvane::ui;
using corvane::ui::viewtest::processEventsUntil;

namespace {

QList<QWidget*> pages(int count)
{
    static const QColor colors[]
        = { QColor(0xE5, 0x73, 0x73), QColor(0x81, 0xC7, 0x84), QColor(0x64, 0xB5, 0xF6), QColor(0xFF, 0xD5, 0x4F) };
    QList<QWidget*> list;
    for (int i = 0; i < count; ++i) {
        auto* page = new QLabel(QStringLiteral("Page %1").arg(i + 1));
        page->setAlignment(Qt::AlignCenter);
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, colors[i % 4]);
        page->setPalette(palette);
        list.append(page);
    }
    return list;
}

/// A drag on the strip by (dx, dy), in steps, measured on the screen.
void drag(CarouselView& carousel, QPointF by)
{
    QWidget* strip = carousel.strip();
    // The point (150, 100) is given in the strip's parent, so the press lands in the middle of the
    // view wherever the strip has slid. With the strip at x = -300 it becomes 450 in the strip's
    // own coordinates.
    const QPointF start(strip->mapFromParent(QPoint(150, 100)));
    const QPointF globalStart = strip->mapToGlobal(start);
    QMouseEvent press(QEvent::MouseButtonPress, start, globalStart, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    for (int step = 1; step <= 4; ++step) {
        // Each offset counts from the press, not from the step before: a drag by -51 moves to
        // -12.75, -25.5, -38.25 and -51.
        const QPointF offset = by * (step / 4.0);
        // A move names no button as its cause but reports the left one as held, as Qt does for a
        // real drag.
        QMouseEvent move(
            QEvent::MouseMove, start + offset, globalStart + offset, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
    }
    QMouseEvent release(
        QEvent::MouseButtonRelease, start + by, globalStart + by, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &release);
}

} // namespace

TEST(CarouselViewTest, SwipesMoveOnePageWithinTheBoundsAndNeverWrap)
{
    struct Case
    {
        const char* name;
        int count;
        int start;
        QPointF by;
        int expected;
    };
    const Case cases[] = {
        { "left swipe goes on", 3, 0, { -51, 0 }, 1 },
        { "left swipe of exactly 50 does nothing", 3, 0, { -50, 0 }, 0 },
        { "left swipe on the last page does nothing", 3, 2, { -120, 0 }, 2 },
        { "right swipe goes back", 3, 2, { 51, 0 }, 1 },
        { "right swipe of exactly 50 does nothing", 3, 2, { 50, 0 }, 2 },
        { "right swipe on the first page does nothing", 3, 0, { 120, 0 }, 0 },
        { "mostly vertical drag does nothing", 3, 1, { 30, -200 }, 1 },
        { "one page never moves", 1, 0, { -120, 0 }, 0 },
        { "pages beyond the count are never reached", 2, 1, { -120, 0 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At least three pages are handed over even when the count is 1 or 2, so there is a
        // further page that a swipe past the count could wrongly reach.
        CarouselView carousel(c.count, c.start, pages(std::max(c.count, 3)));
        carousel.resize(300, 200);
        carousel.show();
        drag(carousel, c.by);
        EXPECT_EQ(carousel.currentIndex(), c.expected);
        EXPECT_TRUE(carousel.slideGesture().isNull()) << "the drag's translation is dropped when it ends";
    }
}

TEST(CarouselViewTest, TicksStepThroughThePagesAndWrap)
{
    struct Case
    {
        int count;
        int pageCount;
        // The index after each advance(), starting from 0. With a count of 2 and 4 pages it goes
        // 1, 0, 1: the wrap follows the count, not the pages. With a count of 0 it stays at 0.
        QList<int> expected;
    };
    const Case cases[] = {
        { 3, 3, { 1, 2, 0, 1 } },
        { 1, 1, { 0, 0 } },
        { 0, 0, { 0, 0 } },
        { 2, 4, { 1, 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        CarouselView carousel(c.count, 0, pages(c.pageCount));
        QList<int> seen;
        for (qsizetype i = 0; i < c.expected.size(); ++i) {
            carousel.advance();
            seen.append(carousel.currentIndex());
        }
        EXPECT_EQ(seen, c.expected);
    }

    CarouselView carousel(3, 0, pages(3));
    EXPECT_EQ(carousel.timer().interval(), 4000);
    EXPECT_FALSE(carousel.timer().isActive()) << "ticks reach the carousel only while it is shown";
    carousel.resize(300, 200);
    carousel.show();
    EXPECT_TRUE(carousel.timer().isActive());
    // A swipe does not restart the interval.
    const int remaining = carousel.timer().remainingTime();
    drag(carousel, { -80, 0 });
    // Time only runs down, so a restart would show as a value back near 4000.
    EXPECT_LE(carousel.timer().remainingTime(), remaining);
    carousel.hide();
    EXPECT_FALSE(carousel.timer().isActive());
}

TEST(CarouselViewTest, StripSlidesToThePageAndDotsMarkIt)
{
    CarouselView carousel(3, 1, pages(3));
    carousel.resize(300, 200);
    carousel.show();
    // Page 1 at a width of 300 puts the strip 300 to the left.
    EXPECT_EQ(carousel.strip()->pos(), QPoint(-300, 0));
    for (QWidget* page : carousel.strip()->findChildren<QLabel*>()) {
        EXPECT_EQ(page->size(), QSize(300, 200));
    }
    const QList<QRectF> dots = carousel.dotRects();
    ASSERT_EQ(dots.size(), 3);
    EXPECT_EQ(dots[0].width(), 8);
    EXPECT_EQ(dots[1].width(), 10);
    EXPECT_EQ(dots[2].width(), 8);
    EXPECT_DOUBLE_EQ(dots[1].left() - dots[0].right(), 3);
    EXPECT_DOUBLE_EQ(dots[1].bottom(), 200 - 8);
    EXPECT_DOUBLE_EQ(dots[0].center().y(), dots[1].center().y());
    // The row of dots is centred as a whole: with equal gaps it is 8 + 3 + 10 + 3 + 8 = 32 wide,
    // from 134 to 166.
    EXPECT_DOUBLE_EQ((dots[0].left() + dots[2].right()) / 2, 150);

    carousel.advance();
    // The strip may take time to slide, so its end position is waited for.
    ASSERT_TRUE(processEventsUntil([&] { return carousel.strip()->pos() == QPoint(-600, 0); }));
    EXPECT_EQ(carousel.dotRects()[2].width(), 10);

    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render-artifacts"));
    QDir().mkpath(dir);
    corvane::test::view_checks::checkedShot(&carousel, QDir(dir).filePath(QStringLiteral("carousel.png")));

    CarouselView empty(0, 0, {});
    EXPECT_TRUE(empty.dotRects().isEmpty());
}
