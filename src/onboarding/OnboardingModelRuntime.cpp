#include "onboarding/OnboardingModelRuntime.h"

#include "ai/offline/OfflineModelDownloadManager.h"
#include "ai/offline/OfflineRuntime.h"
#include "foundation/Tasks.h"

namespace corvane::onboarding {

OnboardingModelRuntime::~OnboardingModelRuntime() = default;

OfflineOnboardingModelRuntime::OfflineOnboardingModelRuntime(OfflineRuntime& runtime, QObject* parent)
    : OnboardingModelRuntime(parent)
    , m_runtime(runtime)
{
    // The managers announce before they change: the pages redraw on the next turn, when the new
    // state is readable.
    const auto announce = [this] {
        QMetaObject::invokeMethod(this, &OnboardingModelRuntime::changed, Qt::QueuedConnection);
    };
    if (m_runtime.states) {
        connect(m_runtime.states.get(), &ObservableObject::objectWillChange, this, announce);
    }
    if (m_runtime.downloads) {
        connect(m_runtime.downloads.get(), &ObservableObject::objectWillChange, this, announce);
    }
}

std::vector<OfflineModel> OfflineOnboardingModelRuntime::availableModels() const
{
    return m_runtime.catalogue.availableModels();
}

bool OfflineOnboardingModelRuntime::isObtainable(const OfflineModel& model) const
{
    return m_runtime.catalogue.isObtainable(model);
}

bool OfflineOnboardingModelRuntime::isOnThisComputer(const OfflineModel& model) const
{
    return m_runtime.catalogue.isOnThisComputer(model);
}

OfflineModelState OfflineOnboardingModelRuntime::state(const QString& modelId) const
{
    if (!m_runtime.states) {
        return OfflineModelState::notDownloaded;
    }
    const OfflineModelState state = m_runtime.states->getState(modelId);
    // The state manager shows a model whose load failed as it was before the load, and keeps the
    // failure beside it (until the next load starts): the install page tells it as a failure.
    const bool settled = state == OfflineModelState::notDownloaded || state == OfflineModelState::downloaded;
    if (settled && m_runtime.states->lastLoadErrorByModel().contains(modelId)) {
        return OfflineModelState::error;
    }
    // A download that failed never reaches the load, so the state manager never hears of it: the
    // model stays "not downloaded", which the pages would show as a download still preparing.
    if (state == OfflineModelState::notDownloaded && m_runtime.downloads && m_runtime.downloads->failureOf(modelId)) {
        return OfflineModelState::error;
    }
    return state;
}

std::optional<QString> OfflineOnboardingModelRuntime::failureReason(const QString& modelId) const
{
    if (m_runtime.states) {
        const auto& failures = m_runtime.states->lastLoadErrorByModel();
        if (const auto found = failures.find(modelId); found != failures.end() && !found->second.isEmpty()) {
            return found->second;
        }
    }
    if (m_runtime.downloads) {
        if (const std::optional<DownloadError> failed = m_runtime.downloads->failureOf(modelId)) {
            return failed->description();
        }
    }
    return std::nullopt;
}

std::optional<OfflineDownloadProgress> OfflineOnboardingModelRuntime::downloadProgress(const QString& modelId) const
{
    return m_runtime.downloads ? m_runtime.downloads->getDownloadProgress(modelId) : std::nullopt;
}

void OfflineOnboardingModelRuntime::loadModel(const OfflineModel& model)
{
    if (!m_runtime.states) {
        return;
    }
    // The runtime runs the fetch and the load; it lives as long as the program, not the window. A
    // model with a download of its own is fetched first: a load would meet no file.
    if (!model.runtimeKeepsFiles() && !m_runtime.catalogue.isDownloaded(model)) {
        detach(OfflineRuntime::fetchAndLoad(m_runtime.weak_from_this(), model),
            QStringLiteral("[Onboarding] On-device model download and load"));
        return;
    }
    detach(m_runtime.states->loadModel(model), QStringLiteral("[Onboarding] On-device model load"));
}

} // namespace corvane::onboarding

#include "moc_OnboardingModelRuntime.cpp"
