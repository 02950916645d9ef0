/*
 * Checks the removal of file rows from a brain by listening to what it tells its host. A removal
 * takes the indexing lock, saves the changed records, takes the chunks out and then reports its
 * end, partly after the starting call has returned. The scripted host writes each message into one
 * ordered list and samples the busy flag and the lock at the moments that matter. Refusals are
 * checked through the same list, which must then hold the problem and nothing else.
 */
#include "BrainFileTestSupport.h"

#include "brain/BrainItemHub.h"
#include "brain/BrainRemovals.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane::brain_removals_test {

using namespace brainfiletest;

/// Removals over a store holding one brain of two files, with every word they send the controller
/// written down in order.
class BrainRemovalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BrainItemHub::saveBrain(brain, main.viewContext()).ok());
        // Copied after the save, so the host hands out the record as it was stored.
        target = brain;
        BrainFileGraph graph;
        kept = leaf(graph, QStringLiteral("/docs/kept.txt"));
        doomed = leaf(graph, QStringLiteral("/docs/doomed.txt"));
        StoreContext& context = main.viewContext();
        const QList<QUuid> roots { kept, doomed };
        ASSERT_TRUE(graph.commit(context, roots).ok());
        context.setRelated(relationships::brainFiles, brain.objectId, roots);
        ASSERT_TRUE(context.save().ok());
        // The hub gets no sessions or other services; the tests here lean on its lock.
        indexing->hub = std::make_shared<IndexingHub>(IndexingHubServices {});
    }

    /// The controller as the removals reach it, writing down what they tell it.
    class HeardController : public BrainRemovalHost
    {
    public:
        explicit HeardController(BrainRemovalsTest& test)
            : m_test(test)
        { }
        // Read from the fixture at each call, so a test can change or clear the target and the
        // next removal sees it.
        std::optional<BrainItemNew> target() const override { return m_test.target; }
        void showProblem(const QString& message) override
        {
            m_test.heard.append(QStringLiteral("problem: ") + message);
        }
        void setRunning(bool running) override
        {
            m_test.heard.append(running ? QStringLiteral("running") : QStringLiteral("idle"));
        }
        void countChanged(const QUuid& brainId) override
        {
            // The first recount comes while the removal runs, its records saved and its chunks not
            // yet taken out. Read then rather than when the removal is started: with the workers
            // quick enough, every step can be done before the call that starts it returns.
            if (!m_test.heard.contains(QStringLiteral("recount"))) {
                m_test.recountWhileDeleting = m_test.removals->isDeletingFiles.get();
                m_test.recountWithLockHeld = m_test.indexing->hub->isAcquired();
            }
            // The id is compared instead of just noting a call, so a recount for the wrong brain
            // shows up as a different word in the list.
            m_test.heard.append(
                brainId == m_test.brain.brainId ? QStringLiteral("recount") : QStringLiteral("recount another"));
        }
        void ended() override
        {
            m_test.heard.append(QStringLiteral("ended"));
            // What the controller reads once it hears the end: nothing may still look busy.
            m_test.endedWhileDeleting = m_test.removals->isDeletingFiles.get();
            m_test.endedWithLockHeld = m_test.indexing->hub->isAcquired();
        }

    private:
        BrainRemovalsTest& m_test;
    };

    BrainRemovalServices services()
    {
        BrainRemovalServices s;
        s.store = &main;
        s.indexing = indexing;
        s.host = std::make_shared<HeardController>(*this);
        return s;
    }

    QStringList storedPaths()
    {
        QStringList paths;
        const Result<QList<BrainFiles>> rows = main.viewContext().fetch<BrainFiles>();
        EXPECT_TRUE(rows.ok());
        for (const BrainFiles& row : rows.value()) {
            paths.append(row.path.value_or(QString()));
        }
        // Sorted so that the comparisons do not depend on the order in which the store returns
        // rows.
        paths.sort();
        return paths;
    }

    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    BrainItemNew brain = BrainItemHub::getNewBrain(
        QStringLiteral("Research"), ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") });
    std::optional<BrainItemNew> target;
    std::shared_ptr<IndexingRunServices> indexing = std::make_shared<IndexingRunServices>();
    QUuid kept;
    QUuid doomed;
    QStringList heard;
    // The four flags start at the opposite of what the test expects. If a callback did not run,
    // its flags would keep these values and the test would fail.
    bool recountWhileDeleting = false;
    bool recountWithLockHeld = false;
    bool endedWhileDeleting = true;
    bool endedWithLockHeld = true;
    // Declared last and so destroyed first, while the store, the services and the list its host
    // writes to still exist.
    std::unique_ptr<BrainRemovals> removals;
};

TEST_F(BrainRemovalsTest, TheControllerHearsARemovalStartAndEndWithTheLockFreed)
{
    removals = std::make_unique<BrainRemovals>(services());
    ASSERT_TRUE(removals->removeFileRows({ doomed }).ok());
    // The call above only starts the work. The remaining steps need the event loop, so the test
    // waits for the last message before it compares the list.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return heard.contains(QStringLiteral("ended")); }));

    // Two recounts belong to one removal: the first after the records are saved, the second before
    // the busy state is dropped. `ended` comes after `idle`, so a listener may start new work from
    // it.
    EXPECT_EQ(heard,
        (QStringList { QStringLiteral("running"), QStringLiteral("recount"), QStringLiteral("recount"),
            QStringLiteral("idle"), QStringLiteral("ended") }));
    EXPECT_TRUE(recountWhileDeleting);
    EXPECT_TRUE(recountWithLockHeld);
    EXPECT_FALSE(endedWhileDeleting);
    EXPECT_FALSE(endedWithLockHeld) << "a run started from the end would be refused";
    EXPECT_EQ(storedPaths(), QStringList { QStringLiteral("/docs/kept.txt") });
}

TEST_F(BrainRemovalsTest, ARefusedRemovalTellsWhyAndNeverLooksBusy)
{
    struct Case
    {
        const char* name;
        bool withTarget;
        bool lockHeldElsewhere;
        QString message;
    };
    const Case cases[] = {
        { "no brain selected", false, false, BrainViewModel::brainNotLoadedMessage },
        { "another brain indexing", true, true, BrainViewModel::lockHeldMessage },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        target = c.withTarget ? std::optional(brain) : std::nullopt;
        // Lives until the end of this turn, so the other brain's lock is held through the refused
        // call and is not carried into another case.
        std::optional<IndexingLease> held;
        if (c.lockHeldElsewhere) {
            held.emplace(indexing->hub
                             ->acquireLockWithoutSession(QStringLiteral("other"), QStringLiteral("Other"),
                                 QStringLiteral("custom-embedder"), QStringLiteral("OpenAI"))
                             .value());
        }
        // Made anew for each case, so the busy flag checked below belongs to this refusal.
        removals = std::make_unique<BrainRemovals>(services());

        const Result<void> removed = removals->removeFileRows({ doomed });
        ASSERT_FALSE(removed.ok());
        EXPECT_EQ(removed.error().message(), c.message);
        // The whole list is compared: a `running` or `recount` beside the problem would mean the
        // removal had begun before it was refused.
        EXPECT_EQ(heard, QStringList { QStringLiteral("problem: ") + c.message });
        EXPECT_FALSE(removals->isDeletingFiles.get());
        EXPECT_EQ(
            storedPaths(), (QStringList { QStringLiteral("/docs/doomed.txt"), QStringLiteral("/docs/kept.txt") }));
    }
}

} // namespace corvane::brain_removals_test
