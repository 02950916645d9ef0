#include "platform/desktop/PlatformServices.h"

#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemorySecretStore.h"
#include "platform/LinuxSecretStore.h"
#include "platform/LoginItem.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(PlatformServices, TheProgramsSetSendsNoEventsUnderTheTestRunner)
{
    const PlatformServices services = makeLinuxPlatformServices();
    ASSERT_TRUE(services.secrets && services.clipboard && services.analytics && services.alerts && services.clock);
    EXPECT_NE(dynamic_cast<NullAnalytics*>(services.analytics.get()), nullptr);
    EXPECT_NE(dynamic_cast<LinuxSecretStore*>(services.secrets.get()), nullptr);
    EXPECT_NE(dynamic_cast<SignalAlertService*>(services.alerts.get()), nullptr);
}

TEST(PlatformServices, TheTestSetHandsOutTheSameDoublesItExposes)
{
    const TestPlatformServices doubles = makeTestPlatformServices();
    EXPECT_EQ(doubles.services.secrets.get(), doubles.secrets.get());
    EXPECT_EQ(doubles.services.clipboard.get(), doubles.clipboard.get());
    EXPECT_EQ(doubles.services.analytics.get(), doubles.analytics.get());
    EXPECT_EQ(doubles.services.alerts.get(), doubles.alerts.get());
    EXPECT_EQ(doubles.services.clock.get(), doubles.clock.get());
}

} // namespace
} // namespace corvane
