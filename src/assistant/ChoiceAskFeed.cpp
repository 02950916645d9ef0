#include "assistant/ChoiceAskFeed.h"

#include "assistant/ActionCard.h"
#include "assistant/cards/ChoiceDock.h"
#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"

#include <QTimer>

namespace corvane {

std::optional<chat::ComposerChoiceCard> composerChoiceCardFor(const QList<chat::MessageRow>& messages)
{
    if (messages.isEmpty()) {
        return std::nullopt;
    }
    const chat::MessageRow& last = messages.last();
    if (!last.actionCard) {
        return std::nullopt;
    }
    Result<assistant::ActionCardPayload> card = assistant::ActionCardPayload::decode(*last.actionCard);
    if (!card) {
        return std::nullopt;
    }
    const std::optional<assistant::ActionCardPayload> asked
        = assistant::ChoiceDock::activeChoiceAsk(*card, last.isInteractingWithChatGPT);
    if (!asked) {
        return std::nullopt;
    }
    chat::ComposerChoiceCard shown;
    for (const assistant::ActionCardOption& option : asked->options) {
        shown.optionCommands.append(option.command);
    }
    shown.cardJson = *last.actionCard;
    return shown;
}

ChoiceAskFeed::ChoiceAskFeed(
    chat::ViewModel& session, chat::ComposerSessionState& shared, const PendingSlots* openSlots, QObject* parent)
    : QObject(parent)
    , m_session(&session)
    , m_shared(&shared)
    , m_slots(openSlots)
{
    // The session announces a change before it writes: the card is read once the write is in.
    connect(&session, &ObservableObject::objectWillChange, this, &ChoiceAskFeed::later);
    connect(&session, &ObservableList::rowChanged, this, &ChoiceAskFeed::later);
    connect(&session, &chat::ViewModel::answerFinished, this, &ChoiceAskFeed::later);
    update();
}

void ChoiceAskFeed::later()
{
    if (m_pending) {
        return;
    }
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        update();
    });
}

void ChoiceAskFeed::update()
{
    if (!m_session || !m_shared) {
        return;
    }
    const std::optional<chat::ComposerChoiceCard> card = composerChoiceCardFor(m_session->messages());
    if (m_shared->activeChoiceAsk.get() != card) {
        m_shared->activeChoiceAsk.set(card);
    }
    const std::optional<QUuid> thread = m_session->currentUUID();
    const std::optional<QString> slot = thread && m_slots ? m_slots->pendingSlotKey(*thread) : std::nullopt;
    if (m_shared->assistantPendingSlotKey.get() != slot) {
        m_shared->assistantPendingSlotKey.set(slot);
    }
}

} // namespace corvane

#include "moc_ChoiceAskFeed.cpp"
