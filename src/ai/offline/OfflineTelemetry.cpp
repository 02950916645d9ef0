/*
 * Turns steps of the on-device runtime into breadcrumbs, tags and context for the crash reporter.
 * One table gives each phase its name and severity, and emit combines that with fresh device facts
 * and the caller's data. The reporter can be exchanged while other threads report: callers take
 * their own shared copy under the lock and use it after the lock is released. With no reporter,
 * emit still writes to the debug log, while the scope methods do nothing.
 */
#include "ai/offline/OfflineTelemetry.h"

#include "ai/offline/DeviceInfo.h"
#include "foundation/DebugLog.h"
#include "platform/CrashReporter.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <array>

namespace corvane {

namespace {

const QString category = QStringLiteral("mlx");

struct PhaseRow
{
    OfflineTelemetry::Phase phase;
    const char* name;
    CrashLevel level;
};

using Phase = OfflineTelemetry::Phase;
// A phase added to the enum needs a row here, since the compiler does not ask for one: without it,
// rowOf would answer with the first row. Names have to differ, because phaseNamed returns the
// first match.
constexpr std::array phaseRows {
    PhaseRow { Phase::loadStart, "load.start", CrashLevel::info },
    PhaseRow { Phase::loadComplete, "load.complete", CrashLevel::info },
    PhaseRow { Phase::loadFailed, "load.failed", CrashLevel::error },
    PhaseRow { Phase::canaryStart, "canary.start", CrashLevel::info },
    PhaseRow { Phase::canaryComplete, "canary.complete", CrashLevel::info },
    PhaseRow { Phase::canaryFailed, "canary.failed", CrashLevel::error },
    PhaseRow { Phase::generateStart, "generate.start", CrashLevel::info },
    PhaseRow { Phase::generateComplete, "generate.complete", CrashLevel::info },
    PhaseRow { Phase::generateFailed, "generate.failed", CrashLevel::error },
    PhaseRow { Phase::metalCachePurged, "metalCache.purged", CrashLevel::info },
    PhaseRow { Phase::crashMarkerFound, "crashMarker.found", CrashLevel::error },
    PhaseRow { Phase::compatBlocked, "compat.blocked", CrashLevel::error },
    PhaseRow { Phase::compatWarned, "compat.warned", CrashLevel::warning },
    PhaseRow { Phase::recovery, "recovery", CrashLevel::info },
    PhaseRow { Phase::idleUnload, "idleUnload", CrashLevel::info },
    PhaseRow { Phase::idleUnloadSkipped, "idleUnload.skipped", CrashLevel::info },
};

const PhaseRow& rowOf(Phase phase)
{
    for (const PhaseRow& row : phaseRows) {
        if (row.phase == phase) {
            return row;
        }
    }
    // Reached for a value without a row; it is then reported as "load.start" at info level.
    return phaseRows.front();
}

} // namespace

QString OfflineTelemetry::phaseName(Phase phase)
{
    return QString::fromLatin1(rowOf(phase).name);
}

// The reverse of phaseName, matching exactly and with case: "load.failed" gives loadFailed,
// "Load.Failed" gives nothing. Unlike rowOf it has no fallback row, so callers can tell an unknown
// name.
std::optional<OfflineTelemetry::Phase> OfflineTelemetry::phaseNamed(const QString& name)
{
    for (const PhaseRow& row : phaseRows) {
        if (name == QLatin1String(row.name)) {
            return row.phase;
        }
    }
    return std::nullopt;
}

CrashLevel OfflineTelemetry::levelOf(Phase phase)
{
    return rowOf(phase).level;
}

OfflineTelemetry::OfflineTelemetry(std::shared_ptr<CrashReporter> reporter, const DeviceInfo* device)
    : m_reporter(std::move(reporter))
    , m_device(device)
{ }

void OfflineTelemetry::setReporter(std::shared_ptr<CrashReporter> reporter)
{
    std::lock_guard lock(m_mutex);
    m_reporter = std::move(reporter);
}

// Returns a copy, so the reporter stays alive through the caller's use of it even if setReporter
// replaces it meanwhile, and the lock is not held during calls into the reporter.
std::shared_ptr<CrashReporter> OfflineTelemetry::reporter() const
{
    std::lock_guard lock(m_mutex);
    return m_reporter;
}

QVariantMap OfflineTelemetry::diagnosticBag() const
{
    const DeviceInfo systemDevice;
    // A default DeviceInfo stands in when none was given. A given one is kept as a bare pointer
    // and must outlive this object.
    const DeviceInfo& device = m_device ? *m_device : systemDevice;
    const ProcessorInfo processor = device.processorInfo();
    const QString version = QCoreApplication::applicationVersion();
    return {
        { QStringLiteral("osBuild"), device.osBuildString() },
        { QStringLiteral("chipBrand"), device.chipBrandString() },
        { QStringLiteral("chipGeneration"), processor.chipGeneration },
        { QStringLiteral("metalFamily"), DeviceInfo::metalFamilyIdentifier() },
        { QStringLiteral("machine"), processor.machineIdentifier },
        { QStringLiteral("osVersion"), QSysInfo::prettyProductName() },
        { QStringLiteral("appBuild"), version.isEmpty() ? QStringLiteral("unknown") : version },
    };
}

// For compatBlocked with model "m1" and no message, the crumb has level error, the text
// "compat.blocked", and data made of the device facts plus phase and modelId.
void OfflineTelemetry::emit(Phase phase, const QString& modelId, const QString& message, const QVariantMap& data)
{
    CrashBreadcrumb crumb { category, levelOf(phase), QStringLiteral("default"),
        message.isEmpty() ? phaseName(phase) : message, diagnosticBag() };
    crumb.data.insert(QStringLiteral("phase"), phaseName(phase));
    if (!modelId.isEmpty()) {
        crumb.data.insert(QStringLiteral("modelId"), modelId);
    }
    // The caller's data goes in last, so a key such as "phase" or "osBuild" in it replaces the
    // value put there before.
    for (auto it = data.begin(); it != data.end(); ++it) {
        crumb.data.insert(it.key(), it.value());
    }
    // The debug log gets the phase and model alone; message and data go to the reporter.
    print(QStringLiteral("[OfflineAI] ") + phaseName(phase) + u' ' + modelId);
    if (const std::shared_ptr<CrashReporter> client = reporter()) {
        client->addBreadcrumb(std::move(crumb));
    }
}

void OfflineTelemetry::setModelScope(const QString& modelId, int contextWindow, int maxTokens)
{
    const std::shared_ptr<CrashReporter> client = reporter();
    if (!client) {
        return;
    }
    // Read before the scope is opened, so the device is not queried inside the reporter's
    // callback.
    const QVariantMap bag = diagnosticBag();
    client->configureScope([&](CrashScope& scope) {
        scope.setTag(QStringLiteral("mlx.modelId"), modelId);
        scope.setTag(QStringLiteral("mlx.contextWindow"), QString::number(contextWindow));
        scope.setTag(QStringLiteral("mlx.maxTokens"), QString::number(maxTokens));
        // These keys must match the ones diagnosticBag uses: a name missing there would become an
        // empty tag.
        for (const char* key : { "osBuild", "chipBrand", "metalFamily", "chipGeneration" }) {
            const QString name = QString::fromLatin1(key);
            scope.setTag(QStringLiteral("mlx.") + name, bag.value(name).toString());
        }
    });
}

// The counterpart of setModelScope: a model tag added there has to be removed here too, or it
// would stay on reports made after the model is gone.
void OfflineTelemetry::clearModelScope()
{
    if (const std::shared_ptr<CrashReporter> client = reporter()) {
        client->configureScope([](CrashScope& scope) {
            scope.removeTag(QStringLiteral("mlx.modelId"));
            scope.removeTag(QStringLiteral("mlx.contextWindow"));
            scope.removeTag(QStringLiteral("mlx.maxTokens"));
        });
    }
}

// The context has one fixed key, so a later call replaces the earlier one.
void OfflineTelemetry::setRecoveredCrashContext(const QVariantMap& context)
{
    if (const std::shared_ptr<CrashReporter> client = reporter()) {
        client->configureScope(
            [&context](CrashScope& scope) { scope.setContext(QStringLiteral("mlx.priorCrash"), context); });
    }
}

} // namespace corvane
