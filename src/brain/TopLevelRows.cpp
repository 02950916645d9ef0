#include "brain/TopLevelRows.h"

#include "brain/BrainFileHub.h"
#include "brain/BrainIntegrationRecords.h"
#include "brain/BrainSelection.h"
#include "brain/StatusCounts.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"

#include <algorithm>
#include <utility>

namespace corvane {

TopLevelRows::TopLevelRows(QPointer<ObjectStore> store, const BrainSelection& selection, StatusCounts& counts,
    const BrainIntegrationRecords& records, QObject* parent)
    : ObservableObject(parent)
    , m_store(std::move(store))
    , m_selection(selection)
    , m_counts(counts)
    , m_records(records)
{ }

void TopLevelRows::followSelection(const std::optional<BrainItemNew>& brain)
{
    if (m_owner && (!brain || brain->objectId != *m_owner)) {
        m_owner.reset();
        brainFilesArray.set({});
    }
}

QCoro::Task<void> TopLevelRows::load(int generation, QUuid objectId)
{
    if (!m_store) {
        co_return;
    }
    std::shared_ptr<StoreContext> context = m_store->newBackgroundContext();
    QPointer<TopLevelRows> self(this);
    auto loading = offload([context, objectId]() -> QList<BrainFiles> {
        if (objectId.isNull()) {
            return {};
        }
        Result<std::optional<QList<BrainFiles>>> rows
            = context->related<BrainFiles>(relationships::brainFiles, objectId);
        return rows && rows->has_value() ? **rows : QList<BrainFiles>();
    });
    QList<BrainFiles> rows = co_await std::move(loading);
    // The rows of a brain selected earlier would show under the one selected since.
    if (!self || m_selection.currentSelectionGeneration() != generation) {
        co_return;
    }
    show(objectId, std::move(rows));
    if (onBrainFilesLoaded) {
        const std::function<void()> callback = std::exchange(onBrainFilesLoaded, nullptr);
        callback();
    }
}

void TopLevelRows::show(const QUuid& owner, QList<BrainFiles> rows)
{
    rows.removeIf([](const BrainFiles& row) { return row.path.value_or(QString()) == brainfile::mainPath; });
    m_owner = owner;
    brainFilesArray.set(std::move(rows));
}

std::optional<QList<BrainFiles>> TopLevelRows::storedTopLevel(const QUuid& brainObjectId) const
{
    if (!m_store || brainObjectId.isNull()) {
        return std::nullopt;
    }
    Result<std::optional<QList<BrainFiles>>> rows
        = m_store->viewContext().related<BrainFiles>(relationships::brainFiles, brainObjectId);
    if (!rows) {
        return std::nullopt;
    }
    return rows->value_or(QList<BrainFiles>());
}

QList<BrainFiles> TopLevelRows::processBrainFiles(const QList<BrainFiles>& rows) const
{
    if (!m_store) {
        return {};
    }
    QList<QUuid> ids;
    ids.reserve(rows.size());
    for (const BrainFiles& row : rows) {
        ids.append(row.objectId);
    }
    // One read for all rows: a brain of thousands of top-level files would otherwise ask the store
    // once per row on the window's thread.
    Result<QHash<QUuid, BrainFiles>> stored = m_store->viewContext().fetchObjects<BrainFiles>(ids);
    QList<BrainFiles> current;
    if (!stored) {
        return current;
    }
    current.reserve(rows.size());
    for (const QUuid& id : std::as_const(ids)) {
        if (const auto found = stored->constFind(id); found != stored->constEnd()) {
            current.append(*found);
        }
    }
    return current;
}

BrainFiles TopLevelRows::getEmptyBrainFiles()
{
    return BrainFileHub::emptyBrainFile();
}

void TopLevelRows::refreshBrainFileArray(const QList<BrainFiles>& rows)
{
    const QList<BrainFiles> current = processBrainFiles(rows);
    const std::optional<BrainItemNew>& brain = m_selection.selectedBrain.get();
    if (brain && !m_selection.newlyAddedBrain.get() && m_store) {
        QList<QUuid> keys;
        for (const BrainFiles& row : current) {
            keys.append(row.objectId);
        }
        QList<QUuid> stored;
        for (const BrainFiles& row : storedTopLevel(brain->objectId).value_or(QList<BrainFiles>())) {
            stored.append(row.objectId);
        }
        // Writing the set the brain already holds would only wake every listing for nothing.
        if (keys != stored) {
            StoreContext& context = m_store->viewContext();
            context.setRelated(relationships::brainFiles, brain->objectId, keys);
            if (Result<void> saved = context.save(); saved) {
                print("refreshBrainFiles: Context saved successfully");
            } else {
                context.rollback();
                print("refreshBrainFiles: Error saving context: ", saved.error());
            }
        }
    }
    show(brain ? brain->objectId : QUuid(), current);
    detach(m_counts.refreshTotalFilesCount(), QStringLiteral("Brain file counts by status"));
    print("refreshBrainFiles: UI updated");
}

std::optional<BrainFiles> TopLevelRows::getBrainFileIntegration(const QUuid& id) const
{
    for (const BrainFiles& row : brainFilesArray.get()) {
        if (!row.externalIntegration) {
            continue;
        }
        const Result<ExternalIntegration> source = m_records.stored(*row.externalIntegration);
        if (source && source->externalIntergrationID == id) {
            return row;
        }
    }
    return std::nullopt;
}

bool TopLevelRows::selectedBrainHasContent() const
{
    if (!m_selection.selectedBrain.get() || !m_store) {
        return false;
    }
    StoreContext& context = m_store->viewContext();
    Result<std::optional<QList<BrainFiles>>> rows
        = context.related<BrainFiles>(relationships::brainFiles, m_selection.selectedBrain.get()->objectId);
    if (!rows || !rows->has_value()) {
        return false;
    }
    return std::any_of((*rows)->cbegin(), (*rows)->cend(),
        [](const BrainFiles& row) { return row.path.value_or(QString()) != brainfile::mainPath; });
}

} // namespace corvane

#include "moc_TopLevelRows.cpp"
