#include "ui/kit/SeeThroughWindows.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace corvane::ui::see_through_windows_test {

// Each case: whether the desktop composites, whether the widget is a window of its own, and whether
// it ends see-through (else it paints its own background).
struct Case
{
    bool composites;
    bool window;
    bool seeThrough;
};

class SeeThroughWindowsTest : public ::testing::TestWithParam<Case>
{
protected:
    ~SeeThroughWindowsTest() override { setDesktopComposites(true); }
};

TEST_P(SeeThroughWindowsTest, OnlyAWindowOnADesktopWithoutCompositorPaintsItsBackground)
{
    const Case c = GetParam();
    setDesktopComposites(c.composites);
    QWidget parent;
    auto* widget = c.window ? new QWidget(&parent, Qt::Tool | Qt::FramelessWindowHint) : new QWidget(&parent);
    makeSeeThrough(widget);
    EXPECT_EQ(widget->testAttribute(Qt::WA_TranslucentBackground), c.seeThrough);
    EXPECT_EQ(widget->autoFillBackground(), !c.seeThrough);
}

INSTANTIATE_TEST_SUITE_P(Desktops, SeeThroughWindowsTest,
    ::testing::Values(Case { true, true, true }, Case { false, true, false }, Case { true, false, true },
        Case { false, false, true }));

} // namespace corvane::ui::see_through_windows_test
