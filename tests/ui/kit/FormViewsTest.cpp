/*
 * Checks the geometry and state of the form views: rounded outlines, size hints, the tick, the
 * collapsible section and the submit button. Outlines are tested twice, as bare paths and as
 * painted pixels, because a path can be right while its stroked border still has a gap.
 */
#include "ui/kit/FormViews.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

TEST(RoundedCorners, ClampsEachRadiusToHalfTheShorterSide)
{
    // Half the shorter side is 10, so each radius of 50 becomes 10.
    const QPainterPath capsule = roundedCornersPath(QRectF(0, 0, 60, 20), { 50, 50, 50, 50 }, true);
    // A capsule of radius 10: the middle of each end is on the edge, the corners are outside.
    EXPECT_TRUE(capsule.contains(QPointF(1, 10)));
    EXPECT_FALSE(capsule.contains(QPointF(1, 1)));
    EXPECT_FALSE(capsule.contains(QPointF(59, 19)));
    EXPECT_EQ(capsule.boundingRect(), QRectF(0, 0, 60, 20));

    // The first two radii belong to the top corners; the bottom ones are 0 and stay square, so
    // points close to them are inside.
    const QPainterPath topOnly = roundedCornersPath(QRectF(0, 0, 100, 40), { 12, 12, 0, 0 }, true);
    EXPECT_FALSE(topOnly.contains(QPointF(1, 1)));
    EXPECT_TRUE(topOnly.contains(QPointF(0.5, 39.5)));
    EXPECT_TRUE(topOnly.contains(QPointF(99.5, 39.5)));

    const QPainterPath open = roundedCornersPath(QRectF(0, 0, 100, 40), { 12, 12, 12, 12 }, false);
    const QPainterPath closed = roundedCornersPath(QRectF(0, 0, 100, 40), { 12, 12, 12, 12 }, true);
    // The unclosed outline must end at the point where the closed one begins, or a border drawn
    // along it would leave a gap.
    EXPECT_EQ(open.currentPosition(), closed.elementAt(0));
}

TEST(RoundedCorners, TheBorderFollowsTheOutlineWithoutAGapWhereItStarts)
{
    RoundedCorners shape(Qt::white, { 10, 10, 10, 10 }, Qt::red, 2);
    shape.resize(80, 40);
    const QImage image = shape.grab().toImage();
    // The top edge right after the start corner, and the left edge just below it, are red.
    EXPECT_GT(image.pixelColor(11, 0).red(), 200);
    EXPECT_LT(image.pixelColor(11, 0).green(), 120);
    EXPECT_GT(image.pixelColor(0, 11).red(), 200);
    EXPECT_LT(image.pixelColor(0, 11).green(), 120);
    EXPECT_EQ(image.pixelColor(40, 20), QColor(Qt::white));
}

TEST(FormViews, SizesFollowTheirText)
{
    SecondaryButtonView secondary(QStringLiteral("Open"));
    EXPECT_EQ(secondary.sizeHint().height(), 30);
    EXPECT_EQ(
        secondary.sizeHint().width(), QFontMetrics(secondary.font()).horizontalAdvance(QStringLiteral("Open")) + 80);

    SuperCommandButton none(QStringLiteral("Copy"), {});
    SuperCommandButton two(QStringLiteral("Copy"), { QStringLiteral("Ctrl"), QStringLiteral("C") });
    // Each key cap adds its width of 25 and a gap of 2, so two add 54.
    EXPECT_EQ(two.sizeHint().width() - none.sizeHint().width(), 2 * (25 + 2));
    two.resize(two.sizeHint());
    const QList<QRect> caps = two.keyCapRects();
    ASSERT_EQ(caps.size(), 2);
    EXPECT_EQ(caps[0].size(), QSize(25, 20));
    // QRect::right() is left + width - 1, hence the extra 1: a cap from 0 has right 24, the next
    // starts at 27, and 27 - 24 - 1 = 2.
    EXPECT_EQ(caps[1].left() - caps[0].right() - 1, 2);
}

TEST(FormViews, TickIsRedAfterAFailureAndGreenOtherwise)
{
    TickView tick;
    EXPECT_EQ(tick.tickColor(), CorvaneTheme::Semantic::success().current());
    tick.setError(true);
    EXPECT_EQ(tick.tickColor(), CorvaneTheme::Semantic::error().current());
}

TEST(Collapsible, StartsCollapsedAndTogglesOnItsHeader)
{
    auto* body = new QLabel(QStringLiteral("Details"));
    Collapsible section(QStringLiteral("Advanced"), body);
    // isVisible() also needs the parents to be shown; without this the body would read as hidden
    // even when expanded.
    section.show();
    EXPECT_TRUE(section.isCollapsed());
    EXPECT_FALSE(body->isVisible());
    QTest::mouseClick(section.header(), Qt::LeftButton);
    EXPECT_FALSE(section.isCollapsed());
    EXPECT_TRUE(body->isVisible());
    QTest::mouseClick(section.header(), Qt::LeftButton);
    EXPECT_FALSE(body->isVisible());
}

TEST(SubmitFlushButtonView, ADisabledFlushButtonTakesNoClicks)
{
    SubmitFlushButtonView button(QStringLiteral("Insert"), {}, QStringLiteral("Ctrl I"));
    button.resize(240, button.sizeHint().height());
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The spy counts both clicks, so 1 shows that the click on the disabled button was dropped and
    // not kept for later.
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
} // namespace corvane::ui
