/*
 * Runs ConnectedSources on an object store in a temporary folder and checks which figures end up
 * on screen when counts overlap. A count takes a number from beginCount and hands its figures in
 * through publish with that number, which lets a late result be told from a newer one. The tests
 * call followSelection themselves after changing the selection, and settle before reading figures
 * a background count may produce.
 */
#include "BrainFileTestSupport.h"

#include "brain/BrainItemHub.h"
#include "brain/ConnectedSources.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

namespace corvane::connected_sources_test {

using namespace brainfiletest;

/// The selection the brain controller would own.
class Selection : public ObservableObject
{
public:
    Published<std::optional<BrainItemNew>> brain { this };
    Published<bool> newlyAdded { this, false };
};

/// A stored brain of two files, selected, with its sources' figures not counted yet.
class ConnectedSourcesTest : public ::testing::Test
{
protected:
    // The two leaves are committed before they are related to the brain, since the relation is set
    // by their ids. The subscription then tallies each change of the cached figures.
    void SetUp() override
    {
        ASSERT_TRUE(BrainItemHub::saveBrain(stored, main.viewContext()).ok());
        BrainFileGraph graph;
        const QList<QUuid> roots { leaf(graph, QStringLiteral("/docs/a.txt")),
            leaf(graph, QStringLiteral("/docs/b.txt")) };
        StoreContext& context = main.viewContext();
        ASSERT_TRUE(graph.commit(context, roots).ok());
        context.setRelated(relationships::brainFiles, stored.objectId, roots);
        ASSERT_TRUE(context.save().ok());
        selection.brain.set(stored);
        sources.cached.subscribe(&sources, [this](const QList<ConnectedSource>&) { ++published; });
    }

    /// Lets every count started so far land.
    static void settle()
    {
        // Waiting for the pool only finishes the worker side; results handed to this thread still
        // need its event loop. Several turns are made because handling one event can post another.
        workerPool().waitForDone();
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // Figures the store could never yield: it holds two documents and no web page. So 7 pages
    // means these figures are shown, and 2 documents means the store was counted.
    static QList<ConnectedSource> marker()
    {
        ConnectedSource pages;
        pages.brainFileType = indexing::BrainFileType::WebURL;
        pages.fileCount = 7;
        return { pages };
    }

    // Order matters: the store needs the folder's path, and sources is built on the store and the
    // selection, so it comes after them and is destroyed before them.
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    BrainItemNew stored = BrainItemHub::getNewBrain(
        QStringLiteral("Research"), ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") });
    Selection selection;
    ConnectedSources sources { &main, selection.brain, selection.newlyAdded };
    int published = 0;
};

TEST_F(ConnectedSourcesTest, ACountBegunElsewhereIsTheOnlyOneAndItsFiguresStayWithTheirBrain)
{
    // Holding this number keeps a count open for the brain, and followSelection must then start
    // none of its own.
    const quint64 recount = sources.beginCount(*stored.brainId);
    sources.followSelection(stored);
    settle();
    EXPECT_EQ(published, 0) << "the selection written again while the run's recount goes on counts nothing itself";

    sources.publish(*stored.brainId, recount, marker());
    sources.followSelection(stored);
    settle();
    EXPECT_EQ(published, 1);
    EXPECT_EQ(sources.pagesCount(), 7) << "figures on screen are not counted again";

    const QUuid elsewhere = QUuid::createUuid();
    sources.publish(elsewhere, sources.beginCount(elsewhere), {});
    EXPECT_EQ(sources.pagesCount(), 7) << "a count for a brain not selected never shows";

    // Checked without settling, so the old figures have to be dropped inside followSelection
    // itself.
    BrainItemNew other = BrainItemHub::getNewBrain(QStringLiteral("Other"), ModelPreference {});
    selection.brain.set(other);
    sources.followSelection(other);
    EXPECT_TRUE(sources.cached.get().isEmpty()) << "another brain's figures go at once";
}

TEST_F(ConnectedSourcesTest, NothingCountedIsNoCountAndTheNextLookCountsTheStore)
{
    // An empty result does not count as figures on screen, so the next followSelection reads the
    // store and finds its two documents.
    sources.publish(*stored.brainId, sources.beginCount(*stored.brainId), {});
    sources.followSelection(stored);
    settle();
    EXPECT_EQ(sources.documentsCount(), 2);

    // The stored brain still has its two files, so an empty list after settling shows that none
    // were counted.
    selection.newlyAdded.set(true);
    sources.clear();
    sources.followSelection(stored);
    settle();
    EXPECT_TRUE(sources.cached.get().isEmpty()) << "a brain still in hand has no sources to count";
}

// A run's recount read the brain before a file was removed, and ends after the recount the removal
// asked for: the figures on screen stay those of the later read.
TEST_F(ConnectedSourcesTest, ACountThatBeganEarlierAndEndsLaterLeavesTheLaterFigures)
{
    // Taken before refresh begins its own count, which makes this the older number although its
    // figures arrive last.
    const quint64 beforeTheRemoval = sources.beginCount(*stored.brainId);
    auto refreshing = sources.refresh();
    settle();
    ASSERT_TRUE(refreshing.isReady());
    EXPECT_EQ(sources.documentsCount(), 2);
    const int shown = published;

    // If accepted, the marker would turn the figures into 7 pages and 0 documents.
    sources.publish(*stored.brainId, beforeTheRemoval, marker());
    EXPECT_EQ(published, shown) << "the earlier read was shown over the later one";
    EXPECT_EQ(sources.pagesCount(), 0);
    EXPECT_EQ(sources.documentsCount(), 2);
}

} // namespace corvane::connected_sources_test
