#pragma once

#include "vocabulary/ModelPreference.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace corvane {

class KeyValueStore;
class SyncedKeyValueStore;

/// The model each writing and chat feature uses, kept in the synced store as the preference's JSON
/// under "<key>_<feature>" (the form other parts of the program read and write too). No cache:
/// every read goes to the store, every write is saved at once. Creation moves choices that earlier
/// versions kept in the user defaults, once (a flag in the synced store records it).
///
/// Lives on the thread of the stores (the GUI thread).
class FeatureModelStorage
{
public:
    static inline const QString defaultKey = QStringLiteral("SelectedNestedArray");
    static inline const QString migrationKey = QStringLiteral("FeatureModelStorage_MigratedToiCloud");
    /// The eleven feature keys, in the order migration, removal and the edition check walk them.
    static const QStringList& featureKeys();

    FeatureModelStorage(
        SyncedKeyValueStore& synced, const KeyValueStore* legacyDefaults, bool tovaloEdition, QString key = defaultKey);

    /// Writing-action titles and template titles to feature keys; replaceable.
    std::map<QString, QString> accuracyValues;
    std::map<QString, QString> userDefaultsForTitles;

    void saveSelection(const ModelPreference& preference, const QString& feature);
    /// Nothing when nothing readable is stored (an unreadable value stays where it is). A Tovalo
    /// choice without a vendor prefix gets "openai/" and is stored back in that form.
    std::optional<ModelPreference> getSelection(const QString& feature);
    void removeAllSelections();

    /// Tovalo's "openai/gpt-4.1-nano" in the Tovalo edition, the maker's "gpt-4.1-mini" elsewhere.
    ModelPreference getDefaultModelPreference() const;
    /// The feature's choice or the empty preference.
    ModelPreference getDefaultContinueModel() { return orEmpty(QStringLiteral("accuracyContinue")); }
    ModelPreference getDefaultRewriteModel() { return orEmpty(QStringLiteral("accuracyRewrite")); }
    ModelPreference getDefaultSmartModel() { return orEmpty(QStringLiteral("accuracySmart")); }
    ModelPreference getDefaultChatModel() { return orEmpty(QStringLiteral("accuracyZazedEdod")); }
    ModelPreference getDefaultSuperCommandModel() { return orEmpty(QStringLiteral("accuracySuperCommand")); }
    ModelPreference getDefaultSnippetModel() { return orEmpty(QStringLiteral("accuracySnippet")); }
    ModelPreference getDefaultTranslateModel() { return orEmpty(QStringLiteral("accuracyTranslate")); }
    ModelPreference getDefaultContentModel() { return orEmpty(QStringLiteral("accuracyContent")); }
    ModelPreference getDefaultUtilityModel() { return orEmpty(QStringLiteral("accuracyUtility")); }

    /// The choice of the feature a writing action or template title belongs to (any translation
    /// title counts as "Translate"); nothing for other titles or when nothing is stored.
    std::optional<ModelPreference> getMapping(const QString& title);
    /// Always read under the default key, whatever this storage's own key; the empty preference
    /// when nothing is stored.
    ModelPreference getEngine(const QString& feature = QStringLiteral("indexingModel"));
    static bool isChatModel(const ModelPreference& preference);

    /// A choice names the service of the other edition.
    bool hasIncompatibleProviders();
    /// Clears every choice when one names the other edition's service (called once at launch).
    void validateAndResetIfNeeded();

private:
    ModelPreference orEmpty(const QString& feature);
    void migrateFromUserDefaultsIfNeeded();

    SyncedKeyValueStore& m_synced;
    const KeyValueStore* m_legacyDefaults;
    bool m_tovaloEdition;
    QString m_key;
};

} // namespace corvane
