#include "assistant/queries/ControllerBrainOperations.h"

#include "brain/BrainFileGraph.h"
#include "brain/indexing/IndexingHub.h"
#include "store/ObjectStore.h"

#include <QSet>

#include <QPointer>

namespace corvane {

namespace controllerops_detail {

AppError unavailable()
{
    return AppError(QStringLiteral("Assistant"), 20, QStringLiteral("The brain controller is not ready."));
}

/// Selects a brain for one operation and puts the previous selection back afterwards.
class SelectionScope
{
public:
    SelectionScope(BrainViewModel& controller, const QUuid& brain)
        : m_controller(&controller)
    {
        if (const std::optional<BrainItemNew>& selected = controller.selectedBrain.get()) {
            m_previous = selected->objectId;
        }
        controller.selectBrain(brain);
    }
    ~SelectionScope()
    {
        if (m_controller) {
            m_controller->selectBrain(m_previous.value_or(QUuid()));
        }
    }
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;

private:
    QPointer<BrainViewModel> m_controller;
    std::optional<QUuid> m_previous;
};

} // namespace controllerops_detail

using namespace controllerops_detail;

ControllerBrainOperations::ControllerBrainOperations(
    std::function<BrainViewModel*()> controller, std::shared_ptr<IndexingHub> hub, ObjectStore* store)
    : m_controller(std::move(controller))
    , m_hub(std::move(hub))
    , m_store(store)
{ }

bool ControllerBrainOperations::isIndexing() const
{
    return m_hub && m_hub->isAcquired();
}

Result<void> ControllerBrainOperations::removeBrain(const BrainItemNew& brain)
{
    BrainViewModel* controller = m_controller ? m_controller() : nullptr;
    if (!controller) {
        return unavailable();
    }
    return controller->removeBrain(brain.objectId);
}

Result<void> ControllerBrainOperations::removeFiles(const BrainItemNew& brain, const QStringList& paths)
{
    BrainViewModel* controller = m_controller ? m_controller() : nullptr;
    if (!controller) {
        return unavailable();
    }
    SelectionScope scope(*controller, brain.objectId);
    return controller->removals().removeFileFromBrain(paths, paths.value(0));
}

QCoro::Task<IndexingStartOutcome> ControllerBrainOperations::startIndexing(
    BrainItemNew brain, QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome)
{
    QPointer<BrainViewModel> controller = m_controller ? m_controller() : nullptr;
    if (!controller) {
        const IndexingStartOutcome refused = IndexingStartOutcome::rejected(unavailable().message());
        if (onOutcome) {
            onOutcome(refused);
        }
        co_return refused;
    }
    // The run reads the selection when it starts; the previous one is back before the run ends.
    std::optional<QUuid> previous;
    if (const std::optional<BrainItemNew>& selected = controller->selectedBrain.get()) {
        previous = selected->objectId;
    }
    controller->selectBrain(brain.objectId);
    QCoro::Task<IndexingStartOutcome> run = controller->startIndexing(paths, std::move(onOutcome));
    controller->selectBrain(previous.value_or(QUuid()));
    co_return co_await std::move(run);
}

QCoro::Task<IndexingStartOutcome> ControllerBrainOperations::reindex(
    BrainItemNew brain, std::function<void(IndexingStartOutcome)> onOutcome)
{
    QPointer<BrainViewModel> controller = m_controller ? m_controller() : nullptr;
    if (!controller) {
        const IndexingStartOutcome refused = IndexingStartOutcome::rejected(unavailable().message());
        if (onOutcome) {
            onOutcome(refused);
        }
        co_return refused;
    }
    auto checking = controller->needsRebuild(brain.objectId);
    const bool rebuild = co_await std::move(checking);
    if (!controller) {
        const IndexingStartOutcome refused = IndexingStartOutcome::rejected(unavailable().message());
        if (onOutcome) {
            onOutcome(refused);
        }
        co_return refused;
    }
    if (rebuild) {
        // A plain run would be refused by the brain's own files: only a rebuild gets it answering.
        auto rebuilding = controller->reindexBrain(brain.objectId, std::nullopt, std::move(onOutcome));
        co_return co_await std::move(rebuilding);
    }
    // No paths: the run goes over the brain's own files, new, changed and failed ones.
    auto running = startIndexing(std::move(brain), {}, std::move(onOutcome));
    co_return co_await std::move(running);
}

Result<void> ControllerBrainOperations::setAutoSync(const BrainItemNew& brain, bool enabled)
{
    if (!m_store) {
        return AppError(QStringLiteral("Assistant"), 21, QStringLiteral("The brain has no data context."));
    }
    StoreContext& context = m_store->viewContext();
    Result<std::optional<BrainItemNew>> stored = context.fetchObject<BrainItemNew>(brain.objectId);
    if (!stored) {
        return stored.error();
    }
    if (!stored->has_value()) {
        return AppError(QStringLiteral("Assistant"), 21, QStringLiteral("The brain has no data context."));
    }
    BrainItemNew record = **stored;
    record.autoSync = enabled;
    context.update(record);
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("brainItemNew"), record.objectId);
    Result<QList<ExternalIntegration>> integrations = context.fetch<ExternalIntegration>(request);
    if (!integrations) {
        context.rollback();
        return integrations.error();
    }
    for (ExternalIntegration integration : *integrations) {
        integration.autoSync = enabled;
        context.update(integration);
    }
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, record, roots);
    if (!graph) {
        context.rollback();
        return graph.error();
    }
    QSet<QUuid> visited;
    QList<QUuid> pending = roots;
    while (!pending.isEmpty()) {
        const QUuid key = pending.takeLast();
        if (visited.contains(key) || !graph->contains(key)) {
            continue;
        }
        visited.insert(key);
        if (graph->row(key).canSync != enabled) {
            graph->edit(key).canSync = enabled;
        }
        pending.append(graph->children(key).value_or(QList<QUuid>()));
    }
    // The record, its sources and its files change together or not at all.
    Result<void> committed = graph->commit(context, roots);
    if (!committed) {
        context.rollback();
        return committed;
    }
    Result<void> saved = context.save();
    if (!saved) {
        context.rollback();
    }
    return saved;
}

} // namespace corvane
