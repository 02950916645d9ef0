#include "overlay/FieldGeometry.h"

#include "platform/AccessibilityDouble.h"

#include <gtest/gtest.h>

namespace corvane::overlay {
namespace {

std::shared_ptr<ScriptedElement> node(const QString& role, QRectF frame)
{
    auto element = std::make_shared<ScriptedElement>();
    element->texts.insert(AXAttribute::Role, role);
    element->ownFrame = frame;
    return element;
}

std::shared_ptr<ScriptedElement> child(ScriptedElement& parent, const QString& role, QRectF frame)
{
    auto element = parent.addChild();
    element->texts.insert(AXAttribute::Role, role);
    element->ownFrame = frame;
    return element;
}

TEST(FieldGeometry, RecordsOfATreeStopAtSmallElementsAndMenuItems)
{
    auto root = node(AXRole::textArea, QRectF(10, 20, 300.7, 200.2));
    auto narrow = child(*root, AXRole::textArea, QRectF(0, 0, 24, 200));
    child(*narrow, AXRole::textArea, QRectF(0, 0, 500, 500));
    child(*root, AXRole::menuItem, QRectF(0, 0, 100, 100));
    child(*root, AXRole::staticText, QRectF(5, 5, 25, 25));
    EXPECT_EQ(boundsForChildren(*root),
        QList<BoundsRecord>({ { 10, 20, 300, 200, AXRole::textArea }, { 5, 5, 25, 25, AXRole::staticText } }))
        << "the narrow element ends its branch; the menu item gives nothing";
    EXPECT_TRUE(boundsForChildren(*node(AXRole::textArea, QRectF(0, 0, 200, 24))).isEmpty());
    auto frameless = std::make_shared<ScriptedElement>();
    EXPECT_TRUE(boundsForChildren(*frameless).isEmpty());
}

TEST(FieldGeometry, ContentOfAScrollAreaIsMeasuredByTheVisibleArea)
{
    auto scroll = node(AXRole::scrollArea, QRectF(0, 100, 400, 300));
    auto text = child(*scroll, AXRole::textArea, QRectF(0, 0, 400, 5000));
    child(*text, AXRole::staticText, QRectF(0, 0, 50, 50));
    const QList<BoundsRecord> records = boundsForChildren(*scroll);
    ASSERT_EQ(records.size(), 3);
    for (const BoundsRecord& record : records) {
        EXPECT_EQ(QRect(record.x, record.y, record.width, record.height), QRect(0, 100, 400, 300));
    }
}

TEST(FieldGeometry, TheWalkOfAHugeTreeIsCapped)
{
    auto root = node(AXRole::textArea, QRectF(0, 0, 100, 100));
    ScriptedElement* level = root.get();
    std::vector<std::shared_ptr<ScriptedElement>> keep;
    for (int i = 0; i < 1000; ++i) {
        keep.push_back(child(*level, AXRole::textArea, QRectF(0, 0, 100, 100)));
        level = keep.back().get();
    }
    EXPECT_LE(boundsForChildren(*root, 400, 40).size(), 41);
    EXPECT_EQ(boundsForChildren(*root, 10, 1000).size(), 10);
}

TEST(FieldGeometry, LargestElement)
{
    const QList<BoundsRecord> records {
        { 0, 0, 2000, 2000, AXRole::window },
        { 0, 0, 10, 10, QString() },
        { 0, 0, 100, 50, AXRole::textArea },
        { 0, 0, 50, 100, AXRole::textField },
        { 5, -40, 100, 2000, AXRole::webArea },
    };
    const std::optional<BoundsRecord> largest = findLargestElement(records, 1080);
    ASSERT_TRUE(largest);
    EXPECT_EQ(*largest, (BoundsRecord { 5, 0, 100, 1080, AXRole::webArea })) << "cut to the screen first";
    EXPECT_EQ(*findLargestElement(records.mid(0, 4), 1080), records[2]) << "ties keep the first";
    EXPECT_FALSE(findLargestElement(records.mid(0, 2), 1080).has_value());
    EXPECT_EQ(bottomRightCorner(records[2]), QPoint(100, 50));
}

TEST(FieldGeometry, WindowCornerAndBadgePlacement)
{
    auto window = node(AXRole::window, QRectF(0, 0, 1000, 800));
    auto content = child(*window, AXRole::scrollArea, QRectF(10, 30, 900, 700));
    auto field = child(*content, AXRole::textArea, QRectF(20, 40, 300, 100));
    EXPECT_EQ(parentWindowBottomRight(*field), QPoint(910, 730));
    EXPECT_EQ(parentWindowBottomRight(*content), QPoint(910, 730)) << "the window's own child";
    EXPECT_FALSE(parentWindowBottomRight(*node(AXRole::textArea, QRectF(0, 0, 30, 30))).has_value());

    EXPECT_EQ(badgeFrame(QPoint(400, 300), 1080, false, std::nullopt), QRect(344, 208, 36, 36));
    EXPECT_EQ(badgeFrame(QPoint(400, 1080), 1080, false, QPoint(910, 730)), QRect(854, 674, 36, 36))
        << "a field reaching the bottom of the screen goes by its window";
    EXPECT_EQ(badgeFrame(QPoint(400, 300), 1080, true, QPoint(910, 730)), QRect(854, 674, 36, 36));
    EXPECT_EQ(badgeFrame(QPoint(400, 1200), 1080, false, std::nullopt), QRect(288, -56, 36, 36));
    EXPECT_TRUE(isPlausibleCorner(QPoint(0, 10000)));
    EXPECT_FALSE(isPlausibleCorner(QPoint(0, 10001)));
    EXPECT_FALSE(isPlausibleCorner(QPoint(0, -10001)));
}

// The outline stays inside the field's window: a side longer than the window's is the window's
// less 20, a corner outside it moves onto its edge.
TEST(FieldGeometry, TheHighlightIsKeptInsideTheFieldsWindow)
{
    struct Case
    {
        const char* name;
        QRectF field;
        std::optional<QRect> expected;
    };
    const QRectF windowFrame(100, 50, 800, 600);
    for (const Case& c : {
             Case { "inside", QRectF(150, 100, 300, 80), QRect(150, 100, 300, 80) },
             Case { "wider and taller than its window", QRectF(120, 60, 900, 700), QRect(120, 60, 780, 580) },
             Case { "left of and above the window", QRectF(40, 10, 200, 50), QRect(100, 50, 200, 50) },
             Case { "right of the window", QRectF(1000, 100, 50, 50), QRect(900, 100, 50, 50) },
             Case { "no width", QRectF(150, 100, 0, 80), std::nullopt },
         }) {
        SCOPED_TRACE(c.name);
        auto window = node(AXRole::window, windowFrame);
        auto group = child(*window, AXRole::scrollArea, windowFrame);
        auto field = child(*group, AXRole::textArea, c.field);
        EXPECT_EQ(highlightFrame(*field), c.expected);
    }
    auto orphan = node(AXRole::textArea, QRectF(10, 10, 100, 20));
    EXPECT_EQ(highlightFrame(*orphan), std::nullopt) << "no window above it";
}

} // namespace
} // namespace corvane::overlay
