#pragma once

#include "assistant/AssistantActionRegistry.h"
#include "assistant/AssistantReplies.h"
#include "assistant/ModelSender.h"
#include "assistant/routing/IntentRouter.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QMutex>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::assistant {

/// What the bridge reads from the rest of the program. Every member may be left empty; the bridge
/// then behaves as if there were no brains, no candidates and no models.
struct AssistantBridgeServices
{
    /// All brain names as stored, in the store's order.
    std::function<QStringList()> brainNames;
    /// Brains a dropped file may be filed into.
    std::function<QStringList()> brainCandidates;
    /// Whether a brain of that name exists.
    std::function<bool(const QString& name)> brainExists;
    /// `candidates` ranked for files of these names, best first (only the fitting ones).
    std::function<QStringList(const QStringList& fileNames, const QStringList& candidates)> rankBrains;
    /// Provider name → its saved chat model names.
    std::function<QMap<QString, QStringList>()> modelCatalog;
};

/// The pipeline between a chat message and the assistant actions: routes the message, answers an
/// open question or confirmation, completes the slots from the chat's state, runs the action and
/// turns its outcome or error into a reply. Lives on the GUI thread; create with `make_shared`.
class AssistantChatBridge : public std::enable_shared_from_this<AssistantChatBridge>
{
public:
    using Reply = AssistantReply;

    AssistantChatBridge(std::shared_ptr<const AssistantActionRegistry> registry, AssistantBridgeServices services);

    const AssistantActionRegistry& registry() const { return m_router.registry(); }
    const IntentRouter& router() const { return m_router; }

    /// The reply to a message, or none when it is not an assistant request. `threadKey` names the
    /// conversation: the last filing an undo or a move refers to is kept per conversation.
    QCoro::Task<std::optional<Reply>> handle(QString message, QString selectedBrain,
        std::optional<PendingSlotRequest> pendingSlot, std::optional<ActionID> lastActionID,
        QStringList droppedFilePaths = {}, QString currentChatTone = {}, QString threadKey = {});

    /// For chats on a local model: the model itself picks one action for a message no pattern
    /// took; `chatModel` sends to that model.
    QCoro::Task<std::optional<Reply>> handleStageB(QString message, QString selectedBrain,
        std::shared_ptr<ModelSender> chatModel, QStringList droppedFilePaths = {}, QString threadKey = {});

    RouterContext liveRouterContext() const;
    std::optional<FilingRecord> lastFiling(const QString& threadKey) const;

private:
    QCoro::Task<std::optional<Reply>> process(IntentMatch match, RouterContext context, QString selectedBrain,
        QStringList droppedFilePaths, QString via, QString threadKey);
    Reply missingSlotReply(const AssistantActionError::MissingSlot& missing, const ActionSlots& completed,
        const RouterContext& context, const QStringList& droppedFilePaths) const;

    IntentRouter m_router;
    AssistantBridgeServices m_services;
    std::shared_ptr<NoopActionPresenter> m_presenter = std::make_shared<NoopActionPresenter>();
    mutable QMutex m_filingLock;
    QHash<QString, FilingRecord> m_lastFiling;
};

/// Event property helpers: what an event may say about a chat, a chip or an option.
namespace AssistantAnalytics {
QString surface(const QString& selectedBrain);
QString wordBucket(int wordCount);
QString chipShape(const QString& chipText);
/// The option id when it is a short fixed word ("yes", "new-brain"); "custom" otherwise, so
/// brain names never reach the event log.
QString safeOptionID(const QString& optionId);
/// The kind of a failure, never its message (which may carry names, paths or provider text).
QString errorKind(const std::exception& error);
} // namespace AssistantAnalytics

/// `text` with every token that looks like a key or token replaced by a short masked form, so
/// an error shown in a card never reveals a secret a provider echoed back.
QString maskKeyLikeTokens(const QString& text);

} // namespace corvane::assistant
