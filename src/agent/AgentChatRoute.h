#pragma once

#include "agent/AgentToolSet.h"
#include "agent/ReActAgent.h"
#include "ai/engine/WebSearch.h"
#include "chat/ChatRoutes.h"

#include <functional>
#include <memory>

namespace corvane {

class HttpClient;

/// The chat's agent route over the reasoning loop. Each question gets its own agent and its own
/// tools, so one thread's run never sees another's tools, history or redaction scope.
class AgentChatRoute : public chat::ChatAgentRoute
{
public:
    AgentChatRoute(std::shared_ptr<HttpClient> http, std::function<WebSearchSettings()> webSearchSettings,
        std::shared_ptr<const agent::ReActAgentServices> services,
        std::shared_ptr<const agent::AgentToolServices> tools = nullptr);

    QCoro::Task<chat::AgentTurnReply> processQueryWithHistory(chat::AgentTurnRequest request) override;

private:
    std::shared_ptr<HttpClient> m_http;
    std::function<WebSearchSettings()> m_webSearchSettings;
    std::shared_ptr<const agent::ReActAgentServices> m_services;
    std::shared_ptr<const agent::AgentToolServices> m_tools;
};

} // namespace corvane
