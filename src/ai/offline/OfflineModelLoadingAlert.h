#pragma once

#include "ai/offline/OfflineModelCatalogue.h"

#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

class AlertService;
class OfflineCrashGuard;
class OfflineRecoveryCoordinator;
class OfflineModelStateManager;

/// Asks the user to load an on-device chat model that a conversation needs, loads it on "Load
/// Model", and says whether it ended up loaded. A failed load is shown with its reason; a model
/// refused because it crashed the last run is offered the reset of offline AI and loaded again
/// after it.
///
/// One message asks once: a model the user declined (or that failed to load) is not asked for
/// again by the requests of the same conversation until `forgetAnswers`, which the chat calls as
/// the user sends the next message. Another feature's request is a conversation of its own and
/// asks for itself. A question already on screen for a model is not stacked by a second one.
class OfflineModelLoadingAlert
{
public:
    OfflineModelLoadingAlert(const OfflineModelCatalogue* catalogue, OfflineModelStateManager* states,
        AlertService* alerts, const OfflineCrashGuard* crashGuard = nullptr,
        OfflineRecoveryCoordinator* recovery = nullptr);

    static inline const QString resetButton = QStringLiteral("Reset Offline AI");

    /// False at once for a model outside the catalogue, without asking. `requestScope` names the
    /// conversation asking; a request that names none is never answered by an earlier refusal.
    QCoro::Task<bool> showModelNotLoadedAlert(QString modelId, QString requestScope = QString());
    /// The next message asks again for the models this one was refused.
    void forgetAnswers() { m_refused.clear(); }

private:
    QCoro::Task<bool> askAndLoad(OfflineModel model);

    const OfflineModelCatalogue* m_catalogue;
    OfflineModelStateManager* m_states;
    AlertService* m_alerts;
    const OfflineCrashGuard* m_crashGuard;
    OfflineRecoveryCoordinator* m_recovery;
    /// Conversation and model, for each refusal since the last `forgetAnswers`.
    QSet<std::pair<QString, QString>> m_refused;
    QSet<QString> m_asking;
};

} // namespace corvane
