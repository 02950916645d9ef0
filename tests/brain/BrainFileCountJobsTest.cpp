/*
 * Checks the table of running file counts, in which a brain has one job at a time. start puts a
 * job in the table, finish returns true just for the job the table still holds and takes it out,
 * and answer completes a job's future without asking the table. The save figure given to finish
 * decides later whether the count is still current.
 */
#include "brain/BrainFileCountJobs.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(BrainFileCountJobs, OnlyTheCountTheTableHoldsMayPublishAndEveryWaiterIsAnswered)
{
    BrainFileCountJobs jobs;
    const QUuid brain = QUuid::createUuid();
    const auto first = jobs.start(brain);
    EXPECT_EQ(jobs.running(brain), first);
    const auto second = jobs.start(brain);
    EXPECT_EQ(jobs.running(brain), second) << "a new count takes the old one's place";

    EXPECT_FALSE(jobs.finish(first, std::nullopt)) << "a replaced count would publish a stale figure";
    // answer is static and takes just the job, so a count that has lost its place can still give
    // its waiters a result.
    BrainFileCountJobs::answer(first, 3);
    EXPECT_TRUE(first->future.isFinished());
    EXPECT_EQ(first->future.result(), 3);

    EXPECT_TRUE(jobs.finish(second, std::nullopt));
    EXPECT_EQ(jobs.running(brain), nullptr);
    EXPECT_FALSE(jobs.finish(second, std::nullopt)) << "a count publishes once";

    const auto dropped = jobs.start(brain);
    jobs.drop(brain);
    EXPECT_FALSE(jobs.finish(dropped, std::nullopt)) << "a cancelled count does not publish";
    const auto cleared = jobs.start(brain);
    jobs.clear();
    EXPECT_FALSE(jobs.finish(cleared, std::nullopt));
}

TEST(BrainFileCountJobs, ACountIsCurrentOnlyWhenItsReadFollowedEverySave)
{
    BrainFileCountJobs jobs;
    const QUuid brain = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    EXPECT_FALSE(jobs.isCurrent(brain)) << "a brain never counted is not current";

    jobs.noteFileSave();
    // The figure seen here equals the save counter when finish gets it, so the count stays current
    // until the next noteFileSave.
    const quint64 seen = jobs.fileSaves();
    ASSERT_TRUE(jobs.finish(jobs.start(brain), seen));
    EXPECT_TRUE(jobs.isCurrent(brain));
    EXPECT_FALSE(jobs.isCurrent(other));

    jobs.noteFileSave();
    EXPECT_FALSE(jobs.isCurrent(brain)) << "a save after the read makes the figure old";

    ASSERT_TRUE(jobs.finish(jobs.start(brain), jobs.fileSaves()));
    EXPECT_TRUE(jobs.isCurrent(brain));
    ASSERT_TRUE(jobs.finish(jobs.start(brain), std::nullopt));
    EXPECT_FALSE(jobs.isCurrent(brain)) << "a read not known to follow the saves is not current";
}

} // namespace
} // namespace corvane
