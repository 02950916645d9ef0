// The main window driven through its model and its own controls, offscreen; screenshots of the
// window in the light and the dark look are kept under the build folder ("artifacts/main-window-*.png").

#include "../../mainwindow/MainWindowFakes.h"

#include "foundation/UserDefaults.h"
#include "mainwindow/IndexingMenuModel.h"
#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/ActionButtons.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/BrainSpotlightOverlay.h"
#include "ui/main/IndexingMenuView.h"
#include "ui/main/LeadingSidebarToggleButton.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/main/TopMenuView.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include "testing/ViewChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;
using mainwindow::MainWindowModel;
using mainwindow::SegmentIcon;
using mainwindow::testing::FakeBrains;
using mainwindow::testing::FakeChat;

// Several rounds are run because handling one event can post another, such as a layout pass after
// a rebuild. It does not wait for time to pass: anything that hangs on a timer or an animation
// needs processEventsUntil instead.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
    }
}

// Gives the full path of a screenshot beside the test program. The folder is made on demand, and
// mkpath also succeeds when it is already there, so tests can call this in any order.
QString artifact(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

/// A stand-in screen that says which screen it is.
QWidget* stubScreen(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(name, parent);
    // The object name is what the tests compare to learn which screen the route built.
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

/// A main window over fakes, with three brains, a stored role and stub screens for the chat route.
class MainWindowViewTest : public ::testing::Test
{
protected:
    // Stores a role and marks the tour as seen before any window exists, so a test starts without
    // the role sheet and starts the tour itself when it wants one. The test about the role sheet
    // removes the role again.
    MainWindowViewTest()
    {
        defaults->setValue(mainwindow::keys::userRole, QStringLiteral("Writer"));
        defaults->setValue(mainwindow::keys::tourSeen, true);
        work = brains.add(QStringLiteral("Work projects"));
        brains.add(QStringLiteral("Recipes")).systemIconBrain = QStringLiteral("book");
        brains.add(QStringLiteral("Travel & maps"));
        // The three brains cover the three states of the count beside a row: Work has 1500 and
        // reads "1.5K", Recipes is still loading and reads "...", and Travel has neither and shows
        // no count.
        brains.counts.insert(*work.brainId, 1500);
        brains.loading.insert(*brains.list.at(1).brainId);
    }

    // Builds a shown, settled window over the fixture's fakes. The model gets plain pointers to
    // brains, chat and alerts, so the returned window must be gone before the fixture is; a local
    // variable in the test body ensures that.
    std::unique_ptr<LumenoMainView> open(SegmentIcon route = SegmentIcon::chat)
    {
        MainWindowModel::Services services;
        services.brains = &brains;
        services.chat = &chat;
        services.defaults = defaults;
        services.alerts = &alerts;
        // Two steps are enough to test both the step in the middle and the last one. The names are
        // the anchors by which the overlay looks for the controls to light up.
        services.fullTour = { QStringLiteral("createBrain"), QStringLiteral("addFiles") };
        MainWindowModel::Opening opening;
        opening.route = route;
        LumenoMainView::Services views;
        // The factory gives the screen the parent it is handed, so the widget tree owns it and the
        // test never deletes it.
        views.screens.threadList = [](MainWindowModel&, QWidget* parent) {
            return stubScreen(QStringLiteral("threadListScreen"), parent);
        };
        views.screens.chatThread = [](MainWindowModel&, QWidget* parent) {
            return stubScreen(QStringLiteral("chatThreadScreen"), parent);
        };
        auto view = std::make_unique<LumenoMainView>(
            std::make_unique<MainWindowModel>(std::move(services), opening), std::move(views));
        view->resize(LumenoMainView::defaultSize);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // The first frame holds no sidebar yet, so without these rounds sidebar() would still be
        // null for the caller.
        settle();
        return view;
    }

    FakeBrains brains;
    FakeChat chat;
    // Shared with the model, which lets a test read back what the window stored.
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    ScriptedAlertService alerts;
    // A copy of the added brain, not a reference into the list, so it stays valid when a test adds
    // more brains. Its id is what the tests look rows up by.
    BrainItemNew work;
};

// Builds the window by hand instead of through open(), because open() runs the event loop and the
// busy first frame would be over before it could be looked at. The brain is selected before the
// model exists, so the sidebar must take the selection from the controller.
TEST_F(MainWindowViewTest, OpensOnTheChatRouteWithTheSelectedBrainAfterTheBusyFrame)
{
    brains.selectBrain(*work.brainId);
    MainWindowModel::Services services;
    services.brains = &brains;
    services.chat = &chat;
    services.defaults = defaults;
    LumenoMainView view(std::make_unique<MainWindowModel>(std::move(services), MainWindowModel::Opening {}), {});
    view.resize(LumenoMainView::defaultSize);
    view.show();
    // The first frame holds only the busy mark.
    EXPECT_EQ(view.sidebar(), nullptr);
    // Has to be checked before the wait below: waiting for exposure runs the event loop, and that
    // is what lets the sidebar replace the busy mark.
    EXPECT_TRUE(view.busyIndicator()->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    settle();
    ASSERT_NE(view.sidebar(), nullptr);
    // Building the real content must not resize the window the user already sees.
    EXPECT_EQ(view.size(), LumenoMainView::defaultSize);
    EXPECT_FALSE(view.busyIndicator()->isVisible());
    EXPECT_EQ(view.model().route.get(), SegmentIcon::chat);
    ASSERT_NE(view.sidebar()->rowFor(*work.brainId), nullptr);
    EXPECT_TRUE(view.sidebar()->rowFor(*work.brainId)->content().isSelected);
    EXPECT_FALSE(view.sidebar()->defaultChatRow()->content().isSelected);
    // No thread-list screen is built here: the route shows nothing rather than a stand-in.
    EXPECT_TRUE(view.content()->screens().isEmpty());
}

// Follows one window from the thread list to an open thread and then changes the banners under it.
// The column found after the switch is used to the end, so the later changes have to update it in
// place.
TEST_F(MainWindowViewTest, TheChatRouteShowsTheListUntilAListedThreadIsOpenThenTheThreadWithBanners)
{
    auto view = open();
    ASSERT_EQ(view->content()->screens().size(), 1);
    EXPECT_EQ(view->content()->screens().first()->objectName(), QStringLiteral("threadListScreen"));

    chat.threadListed = true;
    brains.setBanners({ { QUuid::createUuid(), QStringLiteral("The embedding key was refused."), LumenoErrorType::error,
                            std::nullopt },
        { QUuid::createUuid(), QStringLiteral("3 files indexed"), LumenoErrorType::success, std::nullopt } });
    settle();
    ASSERT_EQ(view->content()->screens().size(), 1);
    auto* column = qobject_cast<ContentRightSideCallerView*>(view->content()->screens().first());
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->chatView()->objectName(), QStringLiteral("chatThreadScreen"));
    ASSERT_EQ(column->banners()->cards().size(), 2);
    // The error card offers to contact support and the success card does not.
    EXPECT_NE(column->banners()->cards().at(0)->contactSupportButton(), nullptr);
    EXPECT_EQ(column->banners()->cards().at(1)->contactSupportButton(), nullptr);

    // The brains change many times while a run indexes; the same banners keep their cards.
    const QList<LumenoErrorItemView*> shown = column->banners()->cards();
    Q_EMIT brains.brainsChanged();
    settle();
    // The lists hold pointers, so this demands the very same widgets. Equal looking cards built
    // anew would fail, and a user's press on a close button could be lost in such a rebuild.
    EXPECT_EQ(column->banners()->cards(), shown);

    // Closing a banner over the chat removes it from the brain controller's list.
    column->banners()->cards().at(1)->closeButton()->click();
    settle();
    // The card's close button has to reach the controller first, and the column then follows the
    // controller's list. Checking both sides shows that the card was not merely hidden.
    ASSERT_EQ(brains.bannerList.size(), 1);
    EXPECT_EQ(brains.bannerList.first().type, LumenoErrorType::error);
    ASSERT_EQ(column->banners()->cards().size(), 1);
    EXPECT_EQ(column->banners()->cards().first()->item(), brains.bannerList.first());

    // Another banner with the same words is another card.
    LumenoErrorItem again = brains.bannerList.first();
    // Text and type stay equal and the id alone differs, so cards must be matched by the whole
    // item and not by what they say.
    again.id = QUuid::createUuid();
    brains.setBanners({ brains.bannerList.first(), again });
    settle();
    ASSERT_EQ(column->banners()->cards().size(), 2);
    EXPECT_EQ(column->banners()->cards().at(1)->item(), again);
}

/// Counts the paints of a widget that cover all of it.
class WholePaints : public QObject
{
public:
    // The filter sits on the watched widget from construction on, so paints before that are not
    // counted. Qt drops the filter by itself when this object is destroyed.
    explicit WholePaints(QWidget* watched)
        : m_watched(watched)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A partial update carries a smaller rectangle than the widget's own and is passed over.
        // Comparing with the current rect() keeps the test right after a resize.
        if (object == m_watched && event->type() == QEvent::Paint
            && static_cast<QPaintEvent*>(event)->rect() == m_watched->rect()) {
            ++count;
        }
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }

private:
    QWidget* m_watched;
};

// The window's model changes many times a second while a brain indexes: only a new backdrop paints
// the whole window again.
TEST_F(MainWindowViewTest, OnlyANewBackdropPaintsTheWholeWindowAgain)
{
    auto view = open();
    // The paints of the first display have to be over before counting starts, or they would be
    // taken for repaints.
    settle();
    WholePaints paints(view.get());
    using mainwindow::FilterBrainFileStatus;
    // Each value differs from the one before it, so every set is a real change of the model and
    // none is dropped as a repeat after the first.
    for (const auto filter :
        { FilterBrainFileStatus::indexed, FilterBrainFileStatus::allFiles, FilterBrainFileStatus::indexed }) {
        view->model().currentFilter.set(filter);
        settle();
    }
    EXPECT_EQ(paints.count, 0);

    ASSERT_TRUE(view->model().solidBackdrop());
    const QColor solid = view->backdropColor();
    view->model().themeStyle.set(QStringLiteral("Translucent"));
    settle();
    // Exactly one whole paint per backdrop change: zero would leave the old colour on screen, and
    // two would mean the window is painted twice for one change. The way back to "Solid" brings
    // the total to 2.
    EXPECT_EQ(paints.count, 1);
    EXPECT_NE(view->backdropColor(), solid);
    view->model().themeStyle.set(QStringLiteral("Solid"));
    settle();
    EXPECT_EQ(paints.count, 2);
    EXPECT_EQ(view->backdropColor(), solid);
}

// Goes through the sidebar from the user's side: a click on a row or an entry must arrive in the
// model and in the brain controller, and the rows must then show the new state. It opens on the
// dashboard so that the move to the chat route is a visible change.
TEST_F(MainWindowViewTest, SidebarEntriesAndRowsDriveTheModel)
{
    auto view = open(SegmentIcon::dashboard);
    BrainSidebarLumenoView* sidebar = view->sidebar();
    EXPECT_TRUE(sidebar->homeRow()->content().isSelected);
    EXPECT_EQ(sidebar->brainRows().size(), 3);
    EXPECT_EQ(sidebar->rowFor(*work.brainId)->content().fileCount, QStringLiteral("1.5K"));
    EXPECT_EQ(sidebar->rowFor(*brains.list.at(1).brainId)->content().fileCount, QStringLiteral("..."));
    EXPECT_FALSE(sidebar->rowFor(*brains.list.at(2).brainId)->content().fileCount);
    // With three brains the Create button still sits in the scrolled list; the next test adds
    // enough to pin it.
    EXPECT_TRUE(sidebar->createButtonScrolls());
    // Rows paint their titles, so only their accessible names tell a screen reader which is which.
    for (SidebarItemView* row : sidebar->brainRows()) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), row->content().title);
        EXPECT_FALSE(row->content().title.isEmpty());
    }

    // One click does two things: it selects the brain and moves the route from the dashboard to
    // the chat.
    QTest::mouseClick(sidebar->rowFor(*work.brainId), Qt::LeftButton);
    settle();
    EXPECT_EQ(brains.selectedBrainId(), work.brainId);
    EXPECT_EQ(view->model().route.get(), SegmentIcon::chat);
    EXPECT_TRUE(view->sidebar()->rowFor(*work.brainId)->content().isSelected);

    view->sidebar()->supportButton()->click();
    settle();
    EXPECT_EQ(view->model().route.get(), SegmentIcon::support);
    // Support belongs to no brain, so going there also clears the selection.
    EXPECT_FALSE(brains.selected);

    QMenu menu;
    view->sidebar()->fillBrainMenu(menu, *work.brainId);
    QStringList texts;
    for (QAction* action : menu.actions()) {
        // Separators have no text of their own, so they are written as "-" to let a single
        // comparison cover order, wording and grouping. The menu gives the exact count of 1500
        // where the row shortens it to "1.5K".
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("New Chat"), QStringLiteral("Sources (1500)"), QStringLiteral("Add Files..."),
            QStringLiteral("-"), QStringLiteral("Settings"), QStringLiteral("Share"), QStringLiteral("-"),
            QStringLiteral("Delete") }));
}

TEST_F(MainWindowViewTest, CollapsingKeepsIconsOnlyAndManyBrainsPinTheCreateButton)
{
    // Nine more make twelve brains with the fixture's three, which is past the number the list
    // holds before the button is pinned.
    for (int i = 0; i < 9; ++i) {
        brains.add(QStringLiteral("Brain %1").arg(i));
    }
    auto view = open();
    EXPECT_FALSE(view->sidebar()->createButtonScrolls());
    view->sidebar()->toggleButton()->click();
    settle();
    BrainSidebarLumenoView* sidebar = view->sidebar();
    EXPECT_FALSE(view->model().isExpanded.get());
    EXPECT_FALSE(sidebar->knowledgeHeading()->isVisible());
    EXPECT_FALSE(sidebar->workflowsButton()->isVisible());
    EXPECT_FALSE(sidebar->rowFor(*work.brainId)->badgeShown());
    // Travel was given no icon of its own, so the collapsed row shows the first letter of its
    // title.
    EXPECT_EQ(sidebar->rowFor(*brains.list.at(2).brainId)->iconShown(), QStringLiteral("T"));
    // The fallback passed here is true, so a false result can come only from a stored value.
    EXPECT_FALSE(defaults->boolValue(mainwindow::keys::sidebarExpanded, true));
}

// A brain's count that arrives while the user holds the Create button down rebuilds the sidebar;
// the release still makes the click, whether the button sits in the list or is pinned below it.
TEST_F(MainWindowViewTest, ACreateClickSurvivesARebuildBetweenItsPressAndRelease)
{
    namespace checks = corvane::test::view_checks;
    for (const bool pinned : { false, true }) {
        SCOPED_TRACE(pinned ? "pinned below many brains" : "in the list");
        // Runs in the pinned round alone and stops as soon as the list is one longer than
        // maxIconsBeforeScroll, the smallest count that pins the button. It uses the constant so
        // the test follows a change of the limit.
        for (int i = 0; pinned && brains.list.size() <= MainWindowModel::maxIconsBeforeScroll; ++i) {
            brains.add(QStringLiteral("Brain %1").arg(i));
        }
        auto view = open();
        BrainSidebarLumenoView* sidebar = view->sidebar();
        ASSERT_EQ(sidebar->createButtonScrolls(), !pinned);
        // The pointer is taken before the rebuild and used again for the release, so the button
        // itself has to survive the change.
        QWidget* create = sidebar->createButton();
        const QPoint at = create->rect().center();
        // The press and the release are sent apart, with the rebuild between them. The fourth
        // argument is the set of buttons held after the event: left on the press, none on the
        // release.
        ASSERT_TRUE(checks::detail::sendToWindow(
            create, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, 10'000));
        checks::letTheLoopRun();
        brains.counts.insert(*work.brainId, 1600);
        Q_EMIT brains.brainsChanged();
        // The new count, 1600 shown as "1.6K", proves that the rebuild has really happened before
        // the button is released.
        ASSERT_TRUE(processEventsUntil([&] { return sidebar->rowFor(*work.brainId)->content().fileCount == u"1.6K"; }))
            << "the sidebar rebuilds under the held button";
        ASSERT_TRUE(checks::detail::sendToWindow(
            create, at, Qt::LeftButton, Qt::NoButton, QEvent::MouseButtonRelease, Qt::NoModifier, 40));
        checks::letTheLoopRun();
        EXPECT_TRUE(brains.newlyAdded) << "the click asks for a new brain";
        // Both values go back for the second round. With 1600 left in place the wait for "1.6K"
        // could end before any rebuild, and with newlyAdded still true the check of the click
        // would pass without one.
        brains.counts.insert(*work.brainId, 1500);
        brains.newlyAdded = false;
    }
}

// The same for a brain's row: a count that arrives while the user holds the row down (as one does
// right after a brain is made) leaves the pressed row in place, so the release selects its brain.
TEST_F(MainWindowViewTest, ABrainRowClickSurvivesARebuildBetweenItsPressAndRelease)
{
    namespace checks = corvane::test::view_checks;
    // Travel starts without a count, so the "3" awaited below can come from nothing but the change
    // made during the press.
    const QUuid travel = *brains.list.at(2).brainId;
    auto view = open();
    BrainSidebarLumenoView* sidebar = view->sidebar();
    SidebarItemView* row = sidebar->rowFor(travel);
    ASSERT_NE(row, nullptr);
    const QPoint at = row->rect().center();
    ASSERT_TRUE(checks::detail::sendToWindow(
        row, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, 10'000));
    checks::letTheLoopRun();
    brains.counts.insert(travel, 3);
    Q_EMIT brains.brainsChanged();
    ASSERT_TRUE(processEventsUntil([&] { return sidebar->rowFor(travel)->content().fileCount == u"3"; }))
        << "the sidebar rebuilds under the held row";
    EXPECT_EQ(sidebar->rowFor(travel), row) << "the held row is kept";
    // The row is looked up afresh, as the window would find it under the pointer. The check above
    // has shown that it is still the pressed widget, without which press and release would land on
    // different widgets and make no click.
    ASSERT_TRUE(checks::detail::sendToWindow(
        sidebar->rowFor(travel), at, Qt::LeftButton, Qt::NoButton, QEvent::MouseButtonRelease, Qt::NoModifier, 40));
    checks::letTheLoopRun();
    ASSERT_TRUE(brains.selected.has_value()) << "the click selects the brain";
    EXPECT_EQ(brains.selected->brainId, travel);
}

// Covers what one press of the toggle changes together: the expanded flag, the width and the
// stored setting. The tool tip depends on the route and is checked last.
TEST_F(MainWindowViewTest, TheSidebarToggleFlipsTheWidthRemembersItAndNamesWhatItToggles)
{
    auto view = open();
    LeadingSidebarToggleButton* toggle = view->sidebar()->toggleButton();
    MainWindowModel& model = view->model();
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Toggle chat settings"));
    // Whatever width the sidebar had, a press sets exactly one of the two.
    model.sidebarWidth.set(123.5);
    const struct
    {
        bool expanded;
        double width;
    } presses[] = { { false, MainWindowModel::minWidth }, { true, MainWindowModel::maxWidth } };
    for (const auto& press : presses) {
        QTest::mouseClick(toggle, Qt::LeftButton);
        settle();
        EXPECT_EQ(model.isExpanded.get(), press.expanded);
        EXPECT_EQ(model.sidebarWidth.get(), press.width);
        // The fallback is the opposite of the expected value, so a setting that was never written
        // cannot pass.
        EXPECT_EQ(defaults->boolValue(mainwindow::keys::sidebarExpanded, !press.expanded), press.expanded);
    }
    EXPECT_TRUE(toggle->isPressedLook()) << "dimmed for a while after a press";
    for (SegmentIcon route : { SegmentIcon::dashboard, SegmentIcon::workFlow, SegmentIcon::chat }) {
        model.route.set(route);
        // Read without settling first: the tool tip must follow the route at once and not on the
        // next pass of the loop.
        EXPECT_EQ(toggle->toolTip(),
            route == SegmentIcon::chat ? QStringLiteral("Toggle chat settings")
                                       : QStringLiteral("Toggle brain children view"));
    }
}

// The keys are sent to the sidebar and not to the window itself, so they must work as shortcuts
// wherever the focus lies inside the window. Each is followed by a look at the model, where a
// shortcut that fired twice would leave the wrong step of the tour.
TEST_F(MainWindowViewTest, WindowKeysActOnceAndEscapeIsTheToursOnlyWhileItRuns)
{
    auto view = open();
    QTest::keyClick(view->sidebar(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(view->model().route.get(), SegmentIcon::support);
    // The tour explains a brain's screen.
    view->model().selectBrain(*work.brainId);
    settle();

    // Not the design's Control-Command-B: here that is a global hot key's default.
    QTest::keyClick(view->sidebar(), Qt::Key_B, Qt::ControlModifier | Qt::MetaModifier);
    settle();
    EXPECT_TRUE(view->model().currentTourAnchor().isEmpty());
    // This is the combination that starts the tour. The anchor is "createBrain", the first step,
    // so the key has acted once and not moved on.
    QTest::keyClick(view->sidebar(), Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    settle();
    EXPECT_EQ(view->model().currentTourAnchor(), QStringLiteral("createBrain"));
    EXPECT_TRUE(view->tourOverlay()->isVisible());
    QTest::keyClick(view->sidebar(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(view->model().currentTourAnchor().isEmpty());
    EXPECT_FALSE(view->tourOverlay()->isVisible());

    // Another window's Escape is its own.
    view->model().startTour();
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_FALSE(view->model().currentTourAnchor().isEmpty());
}

TEST(SpotlightCard, GoesBelowWhenThereIsRoomElseAboveAndStaysOffTheSides)
{
    const QSizeF window(1200, 800);
    struct Case
    {
        const char* what;
        QRectF anchor;
        QPointF centre;
    };
    // The sums show the card's measures: half its width is 160, half its height 80, and 16 is kept
    // free around it. Going below takes 16 + 160 + 16 = 192. An anchor ending at 608 in a window
    // of 800 leaves exactly that and still counts as room; one ending at 730 leaves 70, so the
    // centre moves up to 604. At the left edge the anchor's centre of 10 is raised to 176.
    const QList<Case> cases {
        { "room below", QRectF(500, 100, 40, 30), QPointF(520, 130 + 16 + 80) },
        { "exactly 192 below", QRectF(500, 578, 40, 30), QPointF(520, 608 + 16 + 80) },
        { "too little below", QRectF(500, 700, 40, 30), QPointF(520, 700 - 16 - 80) },
        { "near the left edge", QRectF(0, 100, 20, 20), QPointF(160 + 16, 120 + 96) },
        { "near the right edge", QRectF(1180, 100, 20, 20), QPointF(1200 - 160 - 16, 120 + 96) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spotlightCardCentre(c.anchor, window), c.centre) << c.what;
    }
    // A window narrower than the card and its margins: the right-hand bound wins.
    EXPECT_EQ(spotlightCardCentre(QRectF(10, 10, 10, 10), QSizeF(300, 800)).x(), 300 - 160 - 16);
}

// Walks through a tour of two steps. The first lights up a real control of the sidebar; the second
// names a control that does not exist yet, so the overlay has to vanish without ending the tour
// and return once the control appears.
TEST_F(MainWindowViewTest, TheTourSpotlightsItsControlSwallowsClicksAndWaitsForAControlNotShown)
{
    auto view = open();
    view->model().selectBrain(*work.brainId);
    view->model().startTour();
    BrainSpotlightOverlay* overlay = view->tourOverlay();
    // Both conditions are needed: the checks below dereference the spotlight rectangle, which is
    // empty until the control has been found.
    ASSERT_TRUE(processEventsUntil([overlay] { return overlay->isVisible() && overlay->spotlightRect(); }));
    auto* create = view->sidebar()->findChild<QWidget*>(QStringLiteral("createBrain"));
    ASSERT_NE(create, nullptr);
    // The button lives deep in the sidebar, so its corner is mapped to window coordinates before
    // it is compared with the overlay's. The spotlight is the control grown by 8 on every side.
    const QRect control(create->mapTo(view.get(), QPoint(0, 0)), create->size());
    EXPECT_EQ(*overlay->spotlightRect(), control.adjusted(-8, -8, 8, 8));
    EXPECT_EQ(overlay->titleLabel()->text(), QStringLiteral("Create a Brain"));
    EXPECT_TRUE(overlay->bodyLabel()->text().startsWith(QStringLiteral("Each brain is a focused workspace")));
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("1 of 2"));
    EXPECT_EQ(overlay->nextButton()->text(), QStringLiteral("Next"));
    const QRect card = overlay->card()->geometry();
    EXPECT_GE(card.left(), 16);
    EXPECT_GT(card.top(), control.bottom()) << "room below the control: the card goes there";
    const QImage shot
        = corvane::test::view_checks::checkedShot(view.get(), artifact(QStringLiteral("main-window-tour.png")));
    // The control shows through the spotlight as it is; the window around it is dimmed.
    const double lit = corvane::test::view_checks::meanLightness(shot.copy(control));
    // A patch of the same size at the same height, 200 to the right of the control and so outside
    // the spotlight. It gives the brightness of the dimmed window to compare with.
    const QRect aside(control.right() + 200, control.top(), control.width(), control.height());
    EXPECT_GT(lit, corvane::test::view_checks::meanLightness(shot.copy(aside)) + 60);
    // Grabbing the sidebar alone leaves the overlay out, which gives its undimmed brightness. The
    // control may be up to 20 darker, since it carries its own text and colours.
    EXPECT_GT(lit, corvane::test::view_checks::meanLightness(view->sidebar()->grab().toImage().copy(0, 0, 10, 10)) - 20)
        << "the spotlit control is drawn as bright as the undimmed sidebar";

    // The spotlit control itself does not take the click while the step shows.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, control.center());
    settle();
    EXPECT_FALSE(view->model().showBrainCreationView.get());

    // Return is Next; the next control is not on screen: nothing is drawn until it is, the tour stays.
    QTest::keyClick(view->sidebar(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([overlay] { return !overlay->isVisible(); }));
    // The overlay is hidden but the model is already on the second step, so a missing control
    // pauses the drawing and not the tour.
    EXPECT_EQ(view->model().currentTourAnchor(), QStringLiteral("addFiles"));
    auto* addFiles = new QPushButton(QStringLiteral("Add files"), view->content());
    // The overlay finds the control through this property. Nothing is called on the tour
    // afterwards: showing the button has to be enough to bring the spotlight back.
    addFiles->setProperty("spotlightAnchor", QStringLiteral("addFiles"));
    addFiles->move(40, 40);
    addFiles->show();
    ASSERT_TRUE(processEventsUntil([overlay] { return overlay->isVisible(); }));
    EXPECT_EQ(overlay->counterLabel()->text(), QStringLiteral("2 of 2"));
    EXPECT_EQ(overlay->nextButton()->text(), QStringLiteral("Got it"));
    // On the last step the same button ends the tour instead of moving on.
    overlay->nextButton()->click();
    settle();
    EXPECT_TRUE(view->model().currentTourAnchor().isEmpty());
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(MainWindowViewTest, TheTourCardInTheDarkLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The theme changes the application's palette and font, which later tests share. Both are
    // saved here and put back after the light theme is applied, since applying it may set them
    // again.
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    applyCorvaneTheme(*application, true);
    {
        // The block destroys the window before the theme is switched back, so no live window has
        // to restyle itself during the clean-up.
        auto view = open();
        view->model().selectBrain(*work.brainId);
        view->model().startTour();
        BrainSpotlightOverlay* overlay = view->tourOverlay();
        ASSERT_TRUE(processEventsUntil([overlay] { return overlay->isVisible() && overlay->spotlightRect(); }));
        corvane::test::view_checks::checkedShot(view.get(), artifact(QStringLiteral("main-window-tour-dark.png")));
    }
    applyCorvaneTheme(*application, false);
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}

// Opens the share sheet from the model's own menu action, for a brain that has content, so that
// the missing cloud folder is the one thing left to report.
TEST(BrainShareSheet, SaysThisComputerHasNoCloudDriveToShareThrough)
{
    // Neither files nor a storage setting left from another system's data make a cloud drive
    // appear here.
    FakeBrains brains;
    FakeChat chat;
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    brains.selectBrain(*work.brainId);
    brains.hasContent = true;
    MainWindowModel::Services services;
    services.brains = &brains;
    services.chat = &chat;
    services.defaults = UserDefaults::createTemporary();
    // A setting as another system could have left it; it must not change the message.
    services.defaults->setValue(QStringLiteral("brainStorage"), true);
    MainWindowModel model(std::move(services), {});
    model.menuShare(*work.brainId);
    BrainShareSheet sheet(model);
    sheet.show();
    settle();
    EXPECT_EQ(sheet.message()->text(),
        QStringLiteral(
            "To share Brain, Corvane needs a cloud folder shared between your devices, and this computer has none."));
    EXPECT_TRUE(sheet.message()->isVisible());
    corvane::test::view_checks::checkedShot(&sheet, artifact(QStringLiteral("share-sheet-no-drive.png")));

    auto* close = sheet.findChild<QToolButton*>(QStringLiteral("shareClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    // Checked without settling: the click has to close the share state in the model directly.
    EXPECT_FALSE(model.share.get().open);
}

/// Holds back the deletion an object was given to the loop, as a loop that has not got round to it.
class DeletionHeldBack : public QObject
{
public:
    // Returning true ends the event here, so deleteLater() has no effect on the watched object for
    // as long as this filter is installed. Everything else passes through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::DeferredDelete; }
};

// Follows the role sheet from its opening to the saved role. The sheet must insist on an answer,
// so Save stays disabled until there is one and Escape does nothing. Afterwards it must get out of
// the user's way at once, even if its deletion is late.
TEST_F(MainWindowViewTest, ARoleIsAskedForWhenNoneIsStoredAndSavedFromTheSheet)
{
    // The fixture stored a role; without this line the sheet would have no reason to appear.
    defaults->remove(mainwindow::keys::userRole);
    MainWindowModel::Services services;
    services.brains = &brains;
    services.chat = &chat;
    services.defaults = defaults;
    services.loadRoles = [] {
        return corvane::onboarding::loadShippedUserRoles();
    };
    LumenoMainView view(std::make_unique<MainWindowModel>(std::move(services), MainWindowModel::Opening {}), {});
    view.resize(LumenoMainView::defaultSize);
    view.show();
    settle();
    RoleSelectionSheetView* sheet = view.roleSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    EXPECT_FALSE(sheet->customRoleField()->isVisible());
    EXPECT_EQ(sheet->size(), QSize(550, 500));
    // Escape does not close it.
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(sheet->isVisible());
    // The last card is the one for a role of the user's own. It reveals the text field, for which
    // the sheet grows from 500 to 580, and Save stays disabled while the field is empty.
    sheet->roleCards().last()->click();
    EXPECT_TRUE(sheet->customRoleField()->isVisible());
    EXPECT_EQ(sheet->size(), QSize(550, 580));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::keyClicks(sheet->customRoleField(), QStringLiteral(" Beekeeper "));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    corvane::test::view_checks::checkedShot(sheet, artifact(QStringLiteral("main-window-role-sheet.png")));
    // From the moment the sheet goes its scrim lets the user's clicks through to the window, not
    // only once the loop gets round to deleting it (a busy or nested loop may take long to).
    QPointer<QWidget> scrim = view.findChild<QWidget*>(QStringLiteral("sheetScrim"));
    ASSERT_NE(scrim, nullptr);
    // Declared after the view, so it is destroyed first. The scrim, whose deletion it swallowed,
    // then goes with the window as one of its children.
    DeletionHeldBack held;
    scrim->installEventFilter(&held);
    sheet->saveButton()->click();
    ASSERT_TRUE(processEventsUntil([&] { return view.roleSheet() == nullptr; }));
    ASSERT_NE(scrim, nullptr);
    EXPECT_FALSE(scrim->isVisible());
    // childAt() finds the topmost visible child at a point, which is where a click would go. A
    // scrim that lingered would be found here in the middle of the window.
    EXPECT_NE(view.childAt(view.rect().center()), scrim.data());
    settle();
    EXPECT_EQ(chat.role, QStringLiteral("Beekeeper"));
    // The chat gets the role trimmed, while the settings keep it as typed, with both spaces.
    EXPECT_EQ(defaults->stringValue(mainwindow::keys::userRole), QStringLiteral(" Beekeeper "));
    EXPECT_EQ(view.roleSheet(), nullptr);
}

/// The pixels of row `row`'s bar (or band) in `shot` that are drawn in `ink`.
int inkedBarPixels(const IndexingMenuView& view, const QImage& shot, int row, const QColor& ink)
{
    // The row's rectangle is in the coordinates of the list's viewport and is mapped to the view,
    // which is what the screenshot shows. The row must be scrolled into sight for the result to
    // mean anything.
    const QRect area = view.list()->visualRect(view.list()->model()->index(row, 0));
    const QPoint origin = view.list()->viewport()->mapTo(&view, area.topLeft());
    int inked = 0;
    // The bar runs along the row below the name, from past the symbol to the row's end.
    for (int y = origin.y() + 25; y < origin.y() + 36; ++y) {
        for (int x = origin.x() + 40; x < origin.x() + area.width() - 60; ++x) {
            // Positions are in logical units and the image in device pixels, so both coordinates
            // are scaled; at a ratio of 2 the point (50, 30) is read at (100, 60).
            const QColor pixel = shot.pixelColor(x * shot.devicePixelRatio(), y * shot.devicePixelRatio());
            // The three channel differences are summed and must stay below 24: being off by 7 in
            // each gives 21 and counts as ink, being off by 8 gives 24 and does not. This absorbs
            // small rounding in the drawing.
            inked += qAbs(pixel.red() - ink.red()) + qAbs(pixel.green() - ink.green()) + qAbs(pixel.blue() - ink.blue())
                    < 24
                ? 1
                : 0;
        }
    }
    return inked;
}

// Takes one card through a whole run: first reports, later reports, a search, collapsing and the
// reset. Reports go into the model alone, and the card has to follow by itself, so each change is
// followed by a settle before the view is read.
TEST(IndexingMenuView, RowsFollowTheRunAndTheFilter)
{
    mainwindow::IndexingMenuModel model;
    using S = mainwindow::FileIndexing::Status;
    // Without a title the row shows the file's name from its path, "a.pdf"; the third report
    // brings a title and shows that instead of its address.
    model.report({ QStringLiteral("/docs/a.pdf"), std::nullopt, S::queued });
    model.report({ QStringLiteral("/docs/b.pdf"), std::nullopt, S::beginIndexing });
    model.report({ QStringLiteral("https://x.example"), QStringLiteral("Pricing"), S::indexingDone });
    IndexingMenuView view(model);
    view.resize(420, 320);
    view.show();
    settle();
    QAbstractItemModel* rows = view.list()->model();
    // Asks the list for its model on every call, so the same helper also reads the filtered rows
    // further down.
    const auto cell = [&view](int row, int role) {
        return view.list()->model()->index(row, 0).data(role);
    };
    // Finished files over all files: one of the three reports is done.
    EXPECT_EQ(view.header()->text(), QStringLiteral("Indexing -  1/3"));
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(cell(0, Qt::DisplayRole).toString(), QStringLiteral("a.pdf"));
    EXPECT_EQ(cell(2, Qt::DisplayRole).toString(), QStringLiteral("Pricing"));
    EXPECT_EQ(cell(0, IndexingFilesModel::PercentRole).toInt(), 0);
    EXPECT_EQ(cell(2, IndexingFilesModel::PercentRole).toInt(), 100);
    EXPECT_TRUE(cell(1, IndexingFilesModel::IndexingRole).toBool());
    EXPECT_TRUE(view.isSweeping());

    // What is drawn: the finished file's bar is filled with ink, the queued file's is empty.
    const QImage shot
        = corvane::test::view_checks::checkedShot(&view, artifact(QStringLiteral("main-window-indexing-menu.png")));
    const QColor ink = AssetColor::activeTextLumeno().resolve(CorvaneTheme::isDarkAppearance());
    // Checks the drawing itself and not just the percentage behind it: 0 percent must leave no ink
    // at all, and 100 percent a bar of more than 400 matching pixels.
    EXPECT_EQ(inkedBarPixels(view, shot, 0, ink), 0);
    EXPECT_GT(inkedBarPixels(view, shot, 2, ink), 400);

    // Later reports rewrite their row in place and append new files; the list is never rebuilt.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    // The path is the key of a row: a.pdf is known and rewrites row 0, c.pdf is new and goes to
    // the end. That makes a single dataChanged, for row 0, and no reset, which would lose the
    // scroll position.
    model.report({ QStringLiteral("/docs/a.pdf"), std::nullopt, S::indexingDone });
    model.report({ QStringLiteral("/docs/c.pdf"), std::nullopt, S::queued });
    settle();
    ASSERT_EQ(rows->rowCount(), 4);
    EXPECT_EQ(cell(0, IndexingFilesModel::PercentRole).toInt(), 100);
    EXPECT_EQ(cell(3, Qt::DisplayRole).toString(), QStringLiteral("c.pdf"));
    EXPECT_EQ(view.header()->text(), QStringLiteral("Indexing -  2/4"));
    EXPECT_EQ(resets.size(), 0);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 0);
    EXPECT_GT(inkedBarPixels(view, view.grab().toImage(), 0, ink), 400);

    EXPECT_FALSE(view.clearButton()->isVisible());
    QTest::keyClicks(view.searchField(), QStringLiteral("PRICING"));
    settle();
    ASSERT_EQ(view.list()->model()->rowCount(), 1);
    EXPECT_EQ(cell(0, Qt::DisplayRole).toString(), QStringLiteral("Pricing"));
    // The counts follow the filter too: the one row left is a finished file, hence 1/1 and not
    // 2/4. The search ignores case, as "PRICING" finds "Pricing".
    EXPECT_EQ(view.header()->text(), QStringLiteral("Indexing -  1/1"));
    EXPECT_TRUE(view.clearButton()->isVisible());
    view.clearButton()->click();
    settle();
    EXPECT_EQ(view.list()->model()->rowCount(), 4);
    EXPECT_EQ(view.chevron()->iconName(), QStringLiteral("chevron.down"));
    EXPECT_EQ(view.chevron()->symbolColor(), withOpacity(AssetColor::nonActiveTextLumeno().current(), 0.5));
    // Collapsing leaves the header alone: the search field and the list are hidden and the card's
    // height is capped, so it gives its room back to the layout.
    view.chevron()->click();
    settle();
    EXPECT_EQ(view.chevron()->iconName(), QStringLiteral("chevron.up"));
    EXPECT_FALSE(view.searchField()->isVisible());
    EXPECT_FALSE(view.list()->isVisible());
    EXPECT_LE(view.maximumHeight(), 50);

    model.reset();
    settle();
    EXPECT_EQ(view.list()->model()->rowCount(), 0);
    view.hide();
    EXPECT_FALSE(view.isSweeping()) << "the band stops with the card off screen";
}

TEST(IndexingMenuView, AWaitTheServiceAskedForShowsUnderTheCountsUntilItIsOver)
{
    mainwindow::IndexingMenuModel model;
    using S = mainwindow::FileIndexing::Status;
    model.report({ QStringLiteral("/docs/a.pdf"), std::nullopt, S::beginIndexing });
    IndexingMenuView view(model);
    view.resize(420, 320);
    view.show();
    settle();
    EXPECT_FALSE(view.waitNotice()->isVisible());

    // An hour is far longer than the test runs, so the wait cannot end by itself before the layout
    // is checked. It is the second attempt of three, and the notice gives the hour as 3600
    // seconds.
    model.showWait(RateLimitWait { 2, 3, std::chrono::hours(1) });
    ASSERT_TRUE(async_test::processEventsUntil([&view] { return view.waitNotice()->isVisible(); }));
    settle();
    EXPECT_EQ(view.waitNotice()->text(),
        QStringLiteral("The embedding service asked to wait. Trying again in 3600 seconds (2 of 3)…"));
    EXPECT_EQ(view.header()->text(), QStringLiteral("Indexing -  0/1")) << "the counts stay as they were";
    // Under the counts, above the list, and wrapped inside the card rather than widening it.
    const QRect notice = view.waitNotice()->geometry();
    EXPECT_GE(notice.top(), view.header()->geometry().bottom());
    EXPECT_LE(notice.bottom(), view.list()->geometry().top());
    EXPECT_LE(notice.right(), view.width());
    EXPECT_LE(view.width(), 480);
    const QImage shot = corvane::test::view_checks::checkedShot(
        &view, artifact(QStringLiteral("main-window-indexing-menu-waiting.png")));
    EXPECT_FALSE(shot.isNull());

    model.endRun();
    // Ending the run must take the notice away although the hour is not over.
    ASSERT_TRUE(async_test::processEventsUntil([&view] { return !view.waitNotice()->isVisible(); }));
}

// The band runs on screen on the rows being indexed, wherever the list is scrolled to (a row cut
// by the top edge included), and the rows of finished files stay as they were drawn.
TEST(IndexingMenuView, TheBandMovesOnScreenOnlyOnTheRowsBeingIndexedWhereverTheListIsScrolled)
{
    mainwindow::IndexingMenuModel model;
    using S = mainwindow::FileIndexing::Status;
    // Rows 10 and 11 are indexed and will be in view, row 25 is indexed but out of view, and the
    // rest are finished. Row 12 serves as the finished neighbour that must not be drawn again.
    const QList<int> indexing { 10, 11, 25 };
    for (int i = 0; i < 30; ++i) {
        model.report({ QStringLiteral("/docs/%1.pdf").arg(i), std::nullopt,
            indexing.contains(i) ? S::beginIndexing : S::indexingDone });
    }
    IndexingMenuView view(model);
    view.resize(420, 400);
    view.show();
    settle();
    ASSERT_TRUE(view.isSweeping());
    QListView* list = view.list();
    ASSERT_EQ(list->model()->rowCount(), 30);
    // Row 10 is cut by the top edge, and row 25 is far below the fold.
    const QRect tenth = list->visualRect(list->model()->index(10, 0));
    // The row's top is its distance from the upper edge of the viewport. Scrolling by that much
    // plus a third of its height cuts off the row's upper third and leaves the rest in sight.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + tenth.top() + tenth.height() / 3);
    settle();
    const auto onScreen = [&view, list](int row) {
        const QRect area = list->visualRect(list->model()->index(row, 0)).intersected(list->viewport()->rect());
        const QRect inView(list->viewport()->mapTo(&view, area.topLeft()), area.size());
        // Reads the window as it stands on the screen. A grab of the widget would paint it afresh
        // and show a moving band even if the view never asked for an update of that row.
        return view.screen()->grabWindow(view.winId()).toImage().copy(inView).convertToFormat(QImage::Format_RGB32);
    };
    // These three guard the set-up: if the row heights change so that row 10 is no longer cut or
    // row 12 is no longer fully in view, the test stops here instead of checking the wrong thing.
    ASSERT_GT(list->visualRect(list->model()->index(10, 0)).bottom(), 20) << "row 10 is partly on screen";
    ASSERT_LT(list->visualRect(list->model()->index(10, 0)).top(), 0);
    ASSERT_LT(list->visualRect(list->model()->index(12, 0)).bottom(), list->viewport()->height());

    QList<QImage> before;
    for (const int row : { 10, 11, 12 }) {
        before.append(onScreen(row));
    }
    // The band crosses the track once in a second and a half and is off it part of the time: each
    // row is watched until the band moves there, and the finished row all along.
    bool finishedRowRedrawn = false;
    // Watches one active row until more than 0.5 percent of it differs clearly from its first
    // picture. Row 12 is compared on every round with no tolerance at all, and the flag keeps a
    // single difference for good, so even a brief redraw is caught.
    const auto moves = [&](int row, const QImage& first) {
        return processEventsUntil([&] {
            finishedRowRedrawn
                = finishedRowRedrawn || corvane::test::view_checks::differingShare(onScreen(12), before.at(2), 0) > 0.0;
            return corvane::test::view_checks::differingShare(onScreen(row), first, 24) > 0.005;
        });
    };
    EXPECT_TRUE(moves(10, before.at(0))) << "the band of the row cut by the top edge stands still";
    EXPECT_TRUE(moves(11, before.at(1))) << "the band of the row being indexed stands still";
    // Read last, after both watches, so it covers the whole time during which the bands were
    // moving.
    EXPECT_FALSE(finishedRowRedrawn) << "a finished file's row changed on screen";
}

// The slot creates and removes its card by itself, from the model's reports and from the answer to
// the question whether the shown brain is the one running.
TEST(IndexingCardSlot, ShowsAFreshCardOnlyWhileTheShownBrainsRunHasTakenUpFiles)
{
    mainwindow::IndexingMenuModel model;
    using S = mainwindow::FileIndexing::Status;
    // The slot holds this by reference through the function it is given. Changing the flag tells
    // nobody, so the card appears when the next report makes the slot ask again.
    bool shownBrainRuns = false;
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* slot = new IndexingCardSlot(
        model, [&shownBrainRuns] { return shownBrainRuns; }, &panel);
    layout->addWidget(slot);
    panel.resize(520, 420);
    panel.show();

    // Another brain's run: its files never show in this panel.
    model.report({ QStringLiteral("/docs/a.pdf"), std::nullopt, S::queued });
    settle();
    EXPECT_EQ(slot->card(), nullptr);

    shownBrainRuns = true;
    // Left behind on purpose, as by an earlier card: with this text and the collapsed state kept,
    // the new card would hide both files.
    model.searchText.set(QStringLiteral("left over"));
    model.isExpanded.set(false);
    model.report({ QStringLiteral("/docs/b.pdf"), std::nullopt, S::beginIndexing });
    // Two rows, because the model also holds a.pdf, which was reported while the slot showed
    // nothing.
    ASSERT_TRUE(async_test::processEventsUntil(
        [slot] { return slot->card() && slot->card()->list()->model()->rowCount() == 2; }));
    EXPECT_TRUE(slot->card()->isVisible());
    EXPECT_TRUE(slot->card()->searchField()->isVisible()) << "a new card opens expanded";
    EXPECT_EQ(slot->card()->header()->text(), QStringLiteral("Indexing -  0/2")) << "and without a filter";

    // The run ends: the model is reset and the card goes.
    model.reset();
    ASSERT_TRUE(async_test::processEventsUntil([slot] { return slot->card() == nullptr; }));
    EXPECT_FALSE(slot->isVisible());
}

TEST_F(MainWindowViewTest, TheRouteBarWritesTheRouteBeforeItsActionRuns)
{
    auto view = open(SegmentIcon::workFlow);
    std::optional<SegmentIcon> seen;
    // The action reads the route at the moment it runs. Had the bar called it before writing, it
    // would have seen workFlow, the route the window was opened on.
    TopMenuView bar(view->model(), [&] { seen = view->model().route.get(); });
    QStringList captions;
    for (QPushButton* button : bar.buttons()) {
        captions.append(button->text());
        // None of the four buttons stands for the workFlow route, so none may be checked at the
        // start.
        EXPECT_FALSE(button->isChecked());
    }
    EXPECT_EQ(captions,
        (QStringList {
            QStringLiteral("Home"), QStringLiteral("Brain"), QStringLiteral("Chat"), QStringLiteral("Support") }));
    // The Brain and Chat buttons carry the tips of the brain view and the chat view.
    EXPECT_EQ(attachedTip(bar.buttons().at(1)), chat::InAppTip::BrainTabViewTip);
    EXPECT_EQ(attachedTip(bar.buttons().at(2)), chat::InAppTip::ChatTabViewTip);
    EXPECT_FALSE(attachedTip(bar.buttons().at(0)).has_value());
    bar.buttons().at(2)->click();
    EXPECT_EQ(seen, SegmentIcon::chat);
    EXPECT_TRUE(bar.buttons().at(2)->isChecked());

    QString provider = QStringLiteral("Corvane Offline");
    OfflineModeBadgeView badge(view->model(), [&provider] { return provider; });
    EXPECT_TRUE(badge.isBadgeShown());
    // The badge asks for the provider whenever it is queried, so the new name counts without any
    // signal.
    provider = QStringLiteral("OpenAI");
    EXPECT_FALSE(badge.isBadgeShown());
}

/// The whole window, with a brain selected, banners over an open thread and the indexing card
/// beside it, in the light and the dark look.
QImage shoot(bool dark)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Applied before any widget exists, so the window is built in this look from the start and
    // does not have to restyle itself.
    applyCorvaneTheme(*application, dark);
    FakeBrains brains;
    FakeChat chat;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    defaults->setValue(mainwindow::keys::userRole, QStringLiteral("Writer"));
    defaults->setValue(mainwindow::keys::tourSeen, true);
    const BrainItemNew work = brains.add(QStringLiteral("Work projects"));
    brains.add(QStringLiteral("Recipes")).systemIconBrain = QStringLiteral("book");
    brains.add(QStringLiteral("Travel & maps"));
    brains.counts.insert(*work.brainId, 1500);
    brains.counts.insert(*brains.list.at(1).brainId, 42);
    brains.selectBrain(*work.brainId);
    chat.threadListed = true;
    brains.setBanners({ { QUuid::createUuid(), QStringLiteral("The embedding service refused the key."),
                            LumenoErrorType::error, std::nullopt },
        { QUuid::createUuid(), QStringLiteral("12 files were added to Work projects."), LumenoErrorType::success,
            std::nullopt } });
    // The factory below holds a share of this model, since the card inside the screen refers to
    // it. Being declared before the view, it also outlives the window.
    auto menu = std::make_shared<mainwindow::IndexingMenuModel>();
    using S = mainwindow::FileIndexing::Status;
    // One file in each state, so the picture shows a full bar, a moving band and an empty bar.
    menu->report({ QStringLiteral("/home/me/Work/plan.pdf"), std::nullopt, S::indexingDone });
    menu->report({ QStringLiteral("/home/me/Work/notes.md"), std::nullopt, S::beginIndexing });
    menu->report({ QStringLiteral("/home/me/Work/budget.xlsx"), std::nullopt, S::queued });

    MainWindowModel::Services services;
    services.brains = &brains;
    services.chat = &chat;
    services.defaults = defaults;
    LumenoMainView::Services views;
    views.screens.chatThread = [menu](MainWindowModel&, QWidget* parent) -> QWidget* {
        auto* screen = new QWidget(parent);
        auto* layout = new QVBoxLayout(screen);
        layout->addWidget(stubScreen(QStringLiteral("chatThreadScreen"), screen), 1);
        layout->addWidget(new IndexingMenuView(*menu, screen), 0, Qt::AlignLeft | Qt::AlignBottom);
        return screen;
    };
    LumenoMainView view(std::make_unique<MainWindowModel>(std::move(services), MainWindowModel::Opening {}), views);
    view.resize(LumenoMainView::defaultSize);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    settle();
    const QImage image = corvane::test::view_checks::checkedShot(
        &view, artifact(dark ? QStringLiteral("main-window-dark.png") : QStringLiteral("main-window-light.png")));
    // The backdrop and the card are the theme's colours of this look.
    EXPECT_EQ(view.backdropColor(), AssetColor::LumenoBgColor().resolve(dark));
    return image;
}

TEST(MainWindowLook, LightAndDark)
{
    // Saved before the first shot, because shoot() leaves its theme applied and the dark one comes
    // last. Without the restore the tests that follow would run in the dark look.
    const QPalette before = QApplication::palette();
    const QFont fontBefore = QApplication::font();
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    EXPECT_EQ(light.size(), dark.size());
    // The dark picture must be darker by more than 60 on average, so a window with a few dark
    // parts on a light backdrop does not pass.
    EXPECT_LT(corvane::test::view_checks::meanLightness(dark) + 60, corvane::test::view_checks::meanLightness(light))
        << "the main window reads as light in the dark look";
    QApplication::setPalette(before);
    QApplication::setFont(fontBefore);
}

} // namespace
} // namespace corvane::ui
