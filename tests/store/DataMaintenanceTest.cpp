/*
 * Tests the two wipes a user can start: clearing the synced key-value store and deleting the
 * records of the main store. Both ask first through an alert service whose answer the test sets,
 * and both yield a WipeOutcome saying whether the wipe ran, how much it removed and what failed.
 * The tests check that declining changes nothing and that a finished wipe is reported in a banner.
 */
#include "store/DataMaintenance.h"

#include "foundation/SyncedKeyValueStore.h"
#include "platform/AlertService.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace corvane;
using async_test::awaitResult;
using dataMaintenance::WipeOutcome;

namespace data_maintenance_test {

// Starts with two synced keys, the number that the question, the outcome and the banner are
// expected to give. The store's file lies in folder, which is declared first so that its path
// exists when the store is made.
class SyncedWipe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        synced->setValue(QStringLiteral("firstTimeUserDate"), QStringLiteral("2025-01-01"));
        synced->setValue(QStringLiteral("summaryModel"), QStringLiteral("gpt-4o"));
    }
    QTemporaryDir folder;
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    std::shared_ptr<ScriptedAlertService> alerts = std::make_shared<ScriptedAlertService>();
};

TEST(DeleteAllData, BrainsGoThroughTheControllerOnlyOnceConfirmedAndItsFailureIsReported)
{
    QTemporaryDir folder;
    StoreStacks::Options options;
    options.folder = folder.path();
    StoreStacks stacks(std::move(options));
    ObjectStore& main = stacks.main();
    ASSERT_TRUE(main.isLoaded());
    int calls = 0;
    // Stands in for the brain removal and counts its calls. The 2 it returns is the whole of
    // outcome.removed below, since no records were put in this store.
    std::function<Result<int>()> removeBrains = [&calls]() -> Result<int> {
        ++calls;
        return 2;
    };
    auto alerts = std::make_shared<ScriptedAlertService>();
    // No answer has been set, so the question counts as declined. The wipe must not run, and the
    // callback must not have been called by then.
    EXPECT_FALSE(awaitResult(dataMaintenance::deleteAllData(&main, alerts, removeBrains)).ran);
    EXPECT_EQ(calls, 0) << "nothing is removed before the user confirms";

    alerts->setNextAnswer(QStringLiteral("Delete"));
    const WipeOutcome outcome = awaitResult(dataMaintenance::deleteAllData(&main, alerts, removeBrains));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(outcome.removed, 2);
    EXPECT_TRUE(outcome.failures.isEmpty());

    // An error from the callback does not make the whole wipe an error. It comes back in the
    // outcome, listed under the record type BrainItemNew and not by its message, and the user sees
    // an error banner.
    std::function<Result<int>()> failing = []() -> Result<int> {
        return AppError(QStringLiteral("Corvane.Brain"), 1, QStringLiteral("The brain store is not open."));
    };
    alerts->setNextAnswer(QStringLiteral("Delete"));
    const WipeOutcome failed = awaitResult(dataMaintenance::deleteAllData(&main, alerts, failing));
    EXPECT_EQ(failed.failures, QStringList { QStringLiteral("BrainItemNew") });
    // Looks at the last banner, because the same alert service also served the earlier wipe.
    EXPECT_EQ(alerts->banners().last().kind, BannerKind::Error);
}

} // namespace data_maintenance_test

using namespace data_maintenance_test;

TEST_F(SyncedWipe, AskingFirstSaysItReachesOtherComputersAndCancelKeepsEverything)
{
    alerts->setNextAnswer(QStringLiteral("Cancel"));
    const WipeOutcome outcome = awaitResult(dataMaintenance::clearICloudKeyValueStore(synced, alerts));
    EXPECT_FALSE(outcome.ran);
    EXPECT_EQ(synced->keys().size(), 2);
    ASSERT_EQ(alerts->questions().size(), 1);
    // The question has to state the reach and the size of the wipe: it affects other computers,
    // and 2 values would go. After a cancel no banner follows, as nothing happened.
    EXPECT_TRUE(alerts->questions()[0].message.contains(QStringLiteral("every computer")));
    EXPECT_TRUE(alerts->questions()[0].message.contains(QStringLiteral("2 synced value")));
    EXPECT_TRUE(alerts->banners().isEmpty());
}

TEST_F(SyncedWipe, ConfirmedWipeRemovesEveryKeyOnDiskAndReportsTheCount)
{
    alerts->setNextAnswer(QStringLiteral("Clear"));
    const WipeOutcome outcome = awaitResult(dataMaintenance::clearICloudKeyValueStore(synced, alerts));
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.removed, 2);
    EXPECT_TRUE(outcome.failures.isEmpty());
    // A second store object opened on the same file reads what is on disk. Asking synced itself
    // would show only that its memory was cleared.
    SyncedKeyValueStore reread(folder.filePath(QStringLiteral("synced.json")));
    EXPECT_TRUE(reread.keys().isEmpty());
    ASSERT_EQ(alerts->banners().size(), 1);
    EXPECT_EQ(alerts->banners()[0].kind, BannerKind::Success);
    EXPECT_TRUE(alerts->banners()[0].message.contains(QStringLiteral("Removed 2 key(s)")));
}

TEST(DeleteAllData, ConfirmedDeletesEveryRecordOfTheMainStoreAndDismissedDeletesNothing)
{
    QTemporaryDir folder;
    StoreStacks::Options options;
    options.folder = folder.path();
    StoreStacks stacks(std::move(options));
    ObjectStore& main = stacks.main();
    ASSERT_TRUE(main.isLoaded());
    // One record of each of three types makes the expected total 3, and a type that the wipe
    // skipped shows up in its own count below.
    ToneItem tone;
    tone.title = QStringLiteral("Warm");
    SnippetItem snippet;
    BrainItemNew brain;
    main.viewContext().insert(tone);
    main.viewContext().insert(snippet);
    main.viewContext().insert(brain);
    ASSERT_TRUE(main.save());

    auto alerts = std::make_shared<ScriptedAlertService>();
    // No removal callback is passed here, so the wipe must delete the brain record along with the
    // others, and it counts towards the 3.
    const WipeOutcome dismissed = awaitResult(dataMaintenance::deleteAllData(&main, alerts));
    EXPECT_FALSE(dismissed.ran);
    EXPECT_EQ(main.viewContext().count<ToneItem>().value(), 1);

    alerts->setNextAnswer(QStringLiteral("Delete"));
    const WipeOutcome outcome = awaitResult(dataMaintenance::deleteAllData(&main, alerts));
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.removed, 3);
    EXPECT_EQ(main.viewContext().count<ToneItem>().value(), 0);
    EXPECT_EQ(main.viewContext().count<SnippetItem>().value(), 0);
    EXPECT_EQ(main.viewContext().count<BrainItemNew>().value(), 0);
    // A single banner after two calls shows that the dismissed one raised none.
    ASSERT_EQ(alerts->banners().size(), 1);
    EXPECT_EQ(alerts->banners()[0].kind, BannerKind::Success);
}
