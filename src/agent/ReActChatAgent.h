#pragma once

#include "agent/AgentHistoryManager.h"
#include "agent/AgentTypes.h"
#include "agent/ReActTool.h"
#include "ai/provider/ProviderRedactor.h"
#include "foundation/CancelToken.h"
#include "foundation/TextStream.h"
#include "index/document/Document.h"

#include <QObject>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {
class BaseAIProvider;
struct FollowUpDecision;
namespace wire {
struct Message;
}
} // namespace corvane

namespace corvane::agent {

class ReActAgent;
struct ReActAgentServices;

/// The agent's answer for the chat: a stream that already holds the whole answer (or ends with
/// the run's error), the tools' artifacts and what the provider redacted.
struct ReActChatResponse
{
    TextStream stream;
    std::optional<QVariantMap> artifacts;
    std::optional<RedactionSummary> redactionSummary;
};

/// Makes the tool of a name for one question; null for a tool this program cannot offer.
using AgentToolMaker = std::function<std::shared_ptr<ReActTool>(const QString& name, CancelToken cancel)>;

/// The door of one agent-mode question: answers a follow-up from the conversation when it can,
/// otherwise picks the tools, prepares the history and runs the reasoning loop.
///
/// The chat session makes one per question (GUI thread) and calls
///
///     ReActChatResponse r = co_await agent.processQueryWithHistory(query, brain, turns, sink);
///
/// It throws only when the status sink fails during the follow-up check or the direct answer; a
/// failed run arrives as one thinking text with the error and a stream that ends with the error.
/// `stop()` reaches the loop while it runs.
class ReActChatAgent : public QObject
{
public:
    ReActChatAgent(std::shared_ptr<BaseAIProvider> aiProvider, QString selectedBrain, AgentToolMaker makeTool,
        std::shared_ptr<const ReActAgentServices> services, int maxIterations = 10, bool useSmartToolFiltering = true);
    ~ReActChatAgent() override;

    QCoro::Task<ReActChatResponse> processQueryWithHistory(QString query, QString selectedBrain,
        std::vector<AgentTurn> conversationHistory, std::shared_ptr<StatusSink> statusUpdate);
    void stop();
    /// The brain's id when the chat knows it: a brain named "default" is then a brain, not the
    /// chat without one.
    void setSelectedBrainId(std::optional<QUuid> brainId) { m_selectedBrainId = brainId; }

    bool isOfflineProvider() const;
    /// The tools offered for `query`, in the matcher's order; internet tools left out offline.
    QList<std::shared_ptr<ReActTool>> getToolsForQuery(const QString& query, CancelToken cancel) const;

    /// The answer that stands in when a run ended without one.
    static QString formatExecutionAsResponse(const ReActAgentExecution& execution);

    static inline const QStringList internetTools { QStringLiteral("WebSearch"), QStringLiteral("WebFetch"),
        QStringLiteral("ImageGenerator") };

private:
    QCoro::Task<std::optional<FollowUpDecision>> classifyAndAnswerFollowUp(QString query,
        std::vector<AgentTurn> conversationHistory, QString selectedBrain, std::shared_ptr<StatusSink> statusUpdate);

    std::shared_ptr<BaseAIProvider> m_aiProvider;
    QString m_selectedBrain;
    std::optional<QUuid> m_selectedBrainId;
    AgentToolMaker m_makeTool;
    std::shared_ptr<const ReActAgentServices> m_services;
    int m_maxIterations;
    bool m_useSmartToolFiltering;
    std::unique_ptr<ReActAgent> m_currentAgent;
    CancelToken m_cancel;
};

} // namespace corvane::agent
