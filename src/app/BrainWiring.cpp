#include "app/BrainWiring.h"
#include "app/AppEnvironment.h"
#include "app/AppOnboardingBrain.h"
#include "app/CompositionSteps.h"
#include "app/LinkOpener.h"
#include "app/WritingCommands.h"

#include "ai/engine/BrainNotes.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/offline/OfflineRuntime.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainViewModel.h"
#include "brain/StorageFolders.h"
#include "brain/indexing/FilePathHub.h"
#include "engagement/EngagementNotifications.h"
#include "engagement/StoreBrainEngagementLookup.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "ingest/web/PageFetching.h"
#include "ingest/web/SiteCrawler.h"
#include "ingest/web/Sitemaps.h"
#include "integrations/autosync/AutoSyncService.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/FileManager.h"
#include "platform/LocalNotifications.h"
#include "platform/SecretStore.h"
#include "process/DynamicMenus.h"
#include "process/Notifications.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionStats.h"
#include "store/ObjectStore.h"
#include "store/SnippetsManager.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"

#include <QFileInfo>
#include <QPointer>

namespace corvane {

namespace brain_wiring_detail {

QCoro::Task<WebPageMeta> fetchPageMeta(WebServices web, QString address)
{
    PageFetching fetching(web);
    // The address the user typed to add to a brain.
    fetching.allowHostOf(address);
    auto reading = fetching.getURLMeta(std::move(address));
    co_return co_await std::move(reading);
}

// One page, no deeper: the crawler lists its same-site links after it.
QCoro::Task<QStringList> fetchChildLinks(WebServices web, QString address)
{
    SiteCrawler crawler(web);
    auto crawling = crawler.findUrlsRecurse(std::move(address), 0, 0);
    co_await std::move(crawling);
    co_return crawler.getMasterUrls();
}

// The pages a site's sitemaps list, for the address the user typed.
QCoro::Task<Result<QStringList>> fetchSitemapPages(WebServices web, QString address)
{
    Sitemaps sitemaps(std::move(web));
    auto reading = sitemaps.fetchSitemapURLs(std::move(address));
    co_return co_await std::move(reading);
}

} // namespace brain_wiring_detail

BrainWiring::BrainWiring(BrainWiringServices services, WritingCommands& menus,
    std::shared_ptr<VisibleModelStore> visibleModels, std::shared_ptr<OfflineModelReadiness> offlineOffers,
    const LinkOpener& links)
    : m_services(std::move(services))
    , m_menus(menus)
    , m_visibleModels(std::move(visibleModels))
    , m_offlineOffers(std::move(offlineOffers))
    , m_links(links)
{ }

BrainWiring::~BrainWiring() = default;

void BrainWiring::makeBrains(BrainViewModelServices controller, ObjectStore& main,
    std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<IntegrationSources> sources, OfflineRuntime& offline,
    std::shared_ptr<ArcQuestionGenerator> questions)
{
    m_snippets = std::make_unique<SnippetsManager>(main);
    m_snippets->snippetsFetch();
    makeBrainController(
        std::move(controller), main, std::move(indexing), std::move(sources), offline, std::move(questions));
}

void BrainWiring::makeBrainController(BrainViewModelServices services, ObjectStore& main,
    std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<IntegrationSources> sources, OfflineRuntime& offline,
    std::shared_ptr<ArcQuestionGenerator> questions)
{
    services.questions = std::move(questions);
    m_questions = services.questions;
    m_brains = std::make_unique<BrainViewModel>(std::move(services));
    AutoSyncService::Services sync;
    sync.store = &main;
    sync.indexing = std::move(indexing);
    sync.listing = std::make_shared<DiskFolderListing>(std::make_shared<UnavailableNotesSource>(), std::move(sources));
    m_autoSyncRun = std::make_unique<AutoSyncService>(std::move(sync));
    // Banners of on-device model downloads show on every brain surface.
    m_brains->setupOfflineModelDownloadObservers(offline.downloads.get());
}

void BrainWiring::indexNote(const QUuid& brainId, const QString& notePath)
{
    if (m_brains) {
        detach(composition_steps::indexNotesInto(
                   QPointer<BrainViewModel>(m_brains.get()), brainId, QStringList { notePath }),
            QStringLiteral("Indexing a note"));
    }
}

void BrainWiring::startAutoSync()
{
    if (m_autoSyncRun) {
        m_autoSyncRun->start();
    }
}

BrainViewModelServices BrainWiring::brainControllerServices()
{
    const BrainWiringServices& e = m_services;
    return brainControllerServices(*e.stores, *e.brainPaths, e.indexing, e.piiRedactor, e.redactionStats,
        e.redactionBrains, e.sharedProviders, e.http, e.synced, e.defaults, e.fileChooser, *e.secrets);
}

BrainViewModelServices BrainWiring::brainControllerServices(StoreStacks& stores, const FilePathHub& paths,
    std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<PIIRedactor> redactor,
    std::shared_ptr<RedactionStatsManager> stats, std::shared_ptr<BrainDirectorySnapshot> redactionBrains,
    std::shared_ptr<SharedProviders> shared, std::shared_ptr<HttpClient> http,
    std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<UserDefaults> defaults,
    std::shared_ptr<FileChooser> chooser, SecretStore& secrets)
{
    BrainViewModelServices services;
    services.store = &stores.main();
    services.chatStore = &stores.chat();
    services.brainsDirectory = paths.getBrainsDirectory();
    // New brains start with full-text search only; an embedding model is the user's later choice.
    services.embeddingModel = { QStringLiteral("OpenAI"), modelPreference::bm25ModelId };
    QPointer<BrainWiring> self(this);
    // The example brain's and the onboarding's controllers can upload before the launch has made
    // the notices: the permission is then asked at the next upload.
    services.filesUploadStarted = [self] {
        if (self && self->brainNotices()) {
            detach(self->brainNotices()->requestPermissionOnFirstUpload(), QStringLiteral("Notification permission"));
        }
    };
    services.indexing = std::move(indexing);
    services.forgetEntityMap = [redactor = std::move(redactor)](const QString& brainId) {
        redactor->forgetBrain(brainId);
    };
    services.forgetStatistics = [stats = std::move(stats)](const QUuid& brainId) {
        return stats->forget(brainId);
    };
    services.openUrl = [links = &m_links](const QUrl& url) {
        return links->open(url);
    };
    services.revealPath = [this](const QString& path) {
        // Without a file manager that answers, the file's folder opens instead.
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
        return revealInFileManager(path, this, [links = &m_links, folder] { links->open(folder); });
    };
    services.redactionBrains = std::move(redactionBrains);
    services.modelLists = composition_steps::pickerModelSources(std::move(shared), m_visibleModels);
    WebServices web;
    web.http = std::move(http);
    services.pageMeta = [web](QString address) {
        return brain_wiring_detail::fetchPageMeta(web, std::move(address));
    };
    services.childLinks = [web](QString address) {
        return brain_wiring_detail::fetchChildLinks(web, std::move(address));
    };
    services.sitemapURLs = [web](QString address) {
        return brain_wiring_detail::fetchSitemapPages(web, std::move(address));
    };
    services.featureModel = [synced = std::move(synced), defaults = std::move(defaults)](const QString& feature) {
        FeatureModelStorage storage(*synced, defaults.get(), isTovalo());
        return storage.getSelection(feature);
    };
    services.fileChooser = std::move(chooser);
    services.secrets = &secrets;
    services.openBrainChat = [this](const QString& brainName) {
        Q_EMIT brainChatRequested(brainName, QUuid());
    };
    services.questions = m_questions;
    // The menus are made right after the program's controller, over the same main store; the
    // example brain's and the onboarding's controllers may save before that.
    services.buildBrains = [this] {
        if (m_menus.dynamicMenus()) {
            m_menus.dynamicMenus()->buildBrains();
        }
    };
    return services;
}

chat::QuestionSources BrainWiring::suggestedQuestionSources() const
{
    chat::QuestionSources sources;
    sources.userRole = m_services.defaults->stringValue(QStringLiteral("userRole"));
    std::weak_ptr<ArcQuestionGenerator> questions = m_questions;
    QPointer<BrainViewModel> brains = m_brains.get();
    sources.cachedQuestions
        = [questions, brains](const QString& brainName) -> std::optional<QList<chat::SuggestedQuestion>> {
        const std::shared_ptr<ArcQuestionGenerator> generator = questions.lock();
        if (!generator || !brains) {
            return std::nullopt;
        }
        for (const BrainItemNew& brain : brains->brain.get()) {
            if (brain.name == brainName && brain.brainId) {
                std::optional<QList<GeneratedQuestion>> cached
                    = generator->getCachedQuestions(*brain.brainId, brainName);
                if (!cached) {
                    return std::nullopt;
                }
                QList<chat::SuggestedQuestion> shown;
                for (const GeneratedQuestion& question : *cached) {
                    shown.append({ question.title, question.subtitle });
                }
                return shown;
            }
        }
        return std::nullopt;
    };
    return sources;
}

std::shared_ptr<ArcQuestionGenerator> BrainWiring::makeQuestionGenerator(std::shared_ptr<UserDefaults> defaults,
    std::shared_ptr<SyncedKeyValueStore> synced, const FilePathHub& paths, std::shared_ptr<Analytics> analytics,
    std::shared_ptr<AIProviderFactory> factory)
{
    ArcQuestionGeneratorServices services;
    services.defaults = defaults;
    services.brainsDirectory = paths.getBrainsDirectory();
    services.analytics = std::move(analytics);
    services.makeProvider
        = [factory = std::move(factory)](ModelPreference model, QString systemPrompt, double temperature) {
              return factory->createAIProvider(std::move(model), std::move(systemPrompt), temperature);
          };
    services.defaultChatModel = [synced = std::move(synced), defaults] {
        FeatureModelStorage storage(*synced, defaults.get(), isTovalo());
        const ModelPreference chosen = storage.getDefaultChatModel();
        return chosen.model.isEmpty() || chosen.provider.isEmpty() ? storage.getDefaultModelPreference() : chosen;
    };
    return std::make_shared<ArcQuestionGenerator>(std::move(services));
}

BrainSettingsServices BrainWiring::brainSettingsServices()
{
    BrainSettingsServices services;
    services.brains = m_brains.get();
    services.store = &m_services.stores->main();
    services.brainsDirectory = m_services.brainPaths->getBrainsDirectory();
    services.engineFor = [synced = m_services.synced, defaults = m_services.defaults](const QString& feature) {
        FeatureModelStorage models(*synced, defaults.get(), isTovalo());
        return models.getSelection(feature).value_or(ModelPreference());
    };
    services.globalRedactionEnabled = [redaction = m_services.redactionSettings] {
        return redaction->readEnabled();
    };
    services.offlineEngineInstalled = [shared = m_services.sharedProviders] {
        return shared->modelListSources().offlineCorvaneAllowed;
    };
    services.openFolder = [links = &m_links](const QString& folder) {
        return links->open(QUrl::fromLocalFile(folder));
    };
    std::weak_ptr<OfflineRuntime> runtime = m_services.offline.shared();
    services.recommendedOfflineChatModel = [runtime]() -> std::optional<QString> {
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        if (!held) {
            return std::nullopt;
        }
        const std::optional<OfflineModel> recommended = held->states->recommendedOfflineChatModel();
        return recommended ? std::optional<QString>(recommended->id) : std::nullopt;
    };
    services.offlineReadiness = m_offlineOffers;
    services.storeEdition = isTovalo();
    return services;
}

void BrainWiring::addTextToBrain(
    const QString& brainName, const QString& text, const QString& appId, const QString& url, const QString& windowTitle)
{
    const QString brains = getDocumentsDirectory(*m_services.defaults, m_services.cloudFolder);
    const QDateTime now = m_services.clock->now();
    const Result<QString> note
        = createNote(NoteContent { text, appId, brainName, windowTitle, url }, brains, now.toLocalTime());
    if (!note) {
        print("Error writing markdown file: ", note.error());
    }
    Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, m_services.stores->main().viewContext());
    if (note && brain && brain->has_value() && !(*brain)->sharedByOther) {
        Q_EMIT noteReadyForIndexing((*brain)->objectId, note.value());
        return;
    }
    m_services.alerts->showError(QStringLiteral("Brain error"), QStringLiteral("Can't add files to this brain."));
}

void BrainWiring::makeBrainNotices(std::shared_ptr<UserDefaults> defaults,
    std::shared_ptr<LocalNotifications> notifications, std::shared_ptr<Clock> clock, StoreStacks& stores,
    AlertService& alerts, NotificationResponder& responder)
{
    notifications->registerCategory(
        { engagement::zariDeruz::rawValue(engagement::ZariDeruzNotificationType::indexingComplete),
            { { engagement::zariDeruz::openBrainAction, QStringLiteral("Open Duzev Arizi") } } });
    notifications->registerCategory(
        { engagement::zariDeruz::rawValue(engagement::ZariDeruzNotificationType::engagementReminder),
            { { engagement::zariDeruz::chatNowAction, QStringLiteral("Chat Now") } } });
    m_brainNotices
        = std::make_unique<engagement::EngagementNotifications>(std::move(defaults), notifications, std::move(clock),
            std::make_shared<StoreBrainEngagementLookup>(
                [held = &stores] { return &held->main(); }, [held = &stores] { return &held->chat(); }));
    engagement::EngagementNotifications* notices = m_brainNotices.get();
    notices->setAlerts(&alerts);
    responder.setEngagementHandler([notices](const QString& requestId, const QString& actionId) {
        return notices->handleResponse(requestId, actionId);
    });
    // A click names the brain by id, and the window opens that brain, under the name it has now.
    connect(notices, &engagement::EngagementNotifications::brainChatRequested, this,
        [this, held = &stores](const QUuid& brainId) {
            FetchRequest byId;
            byId.predicate = Predicate::equals(QStringLiteral("brainId"), brainId);
            byId.limit = 1;
            Result<QList<BrainItemNew>> found = held->main().viewContext().fetch<BrainItemNew>(byId);
            const QString name = found && !found->isEmpty() ? found->first().name.value_or(QString()) : QString();
            if (name.isEmpty()) {
                Q_EMIT mainWindowRequested(QStringLiteral("dashboard"));
            } else {
                Q_EMIT brainChatRequested(name, brainId);
            }
        });
}

void BrainWiring::noticeIndexingEnded(const IndexingRunEnd& end)
{
    // A run can end before the launch has made the notices (the example brain's job). Only a run
    // that indexed what it was given says the brain is ready; a failed one has told its failure.
    const QUuid brainId = QUuid::fromString(end.brainId);
    if (!m_brainNotices || !end.succeeded() || brainId.isNull()) {
        return;
    }
    // By id: two brains may share a name. The brains as the window last listed them answer from
    // memory; the store is read only for a brain they do not hold yet.
    for (const BrainRedactionEntry& listed : m_services.redactionBrains->brains()) {
        if (listed.brainId == brainId) {
            m_brainNotices->notifyIndexingComplete(
                brainId, listed.name.isEmpty() ? end.brainName : listed.name, end.ran->indexed);
            return;
        }
    }
    FetchRequest byId;
    byId.predicate = Predicate::equals(QStringLiteral("brainId"), brainId);
    byId.limit = 1;
    Result<QList<BrainItemNew>> found = m_services.stores->main().viewContext().fetch<BrainItemNew>(byId);
    if (!found || found->isEmpty()) {
        return;
    }
    m_brainNotices->notifyIndexingComplete(brainId, found->first().name.value_or(end.brainName), end.ran->indexed);
}

std::unique_ptr<onboarding::OnboardingBrainBackend> BrainWiring::makeOnboardingBrain()
{
    onboarding::StoreOnboardingBrainServices services;
    // The onboarding makes its brain's suggested questions itself, and only once the user chose on
    // the privacy-mode page that they may be made by the cloud: its indexing runs ask for none.
    BrainViewModelServices controllerServices = brainControllerServices();
    controllerServices.questions.reset();
    // The onboarding's runs are announced on its own pages, not by a notification: asking here
    // to notify "once the indexing completes" would ask about a run that has ended by the time
    // the question is read. The first files added outside the onboarding ask instead.
    controllerServices.filesUploadStarted = nullptr;
    services.controller = std::make_shared<BrainViewModel>(std::move(controllerServices));
    services.store = &m_services.stores->main();
    services.brainsDirectory = m_services.brainPaths->getBrainsDirectory();
    services.dataFolder = m_services.brainPaths->getAppDirectory();
    services.hub = m_services.indexing->hub;
    services.context = m_services.brainContext;
    services.questions = m_questions;
    services.chooser = m_services.fileChooser;
    return std::make_unique<AppOnboardingBrain>(std::move(services), m_services.indexingProgress);
}

} // namespace corvane
