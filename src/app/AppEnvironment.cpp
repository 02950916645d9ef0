#include "app/AppEnvironment.h"

#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/DynamicAIVM.h"
#include "ai/factory/ProviderChatCompleter.h"
#include "ai/provider/PIIProviderRedactor.h"
#include "ai/provider/ProviderEnvironment.h"
#include "foundation/HttpClient.h"
#include "index/embeddings/OpenAIAPI.h"
#include "index/vector/ClientEmbedder.h"
#include "platform/AlertService.h"
#include "platform/DataDetectorPatterns.h"
#include "platform/LanguageIdCld2.h"
#include "platform/LanguageTaggerGazetteer.h"
#include "platform/SecretStore.h"
#include "rag/BrainContext.h"
#include "rag/BrainStoreSearch.h"
#include "rag/ReRankService.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "text/Edition.h"
#include "text/MessageReaders.h"
#include "text/StorageFolders.h"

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
    providers = environment;
    providerFactory = std::make_shared<AIProviderFactory>(ProviderFactoryServices {
        environment, ProviderConnectionStores { platform.secrets.get(), synced.get() }, std::move(endpoints) });
    chatCompleter = std::make_shared<ProviderChatCompleter>(providerFactory);
    chunkReranker = std::make_shared<ScoreBasedReranker>();
    modelCatalogue = std::make_shared<DynamicAIVM>();
}

namespace {

QCoro::Task<QString> gatewayAccessKey(std::shared_ptr<SecretStore> secrets)
{
    if (!secrets) {
        co_return QString();
    }
    auto reading = secrets->get(accessKeyCorvaneAIService, accessKeyCorvaneAI);
    Result<std::optional<SecretString>> key = co_await std::move(reading);
    co_return key&&* key ? (*key)->reveal() : QString();
}

} // namespace

void AppEnvironment::composeRetrieval(
    std::shared_ptr<QueryEmbedder> embedder, QString brainsDirectory, QUrl rerankGateway)
{
    auto retrieval = std::make_shared<HybridRetrieval>(std::move(embedder), [](const AppError& error) {
        print(QStringLiteral("Brain search could not embed the question: ") + error.describe());
    });
    std::shared_ptr<UserDefaults> settings = defaults;
    ReRankService::Services rerank;
    rerank.http = http.get();
    rerank.gateway = std::move(rerankGateway);
    rerank.accessKey = [secrets = platform.secrets] {
        return gatewayAccessKey(secrets);
    };
    rerank.redactor = redactor.get();
    rerank.rankingSetting = [settings]() -> std::optional<bool> {
        if (!settings || !settings->contains(ReRankService::settingKey)) {
            return std::nullopt;
        }
        return settings->boolValue(ReRankService::settingKey);
    };
    rerank.tovaloEdition = isTovalo();
    BrainContextServices services;
    services.pipeline.search = std::make_shared<BrainStoreSearch>(std::move(retrieval));
    services.pipeline.providers
        = [factory = providerFactory](ModelPreference preference, QString prompt, double temperature) {
              return factory->createAIProvider(std::move(preference), std::move(prompt), temperature);
          };
    services.pipeline.reranker = std::make_shared<ReRankService>(std::move(rerank));
    services.pipeline.highlyConfidential = providers ? providers->highlyConfidential : std::function<bool()>();
    services.brainsDirectory = [brainsDirectory] {
        return brainsDirectory;
    };
    brainContext = std::make_shared<BrainContextService>(std::move(services));
}

AppEnvironment AppEnvironment::makeDefault()
{
    AppEnvironment environment;
    environment.defaults = std::make_shared<UserDefaults>(UserDefaults::defaultPath());
    environment.synced = std::make_shared<SyncedKeyValueStore>();
    environment.platform = makeLinuxPlatformServices();
    environment.parsers = makeParsers(environment.platform);
    environment.composeRedaction();
    environment.composeAIServices();
    // Question vectors come from the brain's own embedding service, as its chunks' did.
    auto embeddings = std::make_shared<OpenAIAPI>(environment.http, ModelPreference(), EmbeddingEndpoints());
    environment.composeRetrieval(std::make_shared<ClientEmbedder>(std::move(embeddings)),
        getDocumentsDirectory(*environment.defaults, std::nullopt));
    return environment;
}

std::shared_ptr<ParserDispatch> AppEnvironment::makeParsers(const PlatformServices& platform)
{
    ParserServices services;
    services.recognizer = platform.textRecognizer;
    services.speech = platform.speech;
    services.alerts = platform.alerts.get();
    return std::make_shared<ParserDispatch>(std::move(services));
}

} // namespace corvane
