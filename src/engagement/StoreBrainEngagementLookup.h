#pragma once

#include "engagement/EngagementNotifications.h"

#include <functional>

namespace corvane {

class ObjectStore;

/// Brains and their newest chat from the program's stores, on the GUI thread's contexts: a thread
/// counts for the brain when it carries the brain's id, or (older threads without one) its name.
class StoreBrainEngagementLookup : public engagement::BrainEngagementLookup
{
public:
    /// The stores are asked for at each look-up: the launch opens them, and a closed one only fails.
    StoreBrainEngagementLookup(std::function<ObjectStore*()> main, std::function<ObjectStore*()> chat);
    QCoro::Task<Result<std::optional<engagement::BrainEngagement>>> find(QUuid brainId) override;

private:
    std::function<ObjectStore*()> m_main;
    std::function<ObjectStore*()> m_chat;
};

} // namespace corvane
