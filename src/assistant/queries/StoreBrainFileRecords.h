#pragma once

#include "agent/tools/ReActCoreDataQueryTool.h"

namespace corvane {

class ObjectStore;

/// The agent's file queries over the main store: each call reads on a fresh background context
/// and copies the records out, so nothing of the store crosses to the caller.
class StoreBrainFileRecords : public agent::BrainFileRecords
{
public:
    explicit StoreBrainFileRecords(ObjectStore& store);

    Result<QList<agent::BrainFileRecord>> files(
        const QString& brainName, const agent::BrainFileRecordFilter& filter) override;
    Result<QHash<indexing::FileLoadedType, int>> statusBreakdown(const QString& brainName) override;

private:
    ObjectStore& m_store;
};

} // namespace corvane
