#pragma once

#include "ai/tools/ActiveBrain.h"
#include "chat/BrainContext.h"
#include "chat/MessageRow.h"
#include "foundation/CancelToken.h"
#include "foundation/ModelFileNames.h"
#include "foundation/TextStream.h"
#include "redaction/PIIRedactor.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::chat {

/// What the agent is asked for one turn.
struct AgentTurnRequest
{
    /// The agent's input: the typed text with the program's notes and attachment list around it.
    QString question;
    QString selectedBrain;
    /// The brain's id; absent for the chat without a brain (a brain may be named "default").
    std::optional<QUuid> selectedBrainId;
    /// The thread's earlier turns, oldest first (the turn being answered left out).
    QList<MessageRow> history;
    /// What the user typed in this thread, this question first, without the context blocks,
    /// notes or attachment lists the program added. With `droppedFiles`, the only text that lets
    /// the agent's tools open a local file or a local address.
    QStringList typedTexts;
    /// The local paths of the files dropped on this question.
    QStringList droppedFiles;
    /// The names `question` gives the dropped and focused files: the model knows them by these.
    ModelFileNames fileNames;
    /// A copy of the chat provider with a fresh history and the thread's redaction scope.
    std::shared_ptr<BaseAIProvider> provider;
    CancelToken cancel;
    /// Receives each status text the agent reports while it works (on the GUI thread).
    std::function<void(QString)> statusUpdate;
};

/// The agent's answer: a stream of text with what the answer produced beside it.
struct AgentTurnReply
{
    TextStream stream;
    std::optional<RedactionSummary> redactionSummary;
    QStringList fileArtifacts;
    QList<SourceLink> sourceUrls;
    /// The passages the answer was drawn from, as the turn shows them.
    QStringList contexts;
    /// Words of the answer the program wrote itself (a tool's answer given whole): when the turn
    /// goes back to a model they are the program's and are not redacted.
    QStringList programWords;
};

/// The agent loop as the chat reaches it. Throws `AppException` when the agent cannot start.
class ChatAgentRoute
{
public:
    virtual ~ChatAgentRoute() = default;
    virtual QCoro::Task<AgentTurnReply> processQueryWithHistory(AgentTurnRequest request) = 0;
};

/// Workflow runs as the chat reaches them: the first mentioned workflow runs on `input`, with the
/// brain the message was sent to (brain steps search it, and the run's requests leave under its
/// setting, found by its id where the chat knows it). Every ending ends the stream (an unknown
/// workflow included, with an error), and cancelling `cancel` stops the run itself, not only the
/// reading of its output.
class ChatWorkflowRoute
{
public:
    virtual ~ChatWorkflowRoute() = default;
    virtual TextStream runWorkflow(QString input, QStringList names, QStringList filesDropped,
        ActiveBrain selectedBrain, std::shared_ptr<BaseAIProvider> provider, CancelToken cancel)
        = 0;
};

/// What a search across all brains gave for one question.
struct CrossBrainContext
{
    /// The context prompt naming the brain of each passage; empty when nothing matched.
    QString context;
    int hitCount = 0;
    int brainCount = 0;
};

/// One request to a language model on a fresh history: a system prompt and a message in, the
/// reply text out. Throws `AppException` on failure.
using OneShotModelCall = std::function<QCoro::Task<QString>(QString systemPrompt, QString message)>;

/// A reply of the assistant actions to a chat message.
struct AssistantActionReply
{
    QString text;
    std::optional<QByteArray> actionCard;
    std::optional<QList<HappyChip>> happyChips;
    /// A model switch ran: the turn is stored with `switchedModel` (the chat's model when the
    /// action named none) and the chat moves to it.
    bool switchedChatModel = false;
    std::optional<ModelPreference> switchedModel;
    /// Files the action put into the conversation: they go with the next messages that drop none.
    QStringList inlineFilePaths;
    /// The passages the reply shows as its sources.
    QStringList contexts;
    /// Names the program put into its own sentences of `text` (the brain an action acted on): when
    /// the turn goes back to a model they are the program's words and are not redacted.
    QStringList programWords;
    /// An instructions action ran for this brain (its name as the action was given it): the chat
    /// reloads its system message when that is the open brain.
    std::optional<QString> instructionsBrain;
    /// Chips a model may suggest under the reply. Asked only once the turn is saved, so the reply
    /// never waits for them; empty when none are wanted.
    std::function<QCoro::Task<QList<HappyChip>>()> laterChips;
};

/// One message as the assistant actions are offered it.
struct AssistantTurn
{
    /// The message's thread: an open question and the last action belong to their conversation.
    QString threadId;
    /// The row that will hold the answer.
    QUuid messageId = QUuid::createUuid();
    QString message;
    QString selectedBrain;
    QStringList droppedFilePaths;
    QString currentTone;
    /// The session's own one-shot model call, which the sorter and the suggested chips talk through
    /// (the chat's model, in the thread's redaction scope); absent: the actions' own model, if any.
    OneShotModelCall oneShot;
};

/// The assistant actions as the chat reaches them: none when they do not handle the message.
class ChatAssistantActions
{
public:
    virtual ~ChatAssistantActions() = default;
    virtual QCoro::Task<std::optional<AssistantActionReply>> handle(AssistantTurn turn) = 0;
    /// A reply that explains a failed answer and offers a way out; none by default.
    virtual std::optional<AssistantActionReply> providerErrorReply(
        const QString& errorDescription, const QString& failedProvider) const
    {
        static_cast<void>(errorDescription);
        static_cast<void>(failedProvider);
        return std::nullopt;
    }
};

} // namespace corvane::chat
