/*
 * Covers the thread list and the summaries shown beside its rows. Threads and turns are written to
 * the store through the fixture, the list loads them with fetchBrainMessages, and ThreadSummaries
 * then combines the list, the stored turns and the turns in flight into counts, previews and
 * dates. Tests fetch before they ask for a summary. The time-ago formatting is tested apart, with
 * a fixed time and locale, so it needs no store.
 */
#include "ChatTestSupport.h"

using namespace corvane;
using namespace corvane::chat;
using namespace corvane::chat::test;

namespace {
/// Turns in flight, per thread, as the test sets them.
struct TurnsInFlight : UnstoredTurns
{
    // A thread without an entry yields an empty list, so tests that set nothing see stored turns
    // only.
    QList<MessageRow> unstoredTurns(const QUuid& thread) const override { return turns.value(thread); }
    QHash<QUuid, QList<MessageRow>> turns;
};

class ChatListModelTest : public ChatFixture
{
protected:
    TurnsInFlight inFlight;

    /// `n` threads of "Work", thread i updated i minutes before the start.
    void addMany(int n)
    {
        // Each thread is a minute older than the one before, so newest-first order is also numeric
        // order: Thread 0 leads and Thread 499 comes last.
        for (int i = 0; i < n; ++i) {
            BrainMessages thread;
            thread.id = QUuid::createUuid();
            thread.title = QStringLiteral("Thread %1").arg(i);
            thread.selectedBrain = QStringLiteral("Work");
            thread.dateUpdated = start.addSecs(-60 * i);
            threads->insertThread(thread);
        }
        // One save covers the whole batch. A failed ASSERT leaves only this helper, not the
        // calling test.
        ASSERT_TRUE(store->viewContext().save().ok());
    }

    QStringList titles() const
    {
        // Reads the rows the list has loaded so far, not the whole store; a thread without a title
        // appears as an empty string.
        QStringList out;
        for (const BrainMessages& thread : list->threadDetails.get()) {
            out.append(thread.title.value_or(QString()));
        }
        return out;
    }
};
} // namespace

// The list shows 50 at a time, but every thread can be reached: by paging and by a search that
// asks the store.
TEST_F(ChatListModelTest, FiveHundredThreadsAreReachedByPagesAndBySearch)
{
    addMany(500);
    list->fetchBrainMessages(QStringLiteral("Work"));
    ASSERT_EQ(list->savedThreadCount(), 50);
    EXPECT_EQ(titles().first(), QStringLiteral("Thread 0"));
    EXPECT_EQ(titles().last(), QStringLiteral("Thread 49"));
    EXPECT_EQ(list->totalCount(), 500);
    // The fetch above was page one, so 500 threads at 50 a page take nine more calls.
    int pages = 1;
    while (list->hasMore()) {
        list->loadMore();
        ++pages;
        // Stops the loop if hasMore never turns false.
        ASSERT_LE(pages, 10);
    }
    EXPECT_EQ(pages, 10);
    ASSERT_EQ(list->savedThreadCount(), 500);
    EXPECT_EQ(titles().last(), QStringLiteral("Thread 499"));

    ThreadQuery search;
    search.brainName = QStringLiteral("Work");
    // The match ignores case and looks for a substring. Thread 43 and Threads 430 to 439 contain
    // the text, while Thread 143 does not, because its 43 does not follow the space.
    search.titleContains = QStringLiteral("THREAD 43");
    auto found = threads->fetchThreads(search);
    ASSERT_TRUE(found.ok());
    QStringList foundTitles;
    for (const BrainMessages& thread : *found) {
        foundTitles.append(*thread.title);
    }
    EXPECT_EQ(foundTitles,
        (QStringList { QStringLiteral("Thread 43"), QStringLiteral("Thread 430"), QStringLiteral("Thread 431"),
            QStringLiteral("Thread 432"), QStringLiteral("Thread 433"), QStringLiteral("Thread 434"),
            QStringLiteral("Thread 435"), QStringLiteral("Thread 436"), QStringLiteral("Thread 437"),
            QStringLiteral("Thread 438"), QStringLiteral("Thread 439") }));
}

TEST_F(ChatListModelTest, SetDataFlipsTheReloaderAndFetchDoesNot)
{
    addMany(3);
    // The reloader is a toggle, so the test compares it with its earlier value instead of
    // expecting true or false.
    const bool before = list->reloader.get();
    list->fetchBrainMessages(QStringLiteral("Work"));
    EXPECT_EQ(list->reloader.get(), before);
    list->setData({});
    EXPECT_NE(list->reloader.get(), before);
    EXPECT_EQ(list->savedThreadCount(), 0);
}

TEST_F(ChatListModelTest, DeletingANamedBrainsThreadsShowsTheDefaultList)
{
    addThread(QStringLiteral("Work"), QStringLiteral("w1"));
    addThread(QStringLiteral("Work"), QStringLiteral("w2"));
    addThread(QStringLiteral("default"), QStringLiteral("d1"));
    list->fetchBrainMessages(QStringLiteral("Work"));
    // Returns the number of threads deleted. The list was showing "Work", which is now empty, so
    // it moves to the default brain's threads without another fetch.
    auto deleted = list->deleteBrainMessages(QStringLiteral("Work"));
    ASSERT_TRUE(deleted.ok());
    EXPECT_EQ(*deleted, 2);
    EXPECT_EQ(titles(), QStringList { QStringLiteral("d1") });
    EXPECT_EQ(count("BrainMessages"), 1);
}

// Each call to fromThread makes a new row id, so two rows of one thread compare unequal. Use
// origID to tell whether rows belong to the same thread.
TEST_F(ChatListModelTest, RowsOfOneThreadAreDifferentRowsOfTheSameThread)
{
    const BrainMessages thread = addThread(QStringLiteral("Work"), QStringLiteral("t"));
    const ChatData a = ChatData::fromThread(thread);
    const ChatData b = ChatData::fromThread(thread);
    EXPECT_NE(a, b);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.origID, b.origID);
}

TEST_F(ChatListModelTest, MessageCountCountsNonBlankQuestionsAndReplies)
{
    const BrainMessages thread = addThread(QStringLiteral("default"), QStringLiteral("t"));
    const BrainMessages blank = addThread(QStringLiteral("default"), QStringLiteral("blank"));
    addTurns(thread,
        { turn(QStringLiteral("q1"), QStringLiteral("a1")), turn(QStringLiteral("q2"), QStringLiteral("a2")),
            turn(QStringLiteral("q3")) });
    addTurns(blank, { turn(QStringLiteral("   "), QStringLiteral(" \n ")) });
    list->fetchBrainMessages(QStringLiteral("default"));
    ThreadSummaries summaries(*list, *threads, inFlight);
    // Three questions and two replies make five; the third turn has no reply. The other thread's
    // turn holds only whitespace and adds nothing.
    EXPECT_EQ(summaries.getMessageCount(ChatData::fromThread(thread)), 5);
    EXPECT_EQ(summaries.getMessageCount(ChatData::fromThread(blank)), 0);
    // The row now points to a thread that does not exist, which must give zero and empty
    // optionals, not an error.
    ChatData gone = ChatData::fromThread(thread);
    gone.origID = QUuid::createUuid();
    EXPECT_EQ(summaries.getMessageCount(gone), 0);
    EXPECT_FALSE(summaries.getDateUpdated(gone).has_value());
    EXPECT_FALSE(summaries.getLastUserMessagePreview(gone).has_value());
}

// A thread's first turn is stored only once its reply has ended: until then the list counts and
// previews the question from the turn in flight (its reply counts once it has ended), and a queued
// write's turn stands in for its stored copy rather than counting twice.
TEST_F(ChatListModelTest, TurnsNotStoredYetAreCountedAndPreviewed)
{
    const BrainMessages fresh = addThread(QStringLiteral("default"), QStringLiteral("No Name"));
    const BrainMessages older = addThread(QStringLiteral("default"), QStringLiteral("older"));
    MessageRow stored = turn(QStringLiteral("stored question"), QStringLiteral("stored answer"));
    addTurns(older, { stored });
    // This turn exists only in flight: its thread has nothing stored, so the count and preview can
    // come from nowhere else.
    MessageRow streaming = MessageRow::userTurn(QStringLiteral("When is the\n launch?"), {}, start);
    streaming.isInteractingWithChatGPT = true;
    inFlight.turns.insert(*fresh.id, { streaming });
    // Copied from the stored turn and changed only in its reply, so it can be matched to the
    // stored copy and take its place.
    MessageRow rewritten = stored;
    rewritten.responseText = QStringLiteral("the answer, now whole");
    MessageRow next = MessageRow::userTurn(QStringLiteral("a follow-up"), {}, start);
    next.responseText = QStringLiteral("an answer still arriving");
    inFlight.turns.insert(*older.id, { rewritten, next });
    list->fetchBrainMessages(QStringLiteral("default"));
    ThreadSummaries summaries(*list, *threads, inFlight);

    // One for the question alone, as no reply has ended. The preview also folds the line break and
    // the space after it into a single space.
    EXPECT_EQ(summaries.getMessageCount(ChatData::fromThread(fresh)), 1);
    EXPECT_EQ(summaries.getLastUserMessagePreview(ChatData::fromThread(fresh)), QStringLiteral("When is the launch?"));
    // The rewritten turn gives two in place of the stored pair, and the follow-up adds its
    // question but not its unfinished reply: 2 + 1 = 3. Counting the stored copy as well would
    // give five.
    EXPECT_EQ(summaries.getMessageCount(ChatData::fromThread(older)), 3);
    EXPECT_EQ(summaries.getLastUserMessagePreview(ChatData::fromThread(older)), QStringLiteral("a follow-up"));
    // The same summaries object is used afterwards, so it must ask for the turns in flight on each
    // call and not keep them from construction. The stored pair alone then gives two.
    inFlight.turns.clear();
    EXPECT_EQ(summaries.getMessageCount(ChatData::fromThread(fresh)), 0);
    EXPECT_FALSE(summaries.getLastUserMessagePreview(ChatData::fromThread(fresh)).has_value());
    EXPECT_EQ(summaries.getMessageCount(ChatData::fromThread(older)), 2);
}

TEST_F(ChatListModelTest, PreviewShowsTheNewestQuestionsFirstTwoLines)
{
    struct Case
    {
        const char* name;
        QString question;
        QString expected;
    };
    // Lines are trimmed, blank ones skipped and the first two joined by a space, so the third line
    // of the first case is dropped. In the second case the "Now, " that follows the context block
    // goes along with it.
    const QList<Case> cases {
        { "three lines with a gap", QStringLiteral("  first line \n\n second line\nthird line"),
            QStringLiteral("first line second line") },
        { "context block removed", QStringLiteral("<Context>secret notes</Context>Now, what is due?"),
            QStringLiteral("what is due?") },
        { "one line", QStringLiteral("short"), QStringLiteral("short") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BrainMessages thread = addThread(QStringLiteral("default"), QString::fromUtf8(c.name));
        // The expected question sits between an older one and a blank one: the preview must take
        // the newest turn whose question has text, not simply the last turn.
        addTurns(thread, { turn(QStringLiteral("older question")), turn(c.question), turn(QStringLiteral("  ")) });
        list->fetchBrainMessages(QStringLiteral("default"));
        ThreadSummaries summaries(*list, *threads, inFlight);
        EXPECT_EQ(summaries.getLastUserMessagePreview(ChatData::fromThread(thread)), c.expected);
    }
}

// Under a second old, or ahead of the reading clock, is the present: the numeric form would say "in 0 sec.".
TEST(ThreadSummariesTest, TimeAgoOfTheMomentOrAheadIsNow)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A negative value puts the date ahead of the reading clock, here by as much as three days.
    // 999 is the last millisecond that still reads as now.
    for (const qint64 msecsAgo : { qint64(0), qint64(999), qint64(-1), qint64(-2500), qint64(-3 * 86'400'000) }) {
        SCOPED_TRACE(msecsAgo);
        EXPECT_EQ(ThreadSummaries::formatTimeAgo(now.addMSecs(-msecsAgo), now, english), QStringLiteral("now"));
    }
    // One full second is where counting starts.
    EXPECT_EQ(ThreadSummaries::formatTimeAgo(now.addMSecs(-1000), now, english), QStringLiteral("1 sec. ago"));
}

TEST(ThreadSummariesTest, TimeAgoUsesTheLargestWholeUnit)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A thread without a date gets an empty text, not "now".
    EXPECT_EQ(ThreadSummaries::formatTimeAgo(std::nullopt, now, english), QString());
    struct Case
    {
        qint64 secondsAgo;
        const char* number;
        const char* unitStart;
    };
    // The remainder is dropped, not rounded: 90 seconds is 1 minute, two hours and 5 seconds is 2
    // hours, and 400 days is 1 year.
    const QList<Case> cases { { 90, "1", "min" }, { 2 * 3600 + 5, "2", "hr" }, { 3 * 86400, "3", "day" },
        { 400 * 86400, "1", "yr" } };
    for (const Case& c : cases) {
        const QString text = ThreadSummaries::formatTimeAgo(now.addSecs(-c.secondsAgo), now, english);
        SCOPED_TRACE(text.toStdString());
        // Compares the number and the start of the unit, leaving its ending open, such as a plural
        // or a full stop.
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.number) + u' ' + QString::fromUtf8(c.unitStart)));
        EXPECT_TRUE(text.endsWith(QStringLiteral("ago")));
    }
}
