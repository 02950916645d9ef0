/*
 * Builds the parts of on-device AI, connects them to each other and runs the jobs that need
 * several of them at once. The constructor hands later parts pointers to earlier ones, so the
 * order in which the members are declared matters. Downloads report their end to the state manager
 * by signal, and the state manager's own signal clears remembered failures in the shared
 * preparations. runAtLaunch follows construction and comes before a model is loaded. The fetching
 * coroutines hold the runtime weakly and reach its parts through guarded pointers after a wait,
 * since it may be gone by then.
 */
#include "ai/offline/OfflineRuntime.h"

#include "ai/offline/RuntimeEmbeddingEngine.h"

#include "foundation/CallbackAwaitable.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/MainThread.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"

#include <QDir>
#include <QPointer>

namespace corvane {

namespace {
// The crash guard, the GPU cache and the compiled models take their folder from here, so they stay
// side by side: a data folder of "/data" gives "/data/offline-runtime".
QString runtimeFolder(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("offline-runtime"));
}

// Answers `done` once the model's download ended, true when it completed, and passes on its
// progress meanwhile. The follower lives on the download manager: when the manager goes first,
// `done` is dropped unanswered and its await fails rather than waiting forever.
void followDownload(OfflineModelDownloadManager& downloads, QString modelId, OfflineRuntime::FetchProgress progress,
    Completion<bool> done)
{
    // As the context object of the connections below, the follower takes them along when it is
    // deleted, and with them the last references to the answer.
    auto* follower = new QObject(&downloads);
    // Shared because `end` is copied into both signal handlers, and both copies have to see
    // whether the answer was already given.
    auto answer = std::make_shared<Completion<bool>>(std::move(done));
    const auto end = [follower, answer](bool completed) {
        if (*answer) {
            // Taken out and emptied before the call, so a second ending signal, even one raised
            // from inside the call, finds nothing left to answer.
            Completion<bool> once = std::move(*answer);
            *answer = nullptr;
            once(completed);
        }
        // Deferred because this runs inside a slot whose context is the follower itself.
        follower->deleteLater();
    };
    QObject::connect(
        &downloads, &OfflineModelDownloadManager::downloadCompleted, follower, [end, modelId](const QString& id) {
            // The manager signals for whichever model ended, so another model's end must not
            // answer this wait.
            if (id == modelId) {
                end(true);
            }
        });
    QObject::connect(
        &downloads, &OfflineModelDownloadManager::downloadFailed, follower, [end, modelId](const QString& id) {
            if (id == modelId) {
                end(false);
            }
        });
    if (!progress) {
        return;
    }
    // The reading below runs from a queued call, by which time the manager may be on its way out.
    QPointer<OfflineModelDownloadManager> manager(&downloads);
    // Starts below the real percentages, so a first reading of 0 is still passed on.
    auto last = std::make_shared<int>(-1);
    auto pending = std::make_shared<bool>(false);
    QObject::connect(&downloads, &ObservableObject::objectWillChange, follower,
        [manager, follower, modelId, progress, last, pending] {
            // Several announcements before the event loop turns share one reading: three changes
            // in a row queue one call. The flag is lowered at the start of that call, so a change
            // made while progress is being reported queues a new one.
            if (*pending) {
                return;
            }
            *pending = true;
            // The change is announced before it is written: it is read once the writer is done.
            QMetaObject::invokeMethod(
                follower,
                [manager, modelId, progress, last, pending] {
                    *pending = false;
                    const std::optional<OfflineDownloadProgress> now
                        = manager ? manager->getDownloadProgress(modelId) : std::nullopt;
                    // Byte counts move far more often than whole percentages: readings of 41, 41
                    // and 42 call progress twice.
                    if (now && now->progressPercentage() != *last) {
                        *last = now->progressPercentage();
                        progress(*last);
                    }
                },
                Qt::QueuedConnection);
        });
}

// Looks under the model's own id first, then under the id its vocabulary file is recorded with:
// for "m1" the keys are "m1" and "m1_vocab". A manager that is gone, or one with no error for
// either key, gives the general sentence.
QString downloadErrorOf(const OfflineModelDownloadManager* downloads, const QString& modelId)
{
    if (downloads) {
        const std::map<QString, DownloadError>& errors = downloads->downloadErrors();
        for (const QString& key : { modelId, QString(modelId + QStringLiteral("_vocab")) }) {
            if (const auto found = errors.find(key); found != errors.end()) {
                return found->second.description();
            }
        }
    }
    return QStringLiteral("The download failed.");
}
} // namespace

// Members are initialised in the order the header declares them, whatever is written here: device
// comes before telemetry, and both before the crash guard that takes their addresses. m_services
// is declared last, so `services` is still whole while the others read from it, and preparations
// already exists when the body runs. Moving a member in the header can therefore hand out a
// pointer to something not yet built.
OfflineRuntime::OfflineRuntime(Services services)
    : device(services.deviceFacts)
    , telemetry(services.crashReporter, &device)
    , catalogue(services.dataFolder)
    , crashGuard(runtimeFolder(services.dataFolder), services.settings, &device, &telemetry)
    , matrix({}, &crashGuard, &device)
    , runtime(services.pluginPaths)
    , caches({ QDir(runtimeFolder(services.dataFolder)).filePath(QStringLiteral("gpu-cache")),
                 QDir(services.cacheFolder).filePath(QStringLiteral("offline-runtime")) },
          &telemetry)
    , recovery(&crashGuard, &caches, &telemetry)
    , m_services(std::move(services))
{
    // The model list and the download address are settled before the state and download managers
    // are built on the catalogue.
    if (m_services.models) {
        catalogue.setModels(*m_services.models);
    }
    if (!m_services.downloadHost.isEmpty()) {
        catalogue.serveDownloadsFrom(m_services.downloadHost);
    }
    OfflineRuntimeServices stateServices;
    stateServices.catalogue = &catalogue;
    stateServices.settings = m_services.settings;
    stateServices.clock = m_services.clock;
    stateServices.runtime = &runtime;
    stateServices.crashGuard = &crashGuard;
    stateServices.telemetry = &telemetry;
    stateServices.device = &device;
    stateServices.matrix = &matrix;
    // Packaged chat and embedding models run through the given
    // runner, else through the runtime plug-in where it can run them; other loads fail with a
    // clear reason.
    std::function<std::shared_ptr<ModelRunner>()> makeRunner = m_services.modelRunner;
    // The fallback captures a pointer to the runtime member and a finished path instead of `this`.
    // Each call asks the plug-in for a new runner and may get null, which the chat engine maker
    // below checks for.
    if (!makeRunner) {
        RuntimeInterop* interop = &runtime;
        const QString compiled = QDir(runtimeFolder(m_services.dataFolder)).filePath(QStringLiteral("compiled-models"));
        makeRunner = [interop, compiled] {
            return interop->createModelRunner(compiled);
        };
    }
    // Embedding models of the runtime's own format run on the runtime plug-in; packaged ones
    // through the given maker, when there is one.
    {
        auto makeEngine = m_services.embeddingEngine;
        const OfflineModelCatalogue* entries = &catalogue;
        RuntimeInterop* interop = &runtime;
        stateServices.makeEmbeddingEngine = [makeEngine, entries, makeRunner, interop](
                                                const OfflineModel& model) -> std::shared_ptr<EmbeddingEngine> {
            // The model's format decides the road: one flagged isMLXModel goes to the plug-in even
            // when a maker was given. Without a stated sequence length it is opened with 512, and
            // without a stated dimension the engine is told 0. A null result means there is no
            // engine for this model.
            if (model.isMLXModel) {
                std::shared_ptr<RuntimeEngineBridge> bridge = interop->createEngine(
                    model.id, entries->localModelPath(model), model.maxSequenceLength.value_or(512), 0);
                return bridge
                    ? std::make_shared<RuntimeEmbeddingEngine>(std::move(bridge), model.embeddingDimension.value_or(0))
                    : nullptr;
            }
            return makeEngine ? makeEngine(model, *entries, makeRunner) : nullptr;
        };
    }
    KeyValueStore* settings = m_services.settings;
    const OfflineModelCatalogue* models = &catalogue;
    stateServices.makeLocalChatEngine
        = [makeRunner, settings, models](const OfflineModel& model) -> std::shared_ptr<ChatEngine> {
        // A runner is made for each engine, so two chat engines do not share one unless the given
        // maker hands out the same. A model that states no limits gets a context window of 4096
        // and 512 reply tokens.
        std::shared_ptr<ModelRunner> runner = makeRunner();
        if (!runner) {
            return nullptr;
        }
        return std::make_shared<LocalChatEngine>(std::move(runner), settings, models->localModelPath(model),
            model.contextWindow.value_or(4096), model.maxTokens.value_or(512));
    };
    states = std::make_unique<OfflineModelStateManager>(stateServices);
    // A model fetched or started again, from whichever screen, is past the failure the screens show.
    std::weak_ptr<ModelPreparations> offers = preparations;
    QObject::connect(states.get(), &OfflineModelStateManager::stateChanged, states.get(),
        [offers](const QString& modelId, OfflineModelState state) {
            const std::shared_ptr<ModelPreparations> held = offers.lock();
            // Being absent, merely present or failed is no new attempt, so those three states
            // leave a remembered failure alone. A state such as downloading clears it, which is
            // how startDownload wipes an old failure as it begins.
            if (held && state != OfflineModelState::notDownloaded && state != OfflineModelState::downloaded
                && state != OfflineModelState::error) {
                held->forgetFailure(modelId);
            }
        });
    // Without an HTTP client `downloads` stays null, so code that uses it has to check first, as
    // startDownload and fetchModelFiles do.
    if (m_services.http) {
        downloads = std::make_unique<OfflineModelDownloadManager>(
            &catalogue, m_services.http, m_services.clock, m_services.freeSpace);
        QObject::connect(downloads.get(), &OfflineModelDownloadManager::downloadCompleted, states.get(),
            &OfflineModelStateManager::handleDownloadCompletion);
        QObject::connect(downloads.get(), &OfflineModelDownloadManager::downloadFailed, states.get(),
            &OfflineModelStateManager::handleDownloadFailure);
    }
    // Built after the states, whose pointer it keeps, and before the services below, which capture
    // the alert.
    loadingAlert = std::make_unique<OfflineModelLoadingAlert>(
        &catalogue, states.get(), m_services.alerts, &crashGuard, &recovery, preparations.get());
    auto services_ = std::make_shared<OnDeviceServices>();
    services_->catalogue = &catalogue;
    services_->states = states.get();
    services_->runtime = &runtime;
    OfflineModelLoadingAlert* alert = loadingAlert.get();
    // Captures a bare pointer to the alert, so this may be called only while the runtime is alive,
    // even if onDevice itself is held longer.
    services_->askToLoad = [alert](QString modelId, QString requestScope) {
        return alert->showModelNotLoadedAlert(std::move(modelId), std::move(requestScope));
    };
    onDevice = services_;
}

// Members go in reverse order of declaration: the alert, the downloads and the states are
// destroyed before the crash guard, catalogue and device they were given pointers to.
OfflineRuntime::~OfflineRuntime() = default;

// The order counts: the crash marker is taken in before the session event is sent, because that
// event reports whether a crash was recovered and which models are quarantined. The timers start
// last, once recovery has had its say.
void OfflineRuntime::runAtLaunch()
{
    caches.purgeIfNeeded(m_services.settings, device.osBuildString());
    recovery.ingest(crashGuard.checkMarkerOnLaunch());
    registerErrorHook();
    KeyValueStore* settings = m_services.settings;
    // An error kept in the settings is logged once, by its length and time, and both keys are then
    // removed so that the next launch does not report it again. A missing time is logged as 0.
    if (settings && settings->contains(lastErrorMessageKey)) {
        const QString message = settings->stringValue(lastErrorMessageKey);
        UsageProperties props;
        props.insert(QStringLiteral("messageLength"), UsageValue::lengthOf(message));
        props.insert(QStringLiteral("at"), settings->doubleValue(lastErrorAtKey, 0));
        trackLog(QStringLiteral("MLX.PriorRunError"), props);
        settings->remove(lastErrorMessageKey);
        settings->remove(lastErrorAtKey);
    }
    const QSet<QString> quarantined = crashGuard.quarantinedModelIds();
    telemetry.emit(OfflineTelemetry::Phase::recovery, QString(), QStringLiteral("offline-ai session started"),
        { { QStringLiteral("hadCrashMarker"), recovery.recoveredCrash().has_value() },
            { QStringLiteral("quarantinedModelIds"), QStringList(quarantined.begin(), quarantined.end()) },
            { QStringLiteral("safeModeOverride"), crashGuard.isSafeModeOverridden() },
            { QStringLiteral("runtimeAvailable"), runtime.isAvailable() } });
    states->startTimers();
}

// Unloading comes first, so the files are not removed under an engine still using them. The state
// is set last and so replaces whatever unloading left behind.
void OfflineRuntime::deleteModel(const OfflineModel& model)
{
    if (states->isModelLoaded(model.id)) {
        states->unloadModel(model.id);
    }
    if (downloads) {
        downloads->deleteModel(model);
    }
    states->setState(OfflineModelState::notDownloaded, model.id);
    print(QStringLiteral("Model ") + model.id + QStringLiteral(" deleted and state reset"));
}

std::optional<QString> OfflineRuntime::startDownload(const OfflineModel& model)
{
    if (!downloads) {
        return QStringLiteral("The download did not start.");
    }
    // Set before the download is asked for: a refusal may signal a failure to the state manager at
    // once, and setting it afterwards would cover that up.
    states->setState(OfflineModelState::downloading, model.id);
    downloads->downloadModel(model);
    // Whether the fetch began is read from the manager itself, as downloadModel gives no answer
    // here.
    if (downloads->isDownloading(model.id)) {
        return std::nullopt;
    }
    const auto error = downloads->downloadErrors().find(model.id);
    const QString reason = error != downloads->downloadErrors().end() ? error->second.description()
                                                                      : QStringLiteral("The download did not start.");
    // The refresh may find a better state for the model. If it still reads as downloading, it is
    // forced back, so that no screen shows a download that is not running.
    states->refreshAllStates();
    if (states->getState(model.id) == OfflineModelState::downloading) {
        states->setState(OfflineModelState::notDownloaded, model.id);
    }
    return reason;
}

void OfflineRuntime::registerErrorHook()
{
    // Calling this twice is harmless: the sink is installed the first time and later calls return
    // here.
    if (m_errorHookRegistered) {
        return;
    }
    m_errorHookRegistered = true;
    QPointer<OfflineRecoveryCoordinator> coordinator(&recovery);
    OfflineTelemetry* trail = &telemetry;
    // The runtime reports on its own threads; the record is made on the GUI thread.
    runtime.setErrorSink([coordinator, trail](QString message) {
        postToThreadOf(coordinator.data() ? static_cast<QObject*>(coordinator.data()) : QCoreApplication::instance(),
            [coordinator, trail, message] {
                const QString text = message.isEmpty() ? QStringLiteral("<no message>") : message;
                UsageProperties props;
                // The runtime's text may quote paths or prompt fragments: only its length leaves.
                props.insert(QStringLiteral("messageLength"), UsageValue::lengthOf(text));
                trackLog(QStringLiteral("MLX.Cpp.UncaughtError"), props);
                trail->emit(OfflineTelemetry::Phase::loadFailed, QString(), QStringLiteral("uncaught runtime error"),
                    { { QStringLiteral("source"), QStringLiteral("mlx.globalHandler") } });
                if (coordinator) {
                    coordinator->reportInSessionError(text);
                }
            });
    });
}

// The arguments are taken by value because the coroutine outlives its caller's statement: a
// reference could dangle after the first wait.
QCoro::Task<std::optional<QString>> OfflineRuntime::fetchModelFiles(
    std::weak_ptr<OfflineRuntime> runtime, OfflineModel model, OfflineRuntime::FetchProgress progress)
{
    QPointer<OfflineModelDownloadManager> downloads;
    {
        // The runtime is not held while the download runs: the program may end meanwhile.
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        if (!held || !held->downloads) {
            co_return QStringLiteral("The download did not start.");
        }
        // Checked before anything is started, so a model already here never passes through the
        // downloading state.
        if (held->catalogue.isDownloaded(model)) {
            co_return std::nullopt;
        }
        // A fetch begun elsewhere is joined, not restarted: two screens asking for the same model
        // each follow the one download and both get its answer.
        if (!held->downloads->isDownloading(model.id)) {
            if (std::optional<QString> refused = held->startDownload(model)) {
                co_return refused;
            }
        }
        downloads = held->downloads.get();
    }
    auto ending = awaitCallback<bool>([downloads, id = model.id, progress](Completion<bool> done) {
        // When the manager is already gone, `done` is dropped unanswered and the wait below ends
        // in the exception caught there.
        if (downloads) {
            followDownload(*downloads, id, progress, std::move(done));
        }
    });
    bool completed = false;
    try {
        completed = co_await std::move(ending);
    } catch (const AppException&) {
        co_return QStringLiteral("The download ended without an answer.");
    }
    if (completed) {
        co_return std::nullopt;
    }
    // The manager may have gone during the wait; its guarded pointer is then null and the general
    // sentence is returned.
    co_return downloadErrorOf(downloads, model.id);
}

// Passes an empty progress function, so followDownload connects just the two ending signals. The
// reason for a failed fetch is not returned, only false.
QCoro::Task<bool> OfflineRuntime::fetchAndLoad(std::weak_ptr<OfflineRuntime> runtime, OfflineModel model)
{
    auto fetching = fetchModelFiles(runtime, model, {});
    if (const std::optional<QString> failure = co_await std::move(fetching)) {
        co_return false;
    }
    QPointer<OfflineModelStateManager> states;
    {
        // Looked up again because the program may have ended during the fetch. The block releases
        // it before the load is awaited, so a long load does not keep the whole runtime alive.
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        if (!held || !held->states) {
            co_return false;
        }
        states = held->states.get();
    }
    auto loading = states->loadModel(std::move(model));
    co_return co_await std::move(loading);
}

} // namespace corvane
