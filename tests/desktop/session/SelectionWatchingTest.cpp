#include "DesktopSession.h"

#include "platform/desktop/GlobalInputX11.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPointF>

namespace corvane::desktop {
namespace {

// The monitor on a real X server, with the peer application as the window the user selects in.
class SelectionWatchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(&monitor, &GlobalInputMonitor::leftMouseDragged, &monitor, [this] { ++drags; });
        QObject::connect(&monitor, &GlobalInputMonitor::leftMouseUp, &monitor, [this](QPointF p) { ups.append(p); });
        QObject::connect(
            &monitor, &GlobalInputMonitor::shiftChanged, &monitor, [this](bool down) { shifts.append(down); });
        ASSERT_TRUE(monitor.start());
        // The monitor selects its events on a thread of its own; a Shift tap it reports shows
        // that it listens.
        ASSERT_TRUE(waitUntil([this] {
            x11::shiftKey(true);
            x11::shiftKey(false);
            return waitUntil([this] { return shifts.size() >= 2; }, 200);
        }));
        shifts.clear();
    }

    X11InputMonitor monitor;
    int drags = 0;
    QList<QPointF> ups;
    QList<bool> shifts;
};

TEST_F(SelectionWatchingTest, ADragThatSelectsTextInAnotherApplicationIsSeenToItsEnd)
{
    Peer& peer = Peer::instance();
    ASSERT_TRUE(peer.focus(QStringLiteral("notes")));
    const QRect field = peer.geometry(QStringLiteral("notes"));
    ASSERT_TRUE(field.isValid());
    const QPoint from(field.left() + 4, field.center().y());
    const QPoint to = peer.dragAcross(QStringLiteral("notes"));

    ASSERT_TRUE(waitUntil([this] { return !ups.isEmpty(); }));
    // The press gave the peer the implicit grab: it selected text, and the monitor still saw it all.
    EXPECT_FALSE(peer.ask(QStringLiteral("selection notes")).isEmpty());
    EXPECT_GT(drags, 0);
    EXPECT_EQ(ups, QList<QPointF> { QPointF(to) });

    // Once released, moving is no longer dragging.
    const int dragsSoFar = drags;
    x11::movePointer(from);
    x11::movePointer(to);
    x11::shiftKey(true);
    ASSERT_TRUE(waitUntil([this] { return !shifts.isEmpty(); }));
    x11::shiftKey(false);
    // Seen here, so a slow server cannot hand the release to the next test's monitor.
    ASSERT_TRUE(waitUntil([this] { return shifts.size() >= 2; }));
    EXPECT_EQ(drags, dragsSoFar);
    EXPECT_EQ(ups.size(), 1);
}

TEST_F(SelectionWatchingTest, ShiftGoingDownAndUpIsReportedInOrder)
{
    x11::shiftKey(true);
    x11::shiftKey(false);
    x11::shiftKey(true);
    x11::shiftKey(false);
    ASSERT_TRUE(waitUntil([this] { return shifts.size() >= 4; }));
    EXPECT_EQ(shifts, (QList<bool> { true, false, true, false }));
    EXPECT_EQ(drags, 0);
    EXPECT_TRUE(ups.isEmpty());
}

} // namespace
} // namespace corvane::desktop
