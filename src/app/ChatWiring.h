#pragma once

#include "assistant/PendingSlots.h"
#include "chat/ChatSessionHost.h"
#include "chat/composer/ChatInputModel.h"
#include "foundation/Required.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace corvane {

class AgentChatRoute;
class AIProviderFactory;
class AlertService;
class BrainContextService;
class BrainWiring;
class ChatComposition;
struct ChatScreenSources;
class ChoiceAskFeed;
class Clock;
class ExportWiring;
class FileChooser;
class FilePathHub;
class HttpClient;
class HybridRetrieval;
class IndexingHub;
struct IndexingRunServices;
class LinkOpener;
class NotificationCenter;
class ObjectStore;
class OfflineModelReadiness;
class OfflineRuntime;
class ParserCaller;
class ParserDispatch;
class PreferenceCommands;
class ProviderHealth;
class ProviderRedactor;
class QueryClassifier;
class SecretStore;
class SharedProviders;
class StoreStacks;
class SyncedKeyValueStore;
class UserDefaults;
class VisibleModelStore;
class WorkflowWiring;
class WritingCommands;
namespace agent {
class RAGQualityTester;
}
namespace assistant {
class AssistantChatRoute;
class AssistantIndexingNotifier;
class AssistantTraceLog;
} // namespace assistant
namespace chat {
class BrainFileErrorReporting;
class ChatThreads;
class ComposerSessionState;
class SavedSystemMessages;
class ViewModel;
} // namespace chat
namespace engagement {
class CSATSurvey;
}
namespace support {
class SupportChatManager;
}

/// What the chat session is built over. Every field is required but `chooser`, absent until the
/// window layer sets one: leaving a required one out does not build. `redactor` decides which
/// brains the chat without a brain may search.
struct ChatSessionDependencies
{
    chat::ChatThreads& threads;
    chat::BrainFileErrorReporting& brainFiles;
    Required<AgentChatRoute> agent;
    StoreStacks& stores;
    Required<Clock> clock;
    Required<SharedProviders> shared;
    Required<BrainContextService> brainContext;
    Required<IndexingHub> hub;
    Required<HttpClient> http;
    Required<UserDefaults> defaults;
    Required<SyncedKeyValueStore> synced;
    const FilePathHub& paths;
    Required<NotificationCenter> notifications;
    Required<OfflineRuntime> offline;
    Required<AlertService> alerts;
    Required<ParserDispatch> parsers;
    const ProviderRedactor& redactor;
    std::shared_ptr<FileChooser> chooser;
};

/// The program's other parts the chat reaches: the brains and their menus, the workflows run from
/// a chat, the snippets, the exports and support the agent uses, the survey after brain chats, what
/// the model pickers offer, and where links open.
/// The program's services the chat is made over.
struct ChatWiringServices
{
    Required<UserDefaults> defaults;
    Required<SyncedKeyValueStore> synced;
    Required<NotificationCenter> notifications;
    Required<StoreStacks> stores;
    Required<FilePathHub> brainPaths;
    Required<IndexingRunServices> indexing;
    Required<ParserDispatch> parsers;
    Required<HttpClient> http;
    Required<ProviderRedactor> redactor;
    Required<AIProviderFactory> providerFactory;
    Required<ProviderHealth> providerHealth;
    Required<SharedProviders> sharedProviders;
    Required<OfflineRuntime> offline;
    Required<BrainContextService> brainContext;
    Required<HybridRetrieval> retrieval;
    Required<QueryClassifier> queryClassifier;
    Required<SecretStore> secrets;
    Required<Clock> clock;
    Required<AlertService> alerts;
    /// The saved system messages the pickers offer; none: only the built-in ones.
    std::shared_ptr<chat::SavedSystemMessages> systemMessages;
    /// Files the user picks; none in a program without windows.
    std::shared_ptr<FileChooser> fileChooser;
    /// Where the web search's results page is read; empty: the public one.
    QUrl webSearchResultsPage;
};

struct ChatWiringParts
{
    BrainWiring& brains;
    WritingCommands& menus;
    WorkflowWiring& workflows;
    PreferenceCommands& preferences;
    ExportWiring& exports;
    support::SupportChatManager& support;
    engagement::CSATSurvey& survey;
    Required<VisibleModelStore> visibleModels;
    Required<OfflineModelReadiness> offlineOffers;
    const LinkOpener& links;
};

/// The chat of the program: its threads over the chat store, its session with the agent's and the
/// assistant's routes, the composer's shared state, and the agent's quality harness. Made over the
/// program's services and the parts it reaches, in the order of `make`.
class ChatWiring : public QObject, public chat::ChatSessionHost, public PendingSlots
{
    Q_OBJECT
public:
    ChatWiring(ChatWiringServices services, ChatWiringParts parts);
    ~ChatWiring() override;

    /// The threads, the session and the composer's state, over the program's services.
    void make();

    chat::ChatThreads& chatThreads() const { return *m_chatThreads; }
    chat::ViewModel& chatSession() const { return *m_chatSession; }
    /// Whether a brain's index files are there and whether it holds only instructions.
    chat::BrainFileErrorReporting& brainFileErrorReporting() const { return *m_brainFileErrors; }
    /// The main window's chat-screen state the composer shares with the screen's other views.
    chat::ComposerSessionState& composerState() const { return *m_composerState; }
    /// The agent's retrieval quality harness over the chat model and the agent's tools.
    agent::RAGQualityTester& ragQualityTester() const { return *m_ragQualityTester; }
    /// What a composer of the main window is built over: the chat session, the shared state, the
    /// workflows of the main store for "@", the user defaults and the notifications. The host adds
    /// its own actions (send, add source) before it builds the `ChatInputView`.
    chat::ChatInputServices composerServices(chat::ChatInputMode mode);
    /// What the main window's chat screen is built over: the chat session and threads, the stores,
    /// the brain controller and menus, the services its readiness checks ask, and the preferences
    /// window (through `preferencesRequested`).
    ChatScreenSources chatScreenSources();
    /// The folders where answers leave the files they make (exports, generated images): the only
    /// places a reply's file may be opened from.
    QStringList answerOutputFolders() const;
    /// Posts the assistant's introduction thread when one is pending (a new chat window calls it).
    void injectAssistantIntroductionIfPending();
    /// An indexing run of the brain of that name ended: the chat that started it hears of it.
    void indexingRunEnded(const QString& brainName);

    chat::ConversationProvider* conversation() const override;
    /// The brain's own default, else the model chosen for the chat in Model Settings.
    std::optional<ModelPreference> defaultChatModel() override;
    /// The slot the chat session's assistant route waits for; none once that route has gone.
    std::optional<QString> pendingSlotKey(const QUuid& thread) const override;
    ModelPreference openChatModel() const override;
    std::shared_ptr<BaseAIProvider> openChatProvider() const override;
    void applyModel(const ModelPreference& preference) override;
    void switchChatModel(const QString& provider, const QString& model) override;
    void setOpenChatTone(const QString& tone) override;
    bool openUrl(const QUrl& url) override;
    void openBrainSettings(const QUuid& brainId) override;
    void openPreferences(const QString& pane) override;
    void snippetsChanged() override;

Q_SIGNALS:
    void mainWindowRequested(const QString& segment);
    void preferencesRequested(const QString& pane);

private:
    std::unique_ptr<chat::BrainFileErrorReporting> makeBrainFileErrorReporting(
        StoreStacks& stores, std::shared_ptr<UserDefaults> defaults, std::shared_ptr<FilePathHub> paths);
    std::unique_ptr<chat::ChatThreads> makeChatThreads(
        StoreStacks& stores, std::shared_ptr<AIProviderFactory> factory, std::shared_ptr<UserDefaults> defaults);
    /// The agent route of the chat, over the main store's brains; also makes the quality harness.
    std::shared_ptr<AgentChatRoute> makeAgentRoute(ObjectStore& main, const FilePathHub& paths,
        std::shared_ptr<UserDefaults> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
        std::shared_ptr<HttpClient> http, std::shared_ptr<HybridRetrieval> retrieval,
        std::shared_ptr<QueryClassifier> classifier, std::shared_ptr<ParserCaller> parsers,
        std::shared_ptr<SecretStore> secrets, std::shared_ptr<AIProviderFactory> factory,
        std::shared_ptr<OfflineRuntime> offline);
    /// The chat session over `dependencies`.
    std::unique_ptr<chat::ViewModel> makeChatSession(ChatSessionDependencies dependencies);
    void makeComposerState(chat::ViewModel& session);

    ChatWiringServices m_services;
    ChatWiringParts m_parts;
    std::unique_ptr<agent::RAGQualityTester> m_ragQualityTester;
    std::unique_ptr<chat::ChatThreads> m_chatThreads;
    /// The session's brains, classifiers and inputs: made with it, gone after it.
    std::unique_ptr<ChatComposition> m_chatComposition;
    std::unique_ptr<chat::ViewModel> m_chatSession;
    std::unique_ptr<chat::BrainFileErrorReporting> m_brainFileErrors;
    std::unique_ptr<chat::ComposerSessionState> m_composerState;
    /// The assistant's route of the chat session: where the composer learns which slot it waits for.
    std::weak_ptr<assistant::AssistantChatRoute> m_assistantRoute;
    /// Made with the chat session's assistant route.
    std::shared_ptr<assistant::AssistantIndexingNotifier> m_indexingNotifier;
    /// The developer trace of how each chat turn was answered, shared by the route and the thread store.
    std::shared_ptr<assistant::AssistantTraceLog> m_traceLog;
    std::unique_ptr<ChoiceAskFeed> m_choiceAskFeed;
};

} // namespace corvane
