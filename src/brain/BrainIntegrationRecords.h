#pragma once

#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

class ObjectStore;
class StoreContext;

/// The records of brains' connections to note apps and other outside sources, read and written
/// in the brain store's view context. A new brain gets one inactive record of each kind the
/// program offers; a record turns active once content has come through it. GUI thread.
class BrainIntegrationRecords
{
public:
    static const QString storeClosedText;
    /// The error of an integration request, with the code that tells the failures apart.
    static AppError error(int code, const QString& message);

    explicit BrainIntegrationRecords(QPointer<ObjectStore> store);

    /// The kinds every brain lists of its own, each with one record (Google Drive is connected
    /// from its own sheet and is not among them).
    static QList<indexing::IntegrationType> listedKinds();
    /// A new, inactive integration of `type` for `brain`, titled after the kind, copying the
    /// brain's auto-sync; not yet inserted anywhere.
    static ExternalIntegration newRecord(const BrainItemNew& brain, indexing::IntegrationType type);

    /// Every integration record of the brain, connected or not, oldest first; none when the store
    /// is closed or cannot be read.
    QList<ExternalIntegration> of(const QUuid& brainRecord) const;
    /// The record as the store holds it now; an error when the store is closed or the record gone.
    Result<ExternalIntegration> stored(const QUuid& integrationRecord) const;
    /// Inserts in `context` a record of each listed kind the brain has none of (not saved).
    void addMissingKinds(const BrainItemNew& brain, StoreContext& context) const;
    /// Saves a new, inactive record of `type` for `brain`.
    Result<void> add(const BrainItemNew& brain, indexing::IntegrationType type);
    /// Gives a record a new title (trimmed); an empty one is refused and nothing changes.
    Result<void> rename(const QUuid& integrationRecord, const QString& title);
    /// The record was refreshed: active from now on, with the time of the refresh.
    Result<void> markRefreshed(const QUuid& integrationRecord);

private:
    QPointer<ObjectStore> m_store;
    /// The last brain's records as read, with the store's count of integration saves then: the
    /// sidebar asks at every change of the brains while a run goes on, and rereads only once a
    /// save changed them.
    struct Read
    {
        const ObjectStore* store = nullptr;
        QUuid brain;
        quint64 changes = 0;
        QList<ExternalIntegration> rows;
    };
    mutable std::optional<Read> m_read;
};

} // namespace corvane
