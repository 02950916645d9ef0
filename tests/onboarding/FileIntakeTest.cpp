/*
 * Drives FileIntake against an indexer whose runs stay suspended until the test ends them, so the
 * state during a run can be checked as well as the state after it. A drop enters through
 * handleDroppedFile, the indexer records the accepted paths as a run, and finish supplies the
 * outcome that the intake's flags and counts then reflect. That outcome reaches the intake through
 * a resumed coroutine, so tests wait with settle before reading the result. Runs are numbered from
 * 0 in the order they started, and teardown ends any still held.
 */
#include "testing/OnboardingFixture.h"

#include "onboarding/FileIntake.h"
#include "testing/AsyncTestSupport.h"
#include "testing/TestGate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;

namespace {

/// A pipeline whose runs end only when the test says so, each with the outcome the test gives.
class GatedIndexer : public OnboardingIndexer
{
public:
    // Shared by the `runs` list and the suspended coroutine, so the gate being awaited stays alive
    // as long as either still needs it.
    struct Run
    {
        QStringList paths;
        IntakeRunOutcome outcome;
        std::unique_ptr<corvane::test::TestGate> gate = std::make_unique<corvane::test::TestGate>();
    };

    // A QCoro task runs at once up to its first suspension, so the run is already in `runs` when
    // the call returns. Tests rely on this when they look at `runs` straight after a drop.
    QCoro::Task<IntakeRunOutcome> indexFiles(QStringList paths) override
    {
        auto run = std::make_shared<Run>();
        run->paths = paths;
        runs.push_back(run);
        // Counts coroutines between this line and their resumption; TearDown waits for it to fall
        // back to zero.
        ++held;
        co_await run->gate->wait();
        --held;
        co_return IntakeRunOutcome(run->outcome);
    }

    /// Ends run `index` with `outcome` and lets its awaiter resume.
    void finish(int index, IntakeRunOutcome outcome)
    {
        // The outcome must be stored before the gate opens, because the coroutine reads it when it
        // resumes. An index with no run throws from at().
        runs.at(index)->outcome = outcome;
        runs.at(index)->gate->open();
    }

    /// Lets every run the test left held end as it is, so none outlives its test.
    void releaseAll()
    {
        for (const std::shared_ptr<Run>& run : runs) {
            if (!run->gate->isOpen()) {
                run->gate->open();
            }
        }
    }

    std::vector<std::shared_ptr<Run>> runs;
    int held = 0;
};

class FileIntakeTest : public ::testing::Test
{
protected:
    OnboardingStores stores;
    QTemporaryDir home;
    GatedIndexer indexer;
    // Built from `indexer`, so it has to be declared after it; it is then also destroyed first.
    FileIntake intake { indexer };

    // Writes real files, numbered with three padded digits (a-000, a-001), so name order and
    // number order agree up to 999.
    QList<QUrl> files(const QString& folder, int count, const QString& prefix)
    {
        QDir().mkpath(home.filePath(folder));
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i) {
            const QString path
                = home.filePath(folder + QStringLiteral("/%1-%2.txt").arg(prefix).arg(i, 3, 10, QChar(u'0')));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("note");
            urls.append(QUrl::fromLocalFile(path));
        }
        return urls;
    }

    void settle(const std::function<bool()>& done) { ASSERT_TRUE(async_test::processEventsUntil(done)); }

    void TearDown() override
    {
        // Opening a gate does not prove that its coroutine has finished. Waiting for `held` to
        // reach zero lets the runs end while the intake and indexer still exist.
        indexer.releaseAll();
        settle([this] { return indexer.held == 0; });
    }
};

TEST_F(FileIntakeTest, TheCapCountsAcceptedFilesAtIntakeWithFoldersWalked)
{
    files(u"big"_qs, 480, u"a"_qs);
    EXPECT_EQ(intake.handleDroppedFile({ QUrl::fromLocalFile(home.filePath(u"big"_qs)) }), 480);
    // The first batch is still indexing: it counts all the same.
    const QList<QUrl> more = files(u"more"_qs, 50, u"b"_qs);
    // 480 of the 500 places are taken, so 20 remain for these 50 files: b-000 to b-019 get in.
    EXPECT_EQ(intake.handleDroppedFile(more + QList { QUrl(u"https://example.com/page"_qs) }), 20);
    ASSERT_EQ(indexer.runs.size(), 2u);
    QStringList expected;
    for (const QUrl& url : more.mid(0, 20)) {
        expected << url.toLocalFile();
    }
    EXPECT_EQ(indexer.runs[1]->paths, expected) << "the first twenty, in drop order";
    EXPECT_EQ(intake.handleDroppedFile(files(u"late"_qs, 1, u"c"_qs)), 0);
    EXPECT_EQ(intake.acceptedCount(), 500);
}

TEST_F(FileIntakeTest, ASecondBatchIsNotCompleteUntilItsOwnRunHasEnded)
{
    intake.handleDroppedFile(files(u"one"_qs, 2, u"a"_qs));
    indexer.finish(0, { 2, 0 });
    settle([&] { return intake.isIndexingComplete.get(); });
    EXPECT_EQ(intake.trialFilesIndexedCount.get(), 2);

    intake.handleDroppedFile(files(u"two"_qs, 3, u"b"_qs));
    // Dropping a new batch takes back the completion of the first one at once, before any event is
    // processed.
    EXPECT_FALSE(intake.isIndexingComplete.get());
    EXPECT_TRUE(intake.isFileIndexing.get());
    // The brain already holds documents of the first batch; that does not finish the second.
    QCoreApplication::processEvents();
    EXPECT_FALSE(intake.isIndexingComplete.get());
    indexer.finish(1, { 3, 0 });
    settle([&] { return intake.isIndexingComplete.get(); });
    // Indexed files add up over the batches: 2 from the first and 3 from the second.
    EXPECT_EQ(intake.trialFilesIndexedCount.get(), 5);
    EXPECT_FALSE(intake.isFileIndexing.get());
}

TEST_F(FileIntakeTest, ABatchWhoseFilesAllFailShowsFailedNotEndlessIndexing)
{
    intake.handleDroppedFile(files(u"bad"_qs, 2, u"x"_qs));
    // No file indexed and two failed: the run has ended, yet it must count as a failure and not as
    // completion.
    indexer.finish(0, { 0, 2 });
    settle([&] { return intake.isIndexingFailed.get(); });
    EXPECT_FALSE(intake.isIndexingComplete.get());
    EXPECT_FALSE(intake.isFileIndexing.get());
}

TEST_F(FileIntakeTest, EventsCarryCountsNotFileNames)
{
    // The prefix and the temporary folder put recognisable text into each path, which the loop
    // below looks for in the properties of every recorded event, not just the two named ones.
    intake.handleDroppedFile(files(u"secret"_qs, 2, u"merger-plan"_qs));
    indexer.finish(0, { 2, 0 });
    settle([&] { return intake.isIndexingComplete.get(); });
    ASSERT_EQ(stores.eventsNamed(u"User.Onboarding.TryWithFile.FilesDropped"_qs).size(), 1u);
    ASSERT_EQ(stores.eventsNamed(u"User.Onboarding.TryWithFile.IndexingComplete"_qs).size(), 1u);
    for (const RecordedEvent& event : stores.events) {
        for (auto it = event.properties.begin(); it != event.properties.end(); ++it) {
            EXPECT_FALSE(it.value().toString().contains(u"merger"_qs)) << event.name.toStdString();
            EXPECT_FALSE(it.value().toString().contains(home.path())) << event.name.toStdString();
        }
    }
}

} // namespace
