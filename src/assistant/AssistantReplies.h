#pragma once

#include "assistant/AssistantActionRegistry.h"
#include "assistant/routing/IntentRouter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::assistant {

/// The assistant's answer to a chat message: its text, a card to pick from, and what it left open
/// or ran.
struct AssistantReply
{
    QString text;
    std::optional<ActionCardPayload> card;
    std::optional<PendingSlotRequest> pendingSlot;
    std::optional<ActionID> executedActionID;
    std::optional<ActionSlots> executedSlots;
    std::optional<QStringList> inlineFilePaths;
    std::optional<QStringList> contexts;
    std::optional<QString> indexingStartedBrain;
    /// See `ActionOutcome::programWords`.
    QStringList programWords;
};

/// The replies and cards the assistant writes itself. Pure, apart from the bare-drop event.
namespace replies {
bool isBareHandoff(const QString& normalized);
QString slotQuestion(ActionID action, const QString& slot);
QList<ActionCardOption> brainAskOptions(
    const QStringList& orderedNames, const std::optional<QString>& newBrainOffer, bool isAutoFile);
QString canonicalCommand(const IntentMatch& match);
AssistantReply modelDisambiguationReply(const QString& encoded, const QString& target);
AssistantReply bareDropChoiceReply(const QStringList& droppedFilePaths);
ActionCardPayload confirmationCard();
ActionCardPayload appearanceCard();
} // namespace replies

} // namespace corvane::assistant
