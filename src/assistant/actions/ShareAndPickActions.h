#pragma once

#include "assistant/AssistantAction.h"
#include "assistant/actions/AssistantActionServices.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QPointer>
#include <QUrl>

#include <chrono>
#include <optional>

namespace corvane {
class FileChooser;
class ObjectStore;
} // namespace corvane

namespace corvane::assistant {

/// The sharing layer as the share action needs it. On Linux it is the local-only layer.
class BrainSharing
{
public:
    virtual ~BrainSharing();
    /// Whether this computer has a sharing service at all; without one there is nothing to sign in to.
    virtual bool availableOnThisComputer() const = 0;
    virtual bool accountAvailable() const = 0;
    /// The share link, or none. Must stop its work when `token` is cancelled.
    virtual QCoro::Task<std::optional<QUrl>> createShareLink(BrainItemNew brain, CancelToken token) = 0;
    virtual QCoro::Task<Result<void>> stopSharing(BrainItemNew brain) = 0;
};

struct ShareAndPickServices
{
    std::shared_ptr<BrainSharing> sharing;
    QPointer<FileChooser> chooser;
    /// The main store, where the brain's shared flag is saved.
    QPointer<ObjectStore> store;
    /// How long the link may take.
    std::chrono::milliseconds linkTimeout { std::chrono::seconds(60) };
};

/// Shares a brain as a read-only copy, or stops sharing it.
class ShareBrainAction : public BasicAssistantAction
{
public:
    ShareBrainAction(AssistantActionServicesPtr services, ShareAndPickServices platform);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    Result<void> saveSharedFlag(BrainItemNew brain, bool shared) const;

    AssistantActionServicesPtr m_services;
    ShareAndPickServices m_platform;
};

/// Lets the user pick files or a folder for a brain, then indexes them.
class PickFileAction : public BasicAssistantAction
{
public:
    PickFileAction(AssistantActionServicesPtr services, ShareAndPickServices platform);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
    ShareAndPickServices m_platform;
};

} // namespace corvane::assistant
