/*
 * Keeps the user's sensitivity level in a local and a synced store and carries out what the level
 * implies. A choice goes through apply, which writes both stores, sets the redaction switch, may
 * save a model choice, and then emits the change signal. Changes from another machine arrive
 * through syncFromExternal, which calls apply only when they differ from what is stored here, so a
 * value that comes back unchanged ends there. The free functions turn levels into stored text and
 * display text.
 */
#include "redaction/DataSensitivity.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "redaction/RedactionSettings.h"

namespace corvane {

// dataSensitivityLevelFromRaw searches this list, so a level left out of it could be stored but
// not read back.
const std::array<DataSensitivityLevel, 3>& allDataSensitivityLevels()
{
    static constexpr std::array<DataSensitivityLevel, 3> all = { DataSensitivityLevel::general,
        DataSensitivityLevel::professional, DataSensitivityLevel::highlyConfidential };
    return all;
}

// These strings are persisted. If one is renamed, choices already stored under the old text are no
// longer recognised and current() falls back to the default.
QString rawValue(DataSensitivityLevel level)
{
    switch (level) {
    case DataSensitivityLevel::general:
        return QStringLiteral("general");
    case DataSensitivityLevel::professional:
        return QStringLiteral("professional");
    case DataSensitivityLevel::highlyConfidential:
        return QStringLiteral("highlyConfidential");
    }
    // Reached only by a value outside the enum. The switch has no default case, so compilers can
    // warn when a new level is not handled.
    return {};
}

std::optional<DataSensitivityLevel> dataSensitivityLevelFromRaw(const QString& raw)
{
    for (DataSensitivityLevel level : allDataSensitivityLevels()) {
        if (rawValue(level) == raw) {
            return level;
        }
    }
    return std::nullopt;
}

QString displayTitle(DataSensitivityLevel level)
{
    switch (level) {
    case DataSensitivityLevel::general:
        return QStringLiteral("General Work");
    case DataSensitivityLevel::professional:
        return QStringLiteral("Professional Work");
    case DataSensitivityLevel::highlyConfidential:
        return QStringLiteral("Highly Confidential");
    }
    return {};
}

QString shortDescription(DataSensitivityLevel level)
{
    switch (level) {
    case DataSensitivityLevel::general:
        return QStringLiteral("Notes, articles, public content");
    case DataSensitivityLevel::professional:
        return QStringLiteral("Client docs, internal notes, business data");
    case DataSensitivityLevel::highlyConfidential:
        return QStringLiteral("Legal, financial, medical, private records");
    }
    return {};
}

DataSensitivityStore::DataSensitivityStore(KeyValueStore& defaults, SyncedKeyValueStore& synced,
    RedactionSettings& redaction, SaveModelSelection saveSelection, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_synced(synced)
    , m_redaction(redaction)
    , m_saveSelection(std::move(saveSelection))
{
    // The member is tested because the parameter has been moved from. The fallback holds a
    // reference to the synced store, which must outlive this object. It writes to keys such as
    // "SelectedNestedArray_accuracyZazedEdod".
    if (!m_saveSelection) {
        m_saveSelection = [&synced](const ModelPreference& preference, const QString& feature) {
            synced.setValue(featureModelStoreKey + u'_' + feature, preference.toJson());
            synced.synchronize();
            print(QStringLiteral("FeatureModelStorage: Saved ") + preference.provider + u'/' + preference.model
                + QStringLiteral(" for ") + feature);
        };
    }
}

// Missing or unrecognised text reads as professional, so the result alone does not tell a choice
// from the default; hasExplicitChoice does.
DataSensitivityLevel DataSensitivityStore::current() const
{
    return dataSensitivityLevelFromRaw(m_defaults.stringValue(levelKey)).value_or(defaultDataSensitivityLevel);
}

bool DataSensitivityStore::hasExplicitChoice() const
{
    return m_defaults.boolValue(explicitKey);
}

void DataSensitivityStore::apply(DataSensitivityLevel level, const QString& source)
{
    // Read before the stores are written; afterwards current() would return the new level and the
    // test for entering highlyConfidential could not succeed.
    const DataSensitivityLevel previous = current();
    const QString raw = rawValue(level);
    m_defaults.setValue(levelKey, raw);
    m_defaults.setValue(explicitKey, true);
    m_synced.setValue(levelKey, raw);
    m_synced.setValue(explicitKey, true);
    m_synced.synchronize();

    switch (level) {
    case DataSensitivityLevel::general:
        m_redaction.setEnabled(false);
        break;
    case DataSensitivityLevel::professional:
        m_redaction.setEnabled(true);
        break;
    case DataSensitivityLevel::highlyConfidential:
        m_redaction.setEnabled(true);
        // Applying the level again leaves alone a model picked since. Going back to a lower level
        // does not restore the earlier model either.
        if (previous != DataSensitivityLevel::highlyConfidential) {
            promoteConfidentialModel();
        }
        break;
    }
    // Emitted after the writes, so a directly connected slot that calls current() reads the new
    // level.
    Q_EMIT dataSensitivityLevelDidChange(raw, source);
    trackLog(QStringLiteral("User.Privacy.DataSensitivity.Set"), { { u"info"_qs, raw }, { u"source"_qs, source } });
    print(QStringLiteral("🛡️ DataSensitivity: applied level=") + raw + QStringLiteral(" source=") + source);
}

void DataSensitivityStore::promoteConfidentialModel()
{
    const ModelPreference preference { aiProvider::rawValue(AIProviderEnum::corvane), highlyConfidentialChatModelId };
    m_saveSelection(preference, chatFeature);
    m_saveSelection(preference, paletteFeature);
    print(QStringLiteral("🛡️ DataSensitivity: promoted chat model to ") + highlyConfidentialChatModelId
        + QStringLiteral(" for Highly Confidential"));
}

void DataSensitivityStore::syncFromExternal()
{
    const bool remoteExplicit = m_synced.boolValue(explicitKey);
    const auto remoteLevel = dataSensitivityLevelFromRaw(m_synced.stringValue(levelKey));
    // Both the flag and a known level are needed; otherwise the synced store is treated as holding
    // no choice.
    if (remoteExplicit && remoteLevel) {
        // Equal levels are not enough: a remote professional equals the local default, but apply
        // must still run to record it as explicit.
        if (*remoteLevel == current() && hasExplicitChoice()) {
            return;
        }
        apply(*remoteLevel, QStringLiteral("icloud"));
        return;
    }
    // With no choice on either side nothing is written, so the default is not published as if the
    // user had picked it.
    if (hasExplicitChoice()) {
        m_synced.setValue(levelKey, rawValue(current()));
        m_synced.setValue(explicitKey, true);
        m_synced.synchronize();
    }
}

void DataSensitivityStore::registerForExternalChanges()
{
    // A second connection would run the sync twice for each change. Registering does not itself
    // sync, so values already in the store need a call to syncFromExternal.
    if (m_following) {
        return;
    }
    m_following = true;
    // Queued, so a change is reconciled after the store has finished announcing it.
    connect(
        &m_synced, &SyncedKeyValueStore::externalChange, this, [this] { syncFromExternal(); }, Qt::QueuedConnection);
}

} // namespace corvane

#include "moc_DataSensitivity.cpp"
