#pragma once

#include "assistant/queries/BrainOperations.h"

#include <functional>
#include <memory>

namespace corvane {

class IndexingHub;

/// The assistant's brain operations over the program's brain controller and indexing lock. The
/// controller's selection is put back after each operation, so a chat request never changes what
/// the brain screens show.
class ControllerBrainOperations : public BrainOperations
{
public:
    ControllerBrainOperations(std::function<BrainViewModel*()> controller, std::shared_ptr<IndexingHub> hub);

    bool isIndexing() const override;
    Result<void> removeBrain(const BrainItemNew& brain) override;
    Result<void> removeFiles(const BrainItemNew& brain, const QStringList& paths) override;
    QCoro::Task<IndexingStartOutcome> startIndexing(
        BrainItemNew brain, QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome) override;
    Result<void> reindex(const BrainItemNew& brain) override;
    Result<void> setAutoSync(const BrainItemNew& brain, bool enabled) override;

private:
    std::function<BrainViewModel*()> m_controller;
    std::shared_ptr<IndexingHub> m_hub;
};

} // namespace corvane
