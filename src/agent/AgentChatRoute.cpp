#include "agent/AgentChatRoute.h"

#include "agent/AgentHistoryManager.h"
#include "agent/AgentToolSet.h"
#include "agent/AgentTypes.h"
#include "agent/ReActChatAgent.h"
#include "chat/ContextBlocks.h"
#include "foundation/AppError.h"
#include "foundation/HttpClient.h"

namespace corvane {

namespace app_agent_route_detail {

/// Hands the agent's status texts to the chat as they come; the chat never fails a status.
class ChatStatusSink : public agent::StatusSink
{
public:
    explicit ChatStatusSink(std::function<void(QString)> forward)
        : m_forward(std::move(forward))
    { }

    QCoro::Task<Result<void>> update(QString text) override
    {
        if (m_forward) {
            m_forward(std::move(text));
        }
        co_return Result<void>();
    }

private:
    std::function<void(QString)> m_forward;
};

QList<chat::SourceLink> sourceLinksOf(const std::optional<QVariantMap>& artifacts)
{
    QList<chat::SourceLink> links;
    if (!artifacts) {
        return links;
    }
    for (const QVariant& entry : artifacts->value(agent::sourceUrlsArtifact).toList()) {
        const QVariantMap source = entry.toMap();
        const QString url = source.value(QStringLiteral("url")).toString();
        if (!url.isEmpty()) {
            links.append({ source.value(QStringLiteral("title")).toString(), url });
        }
    }
    return links;
}

} // namespace app_agent_route_detail

AgentChatRoute::AgentChatRoute(std::shared_ptr<HttpClient> http, std::function<WebSearchSettings()> webSearchSettings,
    std::shared_ptr<const agent::ReActAgentServices> services, std::shared_ptr<const agent::AgentToolServices> tools)
    : m_http(std::move(http))
    , m_webSearchSettings(std::move(webSearchSettings))
    , m_services(std::move(services))
    , m_tools(std::move(tools))
{ }

QCoro::Task<chat::AgentTurnReply> AgentChatRoute::processQueryWithHistory(chat::AgentTurnRequest request)
{
    if (!m_http || !request.provider) {
        throw AppException(
            AppError(QStringLiteral("AgentChatRoute"), 1, QStringLiteral("The agent is not available.")));
    }
    // The tools open a local file or address only when the user typed or dropped it; the earlier
    // turns also carry brain passages, which anyone may have written.
    agent::UserGrant grant { request.typedTexts.join(u'\n'), request.droppedFiles };
    std::vector<agent::AgentTurn> turns;
    turns.reserve(std::size_t(request.history.size()));
    // The agent's prompts carry each turn again with its joint still the program's; unmarked, "Now, Can you…" would
    // read "Can" as a person the turn itself never hid.
    for (const chat::MessageRow& row : request.history) {
        // A stopped, failed or empty reply is no answer the agent should build on.
        turns.push_back(
            { chat::sentAgain(row), row.isReplayableAnswer() ? std::optional<QString>(row.responseText) : std::nullopt,
                row.contexts, std::nullopt, false, row.typedQuestion() });
    }
    const WebSearchSettings settings = m_webSearchSettings ? m_webSearchSettings() : WebSearchSettings {};
    auto chatAgent = std::make_shared<agent::ReActChatAgent>(request.provider, request.selectedBrain,
        agent::AgentToolSet::maker(*m_http, settings, std::move(grant), request.provider, m_tools,
            ActiveBrain(request.selectedBrain, request.selectedBrainId),
            std::make_shared<ModelFileNames>(request.fileNames)),
        m_services);
    chatAgent->setSelectedBrainId(request.selectedBrainId);
    request.cancel.onCancel(chatAgent.get(), [weak = std::weak_ptr<agent::ReActChatAgent>(chatAgent)] {
        if (const auto alive = weak.lock()) {
            alive->stop();
        }
    });
    auto sink = std::make_shared<app_agent_route_detail::ChatStatusSink>(request.statusUpdate);
    auto answering
        = chatAgent->processQueryWithHistory(request.question, request.selectedBrain, std::move(turns), sink);
    agent::ReActChatResponse response = co_await std::move(answering);
    // The answer's text reaches the chat through the stream; the turn takes the passages and
    // files the tools produced.
    std::vector<agent::AgentTurn> answered { agent::AgentTurn {
        request.question, std::nullopt, {}, std::nullopt, true } };
    agent::AgentHistoryManager::mergeAgentResponse({}, answered, request.question, response.artifacts);
    chat::AgentTurnReply reply { std::move(response.stream), response.redactionSummary,
        answered.back().fileArtifacts.value_or(QStringList()),
        app_agent_route_detail::sourceLinksOf(response.artifacts) };
    reply.contexts = answered.back().contexts;
    if (response.artifacts) {
        reply.programWords = response.artifacts->value(agent::programWordsArtifact).toStringList();
    }
    co_return reply;
}

} // namespace corvane
