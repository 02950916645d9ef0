#include "ai/offline/OfflineTelemetry.h"

#include "foundation/DebugLog.h"

namespace corvane {

QString OfflineTelemetry::phaseName(Phase phase)
{
    switch (phase) {
    case Phase::loadStart:
        return QStringLiteral("load_start");
    case Phase::loadComplete:
        return QStringLiteral("load_complete");
    case Phase::loadFailed:
        return QStringLiteral("load_failed");
    case Phase::canaryStart:
        return QStringLiteral("canary_start");
    case Phase::canaryComplete:
        return QStringLiteral("canary_complete");
    case Phase::canaryFailed:
        return QStringLiteral("canary_failed");
    case Phase::generateStart:
        return QStringLiteral("generate_start");
    case Phase::generateComplete:
        return QStringLiteral("generate_complete");
    case Phase::generateFailed:
        return QStringLiteral("generate_failed");
    case Phase::compatBlocked:
        return QStringLiteral("compat_blocked");
    case Phase::compatWarned:
        return QStringLiteral("compat_warned");
    case Phase::idleUnload:
        return QStringLiteral("idle_unload");
    case Phase::idleUnloadSkipped:
        return QStringLiteral("idle_unload_skipped");
    case Phase::crashMarkerFound:
        return QStringLiteral("crash_marker_found");
    case Phase::recovery:
        return QStringLiteral("recovery");
    case Phase::metalCachePurged:
        return QStringLiteral("metal_cache_purged");
    case Phase::launch:
        return QStringLiteral("launch");
    }
    return QString();
}

OfflineTelemetry::OfflineTelemetry(Sink sink)
    : m_sink(std::move(sink))
{ }

void OfflineTelemetry::emit(Phase phase, const QString& modelId, const QString& message, const QVariantMap& data)
{
    OfflineBreadcrumb crumb { phaseName(phase), modelId, message.isEmpty() ? phaseName(phase) : message, data };
    crumb.data.insert(QStringLiteral("phase"), crumb.phase);
    crumb.data.insert(QStringLiteral("modelId"), modelId);
    for (auto it = data.begin(); it != data.end(); ++it) {
        crumb.data.insert(it.key(), it.value());
    }
    print(QStringLiteral("[OfflineAI] ") + crumb.phase + u' ' + modelId);
    Sink sink;
    {
        std::lock_guard lock(m_mutex);
        sink = m_sink;
    }
    if (sink) {
        sink(crumb);
    }
}

void OfflineTelemetry::setModelScope(const QString& modelId, int contextWindow, int maxTokens)
{
    std::lock_guard lock(m_mutex);
    m_scope.insert(QStringLiteral("offline.modelId"), modelId);
    m_scope.insert(QStringLiteral("offline.contextWindow"), QString::number(contextWindow));
    m_scope.insert(QStringLiteral("offline.maxTokens"), QString::number(maxTokens));
}

void OfflineTelemetry::clearModelScope()
{
    std::lock_guard lock(m_mutex);
    m_scope.clear();
}

QVariantMap OfflineTelemetry::scope() const
{
    std::lock_guard lock(m_mutex);
    return m_scope;
}

} // namespace corvane
