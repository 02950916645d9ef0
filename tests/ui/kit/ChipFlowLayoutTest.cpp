/*
 * Checks the wrapping arithmetic of the chip layout on plain sizes, with no widget made.
 */
#include "ui/kit/ChipFlowLayout.h"

#include <gtest/gtest.h>

namespace corvane::ui {

TEST(ChipFlowLayoutTest, RowsFillLeftToRightAndWrap)
{
    EXPECT_EQ(ChipFlowLayout::flowSize({}, 200, 8), QSize(0, 0));
    EXPECT_TRUE(ChipFlowLayout::flowPlacement({}, 200, 8).isEmpty());

    const QList<QSize> three { { 90, 28 }, { 90, 28 }, { 90, 28 } };
    // Without a width limit: 3 × 90 + 2 × 8 = 286.
    EXPECT_EQ(ChipFlowLayout::flowSize(three, std::nullopt, 8), QSize(286, 28));
    // The third chip would reach 286, so it wraps: 28 + 8 + 28 = 64.
    EXPECT_EQ(ChipFlowLayout::flowSize(three, 200, 8), QSize(188, 64));
    EXPECT_EQ(ChipFlowLayout::flowPlacement(three, 200, 8), (QList<QPoint> { { 0, 0 }, { 98, 0 }, { 0, 36 } }));

    // A child wider than the row sits alone at the start of its row.
    const QList<QSize> wide { { 50, 20 }, { 300, 30 }, { 40, 10 } };
    EXPECT_EQ(ChipFlowLayout::flowPlacement(wide, 200, 8), (QList<QPoint> { { 0, 0 }, { 0, 28 }, { 0, 66 } }));
    // The last row starts at 66 and is 10 high.
    EXPECT_EQ(ChipFlowLayout::flowSize(wide, 200, 8), QSize(300, 76));
}

} // namespace corvane::ui
