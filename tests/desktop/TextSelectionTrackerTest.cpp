/*
 * Drives the selection tracker through scripted doubles for the focused element, the mouse and
 * Shift, and records which panels it opens or closes. A drag or a released Shift makes the tracker
 * check the focused element, the settings and the paused flags, and then show or close the
 * floater. In the plain fixture the outcome is there as soon as the input call returns. The thread
 * fixture holds the read on another thread, so its results arrive only once this thread runs its
 * events.
 */
#include "desktop/TextSelectionTracker.h"

#include "foundation/UserDefaults.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"
#include "testing/HeldAccessibilityRead.h"
#include "text/ExpiringFlags.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "DesktopTestSupport.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// Keeps each request for later checks. The visible flag is also an input: it is reported back
// through isFloaterVisible, so a test can set it to pretend that a floater is already open.
class RecordingPanels final : public FloaterPanels
{
public:
    bool isFloaterVisible() const override { return visible; }
    void showFloater(const FloaterRequest& request) override
    {
        visible = true;
        floaters.push_back(request);
    }
    void closeFloater() override
    {
        visible = false;
        // Counts each call, even one made while nothing shows, so an unwanted close can be noticed
        // apart from the visible flag.
        ++closes;
    }
    void showDiff(const DiffRequest& request) override { diffs.push_back(request); }

    bool visible = false;
    int closes = 0;
    std::vector<FloaterRequest> floaters;
    std::vector<DiffRequest> diffs;
};

class TextSelectionTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The value has to be a real boolean; the string "true" does not switch the floater on.
        settings->setValue(QStringLiteral("floaterStatus"), true);
        desktop.focused = std::make_shared<ScriptedElement>();
        tracker.startTracking();
    }

    // Writes into the element that is focused at the moment, so a test that replaces
    // desktop.focused must do so before calling this. The range covers the whole text in UTF-16
    // units, the measure of QString::size.
    void select(const QString& text, const QString& role = AXRole::textArea)
    {
        desktop.focused->texts.insert(AXAttribute::SelectedText, text);
        desktop.focused->texts.insert(AXAttribute::Role, role);
        desktop.focused->range = TextRange { 0, text.size() };
    }

    // The drag before the release is what marks a mouse selection; a release alone counts as a
    // plain click.
    void dragTo(QPointF point)
    {
        monitor.drag();
        monitor.release(point);
    }

    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags paused { *settings, clock };
    ScriptedAccessibility desktop;
    ScriptedInputMonitor monitor;
    RecordingPanels panels;
    ActiveWindowRecord front { 1, QStringLiteral("org.example.editor"), QString() };
    QString frontName = QStringLiteral("Editor");
    // Declared last because it holds pointers to the members above: it is built after them and
    // destroyed before them. The two lambdas read frontName and front when called, so a test can
    // change either after construction.
    TextSelectionTracker tracker { TextSelectionTracker::Services { settings.get(), &paused, &desktop, &monitor,
        &panels, [this] { return frontName; },
        [this] {
            return front;
        } } };
};

TEST_F(TextSelectionTrackerTest, SevenCharactersShowSixClose)
{
    select(QStringLiteral("sixsix"));
    panels.visible = true;
    dragTo(QPointF(100, 200));
    EXPECT_FALSE(panels.visible);
    EXPECT_TRUE(panels.floaters.empty());

    select(QStringLiteral("seven!!"));
    dragTo(QPointF(100, 200));
    ASSERT_EQ(panels.floaters.size(), 1u);
    const FloaterRequest& shown = panels.floaters.back();
    EXPECT_EQ(shown.selectedText, QStringLiteral("seven!!"));
    EXPECT_EQ(shown.appName, QStringLiteral("Editor"));
    EXPECT_TRUE(shown.editable);
    // For the pointer at (100, 200) this gives x = 100 + 30 = 130 and y = 200 + 60 - 32 = 228.
    EXPECT_EQ(shown.frame, QRectF(130, 228, 32, 32)) << "30 right of the pointer, bottom edge 60 below it";

    // Seven characters are grapheme clusters, not UTF-16 units.
    panels.floaters.clear();
    // Each thumb with its skin tone takes four UTF-16 units, so the string has 12 units but only 3
    // clusters. Counting units would pass the limit of seven and show a floater.
    select(QStringLiteral(u"👍🏽👍🏽👍🏽"));
    dragTo(QPointF(0, 0));
    EXPECT_TRUE(panels.floaters.empty());
}

TEST_F(TextSelectionTrackerTest, APasswordFieldIsNeverReadAndClosesTheFloater)
{
    select(QStringLiteral("correct horse battery staple"), AXRole::secureTextField);
    // Counting starts here, so the check below covers just the reads caused by the drag and by
    // Shift.
    desktop.focused->contentReads = 0;
    panels.visible = true;

    dragTo(QPointF(100, 200));
    monitor.shift(true);
    monitor.shift(false);

    EXPECT_EQ(desktop.focused->contentReads, 0) << "neither its text nor its selection is asked for";
    EXPECT_TRUE(panels.floaters.empty());
    EXPECT_FALSE(panels.visible);

    // The same text in an ordinary field is offered.
    select(QStringLiteral("correct horse battery staple"), AXRole::textField);
    dragTo(QPointF(100, 200));
    EXPECT_EQ(panels.floaters.size(), 1u);
}

TEST_F(TextSelectionTrackerTest, NothingWithoutTheSettingOrForAPausedApp)
{
    select(QStringLiteral("long enough text"));
    settings->remove(QStringLiteral("floaterStatus"));
    dragTo(QPointF(1, 1));
    settings->setValue(QStringLiteral("floaterStatus"), QStringLiteral("true"));
    dragTo(QPointF(1, 1));
    EXPECT_TRUE(panels.floaters.empty());

    settings->setValue(QStringLiteral("floaterStatus"), true);
    // The pause is keyed by the front application's name and lasts 60 seconds. The manual clock
    // then steps past its end without real waiting.
    paused.setBoolean(true, 60, QStringLiteral("Editor"));
    dragTo(QPointF(1, 1));
    EXPECT_TRUE(panels.floaters.empty());
    clock.advance(61s);
    dragTo(QPointF(1, 1));
    EXPECT_EQ(panels.floaters.size(), 1u);
}

TEST_F(TextSelectionTrackerTest, ClicksAndShift)
{
    select(QStringLiteral("long enough text"));
    monitor.release(QPointF(5, 5));
    EXPECT_TRUE(panels.floaters.empty()) << "a plain click with no floater is ignored";

    monitor.shift(true);
    // A release while Shift is held shows nothing yet, but its point is kept for the moment Shift
    // comes up.
    monitor.release(QPointF(40, 50));
    EXPECT_TRUE(panels.floaters.empty());
    monitor.shift(false);
    ASSERT_EQ(panels.floaters.size(), 1u) << "Shift released ends a keyboard selection";
    // The frame follows the release at (40, 50), not the earlier click at (5, 5): 40 + 30 = 70 and
    // 50 + 60 - 32 = 78.
    EXPECT_EQ(panels.floaters[0].frame.topLeft(), QPointF(70, 78));

    // Five characters are below the limit, and the floater from the step before is still open, so
    // this plain click is not ignored.
    select(QStringLiteral("short"));
    monitor.release(QPointF(5, 5));
    EXPECT_FALSE(panels.visible) << "a click while the floater shows re-checks and closes it";

    tracker.stopTracking();
    select(QStringLiteral("long enough text"));
    dragTo(QPointF(1, 1));
    EXPECT_EQ(panels.floaters.size(), 1u);
}

// The desktop's service reads on a thread of its own; the double given one stands in for it.
class TextSelectionTrackerThreadTest : public TextSelectionTrackerTest
{
protected:
    // The order matters: the base SetUp creates the focused element, and hold applies to that one
    // element. A test that focuses another element has to hold it again.
    void SetUp() override
    {
        TextSelectionTrackerTest::SetUp();
        select(QStringLiteral("a selection long enough"));
        reads.hold(*desktop.focused);
    }

    test::HeldAccessibilityRead reads { desktop };
};

TEST_F(TextSelectionTrackerThreadTest, TheSelectionIsReadOnTheAccessibilityThreadWhileThisOneRunsItsEvents)
{
    dragTo(QPointF(100, 200));
    ASSERT_TRUE(reads.waitUntilHeld());
    // Timers firing here while the read is held show that the tracker does not block this thread's
    // event loop.
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_EQ(reads.readerName(), QStringLiteral("accessibility"));
    EXPECT_FALSE(reads.readOnThisThread());
    EXPECT_TRUE(panels.floaters.empty()) << "no floater before the read is back";

    reads.release();
    // The finished read is handed back through this thread's event loop, so the floater cannot be
    // expected right after the release.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !panels.floaters.empty(); }));
    const FloaterRequest& shown = panels.floaters.back();
    EXPECT_EQ(shown.selectedText, QStringLiteral("a selection long enough"));
    EXPECT_EQ(shown.appName, QStringLiteral("Editor"));
    EXPECT_EQ(shown.appId, QStringLiteral("org.example.editor"));
    EXPECT_TRUE(shown.editable);
    EXPECT_EQ(shown.frame, QRectF(130, 228, 32, 32));
}

// A check whose read is still out when the user moved on shows nothing when it comes back.
TEST_F(TextSelectionTrackerThreadTest, ASelectionLeftDuringItsReadIsDropped)
{
    // Each action runs while the read is held, between its start and its return, and must make the
    // late result worthless.
    const std::vector<std::pair<const char*, std::function<void()>>> leaves {
        { "a shorter selection elsewhere checked after it",
            [this] {
                // A new element is focused instead of changing the old one, which still has a read
                // held on it.
                desktop.focused = std::make_shared<ScriptedElement>();
                select(QStringLiteral("short"));
                // Without an open floater the click below would be ignored and no newer check
                // would start.
                panels.visible = true;
                monitor.release(QPointF(5, 5));
            } },
        { "the watch ended",
            [this] {
                tracker.stopTracking();
            } },
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        panels.floaters.clear();
        // The round before may have left another element with a short text in focus, so text and
        // hold are set afresh.
        select(QStringLiteral("a selection long enough"));
        reads.hold(*desktop.focused);
        // SetUp has already started the tracker in the first round, so the test relies on a
        // repeated start doing no harm.
        tracker.startTracking();
        dragTo(QPointF(100, 200));
        ASSERT_TRUE(reads.waitUntilHeld());
        leave();
        reads.release();
        // Draining and then running the events gives a late result every chance to arrive; an
        // immediate check could pass just because it came too early.
        ASSERT_TRUE(reads.drain());
        EXPECT_TRUE(async_test::twoTimersFire());
        EXPECT_TRUE(panels.floaters.empty());
    }
}

TEST_F(TextSelectionTrackerTest, DocumentEditorsGetTheFloaterWithoutText)
{
    // With no focused element there is no text to measure, so the application id or the host of
    // the address decides. The second host merely contains docs.google.com inside a longer name
    // and must not match, while Word qualifies whatever the address is.
    desktop.focused.reset();
    const struct
    {
        const char* url;
        const char* bundle;
        bool shows;
    } cases[] = {
        { "https://docs.google.com/document/d/1", "com.google.Chrome", true },
        { "https://notdocs.google.com.evil.example/", "com.google.Chrome", false },
        { "https://contoso.sharepoint.com/x", "com.google.Chrome", true },
        { "https://example.com/", "com.microsoft.Word", true },
        { "https://example.com/", "com.google.Chrome", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        panels.floaters.clear();
        front = { 3, QString::fromUtf8(c.bundle), QString::fromUtf8(c.url) };
        dragTo(QPointF(10, 10));
        ASSERT_EQ(panels.floaters.size(), c.shows ? 1u : 0u);
        if (c.shows) {
            // On this path the application id serves as the name, although frontName still says
            // Editor.
            EXPECT_EQ(panels.floaters[0].appName, QString::fromUtf8(c.bundle));
            EXPECT_TRUE(panels.floaters[0].selectedText.isEmpty());
            EXPECT_TRUE(panels.floaters[0].editable);
        }
    }
}

TEST_F(TextSelectionTrackerTest, ScheduledCloseAppliesOnlyToItsOwnFloater)
{
    tracker.setFloaterCloseDelay(10ms);
    tracker.triggerSelectionEvent(QPointF(1, 1), true, QStringLiteral("First"), QStringLiteral("aaaaaaa"));
    // The delay is taken when a floater is triggered, so the first keeps its 10 ms and only the
    // second gets an hour.
    tracker.setFloaterCloseDelay(1h);
    tracker.triggerSelectionEvent(QPointF(2, 2), true, QStringLiteral("Second"), QStringLiteral("bbbbbbb"));
    const int closesBefore = panels.closes;
    // Waiting 100 ms is ten times the first delay, so a close left over from the first floater
    // would fire within it.
    QDeadlineTimer wait(100);
    while (!wait.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(panels.visible) << "the first floater's close must not close the second";
    EXPECT_EQ(panels.closes, closesBefore);

    // A floater of its own closes after its delay; one without a name stays.
    tracker.setFloaterCloseDelay(10ms);
    tracker.triggerSelectionEvent(QPointF(3, 3), true, QStringLiteral("Third"), QStringLiteral("ccccccc"));
    EXPECT_TRUE(async_test::processEventsUntil([&] { return !panels.visible; }));
    tracker.triggerSelectionEvent(QPointF(3, 3), true, QString(), QString());
    QDeadlineTimer later(60);
    while (!later.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(panels.visible);
}

TEST_F(TextSelectionTrackerTest, DiffShowsWaitingThenTheCount)
{
    // The tracker is passed as a parameter because a coroutine copies its parameters into its own
    // frame, while captures would live in the temporary lambda.
    async_test::awaitResult([](TextSelectionTracker* t) -> QCoro::Task<bool> {
        co_await t->triggerDiff(QPointF(100, 100), QStringLiteral("Editor"), QStringLiteral("a quick fox"),
            QStringLiteral("a slow fox runs"));
        co_return true;
    }(&tracker));
    ASSERT_EQ(panels.diffs.size(), 2u);
    // The first request goes out with -1 while the count is still being worked out.
    EXPECT_EQ(panels.diffs[0].count, -1);
    // The texts differ in two places: quick became slow, and runs was added. The replaced word
    // does not count twice.
    EXPECT_EQ(panels.diffs[1].count, 2);
    // The placement rule is the floater's with a size of 36: 100 + 30 = 130 and 100 + 60 - 36 =
    // 124.
    EXPECT_EQ(panels.diffs[1].frame, QRectF(130, 124, 36, 36));

    panels.diffs.clear();
    async_test::awaitResult([](TextSelectionTracker* t) -> QCoro::Task<bool> {
        co_await t->triggerDiff(QPointF(0, 0), QString(), QString(), QStringLiteral("new"));
        co_return true;
    }(&tracker));
    ASSERT_EQ(panels.diffs.size(), 2u);
    // Without an old text there is nothing to compare, so the second request still carries -1.
    EXPECT_EQ(panels.diffs[1].count, -1);
}

TEST_F(TextSelectionTrackerTest, DisabledAppsSetting)
{
    EXPECT_TRUE(tracker.canOpenFloater(QStringLiteral("Mail")));
    // The map holds whether an application is allowed: false turns it off, and an application that
    // is not listed stays allowed.
    settings->setValue(QStringLiteral("shortcutDisabledApps"),
        QVariantMap { { QStringLiteral("Mail"), false }, { QStringLiteral("Notes"), true } });
    EXPECT_FALSE(tracker.canOpenFloater(QStringLiteral("Mail")));
    EXPECT_TRUE(tracker.canOpenFloater(QStringLiteral("Notes")));
}

TEST(TextSelectionTrackerPlacement, PanelsGoRightOrLeftOfThePointer)
{
    // On the left side the offset is taken from the pointer to the frame's left edge, 100 - 30 =
    // 70; the height follows the same rule as on the right, 100 + 60 - 32 = 128.
    EXPECT_EQ(TextSelectionTracker::panelFrame(QPointF(100, 100), false, 32), QRectF(70, 128, 32, 32));
}

} // namespace
} // namespace corvane
