/*
 * Tests jobs and caches that work on the main store or on small files: the snippet cache, the
 * file-modification list, the legacy brain check, the back-fill of loading states and the run-once
 * loads. Jobs that return a QCoro task are awaited with waitFor, which keeps the event loop
 * running until the result arrives. Several tests force a failure and then check that no cache,
 * flag or record claims success. failUpdatesOf breaks writes inside the database, and
 * EventRecorder captures what gets reported.
 */
#include "StoreTestSupport.h"

#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "store/BrainFileOperations.h"
#include "store/CoreDataManualMigration.h"
#include "store/MigrationHub.h"
#include "store/OneTimeDataLoad.h"
#include "store/PListManager.h"
#include "store/SnippetsManager.h"

#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

using namespace corvane;
using namespace corvane::storetest;

namespace store_launch_jobs_test {

/// Makes every update of a table fail inside the store, as a full disk would.
void failUpdatesOf(ObjectStore& store, const QString& table)
{
    auto db = store.openConnection();
    ASSERT_TRUE(db);
    // The trigger is part of the database, so it also stops updates made through other
    // connections. ABORT undoes the failing statement, while inserts and deletes still work. The
    // table name goes into the trigger name without quotes, so it has to be a plain identifier.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE UPDATE ON \"%1\" "
                                        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")
                             .arg(table)));
}

/// Collects the usage events recorded while it lives.
class EventRecorder
{
public:
    EventRecorder()
    {
        // The callback holds this, so the destructor replaces the log before the members go. The
        // mutex covers events recorded on other threads.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& props) {
                std::lock_guard lock(m_mutex);
                m_events.append({ name, props });
            }));
    }
    ~EventRecorder() { installUsageLog(nullptr); }
    QStringList names() const
    {
        std::lock_guard lock(m_mutex);
        QStringList out;
        for (const auto& e : m_events) {
            out.append(e.first);
        }
        return out;
    }

private:
    mutable std::mutex m_mutex;
    QList<std::pair<QString, UsageProperties>> m_events;
};

} // namespace store_launch_jobs_test

using namespace store_launch_jobs_test;

// Snippet cache

class SnippetsManagerTest : public MainStoreFixture
{
protected:
    void SetUp() override
    {
        MainStoreFixture::SetUp();
        openMain();
    }
    void addSnippet(std::optional<QString> title, QString instruction)
    {
        SnippetItem s;
        s.title = std::move(title);
        s.instruction = std::move(instruction);
        store->viewContext().insert(s);
        ASSERT_TRUE(store->save());
    }
};

// Of five snippets, the absent and the empty title are dropped, the second Reply loses to the
// first, and reply counts as a different title because case matters.
TEST_F(SnippetsManagerTest, KeepsTheFirstSnippetPerTitleAndDropsUntitledOnes)
{
    addSnippet(QStringLiteral("Reply"), QStringLiteral("first"));
    addSnippet(std::nullopt, QStringLiteral("untitled"));
    addSnippet(QString(), QStringLiteral("empty title"));
    addSnippet(QStringLiteral("Reply"), QStringLiteral("second"));
    addSnippet(QStringLiteral("reply"), QStringLiteral("other case"));
    SnippetsManager manager(*store);
    QStringList kept;
    for (const SnippetItem& s : manager.snippetsFetch()) {
        kept.append(*s.instruction);
    }
    EXPECT_EQ(kept, texts({ "first", "other case" }));
}

// The first fetch stores an empty list as a real result, so the snippet saved afterwards stays
// unseen until reset() forces a new query.
TEST_F(SnippetsManagerTest, CachesEvenAnEmptyListUntilReset)
{
    SnippetsManager manager(*store);
    EXPECT_TRUE(manager.snippetsFetch().isEmpty());
    addSnippet(QStringLiteral("New"), QStringLiteral("x"));
    EXPECT_TRUE(manager.snippetsFetch().isEmpty()) << "the cache does not watch the store";
    manager.reset();
    EXPECT_EQ(manager.snippetsFetch().size(), 1);
}

TEST(SnippetsManagerFailureTest, FailedFetchCachesNothing)
{
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // A plain file takes the place of the store's folder, so the store cannot open. The unset
    // optional below separates this failure from a cached empty list.
    QFile(blocked).open(QIODevice::WriteOnly);
    ObjectStore store(mainStoreDefinition(), mainStoreProfile(), blocked);
    SnippetsManager manager(store);
    EXPECT_TRUE(manager.snippetsFetch().isEmpty());
    EXPECT_FALSE(manager.fetchedSnippets.has_value());
}

// File-modification list

namespace store_launch_jobs_test {
QVariantMap plistEntry(const QVariant& fileName, std::initializer_list<std::pair<const char*, QVariant>> more = {})
{
    QVariantMap m;
    if (fileName.isValid()) {
        m.insert(QStringLiteral("fileName"), fileName);
    }
    for (const auto& [k, v] : more) {
        m.insert(QString::fromUtf8(k), v);
    }
    return m;
}
QVariantList plistEntries(const PListManager& list)
{
    return list.plistDictionary.value(QStringLiteral("FileModifications")).toList();
}
} // namespace store_launch_jobs_test

using namespace store_launch_jobs_test;

TEST(PListManagerTest, MergingReplacesTheFirstMatchWholeAndIgnoresItemsWithoutAName)
{
    QTemporaryDir dir;
    PListManager list(dir.path());
    list.plistDictionary.insert(QStringLiteral("FileModifications"),
        QVariantList { plistEntry(QStringLiteral("a"), { { "mdate", 1 }, { "size", 10 } }),
            plistEntry(QStringLiteral("a"), { { "mdate", 2 } }) });
    // The new a replaces the entry at index 0 including its size key, the second a keeps mdate 2,
    // the two items without a text name are skipped and b is appended, giving three. Removing a
    // then takes out one match, so the former second a moves to index 0.
    list.buffer({ plistEntry(QStringLiteral("a"), { { "mdate", 3 } }), plistEntry(QVariant(), { { "mdate", 4 } }),
        plistEntry(7, { { "mdate", 5 } }), plistEntry(QStringLiteral("b")) });
    const QVariantList entries = plistEntries(list);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].toMap(), plistEntry(QStringLiteral("a"), { { "mdate", 3 } })) << "old keys are gone";
    EXPECT_EQ(entries[1].toMap().value(QStringLiteral("mdate")), 2);
    EXPECT_EQ(entries[2].toMap(), plistEntry(QStringLiteral("b")));

    ASSERT_TRUE(list.remove({ plistEntry(QStringLiteral("a")), plistEntry(7), plistEntry(QStringLiteral("zzz")) }));
    ASSERT_EQ(plistEntries(list).size(), 2);
    EXPECT_EQ(plistEntries(list)[0].toMap().value(QStringLiteral("mdate")), 2);
}

TEST(PListManagerTest, WritesToTheDataFolderAndReadsBackValuesOfEveryKind)
{
    QTemporaryDir dir;
    // A whole number of seconds, so the comparison does not depend on the file format keeping
    // milliseconds.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    {
        PListManager list(dir.path());
        EXPECT_EQ(list.filePath(), dir.filePath(QStringLiteral("CorvaneFileModifications.plist")));
        ASSERT_TRUE(list.flush());
        list.plistDictionary.insert(QStringLiteral("other"), QStringLiteral("kept"));
        ASSERT_TRUE(list.update({ plistEntry(QStringLiteral("doc.pdf"), { { "mdate", when }, { "ratio", 1.0 } }) }));
    }
    PListManager again(dir.path());
    ASSERT_TRUE(again.read());
    EXPECT_EQ(again.plistDictionary.value(QStringLiteral("other")), QStringLiteral("kept"));
    const QVariantMap entry = plistEntries(again).value(0).toMap();
    EXPECT_EQ(entry.value(QStringLiteral("mdate")).toDateTime(), when);
    EXPECT_EQ(entry.value(QStringLiteral("ratio")).typeId(), QMetaType::Double) << "1.0 stays a double";
}

TEST(PListManagerTest, UnreadableFilesLeaveTheListAsItWasAndAreReported)
{
    QTemporaryDir dir;
    EventRecorder events;
    PListManager list(dir.path());
    list.buffer({ plistEntry(QStringLiteral("a")) });
    EXPECT_FALSE(list.read()) << "a missing file is a read failure";
    EXPECT_EQ(events.names(), texts({ "PListError" }));

    QFile file(list.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file can be read but holds a list at its root, so read() returns true, keeps the
    // buffered entry and records no event. The final count of two comes from the absent file and
    // the failed flush.
    file.write("[1, 2, 3]");
    file.close();
    EXPECT_TRUE(list.read());
    EXPECT_EQ(plistEntries(list).size(), 1) << "a root that is not a dictionary changes nothing";

    PListManager blocked(list.filePath() + QStringLiteral("/inside-a-file"));
    EXPECT_FALSE(blocked.flush());
    EXPECT_EQ(events.names().size(), 2);
}

// Legacy brain check

class LegacyBrainCheckTest : public MainStoreFixture
{
protected:
    void SetUp() override
    {
        MainStoreFixture::SetUp();
        openMain();
    }
};

// The alert needs two early brains with a non-empty name and no current brain. The last case has
// four early records but one usable name, so it stays false.
TEST_F(LegacyBrainCheckTest, AsksOnlyForTwoNamedEarlyBrainsAndNoCurrentOne)
{
    struct Case
    {
        const char* name;
        QList<std::optional<QString>> legacyNames;
        int currentBrains;
        bool expected;
    };
    const std::vector<Case> cases = {
        { "empty store", {}, 0, false },
        { "one early brain", { QStringLiteral("A") }, 0, false },
        { "two early brains", { QStringLiteral("A"), QStringLiteral("B") }, 0, true },
        { "a current brain exists", { QStringLiteral("A"), QStringLiteral("B") }, 1, false },
        { "unnamed ones do not count", { std::nullopt, QString(), QString(), QStringLiteral("A") }, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so both tables are emptied first; an empty predicate matches
        // all records.
        ASSERT_TRUE(store->viewContext().batchDelete<BrainItem>({}));
        ASSERT_TRUE(store->viewContext().batchDelete<BrainItemNew>({}));
        for (const auto& name : c.legacyNames) {
            BrainItem legacy;
            legacy.name = name;
            store->viewContext().insert(legacy);
        }
        for (int i = 0; i < c.currentBrains; ++i) {
            BrainItemNew brain;
            store->viewContext().insert(brain);
        }
        ASSERT_TRUE(store->save());
        MigrationHub hub(*store);
        EXPECT_EQ(QCoro::waitFor(hub.needBrainMigrationAlert()), c.expected);
    }
}

// Fully-loaded back-fill

class BackfillTest : public MainStoreFixture
{
protected:
    void SetUp() override
    {
        MainStoreFixture::SetUp();
        openMain();
        defaults = UserDefaults::createTemporary();
    }
    StoreContext& ctx() { return store->viewContext(); }

    // Queues the record without saving it, so a test can link its file sets first and save
    // everything together. The returned copy carries the objectId that reread() looks up.
    BrainFiles add(QString path, bool isFile, qint16 loaded = 0, std::optional<QString> status = std::nullopt)
    {
        BrainFiles f;
        f.path = std::move(path);
        f.isFile = isFile;
        f.isLoaded = loaded;
        f.isFullyLoadedAsync = std::move(status);
        ctx().insert(f);
        return f;
    }
    // Copies held by a test do not follow what the job writes. The first value() unwraps the fetch
    // result, the second the optional record.
    BrainFiles reread(const BrainFiles& f) { return ctx().fetchObject<BrainFiles>(f.objectId).value().value(); }
    // Builds a new job object per call, so what one run leaves for the next is in the store and
    // defaults.
    bool run()
    {
        CoreDataManualMigration migration(*store, *defaults);
        return QCoro::waitFor(migration.doCoreDataMigrationForIsFullyLoadedAsync());
    }

    std::unique_ptr<UserDefaults> defaults;
};

TEST_F(BackfillTest, FillsMissingStatesFromTheIndexingStateBelowEachRecord)
{
    BrainItemNew brain;
    brain.name = QStringLiteral("My Notes");
    ctx().insert(brain);
    BrainFiles none = add(QStringLiteral("/none"), false);
    BrainFiles noneChild = add(QStringLiteral("/none/a"), true, 0);
    BrainFiles full = add(QStringLiteral("/full"), false);
    BrainFiles fullChild = add(QStringLiteral("/full/a"), true, 1);
    BrainFiles partial = add(QStringLiteral("/partial"), false);
    BrainFiles partialA = add(QStringLiteral("/partial/a"), true, 1);
    BrainFiles partialB = add(QStringLiteral("/partial/b"), true, 0);
    BrainFiles kept = add(QStringLiteral("/kept"), false, 0, QString());
    BrainFiles keptChild = add(QStringLiteral("/kept/a"), true, 1);
    BrainFiles twin = add(QStringLiteral("/full"), true, 1);
    BrainFiles noSet = add(QStringLiteral("/noset"), false);
    BrainFiles emptySet = add(QStringLiteral("/emptyset"), false);
    // States come from the files below: one file at 0 gives unloaded, one at 1 gives loaded, and a
    // 1 with a 0 gives partially loaded. An empty set differs from no set at all: the former ends
    // at progress 1.0, the latter keeps its 0.5.
    setBrainFilesWithBatching(none, { noneChild }, ctx());
    setBrainFilesWithBatching(full, { fullChild }, ctx());
    setBrainFilesWithBatching(partial, { partialA, partialB }, ctx());
    setBrainFilesWithBatching(kept, { keptChild }, ctx());
    setBrainFilesWithBatching(emptySet, {}, ctx());
    noSet.progressStatus = 0.5;
    ctx().update(noSet);
    // Order matters here: full comes before twin and has the same path, so full is filled and twin
    // is skipped.
    setBrainFilesWithBatching(brain, { none, full, partial, kept, twin, noSet, emptySet }, ctx());
    ASSERT_TRUE(ctx().save());

    ASSERT_TRUE(run());
    EXPECT_EQ(reread(none).isFullyLoadedAsync, QStringLiteral("unloadedState"));
    EXPECT_EQ(reread(full).isFullyLoadedAsync, QStringLiteral("loadedState"));
    EXPECT_EQ(reread(partial).isFullyLoadedAsync, QStringLiteral("partiallyState"));
    EXPECT_EQ(reread(partialB).isFullyLoadedAsync, QStringLiteral("unloadedState"));
    EXPECT_EQ(reread(kept).isFullyLoadedAsync, QString()) << "an existing (even empty) state is kept";
    EXPECT_EQ(reread(keptChild).isFullyLoadedAsync, QStringLiteral("loadedState")) << "but its files are walked";
    EXPECT_EQ(reread(twin).isFullyLoadedAsync, std::nullopt) << "only the first record of a path is filled";
    EXPECT_DOUBLE_EQ(reread(full).progressStatus, 1.0);
    EXPECT_DOUBLE_EQ(reread(noSet).progressStatus, 0.5);
    EXPECT_DOUBLE_EQ(reread(emptySet).progressStatus, 1.0);
    const BrainItemNew saved = ctx().fetchObject<BrainItemNew>(brain.objectId).value().value();
    EXPECT_EQ(saved.safeName, QStringLiteral("mynotes"));
    EXPECT_TRUE(saved.lastUpdatedDate.has_value());
    EXPECT_TRUE(defaults->contains(CoreDataManualMigration::flagKey));
}

TEST_F(BackfillTest, FolderSetsThatLoopBackDoNotHangTheWalk)
{
    BrainItemNew brain;
    ctx().insert(brain);
    BrainFiles a = add(QStringLiteral("/a"), false);
    BrainFiles b = add(QStringLiteral("/a/b"), false);
    BrainFiles c = add(QStringLiteral("/a/b/c.txt"), true, 1);
    setBrainFilesWithBatching(a, { b }, ctx());
    // b lists its own parent a, so a walk that does not remember visited folders would go round
    // for ever. The one file in the loop, c, is loaded, and a still ends up loaded, so meeting a
    // again does not count as an unloaded item.
    setBrainFilesWithBatching(b, { a, c }, ctx());
    setBrainFilesWithBatching(brain, { a }, ctx());
    ASSERT_TRUE(ctx().save());
    ASSERT_TRUE(run());
    EXPECT_EQ(reread(a).isFullyLoadedAsync, QStringLiteral("loadedState"));
    EXPECT_EQ(reread(c).isFullyLoadedAsync, QStringLiteral("loadedState"));
}

TEST_F(BackfillTest, FlagIsRecordedOnlyAfterEveryBrainWasSaved)
{
    BrainItemNew brain;
    brain.lastUpdatedDate = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    ctx().insert(brain);
    BrainItemNew untouched;
    untouched.lastUpdatedDate = brain.lastUpdatedDate;
    ctx().insert(untouched);
    BrainFiles f = add(QStringLiteral("/f"), true);
    setBrainFilesWithBatching(brain, { f }, ctx());
    ASSERT_TRUE(ctx().save());
    // The trigger covers BrainItemNew alone, so a write to BrainFiles would succeed by itself.
    // That f stays unset shows the file records and their brain are saved as one unit.
    failUpdatesOf(*store, QStringLiteral("BrainItemNew"));

    EXPECT_FALSE(run()) << "a failed save is reported, not hidden";
    EXPECT_FALSE(defaults->contains(CoreDataManualMigration::flagKey)) << "so the next launch runs it again";
    EXPECT_EQ(reread(f).isFullyLoadedAsync, std::nullopt);
    EXPECT_EQ(ctx().fetchObject<BrainItemNew>(untouched.objectId).value()->lastUpdatedDate, untouched.lastUpdatedDate)
        << "a brain without a file set is not saved";

    // The trigger is still in place, so a run that tried to save would fail; true therefore shows
    // that the job stopped at the flag, even though its value is false.
    defaults->setValue(CoreDataManualMigration::flagKey, false);
    EXPECT_TRUE(run()) << "any stored flag value means done";
}

// Jobs handed to a worker own what they use: the store and the job object may go first.
TEST_F(BackfillTest, JobsWhoseStoreWentFirstEndQuietlyAndRecordNothing)
{
    BrainItemNew brain;
    ctx().insert(brain);
    BrainFiles f = add(QStringLiteral("/f"), true);
    setBrainFilesWithBatching(brain, { f }, ctx());
    ASSERT_TRUE(ctx().save());

    // One worker, held busy, so the jobs can only start once the store is gone.
    QThreadPool* pool = &workerPool();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore release;
    // Queued ahead of the jobs, this task holds the single worker until release is signalled.
    QFuture<void> blocker = QtConcurrent::run(pool, [&release] { release.acquire(); });

    // The tasks sit outside the block so that they outlive the migration and hub objects. A QCoro
    // task starts running when it is created, so the work is already under way when those objects
    // go.
    std::optional<QCoro::Task<bool>> backfill;
    std::optional<QCoro::Task<bool>> legacyCheck;
    {
        CoreDataManualMigration migration(*store, *defaults);
        backfill.emplace(migration.doCoreDataMigrationForIsFullyLoadedAsync());
        MigrationHub hub(*store);
        legacyCheck.emplace(hub.needBrainMigrationAlert());
    }
    // Taken before the reset, since store is null afterwards. The worker is released once the
    // store is gone, which fixes the order the test depends on.
    const QString path = store->filePath();
    store.reset();
    release.release();
    blocker.waitForFinished();

    EXPECT_FALSE(QCoro::waitFor(std::move(*backfill))) << "the store was gone: nothing was filled";
    EXPECT_FALSE(QCoro::waitFor(std::move(*legacyCheck)));
    pool->setMaxThreadCount(threads);
    EXPECT_FALSE(defaults->contains(CoreDataManualMigration::flagKey)) << "so the next launch runs it again";

    // The constructor takes a folder, so the file name is cut off the path. Reading through a new
    // store checks what is on disk.
    ObjectStore reopened(mainStoreDefinition(), mainStoreProfile(), QFileInfo(path).path());
    EXPECT_EQ(reopened.viewContext().fetchObject<BrainFiles>(f.objectId).value()->isFullyLoadedAsync, std::nullopt);
}

// Run-once loads

TEST(OneTimeDataLoadTest, RecordsEachLoadAfterItSucceededAndNeverRunsItAgain)
{
    QTemporaryDir dir;
    SyncedKeyValueStore values(dir.filePath(QStringLiteral("synced.json")));
    values.setValue(QStringLiteral("DATA-integration1024fix"), QStringLiteral("yes")); // not a Boolean
    int imports = 0;
    bool importSucceeds = false;
    auto import = [&]() -> QCoro::Task<bool> {
        ++imports;
        // The flag is passed as a parameter because parameters are copied into the coroutine's
        // frame, while captures would stay in this temporary lambda and be gone if the task
        // resumed later.
        return [](bool ok) -> QCoro::Task<bool> {
            co_return ok;
        }(importSucceeds);
    };
    {
        DataLoadManager manager(values, import);
        EXPECT_FALSE(QCoro::waitFor(manager.runInitialDataLoad()));
    }
    EXPECT_EQ(imports, 1);
    // Loads are recorded one by one: the failed import leaves its key unset, while the other key,
    // whose text value did not count as done, becomes true in the same run.
    EXPECT_FALSE(values.contains(QStringLiteral("DATA-workflowDataLoader"))) << "a failed import is retried";
    EXPECT_EQ(values.value(QStringLiteral("DATA-integration1024fix")), QVariant(true));

    importSucceeds = true;
    {
        DataLoadManager manager(values, import);
        EXPECT_TRUE(QCoro::waitFor(manager.runInitialDataLoad()));
    }
    EXPECT_EQ(imports, 2);
    EXPECT_EQ(values.value(QStringLiteral("DATA-workflowDataLoader")), QVariant(true));
    {
        // A third manager has no memory of the earlier ones, so the unchanged count of 2 comes
        // from the stored keys.
        DataLoadManager manager(values, import);
        EXPECT_TRUE(QCoro::waitFor(manager.runInitialDataLoad()));
    }
    EXPECT_EQ(imports, 2);
}
