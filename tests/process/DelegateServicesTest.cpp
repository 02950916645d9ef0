/*
 * Checks the start-up switches and the usage profile, both computed from saved settings. The
 * switches read UserDefaults and may write back: a storage choice is kept once made, and the last
 * failed action is removed as it is read. The profile combines the inputs, the defaults and the
 * models chosen per feature in FeatureModelStorage. Tests use temporary defaults and folders, so
 * one test's settings do not reach another.
 */
#include "process/DelegateServices.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace corvane::delegate_services_test {

// A missing key gives a null QString, which Qt compares as equal to an empty one, so this cannot
// tell the two apart.
QString property(const UsageProperties& properties, const QString& key)
{
    const auto found = properties.constFind(key);
    return found == properties.cend() ? QString() : found->toString();
}

TEST(DelegateSwitchesTest, AutoSyncSwitchedOffIsRecordedAtEveryCall)
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QStringList events;
    // The log is installed for the whole process and its callback writes to the local list. It is
    // taken out again with installUsageLog(nullptr) before the list goes out of scope.
    installUsageLog(std::make_shared<UsageLog>([] { return true; },
        [&events](const QString& name, const UsageProperties& properties) {
            events << name + u':' + property(properties, QStringLiteral("reason"));
        }));
    // With the switch unset syncing is allowed and no event is recorded, so the two events
    // expected below belong to the two refused calls.
    EXPECT_TRUE(delegateServices::autoSyncAllowed(*defaults));
    defaults->setValue(delegateServices::autoSyncDisableKey, true);
    EXPECT_FALSE(delegateServices::autoSyncAllowed(*defaults));
    EXPECT_FALSE(delegateServices::autoSyncAllowed(*defaults));
    installUsageLog(nullptr);
    EXPECT_EQ(events,
        (QStringList { QStringLiteral("Brain.AutoSync.Disabled:globalSwitch"),
            QStringLiteral("Brain.AutoSync.Disabled:globalSwitch") }));
}

TEST(DelegateSwitchesTest, TheStorageChoiceIsMadeOnceAndTheFailedActionReadOnce)
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    delegateServices::checkIcloudSaveoption(*defaults, false);
    delegateServices::checkIcloudSaveoption(*defaults, true);
    // Compared as a QVariant, so a stored false is told apart from no value at all.
    EXPECT_EQ(defaults->value(delegateServices::brainStorageKey), QVariant(false)) << "a later sign-in changes nothing";

    defaults->setValue(QStringLiteral("lastFailedActionAndModel"), QStringLiteral("Rewrite - gpt-4o - OpenAI"));
    EXPECT_EQ(delegateServices::getLastFailedActionAndModel(*defaults), u"Rewrite - gpt-4o - OpenAI");
    // The first read removed the entry, so the same failure is reported once.
    EXPECT_EQ(delegateServices::getLastFailedActionAndModel(*defaults), QString());
    // A value that is not text reads as empty, and it is removed as well, so it does not stay
    // behind.
    defaults->setValue(QStringLiteral("lastFailedActionAndModel"), 42);
    EXPECT_EQ(delegateServices::getLastFailedActionAndModel(*defaults), QString());
    EXPECT_FALSE(defaults->contains(QStringLiteral("lastFailedActionAndModel")));
}

class AnalyticsProfileTest : public ::testing::Test
{
protected:
    // Declared first because the synced store's path is built from it; members are initialised in
    // the order of their declaration.
    QTemporaryDir folder;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
};

TEST_F(AnalyticsProfileTest, SixBaseKeysAndOneKeyPerChosenFeatureModel)
{
    FeatureModelStorage models(*synced, defaults.get(), false);
    const analyticsProfile::ProfileInputs inputs { QStringLiteral("2.4.0"), QStringLiteral("Corvane AI"), false, {} };
    const UsageProperties bare = analyticsProfile::userProfile(inputs, *defaults, models);
    // The keys are compared in sorted order, where capitals come before small letters, so
    // userICloudID is last.
    EXPECT_EQ(bare.keys(),
        (QStringList { QStringLiteral("AiEngine"), QStringLiteral("AppVersion"), QStringLiteral("Provider"),
            QStringLiteral("StorageType"), QStringLiteral("UserRole"), QStringLiteral("userICloudID") }));
    // The provider is the product name from the inputs without its " AI" ending.
    EXPECT_EQ(property(bare, QStringLiteral("Provider")), u"Corvane");
    EXPECT_EQ(property(bare, QStringLiteral("StorageType")), u"Local Storage");

    // The feature key "accuracyRewrite" appears in the profile as "Rewrite", and its value puts
    // the model before the provider, the reverse of the order in ModelPreference.
    models.saveSelection({ QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }, QStringLiteral("accuracyRewrite"));
    defaults->setValue(QStringLiteral("brainStorage"), true);
    const UsageProperties chosen = analyticsProfile::userProfile(
        { QStringLiteral("2.4.0"), QStringLiteral("Tovalo AI"), true, {} }, *defaults, models);
    EXPECT_EQ(property(chosen, QStringLiteral("Rewrite")), u"gpt-4o - OpenAI");
    EXPECT_EQ(property(chosen, QStringLiteral("Provider")), u"Tovalo");
    EXPECT_EQ(property(chosen, QStringLiteral("StorageType")), u"iCloud Storage");
}

// The engines named are those the features answer with: the provider of each feature's choice, and
// the selected engine for the features that chose none, each once.
TEST_F(AnalyticsProfileTest, TheEnginesInUseAreThoseTheFeaturesChose)
{
    const QStringList features = FeatureModelStorage::featureKeys();
    // The cases below give the first and the last feature different choices, which needs at least
    // two features.
    ASSERT_GE(features.size(), 2);
    const ModelPreference custom { QStringLiteral("Custom AI"), QStringLiteral("local") };
    const ModelPreference openAI { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    // Taken from defaults in which nothing is set. Each case also starts with unset defaults, so
    // the same engine is the fallback there.
    const QString selected = analyticsProfile::selectedAiEngineName(*defaults, false);
    struct Case
    {
        const char* what;
        std::function<void(FeatureModelStorage&)> choose;
        QString expected;
    };
    const Case cases[] = {
        { "nothing chosen", [](FeatureModelStorage&) {}, selected },
        { "every feature on one server",
            [&](FeatureModelStorage& models) {
                for (const QString& feature : features) {
                    models.saveSelection(custom, feature);
                }
            },
            QStringLiteral("Custom AI") },
        { "two engines",
            [&](FeatureModelStorage& models) {
                // The names come out in feature order: the first feature gives "OpenAI", and the
                // others share "Custom AI", which is listed once.
                for (const QString& feature : features) {
                    models.saveSelection(feature == features.first() ? openAI : custom, feature);
                }
            },
            QStringLiteral("OpenAI, Custom AI") },
        { "one feature chose, the rest did not",
            [&](FeatureModelStorage& models) { models.saveSelection(custom, features.last()); },
            selected + QStringLiteral(", Custom AI") },
    };
    for (const Case& c : cases) {
        // New storage for each case, so choices from one do not carry over. The order matters too:
        // models refers to store and own, and is destroyed before them.
        QTemporaryDir fresh;
        SyncedKeyValueStore store(fresh.filePath(QStringLiteral("synced.json")));
        std::shared_ptr<UserDefaults> own = UserDefaults::createTemporary();
        FeatureModelStorage models(store, own.get(), false);
        c.choose(models);
        EXPECT_EQ(analyticsProfile::aiEnginesInUse(*own, models, false), c.expected) << c.what;
    }
}

} // namespace corvane::delegate_services_test
