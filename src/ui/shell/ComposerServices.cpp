#include "ui/shell/AppDelegate.h"

#include "assistant/AssistantChatRoute.h"
#include "assistant/ChoiceAskFeed.h"
#include "brain/BrainViewModel.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "chat/composer/ChatInputModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "chat/composer/WorkflowLookup.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "store/StoreStacks.h"

#include <QPointer>

namespace corvane {

namespace app_composer_detail {

/// The thread list's composer opens a new conversation of the session's brain for its message;
/// starting it drops the previous chat's attachments, as it drops its file filter. The session
/// chooses the model first, as for any move to a brain: a model the user picked in the list's
/// panel answers the message.
QCoro::Task<void> startComposerChat(chat::ViewModel* session, std::optional<BrainItemNew> brain,
    chat::ChatThreads* threads, chat::ComposerSessionState* shared)
{
    session->updateChatViewModel(brain);
    if (Result<BrainMessages> created = threads->ops().startNewChat(threads->session().currentModel); !created) {
        print(QStringLiteral("New chat failed"), created.error().message());
    }
    shared->droppedFiles.set({});
    co_return;
}

} // namespace app_composer_detail

void AppDelegate::makeComposerState(chat::ViewModel& session)
{
    m_composerState = std::make_unique<chat::ComposerSessionState>();
    // The newest reply's question shows its options above the composer.
    m_choiceAskFeed = std::make_unique<ChoiceAskFeed>(
        session, *m_composerState, [this](const QUuid& thread) -> std::optional<QString> {
            std::shared_ptr<assistant::AssistantChatRoute> route = m_assistantRoute.lock();
            if (!route) {
                return std::nullopt;
            }
            const std::optional<assistant::PendingSlotRequest> slot
                = route->pendingSlot(thread.toString(QUuid::WithoutBraces));
            return slot ? std::optional<QString>(slot->slotKey) : std::nullopt;
        });
}

chat::ChatInputServices AppDelegate::composerServices(chat::ChatInputMode mode)
{
    chat::ChatInputServices services;
    services.session = &chatSession();
    services.shared = &composerState();
    services.mode = mode;
    services.workflows = std::make_shared<chat::SqliteWorkflowLookup>(m_environment.stores->main().filePath());
    services.defaults = m_environment.defaults.get();
    services.notifications = m_environment.notifications.get();
    // A file dropped on the text field goes where a drop on the chat sends it.
    chat::ViewModel* chat = &chatSession();
    QPointer<chat::ComposerSessionState> attachments(&composerState());
    QPointer<BrainViewModel> indexing(m_brains.get());
    services.onFilesDropped = [chat, attachments, indexing](const QList<QUrl>& urls) {
        if (!chat->session().selectedBrainId) {
            if (attachments) {
                attachments->attachFiles(urls);
            }
            return;
        }
        QStringList paths;
        for (const QUrl& url : urls) {
            paths << url.toLocalFile();
        }
        if (indexing && !paths.isEmpty()) {
            detach(indexing->startIndexing(paths), QStringLiteral("indexing files dropped on the composer"));
        }
    };
    if (mode == chat::ChatInputMode::chatListNewConversation) {
        chat::ChatThreads* threads = &chatThreads();
        chat::ComposerSessionState* shared = &composerState();
        chat::ViewModel* session = &chatSession();
        BrainViewModel* brains = m_brains.get();
        services.startNewChat = [session, brains, threads, shared] {
            std::optional<BrainItemNew> brain = brains ? brains->selectedBrain.get() : std::nullopt;
            return app_composer_detail::startComposerChat(session, std::move(brain), threads, shared);
        };
    }
    return services;
}

} // namespace corvane
