#include "ChatTestSupport.h"

using namespace corvane;
using namespace corvane::chat;
using namespace corvane::chat::test;

namespace {
// Two preferences that differ in both provider and model, so a test can tell whether the session's
// choice or the thread's own was kept.
const ModelPreference gpt { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
const ModelPreference claude { QStringLiteral("Claude"), QStringLiteral("claude-3") };

class ChatThreadOpsTest : public ChatFixture
{
protected:
    // Counts the turns on disk by looking the thread up again on each call. It gives -1 when the
    // thread itself is not stored and 0 when it has no turns or they cannot be read, so a wait for
    // "== 1" simply goes on polling in those states instead of dereferencing an empty optional.
    int turnsOf(const QUuid& id)
    {
        std::optional<BrainMessages> thread = stored(id);
        return thread ? int(threads->messages(*thread).valueOr({}).size()) : -1;
    }
};
} // namespace

// The first turn is stored at once; the title comes later, cut to 60 characters ending in an
// ellipsis, and the thread's last activity is on disk (not only in memory) afterwards.
TEST_F(ChatThreadOpsTest, FirstTurnIsStoredThenTitledAndItsDateSurvivesReopening)
{
    session.tokenSize = 4000;
    session.chatHistoryLimit = 12;
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(ops->createThreads(untitledThreadTitle, id, gpt, QStringLiteral("system")).ok());
    // Creating a thread also makes it the session's current one at once, without events being run.
    // Later tests rely on this when they call loadOldMessages straight after createThreads.
    EXPECT_EQ(session.currentUUID, id);
    EXPECT_EQ(session.currentTone, QStringLiteral("Friendly"));
    // 80 characters is past the limit of 60, so the title has to be cut. The 30 ms delay leaves a
    // gap in which the turn is already stored and the thread is still untitled, which is the state
    // checked first.
    titles->title = QString(80, u'T');
    titles->delay = std::chrono::milliseconds(30);

    ops->updateThread(turn(QStringLiteral("Plan my week"), QStringLiteral("Sure.")), id, gpt, false);
    ASSERT_TRUE(processEventsUntil([&] { return turnsOf(id) == 1; }));
    EXPECT_EQ(stored(id)->title, untitledThreadTitle);
    ASSERT_TRUE(processEventsUntil([&] { return stored(id)->title != untitledThreadTitle; }));
    // 59 letters plus the single ellipsis character make exactly 60, so the ellipsis counts
    // towards the limit.
    const QString cut = QString(59, u'T') + QChar(0x2026);
    EXPECT_EQ(stored(id)->title, cut);
    EXPECT_EQ(titles->lastText, QStringLiteral("Plan my week"));
    EXPECT_EQ(session.currentTitle, cut);
    // Copied before the store is opened again, so the stored date is compared with the moment of
    // the last turn and not with a later reading of the clock.
    const QDateTime lastActivity = clock;

    open();
    const std::optional<BrainMessages> reopened = stored(id);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(reopened->dateUpdated, lastActivity);
    EXPECT_EQ(reopened->tokenSize, 4000);
    EXPECT_EQ(reopened->chatHistoryLimit, 12);
    EXPECT_EQ(titles->requests, 1);
}

// The session's values are overwritten with 1 after the thread is created. Loading must therefore
// bring 3000 and 8 back from the stored thread; if it left the session alone, both checks would
// see 1.
TEST_F(ChatThreadOpsTest, NewThreadStoresTheSessionsTokenSizeAndHistoryLimit)
{
    session.tokenSize = 3000;
    session.chatHistoryLimit = 8;
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(ops->createThreads(untitledThreadTitle, id, gpt, QString()).ok());
    session.tokenSize = 1;
    session.chatHistoryLimit = 1;
    ops->loadOldMessages();
    drainEvents();
    EXPECT_EQ(session.tokenSize, 3000);
    EXPECT_EQ(session.chatHistoryLimit, 8);
}

TEST_F(ChatThreadOpsTest, TurnWithAnEmptyQuestionLeavesTheThreadUntitled)
{
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(ops->createThreads(untitledThreadTitle, id, gpt, QString()).ok());
    ops->updateThread(turn(QString(), QStringLiteral("hello")), id, gpt, false);
    ASSERT_TRUE(processEventsUntil([&] { return turnsOf(id) == 1; }));
    // The title is asked for after the turn is stored, so waiting for the turn is not enough.
    // Draining the events gives a request the chance to go out, and only then does a count of 0
    // mean that none was made.
    drainEvents();
    EXPECT_EQ(titles->requests, 0);
    EXPECT_EQ(stored(id)->title, untitledThreadTitle);
}

// A turn for a thread that was never stored creates it exactly once, titled by the question
// without its context block.
TEST_F(ChatThreadOpsTest, TurnForAnUnstoredThreadCreatesItOnce)
{
    const QUuid id = QUuid::createUuid();
    // The id has no stored thread, so this call has to create it. The expected title shows that
    // both the context block and the leading "Now, " are dropped from the question, leaving "what
    // is due?".
    ops->updateThread(
        turn(QStringLiteral("<Context>notes</Context>Now, what is due?"), QStringLiteral("a")), id, gpt, true);
    // Handed over before any event has run, so the first turn's write is still queued at this
    // point. The second turn must end up in the same new record: one thread and two rows, not two
    // threads.
    ops->updateThread(turn(QStringLiteral("and next?"), QStringLiteral("b")), id, gpt, false);
    ASSERT_TRUE(processEventsUntil([&] { return turnsOf(id) == 2; }));
    drainEvents();
    EXPECT_EQ(count("BrainMessages"), 1);
    EXPECT_EQ(count("MessageRowCD"), 2);
    EXPECT_EQ(stored(id)->title, QStringLiteral("what is due?"));
    EXPECT_EQ(session.currentUUID, id);
    EXPECT_EQ(list->selectedUUID.get(), id);
}

// At the program's end the turns still queued are written at once, in the order they finished
// across threads; the queued writes that run afterwards find nothing left to write.
TEST_F(ChatThreadOpsTest, QueuedTurnsWrittenEarlyKeepTheirOrderAndAreWrittenOnce)
{
    // Two threads are needed because the turns are interleaved as A, B, A. Writing everything for
    // A first and then B would keep the order inside A but give B the later date.
    const BrainMessages a = addThread(QStringLiteral("default"), QStringLiteral("A"));
    const BrainMessages b = addThread(QStringLiteral("default"), QStringLiteral("B"));
    const MessageRow first = turn(QStringLiteral("first"), QStringLiteral("1"));
    const MessageRow third = turn(QStringLiteral("third"), QStringLiteral("3"));
    ops->updateThread(first, *a.id, gpt, false);
    ops->updateThread(turn(QStringLiteral("second"), QStringLiteral("2")), *b.id, gpt, false);
    ops->updateThread(third, *a.id, gpt, false);
    // The threads exist already, so the count is 0 and not -1: what is still missing is the turns.
    ASSERT_EQ(turnsOf(*a.id), 0) << "the writes are queued";

    ops->writeQueuedTurns();
    // Once written, a turn must also leave the queue. Otherwise the write that is still scheduled
    // would store it a second time, which the total of 3 at the end would reveal as a larger
    // number.
    EXPECT_TRUE(ops->unstoredTurns(*a.id).isEmpty());
    ASSERT_EQ(turnsOf(*a.id), 2);
    ASSERT_EQ(turnsOf(*b.id), 1);
    const QList<MessageRowCD> inA = threads->messages(*stored(a.id)).valueOr({});
    EXPECT_EQ(inA[0].id, first.id);
    EXPECT_EQ(inA[1].id, third.id);
    // The thread whose turn finished last is the newest in the list.
    EXPECT_GT(stored(a.id)->dateUpdated, stored(b.id)->dateUpdated);

    drainEvents();
    EXPECT_EQ(count("MessageRowCD"), 3);
}

// A reply that finishes after the user moved to another brain goes into its own thread, which is
// not listed any more; no second record is made and the session stays where the user is.
TEST_F(ChatThreadOpsTest, TurnForAThreadOutsideTheLoadedListIsWrittenWhereItIs)
{
    const BrainMessages work = addThread(QStringLiteral("Work"), QStringLiteral("Work thread"));
    // The local name open hides the fixture's open() for the rest of this test, so the store
    // cannot be reopened from here without qualifying the call.
    const BrainMessages open = addThread(QStringLiteral("default"), QStringLiteral("Open thread"));
    session.selectedBrain = QStringLiteral("default");
    session.currentUUID = open.id;
    session.currentTitle = QStringLiteral("Open thread");
    list->fetchBrainMessages(QStringLiteral("default"));
    // Makes sure the precondition holds: the loaded list is that of "default", so the Work thread
    // can be found in the store but not in the list.
    ASSERT_EQ(list->thread(work.id), nullptr);

    ops->updateThread(turn(QStringLiteral("late question"), QStringLiteral("late answer")), *work.id, gpt, true);
    ASSERT_TRUE(processEventsUntil([&] { return turnsOf(*work.id) == 1; }));
    // Two is the number of threads the test added. A third would mean that a thread missing from
    // the list was taken for one that was never stored, the case in which a turn does create a
    // record.
    EXPECT_EQ(count("BrainMessages"), 2);
    EXPECT_EQ(stored(*work.id)->selectedBrain, QStringLiteral("Work"));
    EXPECT_EQ(session.currentUUID, open.id);
    EXPECT_EQ(session.currentTitle, QStringLiteral("Open thread"));
}

// The title of thread A arrives after the user switched to thread B: A gets it, B keeps its own
// title, model and system message, and A keeps its own system message.
TEST_F(ChatThreadOpsTest, LateTitleGoesToItsThreadAfterASwitch)
{
    const QUuid a = QUuid::createUuid();
    session.currentSystemMessage = QStringLiteral("A's system");
    ASSERT_TRUE(ops->createThreads(untitledThreadTitle, a, gpt, QStringLiteral("A's system")).ok());
    titles->title = QStringLiteral("Title for A");
    // Long enough for thread B to be created while the title for A is still on its way.
    titles->delay = std::chrono::milliseconds(50);
    ops->updateThread(turn(QStringLiteral("question for A")), a, gpt, false);
    ASSERT_TRUE(processEventsUntil([&] { return turnsOf(a) == 1; }));
    // The title is asked for from a timer the stored turn starts, so on a busy machine it may not have gone yet.
    ASSERT_TRUE(processEventsUntil([&] { return titles->requests == 1; }));

    const QUuid b = QUuid::createUuid();
    session.currentSystemMessage = QStringLiteral("B's system");
    // Creating B moves the session to it while A's request is pending. B differs from A in title,
    // model and system message, so anything written to the wrong thread shows up in one of the
    // checks below.
    ASSERT_TRUE(ops->createThreads(QStringLiteral("B"), b, claude, QStringLiteral("B's system")).ok());
    // The wait is on A's stored title because the session is on B and must not change when the
    // title arrives.
    ASSERT_TRUE(processEventsUntil([&] { return stored(a)->title == QStringLiteral("Title for A"); }));

    EXPECT_EQ(session.currentUUID, b);
    EXPECT_EQ(session.currentTitle, QStringLiteral("B"));
    EXPECT_EQ(session.currentModel, claude);
    EXPECT_EQ(stored(a)->systemMsg, QStringLiteral("A's system"));
    EXPECT_EQ(stored(b)->title, QStringLiteral("B"));
}

// A name typed by the user wins over a generated one even when the request was already out. The
// rename also trims surrounding spaces and updates the session's title along with the stored one.
TEST_F(ChatThreadOpsTest, RenameStoresTheTypedTitleAndALateGeneratedTitleDoesNotReplaceIt)
{
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(ops->createThreads(untitledThreadTitle, id, gpt, QString()).ok());
    titles->delay = std::chrono::milliseconds(50);
    ops->updateThread(turn(QStringLiteral("question")), id, gpt, false);
    // The rename must come after the request has gone out; renamed any earlier, the thread might
    // not be asked about at all and the late title would not be tested.
    ASSERT_TRUE(processEventsUntil([&] { return titles->requests == 1; }));
    auto renamed = ops->renameTheard(id, QStringLiteral("  My own title "));
    ASSERT_TRUE(renamed.ok());
    EXPECT_TRUE(*renamed);
    // Waits well past the title's 50 ms delay, so the generated title has arrived by now and been
    // turned down.
    QTest::qWait(120);
    EXPECT_EQ(stored(id)->title, QStringLiteral("My own title"));
    EXPECT_EQ(session.currentTitle, QStringLiteral("My own title"));
    // A name of nothing but spaces is not an error: the result is ok but holds false, and the
    // former title stays. Callers have to look at both the result and its value.
    auto empty = ops->renameTheard(id, QStringLiteral("   "));
    ASSERT_TRUE(empty.ok());
    EXPECT_FALSE(*empty);
    EXPECT_EQ(stored(id)->title, QStringLiteral("My own title"));
}

// The title waits on the session: a session that goes first asks for no title and leaves nothing
// holding the title services (a suspended wait would keep them, and what they hold, until exit).
TEST_F(ChatThreadOpsTest, ASessionThatGoesBeforeTheTitleIsAskedAsksNothingAndHoldsNothing)
{
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(ops->createThreads(untitledThreadTitle, id, gpt, QString()).ok());
    // Asks for the title directly, without a turn. No events run between this call and the reset
    // below, so the request is still waiting when its owner is destroyed.
    ops->updateTheardTitle(id, QStringLiteral("question"), gpt);
    ops.reset();
    EXPECT_EQ(titles.use_count(), 1) << "only the test still holds the title services";
    // Runs whatever was left in the event queue after ops was destroyed. A callback that still
    // reached for the title services would raise the request count.
    drainEvents();
    EXPECT_EQ(titles->requests, 0);
    EXPECT_EQ(stored(id)->title, untitledThreadTitle);
}

// Storing chips for a row replaces its earlier list, so the row has one stored artifact after two
// calls. An id that belongs to no stored row adds nothing, which is why the count stays at 1 after
// the third call.
TEST_F(ChatThreadOpsTest, ChipsStoredTwiceKeepOnlyTheNewestList)
{
    const BrainMessages thread = addThread(QStringLiteral("default"), QStringLiteral("t"));
    MessageRow row = turn(QStringLiteral("q"), QStringLiteral("a"));
    addTurns(thread, { row });
    ops->persistHappyChips({ { QStringLiteral("Old"), QStringLiteral("/old") } }, row.id);
    ops->persistHappyChips({ { QStringLiteral("New"), QStringLiteral("/new") } }, row.id);
    ops->persistHappyChips({ { QStringLiteral("Nobody"), QStringLiteral("/x") } }, QUuid::createUuid());
    EXPECT_EQ(count("ArtifactCD"), 1);

    // Loads the thread into the session from the store, so the label checked below is what was
    // written to disk and not a copy kept in memory.
    session.currentUUID = thread.id;
    list->fetchBrainMessages(QStringLiteral("default"));
    ops->loadOldMessages();
    drainEvents();
    ASSERT_EQ(session.messages.size(), 1);
    ASSERT_TRUE(session.messages.first().happyChips.has_value());
    EXPECT_EQ(session.messages.first().happyChips->first().label, QStringLiteral("New"));
}

// Chips are attached through the rows the session shows. In the first call the row is stored but
// session.messages is empty, so nothing is written; with the row shown, the same call both stores
// the chips and sets them on the shown row.
TEST_F(ChatThreadOpsTest, ChipsForARowNoLongerShownAreDropped)
{
    const BrainMessages thread = addThread(QStringLiteral("default"), QStringLiteral("t"));
    MessageRow row = turn(QStringLiteral("q"), QStringLiteral("a"));
    addTurns(thread, { row });
    ops->attachHappyChips(row.id, { { QStringLiteral("More"), QStringLiteral("/more") } });
    EXPECT_EQ(count("ArtifactCD"), 0);
    session.messages = { row };
    ops->attachHappyChips(row.id, { { QStringLiteral("More"), QStringLiteral("/more") } });
    EXPECT_EQ(count("ArtifactCD"), 1);
    ASSERT_TRUE(session.messages.first().happyChips.has_value());
}

// The thread is chosen by the id passed in, not by the session, which is on b throughout.
TEST_F(ChatThreadOpsTest, SummaryGoesToTheThreadItWasMadeFor)
{
    const BrainMessages a = addThread(QStringLiteral("default"), QStringLiteral("a"));
    const BrainMessages b = addThread(QStringLiteral("default"), QStringLiteral("b"));
    session.currentUUID = b.id;
    const QUuid last = QUuid::createUuid();
    ops->saveConversationSummary(*a.id, QStringLiteral("summary of a"), last);
    // Without a message id the new text replaces the old summary but the last summarized id from
    // the first call is kept. Loading uses that id to decide which turns to replay, so clearing it
    // here would change what the model is given.
    ops->saveConversationSummary(*a.id, QStringLiteral("newer summary"), std::nullopt);
    EXPECT_EQ(stored(*a.id)->conversationSummary, QStringLiteral("newer summary"));
    EXPECT_EQ(stored(*a.id)->lastSummarizedMessageID, last);
    EXPECT_FALSE(stored(*b.id)->conversationSummary.has_value());
    // Storing a summary is not activity: the date stays, so a thread does not move in the list
    // because it was summarized.
    EXPECT_EQ(stored(*a.id)->dateUpdated, a.dateUpdated);
}

// The settings updates reach threads of the loaded list, so the Work thread, which is stored but
// not listed, must stay as it was. They leave the date alone as well.
TEST_F(ChatThreadOpsTest, SettingsUpdatesWriteOneAttributeOfTheSessionsThreads)
{
    const BrainMessages mine = addThread(QStringLiteral("default"), QStringLiteral("mine"), 5);
    const BrainMessages other = addThread(QStringLiteral("Work"), QStringLiteral("other"));
    // The session starts with a model and a system message other than those the updates write. The
    // checks after the loop then show that updateTone changes the session too, while updateModel
    // and updateSystemMsg write to the thread and leave the session's values as they are.
    session.currentModel = claude;
    session.currentSystemMessage = QStringLiteral("unchanged");
    list->fetchBrainMessages(QStringLiteral("default"));
    struct Case
    {
        const char* name;
        std::function<void(QUuid)> update;
        // Looks at the stored record for the value the update wrote. It is used twice: right after
        // the update, and again after a later turn has been written.
        std::function<bool(const BrainMessages&)> written;
    };
    const QList<Case> cases {
        { "model", [&](QUuid id) { ops->updateModel(id, gpt); },
            [](const BrainMessages& t) {
                return t.modelPreference == gpt;
            } },
        { "tone", [&](QUuid id) { ops->updateTone(id, QStringLiteral("Formal")); },
            [](const BrainMessages& t) {
                return t.tone == QStringLiteral("Formal");
            } },
        { "system message", [&](QUuid id) { ops->updateSystemMsg(id, QStringLiteral("Be brief")); },
            [](const BrainMessages& t) {
                return t.systemMsg == QStringLiteral("Be brief");
            } },
        { "file", [&](QUuid id) { ops->updateFile(id, QStringLiteral("/a.md")); },
            [](const BrainMessages& t) {
                return t.selectedFile == QStringLiteral("/a.md");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.update(*mine.id);
        // Same call for the thread outside the list; the check that follows expects its record to
        // lack the new value.
        c.update(*other.id);
        EXPECT_TRUE(c.written(*stored(*mine.id)));
        EXPECT_FALSE(c.written(*stored(*other.id)));
        EXPECT_EQ(stored(*mine.id)->dateUpdated, mine.dateUpdated);
    }
    EXPECT_EQ(session.currentTone, QStringLiteral("Formal"));
    EXPECT_EQ(session.currentModel, claude);
    EXPECT_EQ(session.currentSystemMessage, QStringLiteral("unchanged"));

    // A turn written afterwards keeps every update, though the list still holds its older copy.
    ops->updateThread(turn(QStringLiteral("next"), QStringLiteral("ok")), *mine.id, gpt, false);
    ASSERT_TRUE(processEventsUntil([&] { return turnsOf(*mine.id) == 1; }));
    // Checks the cases again together, because writing the turn from an outdated copy of the
    // thread would put the old attributes back over the new ones.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.written(*stored(*mine.id))) << c.name;
    }
}

TEST_F(ChatThreadOpsTest, DeletingTheOnlyOpenThreadEmptiesTheChatAndClearsTheCurrentThread)
{
    const BrainMessages only = addThread(QStringLiteral("default"), QStringLiteral("only"));
    const BrainMessages foreign = addThread(QStringLiteral("Work"), QStringLiteral("foreign"));
    addTurns(only, { turn(QStringLiteral("q"), QStringLiteral("a")) });
    session.currentUUID = only.id;
    session.messages = { turn(QStringLiteral("q"), QStringLiteral("a")) };
    list->fetchBrainMessages(QStringLiteral("default"));

    // The Work thread is not in the loaded list, so this call deletes nothing and the open chat is
    // untouched.
    ops->deleteThread(*foreign.id);
    EXPECT_TRUE(stored(*foreign.id).has_value());
    EXPECT_EQ(session.messages.size(), 1);

    ops->deleteThread(*only.id);
    EXPECT_FALSE(stored(*only.id).has_value());
    EXPECT_TRUE(session.messages.isEmpty());
    // The current id must go with the thread; left behind, it would name a record that no longer
    // exists. The thread's rows are gone too, as the count of 0 below shows.
    EXPECT_FALSE(session.currentUUID.has_value());
    EXPECT_EQ(list->savedThreadCount(), 0);
    EXPECT_EQ(count("MessageRowCD"), 0);
}

// Counterpart of the test above: the deleted thread is in the list but is not the open one, so the
// session keeps its id and its messages and the list shrinks to one.
TEST_F(ChatThreadOpsTest, DeletingAnotherThreadLeavesTheOpenChat)
{
    const BrainMessages open = addThread(QStringLiteral("default"), QStringLiteral("open"));
    const BrainMessages other = addThread(QStringLiteral("default"), QStringLiteral("other"));
    session.currentUUID = open.id;
    session.messages = { turn(QStringLiteral("q")) };
    list->fetchBrainMessages(QStringLiteral("default"));
    ops->deleteThread(*other.id);
    EXPECT_EQ(session.currentUUID, open.id);
    EXPECT_EQ(session.messages.size(), 1);
    EXPECT_EQ(list->savedThreadCount(), 1);
}

// Clearing a thread's messages also forgets their summary, which would otherwise be replayed into
// the model on the next opening.
TEST_F(ChatThreadOpsTest, ClearingAllMessagesKeepsTheThreadAndForgetsTheSummary)
{
    BrainMessages thread = addThread(QStringLiteral("default"), QStringLiteral("kept"));
    // Two turns, one of them with a question but no answer, so both kinds of row have to be
    // cleared.
    addTurns(thread, { turn(QStringLiteral("q1"), QStringLiteral("a1")), turn(QStringLiteral("q2")) });
    ops->saveConversationSummary(*thread.id, QStringLiteral("they talked"), QUuid::createUuid());
    list->fetchBrainMessages(QStringLiteral("default"));
    ops->clearAllMessages(*thread.id);
    const std::optional<BrainMessages> after = stored(*thread.id);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->title, QStringLiteral("kept"));
    // Clearing does not count as activity, so the thread keeps its place by date.
    EXPECT_EQ(after->dateUpdated, thread.dateUpdated);
    EXPECT_FALSE(after->conversationSummary.has_value());
    EXPECT_FALSE(after->lastSummarizedMessageID.has_value());
    EXPECT_EQ(count("MessageRowCD"), 0);

    // Opens the cleared thread to check the provider's side: neither a summary nor any turns may
    // be handed over.
    session.currentUUID = thread.id;
    ops->loadOldMessages();
    drainEvents();
    EXPECT_TRUE(provider.summary.isEmpty());
    EXPECT_TRUE(provider.history.isEmpty());
}

// A row holds both the question and the answer, and isResponse picks which of them is emptied. The
// row itself stays: with true, "q" remains and the answer is empty; with false, "a" remains and
// the question is empty.
TEST_F(ChatThreadOpsTest, DeletingOneSideOfAMessageKeepsTheOther)
{
    struct Case
    {
        bool isResponse;
        QString question;
        QString answer;
    };
    for (const Case& c :
        { Case { true, QStringLiteral("q"), QString() }, Case { false, QString(), QStringLiteral("a") } }) {
        SCOPED_TRACE(c.isResponse);
        const BrainMessages thread = addThread(QStringLiteral("default"), QStringLiteral("t"));
        MessageRow row = turn(QStringLiteral("q"), QStringLiteral("a"));
        addTurns(thread, { row });
        list->fetchBrainMessages(QStringLiteral("default"));
        session.currentUUID = thread.id;
        // The test does not fill session.messages itself, so the row checked below was put there
        // by the code under test once the events had run.
        ops->deleteMessage(thread.id, row.id, c.isResponse);
        drainEvents();
        ASSERT_EQ(session.messages.size(), 1);
        EXPECT_EQ(session.messages.first().sendText, c.question);
        EXPECT_EQ(session.messages.first().responseText, c.answer);
    }
}

// Deletes the threads of the selected brain and not those of others: one of the two goes, the
// returned number is 1 and the thread under "default" stays. The session's id, its messages and
// the provider's history are emptied with it, while the list stays on the same brain.
TEST_F(ChatThreadOpsTest, DeleteAllLeavesTheSessionWithoutAThreadToWriteInto)
{
    session.selectedBrain = QStringLiteral("Work");
    const BrainMessages open = addThread(QStringLiteral("Work"), QStringLiteral("w"));
    addThread(QStringLiteral("default"), QStringLiteral("d"));
    session.currentUUID = open.id;
    session.messages = { turn(QStringLiteral("q")) };
    provider.history = { { QStringLiteral("q"), QStringLiteral("a") } };
    list->fetchBrainMessages(QStringLiteral("Work"));
    auto deleted = ops->deleteAllThreads();
    ASSERT_TRUE(deleted.ok());
    EXPECT_EQ(*deleted, 1);
    EXPECT_FALSE(session.currentUUID.has_value());
    EXPECT_TRUE(session.messages.isEmpty());
    EXPECT_TRUE(provider.history.isEmpty());
    EXPECT_EQ(list->brainName(), QStringLiteral("Work"));
    EXPECT_EQ(list->savedThreadCount(), 0);
    EXPECT_EQ(count("BrainMessages"), 1);
}

// Loading shows every stored row but hands the provider just the finished turns that the summary
// does not cover. When the summarized id cannot be found, the most recent rows are used instead:
// as many as the thread's history limit, or 20 when the limit is 0.
TEST_F(ChatThreadOpsTest, LoadingReplaysTheTurnsTheSummaryDoesNotCover)
{
    struct Case
    {
        const char* name;
        bool summary;
        int cutAfter; // -1: an id no row has; -2: none
        int historyLimit;
        int rows;
        // Counts turns after the unfinished last row is left out. With 4 rows cut after index 1,
        // rows 2 and 3 remain and 3 is unfinished, which gives 1. With 25 rows and limit 0 the
        // last 20 are taken first and then lose the unfinished one, which gives 19; in the same
        // way limit 2 gives 1.
        int expectedReplayed;
    };
    const QList<Case> cases {
        { "no summary: every finished row", false, -2, 0, 4, 3 },
        { "summary up to the last row", true, 3, 0, 4, 0 },
        { "summary up to the second row", true, 1, 0, 4, 1 },
        { "summary id not found, limit 0: last 20", true, -1, 0, 25, 19 },
        { "summary id not found, limit 2", true, -1, 2, 6, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrainMessages thread = addThread(QStringLiteral("default"), QString::fromUtf8(c.name));
        QList<MessageRow> rows;
        for (int i = 0; i < c.rows; ++i) {
            rows.append(turn(QStringLiteral("q%1").arg(i), QStringLiteral("a%1").arg(i)));
        }
        // The last row was stored while its reply was still arriving; it is never replayed.
        rows.last().isInteractingWithChatGPT = true;
        addTurns(thread, rows);
        // Sets the flag in the table itself, so the stored row is unfinished whatever addTurns
        // writes for it. An UPDATE that matches no row also succeeds, so the id has to be spelled
        // as it is stored, without braces.
        auto db = store->openConnection();
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE MessageRowCD SET isInteractingWithChatGPT = 1 WHERE id = '%1'")
                                 .arg(rows.last().id.toString(QUuid::WithoutBraces)))
                        .ok());
        if (c.summary) {
            // The record is read again first, so that the fields not set here are written back as
            // they are stored now.
            thread = *stored(*thread.id);
            thread.conversationSummary = QStringLiteral("summary");
            thread.chatHistoryLimit = c.historyLimit;
            if (c.cutAfter != -2) {
                // A value of 0 or more is an index into rows; otherwise a fresh id is used, which
                // matches no row and forces the fallback to the latest rows.
                thread.lastSummarizedMessageID = c.cutAfter >= 0 ? rows[c.cutAfter].id : QUuid::createUuid();
            }
            threads->updateThread(thread);
            ASSERT_TRUE(store->viewContext().save().ok());
        }
        // The provider is shared by the cases, so a summary left from an earlier one has to be
        // cleared. Its history is not cleared here: the exact sizes expected below also show that
        // loading replaces the old history rather than adding to it.
        provider.summary.clear();
        session.currentUUID = thread.id;
        ops->loadOldMessages();
        drainEvents();
        EXPECT_EQ(session.messages.size(), c.rows);
        EXPECT_EQ(provider.history.size(), c.expectedReplayed);
        EXPECT_EQ(provider.summary.isEmpty(), !c.summary);
    }
}

// With turns in the thread, the provider gets the brain's headline if there is one. The former
// default headline counts as no headline of its own and gives the generic message, and a brain
// without an entry gives the default one.
TEST_F(ChatThreadOpsTest, LoadingAThreadWithMessagesTakesItsBrainsSystemMessage)
{
    struct Case
    {
        const char* name;
        std::optional<QString> headline;
        QString expected;
    };
    const QList<Case> cases {
        { "brain headline", QStringLiteral("Answer from my notes."), QStringLiteral("Answer from my notes.") },
        { "former default headline", formerDefaultBrainHeadline, QStringLiteral("generic system") },
        { "no brain", std::nullopt, QStringLiteral("default system") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name doubles as the brain's name, so each case has a thread in a brain of its
        // own and headlines holds at most that one entry.
        const QString brain = QString::fromUtf8(c.name);
        headlines.clear();
        if (c.headline) {
            headlines.insert(brain, *c.headline);
        }
        const BrainMessages thread = addThread(brain, QStringLiteral("t"));
        addTurns(thread, { turn(QStringLiteral("q"), QStringLiteral("a")) });
        // Puts the session on another brain before loading, so the check below proves that loading
        // moves it to the thread's brain.
        session.selectedBrain = QStringLiteral("default");
        session.currentUUID = thread.id;
        ops->loadOldMessages();
        drainEvents();
        EXPECT_EQ(session.selectedBrain, brain);
        EXPECT_EQ(provider.systemMessage(), c.expected);
    }
}

// A thread without turns shows, and is answered with, the message of where it lives: the default
// chat's own, the web search's, or its brain's (the provider's when the brain has none).
TEST_F(ChatThreadOpsTest, LoadingAnEmptyThreadTakesTheSystemMessageOfItsChat)
{
    struct Case
    {
        const char* name;
        QString brain;
        std::optional<QString> headline;
        std::optional<QString> userDefault;
        QString expected;
        // Tells a brain the user named "default" from the general chat, since both have the same
        // name. It has a default value so that the cases without a brain id can leave it out.
        std::optional<QUuid> brainId = std::nullopt;
    };
    // In "brain called default" both a headline and a user default are set, and the headline wins
    // because the thread carries a brain id. In "user's default" there is no id and the name is
    // written "Default", which still means the general chat, so the user's own text applies.
    const QList<Case> cases {
        { "default chat", QStringLiteral("default"), std::nullopt, std::nullopt, plainDefaultSystemMessage },
        { "brain called default", QStringLiteral("default"), QStringLiteral("Answer from my notes."),
            QStringLiteral("Be terse."), QStringLiteral("Answer from my notes."), QUuid::createUuid() },
        { "user's default", QStringLiteral("Default"), std::nullopt, QStringLiteral("Be terse."),
            QStringLiteral("Be terse.") },
        { "web search", QStringLiteral("Web Search"), std::nullopt, std::nullopt, webSearchSystemMessage },
        { "brain headline", QStringLiteral("Acme"), QStringLiteral("Answer from my notes."), std::nullopt,
            QStringLiteral("Answer from my notes.") },
        { "former default headline", QStringLiteral("Legacy"), formerDefaultBrainHeadline, std::nullopt,
            QStringLiteral("generic system") },
        { "brain without headline", QStringLiteral("Bare"), std::nullopt, std::nullopt,
            QStringLiteral("provider's prompt") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headlines.clear();
        if (c.headline) {
            headlines.insert(c.brain, *c.headline);
        }
        userDefaultSystemMessage = c.userDefault;
        // Set again for every case because a load leaves that case's message in the provider, and
        // the last case expects the provider's own prompt. The session's text is set to something
        // no case expects, so a load that did not touch it would fail.
        provider.m_system = QStringLiteral("provider's prompt");
        session.currentSystemMessage = QStringLiteral("shown before");
        const BrainMessages thread = addThread(c.brain, QStringLiteral("t"), 0, c.brainId);
        session.selectedBrain = c.brain;
        session.selectedBrainId = c.brainId;
        session.currentUUID = thread.id;
        ops->loadOldMessages();
        drainEvents();
        EXPECT_EQ(session.currentSystemMessage, c.expected);
        EXPECT_EQ(provider.systemMessage(), c.expected);
    }

    // A new chat starts with it and stores it with the thread.
    userDefaultSystemMessage = QStringLiteral("Be terse.");
    // The loop leaves the session on the last case's brain, so it is put back on the general chat
    // before a new one is started.
    session.selectedBrain = QStringLiteral("default");
    session.selectedBrainId.reset();
    session.messages.clear();
    Result<BrainMessages> created = ops->startNewChat();
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created->systemMsg, QStringLiteral("Be terse."));
    // No events are run after startNewChat, so the provider must have the message as soon as the
    // call returns.
    EXPECT_EQ(provider.systemMessage(), QStringLiteral("Be terse."));
}

// With turns, the thread's stored message is shown when the thread is the selected brain's; the
// provider keeps what the thread was answered with.
TEST_F(ChatThreadOpsTest, LoadingAThreadWithTurnsShowsItsStoredSystemMessage)
{
    BrainMessages thread = addThread(QStringLiteral("Acme"), QStringLiteral("t"));
    thread.systemMsg = QStringLiteral("Stored prompt");
    // addThread has no argument for the system message, so the changed copy is written back and
    // saved before loading reads it.
    threads->updateThread(thread);
    ASSERT_TRUE(store->viewContext().save().ok());
    addTurns(thread, { turn(QStringLiteral("q"), QStringLiteral("a")) });
    session.selectedBrain = QStringLiteral("Acme");
    // A text unlike the stored one; if loading left the shown message alone, the first check below
    // would see it.
    session.currentSystemMessage = QStringLiteral("shown before");
    session.currentUUID = thread.id;
    ops->loadOldMessages();
    drainEvents();
    EXPECT_EQ(session.currentSystemMessage, QStringLiteral("Stored prompt"));
    EXPECT_EQ(provider.systemMessage(), QStringLiteral("Stored prompt"));
}

// A reply in progress lives in activeStreamingMessages under its thread's id. Loading adds it
// after the stored rows so that it stays visible, but gives the provider just the finished turn,
// hence two messages shown and one in the history.
TEST_F(ChatThreadOpsTest, LoadingShowsAStreamingReplyOnce)
{
    const BrainMessages thread = addThread(QStringLiteral("default"), QStringLiteral("t"));
    MessageRow stored = turn(QStringLiteral("q1"), QStringLiteral("a1"));
    addTurns(thread, { stored });
    MessageRow streaming = turn(QStringLiteral("q2"), QStringLiteral("partial"));
    streaming.isInteractingWithChatGPT = true;
    session.activeStreamingMessages.insert(*thread.id, streaming);
    session.currentUUID = thread.id;
    ops->loadOldMessages();
    drainEvents();
    ASSERT_EQ(session.messages.size(), 2);
    EXPECT_EQ(session.messages.last().id, streaming.id);
    EXPECT_EQ(provider.history.size(), 1);

    // Now the streaming entry is a row that is already on disk. Loading must compare ids and show
    // it once, giving one message and not two.
    session.activeStreamingMessages.insert(*thread.id, stored);
    ops->loadOldMessages();
    drainEvents();
    EXPECT_EQ(session.messages.size(), 1);
}

// A new chat's opening is queued; a turn that ends before it runs (an answer given at once) is
// queued for writing behind it and is no longer streaming. The opening still shows that turn, once,
// and hands it to the provider, and the written turn is shown in its place from then on.
TEST_F(ChatThreadOpsTest, LoadingQueuedBeforeAFinishedTurnsWriteShowsTheTurn)
{
    ASSERT_TRUE(ops->startNewChat().ok());
    // The session has the new id at once, although the opening itself has not run yet.
    const QUuid id = *session.currentUUID;
    const MessageRow finished = turn(QStringLiteral("switch to gpt-4o"), QStringLiteral("Switched."));
    // Stands for a turn shown before the queued opening runs. An opening that replaced the
    // messages with what is on disk would find no rows there and lose it.
    session.messages = { finished };
    ops->updateThread(finished, id, gpt, false);
    // Confirms that the opening cannot find the turn among the streaming replies and has to take
    // it from the turns waiting to be written.
    ASSERT_TRUE(session.activeStreamingMessages.isEmpty());
    drainEvents();
    ASSERT_EQ(session.messages.size(), 1);
    EXPECT_EQ(session.messages.first().id, finished.id);
    EXPECT_EQ(provider.history.size(), 1);
    ASSERT_EQ(turnsOf(id), 1);

    // This time the turn comes from the store. It has the same id as the one shown, so the chat
    // must still hold one message.
    ops->loadOldMessages();
    drainEvents();
    ASSERT_EQ(session.messages.size(), 1);
    EXPECT_EQ(session.messages.first().id, finished.id);
}

// Opening runs after the click, and the history lands in the provider that the thread's model
// chose (the model is applied before the queued load runs).
TEST_F(ChatThreadOpsTest, OpeningAThreadAppliesItsSettingsBeforeTheHistoryIsReplayed)
{
    BrainMessages thread = addThread(QStringLiteral("Work"), QStringLiteral("Plans"));
    thread.modelPreference = claude;
    thread.tone = QStringLiteral("Formal");
    threads->updateThread(thread);
    ASSERT_TRUE(store->viewContext().save().ok());
    addTurns(thread, { turn(QStringLiteral("q"), QStringLiteral("a")) });
    FakeProvider replacement;
    ChatThreadServices services;
    // The host's callback returns this pointer by reference to the variable, so when the model is
    // applied and the pointer is changed, the next question for the current provider gets the
    // replacement.
    ConversationProvider* current = &provider;
    corvane::test::ThreadsHostDouble host;
    host.current = [&current]() {
        return current;
    };
    host.applied = [&](const ModelPreference&) {
        current = &replacement;
    };
    services.host = &host;
    // A second ChatThreadOps over the same threads, list and session but with its own host. It is
    // declared after the providers and the host it works with, so it is destroyed before them.
    ChatThreadOps opener(*threads, *list, session, services);
    ChatData row = ChatData::fromThread(thread);
    // The file is set on the list row and not on the stored thread, so the file filter checked
    // below has to come from the row that was opened.
    row.selectedFile = QStringLiteral("/notes/a.md");

    opener.openThread(row);
    // Nothing may change during the call itself; the session takes the thread over when the queued
    // work runs.
    EXPECT_FALSE(session.currentUUID.has_value());
    drainEvents();
    EXPECT_EQ(session.currentUUID, thread.id);
    EXPECT_EQ(session.currentTitle, QStringLiteral("Plans"));
    EXPECT_EQ(session.selectedBrain, QStringLiteral("Work"));
    EXPECT_EQ(session.fileFilterSelected, QStringList { QStringLiteral("/notes/a.md") });
    EXPECT_EQ(session.currentModel, claude);
    // The turn must be in the replacement and not in the first provider. Had the history been
    // replayed before the model was applied, it would have gone to the provider that was then
    // dropped.
    EXPECT_EQ(replacement.history.size(), 1);
    EXPECT_TRUE(provider.history.isEmpty());
    EXPECT_EQ(replacement.tone(), QStringLiteral("Formal"));
}

// A thread carries its brain's id; one written under "default" before brains were kept by id is
// the general chat's, even when the user has a brain called "default".
TEST_F(ChatThreadOpsTest, OpeningAThreadTakesTheBrainByItsId)
{
    const QUuid mine = QUuid::createUuid();
    const QUuid work = QUuid::createUuid();
    // A trap for matching by name: a general thread wrongly taken for the brain "default" would be
    // answered with this text instead of the default message.
    headlines.insert(QStringLiteral("default"), QStringLiteral("Answer from my notes."));
    const BrainMessages general = addThread(QStringLiteral("default"), QStringLiteral("General"));
    const BrainMessages brains = addThread(QStringLiteral("default"), QStringLiteral("Brain"), 0, mine);
    const BrainMessages older = addThread(QStringLiteral("Work"), QStringLiteral("Older"));
    // Gives each thread a turn, since an empty thread takes its system message by other rules than
    // one with turns.
    for (const BrainMessages& thread : { general, brains, older }) {
        addTurns(thread, { turn(QStringLiteral("q"), QStringLiteral("a")) });
    }
    struct Case
    {
        const char* name;
        QString sessionBrain;
        std::optional<QUuid> sessionBrainId;
        BrainMessages thread;
        std::optional<QUuid> expected;
        QString system;
    };
    // A thread with an id sets the session to that id. One without an id keeps the session's id
    // only if the names match and the name is not "default": the older Work thread keeps the id
    // when the session is on Work, but gets none from "Other", and the general thread clears the
    // id even though the names are equal.
    const QList<Case> cases {
        { "legacy general thread from a brain called default", QStringLiteral("default"), mine, general, std::nullopt,
            QStringLiteral("default system") },
        { "the brain's own thread from the general chat", QStringLiteral("default"), std::nullopt, brains, mine,
            QStringLiteral("Answer from my notes.") },
        { "an older thread of the brain the session is on", QStringLiteral("Work"), work, older, work,
            QStringLiteral("default system") },
        { "an older thread of another brain", QStringLiteral("Other"), QUuid::createUuid(), older, std::nullopt,
            QStringLiteral("default system") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.selectedBrain = c.sessionBrain;
        session.selectedBrainId = c.sessionBrainId;
        ops->openThread(ChatData::fromThread(c.thread));
        drainEvents();
        EXPECT_EQ(session.selectedBrain, c.thread.selectedBrain);
        EXPECT_EQ(session.selectedBrainId, c.expected);
        EXPECT_EQ(provider.systemMessage(), c.system);
    }
}

// A brain whose name starts with "xauto_" does not get new chats of its own: the thread is made
// under "default" and the session moves there. The model is the host's default, not the claude
// preference the session had, and the file filter is emptied.
TEST_F(ChatThreadOpsTest, NewChatOnAnAutomaticBrainStartsAnUntitledDefaultThread)
{
    session.selectedBrain = QStringLiteral("xauto_notes");
    session.currentModel = claude;
    ChatThreadServices services;
    corvane::test::ThreadsHostDouble host;
    host.current = [this]() -> ConversationProvider* {
        return &provider;
    };
    host.defaultModel = gpt;
    services.host = &host;
    ChatThreadOps chat(*threads, *list, session, services);
    session.fileFilterSelected = { QStringLiteral("/a.md") };
    auto created = chat.startNewChat();
    ASSERT_TRUE(created.ok());
    drainEvents();
    EXPECT_EQ(created->selectedBrain, QStringLiteral("default"));
    EXPECT_EQ(created->title, untitledThreadTitle);
    EXPECT_EQ(created->modelPreference, gpt);
    EXPECT_EQ(session.selectedBrain, QStringLiteral("default"));
    EXPECT_EQ(session.currentUUID, created->id);
    EXPECT_EQ(provider.tone(), QStringLiteral("default"));
    EXPECT_TRUE(session.fileFilterSelected.isEmpty());
    EXPECT_EQ(count("BrainMessages"), 1);
}

// Switching lists the new brain's threads but opens none of them, so the former thread's id and
// messages must be gone from the session. Otherwise the next turn could be written into a thread
// of the brain just left.
TEST_F(ChatThreadOpsTest, SwitchingBrainListsItsThreadsWithNoThreadOpen)
{
    addThread(QStringLiteral("Work"), QStringLiteral("w"));
    const BrainMessages open = addThread(QStringLiteral("default"), QStringLiteral("d"));
    session.currentUUID = open.id;
    session.messages = { turn(QStringLiteral("q")) };
    ops->switchBrain(QStringLiteral("Work"));
    drainEvents();
    EXPECT_FALSE(session.currentUUID.has_value());
    EXPECT_TRUE(session.messages.isEmpty());
    EXPECT_EQ(session.selectedBrain, QStringLiteral("Work"));
    ASSERT_EQ(list->savedThreadCount(), 1);
    EXPECT_EQ(list->threadDetails.get().first().title, QStringLiteral("w"));
}

// A move past either end comes out at the other: down from "c" gives "a" and up from "a" gives
// "c".
TEST(BrainMenuTest, KeyboardMovesWrapAround)
{
    const QStringList brains { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    struct Case
    {
        const char* current;
        bool down;
        std::optional<QString> expected;
    };
    // A name not in the list starts from outside it, so down gives the first brain and up the
    // last. Names are compared with case: "A" is not found and down gives "a"; had it matched "a",
    // the answer would have been "b".
    const QList<Case> cases {
        { "a", true, QStringLiteral("b") },
        { "c", true, QStringLiteral("a") },
        { "a", false, QStringLiteral("c") },
        { "b", false, QStringLiteral("a") },
        { "zz", true, QStringLiteral("a") },
        { "zz", false, QStringLiteral("c") },
        { "A", true, QStringLiteral("a") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + (c.down ? " down" : " up"));
        EXPECT_EQ(brainAfterMove(brains, QString::fromUtf8(c.current), c.down), c.expected);
    }
    // With no brains there is nothing to move to, so the result is empty rather than an empty
    // name.
    EXPECT_FALSE(brainAfterMove({}, QStringLiteral("a"), true).has_value());
}

// A brain removed and made again under the same name is another brain: deleting all threads of
// the new one leaves the threads of the old one, which carry the old id.
TEST_F(ChatThreadOpsTest, DeleteAllMatchesTheBrainByIdAndOlderThreadsByName)
{
    // The id of the present brain. The former brain's thread gets a different id under the same
    // name, and the third thread has none.
    const QUuid brainId = QUuid::createUuid();
    BrainMessages mine = addThread(QStringLiteral("Work"), QStringLiteral("mine"));
    mine.brainId = brainId;
    BrainMessages former = addThread(QStringLiteral("Work"), QStringLiteral("former brain's"));
    former.brainId = QUuid::createUuid();
    threads->updateThread(mine);
    threads->updateThread(former);
    ASSERT_TRUE(store->viewContext().save().ok());
    const BrainMessages legacy = addThread(QStringLiteral("Work"), QStringLiteral("written before ids"));
    session.selectedBrain = QStringLiteral("Work");
    session.selectedBrainId = brainId;
    list->fetchBrainMessages(QStringLiteral("Work"));

    auto deleted = ops->deleteAllThreads();
    ASSERT_TRUE(deleted.ok());
    // Two go: the thread with the selected id and the one without an id, which is matched by its
    // name. The former brain's thread has the right name but another id, and an id that differs
    // outweighs an equal name.
    EXPECT_EQ(*deleted, 2);
    EXPECT_FALSE(stored(mine.id).has_value());
    EXPECT_FALSE(stored(legacy.id).has_value());
    EXPECT_TRUE(stored(former.id).has_value());
}
