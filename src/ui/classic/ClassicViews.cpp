/*
 * Builds the classic windows' contents from one bundle of services and adapts the main window's
 * brain controller for the brain manager. The make methods turn services into widgets and
 * callbacks; where a service checked here is absent, they pass an empty callback, or build a
 * simpler page or none. The adapter works on the brain in hand: opening one selects it, and
 * answers drawn from its rows are given only when the requested id matches that selection. The
 * settings windows share one adapter, made on first need and kept here, so this object has to
 * outlive the windows using it.
 */
#include "ui/classic/ClassicViews.h"

#include "brain/BrainViewModel.h"
#include "ui/classic/BrainManager.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/factory/FeatureModelStorage.h"
#include "brain/indexing/IndexFailures.h"
#include "desktop/ShortcutNames.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "mainwindow/InstallationMail.h"
#include "platform/Accessibility.h"
#include "platform/AlertService.h"
#include "platform/FileChooser.h"
#include "platform/SecretStore.h"
#include "prefs/PreferencesServices.h"
#include "process/AppState.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "ui/classic/CorvaneTryView.h"
#include "ui/classic/ErrorWindows.h"
#include "ui/classic/HotKeysManagement.h"
#include "ui/classic/PresetManager.h"
#include "ui/classic/SettingsView.h"
#include "ui/classic/SetupSteps.h"
#include "ui/classic/ToneView.h"
#include "ui/classic/Tutorial.h"
#include "ui/onboarding/OnboardingVideoViews.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::ui {

ClassicViews::~ClassicViews() = default;

ProgramClassicViews::ProgramClassicViews(ClassicServices services)
    : m_services(std::move(services))
{ }

ErrorView* ProgramClassicViews::makeErrorView(const QString& imageName, const QString& metaData)
{
    ErrorMends mends;
    // Without an engine both retry callbacks stay empty. With one, they hold a QPointer, so an
    // error window left open after the engine is gone finds null, reports that nothing can be
    // retried and ignores a retry.
    if (const std::shared_ptr<AIEntries>& entries = m_services.aiEntries) {
        QPointer<AIEngine> engine = &entries->engine();
        mends.canRetry = [engine] {
            return engine && engine->canRetryLastFailed();
        };
        mends.retry = [engine] {
            if (engine) {
                detach(engine->retryLastFailed(), QStringLiteral("Retry of a writing command"));
            }
        };
    }
    mends.openProviders = m_services.openAIProviders;
    return new ErrorView(
        *m_services.state, *m_services.defaults, isTovalo(), m_services.openUrl, imageName, metaData, std::move(mends));
}

ExplainView* ProgramClassicViews::makeExplainView(const QString& instruction)
{
    // Without an engine there is no one to ask again: the window opens with "Tell me more" disabled.
    const std::shared_ptr<AIEntries>& entries = m_services.aiEntries;
    return new ExplainView(*m_services.state, entries ? &entries->engine() : nullptr, instruction);
}

QWidget* ProgramClassicViews::makePresetManager()
{
    ObjectStore& store = m_services.stores->main();
    // The manager needs the context of a loaded store. Otherwise a plain label takes its place, so
    // callers must accept any QWidget here.
    if (!store.isLoaded()) {
        auto* unavailable = new QLabel(QStringLiteral("The presets cannot be read right now."));
        unavailable->setAlignment(Qt::AlignCenter);
        return unavailable;
    }
    PresetManagerServices::Fill fill;
    if (m_services.aiEntries) {
        QPointer<AIEngine> engine = &m_services.aiEntries->engine();
        std::shared_ptr<SyncedKeyValueStore> synced = m_services.synced;
        std::shared_ptr<UserDefaults> defaults = m_services.defaults;
        // This is no coroutine itself: it chooses the model at once and returns the engine's task.
        // The choice is read on each call, so a model changed while the window is open applies to
        // the next fill.
        fill = [engine, synced, defaults](QString prompt) -> QCoro::Task<Result<QString>> {
            // The chat feature's model; the edition's default when none is chosen.
            ModelPreference model = synced
                ? FeatureModelStorage(*synced, defaults.get(), isTovalo()).getDefaultChatModel()
                : ModelPreference();
            if (model.model.isEmpty()) {
                model = engine->defaultModelPreference();
            }
            return engine->getCompletionDataAsync(model, std::move(prompt), 0.2, QString(), 2500, QString());
        };
    }
    // The search index, alerts and defaults are passed as dereferenced pointers, so all three must
    // be set before a presets window is built.
    PresetManagerServices services { store.viewContext(), *m_services.searchIndex, *m_services.alerts,
        *m_services.defaults, std::move(fill), m_services.rebuildPresetsMenu, m_services.openUrl };
    return new PresetManager(std::move(services));
}

CorvaneTryView* ProgramClassicViews::makeTryView()
{
    const KeyValueStore& defaults = *m_services.defaults;
    // Strict parsing leaves a malformed setting as an invalid URL, which the compose-URL builder
    // turns into an empty one, so the Gmail button opens nothing rather than a repaired address.
    const QUrl composePage(defaults.stringValue(tryIt::composePageKey, tryIt::defaultComposePage), QUrl::StrictMode);
    // The Notes sample scripts another application; the desktop says whether it can.
    const bool notes = m_services.applicationsScriptable && m_services.applicationsScriptable();
    // The samples name the keys the hot keys bind to the palette now, a recorded combination included.
    return new CorvaneTryView(m_services.openUrl, composePage,
        installationMailContext(defaults, isTovalo()).supportAddress,
        tryIt::paletteKeysText(shortcuts::superCmdShortcut.current(defaults)), notes);
}

ProgramBrainManagerController::ProgramBrainManagerController(BrainViewModel& brains,
    std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<UserDefaults> defaults,
    std::function<void(int)> openSeries, std::function<void(const QString&, const QString&, const QString&)> openError)
    : m_brains(brains)
    , m_synced(std::move(synced))
    , m_defaults(std::move(defaults))
    , m_openSeries(std::move(openSeries))
    , m_openError(std::move(openError))
{
    // The new rows are not passed on: the signal only says that something changed, and a listener
    // can ask again through loadedSources or indexResult, which compare the id first.
    m_brains.topLevelRows().brainFilesArray.subscribe(
        this, [this](const QList<BrainFiles>&) { Q_EMIT sourcesChanged(); });
}

void ProgramBrainManagerController::open(const QUuid& objectId)
{
    // The manager edits the controller's brains: the brain it opens is the one in hand, whose
    // rows the controller loads.
    const std::optional<BrainItemNew> selected = m_brains.selectedBrain.get();
    if (!selected || selected->objectId != objectId) {
        m_brains.selectBrain(objectId);
    }
}

QStringList ProgramBrainManagerController::loadedSources(const QUuid& objectId) const
{
    const std::optional<BrainItemNew> selected = m_brains.selectedBrain.get();
    // The rows belong to the selected brain only. For another id the answer is an empty list,
    // which therefore does not prove that the brain has no sources.
    if (!selected || selected->objectId != objectId) {
        return {};
    }
    QStringList sources;
    for (const BrainFiles& row : m_brains.topLevelRows().brainFilesArray.get()) {
        if (row.path && !row.path->isEmpty()) {
            sources.append(*row.path);
        }
    }
    return sources;
}

QCoro::Task<IndexingStartOutcome> ProgramBrainManagerController::addSources(
    QUuid objectId, BrainSourceKind kind, QStringList items)
{
    open(objectId);
    const std::optional<BrainItemNew> selected = m_brains.selectedBrain.get();
    // Selecting may not bring the wanted brain in hand, for example when it was removed. The check
    // keeps the items from being added to whichever brain is selected instead.
    if (!selected || selected->objectId != objectId) {
        co_return IndexingStartOutcome::rejected(QStringLiteral("The brain is no longer there."));
    }
    if (kind == BrainSourceKind::webAddresses) {
        // Taken before the list is moved away on the next line. The first address decides the
        // domain for the whole batch; an empty list, or a first address without a scheme, gives an
        // empty domain.
        const QString mainDomain = QUrl(items.value(0)).host();
        auto adding = m_brains.webAdds().addWebAddresses(std::move(items), mainDomain);
        co_return co_await std::move(adding);
    }
    auto indexing = m_brains.startIndexing(std::move(items));
    co_return co_await std::move(indexing);
}

BrainManagerController::IndexResult ProgramBrainManagerController::indexResult(const QUuid& objectId) const
{
    IndexResult result;
    const std::optional<BrainItemNew> selected = m_brains.selectedBrain.get();
    if (!selected || selected->objectId != objectId) {
        return result;
    }
    qint64 bytes = 0;
    for (const BrainFiles& row : m_brains.topLevelRows().brainFilesArray.get()) {
        // Web pages have no file here; a file that went away counts for nothing.
        if (row.path && QFileInfo(*row.path).isFile()) {
            bytes += QFileInfo(*row.path).size();
        }
        // Errors are gathered apart from sizes, so a row without a local file, such as a web page,
        // still reports its error.
        if (row.error && !row.error->isEmpty()) {
            result.errors.append(*row.error);
        }
    }
    // Bytes are summed first and divided once, so three files of 500 bytes give 1500 / 1024 = 1
    // kilobyte, not 0; a total below 1024 gives 0. The cap is applied in 64 bits before the cast,
    // so a huge total stops at the qint32 maximum instead of wrapping.
    result.sizeKilobytes = qint32(std::min<qint64>(bytes / 1024, std::numeric_limits<qint32>::max()));
    return result;
}

QString ProgramBrainManagerController::embeddingLabel() const
{
    if (!m_synced) {
        return indexing::embeddingServiceLabel(QString(), isTovalo());
    }
    const ModelPreference chosen = FeatureModelStorage(*m_synced, m_defaults.get(), isTovalo()).getEngine();
    return indexing::embeddingServiceLabel(chosen.provider, isTovalo());
}

void ProgramBrainManagerController::openOnboardingSeries(int index)
{
    m_openSeries(index);
}

void ProgramBrainManagerController::openErrorWindow(
    const QString& title, const QString& message, const QString& metaData)
{
    m_openError(title, message, metaData);
}

QList<BrainItemNew> ProgramBrainManagerController::brains() const
{
    return m_brains.brain.get();
}

Result<void> ProgramBrainManagerController::save(BrainItemNew brain)
{
    // The controller saves the brain in hand, so its own name does not count as taken.
    if (!brain.objectId.isNull()) {
        // A new brain, with a null id, skips this and leaves the selection as it was. An existing
        // one is copied into the selection first, because the save below takes the brain by move.
        m_brains.selectedBrain.set(brain);
    }
    return m_brains.saveBrain(std::move(brain));
}

Result<void> ProgramBrainManagerController::remove(const QUuid& objectId)
{
    return m_brains.removeBrain(objectId);
}

QWidget* ProgramClassicViews::makeSettingsView(int tabParent)
{
    const ClassicServices& services = m_services;
    KeyValueStore& defaults = *services.defaults;
    // Pages are keyed by tab tag in an unordered hash, so the order of insertion here carries no
    // meaning. Tag 6 can be missing; tags 1 to 5, 7 and 8 are filled in every window.
    QHash<int, QWidget*> pages;
    const std::function<void(const QString&)> changeOpenAIKey = services.changeOpenAIKey;
    std::shared_ptr<SecretStore> secrets = services.secrets;
    UrlOpener opener = services.openUrl;
    pages.insert(1,
        new ProfileSettingsView(
            *services.state, secrets, changeOpenAIKey, opener, [secrets, changeOpenAIKey, opener]() -> QWidget* {
                return new OpenAIKeys(secrets, changeOpenAIKey, opener);
            }));
    // The brain controller is asked for on each call, since the program may make it only after an
    // earlier settings window was built. Until it exists, or when there are no alerts, tag 8 gets
    // the plain brains page, which is given the way to the dashboard.
    if (BrainViewModel* brains = services.brains ? services.brains() : nullptr; brains && services.alerts) {
        // One road for every settings window: the controller outlives them all.
        if (!m_brainController) {
            // The adapter keeps a reference to the controller it is first given, and later windows
            // reuse it unchanged; that controller must therefore outlive this object.
            m_brainController.emplace(
                *brains, services.synced, services.defaults, services.openOnboardingVideos, services.openErrorWindow);
        }
        pages.insert(8, new BrainManager(*m_brainController, *services.alerts, services.fileChooser.get()));
    } else {
        pages.insert(8, new BrainsSettingsView(services.openDashboard));
    }
    pages.insert(2, new CostView(defaults, isTovalo(), opener));
    // The hot keys and the floater read other applications' text: the accessibility check belongs here.
    auto* hotKeys = new QWidget;
    auto* hotKeysColumn = new QVBoxLayout(hotKeys);
    hotKeysColumn->addWidget(new HotKeysManagement(defaults, *services.state,
        services.hotKeysAvailable && services.hotKeysAvailable(), services.rebuildStatusMenu));
    if (services.accessibility) {
        hotKeysColumn->addWidget(new AccessCheck(*services.accessibility));
    }
    auto* hotKeysScroll = new QScrollArea;
    hotKeysScroll->setWidgetResizable(true);
    hotKeysScroll->setFrameShape(QFrame::NoFrame);
    hotKeysScroll->setWidget(hotKeys);
    pages.insert(5, hotKeysScroll);
    ObjectStore& store = services.stores->main();
    if (store.isLoaded() && services.toneShortcuts) {
        pages.insert(6, new ToneView(store.viewContext(), *services.toneShortcuts, services.rebuildTonesMenu, opener));
    }
    pages.insert(7, new AdvancedView(defaults));
    pages.insert(3,
        new SupportSettingsView(
            defaults, opener, [open = services.openOnboardingVideos] { open(-1); },
            [&defaults, opener]() -> Tutorial* {
                // Runs only when the support page asks for a tutorial. The surface is built from
                // the player first, since ownership of the player then moves into the tutorial.
                std::unique_ptr<corvane::onboarding::videos::MediaPlayer> player = onboarding::makeQtMediaPlayer();
                QWidget* surface = onboarding::makeVideoSurface(*player);
                return new Tutorial(std::move(player), surface, Tutorial::videoUrl(defaults), opener);
            }));
    pages.insert(4, new PrivacySettingsView(defaults, opener));
    return new SettingsView(tabParent, pages);
}

} // namespace corvane::ui
