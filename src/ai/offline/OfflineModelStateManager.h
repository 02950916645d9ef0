#pragma once

#include "ai/offline/ChatEngine.h"
#include "ai/offline/EmbeddingEngine.h"
#include "ai/offline/IdleUnloadSettings.h"
#include "ai/offline/OfflineModelCatalogue.h"
#include "foundation/Observable.h"

#include <QDateTime>
#include <QSet>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace corvane {

class Clock;
class DeviceInfo;
class KeyValueStore;
class OfflineCompatMatrix;
class OfflineCrashGuard;
class OfflineTelemetry;
class RuntimeInterop;

/// One loaded on-device model.
struct ModelRuntimeInfo
{
    QString modelId;
    QDateTime loadedAt;
    qint64 memoryUsageMB = 0;
    bool isActive = true;
    QDateTime lastUsedAt;
};

/// What the on-device runtime is made of; each may be absent in a test that does not need it.
struct OfflineRuntimeServices
{
    const OfflineModelCatalogue* catalogue = nullptr;
    KeyValueStore* settings = nullptr;
    std::shared_ptr<const Clock> clock;
    RuntimeInterop* runtime = nullptr;
    OfflineCrashGuard* crashGuard = nullptr;
    OfflineTelemetry* telemetry = nullptr;
    const DeviceInfo* device = nullptr;
    const OfflineCompatMatrix* matrix = nullptr;
    /// The engine of an embedding model; nothing when none can run it here.
    std::function<std::shared_ptr<EmbeddingEngine>(const OfflineModel&)> makeEmbeddingEngine;
    /// The engine of a chat model the runtime does not run (a model file of its own format).
    std::function<std::shared_ptr<ChatEngine>(const OfflineModel&)> makeLocalChatEngine;
};

/// The one entry to the on-device runtime: every catalogue model's state, the loaded models and
/// their engines, memory, generations in flight and the idle watchdog.
///
/// Lives on the GUI thread: states, loads and unloads are changed there. The generation counters
/// (`noteGenerateStart`…) and the engine getters are safe from any thread.
///
/// A runtime model keeps its download across a failed load: the failure is remembered in
/// `lastLoadErrorByModel` and the model reads as it did before the load.
class OfflineModelStateManager : public ObservableObject, public GenerationTracker
{
    Q_OBJECT
public:
    static inline const QString persistedStatesKey = QStringLiteral("MLXModelStates");
    static inline const QString idleEnabledKey = idleUnload::enabledKey;
    static inline const QString idleMinutesKey = idleUnload::minutesKey;
    static constexpr int defaultIdleMinutes = idleUnload::defaultMinutes;
    static constexpr int minIdleMinutes = idleUnload::minMinutes;
    static constexpr int maxIdleMinutes = idleUnload::maxMinutes;
    static constexpr int graceSeconds = 120;

    explicit OfflineModelStateManager(OfflineRuntimeServices services, QObject* parent = nullptr);
    ~OfflineModelStateManager() override;

    /// Starts the memory monitor (30 s) and the idle watchdog (60 s).
    void startTimers();

    // ---- states ----
    OfflineModelState getState(const QString& modelId) const;
    void setState(OfflineModelState state, const QString& modelId);
    void refreshAllStates();
    std::vector<std::pair<OfflineModel, OfflineModelState>> getModelsWithStates(OfflineModelType type) const;
    bool isModelLoaded(const QString& modelId) const;
    std::vector<ModelRuntimeInfo> getAllLoadedModels() const;
    std::vector<ModelRuntimeInfo> getLoadedModels(OfflineModelType type) const;
    int totalMemoryUsage() const { return m_totalMemoryUsage; }
    const std::map<QString, QString>& lastLoadErrorByModel() const { return m_lastLoadError; }
    /// The message a load error shows, by what its text says.
    static QString friendlyLoadErrorMessage(const QString& raw);

    /// The download manager's word on a model's files.
    void handleDownloadCompletion(const QString& modelId);
    void handleDownloadFailure(const QString& modelId);

    // ---- loading ----
    /// True when the model ended loaded. One load per model at a time; loading a model unloads the
    /// other models of its type first.
    QCoro::Task<bool> loadModel(OfflineModel model);
    void unloadModel(const QString& modelId);
    /// The engine of a loaded model. An embedding engine handed out stops working once its model
    /// is unloaded or replaced, so a holder can never embed with another model's vectors.
    std::shared_ptr<ChatEngine> getLoadedChatEngine(const QString& modelId) const;
    std::shared_ptr<EmbeddingEngine> getLoadedEmbeddingEngine(const QString& modelId) const;
    std::optional<QString> modelThatWouldBeUnloaded(const OfflineModel& model) const;

    // ---- memory ----
    int getAvailableMemoryForModels() const;
    bool canLoadModel(const OfflineModel& model) const;
    std::optional<OfflineModel> recommendedOfflineChatModel() const;

    // ---- generations and idle ----
    void noteGenerateStart(const QString& modelId) override;
    void noteGenerateEnd(const QString& modelId) override;
    void touch(const QString& modelId) override;
    bool isGenerating(const QString& modelId) const;
    bool idleUnloadEnabled() const;
    int idleUnloadThresholdMinutes() const;
    void performIdleUnloadPass();
    void updateMemoryUsage();

Q_SIGNALS:
    /// After every state change; the download manager's events are its own.
    void stateChanged(const QString& modelId, corvane::OfflineModelState state);

private:
    /// Outlived by the crash guard and the telemetry the engines report to: an engine still
    /// answering when this goes reports to none of them.
    std::shared_ptr<const void> m_lifetime = std::make_shared<int>(0);
    static QCoro::Task<bool> performLoad(QPointer<OfflineModelStateManager> self, OfflineModel model);
    static QCoro::Task<Result<void>> loadEmbedding(QPointer<OfflineModelStateManager> self, OfflineModel model);
    static QCoro::Task<Result<void>> loadRuntimeChat(QPointer<OfflineModelStateManager> self, OfflineModel model);
    static QCoro::Task<Result<void>> loadLocalChat(QPointer<OfflineModelStateManager> self, OfflineModel model);
    void unloadAllModelsOfType(OfflineModelType type, const QString& except);
    std::optional<OfflineModel> catalogueModel(const QString& modelId) const;
    void loadPersistedStates();
    void persistState(const QString& modelId, std::optional<OfflineModelState> state);
    void resetLoadedStates();
    void updateLoadedModelInfo(const QString& modelId, OfflineModelState state);
    QDateTime now() const;
    int memoryBudgetMB() const;

    OfflineRuntimeServices m_services;
    std::map<QString, OfflineModelState> m_modelStates;
    std::map<QString, ModelRuntimeInfo> m_loadedModels;
    int m_totalMemoryUsage = 0;
    std::map<QString, QString> m_lastLoadError;
    QSet<QString> m_modelsCurrentlyLoading;

    mutable std::mutex m_enginesMutex;
    std::map<QString, std::shared_ptr<ChatEngine>> m_chatEngines;
    std::map<QString, std::shared_ptr<ManagedEmbeddingEngine>> m_embeddingEngines;

    mutable std::mutex m_inflightMutex;
    std::map<QString, int> m_inflight;

    QTimer m_memoryTimer;
    QTimer m_idleTimer;
};

} // namespace corvane
