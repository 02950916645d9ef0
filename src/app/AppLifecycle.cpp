#include "app/AppLifecycle.h"
#include "app/AppDelegate.h"
#include "app/BrainWiring.h"
#include "app/ChatWiring.h"
#include "app/CompositionSteps.h"
#include "app/HotKeyWiring.h"
#include "app/PreferenceCommands.h"
#include "app/WorkflowWiring.h"

#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/provider/DynamicAIVM.h"
#include "ai/provider/ProviderRedactor.h"
#include "ai/settings/LaunchSettings.h"
#include "assistant/AssistantPromptStore.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexedMarkRepair.h"
#include "brain/indexing/IndexingHub.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "desktop/HotKeys.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "integrations/IntegrationRegistry.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/CrashReporter.h"
#include "platform/SecretStore.h"
#include "process/AppState.h"
#include "process/InstallationIds.h"
#include "process/LaunchJobs.h"
#include "process/Notifications.h"
#include "process/Presets.h"
#include "process/UpdateChecks.h"
#include "redaction/DataSensitivity.h"
#include "store/CoreDataManualMigration.h"
#include "store/Entities.h"
#include "store/IntegrationTokens.h"
#include "store/MigrationHub.h"
#include "store/ObjectStore.h"
#include "store/OneTimeDataLoad.h"
#include "store/PListManager.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace corvane {

namespace lifecycle_detail {

/// The embedding models the brains were given, one entry per brain.
QList<ModelPreference> brainEmbedders(StoreContext& context)
{
    QList<ModelPreference> embedders;
    if (Result<QList<BrainItemNew>> brains = context.fetch<BrainItemNew>(); brains) {
        for (const BrainItemNew& brain : *brains) {
            embedders.append(ModelPreference { brain.provider.value_or(QString()), brain.model.value_or(QString()) });
        }
    }
    return embedders;
}

/// The adapters are held by the tasks weakly only, so a program that goes ends them at their next
/// step, as `SharedProviders::boot` promises.
QCoro::Task<void> bootThenLearnWidths(std::weak_ptr<SharedProviders> weak, QList<ModelPreference> embedders)
{
    auto booting = [&weak] {
        const std::shared_ptr<SharedProviders> shared = weak.lock();
        return shared ? shared->boot() : composition_steps::nothingToDo();
    }();
    co_await std::move(booting);
    auto learning = [&weak, &embedders] {
        const std::shared_ptr<SharedProviders> shared = weak.lock();
        return shared ? shared->learnEmbeddingWidths(std::move(embedders)) : composition_steps::nothingToDo();
    }();
    co_await std::move(learning);
}

} // namespace lifecycle_detail

namespace {
// The launch's provider checks read the keys, so they wait for the keys to reach the secret store.
QCoro::Task<void> prepareSettingsThenCheckProviders(
    ApiKeyStores stores, bool tovaloEdition, QPointer<ProviderHealth> health)
{
    auto preparing = launchSettings::prepareAtLaunch(std::move(stores), tovaloEdition);
    co_await std::move(preparing);
    if (!health) {
        co_return;
    }
    auto checking = health->checkEmbeddingProvidersAtLaunch();
    co_await std::move(checking);
}

QCoro::Task<void> checkBrainMigrationNotice(
    QPointer<AppLifecycle> delegate, std::shared_ptr<MigrationHub> hub, std::shared_ptr<UserDefaults> defaults)
{
    auto asking = hub->needBrainMigrationAlert();
    const bool needed = co_await std::move(asking);
    if (!delegate) {
        co_return;
    }
    static const QString shownKey = QStringLiteral("modernErrorWindowViewShowed");
    if (needed && !defaults->contains(shownKey)) {
        defaults->setValue(shownKey, true);
        Q_EMIT delegate->brainMigrationNoticeNeeded();
    } else {
        delegate->scheduleLaunchWindow();
    }
    delegate->jobFinished();
}

QCoro::Task<void> migrateBrainFoldersThenRunLaterJobs(QPointer<AppLifecycle> delegate,
    std::shared_ptr<MigrationHub> hub, std::shared_ptr<UserDefaults> defaults, MigrationHub::AppContainerPaths paths,
    bool backfill)
{
    // However the migration ends, the jobs after it run: a run that stopped is retried at the next
    // launch. What stopped it is not logged, as its text may name the user's folders.
    try {
        auto migrating = hub->doAppContainerMigration(std::move(defaults), std::move(paths));
        co_await std::move(migrating);
    } catch (...) {
        print("The brain folder migration stopped; it runs again at the next launch");
    }
    if (!delegate) {
        co_return;
    }
    delegate->runJobsAfterBrainMigration(backfill);
    delegate->jobFinished();
}

// Either may be absent; the repair waits for the back-fill, as both save the same records.
QCoro::Task<void> runBackfill(QPointer<AppLifecycle> delegate, std::shared_ptr<CoreDataManualMigration> backfill,
    std::shared_ptr<IndexedMarkRepair> markRepair)
{
    if (backfill) {
        auto running = backfill->doCoreDataMigrationForIsFullyLoadedAsync();
        co_await std::move(running);
        if (!delegate) {
            co_return;
        }
        // Closed whatever the back-fill answered: its flag is set, so it does not run again.
        Q_EMIT delegate->progressLoaderClosed();
    }
    if (markRepair) {
        auto repairing = markRepair->runOnce();
        co_await std::move(repairing);
        if (!delegate) {
            co_return;
        }
    }
    delegate->jobFinished();
}

QCoro::Task<bool> installDefaultWorkflows(std::shared_ptr<WorkflowStorage> workflows)
{
    if (!workflows) {
        co_return false;
    }
    QFile resource(QStringLiteral(":/workflows/AgentWorkflowsDefault.json"));
    if (!resource.open(QIODevice::ReadOnly)) {
        co_return false;
    }
    auto loading = loadDefaultWorkflows(workflows, resource.readAll());
    co_return co_await std::move(loading);
}

// Without a workflow store (the main store did not open) the load reports "not done", so it is
// not recorded and runs again at the next launch.
QCoro::Task<void> runInitialDataLoad(QPointer<AppLifecycle> delegate, std::shared_ptr<SyncedKeyValueStore> synced,
    std::shared_ptr<WorkflowStorage> workflows)
{
    DataLoadManager manager(*synced, [workflows] { return installDefaultWorkflows(workflows); });
    auto loading = manager.runInitialDataLoad();
    co_await std::move(loading);
    if (delegate) {
        delegate->jobFinished();
    }
}

QCoro::Task<void> moveTokens(QPointer<AppLifecycle> delegate, ObjectStore* main, std::shared_ptr<SecretStore> secrets)
{
    auto moving = moveIntegrationTokensToSecretStore(*main, *secrets);
    Result<int> moved = co_await std::move(moving);
    if (!moved) {
        print("Integration tokens stay where they were: ", moved.error());
    }
    if (delegate) {
        delegate->jobFinished();
    }
}

} // namespace

AppLifecycle::AppLifecycle(AppLifecycleServices services, AppLifecycleParts parts)
    : m_services(std::move(services))
    , m_parts(parts)
{ }

AppLifecycle::~AppLifecycle() = default;

void AppLifecycle::applicationDidFinishLaunching(bool paletteWired)
{
    if (m_launched) {
        return;
    }
    m_launched = true;
    // A first launch sets some forty settings before its first window shows, each a rewrite of its
    // file flushed to the disk: they are written together, one file each, as the launch's steps end.
    const KeyValueStore::SaveTogether settingsTogether(*m_services.defaults);
    const KeyValueStore::SaveTogether syncedTogether(*m_services.synced);
    // The switch is decided once per launch; changing the setting takes effect at the next one.
    applyTraceSwitch(m_services.defaults->stringValue(AppDelegate::traceSwitchKey));
    // The detector builds its patterns and word lists once, for a fifth of a second: on a worker from the start, so
    // the first question sent finds them built rather than waiting for them.
    prepareRedactor(m_services.redactor.shared());
    // A level chosen on another machine follows while the program runs; one chosen while it was
    // closed is taken over on the next turn, once the synced store has read the file again.
    m_parts.sensitivity.registerForExternalChanges();
    m_services.synced->synchronize();
    QTimer::singleShot(
        0, &m_parts.sensitivity, [sensitivity = &m_parts.sensitivity] { sensitivity->syncFromExternal(); });
    registerIndexingServices();
    const bool firstRun = !m_services.defaults->contains(QStringLiteral("alreadyInstalled"));
    if (!firstRun) {
        // Users who had the program before meet the assistant once too.
        assistant::AssistantWelcomeCopy::armIntroForExistingUserIfNeeded(*m_services.defaults);
    }
    // Before the first request or event that carries them.
    ensureInstallationIds(
        *m_services.defaults, *m_services.synced, CorvaneAIProvider::uniqueKeyEntry, m_services.clock->now());
    // Keys that earlier versions kept in clear move into the secret store before anything asks for them.
    const ApiKeyStores keyStores { m_services.secrets, m_services.defaults, m_services.synced };
    detach(prepareSettingsThenCheckProviders(keyStores, isTovalo(), m_services.providerHealth.get()),
        QStringLiteral("Settings at launch"));
    // The adapters read their model lists from the catalogue, so they are set up after every
    // attempt to fetch it (successful or not), and once at launch without one.
    // Then the local servers the brains embed with are asked for their models' widths, which
    // their questions are embedded at.
    // A message sent before the catalogue has answered waits for the adapters as one sent while
    // they are set up does, rather than being told that no model is set up.
    m_services.sharedProviders->expectBoot();
    std::function<void()> bootAdapters = [weak = std::weak_ptr<SharedProviders>(m_services.sharedProviders.shared()),
                                             self = QPointer<AppLifecycle>(this), stores = m_services.stores.get()] {
        if (weak.expired() || !self) {
            return;
        }
        detach(
            lifecycle_detail::bootThenLearnWidths(weak, lifecycle_detail::brainEmbedders(stores->main().viewContext())),
            QStringLiteral("Adapters set up"));
    };
    detach(DynamicAIVM::fetchProviderDetails(m_services.modelCatalogue, m_services.http.get(),
               DynamicAIVM::catalogueAddress(*m_services.defaults), bootAdapters),
        QStringLiteral("Model catalogue"));
    refreshAssistantPrompts();
    {
        FeatureModelStorage storage(*m_services.synced, m_services.defaults.get(), isTovalo());
        const modelMigrations::Stores stores { &storage, m_services.defaults.get(), nullptr, isTovalo() };
        modelMigrations::runAtLaunch(stores);
        storage.validateAndResetIfNeeded();
        modelMigrations::initializeModels(stores);
    }
    m_services.offline->runAtLaunch();
    runStoreLaunchJobs(firstRun);
    // One malformed built-in preset is skipped by the loader; a missing resource leaves the list
    // empty and the launch goes on, since nothing below depends on presets.
    if (std::optional<QList<Preset>> presets = loadPresetJson(QStringLiteral("presetsData"))) {
        m_parts.state.presets = std::move(*presets);
    } else {
        print(QStringLiteral("The built-in presets could not be loaded"));
    }
    indexPresets();
    m_parts.hotKeys.setupHotKeys(paletteWired);
    startPeriodicWork();
    setCrashReportUser();
    m_parts.hotKeys.trackFrontApplication();
    Q_EMIT didFinishLaunching();
}

void AppLifecycle::indexPresets()
{
    if (!m_services.searchIndex) {
        return;
    }
    QList<PresetData> custom;
    if (ObjectStore& main = m_services.stores->main(); main.isLoaded()) {
        if (Result<QList<PresetData>> stored = main.viewContext().fetch<PresetData>()) {
            custom = *stored;
        } else {
            print("The presets for the desktop search could not be read: ", stored.error());
        }
    }
    indexPresetsData(*m_services.searchIndex, m_parts.state.presets, custom);
}

void AppLifecycle::refreshAssistantPrompts()
{
    // Once per launch, no retry: the local copy (or the built-in texts) serve until the next one.
    assistant::AssistantPromptStore::RefreshOptions options;
    QUrl host = m_services.assistantPromptsHost;
    if (host.isValid() && !host.isEmpty()) {
        options.allowLoopbackHttp = true;
    } else {
        host = QUrl(m_services.defaults->stringValue(AppDelegate::assistantPromptsHostKey), QUrl::StrictMode);
    }
    if (!host.isValid() || host.host().isEmpty()) {
        return;
    }
    detach(assistant::AssistantPromptStore::refreshFromRemote(m_services.http,
               assistant::AssistantPromptStore::cacheBustedRemoteURL(host),
               assistant::AssistantPromptStore::defaultFilePath(), options),
        QStringLiteral("Assistant prompts"));
}

void AppLifecycle::followOwnNamesForRedaction()
{
    // The names the user gave snippets, tones and workflows are theirs to call things by: a question that names one
    // says it to the model, which has no other way to tell the program which one is meant.
    const auto refresh = [this] {
        QStringList workflows;
        if (WorkflowViewModel* models = m_parts.workflows.workflows()) {
            for (const Workflow& workflow : models->workflows()) {
                workflows.append(workflow.name);
            }
        }
        m_services.redactionBrains->setOwnNames(launchJobs::ownNamesForRedaction(m_services.stores->main(), workflows));
    };
    refresh();
    connect(&m_services.stores->main(), &ObjectStore::didSave, this, [refresh](const StoreChanges& changes) {
        if (changes.entities.contains(QLatin1String(SnippetItem::entityName))
            || changes.entities.contains(QLatin1String(ToneItem::entityName))) {
            refresh();
        }
    });
    if (WorkflowViewModel* models = m_parts.workflows.workflows()) {
        connect(models, &WorkflowViewModel::changed, this, refresh);
    }
}

void AppLifecycle::runStoreLaunchJobs(bool firstRun)
{
    const std::shared_ptr<UserDefaults> defaults = m_services.defaults;
    installUsageLog(std::make_shared<UsageLog>([defaults] { return launchJobs::usageEventsAllowed(*defaults); },
        [analytics = m_services.analytics](
            const QString& name, const UsageProperties& properties) { analytics->send(name, properties); }));
    m_parts.preferences.identifyInstallation();
    ObjectStore& main = m_services.stores->main();
    m_services.redactionBrains->setBrains(launchJobs::redactionEntries(main));
    followOwnNamesForRedaction();
    if (Result<void> read = m_services.fileModifications->read(); !read) {
        print("The file-modification list could not be read: ", read.error());
    }
    // Everything below reads or rewrites the main store; a store that did not open has told the
    // user already, and its jobs run at the next launch.
    if (!main.isLoaded()) {
        Q_EMIT launchJobsFinished();
        return;
    }
    // Held while the jobs start: a job whose worker is done before it is awaited ends at once, and
    // must not announce the end of them all before the later ones are counted.
    ++m_pendingJobs;

    if (firstRun) {
        defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        trackLog(QStringLiteral("Onboarding.First"));
        Q_EMIT onboardingRequested();
    } else {
        ++m_pendingJobs;
        detach(checkBrainMigrationNotice(this, std::make_shared<MigrationHub>(main), defaults),
            QStringLiteral("Brain migration notice"));
    }

    // The back-fill's progress shows from here: the brain-folder migration before it may take a
    // while too, and the window says the program is busy all along.
    const bool backfill = !defaults->contains(launchJobs::fullyLoadedBackfillKey);
    if (backfill) {
        Q_EMIT progressLoaderRequested(launchJobs::backfillProgressTitle);
    }
    // Held until the migration has ended and the jobs after it have started.
    ++m_pendingJobs;
    detach(migrateBrainFoldersThenRunLaterJobs(this, std::make_shared<MigrationHub>(main), defaults,
               m_services.brainFolders.value_or(MigrationHub::AppContainerPaths::system()), backfill),
        QStringLiteral("Brain folder migration"));
    jobFinished();
}

void AppLifecycle::runJobsAfterBrainMigration(bool backfill)
{
    const std::shared_ptr<UserDefaults> defaults = m_services.defaults;
    ObjectStore& main = m_services.stores->main();
    auto markRepair = std::make_shared<IndexedMarkRepair>(main, *defaults, m_services.brainPaths->getBrainsDirectory());
    if (backfill || markRepair->isNeeded()) {
        ++m_pendingJobs;
        detach(runBackfill(this, backfill ? std::make_shared<CoreDataManualMigration>(main, *defaults) : nullptr,
                   markRepair->isNeeded() ? markRepair : nullptr),
            QStringLiteral("Fully-loaded back-fill"));
    }
    launchJobs::callWhisperModelMigration(*defaults);

    ++m_pendingJobs;
    QTimer::singleShot(m_services.initialDataLoadDelay, this, [this] {
        print("Running initial data load");
        detach(runInitialDataLoad(this, m_services.synced, m_parts.workflows.workflowStorage()),
            QStringLiteral("Initial data load"));
    });
    ++m_pendingJobs;
    detach(moveTokens(this, &main, m_services.secrets), QStringLiteral("Integration tokens"));
    // Brains made before every kind was listed gain the records they lack, once.
    if (Result<int> added = IntegrationRegistry::ensureAll(main.viewContext(), *m_services.synced); !added) {
        print("The integrations of the brains were not completed: ", added.error());
    }
    launchJobs::saveCurrentDateOnceToICloudOnly(*m_services.synced, *m_services.clock);
}

void AppLifecycle::scheduleLaunchWindow()
{
    const auto due = [this] {
        if (m_services.defaults->boolValue(QStringLiteral("canOpenCorvaneLogin"), true)) {
            Q_EMIT launchWindowDue();
        }
    };
    // The stores are open by now, which is all the window needs: a relaunch shows it at once
    // rather than after a wait the user sees as a program that did not start.
    if (m_services.launchWindowDelay <= std::chrono::milliseconds(0)) {
        due();
        return;
    }
    QTimer::singleShot(m_services.launchWindowDelay, this, due);
}

void AppLifecycle::startPeriodicWork()
{
    m_notificationResponder = std::make_unique<NotificationResponder>(m_services.notifications.get());
    m_parts.brains.makeBrainNotices(m_services.defaults, m_services.notifications, m_services.clock, *m_services.stores,
        *m_services.alerts, *m_notificationResponder);
    m_parts.preferences.scheduleAutoSync();
    // A build without a release feed (a developer's, a distribution's own package) checks no
    // release; its six-hour task still runs, for the usage profile.
    if (releaseFeed::address(*m_services.defaults).isValid()) {
        detach(m_parts.updates.callUpdate(), QStringLiteral("Update check at launch"));
    }
    m_parts.updates.startSchedule();
}

void AppLifecycle::jobFinished()
{
    if (--m_pendingJobs == 0) {
        Q_EMIT launchJobsFinished();
    }
}

void AppLifecycle::registerIndexingServices()
{
    // Both are required at construction, so every caller that resolves them finds them.
    m_parts.services.registerService<IndexingHub>(m_services.indexing->hub);
    m_parts.services.registerService<FilePathHub>(m_services.brainPaths);
}

void AppLifecycle::setCrashReportUser()
{
    if (m_services.synced->contains(AppDelegate::crashReportUserKey)) {
        return;
    }
    m_services.synced->setValue(AppDelegate::crashReportUserKey, true);
    m_services.crashReporter->setUser(
        { { QStringLiteral("anonymousId"), m_services.defaults->stringValue(anonymousIdKey) } });
}

namespace {

/// Stops the run after the batch in hand and waits until it has saved its brain and let go of the
/// lock, or until `limit` has passed.
QCoro::Task<void> endIndexingRun(std::shared_ptr<IndexingHub> hub, std::chrono::milliseconds limit)
{
    hub->pause();
    QElapsedTimer waited;
    waited.start();
    while (hub->isAcquired() && waited.elapsed() < limit.count()) {
        auto pausing = QCoro::sleepFor(std::chrono::milliseconds(20));
        co_await std::move(pausing);
    }
    if (hub->isAcquired()) {
        print("Quitting while the indexing run still saves");
    }
}

} // namespace

QCoro::Task<bool> AppLifecycle::applicationShouldTerminate(ShellHost::QuitRoad road)
{
    const std::shared_ptr<IndexingHub> hub = m_services.indexing->hub;
    const bool indexing = hub->isAcquired();
    if (road == AppDelegate::QuitRoad::sessionEnd) {
        // The session is going whatever the answer: the run saves as after a confirmed quit, or
        // the brain would keep none of what this run indexed.
        if (indexing) {
            auto ending = endIndexingRun(hub, AppDelegate::indexingStopWait);
            co_await std::move(ending);
        }
        co_return true;
    }
    if (road == AppDelegate::QuitRoad::menu && !indexing) {
        co_return true;
    }
    QPointer<AppLifecycle> self(this);
    QPointer<AlertService> alerts(m_services.alerts.get());
    auto asking = alerts->ask({ indexing ? AppDelegate::quitWhileIndexingQuestion : AppDelegate::quitQuestion,
        QString(), { QStringLiteral("Quit"), QStringLiteral("Cancel") }, AlertStyle::Warning });
    const AlertAnswer answer = co_await std::move(asking);
    if (!self || answer.index != 0) {
        co_return false;
    }
    if (indexing) {
        auto ending = endIndexingRun(hub, AppDelegate::indexingStopWait);
        co_await std::move(ending);
    }
    co_return true;
}

void AppLifecycle::applicationWillTerminate()
{
    print("applicationWillTerminate");
    // The event loop has run for the last time: an answer still arriving ends as its Stop would end
    // it, and every finished turn whose write was queued behind it is written now, before the
    // stores close, or the user would find the questions they sent gone at the next launch.
    m_parts.chat.chatSession().stopAllAnswers();
    m_parts.chat.chatThreads().ops().writeQueuedTurns();
    // A title still on its way would leave the thread "No Name" in the list until its next turn.
    m_parts.chat.chatThreads().ops().nameThreadsAwaitingTitles();
    // A run's steps wait on the hub's thread; it ends before the services it uses go. The run is
    // not saved, so the brain keeps its files as they were last saved, all three together.
    if (m_services.indexing->hub) {
        m_services.indexing->hub->endRunThread();
    }
    // The grabs die with the connection anyway; letting go first keeps the keys usable by the
    // other applications while the rest of the program shuts down.
    m_parts.keys.releaseAll();
}

} // namespace corvane
