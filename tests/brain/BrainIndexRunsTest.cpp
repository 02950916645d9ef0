/*
 * The tests send index and reindex requests that BrainIndexRuns has to refuse, and check that a
 * refusal leaves no trace beyond its message. The fixture saves one brain in a real store and
 * passes the runs a host that appends what it is told to heard, in order. Each test first sets up
 * the obstacle, then creates the runs and waits for the outcome. It then compares the reason and
 * the messages with the expected ones, and checks that no rows were added or that the stored brain
 * is unchanged.
 */
#include "brain/BrainIndexRuns.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainSelection.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/IndexingHub.h"
#include "index/vector/BrainFolderLock.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace corvane::brain_index_runs_test {

/// Runs over a store holding one brain, with every word they send the controller written down in
/// order.
class BrainIndexRunsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BrainItemHub::saveBrain(brain, main.viewContext()).ok());
        indexing->hub = std::make_shared<IndexingHub>(IndexingHubServices {});
    }

    /// The controller as the runs reach it: it knows the one brain and notes what it is told.
    class HeardBrains : public BrainIndexRunHost
    {
    public:
        explicit HeardBrains(BrainIndexRunsTest& test)
            : m_test(test)
        { }
        std::optional<BrainItemNew> storedBrain(const QUuid& objectId) const override
        {
            // An unknown key gives no brain, which is how the first refused case below comes
            // about.
            if (objectId != m_test.brain.objectId) {
                return std::nullopt;
            }
            // The brain is read from the store on each call, so a change that a test saves, such
            // as sharedByOther, is seen by the next request.
            return BrainItemHub::getBrainItem(m_test.main.viewContext(), *m_test.brain.brainId).value();
        }
        std::optional<QUuid> selectedBrain() const override { return std::nullopt; }
        // Recorded so that an unexpected selection breaks the comparison of heard; the same goes
        // for a run that ends.
        void select(const QUuid&) override { m_test.heard.append(QStringLiteral("selected")); }
        void showProblem(const QString& message) override
        {
            m_test.heard.append(QStringLiteral("problem: ") + message);
        }
        void warn(const QString& message) override { m_test.heard.append(QStringLiteral("warning: ") + message); }
        void fail(const QString&) override { }
        void ended(const BrainItemNew&, const IndexingReport&, std::optional<QList<BrainFiles>>) override
        {
            m_test.heard.append(QStringLiteral("ended"));
        }

    private:
        BrainIndexRunsTest& m_test;
    };

    // Each call makes a new host, but all of them write into the one list of the fixture. The hub
    // is taken from indexing, so a test that replaces it does so before this call.
    BrainIndexRunServices services() { return { &main, indexing, std::make_shared<HeardBrains>(*this) }; }

    /// The lock as another brain's run holds it.
    IndexingLease holdLockElsewhere()
    {
        // The lock is taken from the same hub that the runs use. Tests keep the returned lease in
        // a local variable, so that the lock stays held during the request.
        return indexing->hub
            ->acquireLockWithoutSession(QStringLiteral("other"), QStringLiteral("Other"),
                QStringLiteral("custom-embedder"), QStringLiteral("OpenAI"))
            .value();
    }

    QTemporaryDir dir;
    // The store lies inside dir, so dir is declared first; members are destroyed in reverse order,
    // and the store goes before its directory does.
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    BrainItemNew brain = BrainItemHub::getNewBrain(
        QStringLiteral("Research"), ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") });
    std::shared_ptr<IndexingRunServices> indexing = std::make_shared<IndexingRunServices>();
    QStringList heard;
};

TEST_F(BrainIndexRunsTest, ARefusedRequestIsToldOnceAndNeitherAddsNorRuns)
{
    const QString shared = QStringLiteral("You can't add data to this brain as it is shared by another user.");
    struct Case
    {
        const char* name;
        bool knownBrain;
        bool sharedByOther;
        bool lockHeldElsewhere;
        QString reason;
        QStringList heard;
    };
    // An unknown brain is refused through the outcome alone, without a message. A held lock is
    // told twice, as a problem and as a warning with the same words.
    const Case cases[] = {
        { "a brain the store does not hold", false, false, false, BrainSelection::brainNotLoadedMessage, {} },
        { "a brain another user shared", true, true, false, IndexingStartOutcome::sharedByOtherReason,
            { QStringLiteral("problem: ") + shared } },
        { "another brain indexing", true, false, true, IndexingStartOutcome::lockHeldReason,
            { QStringLiteral("problem: ") + IndexingStartOutcome::lockHeldReason,
                QStringLiteral("warning: ") + IndexingStartOutcome::lockHeldReason } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list and the stored brain outlive a round, so both are set again each time;
        // otherwise the shared flag of the second case would still refuse the third.
        heard.clear();
        brain.sharedByOther = c.sharedByOther;
        main.viewContext().update(brain);
        ASSERT_TRUE(main.viewContext().save().ok());
        // Declared before runs, so the lock is released only after the runs of this round are
        // gone.
        std::optional<IndexingLease> held;
        if (c.lockHeldElsewhere) {
            held.emplace(holdLockElsewhere());
        }
        BrainIndexRuns runs(services());
        int loadingWrites = 0;
        // Subscribed before the request, so that even a short change to true and back would be
        // counted.
        runs.isLoading.subscribe(&runs, [&loadingWrites](bool) { ++loadingWrites; });
        int added = 0;
        IndexingRowsAdd addRows = [&added](const BrainItemNew&, BrainFileGraph&, QList<QUuid>&) {
            ++added;
            // If the request got as far as adding rows, this outcome would differ from the
            // expected rejection as well.
            return IndexingStartOutcome::started(1);
        };
        QList<IndexingStartOutcome> told;

        const IndexingStartOutcome outcome
            = async_test::awaitResult(runs.index(c.knownBrain ? brain.objectId : QUuid::createUuid(), addRows,
                [&told](IndexingStartOutcome o) { told.append(o); }));

        EXPECT_EQ(outcome, IndexingStartOutcome::rejected(c.reason));
        // The callback gets the same outcome as the awaited result, and gets it exactly once.
        EXPECT_EQ(told, QList<IndexingStartOutcome> { outcome });
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(added, 0);
        EXPECT_EQ(loadingWrites, 0) << "a refused request never shows a run";
        EXPECT_FALSE(runs.lastReport.get().has_value());
    }
}

// Another program adding to the same brain is named in the words the add shows, and the add
// neither adds rows nor runs.
TEST_F(BrainIndexRunsTest, AnAddIntoABrainAnotherProgramIsAddingToShowsWhichProgramHasIt)
{
    auto sessions = std::make_shared<IndexingSessions>(dir.filePath(QStringLiteral("brains")), nullptr);
    // This hub has sessions, which lead to the folders on disk. It must be in place before
    // services() is called below.
    indexing->hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
    const QString folder = sessions->brainFolder(QStringLiteral("research"));
    QDir().mkpath(folder);
    std::optional<BrainFolderLock> other
        = BrainFolderLock::tryAcquire(folder, BrainFolderLock::Purpose::Writing, BrainFolderLock::Mode::Exclusive)
              .value();
    // An empty optional would mean that the folder lock was not obtained, and the request would
    // then have nothing to run into.
    ASSERT_TRUE(other.has_value());
    // This text comes back in brackets in the message expected below, so the two must be changed
    // together.
    other->describeHolder(QStringLiteral("index_folder, process 4242"));
    BrainIndexRuns runs(services());
    int added = 0;
    IndexingRowsAdd addRows = [&added](const BrainItemNew&, BrainFileGraph&, QList<QUuid>&) {
        ++added;
        return IndexingStartOutcome::started(1);
    };

    const IndexingStartOutcome outcome = async_test::awaitResult(runs.index(brain.objectId, addRows, {}));

    const QString words = QStringLiteral(
        "Another program is adding to this brain (index_folder, process 4242); try again once it has finished.");
    EXPECT_EQ(outcome, IndexingStartOutcome::rejected(words));
    // Only a problem is told here, without the warning that comes with the lock of the hub.
    EXPECT_EQ(heard, QStringList { QStringLiteral("problem: ") + words });
    EXPECT_EQ(added, 0);
    EXPECT_FALSE(runs.lastReport.get().has_value());
}

TEST_F(BrainIndexRunsTest, AReindexRefusedForTheLockLeavesTheBrainOnItsModelAndUnselected)
{
    const IndexingLease held = holdLockElsewhere();
    BrainIndexRuns runs(services());

    // The request names a different model, so a model written before the lock was checked would
    // show in the stored brain.
    const IndexingStartOutcome outcome = async_test::awaitResult(runs.reindexBrain(
        brain.objectId, ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("other-embedder") }, {}));

    EXPECT_EQ(outcome, IndexingStartOutcome::rejected(IndexingStartOutcome::lockHeldReason));
    EXPECT_EQ(heard, QStringList { QStringLiteral("problem: ") + IndexingStartOutcome::lockHeldReason });
    // Read again from the store, because the fixture's own copy would show the old model in either
    // case.
    const BrainItemNew stored = BrainItemHub::getBrainItem(main.viewContext(), *brain.brainId).value().value();
    EXPECT_EQ(stored.model, QStringLiteral("custom-embedder"));
}

} // namespace corvane::brain_index_runs_test
