/*
 * Walks the brains from the hub and inserts the integration records they lack, guarded by a flag
 * in the synced store. The inserts gather in the context, one save writes them, and the flag comes
 * last. An error on the way returns with the flag still unset.
 */
#include "integrations/IntegrationRegistry.h"

#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "foundation/SyncedKeyValueStore.h"
#include "store/Predicate.h"

namespace corvane {

Result<int> IntegrationRegistry::ensureAll(StoreContext& context, SyncedKeyValueStore& synced)
{
    if (synced.boolValue(installedFlagKey)) {
        return 0;
    }
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context);
    if (!brains) {
        return brains.error();
    }
    int added = 0;
    for (const BrainItemNew& brain : std::as_const(*brains)) {
        FetchRequest request;
        request.predicate = Predicate::equals(QStringLiteral("brainItemNew"), brain.objectId);
        Result<QList<ExternalIntegration>> existing = context.fetch<ExternalIntegration>(request);
        if (!existing) {
            // Earlier brains may already have inserts waiting in this context; without the
            // rollback a later save would write them.
            context.rollback();
            return existing.error();
        }
        for (const indexing::IntegrationType type : BrainIntegrationRecords::listedKinds()) {
            const QString raw = indexing::rawValue(type);
            // Tested per kind: a brain holding two of three listed kinds gains one record, and a
            // repeated pass adds no duplicates.
            const bool present = std::any_of(existing->cbegin(), existing->cend(),
                [&raw](const ExternalIntegration& record) { return record.integrationType == raw; });
            if (!present) {
                ExternalIntegration record = BrainIntegrationRecords::newRecord(brain, type);
                context.insert(record);
                ++added;
            }
        }
    }
    if (added > 0) {
        if (Result<void> saved = context.save(); !saved) {
            context.rollback();
            return saved.error();
        }
    }
    // Also reached when nothing was missing, so the brains are not searched again at the next
    // launch.
    synced.setValue(installedFlagKey, true);
    return added;
}

} // namespace corvane
