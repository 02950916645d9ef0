/*
 * Checks how the preview's view model turns a file's stored progress or a folder's counts into one
 * fraction, and how it polls during a run. The model gets two functions, one that reads a folder's
 * counts and one that tells whether a run holds the lock, and the tests supply lambdas for both.
 * Updates land through the event loop, so the tests pump it before comparing.
 */
#include "brain/filelist/BrainFilesPreviewViewModel.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::filelist {
namespace {

BrainFiles record(bool isFile, double progressStatus)
{
    BrainFiles row;
    row.isFile = isFile;
    row.path = QStringLiteral("/brain/row");
    row.progressStatus = progressStatus;
    return row;
}

TEST(BrainFilesPreviewViewModel, ProgressOfAFileOrAFolder)
{
    const struct
    {
        const char* name;
        bool isFile;
        double stored;
        BrainFilesPreviewViewModel::FolderProgress counts;
        double expected;
    } cases[] = {
        { "file at its stored progress", true, 0.4, {}, 0.4 },
        { "folder, 3 indexed and 1 updating", false, 0, { 3, 1 }, 0.75 },
        // Nothing being updated reads as complete, even with nothing indexed.
        { "folder, nothing updating", false, 0, { 2, 0 }, 1.0 },
        { "empty folder", false, 0, { 0, 0 }, 1.0 },
        { "folder, 1 updating and nothing indexed", false, 0, { 0, 1 }, 0.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrainFilesPreviewViewModel model(
            record(c.isFile, c.stored), [&c](const BrainFiles&) { return c.counts; }, [] { return false; });
        // Construction already queues an update. Setting -5, which no case expects, proves that
        // the awaited value was written by that update; for 3 indexed and 1 updating it is 3 / (3
        // + 1) = 0.75.
        model.progressReal.set(-5);
        ASSERT_TRUE(async_test::processEventsUntil([&] { return model.progressReal.get() == c.expected; }));
        EXPECT_FALSE(model.isPolling()) << "no poll while no run holds the lock";
    }
    BrainFilesPreviewViewModel file(record(true, 0.4), {}, [] { return false; });
    file.updateProgress(0.7);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return file.progressReal.get() == 0.7; }));
    // A negative value means no live progress, so the model returns to the stored 0.4.
    file.updateProgress(-1);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return file.progressReal.get() == 0.4; }));
}

TEST(BrainFilesPreviewViewModel, ManyUpdatesDuringARunKeepOnePollChain)
{
    int reads = 0;
    BrainFilesPreviewViewModel folder(
        record(false, 0),
        [&reads](const BrainFiles&) {
            ++reads;
            return BrainFilesPreviewViewModel::FolderProgress { 3, 1 };
        },
        [] { return true; });
    for (int i = 0; i < 10; ++i) {
        folder.updateProgress(-1);
    }
    ASSERT_TRUE(async_test::processEventsUntil([&] { return folder.isPolling(); }));
    // One read comes from construction and ten from the updates in the loop.
    EXPECT_EQ(reads, 11);
    // The one poll reads the counts once, then waits again; ten chains would read ten times.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return reads >= 12; }));
    EXPECT_EQ(reads, 12);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return folder.isPolling(); }));
    EXPECT_EQ(folder.progressReal.get(), 0.75);
}

} // namespace
} // namespace corvane::filelist
