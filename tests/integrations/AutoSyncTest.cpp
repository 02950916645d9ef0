#include "brain/IndexingTestSupport.h"

#include "brain/BrainFileSync.h"
#include "brain/BrainItemHub.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/StoredBrainIndexing.h"
#include "foundation/CallbackAwaitable.h"
#include "foundation/Sqlite.h"
#include "ingest/ParseScheduler.h"
#include "ingest/ParserDispatch.h"
#include "integrations/IntegrationSource.h"
#include "integrations/autosync/AutoSyncService.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"
#include "store/StoreValue.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace corvane {
namespace auto_sync_test {

using async_test::awaitResult;
using autosync::SyncChanges;
using BrainFileHub::LocalEntry;
using indexing::FileLoadedType;

constexpr qint16 gone = qint16(FileLoadedType::YetToDeleteInAutoSync);

LocalEntry fileEntry(const QString& path)
{
    return LocalEntry { path, std::nullopt, true, {} };
}

LocalEntry folderEntry(const QString& path, QList<LocalEntry> children)
{
    return LocalEntry { path, std::nullopt, false, std::move(children) };
}

/// A followed folder "/f" with a.txt, b.txt (indexed), c.txt (gone earlier, removed from the brain),
/// d.txt (not followed) and the sub-folder "/f/sub" with s.txt (indexed) and t.txt (never indexed).
struct Tree
{
    BrainFileGraph graph;
    QUuid folder;

    Tree()
    {
        const LocalEntry listing = folderEntry(QStringLiteral("/f"),
            { fileEntry(QStringLiteral("/f/a.txt")), fileEntry(QStringLiteral("/f/b.txt")),
                fileEntry(QStringLiteral("/f/c.txt")), fileEntry(QStringLiteral("/f/d.txt")),
                folderEntry(QStringLiteral("/f/sub"),
                    { fileEntry(QStringLiteral("/f/sub/s.txt")), fileEntry(QStringLiteral("/f/sub/t.txt")) }) });
        BrainFileHub::LocalRowOptions options;
        options.isAutoSync = true;
        folder = BrainFileHub::addLocalRows(graph, listing, options);
        for (const QString& path : { QStringLiteral("/f/a.txt"), QStringLiteral("/f/b.txt"),
                 QStringLiteral("/f/sub/s.txt"), QStringLiteral("/f/sub") }) {
            edit(path).isLoaded = brainfile::indexed;
            edit(path).md5Data = QByteArrayLiteral("md5");
        }
        edit(QStringLiteral("/f/c.txt")).isLoaded = brainfile::deletedInAutoSync;
        edit(QStringLiteral("/f/d.txt")).canSync = false;
    }
    std::optional<QUuid> keyOf(const QString& path) const
    {
        for (const QUuid& key : graph.keys()) {
            if (graph.path(key) == path) {
                return key;
            }
        }
        return std::nullopt;
    }
    BrainFiles& edit(const QString& path) { return graph.edit(keyOf(path).value()); }
    const BrainFiles& row(const QString& path) const { return graph.row(keyOf(path).value()); }
    QStringList childPaths(const QString& path) const
    {
        QStringList paths;
        for (const QUuid& key : graph.children(keyOf(path).value()).value_or(QList<QUuid>())) {
            paths.append(graph.path(key));
        }
        paths.sort();
        return paths;
    }
};

TEST(AutoSyncChanges, AListingIsDiffedAgainstTheFollowedRows)
{
    struct Case
    {
        const char* name;
        /// The folder's listing now.
        LocalEntry listing;
        SyncChanges expected;
        std::function<void(const Tree&)> check;
    };
    const LocalEntry sub = folderEntry(QStringLiteral("/f/sub"),
        { fileEntry(QStringLiteral("/f/sub/s.txt")), fileEntry(QStringLiteral("/f/sub/t.txt")) });
    const std::vector<Case> cases = {
        { "a file is gone",
            folderEntry(QStringLiteral("/f"),
                { fileEntry(QStringLiteral("/f/a.txt")), fileEntry(QStringLiteral("/f/c.txt")),
                    fileEntry(QStringLiteral("/f/d.txt")), sub }),
            { 1, 1, 0 },
            [](const Tree& t) {
                EXPECT_EQ(t.row(QStringLiteral("/f/b.txt")).isLoaded, gone);
                EXPECT_EQ(t.row(QStringLiteral("/f/b.txt")).error, autosync::goneInAutoSyncText);
                EXPECT_FALSE(t.row(QStringLiteral("/f/b.txt")).md5Data);
                EXPECT_EQ(t.row(QStringLiteral("/f/a.txt")).isLoaded, brainfile::indexed);
            } },
        { "an item appears, and a gone one is back",
            folderEntry(QStringLiteral("/f"),
                { fileEntry(QStringLiteral("/f/a.txt")), fileEntry(QStringLiteral("/f/b.txt")),
                    fileEntry(QStringLiteral("/f/c.txt")), fileEntry(QStringLiteral("/f/d.txt")),
                    fileEntry(QStringLiteral("/f/new.txt")), sub }),
            { 0, 1, 1 },
            [](const Tree& t) {
                EXPECT_TRUE(t.childPaths(QStringLiteral("/f")).contains(QStringLiteral("/f/new.txt")));
                EXPECT_TRUE(t.row(QStringLiteral("/f/new.txt")).canSync);
                EXPECT_EQ(t.row(QStringLiteral("/f/new.txt")).parentId, t.row(QStringLiteral("/f")).id);
                EXPECT_EQ(t.row(QStringLiteral("/f/c.txt")).isLoaded, brainfile::indexed);
            } },
        { "a row not followed is left alone and its item adds no second row",
            folderEntry(QStringLiteral("/f"),
                { fileEntry(QStringLiteral("/f/a.txt")), fileEntry(QStringLiteral("/f/b.txt")),
                    fileEntry(QStringLiteral("/f/c.txt")), fileEntry(QStringLiteral("/f/d.txt")), sub }),
            { 0, 1, 0 },
            [](const Tree& t) {
                EXPECT_EQ(t.childPaths(QStringLiteral("/f")).count(QStringLiteral("/f/d.txt")), 1);
                EXPECT_EQ(t.row(QStringLiteral("/f/d.txt")).isLoaded, brainfile::notIndexed);
            } },
        { "a sub-folder is gone with its indexed rows",
            folderEntry(QStringLiteral("/f"),
                { fileEntry(QStringLiteral("/f/a.txt")), fileEntry(QStringLiteral("/f/b.txt")),
                    fileEntry(QStringLiteral("/f/c.txt")) }),
            { 1, 1, 0 },
            [](const Tree& t) {
                EXPECT_EQ(t.row(QStringLiteral("/f/sub")).isLoaded, gone);
                EXPECT_EQ(t.row(QStringLiteral("/f/sub/s.txt")).isLoaded, gone);
                EXPECT_EQ(t.childPaths(QStringLiteral("/f/sub")), QStringList { QStringLiteral("/f/sub/s.txt") });
                // The row not followed stays as it was, even with its item gone.
                EXPECT_EQ(t.row(QStringLiteral("/f/d.txt")).isLoaded, brainfile::notIndexed);
            } },
        { "a file inside a sub-folder appears",
            folderEntry(QStringLiteral("/f"),
                { fileEntry(QStringLiteral("/f/a.txt")), fileEntry(QStringLiteral("/f/b.txt")),
                    fileEntry(QStringLiteral("/f/c.txt")), fileEntry(QStringLiteral("/f/d.txt")),
                    folderEntry(QStringLiteral("/f/sub"),
                        { fileEntry(QStringLiteral("/f/sub/s.txt")), fileEntry(QStringLiteral("/f/sub/t.txt")),
                            fileEntry(QStringLiteral("/f/sub/u.txt")) }) }),
            { 0, 1, 1 },
            [](const Tree& t) {
                EXPECT_EQ(t.row(QStringLiteral("/f/sub/u.txt")).parentId, t.row(QStringLiteral("/f/sub")).id);
                EXPECT_FALSE(t.childPaths(QStringLiteral("/f")).contains(QStringLiteral("/f/sub/u.txt")));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        const SyncChanges changes = autosync::applyListing(tree.graph, tree.folder, c.listing);
        EXPECT_EQ(changes.markedGone, c.expected.markedGone);
        EXPECT_EQ(changes.restored, c.expected.restored);
        EXPECT_EQ(changes.added, c.expected.added);
        c.check(tree);
        EXPECT_FALSE(autosync::applyListing(tree.graph, tree.folder, c.listing).any())
            << "the same listing again changes nothing";
    }
}

TEST(AutoSyncChanges, OnlyTheTopmostFollowedFoldersAreListed)
{
    Tree tree;
    BrainFileGraph& graph = tree.graph;
    BrainFiles notFollowed;
    notFollowed.path = QStringLiteral("/g");
    const QUuid other = graph.add(notFollowed, QList<QUuid> { tree.folder });
    BrainFiles file;
    file.path = QStringLiteral("/h.txt");
    file.isFile = true;
    file.canSync = true;
    const QUuid leaf = graph.add(file);
    const QUuid placeholder = BrainFileHub::selectEmptyBrainFile(graph);
    graph.setChildren(placeholder, QList<QUuid> { other });
    EXPECT_EQ(autosync::foldersToList(graph, { placeholder, leaf, tree.folder }), QList<QUuid> { tree.folder });
}

/// A listing that answers only when told to stop.
class EndlessListing final : public FolderListing
{
public:
    QCoro::Task<Result<std::optional<LocalEntry>>> list(
        QString, QString, QStringList, CancelToken token, std::optional<QUuid>) override
    {
        ++asked;
        auto stopped = awaitStop(token);
        co_await std::move(stopped);
        co_return integrationError(IntegrationError::Remote, QStringLiteral("stopped"));
    }
    int asked = 0;

private:
    static QCoro::Task<void> awaitStop(CancelToken token)
    {
        auto waiting = awaitCallback<void>(
            [token](Completion<void> done) { token.onCancel(QCoreApplication::instance(), [done] { done(); }); });
        co_await std::move(waiting);
    }
};

class AutoSyncServiceTest : public ::testing::Test
{
protected:
    AutoSyncServiceTest()
    {
        sessions = indexingtest::scriptedSessions(dir.filePath(QStringLiteral("brains")), server, http, model);
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        indexing->hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        indexing->parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
        indexingtest::writeFile(docs() + QStringLiteral("/a.txt"), "Alpha notes about the garden.\n");
        indexingtest::writeFile(docs() + QStringLiteral("/b.txt"), "Beta notes about the kitchen.\n");

        brain = BrainItemHub::getNewBrain(QStringLiteral("Home"), model);
        EXPECT_TRUE(BrainItemHub::saveBrain(brain, store.viewContext()).ok());
        const QString folder = docs();
        PrepareRoots addFolder = [folder](BrainFileGraph& rows, QList<QUuid>) -> QList<QUuid> {
            auto entry = BrainFileHub::getAllLocalFiles(folder, {});
            BrainFileHub::LocalRowOptions options;
            options.isAutoSync = true;
            return { BrainFileHub::addLocalRows(rows, **entry, options) };
        };
        IndexingRequest request { storecodec::uuidText(*brain.brainId), *brain.safeName, model };
        const Result<IndexingReport> first
            = awaitResult(indexStoredBrain(*indexing, request, &store, brain, addFolder));
        EXPECT_TRUE(first.ok() && first->indexed == 2);
    }

    QString docs() const { return dir.filePath(QStringLiteral("docs")); }

    AutoSyncService service(std::shared_ptr<FolderListing> listing, std::chrono::milliseconds timeout)
    {
        return AutoSyncService({ &store, indexing, std::move(listing), timeout });
    }

    QHash<QString, BrainFiles> rows()
    {
        QHash<QString, BrainFiles> byName;
        const Result<QList<BrainFiles>> all = store.viewContext().fetch<BrainFiles>();
        for (const BrainFiles& row : all.value()) {
            byName.insert(row.path.value_or(QString()).section(u'/', -1), row);
        }
        return byName;
    }

    QTemporaryDir dir;
    ObjectStore store { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("stores")) };
    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    std::shared_ptr<IndexingSessions> sessions;
    std::shared_ptr<IndexingRunServices> indexing = std::make_shared<IndexingRunServices>();
    BrainItemNew brain;
};

TEST_F(AutoSyncServiceTest, APassTakesInNewFilesTakesOutGoneOnesAndWritesNothingWhenNothingChanged)
{
    ASSERT_TRUE(QFile::remove(docs() + QStringLiteral("/b.txt")));
    indexingtest::writeFile(docs() + QStringLiteral("/c.txt"), "Gamma notes about the attic.\n");
    AutoSyncService sync = service(std::make_shared<DiskFolderListing>(nullptr), std::chrono::seconds(30));

    const AutoSyncReport report = awaitResult(sync.runOnce());

    EXPECT_EQ(report.synced, QList<QUuid> { brain.objectId });
    EXPECT_EQ(report.changes.markedGone, 1);
    EXPECT_EQ(report.changes.added, 1);
    EXPECT_EQ(report.listingSaves, 1);
    QHash<QString, BrainFiles> now = rows();
    EXPECT_EQ(now.value(QStringLiteral("c.txt")).isLoaded, brainfile::indexed);
    EXPECT_EQ(now.value(QStringLiteral("b.txt")).isLoaded, brainfile::deletedInAutoSync);
    EXPECT_EQ(now.value(QStringLiteral("a.txt")).isLoaded, brainfile::indexed);
    EXPECT_FALSE(indexing->hub->isAcquired());

    const AutoSyncReport again = awaitResult(sync.runOnce());
    EXPECT_EQ(again.synced, QList<QUuid> { brain.objectId });
    EXPECT_FALSE(again.changes.any());
    EXPECT_EQ(again.listingSaves, 0);
}

TEST_F(AutoSyncServiceTest, ABrainWhoseLockIsHeldWaitsForTheNextPassUntouched)
{
    Result<IndexingLease> users
        = indexing->hub->acquireLock(QStringLiteral("another"), QStringLiteral("Other"), model.model, model.provider);
    ASSERT_TRUE(users.ok());
    ASSERT_TRUE(QFile::remove(docs() + QStringLiteral("/b.txt")));
    const QHash<QString, BrainFiles> before = rows();
    AutoSyncService sync = service(std::make_shared<DiskFolderListing>(nullptr), std::chrono::seconds(30));

    const AutoSyncReport report = awaitResult(sync.runOnce());

    EXPECT_EQ(report.skipped, QList<QUuid> { brain.objectId });
    EXPECT_TRUE(report.synced.isEmpty());
    EXPECT_EQ(rows().value(QStringLiteral("b.txt")).isLoaded, before.value(QStringLiteral("b.txt")).isLoaded);
    EXPECT_EQ(indexing->hub->getprogressingBrainID(), QStringLiteral("another")) << "the user's lock stays theirs";
}

TEST_F(AutoSyncServiceTest, AListingThatNeverEndsIsGivenUpAndTheLockComesBack)
{
    auto endless = std::make_shared<EndlessListing>();
    indexingtest::writeFile(docs() + QStringLiteral("/c.txt"), "Gamma notes about the attic.\n");
    AutoSyncService sync = service(endless, std::chrono::milliseconds(50));

    const AutoSyncReport report = awaitResult(sync.runOnce());

    EXPECT_EQ(endless->asked, 1);
    EXPECT_EQ(report.foldersNotListed, 1);
    EXPECT_FALSE(report.changes.any());
    EXPECT_FALSE(rows().contains(QStringLiteral("c.txt"))) << "nothing is added from a listing that never came";
    EXPECT_EQ(rows().value(QStringLiteral("b.txt")).isLoaded, brainfile::indexed);
    EXPECT_FALSE(indexing->hub->isAcquired());
    EXPECT_FALSE(sync.isRunning());
}

TEST_F(AutoSyncServiceTest, SyncNowSyncsOneBrainAndKeepsEveryTopLevelRow)
{
    // Beside the followed folder, the brain holds a web page of its own at the top level.
    QList<QUuid> roots;
    Result<BrainFileGraph> loaded = BrainFileGraph::loadBrain(store.viewContext(), brain, roots);
    ASSERT_TRUE(loaded.ok());
    BrainFiles page;
    page.path = QStringLiteral("https://example.org/guide");
    page.type = brainfile::typeWebURL;
    page.isFile = true;
    page.isLoaded = brainfile::indexed;
    roots.append(loaded->add(page));
    ASSERT_TRUE(loaded->commit(store.viewContext(), roots).ok());
    store.viewContext().setRelated(relationships::brainFiles, brain.objectId, roots);
    ASSERT_TRUE(store.viewContext().save().ok());
    BrainItemNew other = BrainItemHub::getNewBrain(QStringLiteral("Other"), model);
    ASSERT_TRUE(BrainItemHub::saveBrain(other, store.viewContext()).ok());

    indexingtest::writeFile(docs() + QStringLiteral("/c.txt"), "Gamma notes about the attic.\n");
    AutoSyncService sync = service(std::make_shared<DiskFolderListing>(nullptr), std::chrono::seconds(30));
    const AutoSyncReport report = awaitResult(sync.syncFolders(brain.objectId));

    EXPECT_EQ(report.synced, QList<QUuid> { brain.objectId });
    EXPECT_EQ(report.changes.added, 1);
    EXPECT_EQ(rows().value(QStringLiteral("c.txt")).isLoaded, brainfile::indexed);
    const Result<std::optional<QList<QUuid>>> after
        = store.viewContext().relatedIds(relationships::brainFiles, brain.objectId);
    ASSERT_TRUE(after.ok() && after->has_value());
    EXPECT_EQ(QSet<QUuid>((**after).begin(), (**after).end()), QSet<QUuid>(roots.begin(), roots.end()));
    EXPECT_FALSE(sync.isRunning());
    EXPECT_FALSE(indexing->hub->isAcquired());

    // While the lock is held, Sync Now leaves the brain as it is and says so.
    Result<IndexingLease> users
        = indexing->hub->acquireLock(QStringLiteral("another"), QStringLiteral("Other"), model.model, model.provider);
    ASSERT_TRUE(users.ok());
    const AutoSyncReport refused = awaitResult(sync.syncFolders(brain.objectId));
    EXPECT_EQ(refused.skipped, QList<QUuid> { brain.objectId });
}

/// Every row's state by file (or folder) name, as a worker's fresh context of the store reads it.
QHash<QString, qint16> storedStates(ObjectStore& store)
{
    QHash<QString, qint16> byName;
    std::unique_ptr<StoreContext> context = store.newBackgroundContext();
    const Result<QList<BrainFiles>> all = context->fetch<BrainFiles>();
    for (const BrainFiles& row : all.value()) {
        byName.insert(row.path.value_or(QString()).section(u'/', -1), row.isLoaded);
    }
    return byName;
}

// Whoever takes the lock the moment a pass frees it (here a run from the brain window, started from
// the hub's own "run ended" call) reads the pass's outcome, never the rows from before it.
TEST_F(AutoSyncServiceTest, WhenAPassFreesTheLockTheStoredRowsAlreadyHoldItsOutcome)
{
    ASSERT_TRUE(QFile::remove(docs() + QStringLiteral("/b.txt")));
    indexingtest::writeFile(docs() + QStringLiteral("/c.txt"), "Gamma notes about the attic.\n");
    std::optional<QHash<QString, qint16>> atRelease;
    std::optional<QHash<QString, qint16>> secondRunSaw;
    std::optional<QCoro::Task<Result<IndexingReport>>> second;
    IndexingRunServices secondServices = *indexing;
    PrepareRoots noteWhatItSaw = [&secondRunSaw](BrainFileGraph& graph, QList<QUuid> roots) {
        QHash<QString, qint16> seen;
        for (const QUuid& key : graph.keys()) {
            seen.insert(graph.path(key).section(u'/', -1), graph.row(key).isLoaded);
        }
        secondRunSaw = seen;
        return roots;
    };
    const IndexingRequest request { storecodec::uuidText(*brain.brainId), *brain.safeName, model };
    indexing->hub = std::make_shared<IndexingHub>(IndexingHubServices {
        sessions, nullptr, [&](const IndexingRunEnd&) {
            if (!atRelease) {
                atRelease = storedStates(store);
                second.emplace(indexStoredBrain(secondServices, request, &store, brain, noteWhatItSaw));
            }
        } });
    secondServices.hub = indexing->hub;
    AutoSyncService sync = service(std::make_shared<DiskFolderListing>(nullptr), std::chrono::seconds(30));

    const AutoSyncReport report = awaitResult(sync.syncFolders(brain.objectId));

    EXPECT_EQ(report.synced, QList<QUuid> { brain.objectId });
    ASSERT_TRUE(atRelease && second);
    const Result<IndexingReport> again = awaitResult(std::move(*second));
    ASSERT_TRUE(again.ok()) << again.error().describe().toStdString();
    const QString folder = QDir(docs()).dirName();
    for (const QHash<QString, qint16>& seen : { *atRelease, secondRunSaw.value_or(QHash<QString, qint16>()) }) {
        EXPECT_EQ(seen.value(QStringLiteral("a.txt")), brainfile::indexed);
        EXPECT_EQ(seen.value(QStringLiteral("c.txt")), brainfile::indexed) << "the new file's row was written late";
        EXPECT_EQ(seen.value(QStringLiteral("b.txt")), brainfile::deletedInAutoSync)
            << "the gone file's row was written late";
        EXPECT_EQ(seen.value(folder), brainfile::indexed) << "the folder's state is part of the same save";
    }
    EXPECT_EQ(again->indexed, 0) << "the next run found the pass's new file indexed";
    EXPECT_FALSE(indexing->hub->isAcquired());
}

/// Folders listed as on disk; `answered` runs as each listing comes back, before the pass goes on.
class ListingThen final : public FolderListing
{
public:
    explicit ListingThen(std::function<void()> answered)
        : m_answered(std::move(answered))
    { }
    QCoro::Task<Result<std::optional<LocalEntry>>> list(QString path, QString integrationType, QStringList ignoredFiles,
        CancelToken token, std::optional<QUuid> integration) override
    {
        auto listing = m_disk.list(path, integrationType, ignoredFiles, token, integration);
        Result<std::optional<LocalEntry>> listed = co_await std::move(listing);
        m_answered();
        co_return listed;
    }

private:
    DiskFolderListing m_disk { nullptr };
    std::function<void()> m_answered;
};

// The listing's changes are saved while another connection holds the store's write lock, which it
// gives back only once the window's thread runs its events again. A save made on the window's
// thread would hold that thread until the lock's wait ran out and then fail; a worker's save waits
// for it and goes through, and the pass tells its listeners on the window's thread.
TEST_F(AutoSyncServiceTest, TheRowsAreSavedOnAWorkerAndTheCallerIsToldOnItsOwnThread)
{
    ASSERT_TRUE(QFile::remove(docs() + QStringLiteral("/b.txt")));
    indexingtest::writeFile(docs() + QStringLiteral("/c.txt"), "Gamma notes about the attic.\n");
    Result<sqlite::Database> other = store.openConnection();
    ASSERT_TRUE(other.ok());
    QObject releaser;
    bool heldWhileSaving = false;
    bool released = false;
    auto listing = std::make_shared<ListingThen>([&] {
        heldWhileSaving = other->exec(QStringLiteral("BEGIN IMMEDIATE")).ok();
        QTimer::singleShot(0, &releaser, [&] { released = other->exec(QStringLiteral("ROLLBACK")).ok(); });
    });
    AutoSyncService sync = service(listing, std::chrono::seconds(30));
    QThread* toldOn = nullptr;
    QObject::connect(&sync, &AutoSyncService::finished, &releaser, [&] { toldOn = QThread::currentThread(); });

    const AutoSyncReport report = awaitResult(sync.runOnce());

    ASSERT_TRUE(heldWhileSaving);
    EXPECT_TRUE(released);
    EXPECT_EQ(report.synced, QList<QUuid> { brain.objectId });
    EXPECT_EQ(report.listingSaves, 1);
    EXPECT_EQ(toldOn, QCoreApplication::instance()->thread());
    const QHash<QString, qint16> stored = storedStates(store);
    EXPECT_EQ(stored.value(QStringLiteral("c.txt")), brainfile::indexed);
    EXPECT_EQ(stored.value(QStringLiteral("b.txt")), brainfile::deletedInAutoSync);
    EXPECT_FALSE(indexing->hub->isAcquired());
}

// A listing whose changes cannot be saved (another program holds the store's write lock past the
// store's wait) leaves the brain for the next pass: nothing of it is written or indexed, and the
// indexing lock comes back.
TEST_F(AutoSyncServiceTest, ListingChangesTheStoreRefusesLeaveTheBrainForTheNextPass)
{
    ASSERT_TRUE(QFile::remove(docs() + QStringLiteral("/b.txt")));
    indexingtest::writeFile(docs() + QStringLiteral("/c.txt"), "Gamma notes about the attic.\n");
    Result<sqlite::Database> other = store.openConnection();
    ASSERT_TRUE(other.ok());
    bool held = false;
    auto listing
        = std::make_shared<ListingThen>([&] { held = held || other->exec(QStringLiteral("BEGIN IMMEDIATE")).ok(); });
    AutoSyncService sync = service(listing, std::chrono::seconds(30));

    const AutoSyncReport report = awaitResult(sync.syncFolders(brain.objectId));
    ASSERT_TRUE(held);
    ASSERT_TRUE(other->exec(QStringLiteral("ROLLBACK")).ok());

    EXPECT_EQ(report.skipped, QList<QUuid> { brain.objectId });
    EXPECT_TRUE(report.synced.isEmpty());
    EXPECT_EQ(report.listingSaves, 0);
    const QHash<QString, qint16> stored = storedStates(store);
    EXPECT_FALSE(stored.contains(QStringLiteral("c.txt")));
    EXPECT_EQ(stored.value(QStringLiteral("b.txt")), brainfile::indexed);
    EXPECT_FALSE(indexing->hub->isAcquired());
    EXPECT_FALSE(sync.isRunning());

    // Once the store takes saves again, the next pass brings the brain up to date.
    const AutoSyncReport next = awaitResult(sync.syncFolders(brain.objectId));
    EXPECT_EQ(next.synced, QList<QUuid> { brain.objectId });
    EXPECT_EQ(storedStates(store).value(QStringLiteral("c.txt")), brainfile::indexed);
}

} // namespace auto_sync_test
} // namespace corvane
