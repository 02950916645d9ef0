#include "app/AppEnvironment.h"

#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/DynamicAIVM.h"
#include "ai/factory/ProviderChatCompleter.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/provider/PIIProviderRedactor.h"
#include "ai/provider/ProviderEnvironment.h"
#include "foundation/HttpClient.h"
#include "platform/AlertService.h"
#include "platform/DataDetectorPatterns.h"
#include "platform/LanguageIdCld2.h"
#include "platform/LanguageTaggerGazetteer.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "text/Edition.h"

#include <QStandardPaths>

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
    composeOfflineRuntime();
}

void AppEnvironment::composeOfflineRuntime()
{
    const QString data
        = !storeFolder.isEmpty() ? storeFolder : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    OfflineRuntime::Services services;
    services.dataFolder = data;
    services.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    services.settings = defaults.get();
    services.http = http.get();
    services.clock = platform.clock;
    services.alerts = platform.alerts.get();
    services.pluginPaths = RuntimeInterop::defaultPaths();
    offline = std::make_shared<OfflineRuntime>(std::move(services));
    providerFactory->registerMaker(
        AIProviderEnum::corvaneOffline, ProviderKeySource::none, corvaneOfflineMaker(offline->onDevice));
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
