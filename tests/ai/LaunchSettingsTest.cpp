#include "ai/settings/LaunchSettings.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"

#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

TEST(LaunchSettings, ChatFontSizeOutsideItsRangeReadsAndIsRewrittenAs14)
{
    struct Case
    {
        const char* name;
        QVariant stored;
        int expected;
        bool rewritten;
    };
    const Case cases[] = {
        { "smallest", 8, 8, false },
        { "largest", 22, 22, false },
        { "too large", 30, 14, true },
        { "too small", 7, 14, true },
        { "negative", -3, 14, true },
        { "not an integer", QStringLiteral("16"), 14, true },
        { "a fraction", 12.5, 14, true },
        { "absent", QVariant(), 14, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        if (c.stored.isValid()) {
            defaults->setValue(QStringLiteral("fontSizeKey"), c.stored);
        }
        EXPECT_EQ(launchSettings::chatFontSize(*defaults), c.expected);
        if (c.rewritten) {
            const ReadResult<int> stored = defaults->read<int>(QStringLiteral("fontSizeKey"));
            EXPECT_TRUE(stored.found());
            EXPECT_EQ(stored.value, 14);
        }
    }
}

// One setting names the support site; a value stored under the name some screens read before is
// still honoured, but never over the setting's own stored value.
TEST(LaunchSettings, TheSupportSiteIsOneSettingAndTheEarlierNameStaysReadable)
{
    struct Case
    {
        const char* name;
        QString stored;
        QString earlier;
        QString expected;
    };
    const Case cases[] = {
        { "nothing stored", {}, {}, QStringLiteral("https://help.corvane.app") },
        { "nothing registered either", {}, {}, {} },
        { "the setting", QStringLiteral("https://help.example.org"), {}, QStringLiteral("https://help.example.org") },
        { "only the earlier name", {}, QStringLiteral("https://old.example.org"),
            QStringLiteral("https://old.example.org") },
        { "both", QStringLiteral("https://help.example.org"), QStringLiteral("https://old.example.org"),
            QStringLiteral("https://help.example.org") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto defaults = UserDefaults::createTemporary();
        if (!c.expected.isEmpty()) {
            launchSettings::registerDefaults(*defaults, false, false);
        }
        if (!c.stored.isEmpty()) {
            defaults->setValue(launchSettings::supportSiteKey, c.stored);
        }
        if (!c.earlier.isEmpty()) {
            defaults->setValue(QStringLiteral("supportSiteURL"), c.earlier);
        }
        EXPECT_EQ(launchSettings::supportSiteAddress(*defaults), c.expected);
    }
}

TEST(LaunchSettings, LastFailedActionIsReadOnce)
{
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    defaults->setValue(QStringLiteral("lastFailedActionAndModel"), QStringLiteral("Rewrite - gpt-4o"));
    EXPECT_EQ(launchSettings::takeLastFailedActionAndModel(*defaults), QStringLiteral("Rewrite - gpt-4o"));
    EXPECT_EQ(launchSettings::takeLastFailedActionAndModel(*defaults), std::nullopt);
}

TEST(LaunchSettings, FreshAndExistingInstallations)
{
    std::unique_ptr<UserDefaults> fresh = UserDefaults::createTemporary();
    launchSettings::writeAbsentValues(*fresh, false);
    for (const char* key : { "Modern", "canOpenCorvaneLogin", "canStayInDocker", "smartSearchRankingEnabled" }) {
        SCOPED_TRACE(key);
        const ReadResult<bool> value = fresh->read<bool>(QString::fromUtf8(key));
        EXPECT_TRUE(value.found());
        EXPECT_TRUE(value.value);
    }
    // The one-time switch of agent mode has run, and does not run again.
    EXPECT_FALSE(fresh->boolValue(QStringLiteral("agenticModeByDefault"), true));
    fresh->setValue(QStringLiteral("agenticModeByDefault"), true);
    fresh->setValue(QStringLiteral("canStayInDocker"), false);
    launchSettings::writeAbsentValues(*fresh, false);
    EXPECT_TRUE(fresh->boolValue(QStringLiteral("agenticModeByDefault")));
    EXPECT_FALSE(fresh->boolValue(QStringLiteral("canStayInDocker"), true));

    std::unique_ptr<UserDefaults> existing = UserDefaults::createTemporary();
    existing->setValue(QStringLiteral("alreadyInstalled"), true);
    launchSettings::writeAbsentValues(*existing, false);
    const ReadResult<bool> modern = existing->read<bool>(QStringLiteral("Modern"));
    EXPECT_TRUE(modern.found());
    EXPECT_FALSE(modern.value);
}

TEST(LaunchSettings, TheFirstLaunchLeavesLaunchAtLoginOffInEveryEdition)
{
    for (const bool tovalo : { false, true }) {
        SCOPED_TRACE(tovalo ? "tovalo" : "corvane");
        std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        launchSettings::writeAbsentValues(*defaults, tovalo);
        launchSettings::writeAbsentValues(*defaults, tovalo);
        EXPECT_FALSE(defaults->contains(QStringLiteral("lanuchAtLogin")));
        EXPECT_FALSE(defaults->boolValue(QStringLiteral("lanuchAtLogin")));
    }
}

TEST(LaunchSettings, EngineDefaultDependsOnEditionAndStoredOpenAIKey)
{
    struct Case
    {
        const char* name;
        bool tovalo;
        bool keyStored;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { "tovalo without key", true, false, QStringLiteral("Tovalo AI") },
        { "tovalo with key", true, true, QStringLiteral("OpenAI") },
        { "direct with key", false, true, QStringLiteral("OpenAI") },
        { "direct without key", false, false, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        launchSettings::registerDefaults(*defaults, c.tovalo, c.keyStored);
        const std::optional<QVariant> engine = defaults->value(QStringLiteral("aiEngine"));
        EXPECT_EQ(engine ? std::optional<QString>(engine->toString()) : std::nullopt, c.expected);
        EXPECT_FALSE(defaults->contains(QStringLiteral("aiEngine"))) << "registered, not stored";
        EXPECT_TRUE(defaults->boolValue(QStringLiteral("browserURLReadingEnabled")));
        EXPECT_TRUE(defaults->boolValue(QStringLiteral("zariDeruzNotificationsEnabled")));
        EXPECT_TRUE(defaults->boolValue(QStringLiteral("showSourceButtonInChat")));
        // The integrations page's "Watch Video" has an address to open.
        const QUrl video(defaults->stringValue(QStringLiteral("integrationsTutorialVideoURL")), QUrl::StrictMode);
        EXPECT_TRUE(video.isValid() && video.scheme() == u"https") << video.toString().toStdString();
    }
}

TEST(LaunchSettings, LaunchMovesAClearOpenAIKeyAndThenChoosesTheEngine)
{
    QTemporaryDir dir;
    ApiKeyStores stores { std::make_shared<InMemorySecretStore>(), UserDefaults::createTemporary(),
        std::make_shared<SyncedKeyValueStore>(dir.filePath(QStringLiteral("kv.json"))) };
    stores.synced->setValue(QStringLiteral("openAIKey"), QStringLiteral("sk-legacy"));

    QCoro::waitFor(launchSettings::prepareAtLaunch(stores, false));

    EXPECT_FALSE(stores.synced->contains(QStringLiteral("openAIKey")));
    EXPECT_EQ(stores.defaults->stringValue(QStringLiteral("aiEngine")), QStringLiteral("OpenAI"));
    EXPECT_TRUE(stores.defaults->boolValue(QStringLiteral("Modern")));
}

} // namespace
