#include "brain/indexing/HubIndexingLock.h"

#include "brain/indexing/IndexingHub.h"

#include <QUuid>

namespace corvane {

HubIndexingLock::HubIndexingLock(std::shared_ptr<const IndexingHub> hub)
    : m_hub(std::move(hub))
{ }

IndexingActivity HubIndexingLock::current() const
{
    IndexingActivity activity;
    activity.acquired = m_hub->isAcquired();
    if (!activity.acquired) {
        return activity;
    }
    // A hold for a folder move names no brain, so no brain counts as the one being indexed, as for
    // the chat (`IndexingHub::canChatWith`).
    const QUuid id(m_hub->getprogressingBrainID());
    if (!id.isNull()) {
        activity.brainId = id;
    }
    activity.uniqueName = m_hub->getBrainName();
    return activity;
}

} // namespace corvane
