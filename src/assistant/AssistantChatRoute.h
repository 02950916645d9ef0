#pragma once

#include "assistant/AssistantChatBridge.h"
#include "assistant/AssistantIndexingNotifier.h"
#include "assistant/AssistantPromptStore.h"
#include "assistant/AssistantTraceLog.h"
#include "assistant/FollowUpSuggester.h"
#include "assistant/routing/IntentSorter.h"
#include "chat/ChatRoutes.h"
#include "vocabulary/ModelPreference.h"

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

    QCoro::Task<std::optional<chat::AssistantActionReply>> handle(chat::AssistantTurn turn) override;

    std::optional<PendingSlotRequest> pendingSlot(const QString& threadId) const { return m_pending.value(threadId); }
    std::optional<ActionID> lastAction(const QString& threadId) const;
    const AssistantChatBridge& bridge() const { return *m_bridge; }
    const AssistantScoreboard& scoreboard() const { return m_scoreboard; }
    /// Turns the route answers are traced here while the developer trace is on, and why the sorter
    /// let a message through, under the row the rest of the chat then answers.
    void setTraceLog(std::shared_ptr<AssistantTraceLog> trace) { m_trace = std::move(trace); }
    /// Told which thread waits for the indexing run an action started.
    void setIndexingNotifier(std::shared_ptr<AssistantIndexingNotifier> notifier) { m_notifier = std::move(notifier); }
    /// The open chat's model, and a sender to it. A local model picks an action itself for a
    /// message no pattern took; a remote one leaves that to the sorter and may suggest chips.
    void setChatModel(std::function<ModelPreference()> model, SenderFactory sender)
    {
        m_chatModel = std::move(model);
        m_chatSender = std::move(sender);
    }

    /// The text sent to the model for `question`: a question about the app itself gets the app's
    /// description in front of it.
    QString groundedQuestion(const QString& question) const;
    /// The reply for a failed answer when the error points at the user's provider account.
    std::optional<chat::AssistantActionReply> providerErrorReply(
        const QString& errorDescription, const QString& failedProvider) const override;

private:
    struct SortOutcome
    {
        std::optional<AssistantChatBridge::Reply> reply;
        /// Why no reply came; none when the sorter was not asked.
        std::optional<IntentSorter::FallThroughReason> reason;
    };
    QCoro::Task<SortOutcome> sortMessage(
        QString message, QStringList droppedFilePaths, std::shared_ptr<ModelSender> sender);
    bool chatModelIsLocal() const;
    /// The model the sorter and the chips ask: the session's own call when it gave one.
    std::shared_ptr<ModelSender> helperSender(const chat::OneShotModelCall& oneShot) const;
    /// Chips the model suggests after a reply that ran an action and has no fixed next steps.
    static QCoro::Task<QList<HappyChip>> suggestedChips(std::shared_ptr<AssistantChatBridge> bridge,
        std::shared_ptr<ModelSender> sender, QString promptFile, AssistantChatBridge::Reply reply);

    std::shared_ptr<AssistantChatBridge> m_bridge;
    QHash<QString, std::optional<PendingSlotRequest>> m_pending;
    QHash<QString, ActionID> m_lastAction;
    AssistantScoreboard m_scoreboard;
    SenderFactory m_sorterSender;
    QString m_promptFile;
    std::optional<AssistantPromptStore::RadarConfig> m_radar;
    std::shared_ptr<AssistantTraceLog> m_trace;
    std::function<ModelPreference()> m_chatModel;
    SenderFactory m_chatSender;
    std::shared_ptr<AssistantIndexingNotifier> m_notifier;
};

} // namespace corvane::assistant
