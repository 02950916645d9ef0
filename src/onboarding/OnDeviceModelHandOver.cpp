#include "onboarding/OnDeviceModelHandOver.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "onboarding/OnboardingModelRuntime.h"
#include "redaction/DataSensitivity.h"
#include "vocabulary/AIProviderEnum.h"
#include "vocabulary/ModelPreference.h"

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
    const QVariantMap claimed = m_defaults.dictionaryValue(claimedKey);
    for (auto it = claimed.constBegin(); it != claimed.constEnd(); ++it) {
        m_claimed[it.key()] = rowFrom(it.value());
    }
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
    if (m_claimed.empty()) {
        m_defaults.remove(claimedKey);
    } else {
        QVariantMap claimed;
        for (const auto& [feature, before] : m_claimed) {
            claimed.insert(feature, rowValue(before));
        }
        m_defaults.setValue(claimedKey, claimed);
    }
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

namespace {

/// The row a claimed feature is given: the indexing row searches the brain's own words, the others
/// ask the on-device model.
ModelPreference onDeviceRow(const QString& feature, const OfflineModel& model)
{
    if (feature == QStringLiteral("indexingModel")) {
        return ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), modelPreference::bm25ModelId };
    }
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::corvaneOffline), model.id };
}

bool onTheMakersService(const std::optional<ModelPreference>& row)
{
    return !row || (modelPreference::isCorvane(*row) && !modelPreference::isBM25Only(*row));
}

} // namespace

void OnDeviceModelHandOver::claimServiceRows(const OfflineModel& model)
{
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    for (const QString& feature : FeatureModelStorage::featureKeys()) {
        const std::optional<ModelPreference> row = storage.getSelection(feature);
        const bool takenBefore = m_claimed.contains(feature);
        if (takenBefore && row && modelPreference::isCorvaneOffline(*row)) {
            storage.saveSelection(onDeviceRow(feature, model), feature);
        } else if (!takenBefore && onTheMakersService(row)) {
            m_claimed[feature] = row;
            storage.saveSelection(onDeviceRow(feature, model), feature);
        }
    }
}

bool OnDeviceModelHandOver::awaitModel(const OfflineModel& model)
{
    claimServiceRows(model);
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
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    for (const auto& [feature, before] : m_claimed) {
        const std::optional<ModelPreference> row = storage.getSelection(feature);
        // A row the user changed since is theirs.
        const bool stillOurs = row
            && (modelPreference::isCorvaneOffline(*row)
                || (feature == QStringLiteral("indexingModel") && modelPreference::isBM25Only(*row)));
        if (stillOurs && before) {
            storage.saveSelection(*before, feature);
        }
    }
    m_claimed.clear();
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
