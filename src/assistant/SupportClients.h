#pragma once

#include "agent/tools/ReActServiceTools.h"
#include "assistant/actions/SupportClient.h"

#include <memory>

namespace corvane::support {
class SupportChatAPI;
}

namespace corvane {

/// The agent's support questions through the one client of the support service: a new
/// conversation each time, the answer's text back.
class AgentSupportChatClient final : public agent::SupportChatClient
{
public:
    explicit AgentSupportChatClient(std::shared_ptr<support::SupportChatAPI> api);
    QCoro::Task<Result<QString>> sendMessage(agent::SupportChatRequest request) override;

private:
    std::shared_ptr<support::SupportChatAPI> m_api;
};

/// The assistant's tickets through the one client of the support service; a ticket that the
/// service's delivery report does not show delivered is a failure.
class AssistantSupportTickets final : public SupportClient
{
public:
    explicit AssistantSupportTickets(std::shared_ptr<support::SupportChatAPI> api);
    QCoro::Task<Result<void>> createTicket(SupportTicket ticket) override;

private:
    std::shared_ptr<support::SupportChatAPI> m_api;
};

} // namespace corvane
