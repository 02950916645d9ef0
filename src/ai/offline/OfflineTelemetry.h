#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

namespace corvane {

class CrashReporter;
class DeviceInfo;
enum class CrashLevel;

/// The one road from the on-device runtime to the crash reporter: a trail of what the runtime did
/// (to which model, on which machine, with counts and flags, never the user's text), and tags
/// naming the loaded model and the device on every later report. Safe from any thread; the
/// device facts are read afresh for every step, as a virtual machine's may change.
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
        metalCachePurged,
        crashMarkerFound,
        compatBlocked,
        compatWarned,
        recovery,
        idleUnload,
        idleUnloadSkipped,
    };
    static QString phaseName(Phase phase);
    static std::optional<Phase> phaseNamed(const QString& name);
    static CrashLevel levelOf(Phase phase);

    /// Without a reporter the trail goes only to the debug log.
    explicit OfflineTelemetry(std::shared_ptr<CrashReporter> reporter = {}, const DeviceInfo* device = nullptr);

    void setReporter(std::shared_ptr<CrashReporter> reporter);

    void emit(Phase phase, const QString& modelId = {}, const QString& message = {}, const QVariantMap& data = {});
    /// The model and device tags later reports carry, until the model tags are cleared.
    void setModelScope(const QString& modelId, int contextWindow, int maxTokens);
    /// Takes the model tags away; the device tags stay.
    void clearModelScope();
    /// What the crash guard found of the previous run's crash, for every later report.
    void setRecoveredCrashContext(const QVariantMap& context);
    QVariantMap diagnosticBag() const;

private:
    std::shared_ptr<CrashReporter> reporter() const;

    mutable std::mutex m_mutex;
    std::shared_ptr<CrashReporter> m_reporter;
    const DeviceInfo* m_device;
};

} // namespace corvane
