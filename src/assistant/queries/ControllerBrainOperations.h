#pragma once

#include "assistant/queries/BrainOperations.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace corvane {

class IndexingHub;
class ObjectStore;

/// The assistant's brain operations over the program's brain controller and indexing lock. The
/// controller's selection is put back after each operation, so a chat request never changes what
/// the brain screens show.
class ControllerBrainOperations : public BrainOperations
{
public:
    /// `store` is the main store, where auto-sync changes are saved.
    ControllerBrainOperations(
        std::function<BrainViewModel*()> controller, std::shared_ptr<IndexingHub> hub, ObjectStore* store = nullptr);

    bool isIndexing() const override;
    Result<void> removeBrain(const BrainItemNew& brain) override;
    Result<void> removeFiles(const BrainItemNew& brain, const QStringList& paths) override;
    QCoro::Task<IndexingStartOutcome> startIndexing(
        BrainItemNew brain, QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome) override;
    QCoro::Task<IndexingStartOutcome> reindex(
        BrainItemNew brain, std::function<void(IndexingStartOutcome)> onOutcome) override;
    Result<void> setAutoSync(const BrainItemNew& brain, bool enabled) override;

private:
    std::function<BrainViewModel*()> m_controller;
    std::shared_ptr<IndexingHub> m_hub;
    QPointer<ObjectStore> m_store;
};

} // namespace corvane
