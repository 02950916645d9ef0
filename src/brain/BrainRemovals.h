#pragma once

#include "brain/indexing/IndexingRun.h"
#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class BrainFileGraph;
class IndexingLease;
class ObjectStore;
class SecretStore;

/// What removals ask of the brain controller, and what they tell it.
class BrainRemovalHost
{
public:
    virtual ~BrainRemovalHost() = default;
    /// The brain files are taken from, as the store holds it now; none without a selection.
    virtual std::optional<BrainItemNew> target() const = 0;
    /// A refusal or a failure, for the brain surfaces' banner.
    virtual void showProblem(const QString& message) = 0;
    /// The controller's run flag: a removal counts as one, so no add starts while it runs.
    virtual void setRunning(bool running) = 0;
    /// The brain's cached file count no longer holds.
    virtual void countChanged(const QUuid& brainId) = 0;
    /// A removal ended, whether or not it failed: the lists and sources show what is left.
    virtual void ended() = 0;
};

/// What removals of files are built over.
struct BrainRemovalServices
{
    QPointer<ObjectStore> store;
    /// The indexing pipeline, whose lock a removal holds; without it records go and chunks stay.
    std::shared_ptr<IndexingRunServices> indexing;
    /// Where a removed integration's tokens are forgotten.
    QPointer<SecretStore> secrets;
    /// The brain controller; every removal asks it for its brain, so it must be given.
    std::shared_ptr<BrainRemovalHost> host;
};

/// Removals of files, folders and connected sources from the selected brain, and how far the
/// running one is. Records and chunks go together under the indexing lock. GUI thread.
class BrainRemovals : public ObservableObject
{
    Q_OBJECT
public:
    explicit BrainRemovals(BrainRemovalServices services, QObject* parent = nullptr);

    /// A removal of files from the selected brain is running, and how far it is.
    Published<bool> isDeletingFiles { this, false };
    Published<bool> showFileDupModal { this, false };
    Published<int> deletionProgressCurrent { this, 0 };
    Published<int> deletionProgressTotal { this, 0 };
    Published<QString> deletionProgressFileName { this };

    /// Removes files from the selected brain: `paths` when given, else `brainFile` (a file, or a
    /// folder with everything below it). Their records and then their chunks go under the indexing
    /// lock, wherever in the tree the records sit. The lock is taken at once: when it is held
    /// elsewhere nothing changes and the error says why. The records are then saved and the chunks
    /// taken out on workers while `isDeletingFiles` stays true; when the records cannot be saved
    /// nothing changes, and that or a failure with the chunks shows as the banner. No other file's
    /// state is touched.
    Result<void> removeFileFromBrain(
        QStringList paths, const QString& fileName, const std::optional<BrainFiles>& brainFile = std::nullopt);
    /// What a removal takes out of a brain, worked out from its tree where the removal reads it.
    struct RemovalTargets
    {
        QStringList paths;
        QSet<QUuid> keys;
    };
    using RemovalPlan = std::function<RemovalTargets(const BrainFileGraph& graph, const QList<QUuid>& roots)>;
    static const QString fileNotRemovedTitle;
    /// Removes whole rows of the selected brain by their store keys: files, and folders with
    /// everything below them. The chunks of every file below a folder go too, so a removed folder
    /// leaves nothing in the brain's index. Same lock, order and workers as `removeFileFromBrain`;
    /// keys the brain does not hold are skipped.
    Result<void> removeFileRows(const QList<QUuid>& rowKeys);
    /// Deletes a connected source of the selected brain: every entry it brought, wherever in the
    /// tree, with its record, then their chunks (as `removeFileFromBrain`). When the lock is held
    /// elsewhere or the records cannot be saved, everything stays, the record included.
    Result<void> deleteIntegration(const QUuid& integrationRecord);

private:
    /// Takes the lock for the target brain and starts `removeInBackground`; a refusal is told at
    /// once (with the banner).
    Result<void> removeEntries(RemovalPlan plan, std::optional<QUuid> integrationRecord);
    /// Removes the planned records in one save and then their chunks, each on a worker, frees the
    /// lock and ends the deletion progress; a failure shows as the banner.
    QCoro::Task<void> removeInBackground(std::shared_ptr<IndexingLease> lease, BrainItemNew target, RemovalPlan plan,
        std::optional<QUuid> integrationRecord);

    BrainRemovalServices m_services;
};

} // namespace corvane
