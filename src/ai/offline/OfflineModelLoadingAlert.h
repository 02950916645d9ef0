#pragma once

#include "ai/offline/OfflineModelCatalogue.h"

#include <QSet>
#include <QString>

#include <functional>

#include <QCoro/QCoroTask>

namespace corvane {

class AlertService;
class ModelPreparations;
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
///
/// A model whose files are not on this computer cannot be loaded: the user is offered what can
/// work instead, its download in Offline AI or another provider, once, until its files are here.
/// One that cannot be had here at all (no download, no files) is said once to be unavailable,
/// with the model to choose instead.
class OfflineModelLoadingAlert
{
public:
    OfflineModelLoadingAlert(const OfflineModelCatalogue* catalogue, OfflineModelStateManager* states,
        AlertService* alerts, const OfflineCrashGuard* crashGuard = nullptr,
        OfflineRecoveryCoordinator* recovery = nullptr, ModelPreparations* offers = nullptr);

    static inline const QString resetButton = QStringLiteral("Reset Offline AI");
    static inline const QString downloadButton = QStringLiteral("Open Offline AI");
    static inline const QString providerButton = QStringLiteral("Choose AI Provider");
    /// The title of the notice about a model that cannot be had here.
    static inline const QString unavailableTitle = QStringLiteral("Model Not Available");

    /// Opens the preferences on the pane of this title ("Offline AI", "AI Providers").
    void setPreferencesOpener(std::function<void(const QString& pane)> open) { m_openPreferences = std::move(open); }

    /// False at once for a model outside the catalogue, without asking. `requestScope` names the
    /// conversation asking; a request that names none is never answered by an earlier refusal.
    QCoro::Task<bool> showModelNotLoadedAlert(QString modelId, QString requestScope = QString());
    /// The next message asks again for the models this one was refused.
    void forgetAnswers() { m_refused.clear(); }

private:
    QCoro::Task<bool> askAndLoad(OfflineModel model);
    QCoro::Task<void> offerWhatCanWork(OfflineModel model);
    QCoro::Task<void> tellUnobtainable(OfflineModel model);

    const OfflineModelCatalogue* m_catalogue;
    OfflineModelStateManager* m_states;
    AlertService* m_alerts;
    const OfflineCrashGuard* m_crashGuard;
    OfflineRecoveryCoordinator* m_recovery;
    /// The screens' offers of downloads: a download the user turned down there is not offered here.
    ModelPreparations* m_offers;
    /// Conversation and model, for each refusal since the last `forgetAnswers`.
    QSet<std::pair<QString, QString>> m_refused;
    QSet<QString> m_asking;
    /// The models not on this computer whose offer the user has answered.
    QSet<QString> m_offeredMissing;
    std::function<void(const QString& pane)> m_openPreferences;
};

} // namespace corvane
