/*
 * Drives an event monitor from a scripted input source and records what its handler receives. A
 * monitor filters the source's events by a bit mask between start and stop, and the tests cover
 * that filter, repeated starts and stops, and the lifetimes of monitor and source. The source is
 * shared and borrowed by raw pointer, so several monitors can use it one after another in a test.
 */
#include "platform/EventMonitor.h"
#include "platform/GlobalInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane {
namespace {

struct EventMonitorFixture : ::testing::Test
{
    std::shared_ptr<ScriptedInputMonitor> source = std::make_shared<ScriptedInputMonitor>();
    std::vector<InputEvent> received;

    // The returned handler writes into this fixture, so a monitor holding it must not deliver
    // after the fixture is gone. The ASSERT leaves only the lambda, not the test that is running.
    EventMonitor::Handler recorder()
    {
        return [this](std::optional<InputEvent> event) {
            ASSERT_TRUE(event.has_value());
            received.push_back(*event);
        };
    }

    // The order is relied on by index in the tests: left press, right press, drag, release, shift.
    // Inserting an event here shifts those indices.
    void sendOneOfEach()
    {
        source->press(Qt::LeftButton, QPointF(1, 2));
        source->press(Qt::RightButton, QPointF(3, 4));
        source->drag();
        source->release(QPointF(5, 6));
        source->shift(true);
    }

    std::vector<InputEventType> types() const
    {
        std::vector<InputEventType> out;
        for (const InputEvent& event : received) {
            out.push_back(event.type);
        }
        return out;
    }
};

TEST_F(EventMonitorFixture, MasksKeepTheirKnownRawValues)
{
    // A mask is a sum of single bits: 10 is 8 + 2, one bit for each of the two press kinds, and
    // 4164 is 4096 + 64 + 4, one for each of the three kinds the selection case expects.
    EXPECT_EQ(inputEventMask::mouseDowns, 10u);
    EXPECT_EQ(inputEventMask::selectionEnds, 4164u);
}

TEST_F(EventMonitorFixture, DeliversOnlyTheEventsOfItsMaskWithTheirDetails)
{
    struct Case
    {
        quint64 mask;
        std::vector<InputEventType> expected;
    };
    const Case cases[] = {
        { inputEventMask::mouseDowns, { InputEventType::leftMouseDown, InputEventType::rightMouseDown } },
        { inputEventMask::selectionEnds,
            { InputEventType::leftMouseDragged, InputEventType::leftMouseUp, InputEventType::flagsChanged } },
        { 0, {} },
    };
    for (const Case& c : cases) {
        received.clear();
        // The monitor dies at the end of each round, which keeps it from also recording the next
        // round's events from the shared source.
        EventMonitor monitor(source.get(), c.mask, recorder());
        ASSERT_TRUE(monitor.start());
        sendOneOfEach();
        EXPECT_EQ(types(), c.expected) << "mask " << c.mask;
    }

    received.clear();
    // The two masks share no bit, so their union lets all five events through, once each.
    EventMonitor monitor(source.get(), inputEventMask::mouseDowns | inputEventMask::selectionEnds, recorder());
    monitor.start();
    sendOneOfEach();
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[1].location, QPointF(3, 4));
    EXPECT_EQ(received[3].location, QPointF(5, 6));
    EXPECT_TRUE(received[4].shiftDown);
}

TEST_F(EventMonitorFixture, StopAndDroppingEndDeliveryAndStoppingTwiceIsHarmless)
{
    EventMonitor monitor(source.get(), inputEventMask::mouseDowns, recorder());
    EXPECT_FALSE(monitor.isMonitoring());
    // Stopping a monitor that was never started must leave it able to start afterwards.
    monitor.stop();
    monitor.start();
    EXPECT_TRUE(monitor.isMonitoring());
    monitor.stop();
    monitor.stop();
    source->press(Qt::LeftButton, QPointF());
    EXPECT_TRUE(received.empty());

    {
        EventMonitor dropped(source.get(), inputEventMask::mouseDowns, recorder());
        dropped.start();
    }
    // A dropped monitor must not call into a handler whose owner is gone.
    source->press(Qt::LeftButton, QPointF());
    EXPECT_TRUE(received.empty());
    // The shared source keeps running for any other monitor.
    EXPECT_TRUE(source->isRunning());
}

TEST_F(EventMonitorFixture, ASourceThatGoesFirstLeavesAMonitorThatDeliversNothing)
{
    auto* own = new ScriptedInputMonitor;
    EventMonitor monitor(own, inputEventMask::mouseDowns, recorder());
    ASSERT_TRUE(monitor.start());
    // The source is destroyed while the monitor still runs. The monitor has to notice, since both
    // the stop and the start that follow would otherwise reach through a dangling pointer.
    delete own;
    monitor.stop();
    EXPECT_FALSE(monitor.start());
    EXPECT_TRUE(received.empty());
}

TEST_F(EventMonitorFixture, StartingARunningMonitorAgainDeliversEachEventOnce)
{
    EventMonitor monitor(source.get(), inputEventMask::mouseDowns, recorder());
    monitor.start();
    // The second start must not subscribe again, or one press would be recorded twice.
    monitor.start();
    source->press(Qt::RightButton, QPointF());
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(EventMonitorFixture, ADesktopWithoutGlobalWatchingReportsItAndDeliversNothing)
{
    auto unavailable = std::make_shared<UnavailableInputMonitor>();
    EventMonitor monitor(unavailable.get(), inputEventMask::mouseDowns, recorder());
    EXPECT_FALSE(monitor.start());
    EXPECT_FALSE(monitor.isMonitoring());
    // The signal is raised by hand to show that a failed start left no connection behind.
    Q_EMIT unavailable->mouseDown(Qt::LeftButton, QPointF());
    EXPECT_TRUE(received.empty());
}

} // namespace
} // namespace corvane
