#include "platform/Automation.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "platform/desktop/GlobalInputX11.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Without an X11 display or an accessibility bus every desktop layer answers "unavailable"
// instead of failing or crashing.
class DesktopLayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = { qgetenv("DISPLAY"), qgetenv("DBUS_SESSION_BUS_ADDRESS") };
        qunsetenv("DISPLAY");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override
    {
        if (!saved.first.isEmpty()) {
            qputenv("DISPLAY", saved.first);
        }
        if (!saved.second.isEmpty()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", saved.second);
        }
    }
    std::pair<QByteArray, QByteArray> saved;
};

TEST_F(DesktopLayersTest, EveryLayerFailsSoft)
{
    auto windows = createWindowSystem();
    EXPECT_FALSE(windows->isAvailable());
    EXPECT_FALSE(windows->activeWindow().has_value());
    EXPECT_TRUE(windows->windows().isEmpty());
    EXPECT_FALSE(windows->activate(1));

    auto keys = createSyntheticKeys();
    EXPECT_FALSE(keys->isAvailable());
    EXPECT_FALSE(keys->sendPaste());

    auto monitor = createGlobalInputMonitor();
    EXPECT_FALSE(monitor->start());
    EXPECT_FALSE(monitor->isRunning());
    X11InputMonitor direct;
    EXPECT_FALSE(direct.start());

    auto automation = createAppAutomation();
    EXPECT_FALSE(automation->isAvailable());
    EXPECT_TRUE(automation->run(QStringLiteral("tell app")).errorBrief.has_value());

    auto accessibility = createDesktopAccessibility(nullptr);
    EXPECT_FALSE(accessibility->isTrusted(false));
    EXPECT_EQ(accessibility->focusedElement(), nullptr);
}

TEST_F(DesktopLayersTest, PrimarySelectionStandsInForTheFocusedElement)
{
    InMemoryClipboard clipboard(true);
    auto accessibility = createDesktopAccessibility(&clipboard);
    EXPECT_EQ(accessibility->focusedElement(), nullptr);
    ASSERT_TRUE(clipboard.setText(QStringLiteral("picked words"), ClipboardMode::Selection));
    const AccessibleElementPtr element = accessibility->focusedElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(AXAttribute::SelectedText), QStringLiteral("picked words"));
    EXPECT_EQ(element->selectedRange(), (TextRange { 0, 12 }));
    EXPECT_FALSE(element->text(AXAttribute::Role).has_value());

    InMemoryClipboard noSelection(false);
    EXPECT_EQ(createDesktopAccessibility(&noSelection)->focusedElement(), nullptr);
}

} // namespace
} // namespace corvane
