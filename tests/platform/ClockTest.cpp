#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using namespace std::chrono_literals;

TEST(ManualClock, AdvanceMovesBothReadingsAndNothingElseMovesThem)
{
    ManualClock clock(QDateTime(QDate(2024, 2, 28), QTime(23, 59, 30), Qt::UTC));
    const auto wall = clock.now();
    const auto mono = clock.monotonicNow();
    EXPECT_EQ(clock.now(), wall) << "time must stand still between steps";

    clock.advance(45s);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 15), Qt::UTC));
    EXPECT_EQ(clock.monotonicNow() - mono, 45s);

    clock.advance(-10s);
    EXPECT_EQ(clock.monotonicNow() - mono, 45s) << "a step back is ignored";
}

TEST(ManualClock, SettingTheWallClockLeavesTheMonotonicClockAlone)
{
    ManualClock clock;
    const auto mono = clock.monotonicNow();
    const QDateTime earlier(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    clock.setNow(earlier);
    EXPECT_EQ(clock.now(), earlier);
    EXPECT_EQ(clock.monotonicNow(), mono);
}

TEST(SystemClock, ReadsUtc)
{
    SystemClock clock;
    EXPECT_EQ(clock.now().timeSpec(), Qt::UTC);
}

} // namespace
} // namespace corvane
