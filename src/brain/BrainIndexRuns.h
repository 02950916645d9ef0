#pragma once

#include "brain/IndexingStartOutcome.h"
#include "brain/indexing/IndexingRun.h"
#include "foundation/Observable.h"
#include "store/Entities.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class ObjectStore;

/// What a brain's indexing runs are built over.
/// What indexing runs ask of the brain controller they belong to: its records and selection, and
/// its banners and the follow-up of each run's end.
class BrainIndexRunHost
{
public:
    virtual ~BrainIndexRunHost() = default;
    /// The brain of this record id as the store holds it now.
    virtual std::optional<BrainItemNew> storedBrain(const QUuid& objectId) const = 0;
    /// The selected brain's record id; none without a selection.
    virtual std::optional<QUuid> selectedBrain() const = 0;
    /// Selects the brain of this record id.
    virtual void select(const QUuid& objectId) = 0;
    /// Sets the brain surfaces' banner message.
    virtual void showProblem(const QString& message) = 0;
    /// Shows a warning banner that closes by itself.
    virtual void warn(const QString& message) = 0;
    /// Shows an error banner on the brain surfaces, which stays until the user closes it.
    virtual void fail(const QString& message) = 0;
    /// A run of `brain` ended with `report`; `topLevel`: the brain's top-level rows as the run
    /// saved them, when it read them.
    virtual void ended(
        const BrainItemNew& brain, const IndexingReport& report, std::optional<QList<BrainFiles>> topLevel)
        = 0;
};

struct BrainIndexRunServices
{
    QPointer<ObjectStore> store;
    /// The indexing pipeline; without it every request is refused.
    std::shared_ptr<IndexingRunServices> indexing;
    /// The controller the runs belong to; every run reports to it, so it must be given.
    std::shared_ptr<BrainIndexRunHost> host;
};

/// Indexing runs of one brain at a time: the request made from the brain's record, the rows an
/// add brings merged into its tree under the run's lock, the run followed to its end and its
/// report kept. Every request is refused, never queued, while any brain holds the lock. GUI thread.
class BrainIndexRuns : public ObservableObject
{
    Q_OBJECT
public:
    explicit BrainIndexRuns(BrainIndexRunServices services, QObject* parent = nullptr);

    /// A run is under way.
    Published<bool> isLoading { this, false };
    /// Share of the last run's files that were dealt with; 0 before a run and for an empty folder.
    Published<double> brainIndexProgress { this, 0.0 };
    Published<std::optional<IndexingReport>> lastReport { this };

    /// Adds the rows `addRows` makes to the brain of `objectId` and indexes it; resolves once the
    /// run has ended, with the outcome of the start, which `onOutcome` hears as soon as it is known.
    /// `askPasswordsFor`: what the user added by hand, whose locked PDFs are asked for a password.
    QCoro::Task<IndexingStartOutcome> index(std::optional<QUuid> objectId, IndexingRowsAdd addRows,
        std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor = {});
    /// Embeds the brain's files again from scratch, after its embedding model changed: the brain
    /// is selected, every indexed row is marked for indexing (saved first, so a run that fails
    /// later leaves rows that the next run picks up, never rows that claim vectors that are
    /// gone), the old vectors are dropped and an indexing run starts. Refused with a banner while
    /// any brain holds the indexing lock or the brain is another user's; nothing changes then.
    /// With `newModel`, the record takes that model only here, together with the marked rows: a
    /// refused re-index leaves the brain on the model its vectors were made with.
    QCoro::Task<IndexingStartOutcome> reindexBrain(
        QUuid objectId, std::optional<ModelPreference> newModel, std::function<void(IndexingStartOutcome)> onOutcome);
    /// Whether the brain's index can only be rebuilt (its files disagree, or its vectors are of
    /// another model): a plain run would be refused. Reads the files off the GUI thread.
    QCoro::Task<bool> needsRebuild(QUuid objectId);
    /// Whether any brain holds the indexing lock now.
    bool isLockHeld() const;

    /// `done / total`, 0 when there is nothing to do.
    static double fraction(qsizetype done, qsizetype total);

private:
    BrainIndexRunServices m_services;
};

} // namespace corvane
