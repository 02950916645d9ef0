#include "brain/indexing/StoredBrainIndexing.h"

#include "brain/FolderStatuses.h"
#include "foundation/Tasks.h"
#include "platform/AllocatorPolicy.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"

#include <QSet>

#include <utility>

namespace corvane {

namespace {

struct LoadedRows
{
    Result<BrainFileGraph> graph;
    QList<QUuid> roots;
};

LoadedRows loadRows(StoreContext& context, const BrainItemNew& brain, const PrepareRoots& prepare)
{
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, brain, roots);
    if (graph && prepare) {
        roots = prepare(*graph, roots);
    }
    return { std::move(graph), std::move(roots) };
}

AppError storeClosed()
{
    return AppError(indexingErrorDomain, int(IndexingError::RunEnded), QStringLiteral("The store is closed."));
}

} // namespace

Result<void> saveIndexedRows(
    StoreContext& context, BrainFileGraph& graph, const BrainItemNew& brain, const QList<QUuid>& roots, bool writeRoots)
{
    FolderStatuses::updateAllFolderStatuses(graph, roots, QDateTime::currentDateTimeUtc());
    // Each row is written as it is queued, a piece at a time: a run's end rewrites every row of
    // the run, and a queue of them all would hold a copy of each beside the run's own.
    Result<void> saved = context.saveInPieces(rowsPerWrittenPiece, [&]() -> Result<void> {
        if (Result<void> committed = graph.commit(context, roots); !committed) {
            return committed;
        }
        if (writeRoots) {
            context.setRelated(relationships::brainFiles, brain.objectId, roots);
        }
        return {};
    });
    if (!saved) {
        context.rollback();
    }
    return saved;
}

QList<BrainFiles> topLevelRows(const BrainFileGraph& graph, const QList<QUuid>& roots)
{
    QList<BrainFiles> rows;
    rows.reserve(roots.size());
    QSet<QUuid> listed;
    for (const QUuid& key : roots) {
        if (graph.contains(key) && !listed.contains(key)) {
            listed.insert(key);
            rows.append(graph.row(key));
        }
    }
    return rows;
}

QCoro::Task<Result<IndexingReport>> indexStoredBrain(IndexingRunServices services, IndexingRequest request,
    QPointer<ObjectStore> store, BrainItemNew brain, PrepareRoots prepare, std::function<void()> prepared,
    SavedRows saved)
{
    if (!store || !services.hub) {
        co_return storeClosed();
    }
    // The rows are read, changed and written under the lock, with the brain's three files saved
    // before the rows and the lock freed only after them: a removal or another run that takes the
    // lock next reads rows that agree with the files, never the state from before this run.
    auto taking = services.hub->acquireLockOffThread(request.brainId, request.brainName, request.embedding.model,
        request.embedding.provider, request.type == indexing::IndexingType::AutoSync);
    Result<IndexingLease> taken = co_await std::move(taking);
    if (!taken) {
        co_return taken.error();
    }
    auto lease = std::make_shared<IndexingLease>(std::move(*taken));
    // A large brain's rows take a good part of a second to read and to write: both happen in
    // contexts of a worker's own (a context keeps to the thread that first uses it, and the pool
    // may give the save another), and the store tells the views of the save as of any save.
    std::shared_ptr<StoreContext> reading = store->newBackgroundContext();
    auto loading = offload([reading = std::move(reading), brain, prepare]() mutable {
        LoadedRows rows = loadRows(*reading, brain, prepare);
        // Closed where it was used, not on the window's thread.
        reading.reset();
        return rows;
    });
    LoadedRows loaded = co_await std::move(loading);
    if (!store || !loaded.graph) {
        auto releasing = lease->releaseOffThread();
        co_await std::move(releasing);
        co_return store ? loaded.graph.error() : storeClosed();
    }
    auto graph = std::make_shared<BrainFileGraph>(std::move(*loaded.graph));
    QList<QUuid> roots = std::move(loaded.roots);
    if (prepared) {
        prepared();
    }
    // The context is made here, on the store's thread; the run is over when the worker uses it, so
    // nothing else reads or changes the rows meanwhile.
    // The write's copies outlive it on the window's thread; the context is handed out of the
    // holder they share, so its connection closes on the worker that wrote the rows.
    // The rows go the same way: once the run is over they are the write's alone, and a large
    // brain's rows take milliseconds to let go.
    auto writing = std::make_shared<std::shared_ptr<StoreContext>>(store->newBackgroundContext());
    auto rows = std::make_shared<std::shared_ptr<BrainFileGraph>>(graph);
    std::function<Result<void>()> writeRows = [writing, rows, brain, roots, saved]() -> Result<void> {
        const std::shared_ptr<StoreContext> context = std::exchange(*writing, nullptr);
        std::shared_ptr<BrainFileGraph> written = std::exchange(*rows, nullptr);
        if (!context || !written) {
            return storeClosed();
        }
        Result<void> saving = saveIndexedRows(*context, *written, brain, roots);
        if (saving && saved) {
            saved(*written, roots);
        }
        written.reset();
        // The run's rows and its last batches are gone by now, from the heaps of the workers that
        // made them, just before the window reads the brain again.
        handBackFreedMemory();
        return saving;
    };
    // The run lists its rows as it goes, in a context of its own: its steps resume on the run's
    // thread, where the context then stays. A copy is written, so the run's rows still count as
    // changed for the write at its end, whatever became of a listing; each listing writes only what
    // changed since the one before.
    // The first listing writes every row of the run and the brain's top level, which is the run's
    // own from its start: the later ones leave that as the first wrote it, since each write of it
    // replaces every one of its rows, and a run over 40,000 chosen files would rewrite 40,000 at
    // every listing.
    std::shared_ptr<StoreContext> listing = store->newBackgroundContext();
    auto rootsListed = std::make_shared<bool>(false);
    services.listRows = [listing, brain, roots, rootsListed](BrainFileGraph& rows) {
        BrainFileGraph listed = rows.takeListing();
        Result<void> saved = saveIndexedRows(*listing, listed, brain, roots, !*rootsListed);
        *rootsListed = *rootsListed || saved.ok();
        // The first listing writes every row, whose pages would otherwise stay in this context
        // for the whole run beside the same pages in the end's write and in the window's own read;
        // the later listings write a few rows each, whose pages are read again at little cost.
        listing->releaseCache();
        return saved;
    };
    auto running = indexBrainUnderLease(services, request, std::move(graph), roots, lease, std::move(writeRows));
    co_return co_await std::move(running);
}

} // namespace corvane
