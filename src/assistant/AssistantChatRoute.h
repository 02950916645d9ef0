#pragma once

#include "assistant/AssistantChatBridge.h"
#include "chat/ChatRoutes.h"

#include <QHash>

#include <memory>

namespace corvane::assistant {

/// The chat session's way into the assistant actions: every message goes through the bridge,
/// with the open question and the last action of its own thread. GUI thread.
class AssistantChatRoute : public chat::ChatAssistantActions
{
public:
    explicit AssistantChatRoute(std::shared_ptr<AssistantChatBridge> bridge);

    QCoro::Task<std::optional<chat::AssistantActionReply>> handle(
        QString message, QString selectedBrain, QStringList droppedFilePaths) override;
    QCoro::Task<std::optional<chat::AssistantActionReply>> handleInThread(
        QString threadId, QString message, QString selectedBrain, QStringList droppedFilePaths) override;

    std::optional<PendingSlotRequest> pendingSlot(const QString& threadId) const { return m_pending.value(threadId); }
    std::optional<ActionID> lastAction(const QString& threadId) const;
    const AssistantChatBridge& bridge() const { return *m_bridge; }

private:
    std::shared_ptr<AssistantChatBridge> m_bridge;
    QHash<QString, std::optional<PendingSlotRequest>> m_pending;
    QHash<QString, ActionID> m_lastAction;
};

} // namespace corvane::assistant
