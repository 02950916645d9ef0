#include "DesktopSession.h"

#include "platform/Automation.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "platform/desktop/GlobalInputX11.h"

#include <gtest/gtest.h>

namespace corvane::desktop {
namespace {

// On an X11 session with an accessibility bus, every layer that Linux has is there.
TEST(DesktopLayers, EveryLayerLinuxHasIsThereOnAnX11Session)
{
    EXPECT_TRUE(createWindowSystem()->isAvailable());
    EXPECT_TRUE(createSyntheticKeys()->isAvailable());
    auto monitor = createGlobalInputMonitor();
    EXPECT_TRUE(monitor->start());
    EXPECT_TRUE(monitor->isRunning());
    monitor->stop();
    EXPECT_FALSE(monitor->isRunning());
    EXPECT_TRUE(createDesktopAccessibility(nullptr)->isTrusted(false));
    // Other applications offer no scripting on Linux, on any session.
    EXPECT_FALSE(createAppAutomation()->isAvailable());
}

} // namespace
} // namespace corvane::desktop
