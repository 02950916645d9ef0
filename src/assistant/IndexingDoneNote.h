#pragma once

#include <QString>
#include <QUuid>

namespace corvane::chat {
class ChatThreads;
class ViewModel;
} // namespace corvane::chat

namespace corvane {

/// The assistant's note that a brain finished indexing, in the thread that started the run: an
/// assistant reply with two follow-up chips, shown at once when the thread is on screen and stored
/// in the thread either way.
void postIndexingDoneMessage(chat::ChatThreads& threads, chat::ViewModel& session, const QString& text,
    const QString& brain, const QUuid& thread);

} // namespace corvane
