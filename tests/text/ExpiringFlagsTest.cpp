#include "text/ExpiringFlags.h"

#include "foundation/UserDefaults.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using namespace std::chrono_literals;

class ExpiringFlagsTest : public ::testing::Test
{
protected:
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags flags { *settings, clock };
};

TEST_F(ExpiringFlagsTest, HoldsUntilItsExpiryInstantInclusive)
{
    flags.setBoolean(true, 60, QStringLiteral("Mail"));
    clock.advance(60s);
    EXPECT_TRUE(flags.getBoolean(QStringLiteral("Mail")));
    clock.advance(1ms);
    EXPECT_FALSE(flags.getBoolean(QStringLiteral("Mail")));
    EXPECT_FALSE(settings->contains(QStringLiteral("Mail-appName")));
    EXPECT_FALSE(settings->contains(QStringLiteral("Mail-appExpirationDate")));
}

TEST_F(ExpiringFlagsTest, ZeroOrNegativeDurationsExpireAtOnce)
{
    for (double seconds : { 0.0, -5.0 }) {
        SCOPED_TRACE(seconds);
        flags.setBoolean(true, seconds, QStringLiteral("App"));
        clock.advance(1ms);
        EXPECT_FALSE(flags.getBoolean(QStringLiteral("App")));
        EXPECT_FALSE(settings->contains(QStringLiteral("App-appName")));
    }
}

TEST_F(ExpiringFlagsTest, ValueWithoutExpiryReadsFalse)
{
    settings->setValue(QStringLiteral("Notes-appName"), true);
    EXPECT_FALSE(flags.getBoolean(QStringLiteral("Notes")));
    settings->setValue(QStringLiteral("Notes-appExpirationDate"), QStringLiteral("not a date"));
    EXPECT_FALSE(flags.getBoolean(QStringLiteral("Notes")));
}

TEST_F(ExpiringFlagsTest, RewritingExtendsOrSwitchesOff)
{
    flags.setBoolean(true, 10, QStringLiteral("K"));
    flags.setBoolean(true, 100, QStringLiteral("K"));
    clock.advance(50s);
    EXPECT_TRUE(flags.getBoolean(QStringLiteral("K")));
    flags.setBoolean(false, 100, QStringLiteral("K"));
    EXPECT_FALSE(flags.getBoolean(QStringLiteral("K")));
}

TEST_F(ExpiringFlagsTest, SurvivesAReopenedStore)
{
    flags.setBoolean(true, 60, QStringLiteral("Persist"));
    UserDefaults reopened(settings->path());
    ExpiringFlags again(reopened, clock);
    EXPECT_TRUE(again.getBoolean(QStringLiteral("Persist")));
}

} // namespace
} // namespace corvane
