#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <mutex>

namespace corvane {

/// One entry of the on-device runtime's diagnostic trail: what happened, to which model, with
/// counts and flags (never the user's text).
struct OfflineBreadcrumb
{
    QString phase;
    QString modelId;
    QString message;
    QVariantMap data;
};

/// The diagnostic trail of the on-device runtime, kept for the local crash log. Safe from any
/// thread; the sink is called on the emitting thread.
class OfflineTelemetry
{
public:
    enum class Phase
    {
        loadStart,
        loadComplete,
        loadFailed,
        canaryStart,
        canaryComplete,
        canaryFailed,
        generateStart,
        generateComplete,
        generateFailed,
        compatBlocked,
        compatWarned,
        idleUnload,
        idleUnloadSkipped,
        crashMarkerFound,
        recovery,
        metalCachePurged,
        launch,
    };
    static QString phaseName(Phase phase);

    using Sink = std::function<void(const OfflineBreadcrumb&)>;
    explicit OfflineTelemetry(Sink sink = {});

    void emit(Phase phase, const QString& modelId, const QString& message = {}, const QVariantMap& data = {});
    /// The model later reports carry, until cleared.
    void setModelScope(const QString& modelId, int contextWindow, int maxTokens);
    void clearModelScope();
    QVariantMap scope() const;

private:
    mutable std::mutex m_mutex;
    Sink m_sink;
    QVariantMap m_scope;
};

} // namespace corvane
