#include "integrations/autosync/AutoSyncService.h"

#include "brain/BrainItemHub.h"
#include "brain/indexing/StoredBrainIndexing.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/Timeout.h"
#include "foundation/UsageLog.h"
#include "store/ObjectStore.h"
#include "store/StoreValue.h"

#include <QElapsedTimer>
#include <QScopeGuard>

namespace corvane {

namespace {

/// A brain's rows as a worker read them, with its top-level rows.
struct FollowedRows
{
    Result<BrainFileGraph> graph;
    QList<QUuid> roots;
};

FollowedRows readFollowedRows(StoreContext& context, const BrainItemNew& brain)
{
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, brain, roots);
    return { std::move(graph), std::move(roots) };
}

struct SavedListings
{
    autosync::SyncChanges changes;
    Result<void> saved;
};

/// Brings the rows in line with the listings and writes what changed in one save of `context`
/// (nothing when nothing changed). A failed save is rolled back.
SavedListings saveListings(StoreContext& context, BrainFileGraph& graph, const QList<QUuid>& roots,
    const QList<std::pair<QUuid, BrainFileHub::LocalEntry>>& listings)
{
    SavedListings outcome;
    for (const auto& [folder, entry] : listings) {
        outcome.changes += autosync::applyListing(graph, folder, entry);
    }
    if (!outcome.changes.any()) {
        return outcome;
    }
    Result<void> committed = graph.commit(context, roots);
    outcome.saved = committed ? context.save() : committed;
    if (!outcome.saved) {
        context.rollback();
    }
    return outcome;
}

} // namespace

AutoSyncService::AutoSyncService(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

void AutoSyncService::start()
{
    detach(runOnce(), QStringLiteral("Auto sync"));
}

QCoro::Task<AutoSyncReport> AutoSyncService::runOnce()
{
    if (m_running || !m_services.store || !m_services.indexing || !m_services.indexing->hub || !m_services.listing) {
        co_return AutoSyncReport {};
    }
    m_running = true;
    QPointer<AutoSyncService> self(this);
    auto report = std::make_shared<AutoSyncReport>();
    QElapsedTimer clock;
    clock.start();
    print("startAutoSyncForAllFiles");
    trackLog(QStringLiteral("Brain.Indexing.AutoSync.Started"));
    // Brains are kept by their store key: a brain renamed or removed during the pass is found (or
    // not) by that key, never confused with another of the same name.
    QList<QUuid> brains;
    if (Result<QList<BrainItemNew>> listed = BrainItemHub::getBrainItems(m_services.store->viewContext())) {
        for (const BrainItemNew& brain : std::as_const(*listed)) {
            brains.append(brain.objectId);
        }
    } else {
        print("Auto sync could not list the brains: ", listed.error());
    }
    for (const QUuid& brain : std::as_const(brains)) {
        auto syncing = syncBrain(brain, report, indexing::IndexingType::AutoSync);
        co_await std::move(syncing);
        if (!self) {
            co_return AutoSyncReport(*report);
        }
    }
    const qint64 seconds = clock.elapsed() / 1000;
    print(QStringLiteral("All brain files have been updated. ended seconds: %1").arg(seconds));
    trackLog(QStringLiteral("Brain.Indexing.AutoSync.Ended"), { { QStringLiteral("endtime"), UsageValue(seconds) } });
    m_running = false;
    Q_EMIT finished(*report);
    co_return AutoSyncReport(*report);
}

QCoro::Task<AutoSyncReport> AutoSyncService::syncFolders(QUuid brainKey)
{
    auto report = std::make_shared<AutoSyncReport>();
    if (m_running || !m_services.store || !m_services.indexing || !m_services.indexing->hub || !m_services.listing) {
        report->skipped.append(brainKey);
        co_return AutoSyncReport(*report);
    }
    m_running = true;
    QPointer<AutoSyncService> self(this);
    auto syncing = syncBrain(brainKey, report, indexing::IndexingType::Manual);
    co_await std::move(syncing);
    if (self) {
        m_running = false;
    }
    co_return AutoSyncReport(*report);
}

QCoro::Task<void> AutoSyncService::syncBrain(
    QUuid brainKey, std::shared_ptr<AutoSyncReport> report, indexing::IndexingType type)
{
    QPointer<AutoSyncService> self(this);
    const Services services = m_services;
    std::shared_ptr<IndexingHub> hub = services.indexing->hub;
    if (!services.store) {
        co_return;
    }
    Result<std::optional<BrainItemNew>> found = services.store->viewContext().fetchObject<BrainItemNew>(brainKey);
    if (!found || !found->has_value()) {
        co_return;
    }
    const BrainItemNew brain = **found;
    if (!brain.brainId || hub->isAcquired()) {
        report->skipped.append(brainKey);
        co_return;
    }
    IndexingRequest request;
    request.brainId = storecodec::uuidText(*brain.brainId);
    request.brainName = brain.safeName.value_or(brain.name.value_or(QString()));
    request.embedding = { brain.provider.value_or(QString()), brain.model.value_or(QString()) };
    request.type = type;
    const bool automatic = type == indexing::IndexingType::AutoSync;
    auto taking = hub->acquireLockOffThread(
        request.brainId, request.brainName, request.embedding.model, request.embedding.provider, automatic);
    Result<IndexingLease> taken = co_await std::move(taking);
    if (!taken) {
        report->skipped.append(brainKey);
        co_return;
    }
    // Whatever happens from here on, the lease gives the lock back when the last holder lets go.
    auto lease = std::make_shared<IndexingLease>(std::move(*taken));
    if (!self || !services.store) {
        co_return;
    }

    // The snapshot: every followed folder's tree as it is now, each within its time limit. A large
    // brain's rows take a good part of a second to read, so a worker reads them in a context of its
    // own; the window goes on meanwhile.
    std::shared_ptr<StoreContext> reading = services.store->newBackgroundContext();
    auto loading = offload([reading, brain] { return readFollowedRows(*reading, brain); });
    FollowedRows loaded = co_await std::move(loading);
    if (!self || !services.store) {
        co_return;
    }
    if (!loaded.graph) {
        print("Auto sync could not read a brain's files: ", loaded.graph.error());
        report->skipped.append(brainKey);
        co_return;
    }
    const QList<QUuid> roots = std::move(loaded.roots);
    auto graph = std::make_shared<BrainFileGraph>(std::move(*loaded.graph));
    const QStringList ignored = brain.ignoreFileArray.value_or(QStringList());
    QList<std::pair<QUuid, BrainFileHub::LocalEntry>> listings;
    const QList<QUuid> followed = autosync::foldersToList(*graph, roots);
    report->foldersFollowed += int(followed.size());
    for (const QUuid& folder : followed) {
        CancelToken token;
        auto listing = services.listing->list(graph->path(folder), graph->integrationType(folder), ignored, token,
            graph->row(folder).externalIntegration);
        try {
            auto timed = withTimeout(std::move(listing), services.listingTimeout, token);
            Result<std::optional<BrainFileHub::LocalEntry>> listed = co_await std::move(timed);
            if (listed && listed->has_value()) {
                listings.append({ folder, **listed });
            } else if (!listed) {
                ++report->foldersNotListed;
            }
        } catch (const AppException&) {
            ++report->foldersNotListed;
        }
        if (!self || !services.store) {
            co_return;
        }
    }

    // The diff, written in one save, and only when something changed: worked out and saved on a
    // worker too (thousands of rows may change), in a context made here, on the store's thread.
    std::shared_ptr<StoreContext> saving = services.store->newBackgroundContext();
    auto diffing = offload([saving, graph, roots, listings = std::move(listings)] {
        return saveListings(*saving, *graph, roots, listings);
    });
    const SavedListings saved = co_await std::move(diffing);
    if (!self || !services.store) {
        co_return;
    }
    report->changes += saved.changes;
    if (!saved.saved) {
        print("Auto sync could not save a brain's files: ", saved.saved.error());
        report->skipped.append(brainKey);
        co_return;
    }
    if (saved.changes.any()) {
        ++report->listingSaves;
    }

    // The pipeline takes in what changed and takes out what is gone, under the same lock. Its
    // outcome in the rows (the folders' states with it) is saved on the worker before the lock is
    // freed: a run or a removal that takes the lock next reads rows that agree with the brain's
    // three files. The context is made here, on the store's thread, and used only by that worker.
    std::shared_ptr<StoreContext> writing = services.store->newBackgroundContext();
    std::function<Result<void>()> writeRows = [writing, graph, brain, roots] {
        return saveIndexedRows(*writing, *graph, brain, roots);
    };
    auto indexing = indexBrainUnderLease(*services.indexing, request, graph, roots, lease, std::move(writeRows));
    Result<IndexingReport> indexed = co_await std::move(indexing);
    if (!self || !services.store) {
        co_return;
    }
    if (!indexed) {
        print("Auto sync could not index or keep a brain's files: ", indexed.error());
        report->skipped.append(brainKey);
        co_return;
    }
    print("brain files processed");
    report->synced.append(brainKey);
}

} // namespace corvane

#include "moc_AutoSyncService.cpp"
