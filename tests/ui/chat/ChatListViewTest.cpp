// The thread list screen driven through its model and by clicks, read back from its widgets, with
// screenshots under the build folder ("artifacts/thread-list-*.png").
#include "chat/ThreadListController.h"
#include "platform/AlertService.h"
#include "store/StoreSchemas.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatSearchBar.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/ActionButtons.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include "ViewTestSupport.h"

#include "testing/ThreadsHostDouble.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui {
namespace {

using namespace corvane::chat;

using namespace corvane::ui::viewtest;

// Runs the thread list screen over a real store in a temporary folder and checks what its cards,
// search bar, panels, selection bar and banners show. A test normally adds threads, calls show(),
// which fetches them and builds the view, and then clicks or types, waiting on the event loop
// where the result comes later. Outcomes are read from the widgets, the chat session, the store
// and the scripted alerts. The hover helper stands in for a pointer entering a card: it sets the
// under-mouse flag and sends the enter event, as no real pointer moves.
void hover(QWidget* widget)
{
    widget->setAttribute(Qt::WA_UnderMouse, true);
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(widget, &enter);
}

// Each object is built on the ones before it: store, thread store, list model, thread operations,
// controller, view. The members are declared in that order, so they are also destroyed safely in
// reverse.
class ChatListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        applyCorvaneTheme(*qApp, false);
        // Stops the setup before a store is opened in a folder that could not be created.
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<ObjectStore>(chatStoreDefinition(), chatStoreProfile(), dir.path());
        threads = std::make_unique<ChatThreadStore>(*store);
        list = std::make_unique<ChatListModel>(*threads);
        ChatThreadServices services;
        threadsHost.current = [this]() -> chat::ConversationProvider* {
            return &provider;
        };
        services.host = &threadsHost;
        // Reads clockAhead on every call, so a test can change it between two threads and stamp
        // each with a different lead.
        services.now = [this] {
            return QDateTime::currentDateTimeUtc().addMSecs(clockAhead);
        };
        ops = std::make_unique<ChatThreadOps>(*threads, *list, session, services);
        controller = std::make_unique<ThreadListController>(*ops);
        // Reloads then come as soon as the event loop runs, without a delay to wait out.
        controller->setReloadDelay(std::chrono::milliseconds(0));
    }

    void TearDown() override
    {
        // The view is built on the controller, so it has to go first.
        view.reset();
        controller.reset();
    }

    // Turns start ten minutes before the thread's own date and follow one second apart, which
    // gives them a definite order. For a thread 3 minutes old with two questions they lie 779 and
    // 778 seconds back. Each turn holds a question and an answer, so the card counts two messages
    // for it.
    BrainMessages addThread(const QString& title, int minutesAgo, const QStringList& questions = {})
    {
        BrainMessages thread;
        thread.id = QUuid::createUuid();
        thread.title = title;
        thread.selectedBrain = QStringLiteral("default");
        thread.dateUpdated = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
        threads->insertThread(thread);
        QDateTime at = thread.dateUpdated->addSecs(-600);
        for (const QString& question : questions) {
            chat::MessageRow row;
            row.sendText = question;
            row.responseText = QStringLiteral("An answer.");
            threads->insertTurn(thread, row, at = at.addSecs(1));
        }
        // Expected, not asserted, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(store->viewContext().save().ok());
        return thread;
    }

    // The tweak runs after the defaults are set, so a test can replace any of them, and before the
    // view is built, which is when the environment is handed over. A second call replaces the
    // earlier view.
    void show(std::function<void(ChatListLumenoView::Environment&)> tweak = {})
    {
        // Has to be the brain name that addThread() writes, or the list would fetch none of the
        // test's threads.
        list->fetchBrainMessages(QStringLiteral("default"));
        ChatListLumenoView::Environment environment;
        environment.alerts = &alerts;
        environment.hasSelectedBrain = [] {
            return false;
        };
        if (tweak) {
            tweak(environment);
        }
        view = std::make_unique<ChatListLumenoView>(*controller, environment);
        view->resize(900, 760);
        view->show();
        settle();
    }

    // Gives the titles in the order of the cards, so comparing the result also checks the sorting.
    // The label is found by its object name, which the card must keep.
    QStringList cardTitles() const
    {
        QStringList titles;
        for (ChatThreadCardView* card : view->cards()) {
            titles.append(card->findChild<QLabel*>(QStringLiteral("title"))->text());
        }
        return titles;
    }

    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    void screenshot(const QString& name)
    {
        settle();
        const QImage image = corvane::test::view_checks::checkedShot(view.get(),
            corvane::test::view_checks::artifactPath(QStringLiteral("thread-list-") + name + QStringLiteral(".png")));
        // Ends only this helper when it fails; the calling test goes on.
        ASSERT_FALSE(image.isNull());
    }

    // Declared first so that it is destroyed last: the folder is deleted with it, and the store
    // that keeps its files there must be gone by then.
    QTemporaryDir dir;
    /// How far the clock that stamps new threads runs ahead of the one the list reads.
    qint64 clockAhead = 0;
    RecordingProvider provider;
    // Filled when a thread is opened, which is how the tests see that a click reached its card's
    // thread.
    ChatSessionState session;
    ScriptedAlertService alerts;
    corvane::test::ThreadsHostDouble threadsHost;
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<ChatThreadStore> threads;
    std::unique_ptr<ChatListModel> list;
    std::unique_ptr<ChatThreadOps> ops;
    std::unique_ptr<ThreadListController> controller;
    std::unique_ptr<ChatListLumenoView> view;
};

// A long preview wraps onto its two lines between the title and the message badge, never over them.
TEST_F(ChatListViewTest, ALongPreviewStaysBetweenItsTitleAndBadge)
{
    addThread(QStringLiteral("Quarterly planning"), 3,
        { QStringLiteral(
            "Which of the goals we set for the third quarter slipped from the second one, who owns each of "
            "them now, and what would it take to bring every one of them back on schedule by October?") });
    show();
    settle();
    // Asserted because first() on the next line needs a card.
    ASSERT_EQ(view->cards().size(), 1);
    ChatThreadCardView* card = view->cards().first();
    const QLabel* title = card->findChild<QLabel*>(QStringLiteral("title"));
    const QLabel* preview = card->findChild<QLabel*>(QStringLiteral("preview"));
    const QWidget* badge = card->findChild<QWidget*>(QStringLiteral("messageBadge"));
    ASSERT_TRUE(title && preview && badge);
    EXPECT_LE(title->geometry().bottom(), preview->geometry().top());
    // The badge's position is mapped into the card before it is compared, so the check does not
    // depend on which widget the badge sits in.
    EXPECT_LE(preview->geometry().bottom(), badge->mapTo(card, QPoint(0, 0)).y());
    // At least two text lines high. With a line spacing of 16 the label must measure 32 or more,
    // so a preview cut to a single line fails.
    EXPECT_GE(preview->height(), 2 * QFontMetrics(preview->font()).lineSpacing());
    EXPECT_LE(badge->mapTo(card, QPoint(0, badge->height())).y(), card->height());
    screenshot(QStringLiteral("cards-long-preview"));
}

TEST_F(ChatListViewTest, ShowsOneCardPerThreadAndOpensTheClickedOne)
{
    addThread(QStringLiteral("Quarterly planning"), 3,
        { QStringLiteral("What are the goals for Q3?"), QStringLiteral("Which of them slipped from Q2?\nList them") });
    const BrainMessages travel
        = addThread(QStringLiteral("Trip to Lisbon"), 90, { QStringLiteral("Best time to visit?") });
    // 60 * 26 minutes is 26 hours, which makes this the oldest of the three and puts it last.
    addThread(QStringLiteral("Recipe ideas"), 60 * 26);
    show();

    EXPECT_EQ(cardTitles(),
        (QStringList {
            QStringLiteral("Quarterly planning"), QStringLiteral("Trip to Lisbon"), QStringLiteral("Recipe ideas") }));
    EXPECT_EQ(view->conversationCount()->text(), QStringLiteral("3 conversations"));
    ChatThreadCardView* first = view->cards().first();
    // Two questions with an answer each make four messages. The preview below is the later
    // question, with its line break turned into a space.
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("messageCount"))->text(), QStringLiteral("4 messages"));
    EXPECT_EQ(first->findChild<QLabel*>(QStringLiteral("preview"))->text(),
        QStringLiteral("Which of them slipped from Q2? List them"));
    EXPECT_TRUE(first->findChild<QLabel*>(QStringLiteral("timeAgo"))->text().contains(QStringLiteral("3 min")));
    EXPECT_FALSE(view->bulkBar()->isVisibleTo(view.get()));
    hover(first);
    settle();
    screenshot(QStringLiteral("cards"));

    click(view->cards().at(1));
    // Opening a thread finishes through the event loop, so the session is polled and not read
    // straight after the click.
    ASSERT_TRUE(processEventsUntil([&] { return session.currentUUID == travel.id; }));
    EXPECT_EQ(session.currentTitle, QStringLiteral("Trip to Lisbon"));
    // The session keeps a question and its answer as one row, so this thread has a size of 1 here.
    ASSERT_TRUE(processEventsUntil([&] { return session.messages.size() == 1; }));
    EXPECT_EQ(list->selectedUUID.get(), *travel.id);
}

// The list reloads on its own (a title arrives, a thread is stamped): a reload that comes while a
// card is held down waits for its release, which goes where the press went, so the card the user
// clicked opens and the list is made anew after it.
TEST_F(ChatListViewTest, ACardPressedAsTheListReloadsOpensOnItsRelease)
{
    const BrainMessages planning = addThread(QStringLiteral("Quarterly planning"), 3);
    addThread(QStringLiteral("Trip to Lisbon"), 90);
    show();
    ASSERT_EQ(view->cards().size(), 2);
    // Becomes null if the list deletes the card, so the checks below can still ask about it
    // without touching freed memory.
    QPointer<ChatThreadCardView> pressed = view->cards().first();
    const QPoint at = pressed->rect().center();
    namespace detail = corvane::test::view_checks::detail;
    // Sends only the press. A complete click would be over before the reload could arrive, and the
    // held state is what this test needs.
    ASSERT_TRUE(detail::sendToWindow(pressed, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, 1000));
    ASSERT_TRUE(pressed->isPressed());

    // The window and the global position are taken now, while the card surely exists; the release
    // must not depend on it.
    const QPointer<QWindow> window = view->window()->windowHandle();
    const QPointF global = pressed->mapToGlobal(QPointF(at));
    controller->loadData();
    // Ends on either outcome, the rebuild being put off or the card being replaced, so a wrong
    // result shows in the next check and not as a timeout.
    ASSERT_TRUE(processEventsUntil([&] {
        return view->rebuildsOnRelease() || !view->cards().contains(pressed.data());
    })) << "the reload never came";
    EXPECT_TRUE(view->cards().contains(pressed.data())) << "the list was made anew under the held card";
    // Through the window where the press was, as the pointer's release comes.
    ASSERT_TRUE(window);
    // The release has to carry a later time than the press, so the shared input clock is moved on
    // first.
    detail::inputClock() += 40;
    qt_handleMouseEvent(window, window->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
        QEvent::MouseButtonRelease, Qt::NoModifier, detail::inputClock());

    ASSERT_TRUE(processEventsUntil([&] { return session.currentUUID == planning.id; }));
    EXPECT_EQ(session.currentTitle, QStringLiteral("Quarterly planning"));
    // Both parts are needed: the postponed rebuild is no longer pending, and it really replaced
    // the card that was held.
    EXPECT_TRUE(processEventsUntil([&] {
        return !view->rebuildsOnRelease() && !view->cards().contains(pressed.data());
    })) << "the reload was dropped";
}

// A thread made a moment ago, or stamped by a clock a little ahead, is from now, never "in 0 sec.".
TEST_F(ChatListViewTest, AJustMadeThreadReadsNow)
{
    // Leads in milliseconds, from none up to 90'000, a minute and a half. Each thread is stamped
    // that far in the list's future and must still read "now".
    for (const qint64 ahead : { qint64(0), qint64(400), qint64(2500), qint64(90'000) }) {
        SCOPED_TRACE(ahead);
        clockAhead = ahead;
        ASSERT_TRUE(ops->createThreads(QStringLiteral("Fresh %1").arg(ahead), QUuid::createUuid(), {}, {}));
    }
    addThread(QStringLiteral("Older"), 5);
    show();
    const QList<ChatThreadCardView*> cards = view->cards();
    // Four fresh threads and the older one.
    ASSERT_EQ(cards.size(), 5);
    for (ChatThreadCardView* card : cards) {
        const QString title = card->findChild<QLabel*>(QStringLiteral("title"))->text();
        const QString timeAgo = card->findChild<QLabel*>(QStringLiteral("timeAgo"))->text();
        SCOPED_TRACE(QString(title + QStringLiteral(": ") + timeAgo).toStdString());
        // The older thread guards the other side: a card that always said "now" would fail on "5
        // min. ago".
        EXPECT_EQ(timeAgo, title == QStringLiteral("Older") ? QStringLiteral("5 min. ago") : QStringLiteral("now"));
    }
}

// A list left open follows the clock: a card's time since its thread's last update is written
// again while the list shows, with nothing about the thread changing.
TEST_F(ChatListViewTest, ACardsTimeKeepsUpWithTheClockWhileTheListShows)
{
    // Built by hand because addThread() takes whole minutes, and this thread must be 55 seconds
    // old.
    BrainMessages thread;
    thread.id = QUuid::createUuid();
    thread.title = QStringLiteral("Just before");
    thread.selectedBrain = QStringLiteral("default");
    // Just under a minute old: a few seconds after the list shows, the words change unit.
    thread.dateUpdated = QDateTime::currentDateTimeUtc().addSecs(-55);
    threads->insertThread(thread);
    ASSERT_TRUE(store->viewContext().save().ok());
    show();
    ASSERT_EQ(view->cards().size(), 1);
    // The same label is read before and after the wait, so its text is expected to change in
    // place.
    const QLabel* ago = view->cards().first()->findChild<QLabel*>(QStringLiteral("timeAgo"));
    ASSERT_TRUE(ago->text().endsWith(QStringLiteral(" sec. ago"))) << ago->text().toStdString();
    // The thread needs about five more seconds to reach a full minute, so this wait really takes
    // that long and needs a limit above it.
    EXPECT_TRUE(processEventsUntil([&] { return ago->text() == u"1 min. ago"; })) << ago->text().toStdString();
}

TEST_F(ChatListViewTest, SearchNarrowsTheCardsAndClearingBringsThemBack)
{
    // Upper and mixed case on purpose: the search below types "plan" in lower case and must find
    // both this title and the third one.
    addThread(QStringLiteral("Quarterly PLAN"), 1);
    addThread(QStringLiteral("Trip to Lisbon"), 2);
    addThread(QStringLiteral("Plan the garden"), 3);
    show();
    QSignalSpy reports(view->searchBar(), &ChatSearchBarLumenoView::searchTextChanged);

    QTest::keyClicks(view->searchBar()->field(), QStringLiteral("plan"));
    settle();
    // Four keys typed, four reports: the bar reports every change and does not gather them.
    EXPECT_EQ(reports.count(), 4);
    EXPECT_EQ(cardTitles(), (QStringList { QStringLiteral("Quarterly PLAN"), QStringLiteral("Plan the garden") }));
    EXPECT_EQ(view->conversationCount()->text(), QStringLiteral("2 conversations"));
    EXPECT_TRUE(view->searchBar()->clearButton()->isVisibleTo(view->searchBar()));
    EXPECT_FALSE(view->searchBar()->shortcutHint()->isVisibleTo(view->searchBar()));
    screenshot(QStringLiteral("search"));

    // Typed after the text already there, so the search is now "planzzz". It finds nothing, and
    // the suggested questions must stay away, since they belong to a list with no threads and not
    // to a search without a match.
    QTest::keyClicks(view->searchBar()->field(), QStringLiteral("zzz"));
    settle();
    EXPECT_TRUE(view->cards().isEmpty());
    EXPECT_TRUE(view->questionButtons().isEmpty());

    reports.clear();
    view->searchBar()->clearButton()->click();
    settle();
    // Clearing reports twice in this bar, while the plain bar tested further down reports once.
    EXPECT_EQ(reports.count(), 2);
    EXPECT_EQ(view->cards().size(), 3);
    EXPECT_TRUE(view->searchBar()->shortcutHint()->isVisibleTo(view->searchBar()));
}

TEST_F(ChatListViewTest, CtrlKFocusesTheSearchField)
{
    addThread(QStringLiteral("a"), 1);
    show();
    view->activateWindow();
    // Focus starts in the composer, so the shortcut has to move it; the key is sent to the view
    // and not to the field.
    view->composer()->setFocus();
    settle();
    QTest::keyClick(view.get(), Qt::Key_K, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(view->searchBar()->isTextFieldFocused());
}

TEST_F(ChatListViewTest, EscapeClosesTheSettingsPanelFirstThenTheKnowledgeBase)
{
    show();
    view->setRightToggleOn(true);
    view->setKnowledgeBaseVisible(true);
    view->activateWindow();
    view->searchBar()->field()->setFocus();
    // Each Escape closes one thing: the first takes the settings, the second the knowledge base,
    // and the third finds both closed and must not open either again.
    QTest::keyClick(view->searchBar()->field(), Qt::Key_Escape);
    EXPECT_FALSE(view->isRightToggleOn());
    EXPECT_TRUE(view->isKnowledgeBaseVisible());
    QTest::keyClick(view->searchBar()->field(), Qt::Key_Escape);
    EXPECT_FALSE(view->isKnowledgeBaseVisible());
    QTest::keyClick(view->searchBar()->field(), Qt::Key_Escape);
    EXPECT_FALSE(view->isRightToggleOn());
    EXPECT_FALSE(view->isKnowledgeBaseVisible());
}

TEST_F(ChatListViewTest, MultiSelectDeletesTheTickedThreadsAfterConfirmation)
{
    const BrainMessages a = addThread(QStringLiteral("Quarterly planning"), 1);
    const BrainMessages b = addThread(QStringLiteral("Trip to Lisbon"), 2);
    const BrainMessages c = addThread(QStringLiteral("Recipe ideas"), 3);
    show();

    click(view->selectButton());
    settle();
    EXPECT_TRUE(view->bulkBar()->isVisibleTo(view.get()));
    EXPECT_EQ(view->selectButton()->text(), QStringLiteral("Cancel"));
    // With nothing ticked there is nothing to delete, so the button stays off until the first card
    // is ticked.
    EXPECT_FALSE(view->deleteAllButton()->isEnabled());
    click(view->cards().at(0));
    settle();
    // The cards are asked for again after every settle, since the list may replace its card
    // widgets on a change.
    click(view->cards().at(2));
    settle();
    EXPECT_EQ(view->selectAllButton()->text(), QStringLiteral("2 selected"));
    EXPECT_TRUE(view->deleteAllButton()->isEnabled());
    EXPECT_TRUE(view->cards().at(0)->isChecked());
    EXPECT_FALSE(view->cards().at(1)->isChecked());
    // The ticked card is marked by its border width as well as by its checked state.
    EXPECT_DOUBLE_EQ(view->cards().at(0)->borderWidth(), 1.5);
    // No trash and no menu while selecting.
    hover(view->cards().at(1));
    EXPECT_FALSE(view->cards().at(1)->trashButton()->isVisibleTo(view->cards().at(1)));
    QMenu* emptyMenu = view->cards().at(1)->makeContextMenu();
    EXPECT_TRUE(emptyMenu->actions().isEmpty());
    // The test asked for this menu itself and never shows it, so it deletes it here.
    delete emptyMenu;
    screenshot(QStringLiteral("select"));

    // A click on a card in select mode ticks it and never opens it.
    EXPECT_FALSE(session.currentUUID.has_value());
    // The answer has to be queued before the click, as the question is asked in response to it.
    alerts.setNextAnswer(QStringLiteral("Delete"));
    click(view->deleteAllButton());
    ASSERT_TRUE(processEventsUntil([&] { return view->cards().size() == 1; }));
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().first().title, QStringLiteral("Delete 2 conversations?"));
    EXPECT_EQ(cardTitles(), QStringList { QStringLiteral("Trip to Lisbon") });
    // The lookup itself succeeds for a deleted thread and holds no value, so the inner optional is
    // what is checked. The thread that was not ticked must still be found.
    EXPECT_FALSE(threads->threadById(*a.id)->has_value());
    EXPECT_TRUE(threads->threadById(*b.id)->has_value());
    EXPECT_FALSE(threads->threadById(*c.id)->has_value());
    EXPECT_FALSE(controller->isSelectMode());
    EXPECT_EQ(view->selectButton()->text(), QStringLiteral("Select"));
}

TEST_F(ChatListViewTest, SelectAllTicksEveryVisibleCardAndCancelLeavesThemAll)
{
    addThread(QStringLiteral("one"), 1);
    addThread(QStringLiteral("two"), 2);
    show();
    click(view->selectButton());
    settle();
    click(view->selectAllButton());
    settle();
    EXPECT_EQ(view->selectAllButton()->text(), QStringLiteral("2 selected"));
    // Refusing must keep both the threads and the ticks. The ticks are proved by the next press of
    // the select-all button: it goes from all to none and reads "0 selected".
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    click(view->deleteAllButton());
    settle();
    EXPECT_EQ(view->cards().size(), 2);
    click(view->selectAllButton());
    settle();
    EXPECT_EQ(view->selectAllButton()->text(), QStringLiteral("0 selected"));
    // In select mode this same button reads "Cancel", and pressing it leaves the mode.
    click(view->selectButton());
    settle();
    EXPECT_FALSE(view->bulkBar()->isVisibleTo(view.get()));
}

TEST_F(ChatListViewTest, CardTrashAndMenuAskBeforeTheyAct)
{
    const BrainMessages thread = addThread(QStringLiteral("Keep me?"), 1, { QStringLiteral("q") });
    show();
    ChatThreadCardView* card = view->cards().first();
    EXPECT_FALSE(card->trashButton()->isVisibleTo(card));
    // The trash button appears only under the pointer, so the card is hovered before the button is
    // used.
    hover(card);
    EXPECT_TRUE(card->trashButton()->isVisibleTo(card));

    alerts.setNextAnswer(QStringLiteral("Cancel"));
    card->trashButton()->click();
    settle();
    EXPECT_TRUE(threads->threadById(*thread.id)->has_value());

    // The menu belongs to the card, which the list replaces after the clear.
    QMenu* menu = card->makeContextMenu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().at(0)->text(), QStringLiteral("Clear All Messages"));
    alerts.setNextAnswer(QStringLiteral("Clear"));
    menu->actions().at(0)->trigger();
    // The list may be empty for a moment while its cards are replaced, so that is checked before
    // first() is called.
    ASSERT_TRUE(processEventsUntil([&] {
        return !view->cards().isEmpty()
            && view->cards().first()->findChild<QLabel*>(QStringLiteral("messageCount"))->text()
            == QStringLiteral("0 messages");
    }));
    // Position 1, because the refused deletion above was recorded as question 0.
    EXPECT_EQ(alerts.questions().at(1).title, QStringLiteral("Clear all messages?"));

    alerts.setNextAnswer(QStringLiteral("Delete"));
    // Uses the card now in the list; the pointer taken at the start belongs to a card that has
    // since been replaced.
    view->cards().first()->confirmDelete();
    ASSERT_TRUE(processEventsUntil([&] { return view->cards().isEmpty(); }));
    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Delete this chat?"));
    EXPECT_FALSE(threads->threadById(*thread.id)->has_value());
}

TEST_F(ChatListViewTest, EmptyListSuggestsQuestionsThatStartAChat)
{
    show();
    ASSERT_TRUE(view->cards().isEmpty());
    const QList<HoverButton*> questions = view->questionButtons();
    ASSERT_EQ(questions.size(), 4);
    // With no threads there is nothing to select, so the selection header is hidden along with the
    // cards.
    EXPECT_FALSE(view->selectionHeader()->isVisibleTo(view.get()));
    const QWidget* empty = view->findChild<QWidget*>(QStringLiteral("emptyState"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(attachedTip(empty), chat::InAppTip::StartNewChatTip);
    EXPECT_EQ(chat::inAppTip::arrowEdge(chat::InAppTip::StartNewChatTip), chat::TipArrowEdge::top);
    screenshot(QStringLiteral("empty"));
    QSignalSpy sent(view.get(), &ChatListLumenoView::sendMessageRequested);
    click(questions.at(1));
    ASSERT_EQ(sent.count(), 1);
    // The signal must carry the text of the clicked question, the second one, exactly as the
    // button shows it.
    EXPECT_EQ(sent.first().first().toString(), questions.at(1)->text());
}

TEST_F(ChatListViewTest, OlderThreadsAreOneClickAway)
{
    for (int i = 0; i < 55; ++i) {
        // Ages from 1 to 55 minutes, no two alike, so it is certain which threads count as the
        // older ones.
        addThread(QStringLiteral("Thread %1").arg(i), i + 1);
    }
    show();
    EXPECT_EQ(view->cards().size(), 50);
    // Counts the conversations loaded so far, not the 55 in the store. One click loads the other
    // five, and the button is then removed, not just hidden.
    EXPECT_EQ(view->conversationCount()->text(), QStringLiteral("50 conversations"));
    ASSERT_NE(view->olderButton(), nullptr);
    click(view->olderButton());
    ASSERT_TRUE(processEventsUntil([&] { return view->cards().size() == 55; }));
    EXPECT_EQ(view->olderButton(), nullptr);
}

TEST(ChatSearchBarTest, PlainBarReportsOnceOnClearAndHasNoHint)
{
    ChatSearchBarView bar;
    bar.resize(300, 40);
    bar.show();
    QSignalSpy reports(&bar, &ChatSearchBarLumenoView::searchTextChanged);
    // Two spaces count as text: the change is reported and the clear button appears, so the bar
    // does not trim its input.
    bar.setSearchText(QStringLiteral("  "));
    EXPECT_EQ(reports.count(), 1);
    EXPECT_TRUE(bar.clearButton()->isVisibleTo(&bar));
    EXPECT_EQ(bar.shortcutHint(), nullptr);
    EXPECT_EQ(bar.field()->placeholderText(), QStringLiteral("Search"));
    reports.clear();
    bar.clearButton()->click();
    // A single report, unlike the list's own bar, which reports twice when it is cleared.
    EXPECT_EQ(reports.count(), 1);
    EXPECT_TRUE(bar.searchText().isEmpty());
}

TEST_F(ChatListViewTest, TheKnowledgeBaseButtonShowsOnlyWithABrainWhileThePanelIsAway)
{
    show();
    EXPECT_FALSE(view->knowledgeBaseButton()->isVisibleTo(view.get()));
    // Removes the first view before one is built with a selected brain.
    view.reset();

    show([](ChatListLumenoView::Environment& environment) {
        environment.hasSelectedBrain = [] {
            return true;
        };
    });
    ASSERT_TRUE(view->knowledgeBaseButton()->isVisibleTo(view.get()));
    QSignalSpy toggled(view.get(), &ChatListLumenoView::knowledgeBaseVisibleChanged);
    // Opened first so that the button's click can be seen to close it.
    view->setRightToggleOn(true);
    click(view->knowledgeBaseButton());
    EXPECT_TRUE(view->isKnowledgeBaseVisible());
    EXPECT_FALSE(view->isRightToggleOn()) << "one panel at a time";
    EXPECT_FALSE(view->knowledgeBaseButton()->isVisibleTo(view.get())) << "offered while the panel shows";
    view->setKnowledgeBaseVisible(false);
    EXPECT_TRUE(view->knowledgeBaseButton()->isVisibleTo(view.get())) << "the closed panel is offered again";
    // One signal for opening and one for closing. Changing the settings panel in between sends
    // none of these.
    EXPECT_EQ(toggled.size(), 2);
}

/// Provider checks that answer from a table and count what they were asked.
class TableCheckers : public ReadinessCheckers
{
public:
    QCoro::Task<std::optional<QString>> brainFiles(QString) override { co_return std::nullopt; }
    // A provider without an entry yields an empty optional, which means nothing is wrong with it.
    // The question is noted before the answer is given.
    QCoro::Task<std::optional<QString>> chatProvider(QString provider) override
    {
        chatAsked.append(provider);
        co_return verdicts.value(provider);
    }
    // Answers from the same table by provider alone; the model is only recorded, as in
    // "VoyageAI/voyage-3".
    QCoro::Task<std::optional<QString>> embeddingProvider(QString provider, QString model) override
    {
        embeddingAsked.append(provider + u'/' + model);
        co_return verdicts.value(provider);
    }
    // Knows two names only, so the tests can use any other as an unknown provider.
    bool isKnownProvider(const QString& provider) const override
    {
        return provider == u"OpenAI" || provider == u"VoyageAI";
    }

    QHash<QString, std::optional<QString>> verdicts;
    QStringList chatAsked;
    QStringList embeddingAsked;
};

TEST_F(ChatListViewTest, ProviderProblemsShowAsBannersAboveTheComposer)
{
    // Shared with the view, so the test can change the verdicts later while the view goes on
    // asking the same object.
    auto checkers = std::make_shared<TableCheckers>();
    checkers->verdicts.insert(QStringLiteral("OpenAI"), QStringLiteral("Your OpenAI API key is missing."));
    checkers->verdicts.insert(QStringLiteral("VoyageAI"), QStringLiteral("VoyageAI rejected the API key."));
    session.currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    session.selectedBrain = QStringLiteral("Research");
    addThread(QStringLiteral("Budget review"), 5);
    show([&](ChatListLumenoView::Environment& environment) {
        environment.checkers = checkers;
        environment.selectedBrainRecord = [] {
            return std::optional<SelectedBrainRecord>(
                SelectedBrainRecord { QStringLiteral("VoyageAI"), QStringLiteral("voyage-3") });
        };
    });

    // The two checks are coroutines that finish separately, so the wait is for both messages.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        return view->chatKeyBanner()->message() == u"Your OpenAI API key is missing."
            && view->embeddingBanner()->message() == u"VoyageAI rejected the API key.";
    }));
    // Exactly one entry: showing the list asks about the brain's own provider and model, and asks
    // once.
    EXPECT_EQ(checkers->embeddingAsked, QStringList { QStringLiteral("VoyageAI/voyage-3") });
    EXPECT_TRUE(view->chatKeyBanner()->isVisibleTo(view.get()));
    // Both positions are mapped into the view, so the comparison holds whatever widgets lie in
    // between.
    EXPECT_LT(view->embeddingBanner()->mapTo(view.get(), QPoint()).y(),
        view->findChild<QWidget*>(QStringLiteral("composer"))->mapTo(view.get(), QPoint()).y());
    screenshot(QStringLiteral("provider-banners"));

    // The banners take the new appearance's colours when it changes while they are shown.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    applyCorvaneTheme(*application, true);
    for (ReadinessBanner* banner : { view->chatKeyBanner(), view->embeddingBanner() }) {
        auto* text = banner->findChild<QLabel*>(QStringLiteral("bannerMessage"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->palette().color(QPalette::WindowText), AssetColor::activeTextLumeno().dark)
            << banner->message().toStdString();
    }
    screenshot(QStringLiteral("provider-banners-dark"));
    applyCorvaneTheme(*application, false);
    EXPECT_EQ(view->embeddingBanner()
                  ->findChild<QLabel*>(QStringLiteral("bannerMessage"))
                  ->palette()
                  .color(QPalette::WindowText),
        AssetColor::activeTextLumeno().light);

    // A check that finds nothing wrong clears its banner; dismissing clears the other.
    checkers->verdicts.insert(QStringLiteral("VoyageAI"), std::nullopt);
    // Changing the table does not reach the view on its own; the banner goes only once the check
    // is run again.
    view->validateEmbeddingAPIKey();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !view->embeddingBanner()->isVisibleTo(view.get()); }));
    view->chatKeyBanner()->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !view->chatKeyBanner()->isVisibleTo(view.get()); }));
}

TEST_F(ChatListViewTest, TheEmbeddingBannerRetriesLeftOfItsCloseButtonAndClosingEndsIt)
{
    auto checkers = std::make_shared<TableCheckers>();
    checkers->verdicts.insert(QStringLiteral("VoyageAI"), QStringLiteral("VoyageAI rejected the API key."));
    session.currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    session.selectedBrain = QStringLiteral("Research");
    show([&](ChatListLumenoView::Environment& environment) {
        environment.checkers = checkers;
        environment.selectedBrainRecord = [] {
            return std::optional<SelectedBrainRecord>(
                SelectedBrainRecord { QStringLiteral("VoyageAI"), QStringLiteral("voyage-3") });
        };
    });
    ReadinessBanner* banner = view->embeddingBanner();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return banner->message() == u"VoyageAI rejected the API key."; }));
    QAbstractButton* retry = banner->actionButton();
    QAbstractButton* close = banner->findChild<QAbstractButton*>();
    // The close button is found as the banner's first button, so this makes sure that the lookup
    // did not return the retry button.
    ASSERT_TRUE(retry && close && retry != close);
    EXPECT_TRUE(retry->isVisible());
    EXPECT_EQ(retry->text(), QStringLiteral("Retry"));
    EXPECT_LT(retry->mapTo(banner, QPoint()).x(), close->mapTo(banner, QPoint()).x());

    // A different problem, not the same one again, so the new text proves that a second check was
    // made.
    checkers->verdicts.insert(QStringLiteral("VoyageAI"), QStringLiteral("VoyageAI is over its rate limit."));
    retry->click();
    ASSERT_TRUE(
        async_test::processEventsUntil([&] { return banner->message() == u"VoyageAI is over its rate limit."; }));
    // One question when the list was shown and one from the retry.
    EXPECT_EQ(checkers->embeddingAsked.size(), 2);
    EXPECT_FALSE(retry->isEnabled()) << "Retry rests a moment after its answer";
    EXPECT_TRUE(banner->isSpinning()) << "its symbol turns meanwhile";
    EXPECT_TRUE(banner->warningSign()->isVisible());
    screenshot(QStringLiteral("embedding-banner-retry"));
    // The rest ends by itself, and the spinning symbol has to stop with it.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return retry->isEnabled(); }));
    EXPECT_FALSE(banner->isSpinning());

    close->click();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !banner->isVisibleTo(view.get()); }));
    // Closing also empties the message, so the banner is not merely hidden with its old text.
    EXPECT_EQ(banner->message(), QString());
}

TEST_F(ChatListViewTest, NothingIsCheckedWhereThereIsNothingToCheck)
{
    // Each row pairs a chat provider and a brain with the checks they must cause. An unknown chat
    // provider skips only the chat check. The embedding check needs a record with a known
    // provider: no record, no provider or "Nope" skips it, while a record without a model is still
    // checked. "xautoNotes" is skipped even with a record, and "XAUTO" is not.
    const struct
    {
        const char* chatProvider;
        const char* sessionBrain;
        std::optional<SelectedBrainRecord> record;
        bool chatChecked;
        bool embeddingChecked;
    } cases[] = {
        { "NoSuchProvider", "Research", SelectedBrainRecord { QStringLiteral("VoyageAI"), std::nullopt }, false, true },
        // A brain called "default" has a record like any brain; the general chat has none.
        { "OpenAI", "default", SelectedBrainRecord { QStringLiteral("VoyageAI"), std::nullopt }, true, true },
        { "OpenAI", "default", std::nullopt, true, false },
        { "OpenAI", "xautoNotes", SelectedBrainRecord { QStringLiteral("VoyageAI"), std::nullopt }, true, false },
        { "OpenAI", "XAUTO", SelectedBrainRecord { QStringLiteral("VoyageAI"), std::nullopt }, true, true },
        { "OpenAI", "Research", std::nullopt, true, false },
        { "OpenAI", "Research", SelectedBrainRecord { std::nullopt, QStringLiteral("m") }, true, false },
        { "OpenAI", "Research", SelectedBrainRecord { QStringLiteral("Nope"), QStringLiteral("m") }, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chatProvider) + " / " + c.sessionBrain);
        // New for every case, so the lists of asked providers start out empty.
        auto checkers = std::make_shared<TableCheckers>();
        // Both providers are given a problem, so any check that runs must leave a message in its
        // banner.
        checkers->verdicts.insert(QStringLiteral("OpenAI"), QStringLiteral("chat problem"));
        checkers->verdicts.insert(QStringLiteral("VoyageAI"), QStringLiteral("embedding problem"));
        session.currentModel = ModelPreference { QLatin1String(c.chatProvider), QStringLiteral("model") };
        session.selectedBrain = QLatin1String(c.sessionBrain);
        show([&](ChatListLumenoView::Environment& environment) {
            environment.checkers = checkers;
            // The record is copied into the callback, which therefore does not depend on the
            // loop's table row.
            environment.selectedBrainRecord = [record = c.record] {
                return record;
            };
        });
        ASSERT_TRUE(async_test::processEventsUntil([&] {
            return view->chatKeyBanner()->message() == (c.chatChecked ? QStringLiteral("chat problem") : QString())
                && view->embeddingBanner()->message()
                == (c.embeddingChecked ? QStringLiteral("embedding problem") : QString());
        }));
        // An empty banner could also come from a check that found no problem, so the recorded
        // questions confirm that none was asked.
        EXPECT_EQ(checkers->chatAsked.isEmpty(), !c.chatChecked);
        EXPECT_EQ(checkers->embeddingAsked.isEmpty(), !c.embeddingChecked);
        // Each case ends with its view, so no banner or running check carries over into the next
        // one.
        view.reset();
    }
}

} // namespace
} // namespace corvane::ui
