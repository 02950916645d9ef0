#pragma once

#include "vocabulary/ModelPreference.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace corvane {

class KeyValueStore;
class RedactionSettings;
class SyncedKeyValueStore;

/// How sensitive the user's work is; it decides whether smart redaction is on.
enum class DataSensitivityLevel
{
    general,
    professional,
    highlyConfidential,
};

inline constexpr DataSensitivityLevel defaultDataSensitivityLevel = DataSensitivityLevel::professional;
const std::array<DataSensitivityLevel, 3>& allDataSensitivityLevels();
/// The case name, which is also the stored value and the id.
QString rawValue(DataSensitivityLevel level);
/// Exact, case-sensitive.
std::optional<DataSensitivityLevel> dataSensitivityLevelFromRaw(const QString& raw);
QString displayTitle(DataSensitivityLevel level);
QString shortDescription(DataSensitivityLevel level);

/// The user's data-sensitivity level: stored locally, mirrored in the synced store, applied to the
/// redaction switch and announced. Lives on the GUI thread; `current` and `hasExplicitChoice` may be
/// read from any thread.
class DataSensitivityStore : public QObject
{
    Q_OBJECT
public:
    inline static const QString levelKey = QStringLiteral("dataSensitivityLevelV1");
    inline static const QString explicitKey = QStringLiteral("dataSensitivityLevelExplicitV1");
    inline static const QString highlyConfidentialChatModelId = QStringLiteral("deepseek/deepseek-v3.2");
    /// The per-feature model store of the model choice (its key and the chat and palette features).
    inline static const QString featureModelStoreKey = QStringLiteral("SelectedNestedArray");
    inline static const QString chatFeature = QStringLiteral("accuracyZazedEdod");
    inline static const QString paletteFeature = QStringLiteral("accuracySuperCommand");

    /// Saves a model choice for one feature key.
    using SaveModelSelection = std::function<void(const ModelPreference& preference, const QString& feature)>;

    /// Without `saveSelection`, choices are written as the per-feature model store keeps them: the
    /// preference's JSON under "SelectedNestedArray_<feature>" in the synced store.
    DataSensitivityStore(KeyValueStore& defaults, SyncedKeyValueStore& synced, RedactionSettings& redaction,
        SaveModelSelection saveSelection = {}, QObject* parent = nullptr);

    DataSensitivityLevel current() const;
    bool hasExplicitChoice() const;

    /// Stores the level here and in the synced store, sets the redaction switch, moves chat and the
    /// command palette to the confidential model when Highly Confidential is entered (not when it is
    /// applied again), announces the change and records the usage event. `source` names the caller
    /// ("preferences", "redaction-toggle", "onboarding", "icloud").
    void apply(DataSensitivityLevel level, const QString& source);

    /// Takes over a level chosen on another machine, or publishes this machine's explicit choice
    /// when the synced store has none.
    void syncFromExternal();

    /// Follows external changes of the synced store from now on; a second call does nothing.
    void registerForExternalChanges();

Q_SIGNALS:
    void dataSensitivityLevelDidChange(const QString& level, const QString& source);

private:
    void promoteConfidentialModel();

    KeyValueStore& m_defaults;
    SyncedKeyValueStore& m_synced;
    RedactionSettings& m_redaction;
    SaveModelSelection m_saveSelection;
    bool m_following = false;
};

} // namespace corvane
