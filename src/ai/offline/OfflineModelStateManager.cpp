/*
 * Keeps the lifecycle state of each on-device model and carries out its loads and unloads. A state
 * is worked out from four sources: a transient entry in memory, the record of loaded models, the
 * settings for models whose files the runtime keeps, and the catalogue's look at the disk for the
 * others. loadModel passes its guards, unloads the other models of the same type, builds and tries
 * out an engine, and only then marks the model loaded; setState is the one way to a new state that
 * also updates the record, the memory total and the listeners. The engine maps and the generation
 * counts have a mutex each because other threads reach them, while states and load records belong
 * to the manager's own thread. A periodic pass unloads runtime chat models that have been idle too
 * long.
 */
#include "ai/offline/OfflineModelStateManager.h"
#include "ai/offline/IdleUnloadSettings.h"

#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineInferenceCanary.h"
#include "ai/offline/OfflineTelemetry.h"
#include "ai/offline/RuntimeChatEngine.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/MainThread.h"
#include "platform/Clock.h"

#include <QPointer>
#include <QThread>

#include <cmath>

namespace corvane {

namespace {

using Phase = OfflineTelemetry::Phase;

// The domain is more than a label: performLoad shows a message from "MLXModelLoading" word for
// word and sends one from another domain through friendlyLoadErrorMessage.
AppError loadError(const char* domain, int code, const QString& message)
{
    return AppError(QString::fromLatin1(domain), code, message);
}

} // namespace

OfflineModelStateManager::OfflineModelStateManager(OfflineRuntimeServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{
    // The order matters. The saved states must be in the map before anything asks getState, and
    // resetLoadedStates works on those saved entries to take back a "loaded" left by the previous
    // run.
    loadPersistedStates();
    refreshAllStates();
    resetLoadedStates();
    connect(&m_memoryTimer, &QTimer::timeout, this, [this] {
        updateMemoryUsage();
        refreshAllStates();
    });
    connect(&m_idleTimer, &QTimer::timeout, this, &OfflineModelStateManager::performIdleUnloadPass);
}

OfflineModelStateManager::~OfflineModelStateManager() = default;

// The constructor only connects the timers. Until this is called there is no periodic refresh and
// no idle unloading.
void OfflineModelStateManager::startTimers()
{
    m_memoryTimer.start(std::chrono::seconds(30));
    m_idleTimer.start(std::chrono::seconds(60));
}

QDateTime OfflineModelStateManager::now() const
{
    return m_services.clock ? m_services.clock->now() : QDateTime::currentDateTimeUtc();
}

// Gives nothing for an unknown id as well as for an absent catalogue. Callers rely on this: once a
// model came back, they use m_services.catalogue without another check.
std::optional<OfflineModel> OfflineModelStateManager::catalogueModel(const QString& modelId) const
{
    return m_services.catalogue ? m_services.catalogue->model(modelId) : std::nullopt;
}

// ---- states ----

OfflineModelState OfflineModelStateManager::getState(const QString& modelId) const
{
    // A transient entry wins over everything else, even over files already on disk, so that work
    // in progress is not reported as finished. It therefore has to be replaced or erased when that
    // work ends, or it would hide the real state.
    const auto stored = m_modelStates.find(modelId);
    if (stored != m_modelStates.end() && offlineModelState::isTransient(stored->second)) {
        return stored->second;
    }
    const std::optional<OfflineModel> model = catalogueModel(modelId);
    if (!model) {
        return OfflineModelState::notDownloaded;
    }
    // The load record outranks the disk: a loaded model is reported as loaded without its files
    // being looked at. refreshAllStates is what notices that they have gone.
    if (m_loadedModels.contains(modelId)) {
        return OfflineModelState::loaded;
    }
    // The catalogue's file check does not decide for a model the runtime keeps; the remembered
    // entry is the evidence. Without one that says downloaded or loaded, the model counts as not
    // downloaded.
    if (model->runtimeKeepsFiles()) {
        if (stored != m_modelStates.end()
            && (stored->second == OfflineModelState::downloaded || stored->second == OfflineModelState::loaded)) {
            return stored->second;
        }
        return OfflineModelState::notDownloaded;
    }
    return m_services.catalogue->isDownloaded(*model) ? OfflineModelState::downloaded
                                                      : OfflineModelState::notDownloaded;
}

void OfflineModelStateManager::setState(OfflineModelState state, const QString& modelId)
{
    sendWillChange();
    // The failure text lives until the next state other than error. A new attempt passes through
    // loading and so starts without the old reason.
    if (state != OfflineModelState::error) {
        m_lastLoadError.erase(modelId);
    }
    const std::optional<OfflineModel> model = catalogueModel(modelId);
    // Transient states stay in memory and are not written to the settings, so a program that ends
    // in the middle of a load does not start up again in that state.
    if (offlineModelState::isTransient(state)) {
        m_modelStates[modelId] = state;
    } else if (model && model->runtimeKeepsFiles()) {
        if (state == OfflineModelState::downloaded || state == OfflineModelState::loaded) {
            m_modelStates[modelId] = state;
            persistState(modelId, state);
        } else if (state == OfflineModelState::error) {
            // A failed load leaves the model as it was before: its download is not forgotten.
            const std::optional<OfflineModelState> persisted = [&]() -> std::optional<OfflineModelState> {
                // The settings are read here rather than the map, because the map may already hold
                // the transient state of the attempt that failed. As such states are not saved,
                // the settings still tell what the model was before it.
                const QVariantMap stored
                    = m_services.settings ? m_services.settings->dictionaryValue(persistedStatesKey) : QVariantMap();
                return offlineModelState::fromRawValue(stored.value(modelId).toString());
            }();
            if (persisted == OfflineModelState::downloaded || persisted == OfflineModelState::loaded) {
                // A saved "loaded" also comes back as downloaded, since after a failed load no
                // engine stands behind it.
                m_modelStates[modelId] = OfflineModelState::downloaded;
                persistState(modelId, OfflineModelState::downloaded);
            } else {
                m_modelStates.erase(modelId);
            }
        } else {
            m_modelStates.erase(modelId);
            persistState(modelId, std::nullopt);
        }
    } else {
        // No entry is kept for a model with files of its own: getState then reads the load record
        // and the disk, and a remembered value could only disagree with them.
        m_modelStates.erase(modelId);
    }
    updateLoadedModelInfo(modelId, state);
    print(QStringLiteral("Model ") + modelId + QStringLiteral(" state changed to: ")
        + offlineModelState::displayName(state));
    // Emitted last, when the map, the load record and the memory total already agree, so a slot
    // may query the manager straight away.
    Q_EMIT stateChanged(modelId, state);
}

void OfflineModelStateManager::updateLoadedModelInfo(const QString& modelId, OfflineModelState state)
{
    if (state == OfflineModelState::loaded) {
        if (const std::optional<OfflineModel> model = catalogueModel(modelId)) {
            const QDateTime at = now();
            // Both times start at the moment of loading, so a model that is never used begins to
            // count as idle from its load. Marking a model loaded again replaces the record and
            // restarts both. An id outside the catalogue gets no record and is not reported as
            // loaded.
            m_loadedModels[modelId] = ModelRuntimeInfo { modelId, at, model->memoryUsageMB, true, at };
        }
    } else {
        m_loadedModels.erase(modelId);
    }
    updateMemoryUsage();
}

// The total is summed afresh from the records instead of being adjusted by differences, so it
// cannot drift when a record is replaced or removed twice.
void OfflineModelStateManager::updateMemoryUsage()
{
    int total = 0;
    for (const auto& [id, info] : m_loadedModels) {
        total += int(info.memoryUsageMB);
    }
    m_totalMemoryUsage = total;
}

void OfflineModelStateManager::refreshAllStates()
{
    if (!m_services.catalogue) {
        return;
    }
    for (const OfflineModel& model : m_services.catalogue->availableModels()) {
        const OfflineModelState state = getState(model.id);
        // Work in progress must not be overwritten by what the disk shows halfway through, and for
        // models the runtime keeps a missing file proves nothing.
        if (offlineModelState::isTransient(state) || model.runtimeKeepsFiles()) {
            continue;
        }
        const bool present = m_services.catalogue->isDownloaded(model);
        if (present && (state == OfflineModelState::notDownloaded || state == OfflineModelState::error)) {
            setState(OfflineModelState::downloaded, model.id);
        } else if (!present && (state == OfflineModelState::loaded || state == OfflineModelState::downloaded)) {
            // This catches above all a loaded model whose files were deleted from outside:
            // getState still answers loaded from the record, and this call removes the record and
            // its share of the memory total.
            setState(OfflineModelState::notDownloaded, model.id);
        }
    }
}

std::vector<std::pair<OfflineModel, OfflineModelState>> OfflineModelStateManager::getModelsWithStates(
    OfflineModelType type) const
{
    std::vector<std::pair<OfflineModel, OfflineModelState>> list;
    if (m_services.catalogue) {
        for (const OfflineModel& model : m_services.catalogue->models(type)) {
            list.emplace_back(model, getState(model.id));
        }
    }
    return list;
}

bool OfflineModelStateManager::isModelLoaded(const QString& modelId) const
{
    return m_loadedModels.contains(modelId);
}

std::vector<ModelRuntimeInfo> OfflineModelStateManager::getAllLoadedModels() const
{
    std::vector<ModelRuntimeInfo> list;
    for (const auto& [id, info] : m_loadedModels) {
        list.push_back(info);
    }
    return list;
}

std::vector<ModelRuntimeInfo> OfflineModelStateManager::getLoadedModels(OfflineModelType type) const
{
    std::vector<ModelRuntimeInfo> list;
    for (const auto& [id, info] : m_loadedModels) {
        const std::optional<OfflineModel> model = catalogueModel(id);
        if (model && model->type == type) {
            list.push_back(info);
        }
    }
    return list;
}

void OfflineModelStateManager::handleDownloadCompletion(const QString& modelId)
{
    const std::optional<OfflineModel> model = catalogueModel(modelId);
    if (model && !model->runtimeKeepsFiles()) {
        sendWillChange();
        // The entry left by the download would outrank the disk in getState. Once it is erased,
        // the new files decide.
        m_modelStates.erase(modelId);
    }
    refreshAllStates();
    print(QStringLiteral("Model ") + modelId
        + QStringLiteral(" download completed - refreshing states from file system"));
    // Emitted explicitly, because with the entry gone getState already reads the new files, so the
    // refresh above finds no difference for this model and announces nothing.
    Q_EMIT stateChanged(modelId, getState(modelId));
}

void OfflineModelStateManager::handleDownloadFailure(const QString& modelId)
{
    // Drops whatever state the download left before the failure is recorded.
    m_modelStates.erase(modelId);
    setState(OfflineModelState::error, modelId);
    print(QStringLiteral("Model ") + modelId + QStringLiteral(" download failed"));
}

// Looks for fragments of the raw text in group order, and the first hit decides. "Network closed:
// no space left" gives the message about the host, because the network group comes before the disk
// group. New words must be in lower case, as the text is lowered before the search. A text that
// matches nothing is shown itself, cut to 160 characters.
QString OfflineModelStateManager::friendlyLoadErrorMessage(const QString& raw)
{
    struct Group
    {
        std::initializer_list<const char*> words;
        const char* message;
    };
    static const Group groups[] = {
        { { "network", "offline", "connection" }, "Couldn't reach the model host. Check your internet and try again." },
        { { "disk", "no space", "quota" }, "Not enough disk space to download this model." },
        { { "eof", "checksum", "corrupt" },
            "The downloaded model files look incomplete. Use Reset Offline AI in Preferences and retry." },
        { { "memory", "alloc" },
            "Your computer ran out of memory while loading this model. Close other apps and retry, or pick a "
            "smaller model." },
        { { "unsupported", "no configuration" }, "This model isn't supported in this version of Corvane yet." },
    };
    const QString lowered = raw.toLower();
    for (const Group& group : groups) {
        for (const char* word : group.words) {
            if (lowered.contains(QLatin1String(word))) {
                return QString::fromUtf8(group.message);
            }
        }
    }
    return QStringLiteral("Couldn't load model: ") + raw.left(160);
}

// ---- persistence ----

void OfflineModelStateManager::loadPersistedStates()
{
    m_modelStates.clear();
    if (!m_services.settings) {
        return;
    }
    const std::optional<QVariant> value = m_services.settings->value(persistedStatesKey);
    if (!value || value->typeId() != QMetaType::QVariantMap) {
        return;
    }
    const QVariantMap stored = value->toMap();
    // The saved map is taken whole or not at all: one value that is not a string, say a number
    // under a single id, leaves every model without a remembered state. A string that names no
    // known state is passed over on its own in the second loop.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (it.value().typeId() != QMetaType::QString) {
            return;
        }
    }
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (const auto state = offlineModelState::fromRawValue(it.value().toString())) {
            m_modelStates[it.key()] = *state;
        }
    }
}

// Reads the saved map, changes one entry and writes the map back, which keeps the entries of the
// other models. An empty state removes the entry.
void OfflineModelStateManager::persistState(const QString& modelId, std::optional<OfflineModelState> state)
{
    if (!m_services.settings) {
        return;
    }
    QVariantMap stored = m_services.settings->dictionaryValue(persistedStatesKey);
    if (state) {
        stored.insert(modelId, offlineModelState::rawValue(*state));
    } else {
        stored.remove(modelId);
    }
    m_services.settings->setValue(persistedStatesKey, stored);
}

// setState saves "loaded" for models the runtime keeps, but engines do not survive the process.
// Without this step such a model would be reported as loaded with no engine to answer, and
// performLoad would refuse to load it because it admits no model in that state.
void OfflineModelStateManager::resetLoadedStates()
{
    if (!m_services.catalogue) {
        return;
    }
    for (const OfflineModel& model : m_services.catalogue->availableModels()) {
        const auto stored = m_modelStates.find(model.id);
        if (model.runtimeKeepsFiles() && stored != m_modelStates.end() && stored->second == OfflineModelState::loaded) {
            setState(OfflineModelState::downloaded, model.id);
            print(QStringLiteral("Reset MLX model ") + model.id
                + QStringLiteral(" from loaded to downloaded state on startup"));
        }
    }
}

// ---- loading ----

QCoro::Task<bool> OfflineModelStateManager::loadModel(OfflineModel model)
{
    // A second request for the same model does not wait for the first: it gets false at once.
    // False therefore does not prove that the model failed; a caller that needs to know asks
    // getState.
    if (m_modelsCurrentlyLoading.contains(model.id)) {
        print(QStringLiteral("Model ") + model.id
            + QStringLiteral(" is already being loaded, skipping duplicate request"));
        co_return false;
    }
    m_modelsCurrentlyLoading.insert(model.id);
    // The manager may be destroyed while the load is suspended, so after the co_await its members
    // are reached only through this pointer.
    QPointer<OfflineModelStateManager> self(this);
    auto loading = performLoad(self, model);
    const bool loaded = co_await std::move(loading);
    if (self) {
        self->m_modelsCurrentlyLoading.remove(model.id);
    }
    co_return loaded;
}

// Static, with the manager passed as a guarded pointer, because the coroutine can outlive it. Up
// to the first co_await the pointer is used unchecked, as the caller is still running on a live
// manager. The refusals before the loading state change neither the state nor the last error; a
// failure after it sets both.
QCoro::Task<bool> OfflineModelStateManager::performLoad(QPointer<OfflineModelStateManager> self, OfflineModel model)
{
    const bool downloaded = self->m_services.catalogue && self->m_services.catalogue->isDownloaded(model);
    if (!downloaded && !model.runtimeKeepsFiles()) {
        print(QStringLiteral("Cannot load model ") + model.id + QStringLiteral(": not downloaded"));
        co_return false;
    }
    if (model.type == OfflineModelType::reranker) {
        // Loaded by the ranking of passages itself, which asks for it; alone it answers nothing.
        print(
            QStringLiteral("Cannot load model ") + model.id + QStringLiteral(": a ranking model is not started alone"));
        co_return false;
    }
    const OfflineModelState state = self->getState(model.id);
    // A model the runtime keeps may be started without a known download. A model that is already
    // loaded is refused here too, so loading it again returns false and leaves its engine running.
    const bool admitted = state == OfflineModelState::downloaded
        || (state == OfflineModelState::notDownloaded && model.runtimeKeepsFiles());
    if (!admitted) {
        print(QStringLiteral("Cannot load model ") + model.id + QStringLiteral(": invalid state ")
            + offlineModelState::caseName(state));
        co_return false;
    }
    self->setState(OfflineModelState::loading, model.id);
    // Asked before the unloading below, after which there would be no other model left to name.
    if (std::optional<QString> other = self->modelThatWouldBeUnloaded(model)) {
        print(QStringLiteral("⚠️ Loading ") + model.name + QStringLiteral(" requires unloading ") + *other);
    }
    // Keeps at most one model of a type in memory. It has to come before the engine is built:
    // unloading lowers the memory total, and the budget check in loadRuntimeChat then counts only
    // what really stays. The previous model is not brought back if this load fails.
    self->unloadAllModelsOfType(model.type, model.id);

    Result<void> outcome;
    // The type is tested before isMLXModel, so an embedding model takes this way whichever runtime
    // flag it carries.
    if (model.type == OfflineModelType::embedding) {
        auto loading = loadEmbedding(self, model);
        outcome = co_await std::move(loading);
    } else if (model.isMLXModel) {
        auto loading = loadRuntimeChat(self, model);
        outcome = co_await std::move(loading);
    } else {
        auto loading = loadLocalChat(self, model);
        outcome = co_await std::move(loading);
    }
    if (!self) {
        co_return false;
    }
    if (!outcome) {
        print(QStringLiteral("Failed to load model ") + model.id + QStringLiteral(": ") + outcome.error().message());
        self->setState(OfflineModelState::error, model.id);
        // Our own refusals already say what to do; only the runtime's raw texts are translated.
        const bool ownRefusal = outcome.error().domain() == u"MLXModelLoading";
        // Without the distinction, the refusal over the memory budget would match the word
        // "memory" and be replaced by the text about the computer having run out of it, losing the
        // two figures it gives.
        self->m_lastLoadError[model.id]
            = ownRefusal ? outcome.error().message() : friendlyLoadErrorMessage(outcome.error().message());
        co_return false;
    }
    self->setState(OfflineModelState::loaded, model.id);
    print(QStringLiteral("Successfully loaded model ") + model.id);
    co_return true;
}

QCoro::Task<Result<void>> OfflineModelStateManager::loadEmbedding(
    QPointer<OfflineModelStateManager> self, OfflineModel model)
{
    print(QStringLiteral("Loading embedding model: ") + model.name);
    // A missing factory and a factory that yields no engine end in the same error.
    std::shared_ptr<EmbeddingEngine> engine
        = self->m_services.makeEmbeddingEngine ? self->m_services.makeEmbeddingEngine(model) : nullptr;
    if (!engine) {
        co_return loadError("ModelLoading", 1, QStringLiteral("Failed to create embedding engine"));
    }
    // A first embedding is the proof that the engine works: an error or an empty vector fails the
    // load before the engine can be handed out.
    auto warming = engine->generateEmbedding(QStringLiteral("test"), true);
    Result<EmbeddingVector> vector = co_await std::move(warming);
    if (!vector) {
        co_return vector.error();
    }
    if (vector->empty()) {
        co_return loadError("ModelLoading", 1, QStringLiteral("Model produced empty embedding"));
    }
    if (!self) {
        co_return loadError("ModelLoading", 1, QStringLiteral("Loading was abandoned"));
    }
    std::lock_guard lock(self->m_enginesMutex);
    // The wrapper, not the bare engine, is handed out, which lets unloadModel retire it while
    // callers still hold a reference. Nothing is awaited after the lock is taken, so the mutex is
    // not held across a suspension.
    self->m_embeddingEngines[model.id] = std::make_shared<ManagedEmbeddingEngine>(engine, model.id);
    co_return Result<void> {};
}

QCoro::Task<Result<void>> OfflineModelStateManager::loadLocalChat(
    QPointer<OfflineModelStateManager> self, OfflineModel model)
{
    print(QStringLiteral("Loading chat model: ") + model.name);
    std::shared_ptr<ChatEngine> engine
        = self->m_services.makeLocalChatEngine ? self->m_services.makeLocalChatEngine(model) : nullptr;
    if (!engine) {
        co_return loadError("ChatModelLoading", 2, QStringLiteral("This model's format is unsupported here."));
    }
    auto loading = engine->loadModel();
    if (Result<void> loaded = co_await std::move(loading); !loaded) {
        co_return loaded.error();
    }
    // Loading without an error is not enough; the engine must also produce some text. Until it
    // has, it is in no map and getLoadedChatEngine does not know it.
    auto greeting = engine->generateResponse(QStringLiteral("Hello"), 0.7, false);
    Result<QString> reply = co_await std::move(greeting);
    if (!reply) {
        co_return reply.error();
    }
    if (reply->isEmpty()) {
        co_return loadError("ChatModelLoading", 1, QStringLiteral("Model produced empty response"));
    }
    if (!self) {
        co_return loadError("ChatModelLoading", 1, QStringLiteral("Loading was abandoned"));
    }
    std::lock_guard lock(self->m_enginesMutex);
    self->m_chatEngines[model.id] = engine;
    co_return Result<void> {};
}

QCoro::Task<Result<void>> OfflineModelStateManager::loadRuntimeChat(
    QPointer<OfflineModelStateManager> self, OfflineModel model)
{
    // A copy, because the crash guard and telemetry are still needed after a co_await, when the
    // manager and its members may be gone.
    const OfflineRuntimeServices services = self->m_services;
    // The compatibility matrix, the crash guard and the load telemetry know the model by this key,
    // while the engine map and the model states use model.id. The two differ whenever the
    // catalogue gives a file name, so they must not be swapped.
    const QString key = model.modelFileName.isEmpty() ? model.id : model.modelFileName;
    if (services.device && !services.device->processorInfo().supportsLocalAI) {
        co_return loadError("MLXModelLoading", 3,
            QStringLiteral("On-device AI is unavailable on this computer: it needs a 64-bit processor with AVX2 (or "
                           "an ARM64 processor) and at least 8 GB of memory."));
    }
    if (!services.runtime || !services.runtime->isAvailable() || !services.matrix) {
        co_return loadError("MLXModelLoading", 2,
            QStringLiteral("On-device AI is unavailable: no on-device model runtime is installed on this computer."));
    }
    // Refused before the runtime maps a byte of it: a model over the budget would push the
    // computer into swapping or have the program stopped for want of memory.
    if (!self->canLoadModel(model)) {
        co_return loadError("MLXModelLoading", 4,
            QStringLiteral("This model needs about %1 MB of memory, more than Corvane may use on this computer "
                           "(%2 MB). Choose a smaller model.")
                .arg(model.memoryUsageMB)
                .arg(self->getAvailableMemoryForModels()));
    }
    // A block ends the load with the matrix's own note where it has one; a warning is only
    // reported, and the load goes on.
    const OfflineCompatVerdict verdict = services.matrix->evaluate(key);
    if (verdict.level == OfflineCompatVerdict::Level::block) {
        if (services.telemetry) {
            services.telemetry->emit(Phase::compatBlocked, key, verdict.note.value_or(QString()));
        }
        print(QStringLiteral("[Offline] Load blocked for ") + key + QStringLiteral(": ")
            + verdict.note.value_or(QStringLiteral("compat matrix")));
        co_return loadError(
            "MLXModelLoading", 2, verdict.note.value_or(QStringLiteral("This model cannot run on this computer.")));
    }
    if (verdict.level == OfflineCompatVerdict::Level::warn && services.telemetry) {
        services.telemetry->emit(Phase::compatWarned, key, verdict.note.value_or(QString()));
    }
    const int contextWindow = model.contextWindow.value_or(4096);
    const int maxTokens = model.maxTokens.value_or(512);
    if (services.telemetry) {
        // The compatibility key is the file's name, which a published file gives otherwise than
        // the model's id: the report names the model.
        services.telemetry->setModelScope(model.id, contextWindow, maxTokens);
        services.telemetry->emit(Phase::loadStart, key);
    }
    const QString path = services.catalogue ? services.catalogue->localModelPath(model) : QString();
    // Runtime and matrix can be dereferenced because both were checked above. The hooks pair a raw
    // pointer to the manager with a weak reference to its lifetime token, since an engine held by
    // a caller can outlast the manager.
    std::shared_ptr<RuntimeChatEngine> engine
        = RuntimeChatEngine::create(*services.runtime, *services.matrix, key, path, contextWindow, maxTokens,
            RuntimeChatEngine::Hooks {
                services.crashGuard, services.telemetry, self.data(), std::weak_ptr<const void>(self->m_lifetime) });
    if (!engine) {
        const QString reason = QStringLiteral("The on-device runtime could not create an engine for this model.");
        if (services.telemetry) {
            services.telemetry->emit(Phase::loadFailed, key, reason);
        }
        co_return loadError("MLXModelLoading", 2, reason);
    }
    // The mark stands only while the load is running. If the process dies inside the load, nothing
    // clears it, and that is how the next run can tell which model was being loaded.
    if (services.crashGuard) {
        services.crashGuard->write(key, OfflineCrashGuard::Phase::load);
    }
    auto loading = engine->loadModel();
    Result<void> loaded = co_await std::move(loading);
    // Cleared before the check of self and whatever the result: a load that failed in an orderly
    // way or was abandoned is not a crash and must not leave the mark behind.
    if (services.crashGuard) {
        services.crashGuard->clear();
    }
    if (!self) {
        co_return loadError("MLXModelLoading", 1, QStringLiteral("Loading was abandoned"));
    }
    if (loaded) {
        // The load counts only if this trial passes as well; its result replaces that of the load,
        // so both kinds of failure leave through the same branch below.
        auto canary = OfflineInferenceCanary::run(engine, key, services.crashGuard, services.telemetry);
        loaded = co_await std::move(canary);
    }
    if (!loaded) {
        if (services.telemetry) {
            services.telemetry->emit(Phase::loadFailed, key, loaded.error().message());
        }
        co_return loaded.error();
    }
    if (!self) {
        co_return loadError("MLXModelLoading", 1, QStringLiteral("Loading was abandoned"));
    }
    {
        // The lock covers just the insertion and is released before telemetry is called.
        std::lock_guard lock(self->m_enginesMutex);
        self->m_chatEngines[model.id] = engine;
    }
    if (services.telemetry) {
        services.telemetry->emit(Phase::loadComplete, key);
    }
    co_return Result<void> {};
}

std::optional<QString> OfflineModelStateManager::modelThatWouldBeUnloaded(const OfflineModel& model) const
{
    for (const ModelRuntimeInfo& info : getLoadedModels(model.type)) {
        if (info.modelId != model.id) {
            return info.modelId;
        }
    }
    return std::nullopt;
}

void OfflineModelStateManager::unloadAllModelsOfType(OfflineModelType type, const QString& except)
{
    print(QStringLiteral("Unloading all ") + offlineModelType::rawValue(type) + QStringLiteral(" models except: ")
        + (except.isEmpty() ? QStringLiteral("none") : except));
    // getLoadedModels returns a list of its own, so unloadModel can erase records while this loop
    // runs.
    for (const ModelRuntimeInfo& info : getLoadedModels(type)) {
        if (info.modelId != except) {
            print(QStringLiteral("Unloading ") + offlineModelType::rawValue(type) + QStringLiteral(" model: ")
                + info.modelId);
            unloadModel(info.modelId);
        }
    }
}

void OfflineModelStateManager::unloadModel(const QString& modelId)
{
    std::shared_ptr<ChatEngine> chat;
    std::shared_ptr<ManagedEmbeddingEngine> embedding;
    {
        // The engines are taken out of the maps under the lock but shut down after it, so a slow
        // shutdown does not hold up threads that ask for another engine. From here on the getters
        // no longer find them.
        std::lock_guard lock(m_enginesMutex);
        if (auto it = m_chatEngines.find(modelId); it != m_chatEngines.end()) {
            chat = it->second;
            m_chatEngines.erase(it);
        }
        if (auto it = m_embeddingEngines.find(modelId); it != m_embeddingEngines.end()) {
            embedding = it->second;
            m_embeddingEngines.erase(it);
        }
    }
    // Engines are released even for a model whose record is gone: nothing may keep one alive.
    if (embedding) {
        embedding->retire();
    }
    if (chat) {
        chat->unloadModel();
        if (m_services.telemetry) {
            m_services.telemetry->clearModelScope();
        }
    }
    if (!m_loadedModels.contains(modelId)) {
        print(QStringLiteral("Model ") + modelId + QStringLiteral(" is not loaded"));
        return;
    }
    const std::optional<OfflineModel> model = catalogueModel(modelId);
    // Only a model with files of its own that have vanished becomes not downloaded. One the
    // runtime keeps, or one that has left the catalogue, falls back to downloaded.
    const OfflineModelState next = model && !model->runtimeKeepsFiles() && !m_services.catalogue->isDownloaded(*model)
        ? OfflineModelState::notDownloaded
        : OfflineModelState::downloaded;
    setState(next, modelId);
    print(QStringLiteral("Unloaded model ") + modelId);
}

std::shared_ptr<ChatEngine> OfflineModelStateManager::getLoadedChatEngine(const QString& modelId) const
{
    std::lock_guard lock(m_enginesMutex);
    const auto found = m_chatEngines.find(modelId);
    // The caller gets a shared reference: the object stays valid even if the model is unloaded
    // meanwhile, though the engine behind it has then been told to unload.
    return found != m_chatEngines.end() ? found->second : nullptr;
}

std::shared_ptr<EmbeddingEngine> OfflineModelStateManager::getLoadedEmbeddingEngine(const QString& modelId) const
{
    std::lock_guard lock(m_enginesMutex);
    const auto found = m_embeddingEngines.find(modelId);
    return found != m_embeddingEngines.end() ? found->second : nullptr;
}

// ---- memory ----

int OfflineModelStateManager::memoryBudgetMB() const
{
    return m_services.device ? m_services.device->memoryInfo().recommendedMaxModelSize * 1024 : 0;
}

int OfflineModelStateManager::getAvailableMemoryForModels() const
{
    return std::max(0, memoryBudgetMB() - m_totalMemoryUsage);
}

// Other loaded models of the same type are left out of the sum because loading this one unloads
// them. With a budget of 8192, 5000 in use and 4400 of that by another chat model, a chat model of
// 7000 passes: 5000 - 4400 + 7000 = 7600, although only 3192 are free now.
bool OfflineModelStateManager::canLoadModel(const OfflineModel& model) const
{
    int others = 0;
    for (const ModelRuntimeInfo& info : getLoadedModels(model.type)) {
        if (info.modelId != model.id) {
            others += int(info.memoryUsageMB);
        }
    }
    const int projected = std::max(0, m_totalMemoryUsage - others) + model.memoryUsageMB;
    return memoryBudgetMB() >= projected;
}

// Picks the largest chat model that can be obtained and run here within half the memory budget.
// With a budget of 8192 the limit is 4096, so of models needing 2500, 3900 and 5000 the one with
// 3900 is chosen. Of two equally large models the first in the catalogue stays. Nothing is
// returned when none fits.
std::optional<OfflineModel> OfflineModelStateManager::recommendedOfflineChatModel() const
{
    if (!m_services.catalogue || !m_services.device) {
        return std::nullopt;
    }
    const ProcessorInfo processor = m_services.device->processorInfo();
    // Models run on the processor here, so the budget is the conservative one throughout.
    const int budget = int(std::trunc(memoryBudgetMB() * 0.5));
    const bool runtimeUsable = processor.supportsLocalAI && m_services.runtime && m_services.runtime->isAvailable();
    std::optional<OfflineModel> best;
    for (const OfflineModel& model : m_services.catalogue->models(OfflineModelType::chat)) {
        // The runtime is required only of models that depend on it; the others stay in the choice
        // on a computer without one.
        if ((model.isMLXModel && !runtimeUsable) || !m_services.catalogue->isObtainable(model)) {
            continue;
        }
        if (model.id.toLower().contains(u"llama") || model.name.toLower().contains(u"llama")
            || model.memoryUsageMB > budget) {
            continue;
        }
        if (!best || model.memoryUsageMB > best->memoryUsageMB) {
            best = model;
        }
    }
    return best;
}

// ---- generations and idle ----

void OfflineModelStateManager::noteGenerateStart(const QString& modelId)
{
    std::lock_guard lock(m_inflightMutex);
    // A count rather than a flag, since generations of one model can overlap: after two starts and
    // one end the model is still generating.
    ++m_inflight[modelId];
}

void OfflineModelStateManager::noteGenerateEnd(const QString& modelId)
{
    std::lock_guard lock(m_inflightMutex);
    auto found = m_inflight.find(modelId);
    if (found != m_inflight.end() && found->second > 1) {
        --found->second;
    } else if (found != m_inflight.end()) {
        // The last end removes the entry, so the count never reaches zero or below, and an end
        // without a start is ignored.
        m_inflight.erase(found);
    }
}

bool OfflineModelStateManager::isGenerating(const QString& modelId) const
{
    std::lock_guard lock(m_inflightMutex);
    const auto found = m_inflight.find(modelId);
    return found != m_inflight.end() && found->second > 0;
}

void OfflineModelStateManager::touch(const QString& modelId)
{
    // Taken before the hand-over to the other thread, so the record shows when the model was used
    // and not when the posted call got its turn.
    const QDateTime at = now();
    if (QThread::currentThread() == thread()) {
        if (auto found = m_loadedModels.find(modelId); found != m_loadedModels.end()) {
            found->second.lastUsedAt = at;
        }
        return;
    }
    // Engines report from the runtime's threads: the record is changed on the manager's own, through
    // the hand-over that orders the captures for both threads.
    QPointer<OfflineModelStateManager> self(this);
    postToThreadOf(this, [self, modelId, at] {
        if (!self) {
            return;
        }
        if (auto found = self->m_loadedModels.find(modelId); found != self->m_loadedModels.end()) {
            found->second.lastUsedAt = at;
        }
    });
}

bool OfflineModelStateManager::idleUnloadEnabled() const
{
    // Without settings idle unloading is on, with the default threshold.
    return !m_services.settings || idleUnload::enabled(*m_services.settings);
}

int OfflineModelStateManager::idleUnloadThresholdMinutes() const
{
    return m_services.settings ? idleUnload::minutes(*m_services.settings) : defaultIdleMinutes;
}

void OfflineModelStateManager::performIdleUnloadPass()
{
    if (!idleUnloadEnabled()) {
        return;
    }
    const QDateTime at = now();
    const qint64 threshold = qint64(idleUnloadThresholdMinutes()) * 60;
    // The ids are copied first because unloadModel takes the same mutex and erases from the map
    // being walked.
    std::vector<QString> ids;
    {
        std::lock_guard lock(m_enginesMutex);
        for (const auto& [id, engine] : m_chatEngines) {
            ids.push_back(id);
        }
    }
    for (const QString& id : ids) {
        const std::optional<OfflineModel> model = catalogueModel(id);
        // Embedding models and chat models outside the runtime are never unloaded for being idle.
        if (!model || model->type != OfflineModelType::chat || !model->isMLXModel) {
            continue;
        }
        const auto record = m_loadedModels.find(id);
        if (record == m_loadedModels.end()) {
            continue;
        }
        const qint64 sinceLoad = record->second.loadedAt.secsTo(at);
        const qint64 idle = record->second.lastUsedAt.secsTo(at);
        // Whole minutes serve the reports only; the decision compares seconds. With a threshold of
        // 10 minutes, 599 seconds keep the model and 600 release it, at the next pass.
        const qint64 idleMinutes = idle / 60;
        // Tested before the idle time, so a freshly loaded model is kept even when the threshold
        // is shorter than the grace period, and the skip is reported on each pass within it.
        if (sinceLoad < graceSeconds) {
            if (m_services.telemetry) {
                m_services.telemetry->emit(Phase::idleUnloadSkipped, id, QStringLiteral("gracePeriod"),
                    { { QStringLiteral("reason"), QStringLiteral("gracePeriod") },
                        { QStringLiteral("idleMinutes"), idleMinutes } });
            }
            continue;
        }
        if (idle < threshold) {
            continue;
        }
        // Generations start on this thread too, so none can begin between this check and the unload.
        if (isGenerating(id)) {
            if (m_services.telemetry) {
                m_services.telemetry->emit(Phase::idleUnloadSkipped, id, QStringLiteral("generateInflight"),
                    { { QStringLiteral("reason"), QStringLiteral("generateInflight") },
                        { QStringLiteral("idleMinutes"), idleMinutes } });
            }
            continue;
        }
        // The report comes before the unload, which erases the record that its memory figure is
        // read from.
        if (m_services.telemetry) {
            m_services.telemetry->emit(Phase::idleUnload, id, QStringLiteral("auto-unloaded idle MLX model"),
                { { QStringLiteral("idleMinutes"), idleMinutes },
                    { QStringLiteral("thresholdMinutes"), idleUnloadThresholdMinutes() },
                    { QStringLiteral("memoryUsageMB"), record->second.memoryUsageMB } });
        }
        print(QStringLiteral("[OfflineIdleWatchdog] Unloading ") + id + QStringLiteral(" after ")
            + QString::number(idleMinutes) + QStringLiteral(" min idle"));
        unloadModel(id);
    }
}

} // namespace corvane

#include "moc_OfflineModelStateManager.cpp"
