/*
 * Checks how FileCountBadges keeps, joins, drops and renews the file counts of brains held in a
 * real store. Counting runs on the worker pool and its results arrive through the event loop, so
 * the tests wait for a visible figure and then let the rest settle. Recounts are opened and closed
 * by hand with made-up figures. The stored brains hold two files each, so a 2 tells of a real
 * count and another number of a figure handed in.
 */
#include "BrainFileTestSupport.h"

#include "brain/BrainItemHub.h"
#include "brain/FileCountBadges.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace corvane::file_count_badges_test {

using namespace brainfiletest;

/// Two stored brains of two files each, none counted yet.
class FileCountBadgesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The loop goes over pointers so that it works on the fixture's own brains, whose ids the
        // tests read later, and not on copies.
        for (BrainItemNew* brain : { &first, &second }) {
            StoreContext& context = main.viewContext();
            ASSERT_TRUE(BrainItemHub::saveBrain(*brain, context).ok());
            BrainFileGraph graph;
            const QList<QUuid> roots { leaf(graph, QStringLiteral("/a.txt")), leaf(graph, QStringLiteral("/b.txt")) };
            ASSERT_TRUE(graph.commit(context, roots).ok());
            // The file rows are committed to the context before the brain is related to them, and
            // the save comes last so that it covers the relation too.
            context.setRelated(relationships::brainFiles, brain->objectId, roots);
            ASSERT_TRUE(context.save().ok());
        }
    }

    /// Lets every count the refresh started land, one after the other.
    static void settle()
    {
        // Waiting for the pool ends the work on the threads, but its results land only when this
        // thread handles events, and that may start the next count. One turn is therefore not
        // enough for a chain of counts.
        for (int turn = 0; turn < 5; ++turn) {
            workerPool().waitForDone();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    /// A figure no walk of the stored brains gives, so a badge showing it was not counted again.
    static BrainFileHub::CountTraversalSummary readElsewhere(int files)
    {
        BrainFileHub::CountTraversalSummary summary;
        summary.totalFiles = files;
        return summary;
    }

    // Members are destroyed in reverse order: the badges go before the store they point to, and
    // the store before the folder it was opened in.
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    BrainItemNew first = BrainItemHub::getNewBrain(QStringLiteral("First"), ModelPreference {});
    BrainItemNew second = BrainItemHub::getNewBrain(QStringLiteral("Second"), ModelPreference {});
    FileCountBadges badges { &main };
};

TEST_F(FileCountBadgesTest, ABadgeAskedForDuringARecountWaitsForItAndAnInvalidationKeepsItsFigureOut)
{
    const QUuid id = *first.brainId;
    // A real count first, so that there is an old figure for the recount to take away.
    ASSERT_EQ(async_test::awaitResult(badges.loadTotalFileCountForBrain(id)), 2);

    const FileCountBadges::Recount recount = badges.beginRecount(id);
    EXPECT_FALSE(badges.cachedTotalFileCountForBrain(id).has_value()) << "the old figure goes while the read runs";
    EXPECT_TRUE(badges.isBrainFileCountLoading(id));
    // Not awaited yet: the figure it waits for comes from finishRecount() below, on this same
    // thread.
    auto joined = badges.loadTotalFileCountForBrain(id);
    badges.finishRecount(recount, readElsewhere(5));
    EXPECT_EQ(async_test::awaitResult(std::move(joined)), 5) << "the badge joined the recount, it did not count";
    EXPECT_EQ(badges.cachedTotalFileCountForBrain(id), 5);
    EXPECT_FALSE(badges.isBrainFileCountLoading(id));

    const FileCountBadges::Recount overtaken = badges.beginRecount(id);
    // The invalidation falls between the begin and the finish, so the 7 belongs to an overtaken
    // read and the badge stays without a figure.
    badges.invalidateBrainFileCount(id);
    badges.finishRecount(overtaken, readElsewhere(7));
    EXPECT_FALSE(badges.cachedTotalFileCountForBrain(id).has_value());
}

TEST_F(FileCountBadgesTest, AFileSaveCountsAgainOnlyTheBadgesReadBeforeIt)
{
    struct Case
    {
        const char* name;
        bool recountBegunAfterSave;
        bool endsAfterTheRefresh;
        int shown;
    };
    for (const Case& c : { Case { "a recount read after the save is current", true, false, 5 },
             Case { "a recount read before the save is counted again", false, false, 2 },
             Case { "a recount read before the save that ends after its refresh is counted again", false, true, 2 } }) {
        SCOPED_TRACE(c.name);
        badges.invalidateAllBrainFileCounts();
        // Counted before the save: always counted again, so its figure says the refresh has run.
        badges.cachedBrainFileCounts.set({ { *second.brainId, 9 } });
        // Optional because the recount is begun on one side of the save or the other, depending on
        // the case.
        std::optional<FileCountBadges::Recount> recount;
        if (!c.recountBegunAfterSave) {
            recount = badges.beginRecount(*first.brainId);
        }
        badges.followFileSave();
        if (c.recountBegunAfterSave) {
            recount = badges.beginRecount(*first.brainId);
        }
        // Ending here puts the 5 in place before the refresh is waited for. It stays if the
        // recount began after the save, and gives way to the stored 2 if it began before.
        if (!c.endsAfterTheRefresh) {
            badges.finishRecount(*recount, readElsewhere(5));
        }

        // The second brain going from the planted 9 to its stored 2 is the sign that the refresh
        // has run.
        ASSERT_TRUE(
            async_test::processEventsUntil([&] { return badges.cachedTotalFileCountForBrain(*second.brainId) == 2; }));
        settle();
        if (c.endsAfterTheRefresh) {
            // The refresh ran while the read was out: the badge had no figure to count again then.
            badges.finishRecount(*recount, readElsewhere(5));
            // A badge without a figure also differs from 5, so this may end while the new count is
            // still running; settle() then lets it land.
            ASSERT_TRUE(async_test::processEventsUntil(
                [&] { return badges.cachedTotalFileCountForBrain(*first.brainId) != 5; }));
            settle();
        }
        EXPECT_TRUE(badges.loadingBrainFileCountIDs.get().isEmpty());
        EXPECT_EQ(badges.cachedTotalFileCountForBrain(*first.brainId), c.shown);
    }
}

// A count that stopped at the bound read every row of a brain that large; rows added or changed
// leave it at least as large, so only a save that removed rows has it read again.
TEST_F(FileCountBadgesTest, ACountStoppedAtTheBoundIsMadeAgainOnlyAfterASaveThatRemovedRows)
{
    struct Case
    {
        const char* name;
        bool removedRows;
        int shown;
    };
    for (const Case& c : { Case { "rows added or changed", false, 10000 }, Case { "rows removed", true, 2 } }) {
        SCOPED_TRACE(c.name);
        badges.invalidateAllBrainFileCounts();
        badges.cachedBrainFileCounts.set({ { *second.brainId, 9 } });
        // Begun before the save, so its age alone would have it counted again. What spares it is
        // the limit flag set below.
        const FileCountBadges::Recount recount = badges.beginRecount(*first.brainId);
        BrainFileHub::CountTraversalSummary bounded = readElsewhere(10000);
        bounded.hitTraversalLimit = true;
        badges.finishRecount(recount, bounded);
        ASSERT_TRUE(badges.boundedBrainFileCountIDs.get().contains(*first.brainId));

        badges.followFileSave(c.removedRows);
        ASSERT_TRUE(
            async_test::processEventsUntil([&] { return badges.cachedTotalFileCountForBrain(*second.brainId) == 2; }));
        settle();
        EXPECT_EQ(badges.cachedTotalFileCountForBrain(*first.brainId), c.shown);
        // The mark goes together with the figure: a brain counted again reached 2 without meeting
        // the bound, while one left alone keeps both its 10000 and its mark.
        EXPECT_EQ(badges.boundedBrainFileCountIDs.get().contains(*first.brainId), !c.removedRows);
    }
}

} // namespace corvane::file_count_badges_test
