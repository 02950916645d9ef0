#pragma once

#include "foundation/Observable.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane {

class BrainIntegrationRecords;
class BrainSelection;
class ObjectStore;
class StatusCounts;

/// The selected brain's top-level rows, the placeholder root left out: loaded off the GUI thread
/// when a brain is selected, shown again after a run or an edit, and never shown under a brain
/// other than the one they were loaded for. GUI thread.
class TopLevelRows : public ObservableObject
{
    Q_OBJECT
public:
    /// `selection`, `counts` and `records`: the brain controller's, which outlive this.
    TopLevelRows(QPointer<ObjectStore> store, const BrainSelection& selection, StatusCounts& counts,
        const BrainIntegrationRecords& records, QObject* parent = nullptr);

    /// The selected brain's top-level rows as last loaded.
    Published<QList<BrainFiles>> brainFilesArray { this };
    /// Run once, then dropped, when the rows of the brain selected next have been loaded.
    std::function<void()> onBrainFilesLoaded;

    /// Loads the rows of the brain of `objectId`, selected as selection number `generation`; a
    /// load that another selection overtook is dropped.
    QCoro::Task<void> load(int generation, QUuid objectId);
    /// Shows `rows` as the top level of the brain `owner`.
    void show(const QUuid& owner, QList<BrainFiles> rows);
    /// The selection moved: the rows of another brain go.
    void followSelection(const std::optional<BrainItemNew>& brain);

    /// Makes `rows` the selected brain's top level and shows them: each row is read again from
    /// the store (one the store no longer holds is left out), the brain's top-level set becomes
    /// exactly those rows and is saved, and the counts by status are made again.
    void refreshBrainFileArray(const QList<BrainFiles>& rows);
    /// A new placeholder root row (path "Main", a fresh id, created now); stored only when a
    /// tree that holds it is saved.
    static BrainFiles getEmptyBrainFiles();
    /// The rows as the store holds them now, in their order; rows it no longer holds are left out.
    QList<BrainFiles> processBrainFiles(const QList<BrainFiles>& rows) const;
    /// The brain's top-level rows as the GUI thread's context holds them; nothing when unreadable.
    std::optional<QList<BrainFiles>> storedTopLevel(const QUuid& brainObjectId) const;
    /// The first top-level row of `brainFilesArray` that came through the integration whose own
    /// identifier is `id`; nothing when none did.
    std::optional<BrainFiles> getBrainFileIntegration(const QUuid& id) const;
    /// The selected brain holds a row other than its "Main" root.
    bool selectedBrainHasContent() const;

private:
    QPointer<ObjectStore> m_store;
    const BrainSelection& m_selection;
    StatusCounts& m_counts;
    const BrainIntegrationRecords& m_records;
    /// The brain `brainFilesArray` was loaded for.
    std::optional<QUuid> m_owner;
};

} // namespace corvane
