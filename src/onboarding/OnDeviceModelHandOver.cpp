#include "onboarding/OnDeviceModelHandOver.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "onboarding/OnboardingModelRuntime.h"
#include "redaction/DataSensitivity.h"
#include "vocabulary/AIProviderEnum.h"

namespace corvane::onboarding {

OnDeviceModelHandOver::OnDeviceModelHandOver(OnboardingModelRuntime& models, KeyValueStore& defaults,
    SyncedKeyValueStore& synced, bool tovaloEdition, QObject* parent)
    : QObject(parent)
    , m_models(models)
    , m_defaults(defaults)
    , m_synced(synced)
    , m_tovaloEdition(tovaloEdition)
{
    connect(&models, &OnboardingModelRuntime::changed, this, &OnDeviceModelHandOver::moveRowsIfArrived);
}

bool OnDeviceModelHandOver::hasArrived(const OnboardingModelRuntime& models, const OfflineModel& model)
{
    if (!models.isOnThisComputer(model)) {
        return false;
    }
    // A download under way or failed may have left part of the file behind.
    switch (models.state(model.id)) {
    case OfflineModelState::downloaded:
    case OfflineModelState::compiling:
    case OfflineModelState::loading:
    case OfflineModelState::loaded:
        return true;
    case OfflineModelState::notDownloaded:
    case OfflineModelState::downloading:
    case OfflineModelState::error:
        return false;
    }
    return false;
}

bool OnDeviceModelHandOver::awaitModel(const OfflineModel& model)
{
    // A wait already under way keeps the rows as they were when it began: a Retry, or another
    // card, is no choice of the user's over a provider they picked since.
    if (m_awaited) {
        m_awaited->model = model;
    } else {
        FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
        m_awaited = Awaited { model, storage.getSelection(DataSensitivityStore::chatFeature),
            storage.getSelection(DataSensitivityStore::paletteFeature) };
    }
    moveRowsIfArrived();
    return !m_awaited;
}

void OnDeviceModelHandOver::forget()
{
    m_awaited.reset();
}

std::optional<QString> OnDeviceModelHandOver::awaitedModelId() const
{
    return m_awaited ? std::optional<QString>(m_awaited->model.id) : std::nullopt;
}

void OnDeviceModelHandOver::moveRowsIfArrived()
{
    if (!m_awaited || !hasArrived(m_models, m_awaited->model)) {
        return;
    }
    const Awaited awaited = *m_awaited;
    m_awaited.reset();
    const ModelPreference onDevice { aiProvider::rawValue(AIProviderEnum::corvaneOffline), awaited.model.id };
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    // A row the user set since the wait began is their newer choice and stays.
    if (storage.getSelection(DataSensitivityStore::chatFeature) == awaited.chat) {
        storage.saveSelection(onDevice, DataSensitivityStore::chatFeature);
    }
    if (storage.getSelection(DataSensitivityStore::paletteFeature) == awaited.palette) {
        storage.saveSelection(onDevice, DataSensitivityStore::paletteFeature);
    }
    print(QStringLiteral("[Onboarding] The on-device model is on this computer; the chat rows follow it"));
}

} // namespace corvane::onboarding

#include "moc_OnDeviceModelHandOver.cpp"
