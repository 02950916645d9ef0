#pragma once

#include "assistant/AssistantChatBridge.h"
#include "assistant/AssistantPromptStore.h"
#include "assistant/AssistantTraceLog.h"
#include "assistant/FollowUpSuggester.h"
#include "chat/ChatRoutes.h"

#include <QHash>

#include <functional>

#include <memory>

namespace corvane::assistant {

/// The chat session's way into the assistant actions: every message goes through the bridge,
/// with the open question and the last action of its own thread. GUI thread.
class AssistantChatRoute : public chat::ChatAssistantActions
{
public:
    /// Gives the model the sorter asks about messages no pattern took; none turns the sorter off.
    using SenderFactory = std::function<std::shared_ptr<ModelSender>()>;

    explicit AssistantChatRoute(
        std::shared_ptr<AssistantChatBridge> bridge, SenderFactory sorterSender = {}, QString promptFile = {});

    QCoro::Task<std::optional<chat::AssistantActionReply>> handle(
        QString message, QString selectedBrain, QStringList droppedFilePaths) override;
    QCoro::Task<std::optional<chat::AssistantActionReply>> handleInThread(
        QString threadId, QString message, QString selectedBrain, QStringList droppedFilePaths) override;

    std::optional<PendingSlotRequest> pendingSlot(const QString& threadId) const { return m_pending.value(threadId); }
    std::optional<ActionID> lastAction(const QString& threadId) const;
    const AssistantChatBridge& bridge() const { return *m_bridge; }
    const AssistantScoreboard& scoreboard() const { return m_scoreboard; }
    /// Turns the route answers are traced here while the developer trace is on.
    void setTraceLog(std::shared_ptr<AssistantTraceLog> trace) { m_trace = std::move(trace); }

private:
    QCoro::Task<std::optional<AssistantChatBridge::Reply>> sortMessage(QString message, QStringList droppedFilePaths);

    std::shared_ptr<AssistantChatBridge> m_bridge;
    QHash<QString, std::optional<PendingSlotRequest>> m_pending;
    QHash<QString, ActionID> m_lastAction;
    AssistantScoreboard m_scoreboard;
    SenderFactory m_sorterSender;
    QString m_promptFile;
    std::optional<AssistantPromptStore::RadarConfig> m_radar;
    std::shared_ptr<AssistantTraceLog> m_trace;
};

} // namespace corvane::assistant
