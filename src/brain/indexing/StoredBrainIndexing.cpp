#include "brain/indexing/StoredBrainIndexing.h"

#include "store/ObjectStore.h"
#include "store/Relationships.h"

namespace corvane {

QCoro::Task<Result<IndexingReport>> indexStoredBrain(IndexingRunServices services, IndexingRequest request,
    QPointer<ObjectStore> store, BrainItemNew brain, PrepareRoots prepare)
{
    if (!store) {
        co_return AppError(indexingErrorDomain, int(IndexingError::RunEnded), QStringLiteral("The store is closed."));
    }
    QList<QUuid> roots;
    Result<BrainFileGraph> loaded = BrainFileGraph::loadBrain(store->viewContext(), brain, roots);
    if (!loaded) {
        co_return loaded.error();
    }
    auto graph = std::make_shared<BrainFileGraph>(std::move(*loaded));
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
    StoreContext& context = store->viewContext();
    if (Result<void> committed = graph->commit(context, roots); !committed) {
        context.rollback();
        co_return committed.error();
    }
    context.setRelated(relationships::brainFiles, brain.objectId, roots);
    if (Result<void> saved = context.save(); !saved) {
        co_return saved.error();
    }
    co_return report;
}

} // namespace corvane
