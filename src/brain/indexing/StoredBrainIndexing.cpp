#include "brain/indexing/StoredBrainIndexing.h"

#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"

#include <utility>

namespace corvane {

namespace {

struct LoadedRows
{
    Result<BrainFileGraph> graph;
    QList<QUuid> roots;
};

LoadedRows loadRows(StoreContext& context, const BrainItemNew& brain)
{
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, brain, roots);
    return { std::move(graph), std::move(roots) };
}

Result<void> saveRows(
    StoreContext& context, BrainFileGraph& graph, const BrainItemNew& brain, const QList<QUuid>& roots)
{
    if (Result<void> committed = graph.commit(context, roots); !committed) {
        context.rollback();
        return committed.error();
    }
    context.setRelated(relationships::brainFiles, brain.objectId, roots);
    return context.save();
}

} // namespace

QCoro::Task<Result<IndexingReport>> indexStoredBrain(IndexingRunServices services, IndexingRequest request,
    QPointer<ObjectStore> store, BrainItemNew brain, PrepareRoots prepare)
{
    if (!store) {
        co_return AppError(indexingErrorDomain, int(IndexingError::RunEnded), QStringLiteral("The store is closed."));
    }
    // A large brain's rows take a good part of a second to read and to write: both happen in
    // contexts of a worker's own (a context keeps to the thread that first uses it, and the pool
    // may give the save another), and the store tells the views of the save as of any save.
    std::shared_ptr<StoreContext> reading = store->newBackgroundContext();
    auto loading = offload([reading, brain] { return loadRows(*reading, brain); });
    LoadedRows loaded = co_await std::move(loading);
    if (!store) {
        co_return AppError(indexingErrorDomain, int(IndexingError::RunEnded), QStringLiteral("The store is closed."));
    }
    if (!loaded.graph) {
        co_return loaded.graph.error();
    }
    auto graph = std::make_shared<BrainFileGraph>(std::move(*loaded.graph));
    QList<QUuid> roots = std::move(loaded.roots);
    if (prepare) {
        roots = prepare(*graph, roots);
    }
    auto running = indexBrain(services, request, graph, roots);
    Result<IndexingReport> report = co_await std::move(running);
    if (!report) {
        co_return report;
    }
    if (!store) {
        co_return AppError(indexingErrorDomain, int(IndexingError::RunEnded),
            QStringLiteral("The store closed before the run's outcome could be saved."));
    }
    // The run is over: nothing else reads or changes its rows while the worker writes them.
    std::shared_ptr<StoreContext> writing = store->newBackgroundContext();
    auto saving = offload([writing, graph, brain, roots] { return saveRows(*writing, *graph, brain, roots); });
    Result<void> saved = co_await std::move(saving);
    if (!saved) {
        co_return saved.error();
    }
    co_return report;
}

} // namespace corvane
