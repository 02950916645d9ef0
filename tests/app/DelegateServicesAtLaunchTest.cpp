/*
 * Checks how saved system messages are listed, and how a composed delegate obeys the analytics and
 * auto-sync switches. The message cases call one function directly on threads built in memory. The
 * delegate tests put a temporary preference store into the machine before handing it over and keep
 * their own pointer to it. They can then flip a switch, repeat the command and see the same
 * delegate under both values.
 */
#include "process/DelegateServices.h"

#include "ai/factory/FeatureModelStorage.h"
#include "app/AppDelegate.h"
#include "app/PreferenceCommands.h"
#include "chat/SavedSystemMessages.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/Analytics.h"
#include "platform/desktop/PlatformServices.h"

#include "testing/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane {
namespace delegate_services_at_launch_test {

// Only the minute varies between threads, so a higher `minute` means a newer thread.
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
    // Lists are compared in order. In the repeated case the threads run, newest first, Pirate at
    // 3, Lawyer at 2, Pirate at 1; the last is already listed and drops out, which leaves Pirate
    // ahead of Lawyer.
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

class AnalyticsProfileTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    // Must stay below `folder`: members are initialised in declaration order, and the path comes
    // from it.
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
};

TEST_F(AnalyticsProfileTest, TheProfileIsSentOnlyWhileAnalyticsIsAllowed)
{
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment::Machine machine = test::machineOverHome(folder, doubles.services);
    // Replaced before the move below, so that the later privacyTrackingAllowed write reaches the
    // store the delegate was given.
    machine.defaults = defaults;
    machine.synced = synced;
    AppDelegate delegate(test::composeOffline(std::move(machine)));

    delegate.preferences().saveUserProfile();
    // Fatal because front() on the next line needs an event to exist.
    ASSERT_EQ(doubles.analytics->eventNames(), QStringList { QStringLiteral("$set") });
    EXPECT_TRUE(doubles.analytics->events().front().properties.contains(QStringLiteral("AppVersion")));

    defaults->setValue(QStringLiteral("privacyTrackingAllowed"), false);
    delegate.preferences().saveUserProfile();
    EXPECT_EQ(doubles.analytics->events().size(), 1);
}

TEST(DelegateAutoSyncTest, TheScheduleFollowsTheGlobalSwitch)
{
    QTemporaryDir folder;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    AppEnvironment::Machine machine = test::machineOverHome(folder, makeTestPlatformServices().services);
    machine.defaults = defaults;
    AppDelegate delegate(test::composeOffline(std::move(machine)));
    defaults->setValue(delegateServices::autoSyncDisableKey, true);
    // The key disables, so true means no schedule. The test repeats this call after each write
    // instead of expecting the write alone to change the schedule.
    delegate.preferences().scheduleAutoSync();
    EXPECT_FALSE(delegate.preferences().isAutoSyncScheduled());
    defaults->setValue(delegateServices::autoSyncDisableKey, false);
    delegate.preferences().scheduleAutoSync();
    EXPECT_TRUE(delegate.preferences().isAutoSyncScheduled());
}

} // namespace delegate_services_at_launch_test
} // namespace corvane
