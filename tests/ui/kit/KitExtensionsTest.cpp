#include "ui/kit/KitExtensions.h"

#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>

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

// The pointer over the title row reveals the button after the title; leaving hides it again
// (it keeps its room, so the title stays put); a click runs the action once.
TEST(KitExtensions, ATitleActionShowsWhileThePointerIsOverTheTitleBar)
{
    QWidget bar;
    auto* row = new QHBoxLayout(&bar);
    auto* title = new QLabel(QStringLiteral("Notes"), &bar);
    row->addWidget(title);
    row->addStretch(1);
    int runs = 0;
    QAbstractButton* button = addTitleActionButton(&bar, [&runs] { ++runs; });
    ASSERT_NE(button, nullptr);
    const auto opacity = [button] {
        return qobject_cast<QGraphicsOpacityEffect*>(button->graphicsEffect())->opacity();
    };
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(opacity(), 0);
    bar.resize(300, 28);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    // Wherever the pointer was when the bar came up, it is elsewhere now.
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(&bar, &away);
    EXPECT_GE(button->geometry().left(), title->geometry().right()) << "after the title";
    EXPECT_FALSE(button->isEnabled());
    const QRect placed = title->geometry();

    // A wider bar is tracked as a whole: the pointer anywhere over it counts.
    bar.resize(500, 28);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&bar, &enter);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(opacity(), 1);
    EXPECT_EQ(title->geometry(), placed) << "the title does not move when the button shows";
    corvane::test::view_checks::checkedShot(
        &bar, corvane::test::view_checks::artifactPath(QStringLiteral("title-action-shown.png")));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&bar, &leave);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(opacity(), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1) << "hidden, it runs nothing";

    // A bar with no title label gets nothing.
    QWidget untitled;
    new QHBoxLayout(&untitled);
    EXPECT_EQ(addTitleActionButton(&untitled, [] {}), nullptr);
    EXPECT_TRUE(untitled.findChildren<QAbstractButton*>().isEmpty());
}

} // namespace
} // namespace corvane::ui
