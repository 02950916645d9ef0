#include "platform/Automation.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "platform/desktop/GlobalInputX11.h"

#include <gtest/gtest.h>

#include <map>

namespace corvane {
namespace {

// A session the desktop layers cannot use: each layer answers "unavailable" instead of failing or
// crashing. The test sets the session up itself, so the machine it runs on plays no part (the
// layers on a real X11 session are tested by the desktop suite).
struct SessionCase
{
    const char* name;
    std::map<QByteArray, QByteArray> environment;
};

const QByteArray unset;

class UnusableSessionTest : public ::testing::TestWithParam<SessionCase>
{
protected:
    void SetUp() override
    {
        for (const char* name : { "DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_SESSION_TYPE", "AT_SPI_BUS_ADDRESS" }) {
            saved[name] = qEnvironmentVariableIsSet(name) ? qgetenv(name) : unset;
            qunsetenv(name);
        }
        for (const auto& [name, value] : GetParam().environment) {
            qputenv(name.constData(), value);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value.isNull()) {
                qunsetenv(name.constData());
            } else {
                qputenv(name.constData(), value);
            }
        }
    }
    std::map<QByteArray, QByteArray> saved;
};

TEST_P(UnusableSessionTest, EveryLayerAnswersUnavailable)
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

// Without an accessibility bus the PRIMARY selection stands in for the focused element.
TEST_P(UnusableSessionTest, PrimarySelectionStandsInForTheFocusedElement)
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

INSTANTIATE_TEST_SUITE_P(Sessions, UnusableSessionTest,
    ::testing::Values(SessionCase { "NoDisplayNoBus", {} },
        // X11 cannot see a Wayland session's windows, even where DISPLAY names its X server.
        SessionCase { "Wayland", { { "XDG_SESSION_TYPE", "wayland" }, { "DISPLAY", ":0" } } }),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvane
