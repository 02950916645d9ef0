/*
 * Reads and writes a few launch settings in the key-value store and builds the profile sent to
 * analytics. userProfile joins the caller's inputs with stored settings, then adds what
 * getGeneralEngineDic finds by looking up a model for each row of engineTable. Apart from that
 * constant table nothing is kept between calls, so each call reads the settings anew.
 */
#include "process/DelegateServices.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/settings/AiEngineChoice.h"
#include "ai/settings/LaunchSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "onboarding/OnboardingRole.h"

#include <algorithm>

namespace corvane {

namespace delegateServices {

QString getLastFailedActionAndModel(KeyValueStore& defaults)
{
    return launchSettings::takeLastFailedActionAndModel(defaults).value_or(QString());
}

bool autoSyncAllowed(const KeyValueStore& defaults)
{
    // Sync goes ahead unless the switch reads as true; a switch that was never stored counts as
    // off.
    if (defaults.read<bool>(autoSyncDisableKey).valueOr(false)) {
        print("Auto sync is disabled by global switch");
        trackLog(QStringLiteral("Brain.AutoSync.Disabled"),
            { { QStringLiteral("reason"), QStringLiteral("globalSwitch") } });
        return false;
    }
    return true;
}

void checkIcloudSaveoption(KeyValueStore& defaults, bool cloudAccountSignedIn)
{
    // The presence of the key, not its value, marks the decision as made, so a stored false is
    // kept just as a stored true is.
    if (!defaults.contains(brainStorageKey)) {
        defaults.setValue(brainStorageKey, cloudAccountSignedIn);
    }
}

} // namespace delegateServices

namespace analyticsProfile {

const QList<std::pair<QString, QString>>& engineTable()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const QList<std::pair<QString, QString>> table {
        { QStringLiteral("Rewrite"), QStringLiteral("accuracyRewrite") },
        { QStringLiteral("Continue Writing"), QStringLiteral("accuracyContinue") },
        { QStringLiteral("Grammar"), QStringLiteral("accuracyGrammar") },
        { QStringLiteral("Smart Write"), QStringLiteral("accuracySmart") },
        { QStringLiteral("Content"), QStringLiteral("accuracyContent") },
        { QStringLiteral("Snippets"), QStringLiteral("accuracySnippet") },
        { QStringLiteral("Utility"), QStringLiteral("accuracyUtility") },
        { QStringLiteral("Translate"), QStringLiteral("accuracyTranslate") },
        { QStringLiteral("Zudav Adiduda"), QStringLiteral("accuracySuperCommand") },
        { QStringLiteral("Chat Model"), QStringLiteral("accuracyZazedEdod") },
        { QStringLiteral("Duzev Arizi Model"), QStringLiteral("indexingModel") },
    };
    return table;
}

QMap<QString, QString> getGeneralEngineDic(FeatureModelStorage& models)
{
    QMap<QString, QString> engines;
    for (const auto& [key, feature] : engineTable()) {
        print("GET ENGINE", feature);
        const std::optional<ModelPreference> chosen = models.getSelection(feature);
        if (!chosen) {
            print("NOt found for", feature);
            continue;
        }
        // A choice without a provider is left out instead of being reported with an empty name
        // after the dash. Model "m1" with provider "p1" gives "m1 - p1".
        if (!chosen->provider.isEmpty()) {
            engines.insert(key, chosen->model + QStringLiteral(" - ") + chosen->provider);
        }
    }
    return engines;
}

QString selectedAiEngineName(const KeyValueStore& defaults, bool tovaloEdition)
{
    return aiEngine::rawValue(aiEngineChoice::effective(defaults, tovaloEdition));
}

QString aiEnginesInUse(const KeyValueStore& defaults, FeatureModelStorage& models, bool tovaloEdition)
{
    QStringList engines;
    // Keeps each name once, in the order first met: "Custom AI", "OpenAI", "Custom AI" are
    // reported as "Custom AI, OpenAI".
    const auto add = [&engines](const QString& engine) {
        if (!engines.contains(engine)) {
            engines << engine;
        }
    };
    for (const QString& feature : FeatureModelStorage::featureKeys()) {
        const std::optional<ModelPreference> chosen = models.getSelection(feature);
        // A feature with no choice and one whose choice has an empty provider are treated alike:
        // both count as the selected engine.
        add(chosen && !chosen->provider.isEmpty() ? chosen->provider : selectedAiEngineName(defaults, tovaloEdition));
    }
    return engines.join(QStringLiteral(", "));
}

UsageProperties userProfile(const ProfileInputs& inputs, const KeyValueStore& defaults, FeatureModelStorage& models)
{
    // A role the user typed is words of theirs: the profile names it only as "Other".
    QString role = defaults.read<QString>(QStringLiteral("userRole")).valueOr(QString());
    // An empty role and "No" skip the mapping and are reported as stored.
    if (!role.isEmpty() && role != QStringLiteral("No")
        && onboarding::OnboardingRole::mapRoleTitleToId(role) == QStringLiteral("other")) {
        role = QStringLiteral("Other");
    }
    // The storage type follows the flag that checkIcloudSaveoption writes; until that flag exists
    // the profile says "Local Storage".
    UsageProperties properties {
        { QStringLiteral("AppVersion"), inputs.appVersion },
        { QStringLiteral("AiEngine"), inputs.aiEngine },
        { QStringLiteral("Provider"), inputs.tovaloEdition ? QStringLiteral("Tovalo") : QStringLiteral("Corvane") },
        { QStringLiteral("userICloudID"), inputs.cloudUserId },
        { QStringLiteral("UserRole"), role },
        { QStringLiteral("StorageType"),
            defaults.read<bool>(delegateServices::brainStorageKey).valueOr(false) ? QStringLiteral("iCloud Storage")
                                                                                  : QStringLiteral("Local Storage") },
    };
    const QMap<QString, QString> engines = getGeneralEngineDic(models);
    for (auto it = engines.cbegin(); it != engines.cend(); ++it) {
        // None of the table's names equals a base property, so this adds entries and replaces
        // none. A new row in engineTable must keep to that, or it would overwrite a base value.
        properties.insert(it.key(), it.value());
    }
    return properties;
}

} // namespace analyticsProfile

} // namespace corvane
