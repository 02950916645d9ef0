#include "assistant/queries/StoreBrainFileRecords.h"

#include "assistant/queries/BrainFileQuery.h"
#include "store/ObjectStore.h"

namespace corvane {

StoreBrainFileRecords::StoreBrainFileRecords(ObjectStore& store)
    : m_store(store)
{ }

Result<QList<agent::BrainFileRecord>> StoreBrainFileRecords::files(
    const QString& brainName, const agent::BrainFileRecordFilter& filter)
{
    BrainFileQuery::Filter query;
    query.statuses = filter.statuses;
    query.pathContains = filter.pathContains;
    query.limit = filter.limit;
    std::unique_ptr<StoreContext> context = m_store.newBackgroundContext();
    QList<agent::BrainFileRecord> records;
    for (const BrainFileQuery::Hit& hit : BrainFileQuery::files(*context, brainName, query)) {
        records.append({ hit.path, hit.status, hit.error, hit.createdTime, hit.sizeKB });
    }
    return records;
}

Result<QHash<indexing::FileLoadedType, int>> StoreBrainFileRecords::statusBreakdown(const QString& brainName)
{
    std::unique_ptr<StoreContext> context = m_store.newBackgroundContext();
    return BrainFileQuery::statusBreakdown(*context, brainName);
}

} // namespace corvane
