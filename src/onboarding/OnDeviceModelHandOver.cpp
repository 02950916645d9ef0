#include "onboarding/OnDeviceModelHandOver.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "onboarding/OnboardingModelRuntime.h"
#include "redaction/DataSensitivity.h"
#include "vocabulary/AIProviderEnum.h"

namespace corvane::onboarding {

namespace {

QVariant rowValue(const std::optional<ModelPreference>& row)
{
    if (!row) {
        return QVariant();
    }
    return QVariantMap { { QStringLiteral("provider"), row->provider }, { QStringLiteral("model"), row->model } };
}

std::optional<ModelPreference> rowFrom(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    if (map.isEmpty()) {
        return std::nullopt;
    }
    return ModelPreference { map.value(QStringLiteral("provider")).toString(),
        map.value(QStringLiteral("model")).toString() };
}

} // namespace

OnDeviceModelHandOver::OnDeviceModelHandOver(OnboardingModelRuntime& models, KeyValueStore& defaults,
    SyncedKeyValueStore& synced, bool tovaloEdition, QObject* parent)
    : QObject(parent)
    , m_models(models)
    , m_defaults(defaults)
    , m_synced(synced)
    , m_tovaloEdition(tovaloEdition)
{
    connect(&models, &OnboardingModelRuntime::changed, this, &OnDeviceModelHandOver::moveRowsIfArrived);
    restore();
    moveRowsIfArrived();
}

void OnDeviceModelHandOver::restore()
{
    const QVariantMap stored = m_defaults.dictionaryValue(awaitedKey);
    const QString modelId = stored.value(QStringLiteral("model")).toString();
    if (modelId.isEmpty()) {
        return;
    }
    for (const OfflineModel& model : m_models.availableModels()) {
        if (model.id == modelId) {
            m_awaited = Awaited { model, rowFrom(stored.value(QStringLiteral("chat"))),
                rowFrom(stored.value(QStringLiteral("palette"))) };
            return;
        }
    }
    // A model the catalogue no longer lists never arrives.
    m_defaults.remove(awaitedKey);
}

void OnDeviceModelHandOver::store()
{
    if (!m_awaited) {
        m_defaults.remove(awaitedKey);
        return;
    }
    QVariantMap stored { { QStringLiteral("model"), m_awaited->model.id } };
    if (m_awaited->chat) {
        stored.insert(QStringLiteral("chat"), rowValue(m_awaited->chat));
    }
    if (m_awaited->palette) {
        stored.insert(QStringLiteral("palette"), rowValue(m_awaited->palette));
    }
    m_defaults.setValue(awaitedKey, stored);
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
    store();
    moveRowsIfArrived();
    return !m_awaited;
}

void OnDeviceModelHandOver::forget()
{
    m_awaited.reset();
    store();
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
    store();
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
