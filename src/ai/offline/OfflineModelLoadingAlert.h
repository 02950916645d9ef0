#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

class AlertService;
class OfflineCrashGuard;
class OfflineModelCatalogue;
class OfflineRecoveryCoordinator;
class OfflineModelStateManager;

/// Asks the user to load an on-device chat model that a conversation needs, loads it on "Load
/// Model", and says whether it ended up loaded. A failed load is shown with its reason; a model
/// refused because it crashed the last run is offered the reset of offline AI and loaded again
/// after it.
class OfflineModelLoadingAlert
{
public:
    OfflineModelLoadingAlert(const OfflineModelCatalogue* catalogue, OfflineModelStateManager* states,
        AlertService* alerts, const OfflineCrashGuard* crashGuard = nullptr,
        OfflineRecoveryCoordinator* recovery = nullptr);

    static inline const QString resetButton = QStringLiteral("Reset Offline AI");

    /// False at once for a model outside the catalogue, without asking.
    QCoro::Task<bool> showModelNotLoadedAlert(QString modelId);

private:
    const OfflineModelCatalogue* m_catalogue;
    OfflineModelStateManager* m_states;
    AlertService* m_alerts;
    const OfflineCrashGuard* m_crashGuard;
    OfflineRecoveryCoordinator* m_recovery;
};

} // namespace corvane
