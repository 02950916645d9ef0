#include "ai/settings/LaunchSettings.h"

#include "foundation/DebugLog.h"
#include "foundation/UserDefaults.h"
#include "text/AppURLs.h"
#include "vocabulary/AIProviderEnum.h"
#include "vocabulary/UserDefaultsKey.h"

namespace corvane::launchSettings {

namespace launch_settings_detail {

QString keyOf(UserDefaultsKey key)
{
    return userDefaultsKey::rawValue(key);
}

void setWhenAbsent(UserDefaults& defaults, UserDefaultsKey key, bool value)
{
    if (!defaults.contains(keyOf(key))) {
        defaults.setValue(keyOf(key), value);
    }
}

} // namespace launch_settings_detail

using namespace launch_settings_detail;

int chatFontSize(KeyValueStore& defaults)
{
    const QString key = keyOf(UserDefaultsKey::fontSizeKey);
    const ReadResult<int> stored = defaults.read<int>(key);
    if (stored.found() && stored.value >= userDefaultsKey::minimumFontSize
        && stored.value <= userDefaultsKey::maximumFontSize) {
        return stored.value;
    }
    defaults.setValue(key, userDefaultsKey::defaultFontSize);
    return userDefaultsKey::defaultFontSize;
}

std::optional<QString> takeLastFailedActionAndModel(KeyValueStore& defaults)
{
    const QString key = keyOf(UserDefaultsKey::lastFailedActionAndModel);
    const ReadResult<QString> stored = defaults.read<QString>(key);
    if (!defaults.contains(key)) {
        return std::nullopt;
    }
    defaults.remove(key);
    return stored.found() ? std::optional<QString>(stored.value) : std::nullopt;
}

QString supportSiteAddress(const KeyValueStore& defaults)
{
    if (!defaults.contains(supportSiteKey)) {
        const QString earlier = defaults.stringValue(QStringLiteral("supportSiteURL")).trimmed();
        if (!earlier.isEmpty()) {
            return earlier;
        }
    }
    return defaults.stringValue(supportSiteKey).trimmed();
}

void registerDefaults(UserDefaults& defaults, bool tovaloEdition, bool openAIKeyStored)
{
    QVariantMap registered {
        { keyOf(UserDefaultsKey::browserURLReadingEnabled), true },
        { QStringLiteral("zariDeruzNotificationsEnabled"), true },
        { keyOf(UserDefaultsKey::showSourceButtonInChat), true },
        // A rewrite in place shows its word differences for three seconds until the user says otherwise.
        { keyOf(UserDefaultsKey::diffViewerIcon), 3.0 },
        // Help and the "Learn more" articles open pages of the maker's support site.
        { supportSiteKey, QString::fromUtf16(AppURLs::supportSite) },
        { QStringLiteral("integrationsTutorialVideoURL"), QString::fromUtf16(AppURLs::integrationsVideo) },
    };
    if (tovaloEdition) {
        registered.insert(keyOf(UserDefaultsKey::aiEngine),
            aiEngine::rawValue(openAIKeyStored ? AiEngine::openAI : AiEngine::tovaloAI));
    } else if (openAIKeyStored) {
        registered.insert(keyOf(UserDefaultsKey::aiEngine), aiEngine::rawValue(AiEngine::openAI));
    }
    defaults.registerDefaults(registered);
}

void writeAbsentValues(UserDefaults& defaults, bool tovaloEdition)
{
    setWhenAbsent(defaults, UserDefaultsKey::agenticModeByDefault, !tovaloEdition);
    const QString agenticMigration = QStringLiteral("AgenticModeDefaultFalseMigration");
    if (!defaults.boolValue(agenticMigration)) {
        defaults.setValue(keyOf(UserDefaultsKey::agenticModeByDefault), false);
        defaults.setValue(agenticMigration, true);
    }
    setWhenAbsent(defaults, UserDefaultsKey::Modern, !defaults.contains(QStringLiteral("alreadyInstalled")));
    setWhenAbsent(defaults, UserDefaultsKey::canOpenCorvaneLogin, true);
    setWhenAbsent(defaults, UserDefaultsKey::smartSearchRanking, true);
    setWhenAbsent(defaults, UserDefaultsKey::canStayInDocker, true);
}

QCoro::Task<void> prepareAtLaunch(ApiKeyStores stores, bool tovaloEdition)
{
    if (stores.defaults) {
        registerDefaults(*stores.defaults, tovaloEdition, false);
        writeAbsentValues(*stores.defaults, tovaloEdition);
    }
    auto running = LegacyKeyMigration::run(stores);
    const LegacyKeyMigrationReport report = co_await std::move(running);
    if (!report.moved.isEmpty() || !report.leftInPlace.isEmpty()) {
        print(QStringLiteral("🔑 Legacy keys: %1 moved, %2 left in place")
                  .arg(report.moved.size())
                  .arg(report.leftInPlace.size()));
    }
    if (!stores.defaults) {
        co_return;
    }
    auto reading = LegacyKeyMigration::readKey(stores, keyOf(UserDefaultsKey::openAIKey));
    const Result<QString> openAIKey = co_await std::move(reading);
    registerDefaults(*stores.defaults, tovaloEdition, openAIKey && !openAIKey->isEmpty());
}

} // namespace corvane::launchSettings
