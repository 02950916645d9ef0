#pragma once

#include "agent/AgentTypes.h"
#include "index/document/Document.h"

#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace corvane {
class BaseAIProvider;
namespace wire {
struct Message;
}
} // namespace corvane

namespace corvane::agent {

/// One turn of the thread as the agent reads and writes it: the user's message with its reply.
struct AgentTurn
{
    QString sendText;
    std::optional<QString> responseText;
    /// The retrieved passages shown with the reply.
    QStringList contexts;
    /// Paths of the files the answer produced.
    std::optional<QStringList> fileArtifacts;
    /// True while the reply is still being produced.
    bool isInteractingWithChatGPT = false;
    /// The question as the user typed it, without the passages `sendText` carries; empty when the
    /// turn has none apart from `sendText`.
    QString question;
};

/// Moves turns between the chat and the agent: the history a run starts from, the answer written
/// back into the turn, and a plain-text context with a topic summary. Pure functions of their
/// arguments; safe on any thread.
class AgentHistoryManager
{
public:
    /// The earlier turns as provider messages, newest kept first within `tokenLimit`, thinking
    /// blocks removed; a turn is taken whole or not at all. With a provider the limit is at most a
    /// fifth of its model's context window and turns are costed by its token count.
    static std::vector<wire::Message> prepareAgentHistory(
        const std::vector<AgentTurn>& turns, int tokenLimit = 4000, const BaseAIProvider* provider = nullptr);
    /// Writes a finished answer into the last turn: its text, passages and files; the turn is no
    /// longer in progress. Entries of an unexpected type leave their field alone.
    static void mergeAgentResponse(const ReActAgentExecution& execution, std::vector<AgentTurn>& into,
        const QString& originalQuery, const std::optional<QVariantMap>& artifacts);
    /// The retrieved passages of an answer as the chat shows them.
    static QStringList buildContexts(const DocumentList& documents);
    /// The earlier turns as plain text ending in the current question; long threads are reduced
    /// to a topic summary and their last two turns.
    static QString prepareConversationContext(const std::vector<AgentTurn>& turns, const QString& currentQuery);
    /// The topics of a long thread (11 turns or more); empty for a shorter one.
    static QString summarizeConversation(const std::vector<AgentTurn>& turns);
    /// A keyword rule for whether a question deserves the agent; never for the general brain or
    /// a workflow.
    static bool shouldUseAgenticMode(
        const QString& query, const QString& selectedBrain, int conversationLength, bool isWorkflow = false);
    /// The text without its thinking blocks, trimmed.
    static QString removeThinkingBlocks(const QString& text);
};

} // namespace corvane::agent
