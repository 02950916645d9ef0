#pragma once

#include "chat/SuggestedQuestions.h"
#include "chat/screen/ChatModelSwitch.h"
#include "chat/screen/ChatScreenModel.h"

#include <functional>
#include <memory>

namespace corvane {

class AlertService;
class ArcQuestionGenerator;
class BrainViewModel;
class DynamicMenus;
class FilePathHub;
class NotificationCenter;
class OfflineModelReadiness;
class OfflineRuntime;
class ProviderHealth;
class SharedProviders;
class StoreStacks;
class SyncedKeyValueStore;
class UserDefaults;
namespace chat {
class BrainFileErrorReporting;
class ChatThreads;
class ComposerSessionState;
class SavedSystemMessages;
class ViewModel;
} // namespace chat

/// What the main window's chat screen is built over: the chat session and threads, the stores,
/// the brain controller and the menus' tones (both absent while the main store has not opened),
/// the saved system instructions, the services' chat adapters, the readiness checks' brains folder,
/// on-device runtime, provider checks and model offers, and the preferences window's opener.
struct ChatScreenSources
{
    chat::ViewModel& session;
    chat::ChatThreads& threads;
    StoreStacks& stores;
    BrainViewModel* brains = nullptr;
    DynamicMenus* menus = nullptr;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<SyncedKeyValueStore> synced;
    std::shared_ptr<SharedProviders> sharedProviders;
    std::shared_ptr<chat::SavedSystemMessages> systemMessages;
    std::shared_ptr<FilePathHub> brainPaths;
    std::shared_ptr<OfflineRuntime> offline;
    std::shared_ptr<AlertService> alerts;
    std::shared_ptr<ProviderHealth> providerHealth;
    std::shared_ptr<NotificationCenter> notifications;
    std::shared_ptr<OfflineModelReadiness> offers;
    std::function<void(const QString& pane)> openPreferences;
    /// The brain-file check, whose rule for brains that skip their index the chat shares.
    chat::BrainFileErrorReporting* brainFiles = nullptr;
    /// The questions kept for the brains, which an empty brain chat offers, and where they are made
    /// (absent while the main store has not opened).
    chat::QuestionSources questions;
    ArcQuestionGenerator* questionGenerator = nullptr;
    /// The composer's shared state (absent until the chat's composer state is made).
    chat::ComposerSessionState* composer = nullptr;
};

/// The chat screen's services: its session and threads, the user defaults, the brain controller,
/// the tones and saved system instructions, the chat models on offer and the switch to one, the
/// readiness checks over the brains folder and the saved provider connections, and indexing of
/// files dropped on a brain chat.
chat::ChatScreenServices chatScreenServices(const ChatScreenSources& sources);

/// Adds the system messages the stored threads carry to the saved ones (they held the list before
/// it was kept on its own); a store that cannot be read adds nothing.
void adoptThreadSystemMessages(std::shared_ptr<chat::SavedSystemMessages> saved, StoreStacks& stores);

/// How a model chosen for the chat (in its settings, or stored with a thread that opens) switches
/// the session's adapter.
chat::ChatModelSwitchServices chatModelSwitchServices(const ChatScreenSources& sources);

} // namespace corvane
