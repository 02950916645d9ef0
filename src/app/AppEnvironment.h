#pragma once

#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "ingest/ParserDispatch.h"
#include "platform/desktop/PlatformServices.h"
#include "redaction/BrainDirectory.h"
#include "store/MigrationHub.h"
#include "vocabulary/AIProviderEnum.h"

#include <QUrl>

#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace corvane {

class AIProviderFactory;
class DynamicAIVM;
class EmbeddingRateLimiterManager;
class ChatCompleter;
class ChunkReranker;
class FileTranscriber;
class SerialLane;
class SpeechModelCatalogue;
class HttpClient;
class LanguageIdentifier;
class NotificationCenter;
class PListManager;
class RedactionStatsManager;
class ProviderRedactor;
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
    /// Where brain folders were and are kept; the user's own folders when absent.
    std::optional<MigrationHub::AppContainerPaths> brainFolders;
    /// What brain sync last saw of each indexed file; read at launch.
    std::shared_ptr<PListManager> fileModifications;
    /// How long after launch the run-once data loads start.
    std::chrono::milliseconds initialDataLoadDelay { 2000 };
    /// Reads documents for the brains' indexing (through `IndexingSessions::indexFiles`); absent
    /// in tests that do not need it.
    std::shared_ptr<ParserDispatch> parsers;

    /// The parsers over the platform's text recognition, speech and alerts.
    static std::shared_ptr<ParserDispatch> makeParsers(const PlatformServices& platform);

    /// Paces every embedding request of the program, so brains indexed together share the
    /// services' rate limits.
    std::shared_ptr<EmbeddingRateLimiterManager> embeddingPacer;

    // ---- the AI layer (see `composeAIServices`) ----
    std::shared_ptr<HttpClient> http;
    /// Redaction of what leaves for an AI service. Set before `composeAIServices`; without one the
    /// providers send text as it is.
    std::shared_ptr<ProviderRedactor> redactor;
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
    /// The model steps of the full-text search, the domain terms, the context filter and the
    /// segment extractors go through this completer.
    std::shared_ptr<ChatCompleter> chatCompleter;
    std::shared_ptr<ChunkReranker> chunkReranker;
    /// The remote model catalogue, downloaded at launch.
    std::shared_ptr<DynamicAIVM> modelCatalogue;

    /// Builds the AI layer over the stores and platform services above. `endpoints` replaces the
    /// public chat addresses of services (tests point them at a local server).
    void composeAIServices(std::map<AIProviderEnum, QUrl> endpoints = {});

    // ---- speech (see `composeSpeech`) ----
    /// One transcription at a time on the speech model, for dictation and the files of a brain.
    std::shared_ptr<SerialLane> speechLane;
    /// The speech models and the choice among them; downloads go to "AudioModels".
    std::shared_ptr<SpeechModelCatalogue> speechModels;
    /// The audio and video files of a brain, as text.
    std::shared_ptr<FileTranscriber> fileTranscriber;

    /// Builds the speech services over the platform and the user defaults; `modelFolder` empty
    /// means "AudioModels" in the storage folder.
    void composeSpeech(QString modelFolder = QString());

    /// Settings and the synced store in the user's configuration folder, the Linux platform layers
    /// and the AI layer over them.
    static AppEnvironment makeDefault();
};

} // namespace corvane
