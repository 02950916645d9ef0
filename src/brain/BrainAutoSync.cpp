/*
 * Writes an auto-sync choice into the store for one integration or for a whole brain, together
 * with the file rows it covers. Both paths load the brain's file graph, set `canSync` down from
 * the chosen rows, commit the graph to the context and save once at the end, rolling the context
 * back if loading the graph, committing or saving fails. The integration path does this in a
 * background context on a worker, while the brain path works in the view context and then
 * refreshes the selection.
 */
#include "brain/BrainAutoSync.h"

#include "brain/BrainFileGraph.h"
#include "brain/BrainIntegrationRecords.h"
#include "brain/BrainSelection.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"

#include <QSet>

#include <functional>
#include <utility>

namespace corvane {

namespace brain_auto_sync_detail {

/// Sets `canSync` on `start` and every row below it; the placeholder "Main" row keeps its own.
void setCanSyncBelow(BrainFileGraph& graph, const QUuid& start, bool value, QSet<QUuid>& visited)
{
    // `visited` ends the recursion on a cycle and, as callers share it between calls, skips
    // subtrees an earlier call has covered. Keys without a row in the graph are passed over.
    if (visited.contains(start) || !graph.contains(start)) {
        return;
    }
    visited.insert(start);
    // Comparing first means `edit` is called just for rows whose value changes. A "Main" row is
    // left alone, but the walk still goes on to its children.
    if (graph.path(start) != brainfile::mainPath && graph.row(start).canSync != value) {
        graph.edit(start).canSync = value;
    }
    for (const QUuid& child : graph.children(start).value_or(QList<QUuid>())) {
        setCanSyncBelow(graph, child, value, visited);
    }
}

/// Every row reachable from `roots`, each once.
QList<QUuid> allRows(const BrainFileGraph& graph, const QList<QUuid>& roots)
{
    QList<QUuid> found;
    QSet<QUuid> seen;
    std::function<void(const QUuid&)> walk = [&](const QUuid& key) {
        // A row is listed before its children and once only: with roots A and B, where B is also a
        // child of A, the walk from A yields A, B and the later walk from B returns at once.
        if (seen.contains(key) || !graph.contains(key)) {
            return;
        }
        seen.insert(key);
        found.append(key);
        for (const QUuid& child : graph.children(key).value_or(QList<QUuid>())) {
            walk(child);
        }
    };
    for (const QUuid& root : roots) {
        walk(root);
    }
    return found;
}

/// The integration's choice and every file it brought, wherever in the brain's tree they sit,
/// saved in one transaction. Worker threads.
Result<void> writeIntegrationAutoSync(StoreContext& context, const QUuid& integrationRecord, bool value)
{
    Result<std::optional<ExternalIntegration>> found = context.fetchObject<ExternalIntegration>(integrationRecord);
    if (!found) {
        return found.error();
    }
    if (!found->has_value()) {
        return BrainIntegrationRecords::error(3, QStringLiteral("The integration no longer exists."));
    }
    ExternalIntegration record = **found;
    record.autoSync = value;
    context.update(record);
    // An integration without a brain has no tree to update, so its own flag is all that gets
    // saved.
    if (record.brainItemNew) {
        Result<std::optional<BrainItemNew>> brain = context.fetchObject<BrainItemNew>(*record.brainItemNew);
        if (brain && brain->has_value()) {
            QList<QUuid> roots;
            Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, **brain, roots);
            if (!graph) {
                context.rollback();
                return graph.error();
            }
            QSet<QUuid> visited;
            // The integration's rows may sit below rows that are not its own, so the whole tree is
            // searched. Each match also passes the value to everything beneath it, whichever
            // integration those rows name.
            for (const QUuid& key : allRows(*graph, roots)) {
                if (graph->row(key).externalIntegration == integrationRecord) {
                    setCanSyncBelow(*graph, key, value, visited);
                }
            }
            if (Result<void> written = graph->commit(context, roots); !written) {
                context.rollback();
                return written;
            }
        }
    }
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    return {};
}

} // namespace brain_auto_sync_detail

using namespace brain_auto_sync_detail;

BrainAutoSync::BrainAutoSync(
    QPointer<ObjectStore> store, BrainSelection& selection, const BrainIntegrationRecords& records)
    : m_store(std::move(store))
    , m_selection(selection)
    , m_records(records)
{ }

QCoro::Task<Result<void>> BrainAutoSync::updateIntegrationAutoSync(QUuid integrationRecord, bool value)
{
    if (!m_store || !m_store->isLoaded()) {
        co_return BrainIntegrationRecords::error(2, BrainIntegrationRecords::storeClosedText);
    }
    // The brain's whole file tree is read and written: on a worker, in a context made here on the
    // store's thread, so the box stays live whatever the brain holds.
    std::shared_ptr<StoreContext> context = m_store->newBackgroundContext();
    // The lambda holds the context by shared pointer and the arguments by value, so the worker
    // does not depend on this object or on the caller's frame.
    auto writing = offload([context, integrationRecord, value]() -> Result<void> {
        return writeIntegrationAutoSync(*context, integrationRecord, value);
    });
    co_return co_await std::move(writing);
}

Result<void> BrainAutoSync::setAutoSync(bool on, const QUuid& brainRecord)
{
    if (!m_store || !m_store->isLoaded()) {
        return BrainIntegrationRecords::error(2, BrainIntegrationRecords::storeClosedText);
    }
    std::optional<BrainItemNew> brain = m_selection.storedBrain(brainRecord);
    if (!brain) {
        return AppError(QStringLiteral("Corvane.AutoSync"), -1, QStringLiteral("The brain has no data context."));
    }
    StoreContext& context = m_store->viewContext();
    // The change is made on a local copy and reaches the context through `update`; the rollbacks
    // below discard it if a later step fails.
    brain->autoSync = on;
    context.update(*brain);
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, *brain, roots);
    if (!graph) {
        context.rollback();
        return graph.error();
    }
    QSet<QUuid> visited;
    for (const QUuid& root : roots) {
        setCanSyncBelow(*graph, root, on, visited);
    }
    if (Result<void> written = graph->commit(context, roots); !written) {
        context.rollback();
        return written;
    }
    // An integration with nothing connected keeps its own choice for when it is connected.
    for (ExternalIntegration record : m_records.of(brain->objectId)) {
        if (record.isActive && record.autoSync != on) {
            record.autoSync = on;
            context.update(record);
        }
    }
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    // The selection gets the changed copy only after the save has succeeded, and only if this
    // brain is the selected one, so a failed save never shows there.
    if (m_selection.selectedBrain.get() && m_selection.selectedBrain.get()->objectId == brain->objectId) {
        m_selection.selectedBrain.set(*brain);
    }
    m_selection.getBrain();
    return {};
}

} // namespace corvane
