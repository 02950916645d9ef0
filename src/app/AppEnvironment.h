#pragma once

#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/provider/ProviderHealth.h"
#include "audio/SpeechModelCatalogue.h"
#include "brain/IndexingSessions.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "index/embeddings/OpenAIAPI.h"
#include "ingest/ParserDispatch.h"
#include "platform/desktop/PlatformServices.h"
#include "redaction/BrainDirectory.h"
#include "store/MigrationHub.h"
#include "vocabulary/AIProviderEnum.h"

#include <QUrl>

#include <chrono>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace corvane::chat {
class SavedSystemMessages;
}

namespace corvane::mainwindow {
class IndexingMenuModel;
} // namespace corvane::mainwindow

namespace corvane {

class AIEntries;
class Accessibility;
class AppAutomation;
class ScriptRunner;
class AIProviderFactory;
class FilePathHub;
class GlobalInputMonitor;
struct IndexingRunServices;
class IntegrationSources;
class RedactionSettings;
class BrainContextService;
class BrainDimensions;
class HybridRetrieval;
class QueryClassifier;
class QueryEmbedder;
class DynamicAIVM;
class EmbeddingRateLimiterManager;
class ChatCompleter;
class WebSearchForChat;
struct WebSearchSettings;
class ChunkReranker;
class FileTranscriber;
class SerialLane;
class SpeechModelCatalogue;
class StoreStacks;
class HeadlessPageFetcher;
class HttpClient;
class LanguageIdentifier;
class NotificationCenter;
class PListManager;
class RedactionStatsManager;
class OfflineRuntime;
class SavedConnectionEmbedder;
class SyntheticKeys;
class PIIRedactor;
class ProviderRedactor;
class WindowSystem;
struct ProviderEnvironment;

/// The services the application delegate is built from. The program builds the real set once at
/// start-up; tests build one over temporary files and platform doubles.
struct AppEnvironment
{
    std::shared_ptr<UserDefaults> defaults;
    /// The store that follows the user between computers; absent in tests that do not need it.
    std::shared_ptr<SyncedKeyValueStore> synced;
    PlatformServices platform;
    /// Announcements between parts of the program that do not know each other.
    std::shared_ptr<NotificationCenter> notifications;
    /// Where the object stores are kept; empty means the application's data folder.
    QString storeFolder;
    /// The object stores, made by `composeStores` and not opened there: the delegate opens them
    /// once it has settled where brain data lives. A store that cannot open tells the user
    /// through the platform's alerts and offers to try again.
    std::shared_ptr<StoreStacks> stores;
    /// The stores in `storeFolder` over the platform's alerts; needs `defaults`.
    void composeStores();
    /// Where brain folders were and are kept; the user's own folders when absent.
    std::optional<MigrationHub::AppContainerPaths> brainFolders;
    /// The cloud folder of `brainFolders`, when the user chose one.
    std::optional<QString> cloudFolder() const { return brainFolders ? brainFolders->ubiquityContainer : std::nullopt; }
    /// What brain sync last saw of each indexed file; read at launch.
    std::shared_ptr<PListManager> fileModifications;
    /// How long after launch the run-once data loads start.
    std::chrono::milliseconds initialDataLoadDelay { 2000 };
    /// How long after an existing user's launch, once the stores are open, the main window opens
    /// when none is open by then: at once unless a test holds it off.
    std::chrono::milliseconds launchWindowDelay { 0 };
    /// Reads documents for the brains' indexing (through `IndexingSessions::indexFiles`); absent
    /// in tests that do not need it.
    std::shared_ptr<ParserDispatch> parsers;
    /// Copy and Paste sent to the front application, and its focused element; absent in tests
    /// that do not capture selections.
    std::shared_ptr<SyntheticKeys> syntheticKeys;
    std::shared_ptr<Accessibility> accessibility;
    /// The desktop's windows: which application is in front; absent in tests that do not track it.
    std::shared_ptr<WindowSystem> windowSystem;
    /// Scripting of other applications (the page text of a browser tab): unavailable on Linux, where
    /// the readers fall back to the accessibility layer; tests script it.
    std::shared_ptr<AppAutomation> automation;
    /// Runs those scripts and reports their failures in one way.
    std::shared_ptr<ScriptRunner> scripts;
    /// The desktop-wide pointer and Shift key, for the ends of text selections; absent in tests
    /// that do not follow selections.
    std::shared_ptr<GlobalInputMonitor> inputMonitor;

    /// The parsers over the platform's text recognition, speech and alerts; long PDFs are read with
    /// the help of `pdfPageReader` when it is given.
    /// Web pages are read through `pages` first (the direct fetch stays their fallback); none:
    /// directly only.
    /// Recordings are transcribed in the language `speechLanguage` names (see
    /// `ParserServices::speechLanguage`); none: the engine judges.
    static std::shared_ptr<ParserDispatch> makeParsers(const PlatformServices& platform, const UserDefaults* defaults,
        QString pdfPageReader = QString(), std::shared_ptr<HeadlessPageFetcher> pages = nullptr,
        std::function<QString()> speechLanguage = {});

    /// Paces every embedding request of the program, so brains indexed together share the
    /// services' rate limits.
    std::shared_ptr<EmbeddingRateLimiterManager> embeddingPacer;

    // ---- the indexing pipeline (see `composeIndexing`) ----
    /// Where brain data lives; the user's data folder unless set before `composeIndexing`.
    std::shared_ptr<FilePathHub> brainPaths;
    /// The indexing hub with its lock, the parsers and the change tests: what a run is started
    /// with (`indexBrain`). The brain controller starts runs; the launch registers the hub.
    std::shared_ptr<IndexingRunServices> indexing;
    /// The connected sources (Notion, note-app folders, ...) the pipeline and the connection
    /// sheets read through; made by `composeIndexing`.
    std::shared_ptr<IntegrationSources> integrationSources;
    /// The Notion API's address; empty: the public one (tests point it at a local server).
    QUrl notionBaseUrl;
    /// The search engine's results page; empty: the one the settings name.
    QUrl webSearchResultsPage;
    /// The web search's settings as every search reads them now: the user's, with the machine's
    /// results page when it has one.
    static WebSearchSettings webSearchSettingsOf(const KeyValueStore* defaults, const QUrl& resultsPage);
    WebSearchSettings webSearchSettings() const;
    /// The Drive API's address and Google's token endpoint; empty: the public ones.
    QUrl driveApiBase;
    QUrl driveTokenUrl;
    /// The machine's host of the assistant's prompt document; empty: the setting's.
    QUrl assistantPromptsHost;
    /// The name every indexing run posts to `notifications` when it ends, with the brain's name.
    static inline const QString indexingRunEndedNotice = QStringLiteral("indexingRunEnded");
    /// The files the indexing run in progress has taken up, for every view that shows its
    /// progress; emptied when a run ends. Made by `composeIndexing`.
    std::shared_ptr<mainwindow::IndexingMenuModel> indexingProgress;
    /// Builds the pipeline over `parsers`, `http`, the settings and the platform's secrets and
    /// thumbnails. Needs `defaults`; uses `http` when set.
    void composeIndexing();

    /// The public addresses of the embedding services (tests point them at a local server); the
    /// keys and the local servers' addresses come from the saved connections.
    EmbeddingEndpoints embeddingEndpoints;
    /// Chunk and question vectors, from the service each brain's model names with the connection
    /// the user saved for it. Made on first use over `http`, the secrets and the synced store.
    std::shared_ptr<SavedConnectionEmbedder> savedConnectionEmbedder();
    /// A brain's embedding texts as they may leave this computer: redacted under the brain's setting
    /// by the program's redactor, the user's own server judged by the address the saved connections
    /// give it (see `embeddingTextsToSend`).
    IndexingSessions::SentTexts sentEmbeddingTexts();

    // ---- the AI layer (see `composeAIServices`) ----
    std::shared_ptr<HttpClient> http;
    /// `http`, made now when nothing set it, knowing the values the platform's secret store handed out.
    const std::shared_ptr<HttpClient>& ensureHttp();
    /// A client of its own over the same secret values, for a session whose cookies stay apart.
    static std::shared_ptr<HttpClient> makeHttp(const PlatformServices& platform);
    /// Redaction of what leaves for an AI service; `composeAIServices` composes it when it is not
    /// set yet, since every provider needs it.
    std::shared_ptr<ProviderRedactor> redactor;
    /// The redactor behind `redactor`: the brain controller forgets a removed brain's map in it.
    std::shared_ptr<PIIRedactor> piiRedactor;
    /// The global and per-brain redaction switches.
    std::shared_ptr<RedactionSettings> redactionSettings;
    /// The brains the redaction settings decide by; the store's owner refreshes it when brains change.
    std::shared_ptr<BrainDirectorySnapshot> redactionBrains;
    /// Counts what redaction replaced, per brain, into the main store's file.
    std::shared_ptr<RedactionStatsManager> redactionStats;
    /// The language identifier the redaction detector uses; the providers share it for token estimates.
    std::shared_ptr<const LanguageIdentifier> languageId;

    /// The program's redaction: the detector over the name tagger, the language identifier and the
    /// data detector, with its settings in the user defaults and the synced store. Needs both stores.
    void composeRedaction();
    std::shared_ptr<const ProviderEnvironment> providers;
    /// Makes a new adapter for a model choice, with the key saved for that service.
    std::shared_ptr<AIProviderFactory> providerFactory;
    /// Whether each provider can be used with its saved connection: live checks with verdicts kept
    /// six hours. Made by `composeAIServices` over `healthEndpoints` (tests point them at a local
    /// server).
    std::shared_ptr<ProviderHealth> providerHealth;
    ProviderHealthEndpoints healthEndpoints;
    /// Each service's program-wide adapter, set up from the saved connections at launch.
    std::shared_ptr<class SharedProviders> sharedProviders;
    /// The model steps of the full-text search, the domain terms, the context filter and the
    /// segment extractors go through this completer.
    std::shared_ptr<ChatCompleter> chatCompleter;
    std::shared_ptr<ChunkReranker> chunkReranker;
    /// The remote model catalogue, downloaded at launch.
    std::shared_ptr<DynamicAIVM> modelCatalogue;
    /// The on-device runtime ("Corvane Offline"): model states, downloads, crash recovery.
    std::shared_ptr<OfflineRuntime> offline;
    /// The saved system messages the chat's pickers offer, in the user defaults.
    std::shared_ptr<chat::SavedSystemMessages> systemMessages;

    /// The desktop's side of the writing features: the front application, its selection and the
    /// paste back into it, the busy indicators and the windows.
    std::shared_ptr<ShellWritingHost> writingHost;
    /// The writing host over the platform and the desktop's layers; part of `composeAIServices`.
    void composeWritingHost();
    /// The web's results for a question, redacted before they leave: the "websearch" brain of the
    /// brains' context service and of the writing entries. Part of `composeAIServices`.
    std::shared_ptr<WebSearchForChat> webSearch;
    /// The writing, snippet, web-search and brain-context entries over the AI layer, the
    /// retrieval pipeline and the user's rows in the main store (none while it is not open).
    std::shared_ptr<AIEntries> aiEntries;

    /// Builds the AI layer over the stores and platform services above. `endpoints` replaces the
    /// public chat addresses of services (tests point them at a local server).
    void composeAIServices(std::map<AIProviderEnum, QUrl> endpoints = {});
    /// The entries over the AI layer, the brains' context service, the indexing hub and the stores:
    /// call after `composeStores`, `composeIndexing` and `composeRetrieval` (throws `AppException`
    /// when one is missing).
    void composeAIEntries();
    /// The on-device runtime over the data folder and the settings; part of `composeAIServices`.
    void composeOfflineRuntime();

    // ---- brain questions (see `composeRetrieval`) ----
    /// The context of a question from a brain: the entry the chat session, the palette and the
    /// other brain features ask.
    std::shared_ptr<BrainContextService> brainContext;
    /// The question search of one brain, shared by the brain context and the agent's brain search.
    std::shared_ptr<HybridRetrieval> retrieval;
    /// Labels a question (factual, comparative, ...) with the chat model; the full-text search of
    /// brains without vectors and the agent's brain search read it.
    std::shared_ptr<QueryClassifier> queryClassifier;

    /// Builds the brain-context entry over the AI layer (call after `composeAIServices`):
    /// `embedder` turns questions into vectors, as wide as `brainDimensions` says each brain's stored
    /// ones are; the brains' index folders lie in `brainsDirectory`. `rerankGateway` is the maker's
    /// AI gateway (tests point it at a local server).
    void composeRetrieval(std::shared_ptr<QueryEmbedder> embedder, std::shared_ptr<BrainDimensions> brainDimensions,
        QString brainsDirectory, QUrl rerankGateway = QUrl(QStringLiteral("https://ai.corvane.app")));

    // ---- speech (see `composeSpeech`) ----
    /// One transcription at a time on the speech model, for dictation and the files of a brain.
    std::shared_ptr<SerialLane> speechLane;
    /// The speech models and the choice among them; downloads go to "AudioModels".
    std::shared_ptr<SpeechModelCatalogue> speechModels;
    /// The audio and video files of a brain, as text.
    std::shared_ptr<FileTranscriber> fileTranscriber;

    /// Builds the speech services over the platform and the user defaults; `modelFolder` empty
    /// means "AudioModels" in the storage folder.
    void composeSpeech(
        QString modelFolder, QUrl modelSource = QUrl(), QList<SpeechModelEntry> entries = {}, int engineThreads = 0);

    /// What differs between the machine the program runs on and a test's stand-in for it: the
    /// settings files, the platform layers, the folders and the addresses of the services. Every
    /// service of the program is built from it by `compose`.
    struct Machine
    {
        std::shared_ptr<UserDefaults> defaults;
        std::shared_ptr<SyncedKeyValueStore> synced;
        PlatformServices platform;
        QString storeFolder;
        std::optional<MigrationHub::AppContainerPaths> brainFolders;
        std::shared_ptr<PListManager> fileModifications;
        std::chrono::milliseconds initialDataLoadDelay { 2000 };
        std::chrono::milliseconds launchWindowDelay { 0 };
        /// Where brain data lives; the user's data folder when absent.
        std::shared_ptr<FilePathHub> brainPaths;
        /// The desktop's own layers; absent where the machine has none (tests).
        std::shared_ptr<SyntheticKeys> syntheticKeys;
        std::shared_ptr<Accessibility> accessibility;
        std::shared_ptr<WindowSystem> windowSystem;
        std::shared_ptr<GlobalInputMonitor> inputMonitor;
        /// Absent: scripting is unavailable, as it is on every Linux desktop.
        std::shared_ptr<AppAutomation> automation;
        EmbeddingEndpoints embeddingEndpoints;
        /// Replaces the public chat addresses of services.
        std::map<AIProviderEnum, QUrl> chatEndpoints;
        QUrl rerankGateway = QUrl(QStringLiteral("https://ai.corvane.app"));
        /// The public APIs the provider checks ask (tests point them at a local server).
        ProviderHealthEndpoints healthEndpoints;
        /// Empty: the public Notion API.
        QUrl notionBaseUrl;
        /// Empty: the results page the settings name (tests point it at a local server).
        QUrl webSearchResultsPage;
        /// Empty: the public Drive API and Google's token endpoint.
        QUrl driveApiBase;
        QUrl driveTokenUrl;
        /// The static file host of the assistant's prompt document; empty: the host the
        /// "assistantPromptsHost" setting names (https only), or none. Tests point it at a local server.
        QUrl assistantPromptsHost;
        /// Empty: "AudioModels" in the storage folder.
        QString speechModelFolder;
        /// Where the speech models are downloaded from and which (tests serve models of their own);
        /// empty: the pinned revision of the public model hub, and the shipped catalogue.
        QUrl speechModelSource;
        QList<SpeechModelEntry> speechModels;
        /// Threads for one whisper recognition; 0 follows this computer's processors.
        int speechThreads = 0;
        /// Where the on-device runtime plug-in is looked for; empty: beside the program.
        QStringList offlinePluginPaths;
        /// The processor and memory facts the on-device runtime decides by; absent: this machine's.
        std::function<DeviceFacts()> deviceFacts;
        /// Free bytes where on-device models are stored; absent: the home volume's.
        std::function<qint64()> modelsFreeSpace;
        /// Empty: on-device models download from the addresses their catalogue names; else from
        /// this scheme, host and port, path kept (tests serve them from a local server).
        QUrl modelDownloadHost;
        /// Absent: the shipped on-device model list; else this one (tests serve models of their own).
        std::optional<std::vector<OfflineModel>> offlineModels;
        /// The PDF page-reading helper program (`PdfReadOptions::pageReader`); empty: every page of a
        /// PDF is read in the program's own process.
        QString pdfPageReader;
        /// Loads web pages with their scripts run (the window layer's web engine); absent: pages
        /// of web sources are fetched directly, as they are when a rendered load fails.
        std::shared_ptr<HeadlessPageFetcher> pages;
    };

    /// The services the program cannot run without that this environment lacks, by name ("HTTP
    /// client", "brain context", ...). `compose` leaves none out. Absent by design, and so not
    /// listed: the system-wide shortcuts (Wayland), the window system, the synthetic keys, the
    /// accessibility layer and the pointer monitor (desktops that offer none), the file chooser
    /// (set by the window layer) and the brain folders of an earlier version.
    QStringList missingServices() const;
    /// The machine's free bytes where on-device models are stored; absent: the home volume's.
    const std::function<qint64()>& modelsFreeSpace() const { return m_modelsFreeSpace; }

    /// The program: every service built in its fixed order over `machine`. `main()` and the
    /// end-to-end tests both build it here.
    static AppEnvironment compose(Machine machine);

    /// This machine: settings and the synced store in the user's configuration folder, the Linux
    /// platform layers, the public services.
    static Machine thisMachine();

    /// The PDF page-reading helper ("corvane-pdf-text") in `folder`, or empty when it is not there or
    /// may not be run.
    static QString pdfPageReaderIn(const QString& folder);

    /// `compose(thisMachine())`.
    static AppEnvironment makeDefault();

private:
    // The indexing pipeline is composed apart and fills the embedder and the brain folders.
    friend class IndexingComposition;
    /// The brain folders every part reads and writes: `brainPaths`, made over the user's data
    /// folder when nothing set it.
    std::shared_ptr<FilePathHub> ensureBrainPaths();

    std::shared_ptr<SavedConnectionEmbedder> embeddings;
    /// The machine's word on the on-device runtime, read when it is composed.
    QStringList m_offlinePluginPaths;
    std::function<DeviceFacts()> m_deviceFacts;
    std::function<qint64()> m_modelsFreeSpace;
    QUrl m_modelDownloadHost;
    std::optional<std::vector<OfflineModel>> m_offlineModels;
};

} // namespace corvane
