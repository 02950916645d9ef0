#include "ui/chat/render/DotLoadingView.h"

#include "testing/ViewChecks.h"

#include "../ViewTestSupport.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace corvane::ui;
using corvane::ui::viewtest::processEventsUntil;

namespace {

std::array<bool, 3> lit(const DotLoadingView& view)
{
    return { view.isLit(0), view.isLit(1), view.isLit(2) };
}

} // namespace

TEST(DotLoadingViewTest, LightTravelsOneDotAtATimeAndWrapsAround)
{
    DotLoadingView view;
    view.setFixedSize(60, 20);
    EXPECT_EQ(lit(view), (std::array { false, false, false }));
    EXPECT_FALSE(view.isCycling()) << "the cycle starts only on screen";

    view.show();
    EXPECT_EQ(lit(view), (std::array { true, false, false }));
    EXPECT_EQ(view.dotOpacity(0), 0.0) << "the first dot fades in, it does not pop";
    const std::array<QRectF, 3> placed = view.dotRects();

    // Each move lights the next dot and puts out the one before; only one dot is lit at a time.
    const std::array<std::array<bool, 3>, 3> moves { { { false, true, false }, { false, false, true },
        { true, false, false } } };
    for (const auto& expected : moves) {
        ASSERT_TRUE(processEventsUntil([&] { return lit(view) == expected; }));
    }
    EXPECT_EQ(view.dotRects(), placed) << "unlit dots keep their places";
}

TEST(DotLoadingViewTest, DotsAreEqualCirclesSideBySideInTheComposerFrame)
{
    DotLoadingView view;
    view.resize(60, 20);
    const std::array<QRectF, 3> rects = view.dotRects();
    for (const QRectF& rect : rects) {
        EXPECT_DOUBLE_EQ(rect.width(), rect.height());
        EXPECT_DOUBLE_EQ(rect.width(), rects[0].width());
        EXPECT_DOUBLE_EQ(rect.center().y(), 10.0);
        EXPECT_GE(rect.left(), 0.0);
        EXPECT_LE(rect.right(), 60.0);
    }
    EXPECT_LT(rects[0].right(), rects[1].left());
    EXPECT_LT(rects[1].right(), rects[2].left());
    // A short frame limits the diameter to its height.
    view.resize(300, 12);
    EXPECT_DOUBLE_EQ(view.dotRects()[1].height(), 12.0);
}

TEST(DotLoadingViewTest, LeavingTheScreenEndsTheCycleAndReturningRunsOne)
{
    auto* view = new DotLoadingView;
    view->resize(60, 20);
    view->show();
    ASSERT_TRUE(processEventsUntil([&] { return view->isLit(1); }));
    view->hide();
    EXPECT_FALSE(view->isCycling());
    EXPECT_EQ(lit(*view), (std::array { false, false, false }));
    view->show();
    EXPECT_TRUE(view->isCycling());
    EXPECT_EQ(lit(*view), (std::array { true, false, false })) << "a new cycle starts at the first dot";
    ASSERT_TRUE(processEventsUntil([&] { return view->isLit(1); }));
    EXPECT_FALSE(view->isLit(0));
    EXPECT_FALSE(view->isLit(2));

    // Deleted while cycling: no scheduled step reaches it afterwards.
    QPointer<DotLoadingView> guard(view);
    delete view;
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard.isNull());

    DotLoadingView shot;
    shot.setFixedSize(60, 20);
    shot.setStyleSheet(QStringLiteral("background: white;"));
    shot.show();
    ASSERT_TRUE(processEventsUntil([&] { return shot.isLit(1) && shot.dotOpacity(1) > 0.9; }));
    const QImage picture = corvane::test::view_checks::checkedShot(
        &shot, corvane::test::view_checks::artifactPath(QStringLiteral("typing-dots.png")));
    // A lit dot is drawn plainly darker on the white ground than a resting one (the cycle may
    // have moved on while the picture was taken, so which one is not asked).
    const std::array<QRectF, 3> dots = shot.dotRects();
    std::vector<double> ink;
    for (const QRectF& dot : dots) {
        ink.push_back(
            corvane::test::view_checks::meanLightness(picture.copy(dot.toAlignedRect().adjusted(1, 1, -1, -1))));
    }
    EXPECT_LT(*std::ranges::min_element(ink) + 20, *std::ranges::max_element(ink));
}
