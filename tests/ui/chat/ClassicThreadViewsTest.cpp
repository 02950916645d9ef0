// The classic sidebar, its header and bottom bar, driven by clicks and keys, with a
// screenshot ("artifacts/thread-sidebar.png").
#include "ui/chat/ClassicThreadViews.h"
#include "chat/ThreadListController.h"
#include "platform/AlertService.h"
#include "store/StoreSchemas.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/kit/ActionButtons.h"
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
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace corvane::ui {
namespace {

using namespace corvane::chat;

using namespace corvane::ui::viewtest;

// Shared fixture that runs the real store, list model and thread operations against a temporary
// directory, with doubles for the host, the provider and the alerts. A test adds its threads
// first, then calls showSidebar, which selects a brain, fetches its list and builds the widgets.
// Clicks and keys then go to the widgets, and the results are read back from three places: the
// rows, the session and the store. Changes may arrive through the event loop, so checks on them
// wait with processEventsUntil rather than reading at once.
class ClassicThreadViewsTest : public ::testing::Test
{
protected:
    // Builds from the bottom up because each object is constructed from the previous ones: the
    // store on the directory, the thread store on the store, the list on the thread store, and the
    // operations on both plus the session. The host and the brain hook must be set here, before
    // showSidebar hands the operations and hooks to the widgets.
    void SetUp() override
    {
        applyCorvaneTheme(*qApp, false);
        store = std::make_unique<ObjectStore>(chatStoreDefinition(), chatStoreProfile(), dir.path());
        threads = std::make_unique<ChatThreadStore>(*store);
        list = std::make_unique<ChatListModel>(*threads);
        ChatThreadServices services;
        threadsHost.current = [this]() -> chat::ConversationProvider* {
            return &provider;
        };
        services.host = &threadsHost;
        ops = std::make_unique<ChatThreadOps>(*threads, *list, session, services);
        hooks.loadBrainItem = [this](const QString& brain) {
            loadedBrains.append(brain);
        };
    }

    // Stores one thread with the given number of turns and returns the record, whose id the tests
    // use for later lookups. Call it before showSidebar, since the list is fetched there.
    BrainMessages addThread(const QString& brain, const QString& title, int minutesAgo, int turns = 0)
    {
        BrainMessages thread;
        thread.id = QUuid::createUuid();
        thread.title = title;
        thread.selectedBrain = brain;
        // The age decides the row order that tests index into, newest first: a thread 1 minute old
        // becomes row 0 and one 2 minutes old row 1. Equal ages would leave that order open.
        thread.dateUpdated = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
        threads->insertThread(thread);
        for (int i = 0; i < turns; ++i) {
            chat::MessageRow row;
            row.sendText = QStringLiteral("q%1").arg(i);
            // Each turn is dated one second after the one before, so no two turns of a thread
            // share a timestamp.
            threads->insertTurn(thread, row, QDateTime::currentDateTimeUtc().addSecs(i));
        }
        // The save has to succeed for the later reads to mean anything, but as an EXPECT it
        // records the failure and still returns the thread.
        EXPECT_TRUE(store->viewContext().save().ok());
        return thread;
    }

    // Selects the brain and fetches its threads before any widget exists, so header and sidebar
    // start from a filled list. The closing settle lets layout and pending events finish, so rows
    // can be indexed as soon as this returns.
    void showSidebar(const QString& brain)
    {
        session.selectedBrain = brain;
        list->fetchBrainMessages(brain);
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        header = new ThreadHeaderView(*ops, &alerts, hooks, window.get());
        // The order matters to the brain menu test, which steps down from "default" to "Work" and
        // then to "Research".
        header->setBrains({ QStringLiteral("default"), QStringLiteral("Work"), QStringLiteral("Research") });
        column->addWidget(header);
        sidebar = new LeftSidebarChatTitles(*ops, &alerts, hooks, window.get());
        column->addWidget(sidebar, 1);
        bottom = new ThreadBottomView(window.get());
        column->addWidget(bottom);
        window->resize(280, 520);
        window->show();
        settle();
    }

    QStringList rowTitles() const
    {
        QStringList titles;
        for (ThreadView* row : sidebar->rows()) {
            titles.append(row->displayedTitle());
        }
        return titles;
    }

    // Members are destroyed in reverse order, so the directory outlives the store that works in
    // it, and the window with its widgets goes before the operations, hooks and session they were
    // given.
    QTemporaryDir dir;
    RecordingProvider provider;
    ChatSessionState session;
    ScriptedAlertService alerts;
    ClassicThreadHooks hooks;
    QStringList loadedBrains;
    corvane::test::ThreadsHostDouble threadsHost;
    std::unique_ptr<ObjectStore> store;
    std::unique_ptr<ChatThreadStore> threads;
    std::unique_ptr<ChatListModel> list;
    std::unique_ptr<ChatThreadOps> ops;
    std::unique_ptr<QWidget> window;
    // These three are children of the window, which deletes them. They stay null until showSidebar
    // has run.
    ThreadHeaderView* header = nullptr;
    LeftSidebarChatTitles* sidebar = nullptr;
    ThreadBottomView* bottom = nullptr;
};

TEST_F(ClassicThreadViewsTest, SidebarListsTheSessionsThreadsAndOpensTheClickedOne)
{
    addThread(QStringLiteral("default"), QStringLiteral("   A title that is far longer than twenty-five"), 1);
    const BrainMessages automatic = addThread(QStringLiteral("xauto_mail"), QStringLiteral("Mail digest"), 2, 1);
    const BrainMessages work = addThread(QStringLiteral("Work"), QStringLiteral("Work thread"), 3, 1);
    addThread(QStringLiteral("Default"), QStringLiteral("Capital default"), 4);
    showSidebar(QStringLiteral("default"));

    // The first title shows the order of the two steps: the raw text is cut to 25 characters,
    // three spaces plus 22 letters and blanks, and then trimmed, which leaves "A title that is far
    // lo". The "xauto_mail" thread is listed under "default", while "Work" is not, and neither is
    // "Default", so the match is case-sensitive.
    EXPECT_EQ(rowTitles(), (QStringList { QStringLiteral("A title that is far lo"), QStringLiteral("Mail digest") }));
    EXPECT_EQ(sidebar->rows().at(0)->toolTip(), QStringLiteral("   A title that is far longer than twenty-five"));
    EXPECT_FALSE(sidebar->rows().at(0)->showsPaperclip());
    EXPECT_TRUE(sidebar->rows().at(1)->showsPaperclip());
    // Marks the second thread as streaming in the session alone. The spinner is read with no event
    // processing in between, so the row must look the state up when asked.
    session.activeStreamingMessages.insert(*automatic.id, chat::MessageRow {});
    EXPECT_TRUE(sidebar->rows().at(1)->showsSpinner());
    EXPECT_FALSE(sidebar->rows().at(0)->showsSpinner());
    session.activeStreamingMessages.clear();

    QTest::mouseClick(sidebar->rows().at(1), Qt::LeftButton);
    ASSERT_TRUE(
        processEventsUntil([&] { return session.currentUUID == automatic.id && session.messages.size() == 1; }));
    EXPECT_EQ(session.selectedBrain, QStringLiteral("xauto_mail"));
    EXPECT_TRUE(sidebar->rows().at(1)->isHighlighted());
    EXPECT_FALSE(sidebar->rows().at(0)->isHighlighted());
    EXPECT_EQ(loadedBrains, QStringList { QStringLiteral("xauto_mail") });
    EXPECT_EQ(sidebar->brainsLocal(), QStringList { QStringLiteral("xauto_mail") });
    // Opening the thread moved the session to "xauto_mail", yet the header keeps showing
    // "default".
    EXPECT_EQ(header->menuTitle(), QStringLiteral("default"));

    const QDir artifacts(QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts"));
    QDir().mkpath(artifacts.path());
    settle();
    corvane::test::view_checks::checkedShot(window.get(), artifacts.filePath(QStringLiteral("thread-sidebar.png")));
    Q_UNUSED(work);
}

// "Clear All" acts on the row whose menu was used, not on the open thread, and only when confirmed.
TEST_F(ClassicThreadViewsTest, ClearAllActsOnTheRowsOwnThreadAfterConfirmation)
{
    const BrainMessages open = addThread(QStringLiteral("default"), QStringLiteral("Open"), 1, 2);
    const BrainMessages other = addThread(QStringLiteral("default"), QStringLiteral("Other"), 2, 2);
    showSidebar(QStringLiteral("default"));
    // Makes the first thread the open one without a click, so the row used below differs from the
    // open thread.
    session.currentUUID = open.id;
    ThreadView* otherRow = sidebar->rows().at(1);
    ASSERT_EQ(otherRow->row().origID, other.id);

    alerts.setNextAnswer(QStringLiteral("Cancel"));
    otherRow->confirmClearAll();
    // Gives a wrongly started deletion time to run; without it the count of 2 could be read too
    // early and pass by accident.
    settle();
    EXPECT_EQ(threads->messages(*threads->threadById(*other.id).value()).value().size(), 2);

    alerts.setNextAnswer(QStringLiteral("Clear"));
    // Takes the row from the sidebar again, so the test does not rely on the earlier widget having
    // survived the events processed since.
    sidebar->rows().at(1)->confirmClearAll();
    ASSERT_TRUE(
        processEventsUntil([&] { return threads->messages(**threads->threadById(*other.id)).value().isEmpty(); }));
    EXPECT_EQ(threads->messages(**threads->threadById(*open.id)).value().size(), 2);
    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Clear all messages?"));
}

TEST_F(ClassicThreadViewsTest, EditStoresTheTypedTitleOfTheRowsThread)
{
    addThread(QStringLiteral("default"), QStringLiteral("Open"), 1);
    const BrainMessages renamed = addThread(QStringLiteral("default"), QStringLiteral("Old title"), 2);
    showSidebar(QStringLiteral("default"));
    ThreadView* row = sidebar->rows().at(1);
    QMenu* menu = row->makeContextMenu();
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("Edit"));
    menu->actions().at(1)->trigger();
    // The menu belongs to the caller. Triggering the action runs its handler directly, so the menu
    // can go before the editing state is checked.
    delete menu;
    ASSERT_TRUE(row->isEditing());
    EXPECT_FALSE(session.currentUUID.has_value()) << "editing does not open the thread";
    EXPECT_TRUE(row->editor()->field()->text().isEmpty()) << "the field starts empty";
    EXPECT_EQ(row->editor()->field()->placeholderText(), QStringLiteral("Enter a title..."));
    // The blanks around the text are there to be trimmed: "  My exact title " is stored as "My
    // exact title".
    row->editor()->field()->setText(QStringLiteral("  My exact title "));
    QTest::keyClick(row->editor()->field(), Qt::Key_Return);
    EXPECT_TRUE(row->isEditing()) << "Return neither saves nor closes";
    row->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    ASSERT_TRUE(processEventsUntil([&] { return rowTitles().contains(QStringLiteral("My exact title")); }));
    EXPECT_EQ((*threads->threadById(*renamed.id))->title, QStringLiteral("My exact title"));
}

// A rename is stored as typed, cut to 60 characters; "Cancel" and an empty "Ok" change nothing.
TEST_F(ClassicThreadViewsTest, TheNameEditorCutsLongTitlesAndCancelKeepsTheOldOne)
{
    const BrainMessages thread = addThread(QStringLiteral("default"), QStringLiteral("Old title"), 1);
    showSidebar(QStringLiteral("default"));
    // ASSERT_TRUE needs a function returning void and leaves only this lambda when it fails, not
    // the test. The row is looked up on every call, since a stored rename may refresh the list.
    auto edit = [&](const QString& text, bool ok) {
        ThreadView* row = sidebar->rows().at(0);
        row->startEditing();
        ASSERT_TRUE(row->isEditing());
        row->editor()->field()->setText(text);
        (ok ? row->editor()->okButton() : row->editor()->cancelButton())->click();
        EXPECT_FALSE(row->isEditing());
    };
    edit(QStringLiteral("Never stored"), false);
    edit(QString(), true);
    EXPECT_EQ((*threads->threadById(*thread.id))->title, QStringLiteral("Old title"));
    // 71 characters, 70 times "a" and one accented letter. The cut at 60 drops the last ten "a" as
    // well as the accented letter, leaving 60 times "a".
    const QString longTitle = QString(70, u'a') + QStringLiteral("\u00e9");
    edit(longTitle, true);
    ASSERT_TRUE(
        processEventsUntil([&] { return (*threads->threadById(*thread.id))->title != QStringLiteral("Old title"); }));
    EXPECT_EQ((*threads->threadById(*thread.id))->title, QString(60, u'a'));
}

TEST_F(ClassicThreadViewsTest, HeaderDeletesAllThreadsOfTheBrainAndForgetsTheOpenOne)
{
    const BrainMessages work = addThread(QStringLiteral("Work"), QStringLiteral("w1"), 1, 1);
    addThread(QStringLiteral("Work"), QStringLiteral("w2"), 2);
    const BrainMessages kept = addThread(QStringLiteral("default"), QStringLiteral("d"), 3);
    showSidebar(QStringLiteral("Work"));
    session.currentUUID = work.id;
    // isVisibleTo asks whether the button would show if the header did, so the answer does not
    // depend on the state of the window.
    EXPECT_TRUE(header->trashButton()->isVisibleTo(header));

    alerts.setNextAnswer(QStringLiteral("No"));
    header->trashButton()->click();
    settle();
    EXPECT_EQ(sidebar->rows().size(), 2);

    alerts.setNextAnswer(QStringLiteral("Yes"));
    header->trashButton()->click();
    ASSERT_TRUE(processEventsUntil([&] { return sidebar->rows().isEmpty(); }));
    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Do you really want to delete all the chat history?"));
    EXPECT_FALSE(session.currentUUID.has_value());
    // The arrow passes through the lookup's result to the optional inside it, so this checks that
    // the thread of the other brain still exists, not merely that the lookup worked.
    EXPECT_TRUE(threads->threadById(*kept.id)->has_value());
    EXPECT_FALSE(header->trashButton()->isVisibleTo(header));
    EXPECT_TRUE(header->dontShowTrash());
}

TEST_F(ClassicThreadViewsTest, BrainMenuSwitchesOnArrowsAndClosesOnReturn)
{
    addThread(QStringLiteral("Research"), QStringLiteral("r"), 1);
    addThread(QStringLiteral("default"), QStringLiteral("d"), 2);
    showSidebar(QStringLiteral("default"));
    window->activateWindow();
    QTest::keyClick(header, Qt::Key_B, Qt::ControlModifier);
    settle();
    ASSERT_NE(header->popup(), nullptr);
    BrainAfterPopUpView2* popup = header->popup();
    QTest::keyClick(popup, Qt::Key_Down);
    settle();
    // The selection follows the arrow key at once, before Return confirms anything, and "Work" can
    // be selected although it has no threads.
    EXPECT_EQ(session.selectedBrain, QStringLiteral("Work"));
    EXPECT_NE(header->popup(), nullptr) << "arrows keep the list open";
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return header->popup() == nullptr; }));
    EXPECT_EQ(session.selectedBrain, QStringLiteral("Research"));
    ASSERT_TRUE(processEventsUntil([&] { return rowTitles() == QStringList { QStringLiteral("r") }; }));
    EXPECT_EQ(loadedBrains.last(), QStringLiteral("Research"));
}

TEST_F(ClassicThreadViewsTest, NewChatStartsAnUntitledThread)
{
    // Starts on a brain without threads, so the single row awaited below must be the new one, and
    // the move to "default" is a visible change.
    showSidebar(QStringLiteral("xauto_mail"));
    header->newChatButton()->click();
    ASSERT_TRUE(processEventsUntil([&] { return sidebar->rows().size() == 1; }));
    EXPECT_EQ(session.selectedBrain, QStringLiteral("default"));
    EXPECT_EQ(rowTitles(), QStringList { QStringLiteral("No Name") });
    EXPECT_EQ(provider.tone(), QStringLiteral("default"));
}

TEST_F(ClassicThreadViewsTest, CtrlLOpensThePromptLibraryOnlyWhileTheBarIsShown)
{
    showSidebar(QStringLiteral("default"));
    // A separate top-level window receives the keys, which shows that the bar reacts to Ctrl+L
    // even when the key goes to a widget outside its own window.
    QLineEdit elsewhere;
    elsewhere.show();
    QSignalSpy keys(&elsewhere, &QLineEdit::textEdited);
    QTest::keyClick(&elsewhere, Qt::Key_L);
    QTest::keyClick(&elsewhere, Qt::Key_L, Qt::ShiftModifier);
    EXPECT_FALSE(bottom->showPromptLibrary());
    QTest::keyClick(&elsewhere, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(bottom->showPromptLibrary());
    // The flag stays set once the library has been opened, so it is cleared here; otherwise the
    // check after hiding the bar would see the earlier value.
    bottom->setShowPromptLibrary(false);
    bottom->hide();
    QTest::keyClick(&elsewhere, Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(bottom->showPromptLibrary());
    bottom->show();
    bottom->button()->click();
    EXPECT_TRUE(bottom->showPromptLibrary());
}

TEST_F(ClassicThreadViewsTest, ThePromptLibraryTipBecomesEligibleOnceTheBarHasStayed)
{
    // The flag is reached through a free function, not through the fixture, so an earlier test
    // that showed the bar may have left it set. It must be cleared before showSidebar, which
    // starts the wait.
    chat::tipParameters::setCanShow(chat::InAppTip::PromptLibraryTip, false);
    showSidebar(QStringLiteral("default"));
    EXPECT_EQ(attachedTip(bottom->button()), chat::InAppTip::PromptLibraryTip);
    EXPECT_EQ(chat::inAppTip::arrowEdge(chat::InAppTip::PromptLibraryTip), chat::TipArrowEdge::top);
    // showSidebar has already settled once by now, so the delay before the tip becomes eligible
    // has to be longer than that.
    EXPECT_FALSE(chat::tipParameters::canShow(chat::InAppTip::PromptLibraryTip)) << "not at once";
    EXPECT_TRUE(processEventsUntil([] { return chat::tipParameters::canShow(chat::InAppTip::PromptLibraryTip); }));
    // Only ever set, never taken back by the bar.
    bottom->hide();
    bottom->show();
    settle();
    EXPECT_TRUE(chat::tipParameters::canShow(chat::InAppTip::PromptLibraryTip));
}

} // namespace
} // namespace corvane::ui
