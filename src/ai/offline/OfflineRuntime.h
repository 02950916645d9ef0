#pragma once

#include "ai/offline/CorvaneOfflineProvider.h"
#include "ai/offline/DeviceInfo.h"
#include "ai/offline/LocalChatEngine.h"
#include "ai/offline/ModelPreparations.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/OfflineModelDownloadManager.h"
#include "ai/offline/OfflineModelLoadingAlert.h"
#include "ai/offline/OfflineModelStateManager.h"
#include "ai/offline/OfflineRecoveryCoordinator.h"
#include "ai/offline/OfflineTelemetry.h"
#include "ai/offline/RuntimePlugin.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AlertService;
class CrashReporter;
class Clock;
class HttpClient;
class KeyValueStore;

/// The on-device runtime of the program, built once at launch: the catalogue and its files, the
/// runtime plug-in, model states, downloads, the crash guard and recovery. With no runtime plug-in
/// installed everything still answers, and every on-device feature says it is unavailable.
class OfflineRuntime : public std::enable_shared_from_this<OfflineRuntime>
{
public:
    struct Services
    {
        /// The program's data folder: models go under "CorvaneModels", the runtime's own files
        /// (crash marker, GPU caches) under "offline-runtime".
        QString dataFolder;
        /// The runtime's cache folder.
        QString cacheFolder;
        KeyValueStore* settings = nullptr;
        HttpClient* http = nullptr;
        std::shared_ptr<const Clock> clock;
        AlertService* alerts = nullptr;
        QStringList pluginPaths;
        /// Where the runtime's trail and tags go, for the next crash report.
        std::shared_ptr<CrashReporter> crashReporter;
        DeviceInfo::Source deviceFacts = &DeviceFacts::readSystem;
        /// Free bytes where the models are stored, asked before each download; absent: the home
        /// volume's.
        std::function<qint64()> freeSpace;
        /// Replaces the shipped model list (a machine that serves models of its own); absent: the
        /// shipped one.
        std::optional<std::vector<OfflineModel>> models;
        /// Empty: downloads come from the addresses the catalogue names. Else each download keeps
        /// its path and comes from this scheme, host and port (a machine's local server).
        QUrl downloadHost;
        /// The runner of chat models in their own package format; absent, the runtime plug-in's.
        std::function<std::shared_ptr<ModelRunner>()> modelRunner;
        /// Makes the engine of an on-device embedding model over a runner of the runtime; absent,
        /// embedding models do not load.
        std::function<std::shared_ptr<EmbeddingEngine>(const OfflineModel& model,
            const OfflineModelCatalogue& catalogue, std::function<std::shared_ptr<ModelRunner>()> runners)>
            embeddingEngine;
    };

    explicit OfflineRuntime(Services services);
    ~OfflineRuntime();

    /// The launch duties, before any model loads: the GPU cache check after a system update, the
    /// crash marker of the last run (its model quarantined when it died loading), the runtime's
    /// error hook, and the state timers.
    void runAtLaunch();
    /// Unloads the model if it is loaded, removes its files and marks it not downloaded.
    void deleteModel(const OfflineModel& model);
    /// Marks the model downloading and starts fetching its files; the reason, with its state put
    /// back, when the fetch was refused before it began (no room, already here, no downloads).
    std::optional<QString> startDownload(const OfflineModel& model);

    using FetchProgress = std::function<void(int percent)>;
    /// Fetches the model's files, or follows the fetch already running, and resolves once it
    /// ended: nothing when the files are on this computer, else why they are not. The runtime is
    /// not held meanwhile: the program may end during a download.
    static QCoro::Task<std::optional<QString>> fetchModelFiles(
        std::weak_ptr<OfflineRuntime> runtime, OfflineModel model, FetchProgress progress);
    /// Fetches a model's files where it has to, then starts it; true when it ended loaded. A
    /// failed fetch shows in the model's state.
    static QCoro::Task<bool> fetchAndLoad(std::weak_ptr<OfflineRuntime> runtime, OfflineModel model);

    DeviceInfo device;
    OfflineTelemetry telemetry;
    OfflineModelCatalogue catalogue;
    OfflineCrashGuard crashGuard;
    OfflineCompatMatrix matrix;
    RuntimeInterop runtime;
    MetalCacheMaintainer caches;
    OfflineRecoveryCoordinator recovery;
    std::unique_ptr<OfflineModelStateManager> states;
    std::unique_ptr<OfflineModelDownloadManager> downloads;
    std::unique_ptr<OfflineModelLoadingAlert> loadingAlert;
    std::shared_ptr<const OnDeviceServices> onDevice;
    /// The models a screen is offering or preparing now, shared by every screen that offers one.
    std::shared_ptr<ModelPreparations> preparations = std::make_shared<ModelPreparations>();

    static inline const QString lastErrorMessageKey = QStringLiteral("CorvaneLastMLXErrorMessage");
    static inline const QString lastErrorAtKey = QStringLiteral("CorvaneLastMLXErrorAt");

private:
    void registerErrorHook();

    Services m_services;
    bool m_errorHookRegistered = false;
};

} // namespace corvane
