#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

class AlertService;
class OfflineModelCatalogue;
class OfflineModelStateManager;

/// Asks the user to load an on-device chat model that a conversation needs, loads it on "Load
/// Model", and says whether it ended up loaded. A failed load is shown with its reason.
class OfflineModelLoadingAlert
{
public:
    OfflineModelLoadingAlert(
        const OfflineModelCatalogue* catalogue, OfflineModelStateManager* states, AlertService* alerts);

    /// False at once for a model outside the catalogue, without asking.
    QCoro::Task<bool> showModelNotLoadedAlert(QString modelId);

private:
    const OfflineModelCatalogue* m_catalogue;
    OfflineModelStateManager* m_states;
    AlertService* m_alerts;
};

} // namespace corvane
