#include "assistant/IndexingDoneNote.h"

#include "assistant/AssistantIndexingNotifier.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "foundation/UsageLog.h"

#include <QPointer>
#include <QTimer>

namespace corvane {

void postIndexingDoneMessage(chat::ChatThreads& threads, chat::ViewModel& session, const QString& text,
    const QString& brain, const QUuid& thread)
{
    chat::MessageRow row;
    row.sendImage = QStringLiteral("Content");
    row.responseImage = QStringLiteral("AppIcon");
    row.responseText = text;
    row.date = QDateTime::currentDateTimeUtc();
    row.happyChips = assistant::AssistantIndexingNotifier::doneChips(brain);
    row.isAssistantReply = true;
    chat::ChatSessionState& state = threads.session();
    const bool threadOpen = state.currentUUID == thread;
    trackLog(
        QStringLiteral("Assistant.DoneMessage.Posted"), { { QStringLiteral("threadOpen"), UsageValue(threadOpen) } });
    if (threadOpen) {
        session.sendWillChange();
        state.messages.append(row);
    }
    threads.ops().updateThread(row, thread, state.currentModel, false);
    // The chips belong to the stored message, so they are written once the message is.
    QPointer<chat::ChatThreadOps> ops(&threads.ops());
    const QList<chat::HappyChip> chips = row.happyChips.value_or(QList<chat::HappyChip>());
    const QUuid messageId = row.id;
    QTimer::singleShot(0, &threads.ops(), [ops, chips, messageId] {
        if (ops && !chips.isEmpty()) {
            ops->persistHappyChips(chips, messageId);
        }
    });
}

} // namespace corvane
