/*
 * Deletes cached GPU artefacts, either on request or after the system build changes, and keeps the
 * in-memory record that decides whether a model shows a recovery banner or is routed to the cloud.
 * A build change is found by comparing the current build with the one kept in settings, and the
 * deletion then runs as a detached task. Crash details flow in from the crash guard, while banner
 * dismissals and cloud choices are kept as sets of model ids. A reset clears the guard first, then
 * purges the caches on the calling thread, then empties the record.
 */
#include "ai/offline/OfflineRecoveryCoordinator.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace {
/// The removed entries by name, ["a", "b"]: their folders lie in the user's home, which the log
/// does not name.
QString listText(const QStringList& paths)
{
    QStringList quoted;
    for (const QString& path : paths) {
        quoted << u'"' + QFileInfo(path).fileName() + u'"';
    }
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}
} // namespace

MetalCacheMaintainer::MetalCacheMaintainer(QStringList roots, OfflineTelemetry* telemetry)
    : m_roots(std::move(roots))
    , m_telemetry(telemetry)
{ }

QStringList MetalCacheMaintainer::purgeCandidates(const QStringList& roots)
{
    // Matched as substrings of the lower-cased name, so each fragment must itself be lower case:
    // "MyMetalCache" becomes "mymetalcache" and matches "metal".
    static const char* fragments[] = { "mlx", "metal", "pipeline", "kernels", "metallib", "agx" };
    QStringList removed;
    for (const QString& root : roots) {
        // Lists one level only, and a folder that does not exist yields no entries.
        const QFileInfoList entries = QDir(root).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            const QString name = entry.fileName().toLower();
            const bool candidate = std::any_of(std::begin(fragments), std::end(fragments),
                [&](const char* fragment) { return name.contains(QLatin1String(fragment)); });
            if (!candidate) {
                continue;
            }
            // isDir() follows links, so a link to a folder is removed as a file: the link goes and
            // its target stays.
            const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                  : QFile::remove(entry.filePath());
            if (gone) {
                removed << entry.filePath();
            } else {
                // A failed removal does not stop the pass; the entry is just left out of the
                // returned list.
                print(QStringLiteral("[MetalCacheMaintainer] Could not remove a cache entry"));
            }
        }
    }
    return removed;
}

void MetalCacheMaintainer::purgeIfNeeded(KeyValueStore* settings, const QString& currentBuild)
{
    // Returns before anything is stored, so an unknown build never replaces the remembered one.
    if (!settings || currentBuild.isEmpty() || currentBuild == u"unknown") {
        return;
    }
    const QString previous = settings->stringValue(lastSeenBuildKey);
    if (previous.isEmpty()) {
        settings->setValue(lastSeenBuildKey, currentBuild);
        return;
    }
    if (previous == currentBuild) {
        return;
    }
    QPointer<KeyValueStore> store(settings);
    OfflineTelemetry* telemetry = m_telemetry;
    const QStringList roots = m_roots;
    // The lambda captures nothing and takes its data as parameters, which are copied into the
    // coroutine frame. Captures would live in the lambda object, which is gone once this method
    // returns while the purge may still be running.
    auto purge = [](QStringList roots, QPointer<KeyValueStore> store, OfflineTelemetry* telemetry, QString previous,
                     QString current) -> QCoro::Task<void> {
        auto removing = offload([roots] { return purgeCandidates(roots); });
        const QStringList removed = co_await std::move(removing);
        // Recorded only after the purge: if the app quits midway from build A to B, A is still
        // stored and the next check purges again. The settings object may have been destroyed
        // meanwhile, hence the guarded pointer.
        if (store) {
            store->setValue(lastSeenBuildKey, current);
        }
        if (telemetry) {
            telemetry->emit(OfflineTelemetry::Phase::metalCachePurged, QString(), QStringLiteral("OS build changed"),
                { { QStringLiteral("previousBuild"), previous }, { QStringLiteral("currentBuild"), current },
                    { QStringLiteral("removedPaths"), removed } });
        }
        print(QStringLiteral("[MetalCacheMaintainer] OS build changed (") + previous + QStringLiteral(" -> ") + current
            + QStringLiteral("). Removed: ") + listText(removed));
    };
    detach(purge(roots, store, telemetry, previous, currentBuild), QStringLiteral("GPU cache purge"));
}

// Blocks the caller until the deletion ends and leaves the remembered build alone, so a later
// build change still triggers its own purge.
QStringList MetalCacheMaintainer::purgeNow()
{
    const QStringList removed = purgeCandidates(m_roots);
    if (m_telemetry) {
        m_telemetry->emit(OfflineTelemetry::Phase::recovery, QString(), QStringLiteral("manual cache purge"),
            { { QStringLiteral("removedPaths"), removed } });
    }
    return removed;
}

OfflineRecoveryCoordinator::OfflineRecoveryCoordinator(
    OfflineCrashGuard* crashGuard, MetalCacheMaintainer* caches, OfflineTelemetry* telemetry, QObject* parent)
    : ObservableObject(parent)
    , m_crashGuard(crashGuard)
    , m_caches(caches)
    , m_telemetry(telemetry)
{ }

void OfflineRecoveryCoordinator::ingest(const std::optional<OfflineCrashGuard::RecoveredCrash>& crash)
{
    sendWillChange();
    if (!crash) {
        m_recoveredCrash.reset();
        return;
    }
    const OfflineCrashGuard::Marker& marker = crash->marker;
    // Filled by position, so the order must follow the struct's declaration; swapped neighbouring
    // strings would still compile.
    m_recoveredCrash = RecoveredCrashInfo { marker.modelId, marker.phase, marker.osBuild, marker.chipBrand,
        marker.metalFamily, crash->quarantined };
}

bool OfflineRecoveryCoordinator::shouldShowBanner(const QString& modelId) const
{
    // Dismissal is kept by model id, not by crash: once "a" is dismissed, another crash ingested
    // for "a" shows no banner until a reset.
    return m_recoveredCrash && m_recoveredCrash->modelId == modelId && !m_dismissed.contains(modelId);
}

void OfflineRecoveryCoordinator::dismissBanner(const QString& modelId)
{
    sendWillChange();
    m_dismissed.insert(modelId);
}

void OfflineRecoveryCoordinator::preferCloudFallback(const QString& modelId)
{
    sendWillChange();
    m_cloudFallback.insert(modelId);
    // Choosing the cloud also answers the banner, whereas dismissing the banner does not choose
    // the cloud.
    m_dismissed.insert(modelId);
    if (m_telemetry) {
        m_telemetry->emit(OfflineTelemetry::Phase::recovery, modelId, QStringLiteral("cloud fallback engaged"));
    }
}

bool OfflineRecoveryCoordinator::shouldRouteToCloud(const QString& modelId) const
{
    if (m_cloudFallback.contains(modelId)) {
        return true;
    }
    // A quarantined model goes to the cloud even if the user never asked for it; without a crash
    // guard only the user's choice counts.
    return m_crashGuard && m_crashGuard->isQuarantined(modelId);
}

void OfflineRecoveryCoordinator::reportInSessionError(const QString& message, QDateTime at)
{
    sendWillChange();
    m_lastError = InSessionError { message, std::move(at) };
}

void OfflineRecoveryCoordinator::clearInSessionError()
{
    sendWillChange();
    m_lastError.reset();
}

void OfflineRecoveryCoordinator::resetOfflineAI()
{
    if (m_crashGuard) {
        m_crashGuard->clearAllQuarantine();
        m_crashGuard->clear();
    }
    // purgeNow() emits its own recovery event, so a reset with caches and telemetry present
    // reports the removed paths twice, under different messages.
    const QStringList removed = m_caches ? m_caches->purgeNow() : QStringList();
    sendWillChange();
    m_dismissed.clear();
    m_cloudFallback.clear();
    m_recoveredCrash.reset();
    if (m_telemetry) {
        m_telemetry->emit(OfflineTelemetry::Phase::recovery, QString(), QStringLiteral("reset offline AI"),
            { { QStringLiteral("removedPaths"), removed } });
    }
    print(QStringLiteral("[OfflineRecoveryCoordinator] Reset complete. Removed: ") + listText(removed));
}

} // namespace corvane

#include "moc_OfflineRecoveryCoordinator.cpp"
