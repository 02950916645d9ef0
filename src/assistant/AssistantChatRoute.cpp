#include "assistant/AssistantChatRoute.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"

using namespace Qt::StringLiterals;

namespace corvane::assistant {

AssistantChatRoute::AssistantChatRoute(std::shared_ptr<AssistantChatBridge> bridge)
    : m_bridge(std::move(bridge))
{ }

std::optional<ActionID> AssistantChatRoute::lastAction(const QString& threadId) const
{
    const auto it = m_lastAction.constFind(threadId);
    return it == m_lastAction.cend() ? std::nullopt : std::optional<ActionID>(*it);
}

QCoro::Task<std::optional<chat::AssistantActionReply>> AssistantChatRoute::handle(
    QString message, QString selectedBrain, QStringList droppedFilePaths)
{
    auto running = handleInThread(QString(), std::move(message), std::move(selectedBrain), std::move(droppedFilePaths));
    co_return co_await std::move(running);
}

QCoro::Task<std::optional<chat::AssistantActionReply>> AssistantChatRoute::handleInThread(
    QString threadId, QString message, QString selectedBrain, QStringList droppedFilePaths)
{
    // The route is owned by the chat session's services, which outlive every send.
    const std::optional<PendingSlotRequest> pending = m_pending.value(threadId);
    auto handling = m_bridge->handle(
        message, selectedBrain, pending, lastAction(threadId), droppedFilePaths, QString(), threadId);
    std::optional<AssistantChatBridge::Reply> reply = co_await std::move(handling);
    if (!reply) {
        if (pending) {
            trackLog(u"Assistant.Router.AskAbandoned"_s,
                { { u"action"_s, actionIdName(pending->actionID) }, { u"slot"_s, pending->slotKey },
                    { u"how"_s, u"detour"_s } });
        }
        m_pending.remove(threadId);
        co_return std::nullopt;
    }
    m_pending.insert(threadId, reply->pendingSlot);
    if (reply->executedActionID) {
        m_lastAction.insert(threadId, *reply->executedActionID);
    }
    chat::AssistantActionReply out { reply->text };
    if (reply->card) {
        auto encoded = reply->card->encode();
        if (encoded) {
            out.actionCard = *encoded;
        } else {
            // The message is kept; only the card that cannot be stored is left out.
            print(u"Assistant reply card not stored: "_s + encoded.error().message());
        }
    }
    co_return out;
}

} // namespace corvane::assistant
