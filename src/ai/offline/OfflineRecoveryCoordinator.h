#pragma once

#include "ai/offline/OfflineCrashGuard.h"
#include "foundation/Observable.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <optional>

namespace corvane {

class KeyValueStore;

/// Removes the on-device runtime's cached GPU artefacts: entries whose names mark them as such
/// ("mlx", "metal", "pipeline", "kernels", "metallib", "agx"), directly inside the cache folders
/// the runtime owns and nowhere else, so no brain, model or user file can match.
class MetalCacheMaintainer
{
public:
    static inline const QString lastSeenBuildKey = QStringLiteral("CorvaneLastSeenMetalOSBuild");

    /// `roots` are the runtime's own cache folders.
    MetalCacheMaintainer(QStringList roots, OfflineTelemetry* telemetry);

    /// After a change of the system build, purges in the background; the first check only
    /// remembers the build.
    void purgeIfNeeded(KeyValueStore* settings, const QString& currentBuild);
    /// Purges now and returns the removed paths.
    QStringList purgeNow();
    const QStringList& roots() const { return m_roots; }

private:
    static QStringList purgeCandidates(const QStringList& roots);

    QStringList m_roots;
    OfflineTelemetry* m_telemetry;
};

/// What went wrong with on-device inference in this run, for the recovery banner, the choice of a
/// cloud model and the reset of the on-device runtime. GUI thread only; starts empty each launch.
class OfflineRecoveryCoordinator : public ObservableObject
{
    Q_OBJECT
public:
    struct RecoveredCrashInfo
    {
        QString modelId;
        OfflineCrashGuard::Phase phase = OfflineCrashGuard::Phase::load;
        QString osBuild;
        QString chipBrand;
        QString metalFamily;
        bool quarantined = false;
        bool operator==(const RecoveredCrashInfo&) const = default;
    };
    struct InSessionError
    {
        QString message;
        QDateTime at;
        bool operator==(const InSessionError&) const = default;
    };

    OfflineRecoveryCoordinator(OfflineCrashGuard* crashGuard, MetalCacheMaintainer* caches, OfflineTelemetry* telemetry,
        QObject* parent = nullptr);

    const std::optional<RecoveredCrashInfo>& recoveredCrash() const { return m_recoveredCrash; }
    const QSet<QString>& dismissedModelIds() const { return m_dismissed; }
    const std::optional<InSessionError>& lastInSessionError() const { return m_lastError; }

    void ingest(const std::optional<OfflineCrashGuard::RecoveredCrash>& crash);
    bool shouldShowBanner(const QString& modelId) const;
    void dismissBanner(const QString& modelId);
    void preferCloudFallback(const QString& modelId);
    bool shouldRouteToCloud(const QString& modelId) const;
    void reportInSessionError(const QString& message, QDateTime at = QDateTime::currentDateTimeUtc());
    void clearInSessionError();
    /// Forgets every quarantine and the crash marker and purges the GPU caches; models stay as
    /// they are.
    void resetOfflineAI();

private:
    OfflineCrashGuard* m_crashGuard;
    MetalCacheMaintainer* m_caches;
    OfflineTelemetry* m_telemetry;
    std::optional<RecoveredCrashInfo> m_recoveredCrash;
    QSet<QString> m_dismissed;
    QSet<QString> m_cloudFallback;
    std::optional<InSessionError> m_lastError;
};

} // namespace corvane
