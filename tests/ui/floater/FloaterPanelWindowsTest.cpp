/*
 * Runs the floating icon, its menus, its help bubble and the diff badge as real windows, with
 * scripted accessibility, mouse input and time. Most of the tests feed the tracker a selection or
 * a pair of texts, and the tracker calls the panels; a few hand a diff request straight to the
 * panels. The panels answer with visible windows and with signals, which the tests read through
 * signal spies. Settings are shared by the tracker, the panels and the expiring flags, so a menu
 * choice in one place changes whether a later selection shows anything. Timed behaviour is checked
 * by running the event loop past the moment in question.
 */
#include "ui/floater/FloaterPanelWindows.h"

#include "foundation/UserDefaults.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "text/ExpiringFlags.h"
#include "ui/floater/DiffFloater.h"
#include "ui/floater/FloatingButtonAppkit.h"
#include "ui/floater/TextDiffView.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/theme/CorvaneTheme.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace corvane::ui {
namespace {

using namespace std::chrono_literals;

// The lists are copied out on each call, so a test can change them between two floaters.
class ListedMenus final : public inplace::FloaterMenuSource
{
public:
    inplace::FloaterMenuLists floaterMenuLists() const override { return lists; }
    inplace::FloaterMenuLists lists;
};

// Separators become "---", so one comparison covers the entries, their order and the dividers
// between them.
QStringList actionTitles(const QMenu& menu)
{
    QStringList titles;
    for (QAction* action : menu.actions()) {
        titles.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    }
    return titles;
}

// Matches the whole title, trailing spaces included, and returns the first hit or null. Submenus
// are not searched.
QAction* actionTitled(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            return action;
        }
    }
    return nullptr;
}

// The tracker, fed by scripted desktop events, driving the program's real panels.
class FloaterPanelWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The floater is switched on before tracking starts, so the tracker never runs with the
        // setting absent.
        settings->setValue(QStringLiteral("floaterStatus"), true);
        desktop.focused = std::make_shared<ScriptedElement>();
        tracker.startTracking();
    }

    // Rewrites the same focused element, so a second call replaces the earlier selection. The text
    // area role is what lets a test expect an editable area.
    void select(const QString& text)
    {
        desktop.focused->texts.insert(AXAttribute::SelectedText, text);
        desktop.focused->texts.insert(AXAttribute::Role, AXRole::textArea);
        desktop.focused->range = TextRange { 0, text.size() };
    }

    // A drag followed by a release is the gesture that selects text. A release without the drag is
    // a plain click, which a test below uses on its own.
    void dragTo(QPointF point)
    {
        monitor.drag();
        monitor.release(point);
    }

    // Runs the event loop until a timer started now with `delay` has fired; timers due earlier
    // have fired by then (Qt fires timers in the order they fall due).
    static void runTimersDueWithin(std::chrono::milliseconds delay)
    {
        // Example: with a close scheduled for 10 ms and a call with 50 ms made after it, the close
        // has run by the time this returns. That makes "still visible" afterwards a real result
        // and not a check made too early.
        bool fired = false;
        QTimer::singleShot(delay, qApp, [&fired] { fired = true; });
        ASSERT_TRUE(async_test::processEventsUntil([&fired] { return fired; }));
    }

    // The order of these members matters. The flags refer to the settings and the clock, the
    // panels to the settings, flags and menus, and the tracker holds plain pointers to several of
    // them. Being declared last, the tracker is destroyed first, before anything it points to.
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags paused { *settings, clock };
    ScriptedAccessibility desktop;
    ScriptedInputMonitor monitor;
    ListedMenus menus;
    FloaterPanelWindows panels { *settings, paused, menus };
    // The two functions at the end stand for the desktop's answer about the active application:
    // its name, and a record with its identifier. Drag tests therefore always see "Editor", while
    // direct triggers pass their own name.
    TextSelectionTracker tracker { TextSelectionTracker::Services { settings.get(), &paused, &desktop, &monitor,
        &panels, [] { return QStringLiteral("Editor"); },
        [] {
            return ActiveWindowRecord { 1, QStringLiteral("org.example.editor"), QString() };
        } } };
};

TEST_F(FloaterPanelWindowsTest, SelectionShowsTheArmedIconBesideThePointerWithoutTakingFocus)
{
    // Seven characters are enough to bring up the floater; the five of the selection at the end of
    // this test are not.
    select(QStringLiteral("seven!!"));
    dragTo(QPointF(100, 200));

    MyNSPanel& panel = panels.floatingPanel();
    ASSERT_TRUE(panel.isVisible());
    // The icon stands 30 pixels right of the release point and 28 below it: (100, 200) gives (130,
    // 228).
    EXPECT_EQ(panel.geometry(), QRect(130, 228, 32, 32));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Corvane Palette"));
    EXPECT_TRUE(panel.iconShown);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(panel.isActiveWindow());

    FloatingButtonAppkit* view = panels.floaterButton();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->appName(), QStringLiteral("Editor"));
    EXPECT_EQ(view->textSelected, QStringLiteral("seven!!"));
    EXPECT_TRUE(view->isEditableArea);
    ASSERT_NE(view->button(), nullptr);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->button()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.65);
    EXPECT_FALSE(view->isPopoverShown());

    // A click while it shows re-checks: a short selection closes it.
    select(QStringLiteral("short"));
    // There is no drag before this release, and the point is far from the icon, so the closing
    // comes from reading the selection again.
    monitor.release(QPointF(5, 5));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(FloaterPanelWindowsTest, EachSelectionGetsAFreshViewAndTheScheduledCloseHitsOnlyItsOwn)
{
    // The delay in force when a floater is triggered is the one it gets. The first is due to close
    // after 10 ms; the hour set before the second keeps its own close out of this test.
    tracker.setFloaterCloseDelay(10ms);
    tracker.triggerSelectionEvent(QPointF(1, 1), true, QStringLiteral("First"), QStringLiteral("aaaaaaa"));
    // A guarded pointer, which turns null when the view is deleted; that is how its end is noticed
    // further down.
    QPointer<FloatingButtonAppkit> first = panels.floaterButton();
    tracker.setFloaterCloseDelay(1h);
    tracker.triggerSelectionEvent(QPointF(50, 50), true, QStringLiteral("Second"), QStringLiteral("bbbbbbb"));
    ASSERT_NE(panels.floaterButton(), first.data());

    runTimersDueWithin(50ms);
    EXPECT_TRUE(panels.floatingPanel().isVisible()) << "the first floater's close must leave the second";
    EXPECT_EQ(panels.floaterButton()->appName(), QStringLiteral("Second"));
    // The same offset from the second point: (50, 50) gives (80, 78), so the panel moved with the
    // new selection.
    EXPECT_EQ(panels.floatingPanel().geometry(), QRect(80, 78, 32, 32));
    // Objects given to deleteLater are destroyed by an event loop, and the test body runs outside
    // one. Sending the pending deletions by hand makes the next check definite.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the replaced view is gone";

    // The counterpart: a floater that is not replaced does close after its delay, so the second
    // one did not survive merely because no close ever fires.
    tracker.setFloaterCloseDelay(10ms);
    tracker.triggerSelectionEvent(QPointF(1, 1), true, QStringLiteral("Third"), QStringLiteral("ccccccc"));
    EXPECT_TRUE(async_test::processEventsUntil([&] { return !panels.floatingPanel().isVisible(); }));
}

TEST_F(FloaterPanelWindowsTest, WithoutAnApplicationOnlyTheMenuShowsAndClosesWithThePanel)
{
    // A short delay is set on purpose. With a long one, the floater still being there after 50 ms
    // would prove nothing.
    tracker.setFloaterCloseDelay(10ms);
    tracker.triggerSelectionEvent(QPointF(10, 10), true, QString(), QString());
    FloatingButtonAppkit* view = panels.floaterButton();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->button(), nullptr);
    EXPECT_FALSE(panels.floatingPanel().iconShown);
    ASSERT_TRUE(view->isPopoverShown());

    const QStringList titles = actionTitles(*view->actionMenu());
    EXPECT_EQ(titles.first(), QStringLiteral("Rewrite"));
    EXPECT_EQ(titles.last(), QStringLiteral("Content"));

    runTimersDueWithin(50ms);
    EXPECT_TRUE(panels.floatingPanel().isVisible()) << "a floater without a name has no scheduled close";

    panels.closeFloater();
    EXPECT_FALSE(panels.floatingPanel().isVisible());
    EXPECT_FALSE(view->isPopoverShown());
}

TEST_F(FloaterPanelWindowsTest, ClickingTheIconAsksForThePaletteAndAMenuChoiceCarriesTheSelection)
{
    select(QStringLiteral("a long selection"));
    dragTo(QPointF(300, 300));
    FloatingButtonAppkit* view = panels.floaterButton();
    ASSERT_NE(view, nullptr);
    // The spy is connected before the click because the signal is sent while the click is being
    // handled.
    QSignalSpy palette(&panels, &FloaterPanelWindows::paletteRequested);
    QTest::mouseClick(view->button(), Qt::LeftButton);
    EXPECT_EQ(palette.count(), 1);
    EXPECT_FALSE(view->isPopoverShown());
    EXPECT_FALSE(panels.floatingPanel().isVisible()) << "the click hands over to the palette";

    // Without an application the menu opens at once; its entries carry the selection.
    menus.lists.brains = { QStringLiteral("Work"), QStringLiteral("xautoTemp") };
    tracker.triggerSelectionEvent(
        QPointF(10, 10), true, QString(), QStringLiteral("the text"), QStringLiteral("org.example.editor"));
    view = panels.floaterButton();
    ASSERT_TRUE(view->isPopoverShown());
    QSignalSpy chosen(&panels, &FloaterPanelWindows::floaterCommand);
    QMenu* menu = view->actionMenu();
    QAction* next = actionTitled(*menu, QStringLiteral("Continue"));
    ASSERT_NE(next, nullptr);
    // Clicks the entry's own rectangle inside the menu, so the choice goes through the menu's
    // mouse handling as a user's would.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(next).center());
    ASSERT_EQ(chosen.count(), 1);
    // The command travels as the first argument of the signal; the third is the application's
    // identifier and the fourth the selected text.
    const auto command = chosen[0][0].value<inplace::FloaterCommand>();
    EXPECT_EQ(command.kind, inplace::FloaterCommand::Kind::WritingAction);
    // The entry's title and its value differ: "Continue" is shown, "Continue writing" is sent.
    EXPECT_EQ(command.value, QStringLiteral("Continue writing"));
    EXPECT_EQ(chosen[0][2].toString(), QStringLiteral("org.example.editor"));
    EXPECT_EQ(chosen[0][3].toString(), QStringLiteral("the text"));
    EXPECT_FALSE(panels.floatingPanel().isVisible()) << "choosing an action closes the floater";

    // The choice above closed the floater, so a new one is triggered to look at the submenu.
    tracker.triggerSelectionEvent(QPointF(10, 10), true, QString(), QStringLiteral("the text"));
    QMenu* brains = actionTitled(*panels.floaterButton()->actionMenu(), QStringLiteral("Add to Brain"))->menu();
    ASSERT_NE(brains, nullptr);
    // Of the two listed brains just one is offered: "xautoTemp" is left out of the submenu.
    EXPECT_EQ(actionTitles(*brains), QStringList { QStringLiteral("Work") });
}

TEST_F(FloaterPanelWindowsTest, TheRightClickSwitchesTheFloaterOffForTheApplicationUntilItExpires)
{
    select(QStringLiteral("a long selection"));
    dragTo(QPointF(300, 300));
    FloatingButtonAppkit* view = panels.floaterButton();
    ASSERT_NE(view, nullptr);
    // The event carries the position twice, in widget and in screen coordinates, and is sent to
    // the icon itself, as a right click on it would be.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view->button(), &rightClick);
    QMenu* menu = view->switchOffMenu();
    ASSERT_NE(menu, nullptr);
    // The titles name the active application, and "Settings " ends in a space that the comparison
    // needs.
    EXPECT_EQ(actionTitles(*menu),
        QStringList({ QStringLiteral("Turn off Corvane in Editor for 30 mins"),
            QStringLiteral("Turn off Corvane in Editor for 24 hours"), QStringLiteral("Turn off Corvane in Editor"),
            QStringLiteral("---"), QStringLiteral("Settings ") }));

    actionTitled(*menu, QStringLiteral("Turn off Corvane in Editor for 30 mins"))->trigger();
    EXPECT_FALSE(panels.floatingPanel().isVisible());
    EXPECT_TRUE(settings->boolValue(QStringLiteral("Editor-appName")));
    // Thirty minutes are 1800 seconds. The manual clock moves only when told to, so the stored
    // time can be compared exactly.
    EXPECT_EQ(settings->dateValue(QStringLiteral("Editor-appExpirationDate")), clock.now().addSecs(1800));

    // The same gesture on the same selection showed the icon before, so the switch-off is what
    // keeps it away now.
    dragTo(QPointF(300, 300));
    EXPECT_FALSE(panels.floatingPanel().isVisible()) << "switched off in this application";
    // One second past the 1800, so the switch-off has run out.
    clock.advance(1801s);
    dragTo(QPointF(300, 300));
    EXPECT_TRUE(panels.floatingPanel().isVisible()) << "back once the switch-off expired";
    // The expired entry is removed from the settings and not just ignored.
    EXPECT_FALSE(settings->contains(QStringLiteral("Editor-appName")));

    // "Settings " asks for the snippets pane; without an application it is the only entry.
    QSignalSpy settingsAsked(&panels, &FloaterPanelWindows::settingsRequested);
    // Without an application name there is nothing to switch off, so the three "Turn off" entries
    // and the separator are absent.
    tracker.triggerSelectionEvent(QPointF(10, 10), true, QString(), QString());
    panels.floaterButton()->showSwitchOffMenu(QPoint(10, 10));
    QMenu* bare = panels.floaterButton()->switchOffMenu();
    EXPECT_EQ(actionTitles(*bare), QStringList { QStringLiteral("Settings ") });
    bare->actions().first()->trigger();
    ASSERT_EQ(settingsAsked.count(), 1);
    EXPECT_EQ(settingsAsked[0][0].toString(), QStringLiteral("Snippets"));
}

TEST_F(FloaterPanelWindowsTest, TheHelpBubbleShowsOnceBesideTheFirstIcon)
{
    tracker.triggerSelectionEvent(QPointF(10, 10), true, QString(), QString());
    // Gives the bubble 800 ms to turn up, so its absence is not just a check made too soon.
    runTimersDueWithin(800ms);
    EXPECT_EQ(panels.helpBubble(), nullptr) << "no bubble without an application";

    // The floater without a name did not use up the single showing: the first one with a name
    // still gets the bubble.
    tracker.triggerSelectionEvent(QPointF(100, 100), true, QStringLiteral("Editor"), QStringLiteral("aaaaaaa"));
    ASSERT_TRUE(
        async_test::processEventsUntil([&] { return panels.helpBubble() && panels.helpBubble()->isVisible(); }));
    EXPECT_EQ(panels.helpBubble()->text(), QStringLiteral("Customized this by right-clicking on it"));
    // The showing is remembered in the settings, and that keeps the bubble away from the next
    // floater.
    EXPECT_TRUE(settings->boolValue(QStringLiteral("floaterHelpTooltipShown")));

    panels.closeFloater();
    // A bubble that was deleted and one that is merely hidden both count as gone.
    EXPECT_FALSE(panels.helpBubble() && panels.helpBubble()->isVisible());
    tracker.triggerSelectionEvent(QPointF(100, 100), true, QStringLiteral("Editor"), QStringLiteral("bbbbbbb"));
    runTimersDueWithin(800ms);
    EXPECT_FALSE(panels.helpBubble() && panels.helpBubble()->isVisible()) << "once per settings file";
}

TEST_F(FloaterPanelWindowsTest, DiffPanelWaitsThenCountsAndListsTheWords)
{
    // The comparison runs on the worker pool; its one worker is held until the waiting state has been
    // read, or a fast worker (or a slow main thread) would finish it before the test looks.
    QThreadPool* pool = &workerPool();
    // The pool is shared with the rest of the program, so its size is remembered and put back at
    // the end.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    // Shared ownership: the blocking job holds its own reference, so the semaphore lives on if the
    // test ends before the job has finished with it.
    auto release = std::make_shared<QSemaphore>();
    QFuture<void> blocker = QtConcurrent::run(pool, [release] { release->acquire(); });
    // Frees the worker and restores the pool on every way out, including the early return of a
    // failed ASSERT. On the normal path the semaphore is released a second time, which leaves a
    // spare permit that nobody waits for.
    struct Unblock
    {
        std::shared_ptr<QSemaphore> release;
        QThreadPool* pool;
        int threads;
        ~Unblock()
        {
            release->release();
            pool->setMaxThreadCount(threads);
        }
    } unblock { release, pool, threads };

    auto diff = tracker.triggerDiff(QPointF(100, 100), QStringLiteral("Editor"), QStringLiteral("a quick <b>fox"),
        QStringLiteral("a slow <b>fox runs"));
    // The waiting state is shown before the comparison finishes.
    MyDiffPanel& panel = panels.diffPanel();
    // The task has not been awaited yet: the panel is already up because triggerDiff runs as far
    // as the comparison before it hands back control.
    ASSERT_TRUE(panel.isVisible());
    ASSERT_NE(panels.diffFloater(), nullptr);
    EXPECT_TRUE(panels.diffFloater()->isWaiting());
    EXPECT_EQ(panels.diffFloater()->badgeText(), QStringLiteral("…"));
    // From here the single worker can take up the comparison queued behind the blocking job.
    release->release();

    // Wraps the task, which yields nothing, in one that yields true, so that awaitResult has a
    // value to return. The task is moved in as a parameter and so lives in the coroutine's own
    // frame.
    async_test::awaitResult([](QCoro::Task<void> task) -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    }(std::move(diff)));

    // The floater is asked for again, as the one seen while waiting need not be the one that
    // carries the result.
    DiffFloater* floater = panels.diffFloater();
    ASSERT_NE(floater, nullptr);
    // The texts differ in two places: "quick" became "slow", and "runs" was added at the end.
    EXPECT_EQ(floater->count(), 2);
    EXPECT_EQ(floater->badgeText(), QStringLiteral("2"));
    EXPECT_EQ(floater->oldText(), QStringLiteral("a quick <b>fox"));
    // The badge has an offset of its own, 30 right and 24 down: (100, 100) gives (130, 124).
    EXPECT_EQ(panel.geometry(), QRect(130, 124, 36, 36));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Corvane Diff"));

    // A click opens the word-by-word comparison, sized for the old text, and closes the badge.
    QTest::mouseClick(floater, Qt::LeftButton);
    EXPECT_FALSE(panel.isVisible());
    ASSERT_NE(panels.diffWindow(), nullptr);
    EXPECT_TRUE(panels.diffWindow()->isVisible());
    EXPECT_EQ(panels.diffWindow()->size(), QSize(250, 150));
    ASSERT_NE(panels.diffView(), nullptr);
    const QString shown = panels.diffView()->textView()->toPlainText();
    // The old word stands directly before the one that replaced it. Just the start and the end are
    // compared; what lies between is left open.
    EXPECT_TRUE(shown.startsWith(u"a quick slow ")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"fox runs")) << shown.toStdString();
    QTest::mouseClick(panels.diffView()->closeButton(), Qt::LeftButton);
    // The window may go a little after the click, so its disappearance is waited for.
    EXPECT_TRUE(async_test::processEventsUntil([&] { return panels.diffWindow() == nullptr; }))
        << "its close button closes its own window";
}

// A badge near the screen's corner opens its comparison on the screen: the window that opens at the
// pointer moves in, so its words are not cut off at the screen's edge.
TEST_F(FloaterPanelWindowsTest, TheComparisonOpenedNearTheScreensCornerStaysOnTheScreen)
{
    const QRect room = screenRoomAt(QPoint(0, 0));
    // Twenty repeats of 28 characters make 560, enough to ask for the wide comparison.
    const QString oldText = QStringLiteral("The quarterly survey notes. ").repeated(20);
    // Goes straight to the panels with a finished count of 1, so neither the tracker nor the
    // worker pool takes part.
    panels.showDiff(DiffRequest {
        QRectF(room.right() - 40, room.bottom() - 40, 36, 36), QStringLiteral("Editor"), 1, {}, oldText });
    DiffFloater* floater = panels.diffFloater();
    ASSERT_NE(floater, nullptr);
    // The pointer is 20 pixels inside the corner. A window at least 500 wide that opened there
    // without being moved would run hundreds of pixels past the edge.
    QCursor::setPos(room.bottomRight() - QPoint(20, 20));
    QTest::mouseClick(floater, Qt::LeftButton);
    ASSERT_NE(panels.diffWindow(), nullptr);
    const QRect shown = panels.diffWindow()->geometry();
    EXPECT_GE(shown.width(), 500) << "a long text gets a wide comparison";
    EXPECT_TRUE(room.contains(shown)) << "the comparison at " << shown.x() << "," << shown.y() << " " << shown.width()
                                      << "x" << shown.height() << " runs past the screen's " << room.width() << "x"
                                      << room.height();
}

TEST_F(FloaterPanelWindowsTest, EachBadgeCountsDownOnItsOwnAndAWaitingOneTimesOutToo)
{
    // The timeout is read when a badge is shown: A takes one second, and the change to ten made
    // afterwards applies to B.
    settings->setValue(QStringLiteral("diffTimeout"), 1.0);
    panels.showDiff(DiffRequest { QRectF(0, 0, 36, 36), QStringLiteral("A"), 1, {}, QStringLiteral("a") });
    settings->setValue(QStringLiteral("diffTimeout"), 10.0);
    panels.showDiff(DiffRequest { QRectF(0, 0, 36, 36), QStringLiteral("B"), 2, {}, QStringLiteral("b") });
    // 1.2 seconds are past A's countdown and well short of B's, so a countdown that closed
    // whichever badge is showing would be caught here.
    runTimersDueWithin(1200ms);
    ASSERT_TRUE(panels.diffPanel().isVisible()) << "badge A's countdown leaves badge B";
    EXPECT_EQ(panels.diffFloater()->appName(), QStringLiteral("B"));

    // A clicked badge stays; a waiting one goes when its time is up.
    settings->setValue(QStringLiteral("diffTimeout"), 0.0);
    panels.showDiff(DiffRequest { QRectF(0, 0, 36, 36), QStringLiteral("C"), 3, {}, QStringLiteral("c") });
    DiffFloater* clicked = panels.diffFloater();
    // The click comes before the event loop runs again, so a countdown of zero has no chance to
    // fire first.
    QTest::mouseClick(clicked, Qt::LeftButton);
    EXPECT_TRUE(clicked->hasBeenClicked());
    // A negative count marks a badge that is still waiting for its result. The timeout is still
    // zero, so it goes as soon as its timer runs.
    panels.showDiff(DiffRequest { QRectF(0, 0, 36, 36), QStringLiteral("D"), -1, {}, QString() });
    EXPECT_TRUE(panels.diffFloater()->isPulsing());
    EXPECT_TRUE(async_test::processEventsUntil([&] { return !panels.diffPanel().isVisible(); }));
    EXPECT_FALSE(panels.diffFloater()->isPulsing()) << "the blinking stops with the badge";

    // A setting out of range is held to ten seconds.
    settings->setValue(QStringLiteral("diffTimeout"), 1e9);
    // 1e9 seconds are 1e12 milliseconds, more than a 32-bit integer holds. The check is that such
    // a value does not close the badge at once; the ten seconds themselves are not waited for.
    panels.showDiff(DiffRequest { QRectF(0, 0, 36, 36), QStringLiteral("E"), 1, {}, QStringLiteral("e") });
    runTimersDueWithin(50ms);
    EXPECT_TRUE(panels.diffPanel().isVisible());
}

TEST_F(FloaterPanelWindowsTest, TheBadgesRightClickOffersOnlyTheSettings)
{
    panels.showDiff(DiffRequest { QRectF(0, 0, 36, 36), QStringLiteral("A"), 1, {}, QStringLiteral("a") });
    DiffFloater* floater = panels.diffFloater();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), floater->mapToGlobal(QPoint(5, 5)));
    // The event goes to the badge itself, which builds its menu while handling it.
    QCoreApplication::sendEvent(floater, &rightClick);
    ASSERT_NE(floater->settingsMenu(), nullptr);
    EXPECT_EQ(actionTitles(*floater->settingsMenu()), QStringList { QStringLiteral("Settings ") });
    QSignalSpy settingsAsked(&panels, &FloaterPanelWindows::settingsRequested);
    floater->settingsMenu()->actions().first()->trigger();
    ASSERT_EQ(settingsAsked.count(), 1);
    // The badge leads to a different settings pane from the icon's menu, which asks for
    // "Snippets".
    EXPECT_EQ(settingsAsked[0][0].toString(), QStringLiteral("iOS"));
    EXPECT_FALSE(panels.diffPanel().isVisible());

    // Choosing the entry closed the badge, so Escape needs a new one to act on.
    panels.showDiff(DiffRequest { QRectF(0, 0, 36, 36), QStringLiteral("A"), 1, {}, QStringLiteral("a") });
    QTest::keyClick(panels.diffFloater(), Qt::Key_Escape);
    EXPECT_FALSE(panels.diffPanel().isVisible()) << "Escape hides the badge";
}

TEST(DiffFloaterTest, BadgeText)
{
    // The rows sit on the edges: below zero means waiting, whatever the number; 0 is a real
    // result; 99 is the last count shown in full and 100 the first that is cut to "99+".
    const struct
    {
        int count;
        const char* badge;
    } cases[] = {
        { -1, "…" },
        { -7, "…" },
        { 0, "0" },
        { 1, "1" },
        { 99, "99" },
        { 100, "99+" },
    };
    for (const auto& c : cases) {
        // Adds the count to a failure message, so the row that failed can be told from the others.
        SCOPED_TRACE(c.count);
        DiffFloater floater(QStringLiteral("App"), c.count, {}, QString());
        // The ellipsis takes several bytes in UTF-8, so the expected text is decoded before it is
        // compared.
        EXPECT_EQ(floater.badgeText(), QString::fromUtf8(c.badge));
        EXPECT_EQ(floater.isWaiting(), c.count < 0);
    }
}

TEST_F(FloaterPanelWindowsTest, Screenshot)
{
    select(QStringLiteral("seven!!"));
    dragTo(QPointF(100, 200));
    // The icon and the badge are separate panels, so both can be up at once and are pictured one
    // after the other.
    auto diff = tracker.triggerDiff(
        QPointF(100, 100), QStringLiteral("Editor"), QStringLiteral("one two"), QStringLiteral("one three"));
    // Waits for the comparison, so the picture shows the finished badge and not the waiting one.
    async_test::awaitResult([](QCoro::Task<void> task) -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    }(std::move(diff)));

    namespace checks = corvane::test::view_checks;
    const QColor accent = CorvaneTheme::Primary::p500().current();
    const QImage floater
        = checks::checkedShot(&panels.floatingPanel(), checks::artifactPath(QStringLiteral("floater.png")));
    EXPECT_TRUE(checks::staysOnScreen(&panels.floatingPanel()));
    // The picture is measured in device pixels. At a ratio of 2 it is 64 wide, and dividing gives
    // back the 32 of the window.
    EXPECT_EQ(floater.size() / floater.devicePixelRatio(), QSize(32, 32));
    // Round: the accent fills the middle, the corners stay clear.
    EXPECT_NEAR(floater.pixelColor(4, floater.height() / 2).red(), accent.red(), 40);
    // Taken four pixels in from the left edge, halfway down. The margin of 40 per channel allows
    // for blending and a slightly different shade.
    EXPECT_NEAR(floater.pixelColor(4, floater.height() / 2).blue(), accent.blue(), 40);
    // Alpha runs to 255, so below 40 means the corner is almost clear and the shape is not a
    // filled square.
    EXPECT_LT(floater.pixelColor(0, 0).alpha(), 40);

    const QImage badge
        = checks::checkedShot(&panels.diffPanel(), checks::artifactPath(QStringLiteral("floater-diff.png")));
    EXPECT_TRUE(checks::staysOnScreen(&panels.diffPanel()));
    EXPECT_EQ(badge.size() / badge.devicePixelRatio(), QSize(36, 36));
    // A white disc in a red ring.
    const QColor ring = badge.pixelColor(1, badge.height() / 2);
    // One pixel in from the left is still on the ring: strong red with little green. The wide
    // limits leave room for smoothed edges.
    EXPECT_GT(ring.red(), 150);
    EXPECT_LT(ring.green(), 120);
    const QColor inside = badge.pixelColor(8, badge.height() / 2);
    // Eight pixels in lies past the ring. Green is the channel to test, since red is high in both
    // the ring and the white disc.
    EXPECT_GT(inside.green(), 200);
    EXPECT_LT(badge.pixelColor(0, 0).alpha(), 40);
}

} // namespace
} // namespace corvane::ui
