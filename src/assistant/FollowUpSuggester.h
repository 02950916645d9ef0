#pragma once

#include "assistant/AssistantChatBridge.h"
#include "assistant/ModelSender.h"
#include "chat/ChatRecordFormats.h"

#include <QHash>
#include <QMutex>

#include <memory>
#include <optional>

namespace corvane::assistant {

using chat::HappyChip;

/// Counters of the recent assistant replies of each chat thread. Any thread.
class AssistantScoreboard
{
public:
    struct ThreadScore
    {
        int consecutiveFailures = 0;
        int consecutiveCancels = 0;
        int sameActionRepeats = 0;
        std::optional<ActionID> lastActionID;
        bool lastReplyWasError = false;
        bool operator==(const ThreadScore&) const = default;
    };

    void record(const AssistantChatBridge::Reply& reply, const QString& thread);
    void reset(const QString& thread);
    ThreadScore snapshot(const QString& thread) const;

private:
    mutable QMutex m_lock;
    QHash<QString, ThreadScore> m_scores;
};

/// Which chips follow an assistant reply: rescue chips after failures, fixed next steps after
/// some actions, or model suggestions that the router can really handle. Chips never lead to a
/// destructive action.
namespace FollowUpSuggester {
bool shouldRun(std::optional<ActionID> executedActionID, bool askOpen, const AssistantScoreboard::ThreadScore& score);
bool wantsNextSteps(ActionID action);
QList<HappyChip> rescueChips(const AssistantScoreboard::ThreadScore& score);
std::optional<QList<HappyChip>> deterministicNextSteps(
    ActionID action, const std::optional<ActionSlots>& executedSlots, bool supportsIntegrations);
QString defaultSystemPrompt();
/// The prompt actually sent: the stored one (with its product facts) or the built-in one.
QString systemPrompt(const QString& promptFile);
/// The model's suggestions, or none on any failure.
QCoro::Task<std::optional<QStringList>> suggest(
    QString recentExchange, std::shared_ptr<ModelSender> sender, QString promptFile);
bool isMaintenanceSuggestion(const QString& text);
bool isUnsupportedCapability(const QString& text);
bool maintenanceAllowed(const QString& replyText, std::optional<ActionCardPayload::Kind> cardKind);
QList<HappyChip> validated(const QStringList& suggestions, const IntentRouter& router, const RouterContext& context,
    const QStringList& existingCommands, bool allowMaintenance = false);
/// The rescue or next-step chips of a reply, without asking a model; empty when there are none.
QList<HappyChip> immediateChips(
    const AssistantChatBridge::Reply& reply, const AssistantScoreboard::ThreadScore& score, bool supportsIntegrations);
} // namespace FollowUpSuggester

} // namespace corvane::assistant
