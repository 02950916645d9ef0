#include "brain/BrainFileGraph.h"
#include "brain/FolderStatuses.h"
#include "brain/indexing/StoredBrainIndexing.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane::brain_file_graph_test {

class BrainFileGraphListing : public ::testing::Test
{
protected:
    QUuid addFile(const QString& path)
    {
        BrainFiles row;
        row.path = path;
        row.isFile = true;
        return graph.add(row);
    }

    /// The row's path as the store holds it; empty when the store has no such row.
    QString storedPath(const QUuid& key)
    {
        auto found = store.viewContext().fetchObject<BrainFiles>(key);
        return found.ok() && found->has_value() ? (*found)->path.value_or(QString()) : QString();
    }

    void writeListing()
    {
        BrainFileGraph listing = graph.takeListing();
        StoreContext& context = store.viewContext();
        ASSERT_TRUE(listing.commit(context, { folder }).ok());
        ASSERT_TRUE(context.save().ok());
    }

    /// Changes the stored row behind the graph's back, so that a write of it shows.
    void overwriteStored(const QUuid& key, const QString& path)
    {
        StoreContext& context = store.viewContext();
        BrainFiles row = **context.fetchObject<BrainFiles>(key);
        row.path = path;
        context.update(row);
        ASSERT_TRUE(context.save().ok());
    }

    QTemporaryDir dir;
    ObjectStore store { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    BrainFileGraph graph;
    QUuid folder;
};

TEST_F(BrainFileGraphListing, EachListingWritesOnlyWhatChangedSinceTheLastWhileTheCommitWritesEveryChange)
{
    const QUuid a = addFile(QStringLiteral("/docs/a.txt"));
    const QUuid b = addFile(QStringLiteral("/docs/b.txt"));
    BrainFiles top;
    top.path = QStringLiteral("/docs");
    folder = graph.add(top, QList<QUuid> { a, b });

    writeListing();
    EXPECT_EQ(storedPath(a), QStringLiteral("/docs/a.txt")) << "a new row is written by the first listing";
    EXPECT_EQ(storedPath(b), QStringLiteral("/docs/b.txt"));

    overwriteStored(a, QStringLiteral("marker-a"));
    overwriteStored(b, QStringLiteral("marker-b"));
    graph.edit(b).path = QStringLiteral("/docs/b2.txt");
    const QUuid c = addFile(QStringLiteral("/docs/c.txt"));
    graph.setChildren(folder, QList<QUuid> { a, b, c });
    writeListing();
    EXPECT_EQ(storedPath(a), QStringLiteral("marker-a"))
        << "a row unchanged since the last listing is not written again";
    EXPECT_EQ(storedPath(b), QStringLiteral("/docs/b2.txt"));
    EXPECT_EQ(storedPath(c), QStringLiteral("/docs/c.txt"));
    auto members = store.viewContext().relatedIds(relationships::folderFiles, folder);
    ASSERT_TRUE(members.ok() && members->has_value());
    EXPECT_EQ(**members, (QList<QUuid> { a, b, c }));

    // Nothing changed since: a listing writes nothing.
    overwriteStored(b, QStringLiteral("marker-b"));
    writeListing();
    EXPECT_EQ(storedPath(b), QStringLiteral("marker-b"));

    // The listings took nothing from the graph's own changes: its commit writes every row.
    StoreContext& context = store.viewContext();
    ASSERT_TRUE(graph.commit(context, { folder }).ok());
    ASSERT_TRUE(context.save().ok());
    EXPECT_EQ(storedPath(a), QStringLiteral("/docs/a.txt"));
    EXPECT_EQ(storedPath(b), QStringLiteral("/docs/b2.txt"));
}

// A run's end writes every row of the run again, however many: a piece of them waits at a time,
// and the store ends with every row, the folder's set and the state drawn from its files, and the
// brain's top level.
TEST_F(BrainFileGraphListing, TheRunsEndWritesALargeFolderAPieceOfRowsAtATime)
{
    StoreContext& view = store.viewContext();
    BrainItemNew brain;
    brain.name = QStringLiteral("Documents");
    view.insert(brain);
    ASSERT_TRUE(view.save().ok());
    QList<QUuid> files;
    for (qsizetype i = 0; i < 3 * rowsPerWrittenPiece + 7; ++i) {
        files.append(addFile(QStringLiteral("/docs/file%1.txt").arg(i)));
        graph.edit(files.last()).isLoaded = brainfile::indexed;
    }
    BrainFiles top;
    top.path = QStringLiteral("/docs");
    folder = graph.add(top, files);

    std::unique_ptr<StoreContext> context = store.newBackgroundContext();
    ASSERT_TRUE(saveIndexedRows(*context, graph, brain, { folder }).ok());
    EXPECT_LE(context->mostPending(), rowsPerWrittenPiece);

    EXPECT_EQ(view.count<BrainFiles>().valueOr(-1), files.size() + 1);
    EXPECT_EQ(storedPath(files.last()), QStringLiteral("/docs/file%1.txt").arg(files.size() - 1));
    auto members = view.relatedIds(relationships::folderFiles, folder);
    ASSERT_TRUE(members.ok() && members->has_value());
    EXPECT_EQ(**members, files);
    auto stored = view.fetchObject<BrainFiles>(folder);
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((*stored)->isLoaded, brainfile::indexed);
    auto roots = view.relatedIds(relationships::brainFiles, brain.objectId);
    ASSERT_TRUE(roots.ok() && roots->has_value());
    EXPECT_EQ(**roots, QList<QUuid> { folder });
}

// A listing copies the run's rows and derives its folders' states in the copy: the copy shares
// every row it does not change, and what it changes never reaches the run's own rows.
TEST_F(BrainFileGraphListing, AListingSharesTheRowsItLeavesAsTheyAreAndChangesOnlyItsOwn)
{
    QList<QUuid> files;
    for (int i = 0; i < 50; ++i) {
        files.append(addFile(QStringLiteral("/docs/file%1.txt").arg(i)));
        graph.edit(files.last()).isLoaded = brainfile::indexed;
    }
    BrainFiles top;
    top.path = QStringLiteral("/docs");
    folder = graph.add(top, files);

    BrainFileGraph listing = graph.takeListing();
    FolderStatuses::updateAllFolderStatuses(listing, { folder }, QDateTime::currentDateTimeUtc());
    listing.edit(files.first()).path = QStringLiteral("/docs/renamed.txt");

    EXPECT_EQ(listing.row(folder).isLoaded, brainfile::indexed);
    EXPECT_EQ(graph.row(folder).isLoaded, brainfile::notIndexed) << "the listing's folder state stays its own";
    EXPECT_EQ(graph.path(files.first()), QStringLiteral("/docs/file0.txt"));
    for (const QUuid& file : files.mid(1)) {
        EXPECT_EQ(&listing.row(file), &graph.row(file)) << "a row neither side changed is held once";
    }

    graph.edit(files.last()).path = QStringLiteral("/docs/moved.txt");
    EXPECT_EQ(listing.path(files.last()), QStringLiteral("/docs/file49.txt"))
        << "nor does the run's change reach the copy";
}

} // namespace corvane::brain_file_graph_test
