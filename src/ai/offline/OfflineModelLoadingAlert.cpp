#include "ai/offline/OfflineModelLoadingAlert.h"

#include "ai/offline/ModelPreparations.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineModelStateManager.h"
#include "ai/offline/OfflineRecoveryCoordinator.h"
#include "platform/AlertService.h"

#include <QPointer>

namespace corvane {

OfflineModelLoadingAlert::OfflineModelLoadingAlert(const OfflineModelCatalogue* catalogue,
    OfflineModelStateManager* states, AlertService* alerts, const OfflineCrashGuard* crashGuard,
    OfflineRecoveryCoordinator* recovery, ModelPreparations* offers)
    : m_catalogue(catalogue)
    , m_states(states)
    , m_alerts(alerts)
    , m_crashGuard(crashGuard)
    , m_recovery(recovery)
    , m_offers(offers)
{ }

QCoro::Task<bool> OfflineModelLoadingAlert::showModelNotLoadedAlert(QString modelId, QString requestScope)
{
    const std::optional<OfflineModel> model = m_catalogue ? m_catalogue->model(modelId) : std::nullopt;
    if (!model || !m_states || !m_alerts) {
        co_return false;
    }
    if (m_states->getState(modelId) == OfflineModelState::loaded) {
        co_return true;
    }
    // The classifier, the answer and the title of one message each reach the model: the user
    // answers once for all of them.
    const std::pair<QString, QString> refusal { requestScope, modelId };
    if ((!requestScope.isEmpty() && m_refused.contains(refusal)) || m_asking.contains(modelId)) {
        co_return false;
    }
    // "Load Model" cannot start a model whose files are not here: the way to one that can answer
    // is offered instead, once, rather than at every message. A model that cannot be had here at
    // all is said to be so, with what to choose instead; the replies then say it without asking.
    const bool unobtainable = m_catalogue && !m_catalogue->isObtainable(*model);
    if (unobtainable || (m_catalogue && !model->runtimeKeepsFiles() && !m_catalogue->isOnThisComputer(*model))) {
        if (m_offeredMissing.contains(modelId) || (m_offers && m_offers->wasDeclined(modelId))) {
            co_return false;
        }
        m_asking.insert(modelId);
        auto offering = unobtainable ? tellUnobtainable(*model) : offerWhatCanWork(*model);
        co_await std::move(offering);
        m_asking.remove(modelId);
        co_return false;
    }
    m_offeredMissing.remove(modelId);
    m_asking.insert(modelId);
    auto asking = askAndLoad(*model);
    const bool loaded = co_await std::move(asking);
    m_asking.remove(modelId);
    if (!loaded && !requestScope.isEmpty()) {
        m_refused.insert(refusal);
    }
    co_return loaded;
}

QCoro::Task<void> OfflineModelLoadingAlert::offerWhatCanWork(OfflineModel model)
{
    AlertQuestion question { QStringLiteral("Chat Model Not Downloaded"),
        QStringLiteral("'") + model.name
            + QStringLiteral("' is not on this computer yet, so it cannot answer. Download it in Offline AI, or "
                             "choose an AI provider to answer until it is here."),
        { downloadButton, providerButton, QStringLiteral("Cancel") }, AlertStyle::Warning };
    auto asking = m_alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    m_offeredMissing.insert(model.id);
    if (m_offers) {
        m_offers->decline(model.id);
    }
    if (!m_openPreferences || answer.index < 0 || answer.index > 1) {
        co_return;
    }
    m_openPreferences(answer.index == 0 ? QStringLiteral("Offline AI") : QStringLiteral("AI Providers"));
}

QCoro::Task<void> OfflineModelLoadingAlert::tellUnobtainable(OfflineModel model)
{
    AlertQuestion notice { unavailableTitle, m_catalogue->unobtainableReason(model), { QStringLiteral("OK") },
        AlertStyle::Warning };
    auto telling = m_alerts->ask(notice);
    co_await std::move(telling);
    m_offeredMissing.insert(model.id);
    if (m_offers) {
        m_offers->decline(model.id);
    }
}

QCoro::Task<bool> OfflineModelLoadingAlert::askAndLoad(OfflineModel model)
{
    const QString modelId = model.id;
    QPointer<OfflineModelStateManager> states(m_states);
    QPointer<AlertService> alerts(m_alerts);
    AlertQuestion question { QStringLiteral("Chat Model Not Loaded"),
        QStringLiteral("To chat with your Duzev Arizi, you need '") + model.name
            + QStringLiteral("' running. Would you like to load it now?"),
        { QStringLiteral("Load Model"), QStringLiteral("Cancel") }, AlertStyle::Warning };
    auto asking = m_alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    if (answer.index != 0 || !states) {
        co_return false;
    }
    // The load is awaited itself rather than polled, so a load already under way elsewhere is
    // recognised at once by its state instead of after a long wait.
    auto loading = states->loadModel(model);
    co_await std::move(loading);
    if (!states) {
        co_return false;
    }
    if (states->getState(modelId) == OfflineModelState::loaded) {
        co_return true;
    }
    if (!alerts) {
        co_return false;
    }
    const auto error = states->lastLoadErrorByModel().find(modelId);
    // A model whose file is not here yet fails before the runtime sees it, without a reason of
    // the runtime's: the missing file is the reason.
    const bool missing = m_catalogue && !model.runtimeKeepsFiles() && !m_catalogue->isOnThisComputer(model);
    const QString reason = error != states->lastLoadErrorByModel().end() ? error->second
        : missing                                                        ? QStringLiteral("The model '") + model.name
            + QStringLiteral("' is not on this computer yet. Download it from Preferences > Offline AI.")
                  : QStringLiteral("The model '") + model.name + QStringLiteral("' could not be loaded.");
    // The guard knows a runtime model by its file, which may be named otherwise than the model.
    const bool quarantined = m_crashGuard
        && (m_crashGuard->isQuarantined(modelId)
            || (!model.modelFileName.isEmpty() && m_crashGuard->isQuarantined(model.modelFileName)));
    if (!m_recovery || !quarantined) {
        alerts->showBanner(Banner { BannerKind::Error, QStringLiteral("Failed to Load Model"), reason });
        co_return false;
    }
    // The refusal names the reset as the way out; it is offered right here.
    auto offering = alerts->ask(AlertQuestion { QStringLiteral("Failed to Load Model"), reason,
        { resetButton, QStringLiteral("Cancel") }, AlertStyle::Warning });
    const AlertAnswer reset = co_await std::move(offering);
    if (reset.index != 0 || !states) {
        co_return false;
    }
    m_recovery->resetOfflineAI();
    auto again = states->loadModel(model);
    co_await std::move(again);
    co_return states && states->getState(modelId) == OfflineModelState::loaded;
}

} // namespace corvane
