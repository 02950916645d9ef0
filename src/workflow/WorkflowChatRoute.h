#pragma once

#include "chat/ChatRoutes.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <functional>
#include <memory>

namespace corvane {

/// The chat's workflow route over the workflow engine. The first tagged workflow runs once on the
/// message; only its final output reaches the chat, as the one piece of the answer. The run's
/// model calls go to the turn's own provider copy, so a run never touches the chat's conversation.
class WorkflowChatRoute : public chat::ChatWorkflowRoute
{
public:
    /// The services of one run whose model calls go to `provider`.
    using RunServicesFor = std::function<WorkflowRunServices(std::shared_ptr<BaseAIProvider> provider)>;

    explicit WorkflowChatRoute(RunServicesFor services);

    TextStream runWorkflow(QString input, QStringList names, QStringList filesDropped, ActiveBrain selectedBrain,
        std::shared_ptr<BaseAIProvider> provider, CancelToken cancel) override;

private:
    RunServicesFor m_services;
};

} // namespace corvane
