#pragma once

#include "assistant/PendingSlots.h"
#include "chat/MessageRow.h"
#include "chat/composer/ComposerTypes.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <optional>

namespace corvane::chat {
class ComposerSessionState;
class ViewModel;
} // namespace corvane::chat

namespace corvane {

/// The composer's waiting card for these rows: the newest row's question card with options, once
/// that reply has finished; none otherwise (a card that does not decode is none).
std::optional<chat::ComposerChoiceCard> composerChoiceCardFor(const QList<chat::MessageRow>& messages);

/// Keeps the composer's waiting card and the assistant's open slot in step with the chat on
/// screen, after every change of the session. GUI thread.
class ChoiceAskFeed : public QObject
{
    Q_OBJECT
public:
    /// `openSlots`: the slot the assistant waits for in a thread; null: no slot is ever open. It
    /// outlives the feed.
    ChoiceAskFeed(chat::ViewModel& session, chat::ComposerSessionState& shared, const PendingSlots* openSlots,
        QObject* parent = nullptr);

    void update();

private:
    void later();

    QPointer<chat::ViewModel> m_session;
    QPointer<chat::ComposerSessionState> m_shared;
    const PendingSlots* m_slots = nullptr;
    bool m_pending = false;
};

} // namespace corvane
