#include "ui/floater/FloaterPanelWindows.h"

#include "foundation/UserDefaults.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Clock.h"
#include "support/AsyncTestSupport.h"
#include "text/ExpiringFlags.h"
#include "ui/floater/DiffFloater.h"
#include "ui/floater/FloatingButtonAppkit.h"
#include "ui/theme/CorvaneTheme.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace corvane::ui {
namespace {

using namespace std::chrono_literals;

// The tracker, fed by scripted desktop events, driving the program's real panels.
class FloaterPanelWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings->setValue(QStringLiteral("floaterStatus"), true);
        desktop.focused = std::make_shared<ScriptedElement>();
        tracker.startTracking();
    }

    void select(const QString& text)
    {
        desktop.focused->texts.insert(AXAttribute::SelectedText, text);
        desktop.focused->texts.insert(AXAttribute::Role, AXRole::textArea);
        desktop.focused->range = TextRange { 0, text.size() };
    }

    void dragTo(QPointF point)
    {
        monitor.drag();
        monitor.release(point);
    }

    // Runs the event loop until a timer started now with `delay` has fired; timers due earlier
    // have fired by then (Qt fires timers in the order they fall due).
    static void runTimersDueWithin(std::chrono::milliseconds delay)
    {
        bool fired = false;
        QTimer::singleShot(delay, qApp, [&fired] { fired = true; });
        ASSERT_TRUE(async_test::processEventsUntil([&fired] { return fired; }));
    }

    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags paused { *settings, clock };
    ScriptedAccessibility desktop;
    ScriptedInputMonitor monitor;
    FloaterPanelWindows panels;
    TextSelectionTracker tracker { TextSelectionTracker::Services { settings.get(), &paused, &desktop, &monitor,
        &panels, [] { return QStringLiteral("Editor"); },
        [] {
            return ActiveWindowRecord { 1, QStringLiteral("org.example.editor"), QString() };
        } } };
};

TEST_F(FloaterPanelWindowsTest, SelectionShowsTheArmedIconBesideThePointerWithoutTakingFocus)
{
    select(QStringLiteral("seven!!"));
    dragTo(QPointF(100, 200));

    MyNSPanel& panel = panels.floatingPanel();
    ASSERT_TRUE(panel.isVisible());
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
    monitor.release(QPointF(5, 5));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(FloaterPanelWindowsTest, EachSelectionGetsAFreshViewAndTheScheduledCloseHitsOnlyItsOwn)
{
    tracker.setFloaterCloseDelay(10ms);
    tracker.triggerSelectionEvent(QPointF(1, 1), true, QStringLiteral("First"), QStringLiteral("aaaaaaa"));
    QPointer<FloatingButtonAppkit> first = panels.floaterButton();
    tracker.setFloaterCloseDelay(1h);
    tracker.triggerSelectionEvent(QPointF(50, 50), true, QStringLiteral("Second"), QStringLiteral("bbbbbbb"));
    ASSERT_NE(panels.floaterButton(), first.data());

    runTimersDueWithin(50ms);
    EXPECT_TRUE(panels.floatingPanel().isVisible()) << "the first floater's close must leave the second";
    EXPECT_EQ(panels.floaterButton()->appName(), QStringLiteral("Second"));
    EXPECT_EQ(panels.floatingPanel().geometry(), QRect(80, 78, 32, 32));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the replaced view is gone";

    tracker.setFloaterCloseDelay(10ms);
    tracker.triggerSelectionEvent(QPointF(1, 1), true, QStringLiteral("Third"), QStringLiteral("ccccccc"));
    EXPECT_TRUE(async_test::processEventsUntil([&] { return !panels.floatingPanel().isVisible(); }));
}

TEST_F(FloaterPanelWindowsTest, WithoutAnApplicationOnlyTheMenuShowsAndClosesWithThePanel)
{
    tracker.setFloaterCloseDelay(10ms);
    tracker.triggerSelectionEvent(QPointF(10, 10), true, QString(), QString());
    FloatingButtonAppkit* view = panels.floaterButton();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->button(), nullptr);
    EXPECT_FALSE(panels.floatingPanel().iconShown);
    ASSERT_TRUE(view->isPopoverShown());

    QStringList titles;
    for (QAction* action : view->actionMenu()->actions()) {
        titles.append(action->text());
    }
    EXPECT_EQ(titles, FloatingButtonAppkit::actionTitles());
    EXPECT_EQ(titles.first(), QStringLiteral("Rewrite"));
    EXPECT_EQ(titles.last(), QStringLiteral("Content"));

    runTimersDueWithin(50ms);
    EXPECT_TRUE(panels.floatingPanel().isVisible()) << "a floater without a name has no scheduled close";

    panels.closeFloater();
    EXPECT_FALSE(panels.floatingPanel().isVisible());
    EXPECT_FALSE(view->isPopoverShown());
}

TEST_F(FloaterPanelWindowsTest, ClickingTheIconOpensTheMenuAndAChoiceCarriesTheSelection)
{
    select(QStringLiteral("a long selection"));
    dragTo(QPointF(300, 300));
    FloatingButtonAppkit* view = panels.floaterButton();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isPopoverShown());

    QTest::mouseClick(view->button(), Qt::LeftButton);
    ASSERT_TRUE(view->isPopoverShown());

    QSignalSpy chosen(&panels, &FloaterPanelWindows::floaterActionTriggered);
    QMenu* menu = view->actionMenu();
    QAction* fix = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == u"Fix grammar") {
            fix = action;
        }
    }
    ASSERT_NE(fix, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(fix).center());

    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("Fix grammar"));
    EXPECT_EQ(chosen[0][1].toString(), QStringLiteral("Editor"));
    EXPECT_EQ(chosen[0][2].toString(), QStringLiteral("a long selection"));
    EXPECT_FALSE(panels.floatingPanel().isVisible()) << "choosing an action closes the floater";
}

TEST_F(FloaterPanelWindowsTest, DiffPanelWaitsThenCountsAndListsTheWords)
{
    auto diff = tracker.triggerDiff(QPointF(100, 100), QStringLiteral("Editor"), QStringLiteral("a quick <b>fox"),
        QStringLiteral("a slow <b>fox runs"));
    // The waiting state is shown before the comparison finishes.
    MyDiffPanel& panel = panels.diffPanel();
    ASSERT_TRUE(panel.isVisible());
    ASSERT_NE(panels.diffFloater(), nullptr);
    EXPECT_TRUE(panels.diffFloater()->isWaiting());
    EXPECT_EQ(panels.diffFloater()->badgeText(), QStringLiteral("…"));

    async_test::awaitResult([](QCoro::Task<void> task) -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    }(std::move(diff)));

    DiffFloater* floater = panels.diffFloater();
    ASSERT_NE(floater, nullptr);
    EXPECT_EQ(floater->count(), 2);
    EXPECT_EQ(floater->badgeText(), QStringLiteral("2"));
    EXPECT_EQ(floater->oldText(), QStringLiteral("a quick <b>fox"));
    EXPECT_EQ(floater->differencesText(), QStringLiteral("2 differences\nquick \u2192 slow\n+ runs"));
    EXPECT_EQ(panel.geometry(), QRect(130, 124, 36, 36));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Corvane Diff"));

    // The words never become markup in the list.
    EXPECT_FALSE(floater->toolTip().contains(u"<b>fox"));
    QTest::mouseClick(floater, Qt::LeftButton);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(u"slow"));
    QToolTip::hideText();
}

TEST(DiffFloaterTest, BadgeTextAndHeading)
{
    const struct
    {
        int count;
        const char* badge;
        const char* heading;
    } cases[] = {
        { -1, "…", "Comparing…" },
        { -7, "…", "Comparing…" },
        { 0, "0", "0 differences" },
        { 1, "1", "1 difference" },
        { 99, "99", "99 differences" },
        { 100, "99+", "100 differences" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        DiffFloater floater(QStringLiteral("App"), c.count, {}, QString());
        EXPECT_EQ(floater.badgeText(), QString::fromUtf8(c.badge));
        EXPECT_EQ(floater.differencesText(), QString::fromUtf8(c.heading));
    }
}

TEST_F(FloaterPanelWindowsTest, Screenshot)
{
    select(QStringLiteral("seven!!"));
    dragTo(QPointF(100, 200));
    auto diff = tracker.triggerDiff(
        QPointF(100, 100), QStringLiteral("Editor"), QStringLiteral("one two"), QStringLiteral("one three"));
    async_test::awaitResult([](QCoro::Task<void> task) -> QCoro::Task<bool> {
        co_await std::move(task);
        co_return true;
    }(std::move(diff)));

    QTemporaryDir folder;
    const QColor accent = CorvaneTheme::Primary::p500().current();
    const struct
    {
        QWidget* panel;
        const char* file;
        QSize size;
    } shots[] = {
        { &panels.floatingPanel(), "floater.png", { 32, 32 } },
        { &panels.diffPanel(), "diff.png", { 36, 36 } },
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        const QImage image = shot.panel->grab().toImage();
        const QString path = folder.filePath(QString::fromUtf8(shot.file));
        ASSERT_TRUE(image.save(path));
        EXPECT_GT(QFileInfo(path).size(), 0);
        EXPECT_EQ(image.size() / image.devicePixelRatio(), shot.size);
        // Round: the accent fills the middle, the corners stay clear.
        const QColor centreLeft = image.pixelColor(4, image.height() / 2);
        EXPECT_NEAR(centreLeft.red(), accent.red(), 40);
        EXPECT_NEAR(centreLeft.blue(), accent.blue(), 40);
        EXPECT_LT(image.pixelColor(0, 0).alpha(), 40);
    }
}

} // namespace
} // namespace corvane::ui
