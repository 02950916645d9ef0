#pragma once

#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineTelemetry.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace corvane {

class KeyValueStore;

/// Leaves a marker on disk while a risky runtime operation (loading a model, its first test
/// generation, a generation) is under way, so that a run that dies inside the runtime is known at
/// the next launch; a model that took the program down while loading is then kept in quarantine
/// until the user resets the on-device runtime.
///
/// Safe from any thread: the marker's file work runs in order on one worker thread of its own, so a
/// clear followed by the next write always leaves the new marker.
class OfflineCrashGuard
{
public:
    enum class Phase
    {
        load,
        canary,
        generate,
    };
    static QString phaseName(Phase phase);

    struct Marker
    {
        QString modelId;
        Phase phase = Phase::load;
        QString osBuild;
        QString chipBrand;
        QString metalFamily;
        QDateTime writtenAt;
    };

    struct RecoveredCrash
    {
        Marker marker;
        bool quarantined = false;
    };

    static inline const QString quarantineKey = QStringLiteral("CorvaneOfflineAIQuarantinedModelIds");
    static inline const QString overrideKey = QStringLiteral("CorvaneOfflineAISafeModeOverride");
    static inline const QString markerFileName = QStringLiteral("offline-inference-marker.json");

    /// The marker lives in `folder` (the runtime's own folder); settings hold the quarantine.
    OfflineCrashGuard(QString folder, KeyValueStore* settings, const DeviceInfo* device, OfflineTelemetry* telemetry);
    /// Waits for a removal still under way.
    ~OfflineCrashGuard();
    OfflineCrashGuard(const OfflineCrashGuard&) = delete;
    OfflineCrashGuard& operator=(const OfflineCrashGuard&) = delete;

    QString markerPath() const;
    /// Returns once the marker is on the storage device, or the attempt failed (logged only: the
    /// operation goes ahead either way).
    void write(const QString& modelId, Phase phase);
    /// Removes the marker in the background and returns at once: the end of a reply never waits
    /// for the storage device.
    void clear();
    /// Returns once the file work asked for so far is done.
    void settle() const;
    /// Reports and removes a marker left by the last run; a load or canary marker quarantines its
    /// model. Called once at launch, before any model loads.
    std::optional<RecoveredCrash> checkMarkerOnLaunch();

    QSet<QString> quarantinedModelIds() const;
    /// The user turned quarantine off: the override key holds true.
    bool isSafeModeOverridden() const;
    bool isQuarantined(const QString& modelId) const;
    void clearQuarantine(const QString& modelId);
    void clearAllQuarantine();

    static QByteArray encode(const Marker& marker);
    /// Nothing unless all six members are there with their types, a known phase and a whole-second
    /// UTC time ("2025-03-01T09:15:42Z").
    static std::optional<Marker> decode(const QByteArray& bytes);

private:
    void addToQuarantine(const QString& modelId);
    /// Kept as a sorted list: the stored form carries no order of its own.
    void storeQuarantine(const QSet<QString>& ids);

    /// Runs `work` on the worker after what was asked before it; waits for it when `wait` is set.
    void onWorker(std::function<void()> work, bool wait) const;
    void runWorker();

    QString m_folder;
    KeyValueStore* m_settings;
    const DeviceInfo* m_device;
    OfflineTelemetry* m_telemetry;
    mutable std::mutex m_queueMutex;
    mutable std::condition_variable m_queueChanged;
    mutable std::deque<std::function<void()>> m_queue;
    mutable std::size_t m_done = 0;
    mutable std::size_t m_asked = 0;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace corvane
