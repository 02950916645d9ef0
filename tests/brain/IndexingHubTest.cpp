/*
 * Drives a hub over a temporary brains folder and a scripted embeddings server, and checks who may
 * hold the one indexing lock and what the end of a hold leaves behind. A test takes a lease, may
 * index one note through the shared sessions, then releases the lease, drops it or assigns over
 * it. That end saves the brain, clears its name from the synced store, frees the lock and reaches
 * the fixture's lists through a callback. A plain release has done all this when it returns. A
 * dropped lease leaves the save to a worker, so a test pumps events or asks the hub before it
 * looks at the results.
 */
#include "IndexingTestSupport.h"

#include "brain/indexing/IndexingHub.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "index/document/DocumentManager.h"
#include "index/embeddings/EmbeddingRateLimiter.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <mutex>
#include <thread>

namespace corvane::indexing_hub_test {

using async_test::awaitResult;
using async_test::processEventsUntil;

/// The threads the brain's session was saved on, as its usage event tells them.
class SaveThreads
{
public:
    // The log is installed for the whole process and its callback holds this object's address, so
    // the object must outlive every save it is to see. Tests declare it ahead of their leases for
    // that reason.
    SaveThreads()
    {
        installUsageLog(std::make_shared<const UsageLog>([] { return true; },
            [this](const QString& eventName, const UsageProperties&) {
                if (eventName == QStringLiteral("Indexing.EndSession")) {
                    // The callback runs on whichever thread reports the event, so the list is
                    // guarded against a test reading it meanwhile.
                    std::lock_guard lock(m_mutex);
                    m_threads.append(QThread::currentThread());
                }
            }));
    }
    // Takes the callback out again before the list and mutex it uses are destroyed.
    ~SaveThreads() { installUsageLog(nullptr); }
    QList<QThread*> threads() const
    {
        // Hands out a copy made under the lock, so callers can walk it while another save is being
        // noted.
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    mutable std::mutex m_mutex;
    // Tests compare these pointers by address and never follow them, so a worker that has since
    // ended does no harm.
    QList<QThread*> m_threads;
};

// Gives each test its own hub, sessions, synced store and server over one temporary folder, and
// collects the ends the hub tells.
class IndexingHubTest : public ::testing::Test
{
protected:
    IndexingHubTest()
    {
        sessions = indexingtest::scriptedSessions(dir.path(), server, http, model);
        // The body runs once all members are initialised, so the hub gets finished sessions and a
        // finished store. Each end lands in both lists: the name alone for short comparisons, the
        // whole record for the outcome.
        hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, synced, [this](const IndexingRunEnd& end) {
                                                                     ended.append(end.brainName);
                                                                     ends.append(end);
                                                                 } });
    }

    // Takes the lock on the calling thread with the fixture's model, the same one the tests pass
    // to the sessions, so that both speak of the same session.
    Result<IndexingLease> take(const QString& id, const QString& name)
    {
        return hub->acquireLock(id, name, model.model, model.provider);
    }

    // Declared first, so it is destroyed last: the folder stays on disk until the members that
    // keep files in it are gone. The synced store's initialiser also needs it to exist already.
    QTemporaryDir dir;
    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    std::shared_ptr<IndexingSessions> sessions;
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(dir.filePath(QStringLiteral("synced.json")));
    std::shared_ptr<IndexingHub> hub;
    QStringList ended;
    QList<IndexingRunEnd> ends;
};

TEST_F(IndexingHubTest, ASecondBrainIsRefusedWhileTheFirstHoldsTheLock)
{
    Result<IndexingLease> first = take(QStringLiteral("A"), QStringLiteral("Alpha"));
    ASSERT_TRUE(first.ok());
    Result<IndexingLease> second = take(QStringLiteral("B"), QStringLiteral("Beta"));
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().code(), int(IndexingError::Busy));
    EXPECT_EQ(second.error().message(), QStringLiteral("Brain is currently updating, please wait for it to complete."));
    // Sessions go by the folder name, which is the brain's name in lower case, and not by its id.
    EXPECT_FALSE(sessions->hasSession(QStringLiteral("beta"), model)) << "a refused brain opens no session";
    EXPECT_EQ(hub->getprogressingBrainID(), QStringLiteral("A"));
    EXPECT_EQ(hub->getBrainName(), QStringLiteral("Alpha"));
    EXPECT_FALSE(take(QStringLiteral("A"), QStringLiteral("Alpha")).ok()) << "the holder cannot take it twice either";

    // A plain release finishes the hold before it returns, so the next take needs no wait.
    ASSERT_TRUE(first->release().ok());
    Result<IndexingLease> later = take(QStringLiteral("B"), QStringLiteral("Beta"));
    ASSERT_TRUE(later.ok());
    EXPECT_EQ(hub->getprogressingBrainID(), QStringLiteral("B"));
}

// Moving brain folders holds the same lock a run takes: neither can start while the other works.
TEST_F(IndexingHubTest, AFolderMoveHoldExcludesRunsAndOtherMoves)
{
    // The hold has no methods of its own: it lasts as long as some copy of this pointer does.
    Result<std::shared_ptr<void>> hold = hub->holdForFolderMove();
    ASSERT_TRUE(hold.ok());
    EXPECT_FALSE(hub->holdForFolderMove().ok()) << "one move at a time";
    Result<IndexingLease> run = take(QStringLiteral("A"), QStringLiteral("Alpha"));
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.error().code(), int(IndexingError::Busy));
    std::shared_ptr<void> copy = *hold;
    // Putting an error in the result destroys the pointer it held, which leaves the copy as the
    // only owner.
    hold = AppError();
    EXPECT_TRUE(hub->isAcquired()) << "held while any copy lives";
    copy.reset();
    EXPECT_FALSE(hub->isAcquired());

    Result<IndexingLease> lease = take(QStringLiteral("A"), QStringLiteral("Alpha"));
    ASSERT_TRUE(lease.ok());
    EXPECT_FALSE(hub->holdForFolderMove().ok()) << "no move while a brain is indexed";
}

TEST_F(IndexingHubTest, OnlyTheHoldersLeaseReleasesAndAStaleLeaseCannotFreeTheNextRun)
{
    Result<IndexingLease> first = take(QStringLiteral("A"), QStringLiteral("Alpha"));
    ASSERT_TRUE(first.ok());
    // The result still counts as ok after this, but the lease inside it is empty, which the next
    // checks rely on.
    IndexingLease alpha = std::move(*first);
    EXPECT_FALSE(first->isHeld()) << "a moved-from lease holds nothing";
    EXPECT_TRUE(first->release().ok());
    EXPECT_TRUE(hub->isAcquired()) << "releasing a moved-from lease frees nothing";

    ASSERT_TRUE(alpha.release().ok());
    Result<IndexingLease> beta = take(QStringLiteral("B"), QStringLiteral("Beta"));
    ASSERT_TRUE(beta.ok());
    // Alpha's lease already ended, so this release succeeds without doing anything, even though
    // the hub is now held by another brain.
    EXPECT_TRUE(alpha.release().ok());
    EXPECT_TRUE(beta->isHeld()) << "Alpha's second release must not end Beta's run";
    EXPECT_EQ(hub->getprogressingBrainID(), QStringLiteral("B"));
}

// The end of a hold carries what its run made of the files, and only a run that indexed what it
// was given counts as a success; the next hold starts with nothing recorded.
TEST_F(IndexingHubTest, TheEndOfAHoldTellsWhatItsRunMadeOfTheFiles)
{
    // The pair is what the run records: files indexed, then files failed. No pair stands for a
    // hold in which no run reported.
    struct Case
    {
        const char* name;
        std::optional<std::pair<qsizetype, qsizetype>> outcome;
        bool succeeded;
    };
    // One failure beside three indexed files is still a success, and so is a run with nothing to
    // do. Failure needs either no indexed file and at least one failed, or no recorded outcome.
    const Case cases[] = {
        { "indexed", std::pair { 3, 1 }, true },
        { "nothing changed", std::pair { 0, 0 }, true },
        { "everything failed", std::pair { 0, 2 }, false },
        { "no run", std::nullopt, false },
    };
    // The same brain is taken in every round, and the round without an outcome comes last, so a
    // record left over from an earlier hold would show up there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        Result<IndexingLease> lease = take(QStringLiteral("A"), QStringLiteral("Alpha"));
        ASSERT_TRUE(lease.ok());
        if (c.outcome) {
            lease->recordOutcome(c.outcome->first, c.outcome->second);
        }
        ASSERT_TRUE(lease->release().ok());
        // Checked with no event loop in between: a plain release has told the end by the time it
        // returns.
        ASSERT_EQ(ends.size(), 1);
        EXPECT_EQ(ends[0].succeeded(), c.succeeded);
        EXPECT_EQ(ends[0].ran.has_value(), c.outcome.has_value());
        if (c.outcome) {
            EXPECT_EQ(ends[0].ran->indexed, c.outcome->first);
        }
    }
}

TEST_F(IndexingHubTest, ALeaseDroppedOnAnyPathSavesTheBrainAndFreesTheLock)
{
    {
        Result<IndexingLease> lease = take(QStringLiteral("A"), QStringLiteral("Alpha"));
        ASSERT_TRUE(lease.ok());
        EXPECT_EQ(synced->stringValue(brainBeingIndexedKey), QStringLiteral("A"));
        IndexBatchResult added = awaitResult(sessions->indexBatch(QStringLiteral("alpha"), model,
            { FileMetadata { QStringLiteral("/notes.txt"), QStringLiteral("alpha beta gamma") } }));
        ASSERT_TRUE(added.error.isEmpty()) << added.error.toStdString();
        // Leaves the scope without a release, as an early return or an exception would.
    }
    // The dropped lease is being saved on a worker. Asking the hub waits for that save, so this
    // comes first and the checks after it need no event loop.
    EXPECT_FALSE(hub->isAcquired());
    EXPECT_TRUE(hub->getBrainName().isEmpty());
    EXPECT_FALSE(synced->contains(brainBeingIndexedKey));
    EXPECT_EQ(ended, QStringList { QStringLiteral("Alpha") });
    ASSERT_EQ(ends.size(), 1);
    EXPECT_EQ(ends[0].brainId, QStringLiteral("A"));
    EXPECT_FALSE(ends[0].ran.has_value()) << "no run told what it made, so no one may say the brain is ready";
    // Reads the chunk file afresh from disk, so the one chunk found there can only come from the
    // save and not from a session's memory.
    EXPECT_EQ(DocumentManager(sessions->brainFolder(QStringLiteral("alpha")) + QStringLiteral("/index.json")).size(), 1)
        << "the session was saved when the lease went";
    EXPECT_EQ(hub->getEmbedModel(), model.model) << "the last run's embedding choice stays readable";
}

// A run that ends early on the GUI thread leaves its brain to be written on a worker, and only
// once that is done does the lock come free and the end get told; nothing here asks the hub
// anything in between, so nothing waits for the save on the GUI thread either.
TEST_F(IndexingHubTest, ALeaseDroppedOnTheGuiThreadIsSavedOnAWorker)
{
    SaveThreads saves;
    {
        Result<IndexingLease> lease = take(QStringLiteral("A"), QStringLiteral("Alpha"));
        ASSERT_TRUE(lease.ok());
        IndexBatchResult added = awaitResult(sessions->indexBatch(QStringLiteral("alpha"), model,
            { FileMetadata { QStringLiteral("/notes.txt"), QStringLiteral("alpha beta gamma") } }));
        ASSERT_TRUE(added.error.isEmpty()) << added.error.toStdString();
    }
    // This has to stay the first check after the scope: a question to the hub would wait for the
    // save, and the end would then be told already.
    EXPECT_TRUE(ended.isEmpty()) << "the end is told once the brain is written, not before";
    // Lets the event loop run until the end arrives, with no question put to the hub.
    ASSERT_TRUE(processEventsUntil([&] { return !ended.isEmpty(); }));
    // Exactly one save also makes the call to first() valid.
    ASSERT_EQ(saves.threads().size(), 1);
    EXPECT_NE(saves.threads().first(), QThread::currentThread()) << "the brain was written on the GUI thread";
    EXPECT_EQ(ended, QStringList { QStringLiteral("Alpha") });
    EXPECT_FALSE(hub->isAcquired());
    EXPECT_FALSE(synced->contains(brainBeingIndexedKey));
    EXPECT_EQ(
        DocumentManager(sessions->brainFolder(QStringLiteral("alpha")) + QStringLiteral("/index.json")).size(), 1);
}

// The store rewrites its file at every change, so a run that steps onto workers (the window's) names
// its brain there and clears the name there, on either way the run can end; other processes read
// the name from the file as soon as the lock is taken, until it is free again.
TEST_F(IndexingHubTest, ARunOnWorkersNamesItsBrainInTheSyncedFileFromThemWhileItHoldsTheLock)
{
    std::mutex guard;
    QList<QThread*> writers;
    // Connected without a receiver object, so Qt calls this directly on the thread that changed
    // the store. With a receiver living on the GUI thread the call would be queued there, and the
    // wrong thread would be noted.
    QObject::connect(synced.get(), &KeyValueStore::changed, [&](const QString& key) {
        if (key == brainBeingIndexedKey) {
            std::lock_guard lock(guard);
            writers.append(QThread::currentThread());
        }
    });
    // Opens a second store on the same path, so the answer comes from the file as another process
    // would see it. The default tells a missing name from an empty one.
    const auto onDisk = [this] {
        return SyncedKeyValueStore(synced->path()).stringValue(brainBeingIndexedKey, QStringLiteral("(none)"));
    };
    // Both rounds must leave the same trace; they differ only in whether the lease is released or
    // left to its destructor.
    for (const bool dropped : { false, true }) {
        SCOPED_TRACE(dropped ? "dropped" : "released on a worker");
        writers.clear();
        ended.clear();
        {
            Result<IndexingLease> lease = awaitResult(hub->acquireLockOffThread(
                QStringLiteral("A"), QStringLiteral("Alpha"), model.model, model.provider, false));
            ASSERT_TRUE(lease.ok()) << lease.error().message().toStdString();
            EXPECT_EQ(synced->stringValue(brainBeingIndexedKey), QStringLiteral("A"));
            EXPECT_EQ(onDisk(), QStringLiteral("A"));
            IndexBatchResult added = awaitResult(sessions->indexBatch(QStringLiteral("alpha"), model,
                { FileMetadata { QStringLiteral("/notes.txt"), QStringLiteral("alpha beta gamma") } }));
            ASSERT_TRUE(added.error.isEmpty()) << added.error.toStdString();
            // After this release the lease holds nothing, so leaving the scope does not end the
            // run a second time. In the dropped round, leaving the scope is what ends it.
            if (!dropped) {
                ASSERT_TRUE(awaitResult(lease->releaseOffThread()).ok());
            }
        }
        ASSERT_TRUE(processEventsUntil([&] { return !ended.isEmpty(); }));
        EXPECT_FALSE(hub->isAcquired());
        EXPECT_FALSE(synced->contains(brainBeingIndexedKey));
        EXPECT_EQ(onDisk(), QStringLiteral("(none)"));
        std::lock_guard lock(guard);
        // One change sets the name when the lock is taken and one removes it at the end. A third
        // would mean the file was rewritten without need.
        ASSERT_EQ(writers.size(), 2) << "named once and cleared once";
        for (QThread* writer : writers) {
            EXPECT_NE(writer, QThread::currentThread()) << "the synced file was written on the GUI thread";
        }
    }
}

// Code that drops a lease and takes the lock again in the same turn (a retry, the next step of a
// chain) gets it: the take waits for the dropped lease's save, which still runs on a worker, and
// the new session opens the brain as that save left it. A lease assigned over is dropped the same way.
TEST_F(IndexingHubTest, ALockTakenRightAfterADroppedLeaseOpensTheSavedBrain)
{
    SaveThreads saves;
    for (const bool replaced : { false, true }) {
        SCOPED_TRACE(replaced ? "replaced by assignment" : "dropped");
        // The first letter serves as the id and the lower-case name as the folder, so the rounds
        // use separate brains: A with alpha, then B with beta.
        const QString name = replaced ? QStringLiteral("Beta") : QStringLiteral("Alpha");
        const QString folder = replaced ? QStringLiteral("beta") : QStringLiteral("alpha");
        {
            Result<IndexingLease> lease = take(name.left(1), name);
            ASSERT_TRUE(lease.ok());
            IndexBatchResult added = awaitResult(sessions->indexBatch(
                folder, model, { FileMetadata { QStringLiteral("/notes.txt"), QStringLiteral("alpha beta gamma") } }));
            ASSERT_TRUE(added.error.isEmpty()) << added.error.toStdString();
            if (replaced) {
                // Moving the lease out leaves the result's own lease empty. Assigning that empty
                // lease back ends the hold at once, and nothing is left for the end of the scope
                // to drop.
                IndexingLease holder = std::move(*lease);
                // Assigning a lease of nothing ends the one it held.
                holder = std::move(*lease);
                EXPECT_FALSE(holder.isHeld());
            }
        }
        // No events are processed between the drop and this take, so the take itself has to wait
        // for the save.
        Result<IndexingLease> again = take(name.left(1), name);
        ASSERT_TRUE(again.ok()) << again.error().message().toStdString();
        // A session opened before the save had finished would not find the chunk.
        EXPECT_EQ(sessions->sessionChunkCount(folder, model), 1) << "the new session opened the saved brain";
        // Counted by name because the list is not cleared between rounds and also holds the ends
        // of the earlier ones.
        EXPECT_EQ(ended.count(name), 1);
        ASSERT_FALSE(saves.threads().isEmpty());
        // Looks at the last save because the list grows across rounds, and must run before the
        // release below, which adds a save made on this thread.
        EXPECT_NE(saves.threads().last(), QThread::currentThread()) << "the dropped lease was saved on the GUI thread";
        // A release asked for by name saves where it is asked.
        ASSERT_TRUE(again->release().ok());
    }
}

TEST_F(IndexingHubTest, ConcurrentTakersGetTheLockExactlyOnce)
{
    // With no services there is no brain to open or save, so the threads compete for the lock
    // alone.
    auto plain = std::make_shared<IndexingHub>(IndexingHubServices {});
    std::atomic<int> winners { 0 };
    std::vector<std::thread> threads;
    // Sized up front, so each thread fills its own slot without a lock and the vector never moves
    // its elements.
    std::vector<std::optional<IndexingLease>> leases(8);
    for (int i = 0; i < 8; ++i) {
        // The index is captured by value, since the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            Result<IndexingLease> lease = plain->acquireLock(QString::number(i), QStringLiteral("brain"), {}, {});
            if (lease.ok()) {
                ++winners;
                // Keeps the winning lease alive past the thread's end. Dropped here, it would free
                // the lock, and a later thread could win as well, making the count 2.
                leases[i].emplace(std::move(*lease));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(winners.load(), 1);
}

TEST_F(IndexingHubTest, ABrainWithoutIdOrWithDisagreeingFilesLeavesTheLockFree)
{
    Result<IndexingLease> none = hub->acquireLock(std::nullopt, QStringLiteral("Alpha"), model.model, model.provider);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().code(), int(IndexingError::NoBrain));
    EXPECT_FALSE(hub->isAcquired());

    const QString folder = sessions->brainFolder(QStringLiteral("alpha"));
    // The folder exists but its chunk file cannot be read as one, so the take fails on opening the
    // brain and not on the lock.
    indexingtest::writeFile(folder + QStringLiteral("/index.json"), "not a chunk store");
    Result<IndexingLease> broken = take(QStringLiteral("A"), QStringLiteral("Alpha"));
    ASSERT_FALSE(broken.ok());
    EXPECT_FALSE(hub->isAcquired()) << "a brain that needs indexing from scratch does not keep the lock";
    // The lease is a temporary here and ends with this statement.
    EXPECT_TRUE(take(QStringLiteral("B"), QStringLiteral("Beta")).ok());
}

TEST_F(IndexingHubTest, ChatIsRefusedOnlyWithTheBrainBeingRewritten)
{
    EXPECT_TRUE(hub->canChatWith(QStringLiteral("A")));
    // A chat with no brain chosen is never held up by a run, as the same question under the lock
    // shows again.
    EXPECT_TRUE(hub->canChatWith(std::nullopt));
    Result<IndexingLease> lease = take(QStringLiteral("A"), QStringLiteral("Alpha"));
    ASSERT_TRUE(lease.ok());
    EXPECT_FALSE(hub->canChatWith(QStringLiteral("A")));
    EXPECT_TRUE(hub->canChatWith(QStringLiteral("B")));
    EXPECT_TRUE(hub->canChatWith(std::nullopt));
    EXPECT_TRUE(hub->pause());
    EXPECT_TRUE(hub->isPaused());
    ASSERT_TRUE(lease->release().ok());
    // The pause belongs to the hold and ends with it, so the next run does not start paused.
    EXPECT_FALSE(hub->isPaused());
    // Returns true even when there is nothing to pause, so only isPaused() tells whether the pause
    // took effect.
    EXPECT_TRUE(hub->pause());
    EXPECT_FALSE(hub->isPaused()) << "a pause asked while no run holds the lock is ignored";
    EXPECT_TRUE(hub->canChatWith(QStringLiteral("A")));
}

} // namespace corvane::indexing_hub_test
