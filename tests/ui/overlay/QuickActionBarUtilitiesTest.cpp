/*
 * Checks small timing helpers: a debouncer, a spinner that shows late and a window that reports
 * its close once. Real timers run on the event loop, so each test waits past the delay in question
 * before it counts.
 */
#include "ui/overlay/QuickActionBarUtilities.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

namespace corvane::ui {
namespace {

using namespace std::chrono_literals;

// Runs the event loop until a timer of the given delay fires, which gives shorter timers started
// earlier their turn. It returns void because the ASSERT macros need that.
void runTimersDueWithin(std::chrono::milliseconds delay)
{
    bool fired = false;
    QTimer::singleShot(delay, qApp, [&fired] { fired = true; });
    ASSERT_TRUE(async_test::processEventsUntil([&fired] { return fired; }));
}

TEST(QuickActionBarUtilities, TheDebouncerRunsTheLastCallOnce)
{
    Debouncer debouncer(20ms);
    QStringList runs;
    debouncer.call([&runs] { runs.append(QStringLiteral("a")); });
    debouncer.call([&runs] { runs.append(QStringLiteral("ab")); });
    debouncer.call([&runs] { runs.append(QStringLiteral("abc")); });
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !runs.isEmpty(); }));
    // Three times the debouncer's 20 ms, so a leftover run of "a" or "ab" would have been added by
    // now.
    runTimersDueWithin(60ms);
    EXPECT_EQ(runs, QStringList { QStringLiteral("abc") });
}

TEST(QuickActionBarUtilities, ASpinnerStoppedWithinAQuarterSecondNeverShows)
{
    DelayedSpinner spinner;
    spinner.show();
    spinner.start();
    spinner.stop();
    runTimersDueWithin(300ms);
    EXPECT_FALSE(spinner.isSpinning());
    spinner.start();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return spinner.isSpinning(); }));
}

TEST(QuickActionBarUtilities, AnEphemeralWindowReportsItsCloseOnce)
{
    EphemeralWindow window;
    QSignalSpy closed(&window, &EphemeralWindow::closedOnce);
    window.show();
    window.close();
    // Shown and closed a second time, since a single close could not prove that the report is not
    // repeated.
    window.show();
    window.close();
    EXPECT_EQ(closed.count(), 1);
}

} // namespace
} // namespace corvane::ui
