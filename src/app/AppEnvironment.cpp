#include "app/AppEnvironment.h"

#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/DynamicAIVM.h"
#include "ai/factory/ProviderChatCompleter.h"
#include "ai/provider/PIIProviderRedactor.h"
#include "ai/provider/ProviderEnvironment.h"
#include "audio/FileTranscriber.h"
#include "audio/SpeechModelCatalogue.h"
#include "foundation/HttpClient.h"
#include "foundation/NotificationCenter.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"
#include "platform/DataDetectorPatterns.h"
#include "platform/HeadlessPageFetcher.h"
#include "platform/LanguageIdCld2.h"
#include "platform/LanguageTaggerGazetteer.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "redaction/RedactionStats.h"
#include "store/PListManager.h"
#include "store/StoreStacks.h"

#include "text/Edition.h"
#include "text/StorageFolders.h"
#include <QDir>

namespace corvane {

void AppEnvironment::composeRedaction()
{
    languageId = std::make_shared<Cld2LanguageIdentifier>();
    redactionBrains = std::make_shared<BrainDirectorySnapshot>();
    auto settings = std::make_shared<RedactionSettings>(*defaults, *synced, redactionBrains);
    PIIRedactor::Services services;
    services.detector = std::make_shared<PIIDetector>(
        std::make_shared<GazetteerLanguageTagger>(), languageId, std::make_shared<PatternDataDetector>());
    services.settings = settings;
    services.brains = redactionBrains;
    // The counts land in the main store's file, which the launch opens (and migrates) before
    // anything can be redacted.
    const QString storeFile = QDir(storeFolder.isEmpty() ? defaultStoreFolder() : storeFolder)
                                  .filePath(QStringLiteral("CorvanePresets.sqlite"));
    std::shared_ptr<const Clock> clock = platform.clock;
    if (!clock) {
        clock = std::make_shared<SystemClock>();
    }
    redactionStats
        = std::make_shared<RedactionStatsManager>(std::make_shared<SqliteRedactionStatsStore>(storeFile), clock);
    services.stats = redactionStats;
    redactor = std::make_shared<PIIProviderRedactor>(std::make_shared<PIIRedactor>(std::move(services)), settings);
}

void AppEnvironment::composeAIServices(std::map<AIProviderEnum, QUrl> endpoints)
{
    if (!http) {
        http = std::make_shared<HttpClient>();
    }
    auto environment = std::make_shared<ProviderEnvironment>();
    environment->http = http.get();
    environment->redactor = redactor.get();
    environment->language = languageId.get();
    environment->keyValueStore = synced.get();
    environment->clock = platform.clock;
    environment->tovaloEdition = isTovalo();
    modelCatalogue = std::make_shared<DynamicAIVM>();
    environment->catalogue = modelCatalogue;
    // Settings are read at each use, so a changed value applies to the next request. The signing
    // key is configuration of the build or the machine, never part of the repository.
    if (defaults) {
        std::weak_ptr<UserDefaults> settings = defaults;
        environment->settingText = [settings](const QString& key) {
            const std::shared_ptr<UserDefaults> held = settings.lock();
            return held ? held->stringValue(key) : QString();
        };
        environment->makerSigningKey = [settings] {
            const std::shared_ptr<UserDefaults> held = settings.lock();
            return SecretString(held ? held->stringValue(CorvaneAIProvider::signingKeySetting) : QString());
        };
    }
    providers = environment;
    providerFactory = std::make_shared<AIProviderFactory>(ProviderFactoryServices {
        environment, ProviderConnectionStores { platform.secrets.get(), synced.get() }, std::move(endpoints) });
    chatCompleter = std::make_shared<ProviderChatCompleter>(providerFactory);
    chunkReranker = std::make_shared<ScoreBasedReranker>();
}

AppEnvironment AppEnvironment::makeDefault()
{
    AppEnvironment environment;
    environment.defaults = std::make_shared<UserDefaults>(UserDefaults::defaultPath());
    environment.synced = std::make_shared<SyncedKeyValueStore>();
    environment.platform = makeLinuxPlatformServices();
    environment.notifications = std::make_shared<NotificationCenter>();
    environment.fileModifications = std::make_shared<PListManager>();
    environment.parsers = makeParsers(environment.platform);
    environment.embeddingPacer = std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options {});
    environment.composeRedaction();
    environment.composeAIServices();
    environment.composeSpeech();
    return environment;
}

void AppEnvironment::composeSpeech(QString modelFolder)
{
    if (modelFolder.isEmpty()) {
        modelFolder = getStorageDirectory() + QStringLiteral("/AudioModels");
    }
    speechLane = std::make_shared<SerialLane>();
    speechModels = std::make_shared<SpeechModelCatalogue>(
        *defaults, modelFolder, SpeechModelCatalogue::defaultBaseUrl(), platform.speechRecognizer);
    speechModels->deleteRepeatedLargeModel();
    std::weak_ptr<SpeechModelCatalogue> models = speechModels;
    fileTranscriber = std::make_shared<FileTranscriber>(
        platform.audioDecoder, platform.speechRecognizer, speechLane, [models]() -> std::optional<AppError> {
            if (const auto catalogue = models.lock()) {
                return catalogue->chosenModelProblem();
            }
            return std::nullopt;
        });
}

std::shared_ptr<ParserDispatch> AppEnvironment::makeParsers(const PlatformServices& platform)
{
    ParserServices services;
    services.recognizer = platform.textRecognizer;
    services.speech = platform.speech;
    services.alerts = platform.alerts.get();
    services.web.http = std::make_shared<HttpClient>();
    services.web.pages = std::make_shared<DirectPageFetcher>();
    services.web.secrets = platform.secrets;
    services.web.alerts = platform.alerts.get();
    return std::make_shared<ParserDispatch>(std::move(services));
}

} // namespace corvane
