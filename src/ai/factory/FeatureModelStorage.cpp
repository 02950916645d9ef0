/*
 * Keeps one model choice per feature in the synced store and finds a feature's choice from a
 * title. Creating a storage fills the two title tables and then brings over old choices, so
 * migration has been dealt with before the first read. A title passes through getMapping, which
 * turns it into a feature key, and on to getSelection, which parses the stored JSON and may write
 * a corrected form back. The edition check walks the same feature keys and, on a single mismatch,
 * clears them all.
 */
#include "ai/factory/FeatureModelStorage.h"

#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"

namespace corvane {

namespace {

const QStringList& translationTitles()
{
    // Titles are compared whole and case-sensitively, so an entry has to be spelled exactly like
    // the title passed to getMapping.
    static const QStringList titles { QStringLiteral("to English"), QStringLiteral("to French"),
        QStringLiteral("to German"), QStringLiteral("to Italian"), QStringLiteral("to Chinese(Simplified)"),
        QStringLiteral("to Chinese(Traditional)"), QStringLiteral("to Spanish"), QStringLiteral("to BR Portuguese"),
        QStringLiteral("to Russian"), QStringLiteral("to Tamil"), QStringLiteral("to Hindi"),
        QStringLiteral("to Dutch"), QStringLiteral("to Thai"), QStringLiteral("to Arabic"), QStringLiteral("to Greek"),
        QStringLiteral("to Japanese"), QStringLiteral("to Korean"), QStringLiteral("to Indonesian"),
        QStringLiteral("to Danish"), QStringLiteral("to Turkish"), QStringLiteral("to Urdu"),
        QStringLiteral("to Swedish") };
    return titles;
}

} // namespace

const QStringList& FeatureModelStorage::featureKeys()
{
    // A feature left out of this list can still be saved and read by its key, but migration,
    // removeAllSelections and the edition check would pass it by.
    static const QStringList keys { QStringLiteral("accuracyRewrite"), QStringLiteral("accuracyContinue"),
        QStringLiteral("accuracyGrammar"), QStringLiteral("accuracySmart"), QStringLiteral("accuracySnippet"),
        QStringLiteral("accuracyTranslate"), QStringLiteral("accuracyUtility"), QStringLiteral("accuracyContent"),
        QStringLiteral("accuracySuperCommand"), QStringLiteral("accuracyZazedEdod"), QStringLiteral("indexingModel") };
    return keys;
}

// Holds the synced store by reference and the old defaults by pointer, so both have to outlive the
// storage; the pointer may be null.
FeatureModelStorage::FeatureModelStorage(
    SyncedKeyValueStore& synced, const KeyValueStore* legacyDefaults, bool tovaloEdition, QString key)
    : m_synced(synced)
    , m_legacyDefaults(legacyDefaults)
    , m_tovaloEdition(tovaloEdition)
    , m_key(std::move(key))
{
    const auto rewrite = QStringLiteral("accuracyRewrite");
    // Several titles share one feature key and therefore one stored choice: "Friendly" and "Viral
    // mode" both read what is saved for "accuracyRewrite".
    accuracyValues = { { QStringLiteral("Professional"), rewrite }, { QStringLiteral("Friendly"), rewrite },
        { QStringLiteral("Brevane mode"), rewrite }, { QStringLiteral("Viral mode"), rewrite },
        { QStringLiteral("Persuasive"), rewrite },
        { QStringLiteral("Continue writing"), QStringLiteral("accuracyContinue") },
        { QStringLiteral("Fix grammar"), QStringLiteral("accuracyGrammar") },
        { QStringLiteral("Smart write"), QStringLiteral("accuracySmart") },
        { QStringLiteral("Snippet write"), QStringLiteral("accuracySnippet") },
        { QStringLiteral("Translate"), QStringLiteral("accuracyTranslate") },
        { QStringLiteral("Utility"), QStringLiteral("accuracyUtility") },
        { QStringLiteral("Content"), QStringLiteral("accuracyContent") },
        { QStringLiteral("Zudav Adiduda"), QStringLiteral("accuracySuperCommand") } };
    const auto content = QStringLiteral("accuracyContent");
    const auto utility = QStringLiteral("accuracyUtility");
    // getMapping looks here only after accuracyValues has no entry for the title, so a title put
    // in both tables takes its key from the first.
    userDefaultsForTitles = { { QStringLiteral("Summarize"), content }, { QStringLiteral("Counter argument"), content },
        { QStringLiteral("Repurpose"), content }, { QStringLiteral("Smart reply"), content },
        { QStringLiteral("Write an email"), content }, { QStringLiteral("Write a blog"), content },
        { QStringLiteral("Write a headline"), content }, { QStringLiteral("GSheet formula"), utility },
        { QStringLiteral("Unix command"), utility }, { QStringLiteral("Explain code"), utility },
        { QStringLiteral("Record Notes"), utility }, { QStringLiteral("Read a book"), utility },
        { QStringLiteral("Excel formula"), utility }, { QStringLiteral("Write code"), utility },
        { QStringLiteral("Create a presentation"), utility }, { QStringLiteral("Rewrite"), rewrite } };
    // Comes last because migration builds its storage keys from m_key and uses both stores.
    migrateFromUserDefaultsIfNeeded();
}

void FeatureModelStorage::migrateFromUserDefaultsIfNeeded()
{
    // The flag's name does not contain m_key, so a single flag serves storages of every key.
    if (m_synced.boolValue(migrationKey)) {
        return;
    }
    print("FeatureModelStorage: Starting migration from UserDefaults to iCloud");
    int count = 0;
    for (const QString& feature : featureKeys()) {
        // With the default key, "accuracyRewrite" is stored under
        // "SelectedNestedArray_accuracyRewrite"; saving, reading and removal build the name the
        // same way.
        const QString storageKey = m_key + u'_' + feature;
        // Without old defaults the loop ends at its first turn, yet the flag below is still set,
        // with a count of 0.
        if (!m_legacyDefaults) {
            break;
        }
        const ReadResult<QByteArray> data = m_legacyDefaults->read<QByteArray>(storageKey);
        if (!data.found()) {
            continue;
        }
        // The bytes are copied unparsed; whether they form a readable preference is decided later,
        // when getSelection reads them.
        m_synced.setValue(storageKey, data.value);
        ++count;
        print(QStringLiteral("FeatureModelStorage: Migrated ") + storageKey);
    }
    // Set after the loop, so a run that is cut short starts again at the next creation. The old
    // store is only read, so a repeat finds the same values there.
    m_synced.setValue(migrationKey, true);
    m_synced.synchronize();
    print(QStringLiteral("FeatureModelStorage: Migration complete. Migrated ") + QString::number(count)
        + QStringLiteral(" items"));
}

void FeatureModelStorage::saveSelection(const ModelPreference& preference, const QString& feature)
{
    const QString storageKey = m_key + u'_' + feature;
    m_synced.setValue(storageKey, preference.toJson());
    m_synced.synchronize();
    print(QStringLiteral("FeatureModelStorage: Saved ") + storageKey + QStringLiteral(" to iCloud"));
}

// Not const, because reading can write: a corrected Tovalo choice is saved before it is returned.
std::optional<ModelPreference> FeatureModelStorage::getSelection(const QString& feature)
{
    const ReadResult<QByteArray> data = m_synced.read<QByteArray>(m_key + u'_' + feature);
    if (!data.found()) {
        return std::nullopt;
    }
    std::optional<ModelPreference> preference = ModelPreference::fromJson(data.value);
    // For example "gpt-4.1-nano" becomes "openai/gpt-4.1-nano". A model that already contains a
    // slash is left alone, so the corrected value does not get a second prefix on the next read.
    if (preference && modelPreference::isTovalo(*preference) && !preference->model.contains(u'/')) {
        preference->model = QStringLiteral("openai/") + preference->model;
        saveSelection(*preference, feature);
    }
    return preference;
}

void FeatureModelStorage::removeAllSelections()
{
    // The migration flag is not among these keys and stays set, so cleared choices are not copied
    // in again from the old defaults at the next creation.
    for (const QString& feature : featureKeys()) {
        m_synced.remove(m_key + u'_' + feature);
    }
    m_synced.synchronize();
    print("FeatureModelStorage: Removed all model selections");
}

// The getters do not fall back on this: orEmpty and getEngine answer a missing choice with an
// empty preference.
ModelPreference FeatureModelStorage::getDefaultModelPreference() const
{
    return m_tovaloEdition
        ? ModelPreference { aiProvider::rawValue(AIProviderEnum::tovalo), QStringLiteral("openai/gpt-4.1-nano") }
        : ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), QStringLiteral("gpt-4.1-mini") };
}

ModelPreference FeatureModelStorage::orEmpty(const QString& feature)
{
    return getSelection(feature).value_or(ModelPreference {});
}

std::optional<ModelPreference> FeatureModelStorage::getMapping(const QString& title)
{
    // "to French" is looked up as "Translate" and so ends at "accuracyTranslate"; every listed
    // language shares that one choice.
    const QString lookup = translationTitles().contains(title) ? QStringLiteral("Translate") : title;
    print("getmapping");
    // Uses find rather than operator[], which would add an empty entry for each unknown title.
    if (auto it = accuracyValues.find(lookup); it != accuracyValues.end()) {
        print(QStringLiteral("getMapping val"), it->second);
        // A known title without a stored choice gives nothing, just as an unknown title does.
        return getSelection(it->second);
    }
    if (auto it = userDefaultsForTitles.find(lookup); it != userDefaultsForTitles.end()) {
        print(QStringLiteral("getMapping val"), it->second);
        return getSelection(it->second);
    }
    return std::nullopt;
}

ModelPreference FeatureModelStorage::getEngine(const QString& feature)
{
    print(QStringLiteral("GET ENGINE"), feature);
    // The temporary storage goes through the whole constructor, migration check included, and a
    // prefix correction made by its getSelection is saved under the default key.
    FeatureModelStorage standard(m_synced, m_legacyDefaults, m_tovaloEdition, defaultKey);
    if (std::optional<ModelPreference> found = standard.getSelection(feature)) {
        return *found;
    }
    print(QStringLiteral("NOt found for"), feature);
    return ModelPreference {};
}

bool FeatureModelStorage::isChatModel(const ModelPreference& preference)
{
    return preference.model != u"gpt-3.5-turbo-instruct";
}

bool FeatureModelStorage::hasIncompatibleProviders()
{
    // Only the other edition's own service counts: "tovalo" choices outside the Tovalo edition,
    // "corvane" choices inside it. A choice of OpenAI, for instance, passes in both.
    const QString incompatible
        = aiProvider::rawValue(m_tovaloEdition ? AIProviderEnum::corvane : AIProviderEnum::tovalo);
    for (const QString& feature : featureKeys()) {
        const std::optional<ModelPreference> stored = getSelection(feature);
        if (stored && stored->provider == incompatible) {
            print(QStringLiteral("FeatureModelStorage: Found incompatible provider '") + stored->provider
                + QStringLiteral("' for function '") + feature + QStringLiteral("' in ")
                + (m_tovaloEdition ? QStringLiteral("Tovalo") : QStringLiteral("Corvane")) + QStringLiteral(" target"));
            return true;
        }
    }
    return false;
}

// No default is written in place of the removed choices; until the user chooses again, reads find
// nothing and the getters return empty preferences.
void FeatureModelStorage::validateAndResetIfNeeded()
{
    if (hasIncompatibleProviders()) {
        print("FeatureModelStorage: Incompatible providers detected, resetting to defaults");
        removeAllSelections();
    }
}

} // namespace corvane
