#pragma once

// The onboarding state over temporary stores, a recording host and scripted device facts; shared by
// the onboarding's model and view tests.

#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "onboarding/OnDeviceModelHandOver.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/Testimonials.h"
#include "redaction/DataSensitivity.h"
#include "redaction/RedactionSettings.h"
#include "testing/OnboardingBrainDouble.h"
#include "testing/ScriptedServer.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace corvane::onboarding::testing {

/// Records what the onboarding asked of the program, in order.
class RecordingOnboardingHost : public OnboardingHost
{
public:
    bool cloudAvailable = false;
    bool privateModeSupported = false;
    QStringList calls;
    std::vector<OnboardingMainWindowRequest> mainWindows;
    /// Run when the window is asked to close (a test may read the stores at that moment).
    std::function<void()> onClose;

    bool accessibilityTrusted = false;
    /// Whether this desktop has a settings page to open for the permission.
    bool accessibilitySettingsOpen = false;
    bool browserAddressesReadable = false;
    QStringList palette { QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Space") };
    /// Asks that could have shown the desktop's permission prompt.
    int accessibilityRequests = 0;
    mutable int trustQueries = 0;

    bool isCloudStorageAvailable() const override { return cloudAvailable; }
    QStringList paletteKeys() const override { return palette; }
    bool supportsBuiltInPrivateMode() const override { return privateModeSupported; }
    void createDemoSupportBrainIfNeeded() override { calls << QStringLiteral("demoBrain"); }
    void closeOnboardingWindow() override
    {
        calls << QStringLiteral("close");
        if (onClose) {
            onClose();
        }
    }
    void openMainWindow(const OnboardingMainWindowRequest& request) override
    {
        calls << QStringLiteral("openMainWindow");
        mainWindows.push_back(request);
    }
    bool isAccessibilityTrusted() const override
    {
        ++trustQueries;
        return accessibilityTrusted;
    }
    bool requestAccessibilityAccess() override
    {
        ++accessibilityRequests;
        return accessibilitySettingsOpen;
    }
    bool canReadBrowserAddresses() const override { return browserAddressesReadable; }
    OnboardingChatProviders& chatProviders() override { return noProviders; }
    void openAIProviders() override { calls << QStringLiteral("aiProviders"); }
    OnDeviceModelHandOver& onDeviceModelHandOver() override { return *handOver; }
    /// The stores' hand-over, which outlives every state they make.
    OnDeviceModelHandOver* handOver = nullptr;

    /// Makes no provider unless a test gives one (`provider`); records what was asked.
    class NoChatProviders : public OnboardingChatProviders
    {
    public:
        QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> createProvider(
            ModelPreference preference, QString systemPrompt, double) override
        {
            preferences.push_back(preference);
            systemPrompts << systemPrompt;
            if (!provider) {
                co_return AppError(QStringLiteral("test"), 1, QStringLiteral("no provider in this test"));
            }
            co_return provider();
        }
        std::vector<ModelPreference> preferences;
        QStringList systemPrompts;
        std::function<std::shared_ptr<BaseAIProvider>()> provider;
    } noProviders;
};

/// The on-device runtime as a test sets it: its catalogue, each model's state and download, and
/// the loads asked for.
class ScriptedModelRuntime : public OnboardingModelRuntime
{
public:
    std::vector<OfflineModel> models;
    QHash<QString, OfflineModelState> states;
    QHash<QString, OfflineDownloadProgress> downloads;
    QStringList loads;
    /// Models with neither a file here nor a download, whatever else is said of them.
    QSet<QString> unobtainable;
    /// Models whose files are on this computer: every one the runtime announced downloaded or
    /// loaded, as files stay where a download put them.
    QSet<QString> onDisk;
    /// Why a model failed, as the runtime would say it.
    QHash<QString, QString> failures;

    std::vector<OfflineModel> availableModels() const override { return models; }
    /// The catalogue's rule over what the test said: a download, or files here.
    bool isObtainable(const OfflineModel& model) const override
    {
        return !unobtainable.contains(model.id) && (model.hasDownload() || onDisk.contains(model.id));
    }
    bool isOnThisComputer(const OfflineModel& model) const override { return onDisk.contains(model.id); }
    OfflineModelState state(const QString& modelId) const override
    {
        return states.value(modelId, OfflineModelState::notDownloaded);
    }
    std::optional<QString> failureReason(const QString& modelId) const override
    {
        const auto found = failures.constFind(modelId);
        return found == failures.constEnd() ? std::nullopt : std::optional(*found);
    }
    std::optional<OfflineDownloadProgress> downloadProgress(const QString& modelId) const override
    {
        const auto found = downloads.constFind(modelId);
        return found == downloads.constEnd() ? std::nullopt : std::optional(*found);
    }
    /// Records the load; the model then reads as loading, as a runtime's would.
    void loadModel(const OfflineModel& model) override
    {
        loads << model.id;
        setState(model.id, OfflineModelState::loading);
    }

    /// Moves a model to `state`, as the runtime announces it.
    void setState(const QString& modelId, OfflineModelState state)
    {
        states.insert(modelId, state);
        if (state == OfflineModelState::downloaded || state == OfflineModelState::loaded) {
            onDisk.insert(modelId);
        }
        Q_EMIT changed();
    }
};

/// A runtime model of the catalogue, `bytes` to download from a pinned address (so it can be had).
inline OfflineModel runtimeChatModel(const QString& id, const QString& name, qint64 bytes)
{
    OfflineModel model;
    model.id = id;
    model.name = name;
    model.modelFileName = id + QStringLiteral("-file");
    model.fileSizeBytes = bytes;
    model.isMLXModel = true;
    model.modelDownloadURL = QStringLiteral("https://models.example/") + model.modelFileName;
    model.modelSha256 = QString(64, u'0');
    return model;
}

/// The three models the onboarding offers.
inline std::vector<OfflineModel> onboardingCatalogue()
{
    return { runtimeChatModel(QStringLiteral("qwen3.5:2b"), QStringLiteral("Qwen 3.5 2B"), 1'600'000'000),
        runtimeChatModel(QStringLiteral("qwen3:4b"), QStringLiteral("Qwen 3 4B"), 2'500'000'000),
        runtimeChatModel(QStringLiteral("llama3.2:1b"), QStringLiteral("Llama 3.2 1B"), 800'000'000) };
}

struct RecordedEvent
{
    QString name;
    UsageProperties properties;

    /// The property as text; empty when absent.
    QString property(const QString& key) const
    {
        const auto found = properties.constFind(key);
        return found == properties.constEnd() ? QString() : found->toString();
    }
};

/// A machine of `memoryGiB` with `freeBytes` free in the home volume.
inline DeviceReadinessFacts deviceFacts(double memoryGiB, std::optional<qint64> freeBytes = 50'000'000'000LL)
{
    DeviceReadinessFacts facts;
    facts.device.architecture = QStringLiteral("x86_64");
    facts.device.cpuInfo = QStringLiteral("model name\t: Test CPU 9000\nflags\t\t: fpu avx2\n");
    facts.device.memInfo = QStringLiteral("MemTotal:       %1 kB\n").arg(qint64(memoryGiB * 1024 * 1024));
    facts.device.osBuild = QStringLiteral("6.1.0");
    facts.osName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    facts.homeFreeBytes = freeBytes;
    return facts;
}

class OnboardingStores
{
public:
    OnboardingStores()
    {
        models.models = onboardingCatalogue();
        host.handOver = &handOver;
        // Pages that download (the testimonials) ask the local server, never the maker's host.
        defaults->setValue(testimonialsHostKey, server.baseUrl().toString());
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.push_back({ name, properties });
            }));
    }
    ~OnboardingStores()
    {
        // The device page measures the machine on a worker that counts its reads here: it must
        // be done before these counters go.
        workerPool().waitForDone();
        installUsageLog(nullptr);
    }
    OnboardingStores(const OnboardingStores&) = delete;
    OnboardingStores& operator=(const OnboardingStores&) = delete;

    std::unique_ptr<OnboardingState> makeState(double memoryGiB = 16)
    {
        OnboardingServices services { host, brainRoad, *defaults, synced, sensitivity, redaction,
            [memoryGiB, this] {
                ++deviceReads;
                if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                    ++deviceReadsOnWindowThread;
                }
                return deviceFacts(memoryGiB, freeBytes);
            },
            models, http };
        return std::make_unique<OnboardingState>(std::move(services));
    }

    /// The events of that name, in order.
    std::vector<RecordedEvent> eventsNamed(const QString& name) const
    {
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& event : events) {
            if (event.name == name) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QTemporaryDir dir;
    SyncedKeyValueStore synced { dir.path() + QStringLiteral("/synced.json") };
    std::shared_ptr<BrainDirectorySnapshot> brains = std::make_shared<BrainDirectorySnapshot>();
    RedactionSettings redaction { *defaults, synced, brains };
    DataSensitivityStore sensitivity { *defaults, synced, redaction };
    RecordingOnboardingHost host;
    ScriptedModelRuntime models;
    OnDeviceModelHandOver handOver { models, *defaults, synced, false };
    /// Free bytes of the home volume the device check reads.
    std::optional<qint64> freeBytes = 50'000'000'000LL;
    /// How often the machine was measured, and how often on the window's thread.
    std::atomic<int> deviceReads { 0 };
    std::atomic<int> deviceReadsOnWindowThread { 0 };
    ScriptedOnboardingBrain brainRoad;
    std::vector<RecordedEvent> events;
    test::ScriptedServer server;
    HttpClient http;
};

} // namespace corvane::onboarding::testing
