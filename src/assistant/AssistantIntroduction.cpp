/*
 * Turns a stored "introduction pending" flag into a new chat thread with one assistant reply in
 * it. The checks that may put the introduction off come before the flag is removed, and everything
 * that can fail comes after, so a skipped introduction stays pending while a failed one is not
 * retried.
 */
#include "assistant/AssistantIntroduction.h"

#include "ai/provider/BaseAIProvider.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "chat/ChatThreadStore.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"

#include <QDateTime>

namespace corvane {

bool injectAssistantIntroductionIfPending(chat::ChatThreads& threads, chat::ViewModel& session, KeyValueStore& defaults,
    bool supportsIntegrations, const std::optional<assistant::AssistantPromptStore::WelcomeCopy>& stored)
{
    using assistant::AssistantWelcomeCopy::pendingIntroductionKey;
    if (!defaults.boolValue(pendingIntroductionKey)) {
        return false;
    }
    chat::ChatSessionState& state = threads.session();
    // A window opened on one brain leaves the introduction for a later one on the quick chat.
    // Told by the brain's id: a brain called "default" is a brain too.
    if (!chat::isGeneralChat(state.selectedBrain, state.selectedBrainId)) {
        return false;
    }
    defaults.remove(pendingIntroductionKey);
    const QUuid thread = QUuid::createUuid();
    // A session without an API still gets its thread, with an empty system message.
    const QString systemMessage = session.api() ? session.api()->systemMessage().content : QString();
    Result<BrainMessages> created = threads.ops().createThreads(
        assistant::AssistantWelcomeCopy::introductionThreadTitle(stored), thread, state.currentModel, systemMessage);
    if (!created) {
        print(QStringLiteral("Assistant introduction thread not created: ") + created.error().message());
        return false;
    }
    chat::MessageRow row;
    row.sendImage = QStringLiteral("Content");
    row.responseImage = QStringLiteral("AppIcon");
    row.responseText = assistant::AssistantWelcomeCopy::introductionText(supportsIntegrations, stored);
    row.date = QDateTime::currentDateTimeUtc();
    row.isAssistantReply = true;
    // A card that cannot be encoded is left out, and the introduction is posted with its text
    // alone.
    if (Result<QByteArray> card = assistant::AssistantWelcomeCopy::introductionCard(stored).encode()) {
        row.actionCard = *card;
    }
    // The change is announced before the row is appended to the open chat; the same row is then
    // written to the new thread, so the view and the stored thread show the same reply.
    session.sendWillChange();
    state.messages.append(row);
    threads.ops().updateThread(row, thread, state.currentModel, false);
    return true;
}

} // namespace corvane
