#pragma once

#include "ai/engine/BrainContext.h"

#include <memory>

namespace corvane {

class IndexingHub;

/// The indexing hub as the writing entries ask it: which brain a run holds right now, so a
/// command never reads a brain whose index is being rewritten.
class HubIndexingLock : public IndexingLock
{
public:
    explicit HubIndexingLock(std::shared_ptr<const IndexingHub> hub);
    IndexingActivity current() const override;

private:
    std::shared_ptr<const IndexingHub> m_hub;
};

} // namespace corvane
