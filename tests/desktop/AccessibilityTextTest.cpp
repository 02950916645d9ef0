#include "desktop/AccessibilityText.h"

#include "platform/AccessibilityDouble.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "DesktopTestSupport.h"

namespace corvane {
namespace {

TEST(AccessibilityTextTest, NoFocusOrUntrustedGivesNothing)
{
    ScriptedAccessibility desktop;
    EXPECT_EQ(desktop.focusedElement(), nullptr);
    desktop.focused = std::make_shared<ScriptedElement>();
    desktop.trusted = false;
    EXPECT_EQ(selectedText(desktop.focusedElement().get()), std::nullopt);
    EXPECT_FALSE(isEditable2(desktop.focusedElement().get()));
}

TEST(AccessibilityTextTest, BlankSelectionFallsBackToMarkers)
{
    ScriptedElement area;
    area.texts.insert(AXAttribute::SelectedText, QStringLiteral("  "));
    area.markerText = QStringLiteral("highlighted words");
    EXPECT_EQ(selectedText(&area), QStringLiteral("highlighted words"));
    area.markerText.reset();
    EXPECT_EQ(selectedText(&area), QString());
    area.texts.insert(AXAttribute::SelectedText, QStringLiteral(" x "));
    EXPECT_EQ(selectedText(&area), QStringLiteral(" x "));
}

TEST(AccessibilityTextTest, SelectionRanges)
{
    ScriptedElement field;
    EXPECT_FALSE(isTextSelected(field));
    EXPECT_FALSE(hasTextSelection(field));
    field.range = TextRange { 3, 0 };
    EXPECT_FALSE(isTextSelected(field));
    EXPECT_TRUE(hasTextSelection(field));
    field.range = TextRange { 3, 2 };
    EXPECT_TRUE(isTextSelected(field));
}

TEST(AccessibilityTextTest, TextBeforeCursor)
{
    ScriptedElement field;
    field.texts.insert(AXAttribute::Value, QStringLiteral("hello world"));
    EXPECT_EQ(getTextBeforeCursor(field), std::nullopt) << "no range";
    const struct
    {
        TextRange range;
        const char* expected;
    } cases[] = { { { 0, 0 }, "" }, { { 0, 5 }, "hello" }, { { 6, 5 }, "hello world" }, { { 6, 50 }, "hello world" },
        { { 2, 1 }, "hel" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range.location * 100 + c.range.length);
        field.range = c.range;
        EXPECT_EQ(getTextBeforeCursor(field), QString::fromUtf8(c.expected));
    }
    // The selected text wins whenever the element reports one.
    field.texts.insert(AXAttribute::SelectedText, QStringLiteral("world"));
    field.range = TextRange { 6, 5 };
    EXPECT_EQ(getTextBeforeCursor(field), QStringLiteral("world"));
    // Blank text and a marker selection: the marker text, whatever the range.
    field.texts.insert(AXAttribute::SelectedText, QStringLiteral(" \t"));
    field.markerText = QStringLiteral("from markers");
    field.range.reset();
    EXPECT_EQ(getTextBeforeCursor(field), QStringLiteral("from markers"));
}

TEST(AccessibilityTextTest, ActiveElementText)
{
    ScriptedElement table;
    table.texts.insert(AXAttribute::Role, AXRole::table);
    table.addChild()->texts.insert(AXAttribute::Value, QStringLiteral("cell"));
    EXPECT_EQ(getActiveElementText(table), QString());

    for (int length : { 120, 121 }) {
        SCOPED_TRACE(length);
        ScriptedElement top;
        top.texts.insert(AXAttribute::Value, QString(length, u'v'));
        auto child = top.addChild();
        child->texts.insert(AXAttribute::Value, QStringLiteral("child "));
        child->addChild()->texts.insert(AXAttribute::Value, QStringLiteral("grandchild"));
        top.addChild()->texts.insert(AXAttribute::Value, QStringLiteral("second"));
        EXPECT_EQ(getActiveElementText(top), length == 120 ? QStringLiteral("child second") : QString(length, u'v'));
    }

    // A chain of 105 empty levels with text at the bottom: collection stops below level 100.
    auto root = std::make_shared<ScriptedElement>();
    auto node = root;
    for (int level = 1; level <= 105; ++level) {
        node = node->addChild();
        if (level == 100 || level == 105) {
            node->texts.insert(AXAttribute::Value, QStringLiteral("L%1 ").arg(level));
        }
    }
    EXPECT_EQ(getActiveElementText(*root), QString());
    auto shallow = std::make_shared<ScriptedElement>();
    node = shallow;
    for (int level = 1; level <= 99; ++level) {
        node = node->addChild();
    }
    node->texts.insert(AXAttribute::Value, QStringLiteral("deep"));
    EXPECT_EQ(getActiveElementText(*shallow), QStringLiteral("deep"));

    // A page of 5,000 cells, each its own element: the read stops at the limit, keeping the first.
    ScriptedElement page;
    for (int cell = 0; cell < 5000; ++cell) {
        page.addChild()->texts.insert(AXAttribute::Value, QStringLiteral("c "));
    }
    const QString read = getActiveElementText(page).value_or(QString());
    EXPECT_TRUE(read.startsWith(QStringLiteral("c c c")));
    EXPECT_EQ(read.count(u'c'), activeTextNodeLimit - 1) << "the page itself and 399 of its cells";
}

TEST(AccessibilityTextTest, RolesAndTitles)
{
    const struct
    {
        QString role;
        bool editable;
    } roles[] = { { AXRole::textField, true }, { AXRole::textArea, true }, { AXRole::staticText, false },
        { AXRole::webArea, false } };
    for (const auto& r : roles) {
        SCOPED_TRACE(r.role.toStdString());
        ScriptedElement element;
        element.texts.insert(AXAttribute::Role, r.role);
        EXPECT_EQ(isEditable2(&element), r.editable);
    }
    const struct
    {
        const char* title;
        bool reply;
    } titles[] = { { "Re: Lunch", true }, { "re: Lunch", false }, { "Fwd: Lunch", false }, { "回复: 午饭", true },
        { "返信: 昼食", true } };
    for (const auto& t : titles) {
        SCOPED_TRACE(t.title);
        ScriptedElement window;
        window.texts.insert(AXAttribute::Title, QString::fromUtf8(t.title));
        EXPECT_EQ(isMailComposeWindow(window), t.reply);
    }
}

TEST(AccessibilityTextTest, CursorBounds)
{
    ScriptedElement field;
    field.characterFrames.insert(0, QRectF(10, 20, 5, 10));
    field.characterFrames.insert(3, QRectF(25, 20, 5, 10));
    EXPECT_EQ(cursorBounds(field), std::nullopt);
    field.range = TextRange { 4, 0 };
    EXPECT_EQ(cursorBounds(field), QRectF(25, 20, 5, 10));
    field.range = TextRange { 0, 0 };
    EXPECT_EQ(cursorBounds(field), QRectF(10, 20, 5, 10));
    EXPECT_EQ(getBottomRightCorner(field), QPointF(15, 30));
}

TEST(AccessibilityTextTest, OwningProgramName)
{
    ScriptedElement element;
    EXPECT_EQ(appName(element), std::nullopt);
    element.pid = QCoreApplication::applicationPid();
    EXPECT_EQ(appName(element), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    element.pid = 0;
    EXPECT_EQ(appName(element), std::nullopt);
}

} // namespace
} // namespace corvane
