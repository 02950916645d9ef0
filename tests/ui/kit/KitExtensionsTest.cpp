#include "ui/kit/KitExtensions.h"

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

TEST(KitExtensions, ARotatedImageFitsTheTurnedPictureWithTransparentCorners)
{
    QImage wide(100, 50, QImage::Format_ARGB32_Premultiplied);
    wide.fill(Qt::red);
    EXPECT_EQ(imageRotatedByDegrees(wide, 90).size(), QSize(50, 100));
    EXPECT_EQ(imageRotatedByDegrees(wide, 0).size(), QSize(100, 50));
    EXPECT_EQ(imageRotatedByDegrees(wide, 0).pixelColor(50, 25), QColor(Qt::red));

    QImage square(100, 100, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::blue);
    const QImage diamond = imageRotatedByDegrees(square, 45);
    EXPECT_NEAR(diamond.width(), 141.4, 1.0);
    EXPECT_NEAR(diamond.height(), 141.4, 1.0);
    EXPECT_EQ(diamond.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(diamond.pixelColor(diamond.width() / 2, diamond.height() / 2), QColor(Qt::blue));

    // Counter-clockwise: the top-right corner of a wide image ends up at the top-left.
    QImage marked(100, 50, QImage::Format_ARGB32_Premultiplied);
    marked.fill(Qt::white);
    for (int y = 0; y < 10; ++y) {
        for (int x = 90; x < 100; ++x) {
            marked.setPixelColor(x, y, Qt::green);
        }
    }
    const QImage turned = imageRotatedByDegrees(marked, 90);
    EXPECT_EQ(turned.pixelColor(5, 5), QColor(Qt::green));
}

} // namespace
} // namespace corvane::ui
