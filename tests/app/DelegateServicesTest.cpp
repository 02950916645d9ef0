/*
 * Exercises the delegate's service functions mostly on their own, over a temporary preference
 * store, and then a few of them through a composed delegate. The direct tests pass the store in
 * and check both the returned value and what is left stored or logged, since several of these
 * functions write as well as read. The delegate tests share their store with the machine, so a
 * preference changed after construction shows in the next call. Analytics events are read back
 * from a test double, usage events from a log installed for one test.
 */
#include "app/DelegateServices.h"

#include "ai/factory/FeatureModelStorage.h"
#include "app/AppDelegate.h"
#include "chat/SavedSystemMessages.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/Analytics.h"
#include "platform/desktop/PlatformServices.h"

#include "support/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane {
namespace {

// A missing key gives an empty string instead of a failure, so comparing with a non-empty text
// also proves that the key is present.
QString property(const UsageProperties& properties, const QString& key)
{
    const auto found = properties.constFind(key);
    return found == properties.cend() ? QString() : found->toString();
}

// A null `systemMsg` and an empty one are both valid input here; the cases below use each to stand
// for a thread with no message of its own.
BrainMessages thread(std::optional<QString> systemMsg, int minute)
{
    BrainMessages messages;
    messages.systemMsg = std::move(systemMsg);
    messages.dateUpdated = QDateTime(QDate(2026, 5, 1), QTime(9, minute), Qt::UTC);
    return messages;
}

TEST(SystemMessagesTest, TheDefaultComesFirstThenEachThreadsOwnOnceNewestFirst)
{
    struct Case
    {
        const char* name;
        QList<BrainMessages> threads;
        QStringList expected;
    };
    const QString standard = delegateServices::defaultSystemMessage;
    // Each case expects the default first, even with no threads. The last case gives a thread the
    // default text itself and still expects one entry, so duplicates are checked against the
    // default as well as between threads.
    const Case cases[] = {
        { "no threads", {}, { standard } },
        { "a repeated message keeps its newest place",
            { thread(QStringLiteral("Pirate"), 1), thread(QStringLiteral("Lawyer"), 2),
                thread(QStringLiteral("Pirate"), 3) },
            { standard, QStringLiteral("Pirate"), QStringLiteral("Lawyer") } },
        { "threads without a message add no empty entry",
            { thread(std::nullopt, 1), thread(QString(), 2), thread(QStringLiteral("Pirate"), 3) },
            { standard, QStringLiteral("Pirate") } },
        { "the default is not repeated", { thread(standard, 5) }, { standard } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chat::SavedSystemMessages::threadMessages(c.threads), c.expected);
    }
}

TEST(DelegateSwitchesTest, AutoSyncSwitchedOffIsRecordedAtEveryCall)
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QStringList events;
    // The callback holds `events` by reference, so the log has to be uninstalled before this test
    // returns.
    installUsageLog(std::make_shared<UsageLog>([] { return true; },
        [&events](const QString& name, const UsageProperties& properties) {
            events << name + u':' + property(properties, QStringLiteral("reason"));
        }));
    // The allowed call comes first and must log nothing: the final list holds just the two refused
    // calls.
    EXPECT_TRUE(delegateServices::autoSyncAllowed(*defaults));
    defaults->setValue(delegateServices::autoSyncDisableKey, true);
    EXPECT_FALSE(delegateServices::autoSyncAllowed(*defaults));
    EXPECT_FALSE(delegateServices::autoSyncAllowed(*defaults));
    installUsageLog(nullptr);
    // Each entry is the event name, a colon and its reason. A missing reason would leave the entry
    // ending in the colon and fail the comparison.
    EXPECT_EQ(events,
        (QStringList { QStringLiteral("Brain.AutoSync.Disabled:globalSwitch"),
            QStringLiteral("Brain.AutoSync.Disabled:globalSwitch") }));
}

TEST(DelegateSwitchesTest, TheStorageChoiceIsMadeOnceAndTheFailedActionReadOnce)
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    delegateServices::checkIcloudSaveoption(*defaults, false);
    // The first call stored false, and that counts as a choice already made. The function
    // therefore has to tell a stored false from no value at all; testing the value for truth would
    // let this call overwrite it with true.
    delegateServices::checkIcloudSaveoption(*defaults, true);
    EXPECT_EQ(defaults->value(delegateServices::brainStorageKey), QVariant(false)) << "a later sign-in changes nothing";

    defaults->setValue(QStringLiteral("lastFailedActionAndModel"), QStringLiteral("Rewrite - gpt-4o - OpenAI"));
    EXPECT_EQ(delegateServices::getLastFailedActionAndModel(*defaults), u"Rewrite - gpt-4o - OpenAI");
    // Reading consumes the entry, so the second read finds nothing and returns an empty string.
    EXPECT_EQ(delegateServices::getLastFailedActionAndModel(*defaults), QString());
    // A value of the wrong type reads as empty, not as "42", and is removed all the same, as the
    // last check shows.
    defaults->setValue(QStringLiteral("lastFailedActionAndModel"), 42);
    EXPECT_EQ(delegateServices::getLastFailedActionAndModel(*defaults), QString());
    EXPECT_FALSE(defaults->contains(QStringLiteral("lastFailedActionAndModel")));
}

class AnalyticsProfileTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    // Built from the path of `folder`, which therefore has to be declared first.
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
};

TEST_F(AnalyticsProfileTest, SixBaseKeysAndOneKeyPerChosenFeatureModel)
{
    FeatureModelStorage models(*synced, defaults.get(), false);
    const analyticsProfile::ProfileInputs inputs { QStringLiteral("2.4.0"), QStringLiteral("Corvane AI"), false, {} };
    const UsageProperties bare = analyticsProfile::userProfile(inputs, *defaults, models);
    // The comparison includes order: keys ascend with capitals before lower case, which puts
    // userICloudID last. No feature model has been chosen yet, so no further key appears.
    EXPECT_EQ(bare.keys(),
        (QStringList { QStringLiteral("AiEngine"), QStringLiteral("AppVersion"), QStringLiteral("Provider"),
            QStringLiteral("StorageType"), QStringLiteral("UserRole"), QStringLiteral("userICloudID") }));
    EXPECT_EQ(property(bare, QStringLiteral("Provider")), u"Corvane");
    EXPECT_EQ(property(bare, QStringLiteral("StorageType")), u"Local Storage");

    // The selection is given as provider then model, but the profile writes it as model then
    // provider: "gpt-4o - OpenAI". The feature accuracyRewrite appears under the shorter key
    // Rewrite.
    models.saveSelection({ QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }, QStringLiteral("accuracyRewrite"));
    defaults->setValue(QStringLiteral("brainStorage"), true);
    // Both the flag in the inputs and the stored brainStorage are true now, and the storage type
    // changes from local to iCloud. Provider is again the second input without its trailing " AI".
    const UsageProperties chosen = analyticsProfile::userProfile(
        { QStringLiteral("2.4.0"), QStringLiteral("Tovalo AI"), true, {} }, *defaults, models);
    EXPECT_EQ(property(chosen, QStringLiteral("Rewrite")), u"gpt-4o - OpenAI");
    EXPECT_EQ(property(chosen, QStringLiteral("Provider")), u"Tovalo");
    EXPECT_EQ(property(chosen, QStringLiteral("StorageType")), u"iCloud Storage");
}

TEST_F(AnalyticsProfileTest, TheProfileIsSentOnlyWhileAnalyticsIsAllowed)
{
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment::Machine machine = test::machineOverHome(folder, doubles.services);
    // The delegate gets the fixture's own store, which lets the test withdraw permission while the
    // delegate is running.
    machine.defaults = defaults;
    machine.synced = synced;
    AppDelegate delegate(test::composeOffline(std::move(machine)));

    delegate.saveUserProfile();
    ASSERT_EQ(doubles.analytics->eventNames(), QStringList { QStringLiteral("$set") });
    EXPECT_TRUE(doubles.analytics->events().front().properties.contains(QStringLiteral("AppVersion")));

    defaults->setValue(QStringLiteral("privacyTrackingAllowed"), false);
    delegate.saveUserProfile();
    // The count stays at the one event from the first call, so the second call sent nothing.
    EXPECT_EQ(doubles.analytics->events().size(), 1);
}

TEST(DelegateAutoSyncTest, TheScheduleFollowsTheGlobalSwitch)
{
    QTemporaryDir folder;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    AppEnvironment::Machine machine = test::machineOverHome(folder, makeTestPlatformServices().services);
    machine.defaults = defaults;
    AppDelegate delegate(test::composeOffline(std::move(machine)));
    // Starts from the disabled state, then clears the key and schedules again on the same
    // delegate, showing that an earlier refusal does not stick.
    defaults->setValue(delegateServices::autoSyncDisableKey, true);
    delegate.scheduleAutoSync();
    EXPECT_FALSE(delegate.isAutoSyncScheduled());
    defaults->setValue(delegateServices::autoSyncDisableKey, false);
    delegate.scheduleAutoSync();
    EXPECT_TRUE(delegate.isAutoSyncScheduled());
}

} // namespace
} // namespace corvane
