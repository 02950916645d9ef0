#pragma once

#include "foundation/Result.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QUuid>

namespace corvane {

class BrainIntegrationRecords;
class BrainSelection;
class ObjectStore;

/// The auto-sync switches of a brain and of its integrations: each choice goes down to every file
/// row it covers, so the next synchronisation reads again exactly those. GUI thread.
class BrainAutoSync
{
public:
    /// `selection` and `records`: the brain controller's, which outlive this.
    BrainAutoSync(QPointer<ObjectStore> store, BrainSelection& selection, const BrainIntegrationRecords& records);

    /// Turns re-synchronisation of one integration on or off, and of every file it brought; the
    /// tree is read and saved on a worker.
    QCoro::Task<Result<void>> updateIntegrationAutoSync(QUuid integrationRecord, bool value);
    /// Turns re-synchronisation of a brain on or off: the brain, all its files, and each active
    /// integration (inactive ones keep their choice). A brain the store no longer holds is an error.
    Result<void> setAutoSync(bool on, const QUuid& brainRecord);

private:
    QPointer<ObjectStore> m_store;
    BrainSelection& m_selection;
    const BrainIntegrationRecords& m_records;
};

} // namespace corvane
