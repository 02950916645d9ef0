/*
 * Builds the program's shared services and wires them together, ready to be handed to the
 * delegate. `compose` moves the parts of a `Machine` into a fresh environment, then runs the
 * compose steps in a fixed order: stores, redaction, AI services, indexing, retrieval, writing
 * entries, speech. Each step reads members that earlier steps filled, so moving one can leave a
 * null pointer or an empty closure behind. Several services receive raw pointers to others, which
 * therefore have to outlive them. `missingServices` afterwards names the required services that
 * are null.
 */
#include "app/AppEnvironment.h"
#include "app/IndexingComposition.h"

#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/engine/AIEntries.h"
#include "ai/engine/StoredTones.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/ProviderChatCompleter.h"
#include "ai/factory/SavedConnectionEmbedder.h"
#include "ai/factory/SharedProviders.h"
#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/provider/DynamicAIVM.h"
#include "ai/provider/PIIProviderRedactor.h"
#include "ai/provider/ProviderEnvironment.h"
#include "ai/provider/ProviderTimeouts.h"
#include "audio/FileTranscriber.h"
#include "audio/SpeechModelCatalogue.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/HubIndexingLock.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "chat/SavedSystemMessages.h"
#include "desktop/ShellWritingHost.h"
#include "desktop/WindowAutomation.h"
#include "detector/GazetteerLanguageTagger.h"
#include "foundation/HttpClient.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PrivateTempFile.h"
#include "foundation/Tasks.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/embeddings/OpenAIAPI.h"
#include "index/fulltext/AgenticBM25SearchService.h"
#include "index/vector/ClientEmbedder.h"
#include "index/vector/VectorIndex.h"
#include "ml/LocalEmbeddingEngine.h"
#include "platform/AlertService.h"
#include "platform/AllocatorPolicy.h"
#include "platform/Automation.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/Clock.h"
#include "platform/HeadlessPageFetcher.h"
#include "platform/PatternDataDetector.h"
#include "platform/SecretStore.h"
#include "platform/SpeechTranscription.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "platform/desktop/GlobalInputX11.h"
#include "prefs/GeneralPreferences.h"
#include "rag/BrainContext.h"
#include "rag/BrainStoreSearch.h"
#include "rag/QueryClassifier.h"
#include "rag/ReRankService.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "redaction/RedactionStats.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/PListManager.h"
#include "store/StoreStacks.h"
#include "store/StoreValue.h"
#include "vocabulary/UserDefaultsKey.h"
#include "workflow/WorkflowSchema.h"

#include "brain/StorageFolders.h"
#include "platform/AccessKeys.h"
#include "text/Edition.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryFile>

#include <QStandardPaths>

#include <limits>

namespace corvane {

// Fills `languageId`, `redactionBrains`, `redactionSettings`, `redactionStats`, `piiRedactor` and
// `redactor` in one go. `defaults` and `synced` are dereferenced, so both must be set first.
// `compose` runs it before the AI services, because the providers and the web search take
// `languageId` and `redactor` from here.
void AppEnvironment::composeRedaction()
{
    languageId = std::make_shared<Cld2LanguageIdentifier>();
    redactionBrains = std::make_shared<BrainDirectorySnapshot>();
    // One settings object serves both redactors built below, and one brain snapshot serves both
    // the settings and the PII redactor. Giving any of them its own copy would let the redaction
    // switch or the brain list differ between them.
    auto settings = std::make_shared<RedactionSettings>(*defaults, *synced, redactionBrains);
    PIIRedactor::Services services;
    services.detector = std::make_shared<PIIDetector>(
        std::make_shared<GazetteerLanguageTagger>(), languageId, std::make_shared<PatternDataDetector>());
    services.settings = settings;
    redactionSettings = settings;
    services.brains = redactionBrains;
    // The counts land in the main store's file, which the launch opens (and migrates) before
    // anything can be redacted.
    const QString storeFile = QDir(storeFolder.isEmpty() ? defaultStoreFolder() : storeFolder)
                                  .filePath(QStringLiteral("CorvanePresets.sqlite"));
    // The statistics need a clock even when the platform brings none, so the system clock stands
    // in here. `platform.clock` itself stays null, and `missingServices` still reports it.
    std::shared_ptr<const Clock> clock = platform.clock;
    if (!clock) {
        clock = std::make_shared<SystemClock>();
    }
    redactionStats
        = std::make_shared<RedactionStatsManager>(std::make_shared<SqliteRedactionStatsStore>(storeFile), clock);
    services.stats = redactionStats;
    piiRedactor = std::make_shared<PIIRedactor>(std::move(services));
    redactor = std::make_shared<PIIProviderRedactor>(piiRedactor, settings);
}

namespace app_environment_detail {

// Unwraps the answer of a batch made for a single text. An error passes through unchanged, and an
// empty list gives an empty string, because `value(0)` returns a default value instead of reading
// out of range.
QCoro::Task<Result<QString>> firstOf(QCoro::Task<Result<QStringList>> making)
{
    Result<QStringList> made = co_await std::move(making);
    if (!made) {
        co_return made.error();
    }
    co_return made->value(0);
}

// Runs detached, after the lambda that started it has returned. The texts are therefore taken by
// value, and the alert service through a `QPointer`: if the service has been destroyed in the
// meantime, the message is dropped silently.
QCoro::Task<void> showStoreAlert(QPointer<AlertService> alerts, QString message, QString informative)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask({ message, informative, { QStringLiteral("OK") }, AlertStyle::Informational });
    co_await std::move(asking);
}

// A store that stays closed offers to try again: the other program may have quit, or space been
// freed, while the alert was up.
QCoro::Task<void> showClosedStoreAlert(
    QPointer<AlertService> alerts, QString message, QString informative, std::function<void()> tryAgain)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask(
        { message, informative, { QStringLiteral("Try Again"), QStringLiteral("OK") }, AlertStyle::Warning });
    const AlertAnswer answer = co_await std::move(asking);
    // The answer's index follows the order of the buttons above: 0 is "Try Again", 1 is "OK".
    // Reordering the buttons without changing this test would make "OK" reopen the store. An empty
    // `tryAgain` is skipped.
    if (answer.index == 0 && tryAgain) {
        tryAgain();
    }
}

// The user's rows of the main store, read when asked. Before the delegate has opened the store
// there is nothing to read (and asking does not open it); a store that failed to read, or that
// has gone with the program, gives none.
template<typename T> QList<T> mainStoreRows(const std::weak_ptr<StoreStacks>& stores)
{
    // The locked pointer is held until the function returns, so the stores cannot be destroyed
    // while the fetch is running.
    const std::shared_ptr<StoreStacks> held = stores.lock();
    ObjectStore* main = held ? held->mainIfMade() : nullptr;
    if (!main) {
        return {};
    }
    Result<QList<T>> rows = main->viewContext().fetch<T>();
    return rows ? *rows : QList<T>();
}

// The user's saved tones, for the writing commands and the providers alike: a tone picked in the
// chat is the one a rewrite in that tone reads.
std::function<QList<ToneItem>()> toneRows(const std::weak_ptr<StoreStacks>& stores)
{
    // The closure keeps only a weak pointer and reads the rows at each call, so tones saved later
    // are found without rebuilding anything. A weak pointer taken while `stores` was still null
    // stays empty for good, which is why the stores are composed before the closures that read
    // them.
    return [stores] {
        return mainStoreRows<ToneItem>(stores);
    };
}

// A PDF page read from the web goes through the document parsers from a private temporary file.
QCoro::Task<QString> pdfText(std::shared_ptr<ParserDispatch> parsers, QByteArray body)
{
    // Parsers that are absent and a temporary file that cannot be made both end in an empty text,
    // just like a page that fails to parse. The caller gets no error to tell these cases apart.
    Result<std::shared_ptr<QTemporaryFile>> made = privateTempFile(body, QStringLiteral("web"), QStringLiteral(".pdf"));
    if (!parsers || !made) {
        co_return QString();
    }
    // The worker's closure shares ownership of both the parsers and the file, so neither can be
    // destroyed while parsing is under way on the other thread.
    auto parsing = offload([parsers, file = *made] { return parsers->parseFile(file->fileName()); });
    const ParseOutcome outcome = co_await std::move(parsing);
    // The worker's copy of the file may outlive the read by a moment; the file goes now.
    (*made)->remove();
    co_return outcome.parsed() ? outcome.text : QString();
}

} // namespace app_environment_detail

// Gives the client the values the secret store has handed out, or a null pointer when there is no
// secret store. Each call makes a new client: `ensureHttp` keeps one for the environment, and
// `makeParsers` makes another for reading web pages.
std::shared_ptr<HttpClient> AppEnvironment::makeHttp(const PlatformServices& platform)
{
    return std::make_shared<HttpClient>(
        QUrl(), platform.secrets ? platform.secrets->handedOut() : std::shared_ptr<const SecretValues>());
}

// Makes the shared client on first use and returns the same one afterwards. The client is built
// from `platform.secrets`, so the platform has to be in place before the first call; a secret
// store set later would not reach it.
const std::shared_ptr<HttpClient>& AppEnvironment::ensureHttp()
{
    if (!http) {
        http = makeHttp(platform);
    }
    return http;
}

// Builds the provider layer from the bottom up. The HTTP client and the redactor come first
// because the provider environment is built over them, then the factory, which the completer and
// the on-device runtime use. `sharedProviders` comes last, over the finished factory. `stores` and
// `parsers` are captured as they are now, so they have to be set before this call.
void AppEnvironment::composeAIServices(std::map<AIProviderEnum, QUrl> endpoints)
{
    ensureHttp();
    // The providers cannot be built without the redactor: it is composed here when nothing did before.
    if (!redactor) {
        composeRedaction();
    }
    auto environment = std::make_shared<ProviderEnvironment>(redactor);
    environment->http = http;
    environment->language = languageId;
    environment->keyValueStore = synced.get();
    environment->clock = platform.clock;
    environment->tovaloEdition = isTovalo();
    // Over the stores composed before (none before them: no saved tones).
    environment->tones = std::make_shared<StoredTones>(app_environment_detail::toneRows(stores));
    modelCatalogue = std::make_shared<DynamicAIVM>();
    environment->catalogue = modelCatalogue;
    // Settings are read at each use, so a changed value applies to the next request. The signing
    // key is configuration of the build or the machine, never part of the repository.
    if (defaults) {
        // Weak, so the provider environment does not keep the settings alive. Once they have gone,
        // a setting and the signing key both read as empty text.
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
    // Two separate limits on a silent stream: ordinary answers use the generation timeout, the
    // agent's streams use the request timeout.
    const ProviderTimeouts timeouts = ProviderTimeouts::fromSettings(defaults.get());
    environment->streamQuietLimit = timeouts.generation;
    environment->agentStreamQuietLimit = timeouts.request;
    providers = environment;
    // The factory gets the secret store, the synced store and the defaults as raw pointers. The
    // list handed to `sharedProviders` at the end holds the owning pointers, so a service added
    // here as a raw pointer belongs in that list too.
    providerFactory = std::make_shared<AIProviderFactory>(ProviderFactoryServices { environment,
        ProviderConnectionStores { platform.secrets.get(), synced.get() }, std::move(endpoints), defaults.get() });
    if (defaults) {
        // Static because the clock is passed on by reference: a fallback local to this block would
        // be destroyed at its end while the health checks still existed. Without `defaults` there
        // are no health checks at all, and `missingServices` then lists "provider checks".
        static const SystemClock systemClock;
        providerHealth = std::make_shared<ProviderHealth>(*http, *defaults,
            platform.clock ? static_cast<const Clock&>(*platform.clock) : systemClock,
            ProviderConnectionStores { platform.secrets.get(), synced.get() }, isTovalo());
        providerHealth->setEndpoints(healthEndpoints);
    }
    chatCompleter = std::make_shared<ProviderChatCompleter>(providerFactory);
    chunkReranker = std::make_shared<ScoreBasedReranker>();
    composeWritingHost();
    // The web search receives the parsers for the PDF pages it meets. They are copied into the
    // closure here; if none are set by now, PDF pages read as empty text.
    webSearch = std::make_shared<WebSearchForChat>(http, redactor, webSearchSettings(), languageId.get(),
        [parsers = parsers](QByteArray body) { return app_environment_detail::pdfText(parsers, std::move(body)); });
    composeOfflineRuntime();
    // A set-up started at launch may still be waiting on a service when the program is taken down.
    sharedProviders = std::make_shared<SharedProviders>(providerFactory, isTovalo(),
        std::vector<std::shared_ptr<const void>> {
            platform.secrets, platform.clock, synced, defaults, http, redactor, languageId });
}

// Takes the clipboard, synthetic keys, accessibility and alerts as they stand, so `compose` sets
// them all before the AI services. `composeAIEntries` later hands this host on as a raw pointer,
// so the host has to exist before that step and outlive the entries.
void AppEnvironment::composeWritingHost()
{
    // Where the desktop has no synthetic keys, a capture says so and an answer stays on the clipboard.
    writingHost = std::make_shared<ShellWritingHost>(platform,
        SelectionCapture::Services { platform.clipboard, syntheticKeys, accessibility, platform.alerts }, defaults);
}

// Prepares the options and the `StoreStacks` object. The callbacks run later, when a store is
// opened or fails to open, so they capture their services by value and not the environment.
void AppEnvironment::composeStores()
{
    StoreStacks::Options options;
    if (!storeFolder.isEmpty()) {
        options.folder = storeFolder;
    }
    // A guarded pointer: an alert raised after the alert service has gone finds null and shows
    // nothing. The alerts are detached because the store's callback is an ordinary function and
    // cannot wait for the user's answer.
    QPointer<AlertService> alerts(platform.alerts.get());
    options.services.alert = [alerts](const QString& message, const QString& informative) {
        detach(app_environment_detail::showStoreAlert(alerts, message, informative), QStringLiteral("store alert"));
    };
    options.services.closedAlert
        = [alerts](const QString& message, const QString& informative, std::function<void()> tryAgain) {
              detach(app_environment_detail::showClosedStoreAlert(alerts, message, informative, std::move(tryAgain)),
                  QStringLiteral("closed store alert"));
          };
    // Read when a store is first opened, after the delegate has settled it.
    std::shared_ptr<UserDefaults> settings = defaults;
    // Owns a reference to the defaults and reads them unchecked, so `defaults` must be set before
    // the stores are composed.
    options.brainStorage = [settings] {
        return settings->boolValue(QStringLiteral("brainStorage"));
    };
    // The workflow tables are added to the main store's schema here, so they live in the same
    // store as the snippets, tones and brains.
    options.mainParts = { workflowSchemaPart() };
    stores = std::make_shared<StoreStacks>(std::move(options));
}

// Runs after the retrieval, and throws if a step before it was left out. The check matters because
// `indexing->hub` is dereferenced below and the entries could not answer about brains without the
// context service. The entries receive `synced`, `defaults`, the secret store, `languageId` and
// `writingHost` as raw pointers, so these must outlive them.
void AppEnvironment::composeAIEntries()
{
    if (!brainContext || !indexing || !indexing->hub || !webSearch || !stores) {
        throw AppException(AppError(QStringLiteral("Launch"), 2,
            QStringLiteral("The writing entries need the AI layer, the indexing pipeline, the brains' context "
                           "service and the stores composed before them.")));
    }
    AIEntriesServices services;
    services.providers = providerFactory;
    services.synced = synced.get();
    services.defaults = defaults.get();
    services.http = http;
    services.secrets = platform.secrets.get();
    // The backend's address is a setting, so a private gateway can stand in for it.
    const QUrl backend(defaults ? defaults->stringValue(completionsBackendSetting) : QString(), QUrl::StrictMode);
    // Only an absolute address replaces the built-in backend. An unset setting gives an empty,
    // invalid URL, and a text such as "gateway/v1" has no scheme and counts as relative; both
    // leave the default in place.
    if (backend.isValid() && !backend.isRelative()) {
        services.completionEndpoints.backend = backend;
    }
    services.language = languageId.get();
    services.host = writingHost.get();
    services.tovaloEdition = isTovalo();
    services.generationTimeout = ProviderTimeouts::fromSettings(defaults.get()).generation;
    // The folder is asked of the path hub at each use, and the closure shares ownership of the
    // hub, so it does not depend on the environment object staying where it is.
    services.brainsDirectory = [paths = ensureBrainPaths()] {
        return paths->getBrainsDirectory();
    };
    services.clock = platform.clock;
    // The writing commands, the palette and the smart reply ask the brains through the same service
    // as the chat, and wait while a run rewrites the brain they name.
    // The entries may outlive the stores in a command still running when the program goes.
    const std::weak_ptr<StoreStacks> rowsIn = stores;
    AIEntriesRows rows;
    rows.snippets = [rowsIn] {
        return app_environment_detail::mainStoreRows<SnippetItem>(rowsIn);
    };
    rows.tones = app_environment_detail::toneRows(rowsIn);
    rows.brains = [rowsIn] {
        return app_environment_detail::mainStoreRows<BrainItemNew>(rowsIn);
    };
    // The lock is built over the hub the indexing runs use. A lock over another hub would not see
    // those runs, and a command could then read a brain in the middle of a rewrite.
    aiEntries = std::make_shared<AIEntries>(std::move(services),
        AIEntriesPipeline { webSearch, brainContext, std::make_shared<HubIndexingLock>(indexing->hub) },
        std::move(rows));
}

// Needs `http` and `providerFactory`: the runtime takes the client as a raw pointer, and the
// on-device provider is registered with the factory at the end. `composeAIServices` therefore
// calls it after both have been made.
void AppEnvironment::composeOfflineRuntime()
{
    // A store folder given by the machine also holds the on-device data, so a program run over its
    // own folder leaves the user's data folder alone. The cache folder does not follow it and
    // stays in the standard place.
    const QString data
        = !storeFolder.isEmpty() ? storeFolder : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    OfflineRuntime::Services services;
    services.dataFolder = data;
    services.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    services.settings = defaults.get();
    services.http = http.get();
    services.clock = platform.clock;
    services.alerts = platform.alerts.get();
    services.crashReporter = platform.crashReporter;
    services.pluginPaths = m_offlinePluginPaths.isEmpty() ? RuntimeInterop::defaultPaths() : m_offlinePluginPaths;
    // Assigned only when given, so that an unset function does not overwrite the default the
    // services structure brings.
    if (m_deviceFacts) {
        services.deviceFacts = m_deviceFacts;
    }
    services.freeSpace = m_modelsFreeSpace;
    services.models = m_offlineModels;
    services.downloadHost = m_modelDownloadHost;
    services.embeddingEngine = &makeLocalEmbeddingEngine;
    offline = std::make_shared<OfflineRuntime>(std::move(services));
    // Registered with no key source, since an on-device model needs no API key. Registering alone
    // does not offer it: the check set below decides that.
    providerFactory->registerMaker(
        AIProviderEnum::corvaneOffline, ProviderKeySource::none, corvaneOfflineMaker(offline->onDevice));
    // Offered only once its runtime is found; the lookup happens once and is kept.
    std::weak_ptr<OfflineRuntime> runtime = offline;
    // The check holds the runtime weakly, so asking after the runtime has been destroyed answers
    // no instead of touching freed memory.
    providerFactory->setOfflineCorvaneAllowed([runtime] {
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        return held && held->runtime.isAvailable();
    });
}

namespace {

// The web's results for the "websearch" brain.
QCoro::Task<QString> webContext(std::shared_ptr<WebSearchForChat> web, QString question, qint64 allowedTokens)
{
    // The budget is clamped before it is narrowed to `int`. A budget of 8,000 passes unchanged,
    // while 3,000,000,000 becomes 2,147,483,647; a plain cast would turn it negative.
    auto searching
        = web->getWebSearch(std::move(question), int(std::min<qint64>(allowedTokens, std::numeric_limits<int>::max())));
    co_return co_await std::move(searching);
}

// Reads the key when it is asked for, so a key saved later is picked up without composing again. A
// missing store, a failed read and an absent key all give an empty string.
QCoro::Task<QString> gatewayAccessKey(std::shared_ptr<SecretStore> secrets)
{
    if (!secrets) {
        co_return QString();
    }
    auto reading = secrets->get(accessKeyCorvaneAIService, accessKeyCorvaneAI);
    Result<std::optional<SecretString>> key = co_await std::move(reading);
    // Two tests in one: `key` says that the read succeeded, `*key` that a value was stored.
    // Dropping the second would dereference an empty optional for a user who has no key.
    co_return key&&* key ? (*key)->reveal() : QString();
}

} // namespace

// Builds the road from a question to a brain's text: the classifier, the hybrid search with its
// full-text fallback, the reranker, and `brainContext` over them. A service that is null on entry
// leaves its branch out without an error, so this has to follow both the AI services and the
// indexing. Setting a service afterwards does not reach the closures made here.
void AppEnvironment::composeRetrieval(std::shared_ptr<QueryEmbedder> embedder,
    std::shared_ptr<BrainDimensions> brainDimensions, QString brainsDirectory, QUrl rerankGateway)
{
    if (providerFactory) {
        // Copied into locals so that the closures capture the services and not `this`. `compose`
        // returns the environment by value and the delegate stores it as a member, so a captured
        // `this` could point to an object that no longer exists.
        std::shared_ptr<SyncedKeyValueStore> syncedStore = synced;
        std::shared_ptr<UserDefaults> userDefaults = defaults;
        queryClassifier = std::make_shared<QueryClassifier>(
            [factory = providerFactory](ModelPreference preference, QString prompt, double temperature) {
                return factory->createAIProvider(std::move(preference), std::move(prompt), temperature);
            },
            [syncedStore, userDefaults] {
                // Without a synced store there is nowhere to read the chosen model from, so an
                // empty preference is returned. Otherwise the choice is read at each call, and a
                // change of default model applies to the next question.
                if (!syncedStore) {
                    return ModelPreference();
                }
                return FeatureModelStorage(*syncedStore, userDefaults.get(), isTovalo()).getDefaultChatModel();
            });
    }
    // A brain that keeps no vectors is answered by the agentic full-text search alone; without
    // this road such brains find nothing, in the chat and in the agent alike.
    FullTextOnlySearch fullTextOnly;
    if (chatCompleter && chunkReranker) {
        // Makes a new search object per call over the same completer and reranker, so one
        // question's search state is not shared with another's.
        fullTextOnly.makeSearch = [completer = chatCompleter, reranker = chunkReranker] {
            return std::make_shared<AgenticBM25SearchService>(completer, reranker);
        };
    }
    if (queryClassifier) {
        // Translates empty values into absent ones for the classifier. A preference without a
        // model name becomes no preference, and the redaction scope is left out only when the
        // brain has neither a name nor an id: an empty name with an id still gives a scope.
        fullTextOnly.classify
            = [classifier = queryClassifier](QString question, ModelPreference chatModel, QString brainName,
                  std::optional<QUuid> brainId, std::optional<QString> conversation) {
                  return classifier->classify(std::move(question),
                      chatModel.model.isEmpty() ? std::nullopt : std::optional<ModelPreference>(std::move(chatModel)),
                      brainName.isEmpty() && !brainId ? std::nullopt
                                                      : std::optional<QString>(redactionScopeOf(brainName, brainId)),
                      CancelToken(), std::move(conversation));
              };
    }
    // The embedder turns the question into a vector, and the dimensions tell how wide the brain's
    // vectors are. When embedding fails, the error is only printed here.
    auto retrieval = std::make_shared<HybridRetrieval>(
        std::move(embedder), std::move(brainDimensions),
        [](const AppError& error) {
            print(QStringLiteral("Brain search could not embed the question: ") + error.describe());
        },
        std::move(fullTextOnly));
    if (sharedProviders) {
        // A question is embedded as wide as the brain's model makes its vectors: the local servers
        // and the on-device models answer for their own, the catalogue for the rest.
        retrieval->setModelDimensions(
            [shared = sharedProviders, catalogue = std::weak_ptr<DynamicAIVM>(modelCatalogue)](
                const ModelPreference& preference) {
                return shared->embedModelDimension(preference, catalogue.lock());
            });
    }
    // A question leaves redacted as the brain's chunks did, in the same map, so their vectors meet.
    retrieval->setSentQuestion([texts = sentEmbeddingTexts()](const RetrievalRequest& request) {
        // A scope set on the request wins; otherwise it is derived from the brain's name and id.
        // The scope selects the redaction map, so a wrong one would replace the same name
        // differently in the question and in the chunks.
        const QString scope
            = request.redactionScope ? *request.redactionScope : redactionScopeOf(request.brainName, request.brainId);
        // The sending function works on batches, so the question goes in as a list of one and
        // `firstOf` takes it out again.
        return app_environment_detail::firstOf(texts({ request.question }, scope, request.modelPreference));
    });
    std::shared_ptr<UserDefaults> settings = defaults;
    ReRankService::Services rerank;
    rerank.http = http;
    rerank.gateway = std::move(rerankGateway);
    rerank.accessKey = [secrets = platform.secrets] {
        return gatewayAccessKey(secrets);
    };
    rerank.redactor = redactor;
    // Three answers are possible: no value when the user has never touched the setting, otherwise
    // the stored true or false. Reading the boolean directly would make "never chosen" look like
    // "switched off".
    rerank.rankingSetting = [settings]() -> std::optional<bool> {
        if (!settings || !settings->contains(ReRankService::settingKey)) {
            return std::nullopt;
        }
        return settings->boolValue(ReRankService::settingKey);
    };
    rerank.tovaloEdition = isTovalo();
    BrainContextServices services;
    // The local variable hides the member of the same name, hence `this->`. The member has to be
    // set before the next line moves the local away; in the other order it would be null, and
    // `missingServices` would report "brain context".
    this->retrieval = retrieval;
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
    // A brain whose index a run is rewriting is not asked; a file-restricted question waits while
    // any run is writing vectors.
    if (indexing && indexing->hub) {
        // The closures share ownership of the hub, so it stays alive as long as the context
        // service may ask it.
        std::shared_ptr<IndexingHub> hub = indexing->hub;
        services.isIndexing = [hub](const BrainItemNew& brain) {
            // A brain without a `brainId` is looked up under its `objectId`. The hub answers
            // whether the brain can be asked, so the result is negated to say that it is being
            // indexed.
            return !hub->canChatWith(storecodec::uuidText(brain.brainId.value_or(brain.objectId)));
        };
        services.isVectorStoreBusy = [hub] {
            // Looks at the sessions as a whole, not at one brain. A hub without sessions has
            // nothing writing vectors and counts as not busy.
            return hub->services().sessions && hub->services().sessions->isProcessing();
        };
    }
    if (webSearch) {
        services.webSearch = [web = webSearch](QString question, qint64 allowedTokens) {
            return webContext(web, std::move(question), allowedTokens);
        };
    }
    brainContext = std::make_shared<BrainContextService>(std::move(services));
}

// Names what is absent, in the order of the table, for the delegate to refuse the launch with.
// Entries that group several members fail as one: if only `retrieval` is null, the list says
// "brain context". Synthetic keys, accessibility, the window system and the input monitor are not
// in the table, so the program starts without them. A new service that the delegate dereferences
// unchecked belongs here.
QStringList AppEnvironment::missingServices() const
{
    const std::pair<bool, const char*> required[] = {
        { bool(defaults), "user defaults" },
        { bool(synced), "synced store" },
        { bool(notifications), "notification centre" },
        { bool(fileModifications), "file-modification list" },
        { bool(stores), "object stores" },
        { bool(parsers), "document parsers" },
        { bool(http), "HTTP client" },
        { bool(redactor) && bool(piiRedactor) && bool(redactionSettings) && bool(redactionBrains)
                && bool(redactionStats),
            "redaction" },
        { bool(providers) && bool(providerFactory), "AI providers" },
        { bool(providerHealth), "provider checks" },
        { bool(sharedProviders), "shared providers" },
        { bool(modelCatalogue), "model catalogue" },
        { bool(offline), "on-device runtime" },
        { bool(writingHost), "writing host" },
        { bool(webSearch), "web search" },
        { bool(brainPaths), "brain folders" },
        { indexing && indexing->hub && indexing->parsers, "indexing pipeline" },
        { bool(integrationSources), "connected sources" },
        { bool(brainContext) && bool(retrieval) && bool(queryClassifier), "brain context" },
        { bool(aiEntries), "writing entries" },
        { bool(platform.secrets), "secret store" },
        { bool(platform.clipboard), "clipboard" },
        { bool(platform.alerts), "alerts" },
        { bool(platform.clock), "clock" },
        { bool(platform.analytics), "analytics" },
        { bool(platform.notifications), "desktop notifications" },
        { bool(platform.loginItem), "login item" },
        { bool(platform.crashReporter), "crash reports" },
        { bool(platform.searchIndex), "desktop search" },
    };
    QStringList missing;
    for (const auto& [present, name] : required) {
        if (!present) {
            missing.append(QString::fromLatin1(name));
        }
    }
    return missing;
}

// Gathers the real services of this computer. The fields it does not set, such as `storeFolder`
// and the endpoints, keep their defaults, and `compose` or the services below it fill in the usual
// values.
AppEnvironment::Machine AppEnvironment::thisMachine()
{
    Machine machine;
    machine.defaults = std::make_shared<UserDefaults>(UserDefaults::defaultPath());
    machine.synced = std::make_shared<SyncedKeyValueStore>();
    machine.platform = makeLinuxPlatformServices();
    machine.fileModifications = std::make_shared<PListManager>();
    machine.syntheticKeys = createSyntheticKeys();
    // Accessibility is created over the platform's clipboard, so `machine.platform` has to be
    // assigned first. It gets a raw pointer, which stays valid when the platform structure is
    // moved, because the clipboard object itself does not move.
    machine.accessibility = createDesktopAccessibility(machine.platform.clipboard.get());
    machine.windowSystem = createWindowSystem();
    machine.inputMonitor = createGlobalInputMonitor();
    machine.automation = createAppAutomation();
    // The page-reading helper is installed beside the program.
    machine.pdfPageReader = pdfPageReaderIn(QCoreApplication::applicationDirPath());
    return machine;
}

// Gives an empty path when the helper is absent, is a folder or lacks permission to execute, so
// callers can test for the empty string instead of failing when they try to start it.
QString AppEnvironment::pdfPageReaderIn(const QString& folder)
{
    const QFileInfo helper(QDir(folder).filePath(QStringLiteral("corvane-pdf-text")));
    return helper.isFile() && helper.isExecutable() ? helper.filePath() : QString();
}

// Consumes the machine: its members are moved out, so it cannot be composed twice. All plain
// members are set before the first compose step, because the steps read them directly. Nothing is
// checked for completeness here; the delegate does that through `missingServices`.
AppEnvironment AppEnvironment::compose(Machine machine)
{
    // Before any store is opened: an indexing run's freed buffers then go back to the system
    // instead of staying among the chunk store's rows for the rest of the run.
    settleAllocatorPolicy();
    AppEnvironment environment;
    environment.defaults = std::move(machine.defaults);
    environment.systemMessages = std::make_shared<chat::SavedSystemMessages>(environment.defaults);
    environment.synced = std::move(machine.synced);
    environment.platform = std::move(machine.platform);
    environment.notifications = std::make_shared<NotificationCenter>();
    environment.storeFolder = std::move(machine.storeFolder);
    environment.brainFolders = std::move(machine.brainFolders);
    environment.fileModifications = std::move(machine.fileModifications);
    environment.initialDataLoadDelay = machine.initialDataLoadDelay;
    environment.launchWindowDelay = machine.launchWindowDelay;
    // The audio language the user chose in the speech settings applies to a brain's recordings too.
    environment.parsers = makeParsers(environment.platform, environment.defaults.get(), machine.pdfPageReader,
        std::move(machine.pages), [settings = std::weak_ptr<UserDefaults>(environment.defaults)] {
            // The language is looked up at each call, so a change in the settings applies to the
            // next recording. Once the settings have gone, the answer is "auto".
            const std::shared_ptr<UserDefaults> held = settings.lock();
            return held
                ? languageCode(storedLanguage(*held, userDefaultsKey::rawValue(UserDefaultsKey::selectedAudioLanguage)))
                : QStringLiteral("auto");
        });
    environment.syntheticKeys = std::move(machine.syntheticKeys);
    environment.accessibility = std::move(machine.accessibility);
    environment.windowSystem = std::move(machine.windowSystem);
    environment.inputMonitor = std::move(machine.inputMonitor);
    // Always filled, since the script runner on the next line dereferences it. A machine without
    // automation gets an implementation that stands for its absence.
    environment.automation
        = machine.automation ? std::move(machine.automation) : std::make_shared<UnavailableAutomation>();
    environment.scripts = std::make_shared<ScriptRunner>(*environment.automation, environment.platform.alerts.get());
    environment.embeddingEndpoints = std::move(machine.embeddingEndpoints);
    environment.healthEndpoints = std::move(machine.healthEndpoints);
    environment.brainPaths = std::move(machine.brainPaths);
    environment.notionBaseUrl = std::move(machine.notionBaseUrl);
    environment.webSearchResultsPage = std::move(machine.webSearchResultsPage);
    environment.driveApiBase = std::move(machine.driveApiBase);
    environment.driveTokenUrl = std::move(machine.driveTokenUrl);
    environment.assistantPromptsHost = std::move(machine.assistantPromptsHost);
    environment.embeddingPacer = std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options {});
    // Brains' vectors stay loaded between questions as far as the machine's memory allows.
    ReadIndex::setCacheBudget(ReadIndex::cacheBudgetForMemory(DeviceInfo().memoryInfo().totalMemoryBytes));
    // These five members have to be in place before `composeAIServices`, which builds the
    // on-device runtime from them. Assigned later, they would have no effect on the runtime
    // already made.
    environment.m_offlinePluginPaths = std::move(machine.offlinePluginPaths);
    environment.m_deviceFacts = std::move(machine.deviceFacts);
    environment.m_modelsFreeSpace = std::move(machine.modelsFreeSpace);
    environment.m_modelDownloadHost = std::move(machine.modelDownloadHost);
    environment.m_offlineModels = std::move(machine.offlineModels);
    // The stores come first because the saved tones are captured as a weak pointer to them in
    // `composeAIServices`. Redaction follows, so the AI step finds a redactor and does not compose
    // one itself.
    environment.composeStores();
    environment.composeRedaction();
    environment.composeAIServices(std::move(machine.chatEndpoints));
    environment.composeIndexing();
    // Questions are searched where the indexing writes, with vectors from the brain's own
    // embedding service, as its chunks' were, and as wide as the indexing stored them.
    environment.composeRetrieval(environment.savedConnectionEmbedder(), environment.indexing->hub->services().sessions,
        environment.ensureBrainPaths()->getBrainsDirectory(), std::move(machine.rerankGateway));
    // After the retrieval, as it requires `brainContext`, and after the indexing, as it locks
    // brains through that hub.
    environment.composeAIEntries();
    environment.composeSpeech(std::move(machine.speechModelFolder), std::move(machine.speechModelSource),
        std::move(machine.speechModels), machine.speechThreads);
    return environment;
}

// The stored settings come first, and a results page given by the machine replaces theirs. An
// invalid or empty address leaves the stored or default page alone.
WebSearchSettings AppEnvironment::webSearchSettingsOf(const KeyValueStore* defaults, const QUrl& resultsPage)
{
    WebSearchSettings settings = WebSearchSettings::fromSettings(defaults);
    if (resultsPage.isValid() && !resultsPage.isEmpty()) {
        settings.resultsPage = resultsPage;
    }
    return settings;
}

WebSearchSettings AppEnvironment::webSearchSettings() const
{
    return webSearchSettingsOf(defaults.get(), webSearchResultsPage);
}

AppEnvironment AppEnvironment::makeDefault()
{
    return compose(thisMachine());
}

// Keeps a hub that the machine supplied and otherwise makes one on the first call. Callers share
// the result, so the indexing and the searches agree on where the brains are.
std::shared_ptr<FilePathHub> AppEnvironment::ensureBrainPaths()
{
    if (!brainPaths) {
        std::shared_ptr<UserDefaults> settings = defaults;
        // Handed over as a function, so the choice of folder is not fixed when the hub is made. It
        // reads the same "brainStorage" setting as the stores, which keeps the two on the same
        // choice.
        brainPaths = std::make_shared<FilePathHub>(FilePathHub::defaultLocations(
            [settings] { return settings && settings->boolValue(QStringLiteral("brainStorage")); }));
    }
    return brainPaths;
}

// Empty arguments mean the usual values: the "AudioModels" folder under the storage directory, the
// catalogue's own download address and the shipped list of models. `defaults` is dereferenced, so
// it must be set.
void AppEnvironment::composeSpeech(
    QString modelFolder, QUrl modelSource, QList<SpeechModelEntry> entries, int engineThreads)
{
    if (modelFolder.isEmpty()) {
        modelFolder = getStorageDirectory() + QStringLiteral("/AudioModels");
    }
    speechLane = std::make_shared<SerialLane>();
    // The catalogue receives the platform's original recognizer here, before that member is
    // replaced by the catalogue's engine below. Swapping the two steps would dereference a
    // catalogue that does not exist yet.
    speechModels = std::make_shared<SpeechModelCatalogue>(*defaults, modelFolder,
        modelSource.isEmpty() ? SpeechModelCatalogue::defaultBaseUrl() : std::move(modelSource),
        platform.speechRecognizer, entries.isEmpty() ? shippedSpeechModels() : std::move(entries));
    speechModels->setEngineThreads(engineThreads);
    speechModels->deleteRepeatedLargeModel();
    // Dictation, dropped files and a brain's recordings all hear through the catalogue's engine.
    platform.speechRecognizer = speechModels->engine();
    // Weak, so the transcriber's check does not keep the catalogue alive. With the catalogue gone
    // the check reports no problem.
    std::weak_ptr<SpeechModelCatalogue> models = speechModels;
    // Built after the recognizer was replaced, so it gets the catalogue's engine and not the
    // original one. It also shares `speechLane`, the lane the windows reach through the delegate,
    // so files and other speech work can take turns.
    fileTranscriber = std::make_shared<FileTranscriber>(
        platform.audioDecoder, platform.speechRecognizer, speechLane, [models]() -> std::optional<AppError> {
            if (const auto catalogue = models.lock()) {
                return catalogue->chosenModelProblem();
            }
            return std::nullopt;
        });
}

// Collects what the document parsers need from the platform. Alerts are passed as a raw pointer
// and must outlive the parsers. `speechLanguage` is kept as a function so that the language can be
// asked again for later files.
std::shared_ptr<ParserDispatch> AppEnvironment::makeParsers(const PlatformServices& platform,
    const UserDefaults* defaults, QString pdfPageReader, std::shared_ptr<HeadlessPageFetcher> pages,
    std::function<QString()> speechLanguage)
{
    ParserServices services;
    services.speechLanguage = std::move(speechLanguage);
    services.recognizer = platform.textRecognizer;
    services.speech = platform.speech;
    services.alerts = platform.alerts.get();
    services.pdfPageReader = std::move(pdfPageReader);
    services.web.http = makeHttp(platform);
    // Without a page fetcher from the machine, pages are fetched directly, so this field is not
    // left null.
    services.web.pages = pages ? std::move(pages) : std::make_shared<DirectPageFetcher>();
    services.web.secrets = platform.secrets;
    services.web.alerts = platform.alerts.get();
    // Local hosts the user typed in the settings; a brain's own addresses are allowed per batch.
    services.web.typedHosts = WebSearchSettings::fromSettings(defaults).userTypedHosts;
    return std::make_shared<ParserDispatch>(std::move(services));
}

// Works on this environment by reference through a temporary helper. `compose` dereferences
// `indexing->hub` straight afterwards, so this step has to leave both set.
void AppEnvironment::composeIndexing()
{
    IndexingComposition(*this).compose();
}

// Gives the retrieval its embedder for questions. `compose` asks for it after the indexing step,
// so that questions and chunks go through the same saved connections.
std::shared_ptr<SavedConnectionEmbedder> AppEnvironment::savedConnectionEmbedder()
{
    return IndexingComposition(*this).savedConnectionEmbedder();
}

// Gives the function that prepares texts for embedding. `composeRetrieval` stores the result in a
// closure that runs long after this call, once per question.
IndexingSessions::SentTexts AppEnvironment::sentEmbeddingTexts()
{
    return IndexingComposition(*this).sentEmbeddingTexts();
}

} // namespace corvane
