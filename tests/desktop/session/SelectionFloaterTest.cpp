#include "DesktopSession.h"

#include "desktop/TextSelectionTracker.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "platform/desktop/GlobalInputX11.h"
#include "testing/AccessibilityReads.h"
#include "text/ExpiringFlags.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane::desktop {
namespace {

class RecordingPanels final : public FloaterPanels
{
public:
    bool isFloaterVisible() const override { return false; }
    void showFloater(const FloaterRequest& request) override { floaters.push_back(request); }
    void closeFloater() override { }
    void showDiff(const DiffRequest&) override { }
    std::vector<FloaterRequest> floaters;
};

// The whole path of a selection made with the mouse in another application: the X11 monitor sees
// the drag end, the accessibility bus gives the selected text, the tracker asks for the floater.
class SelectionFloaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings->setValue(QStringLiteral("floaterStatus"), true);
        ASSERT_TRUE(accessibility->isTrusted(false));
        ASSERT_TRUE(tracker.startTracking());
        // The monitor listens once a Shift tap comes through (it selects its events on its own thread).
        // The tap counts once Shift is let go: that is what starts the check waited for below.
        bool shiftSeen = false;
        QObject::connect(&monitor, &GlobalInputMonitor::shiftChanged, &monitor, [&shiftSeen](bool down) {
            if (!down) {
                shiftSeen = true;
            }
        });
        ASSERT_TRUE(waitUntil([&shiftSeen] {
            x11::shiftKey(true);
            x11::shiftKey(false);
            return waitUntil([&shiftSeen] { return shiftSeen; }, 200);
        }));
        QObject::disconnect(&monitor, &GlobalInputMonitor::shiftChanged, &monitor, nullptr);
        // Letting Shift go checks the selection too; what a previous test left selected is not ours.
        ASSERT_TRUE(checksAreBack());
        panels.floaters.clear();
    }

    // The tracker's checks have started once the event that began them came through (its slot runs
    // before the test's); this waits for their answers to reach it.
    bool checksAreBack() { return async_test::readsAreBack(*accessibility); }

    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags paused { *settings, clock };
    std::unique_ptr<Accessibility> accessibility = createDesktopAccessibility(nullptr);
    X11InputMonitor monitor;
    RecordingPanels panels;
    TextSelectionTracker tracker { TextSelectionTracker::Services { settings.get(), &paused, accessibility.get(),
        &monitor, &panels, [] { return QStringLiteral("Peer"); },
        [] {
            return ActiveWindowRecord {};
        } } };
};

TEST_F(SelectionFloaterTest, SelectingWithTheMouseShowsTheFloaterWithTheText)
{
    Peer& peer = Peer::instance();
    ASSERT_TRUE(peer.focus(QStringLiteral("notes")));
    const QPoint end = peer.dragAcross(QStringLiteral("notes"));
    // The click that focused the field may already have offered what an earlier test left selected
    // there; the floater that counts is the one placed where the drag ended.
    const QRectF expectedFrame = TextSelectionTracker::panelFrame(QPointF(end), true, 32);
    ASSERT_TRUE(waitUntil(
        [this, expectedFrame] { return !panels.floaters.empty() && panels.floaters.back().frame == expectedFrame; }));
    const FloaterRequest& floater = panels.floaters.back();
    const QString selected = peer.ask(QStringLiteral("selection notes"));
    EXPECT_GE(selected.size(), TextSelectionTracker::minimumSelectionLength);
    EXPECT_EQ(floater.selectedText, selected);
    EXPECT_TRUE(Peer::notesText.startsWith(floater.selectedText));
    EXPECT_TRUE(floater.editable);
    EXPECT_EQ(floater.appName, QStringLiteral("Peer"));
}

// A selection in a password field is never read, so nothing is offered for it.
TEST_F(SelectionFloaterTest, SelectingInAPasswordFieldShowsNothing)
{
    Peer& peer = Peer::instance();
    int releases = 0;
    QObject::connect(&monitor, &GlobalInputMonitor::leftMouseUp, &monitor, [&releases] { ++releases; });
    for (const QString& field : { QStringLiteral("unmasked"), QStringLiteral("password"), QStringLiteral("notes") }) {
        ASSERT_TRUE(peer.focus(field));
        const int before = releases;
        peer.dragAcross(field);
        // The tracker has looked at the selection once the release has come through and its read is back.
        ASSERT_TRUE(waitUntil([&releases, before] { return releases > before; })) << field.toStdString();
        ASSERT_TRUE(checksAreBack());
        if (field != QLatin1String("notes")) {
            EXPECT_TRUE(panels.floaters.empty()) << "a floater for the selection in " << field.toStdString();
        }
    }
    // The same selection in the notes is offered: the tracker was listening all along.
    ASSERT_EQ(panels.floaters.size(), 1u);
    EXPECT_TRUE(Peer::notesText.startsWith(panels.floaters.front().selectedText));
}

} // namespace
} // namespace corvane::desktop
