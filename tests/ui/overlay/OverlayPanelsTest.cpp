/*
 * Runs the overlay badge from its display to the effect of a chosen action, with doubles for the
 * accessibility service, clock, clipboard and routes. A request puts up a badge. A click on it
 * opens the action list and, after a delay, an outline round the field, while a right click opens
 * the menu that switches the badge off. The fixture owns one set of settings, so what one badge
 * stores governs the next within a test. The threaded fixture adds a read that can be held, to
 * look at the time between the click and the outline.
 */
#include "ui/overlay/OverlayPanels.h"

#include "desktop/WindowAutomation.h"
#include "foundation/UserDefaults.h"
#include "overlay/OverlayActionHandlers.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Clock.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "testing/HeldAccessibilityRead.h"
#include "testing/ViewChecks.h"
#include "text/ExpiringFlags.h"
#include "ui/overlay/OverlayActionPopup.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

using A = overlay::OverlayActionType;
using namespace std::chrono_literals;

// Takes the place of the application's real destinations. Just the palette calls leave a record,
// so a test that needs another route must add its own list; writeOnly finishes at once with an
// empty text.
class RecordingRoutes final : public overlay::OverlayRoutes
{
public:
    void runPaletteCommand(const overlay::OverlayPaletteCommand& command) override { commands.append(command.name); }
    void openPalette(const QString& text, const QString& filter) override { opened.append({ text, filter }); }
    void openPaletteAndEnter(const QString&, const QString&) override { }
    void openChat(const QString&, const QString&) override { }
    void runWritingCommand(const WritingAction&, const QString&) override { }
    QCoro::Task<Result<QString>> writeOnly(WritingAction, QString) override { co_return QString(); }
    QString firstToneExamples() override { return {}; }

    QStringList commands;
    QList<QStringList> opened;
};

// Separators become "---", so one list comparison checks the entries, their order and where the
// groups part.
QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions()) {
        out.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    }
    return out;
}

class OverlayPanelsTest : public ::testing::Test
{
protected:
    // The field's element stays null here. A test that wants an outline sets field.element itself
    // before it shows the badge.
    overlay::OverlayBadgeRequest request(const QString& appId, QList<A> actions)
    {
        return { QRect(300, 200, 36, 36), std::move(actions),
            { appId, QString(), QStringLiteral("The field's text"), nullptr }, false };
    }

    // Members are built from top to bottom and destroyed in reverse. The flags need the settings
    // and the clock, the panels need the flags and the desktop, and the handler needs nearly
    // everything above it, so a new member has to go below what it uses.
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags paused { *settings, clock };
    ScriptedAccessibility desktop;
    OverlayPanels panels { paused, *settings, desktop };
    RecordingRoutes routes;
    RecordingSyntheticKeys keys;
    InMemoryClipboard clipboard;
    UnavailableAutomation automation;
    ScriptRunner scripts { automation, nullptr };
    overlay::OverlayActionHandler handler { overlay::OverlayServices { routes, desktop, keys, clipboard, scripts } };
};

TEST_F(OverlayPanelsTest, ABadgeClickListsTheActionsAndARowRunsItsHandler)
{
    // This connection carries the chosen row on: the popup's row reaches the panels, which emit
    // actionChosen, and the handler turns it into a call on the routes.
    QObject::connect(&panels, &OverlayPanels::actionChosen, &handler, &overlay::OverlayActionHandler::handleAction);
    panels.showBadge(request(QStringLiteral("firefox"), { A::summary, A::qa }));
    ASSERT_TRUE(panels.isBadgeVisible());
    EXPECT_EQ(panels.panel().geometry(), QRect(300, 200, 36, 36));
    EXPECT_EQ(panels.panel().windowTitle(), QStringLiteral("Corvane Overlay"));
    EXPECT_TRUE(panels.panel().windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    MyOverlayAppkit* badge = panels.badge();
    ASSERT_NE(badge, nullptr);

    QTest::mouseClick(badge->button(), Qt::LeftButton);
    OverlayActionPopup* popup = badge->popover();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    QListWidget* list = popup->list();
    // Two actions and one closing row, which is 5 high where an action row is 30.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Summarize"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Ask a question"));
    EXPECT_EQ(list->item(0)->sizeHint().height(), 30);
    EXPECT_EQ(list->item(2)->sizeHint().height(), 5);
    EXPECT_EQ(popup->width(), 180);

    // The spy tells a click that was ignored from one that was never delivered: the closing row
    // must leave the count at 0, and the next click, sent the same way, must bring it to 1.
    QSignalSpy rows(popup, &OverlayActionPopup::rowChosen);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(rows.count(), 0) << "the closing row does nothing";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(rows.count(), 1);
    // The question action ends in openPalette with the text of the request's field and an empty
    // filter.
    EXPECT_EQ(routes.opened, QList<QStringList>({ { QStringLiteral("The field's text"), QString() } }));
    EXPECT_FALSE(panels.isBadgeVisible()) << "a chosen action closes the badge";
}

// The first badge offers how to customise it, once ever and once for the floater too.
TEST_F(OverlayPanelsTest, TheFirstBadgeOffersItsHelpOnce)
{
    panels.showBadge(request(QStringLiteral("org.gnome.Notes"), { A::addToBrain }));
    MyOverlayAppkit* badge = panels.badge();
    EXPECT_EQ(badge->helpBubble(), nullptr) << "not at once";
    // The bubble comes after a delay, so the test runs the event loop until it shows, for 3 s at
    // the longest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->helpBubble() && badge->helpBubble()->isVisible(); }, 3000));
    EXPECT_EQ(badge->helpBubble()->text(), QStringLiteral("Customized this by right-clicking on it"));
    EXPECT_LT(badge->helpBubble()->geometry().bottom(), panels.panel().geometry().top()) << "above the badge";
    EXPECT_TRUE(settings->boolValue(QStringLiteral("floaterHelpTooltipShown")));
    // The bubble may be hidden or deleted when its time is up. The QPointer turns null on
    // deletion, so the wait below can test for either.
    QPointer<QLabel> bubble = badge->helpBubble();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bubble || !bubble->isVisible(); }, 5000)) << "gone after 3 s";

    panels.showBadge(request(QStringLiteral("org.gnome.Notes"), { A::addToBrain }));
    // A null bubble right after showBadge would prove nothing, since the first badge had none at
    // once either. The wait gives a second one time to appear.
    QTest::qWait(1000);
    EXPECT_EQ(panels.badge()->helpBubble(), nullptr) << "offered once";
}

// A click on the badge outlines the field it acts on, a second later and for 2 s, kept inside the
// field's window.
TEST_F(OverlayPanelsTest, AClickOutlinesTheFieldForAMoment)
{
    // The window covers 50 to 650 across, and the field 20 to 720, so the field sticks out on both
    // sides. Vertically, 100 to 220 lies within the window's 60 to 460, and y and height come
    // through unchanged.
    auto window = std::make_shared<ScriptedElement>();
    window->texts.insert(AXAttribute::Role, AXRole::window);
    window->ownFrame = QRectF(50, 60, 600, 400);
    std::shared_ptr<ScriptedElement> field = window->addChild();
    field->texts.insert(AXAttribute::Role, AXRole::textArea);
    field->ownFrame = QRectF(20, 100, 700, 120);
    overlay::OverlayBadgeRequest shown = request(QStringLiteral("org.gnome.Notes"), { A::addToBrain });
    shown.field.element = field;
    panels.showBadge(shown);
    MyOverlayAppkit* badge = panels.badge();
    QTest::mouseClick(badge->button(), Qt::LeftButton);
    ASSERT_NE(badge->popover(), nullptr);
    EXPECT_TRUE(badge->popover()->isVisible()) << "the list opens at once";
    // The list and the outline have separate timing: the click has opened the list by now, but the
    // outline is still to come.
    EXPECT_EQ(badge->fieldHighlight(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->fieldHighlight() != nullptr; }, 3000));
    // The outline's window is 2 pixels larger on each side than the area it marks, so x 50, y 100,
    // 580 by 120 becomes x 48, y 98, 584 by 124.
    QWidget* outline = badge->fieldHighlight();
    // 580 wide: the field is wider than its window; its left edge moves onto the window's.
    EXPECT_EQ(outline->geometry(), QRect(50, 100, 580, 120).adjusted(-2, -2, 2, 2));
    EXPECT_TRUE(outline->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(outline->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // The pixels are read from a picture of the widget itself, so whatever lies behind the outline
    // on screen has no part in the colours.
    const QImage drawn = outline->grab().toImage();
    // If the first point on the left edge is fully transparent, a second one 4 pixels further down
    // is read, so a gap in the line at the first point does not fail the check.
    const QColor edge = drawn.pixelColor(3, drawn.height() / 2 + 1).alpha() > 0
        ? drawn.pixelColor(3, drawn.height() / 2 + 1)
        : drawn.pixelColor(3, drawn.height() / 2 + 5);
    EXPECT_GT(edge.blue(), 200) << "a blue line";
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).alpha(), 0) << "nothing inside";
    // The outline has to be destroyed, not just hidden: the QPointer turns null on deletion alone.
    QPointer<QWidget> gone(outline);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gone; }, 4000)) << "gone after 2 s";

    overlay::OverlayBadgeRequest unbound = request(QStringLiteral("org.gnome.Notes"), { A::addToBrain });
    panels.showBadge(unbound);
    QTest::mouseClick(panels.badge()->button(), Qt::LeftButton);
    // An outline would come about a second after the click, so 1300 ms reaches past the moment at
    // which it would be drawn.
    QTest::qWait(1300);
    EXPECT_EQ(panels.badge()->fieldHighlight(), nullptr) << "no field, no outline";
}

// The desktop's service reads on a thread of its own; the double given one stands in for it.
class OverlayPanelsThreadTest : public OverlayPanelsTest
{
protected:
    // The members are initialised before this body runs, so the element tree can be filled and the
    // hold placed here, ahead of any click that could start a read.
    OverlayPanelsThreadTest()
    {
        window->texts.insert(AXAttribute::Role, AXRole::window);
        window->ownFrame = QRectF(50, 60, 600, 400);
        field = window->addChild();
        field->texts.insert(AXAttribute::Role, AXRole::textArea);
        field->ownFrame = QRectF(20, 100, 700, 120);
        // The walk up to the field's window asks the window's role.
        reads.hold(*window);
    }
    /// A badge on the field, clicked, with its outline's read held.
    MyOverlayAppkit* clickedBadge()
    {
        overlay::OverlayBadgeRequest shown = request(QStringLiteral("org.gnome.Notes"), { A::addToBrain });
        shown.field.element = field;
        panels.showBadge(shown);
        MyOverlayAppkit* badge = panels.badge();
        QTest::mouseClick(badge->button(), Qt::LeftButton);
        return badge;
    }

    // Built after the base fixture's desktop and destroyed before it, so the double it works on
    // exists for its whole life.
    test::HeldAccessibilityRead reads { desktop };
    std::shared_ptr<ScriptedElement> window = std::make_shared<ScriptedElement>();
    std::shared_ptr<ScriptedElement> field;
};

TEST_F(OverlayPanelsThreadTest, TheOutlineIsReadOnTheAccessibilityThreadWhileThisOneRunsItsEvents)
{
    // The waits below run events, which may delete the badge. A plain pointer would then dangle,
    // while this one turns null and can be tested.
    QPointer<MyOverlayAppkit> badge = clickedBadge();
    ASSERT_TRUE(reads.waitUntilHeld());
    // Timers of this thread fire while the read is still held, which they could not do if the
    // click waited for the answer.
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_EQ(reads.readerName(), QStringLiteral("accessibility"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->fieldHighlight(), nullptr) << "no outline before the read is back";
    EXPECT_TRUE(badge->popover()->isVisible());

    reads.release();
    // The finished read needs this thread's event loop to get back to the badge, so the outline is
    // waited for and not expected right after the release.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return badge && badge->fieldHighlight(); }));
    EXPECT_EQ(badge->fieldHighlight()->geometry(), QRect(50, 100, 580, 120).adjusted(-2, -2, 2, 2));
}

// A badge the user left while its field's frame was read draws no outline.
TEST_F(OverlayPanelsThreadTest, ABadgeClosedOrReplacedDuringTheReadDrawsNoOutline)
{
    // Two ways for a badge to go out of use while its read is under way. Each runs between the
    // hold and the release, so the answer comes back when the badge is no longer the current one.
    const std::vector<std::pair<const char*, std::function<void()>>> leaves {
        { "closed",
            [this] {
                panels.closeBadge();
            } },
        { "replaced by another field's badge",
            [this] {
                panels.showBadge(request(QStringLiteral("org.gnome.Notes"), { A::addToBrain }));
            } },
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        // Each round ends with a release, so the hold has to be placed again before the next
        // click.
        reads.hold(*window);
        QPointer<MyOverlayAppkit> badge = clickedBadge();
        ASSERT_TRUE(reads.waitUntilHeld());
        leave();
        reads.release();
        // An unwanted outline would come late, through the event loop. The read is therefore
        // finished and two timers are run before anything is checked, or the checks could pass too
        // early.
        ASSERT_TRUE(reads.drain());
        EXPECT_TRUE(async_test::twoTimersFire());
        EXPECT_TRUE(!badge || !badge->fieldHighlight());
        // Once the old badge is deleted it can no longer be asked for its outline, so every
        // top-level widget is searched for a visible one with the outline's exact frame: 580 by
        // 120 at 50, 100, grown by 2 on each side.
        const QList<QWidget*> outlines = QApplication::topLevelWidgets();
        EXPECT_TRUE(std::none_of(outlines.begin(), outlines.end(), [](QWidget* widget) {
            return widget->isVisible() && widget->geometry() == QRect(48, 98, 584, 124);
        })) << "no outline anywhere on screen";
    }
}

TEST_F(OverlayPanelsTest, TheRightClickSwitchesTheBadgeOffForTheApplication)
{
    panels.showBadge(request(QStringLiteral("org.gnome.Notes"), { A::addToBrain }));
    MyOverlayAppkit* badge = panels.badge();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), badge->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(badge->button(), &rightClick);
    ASSERT_NE(badge->switchOffMenu(), nullptr);
    // The entries name the application by the last part of its id, "Notes", while the settings
    // below are stored under the full id.
    EXPECT_EQ(titles(*badge->switchOffMenu()),
        QStringList({ QStringLiteral("Turn off in Notes for 30 mins"), QStringLiteral("Turn off in Notes for 24 hours"),
            QStringLiteral("Turn off in Notes"), QStringLiteral("---"), QStringLiteral("Settings ") }));
    // The first entry is the one for 30 minutes, and 30 * 60 gives the 1800 seconds checked below.
    // The clock is a manual one that nothing moves here, so the expiry can be compared exactly.
    badge->switchOffMenu()->actions().first()->trigger();
    EXPECT_FALSE(panels.isBadgeVisible());
    EXPECT_TRUE(settings->boolValue(QStringLiteral("org.gnome.Notes-dynamicFloater-appName")));
    EXPECT_EQ(settings->dateValue(QStringLiteral("org.gnome.Notes-dynamicFloater-appExpirationDate")),
        clock.now().addSecs(1800));

    QSignalSpy settingsAsked(&panels, &OverlayPanels::settingsRequested);
    // With an empty application id there is nothing to switch off, so the three entries and the
    // separator drop out and the settings entry becomes the first.
    panels.showBadge(request(QString(), { A::addToBrain }));
    panels.badge()->showSwitchOffMenu(QPoint(10, 10));
    EXPECT_EQ(titles(*panels.badge()->switchOffMenu()), QStringList { QStringLiteral("Settings ") });
    panels.badge()->switchOffMenu()->actions().first()->trigger();
    ASSERT_EQ(settingsAsked.count(), 1);
    EXPECT_EQ(settingsAsked[0][0].toString(), QStringLiteral("General"));
}

TEST_F(OverlayPanelsTest, TheLightAndTheDarkLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    // Indexed by the loop's bool: 0 holds the light picture and 1 the dark one.
    QImage shots[2];
    for (bool dark : { false, true }) {
        // The theme goes on before the popup is built, and each round builds a new popup, so no
        // picture depends on a live widget changing its look.
        applyCorvaneTheme(*application, dark);
        OverlayActionPopup popup(
            { QStringLiteral("Summarize"), QStringLiteral("ELIF"), QStringLiteral("Add to Brain") });
        popup.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        shots[dark] = corvane::test::view_checks::checkedShot(&popup,
            folder
                + (dark ? QStringLiteral("/overlay-actions-dark.png") : QStringLiteral("/overlay-actions-light.png")));
        // Three rows of 30 and the closing row of 5 make 95. Dividing by the device pixel ratio
        // turns the picture's pixels back into widget units, so the check also holds on a scaled
        // screen.
        EXPECT_EQ(shots[dark].size() / shots[dark].devicePixelRatio(), QSize(180, 95));
    }
    EXPECT_NE(shots[0], shots[1]);
    // The pictures must differ by more than 60 in mean lightness: if the light one measures 230,
    // the dark one has to stay below 170.
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(shots[1]) + 60, corvane::test::view_checks::meanLightness(shots[0]))
        << "the dark look reads plainly darker";
    // The application object outlives this test, so the light theme is put back for those that run
    // after it.
    applyCorvaneTheme(*application, false);
}

} // namespace
} // namespace corvane::ui
