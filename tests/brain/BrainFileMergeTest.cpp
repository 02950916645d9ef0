/*
 * Checks how rows from a new scan are merged into the rows a brain already lists. Rows live in a
 * BrainFileGraph and are handed about as QUuid keys: mergeBrainFiles edits the graph and returns
 * the keys of the top level. A current row matched by path keeps its key and place there, and new
 * rows follow after. The processed set gathers the paths already dealt with, at deeper levels too,
 * so it must be fresh for each merge unless a path is to be left out on purpose. In the store test
 * a merge is kept by commit followed by save.
 */
#include "BrainFileTestSupport.h"

#include "brain/BrainFileMerge.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane::brain_file_merge_test {

using namespace brainfiletest;
using BrainFileHub::mergeBrainFiles;

TEST(BrainFileMerge, EmptyCurrentTakesNewIncomingPathsOnceInOrder)
{
    BrainFileGraph g;
    const QList<QUuid> incoming { leaf(g, QStringLiteral("/a")), leaf(g, QStringLiteral("/skip")),
        leaf(g, QStringLiteral("/b")), leaf(g, QStringLiteral("/a")), leaf(g, QStringLiteral("site.com")),
        leaf(g, QStringLiteral("https://site.com/p"), 0, brainfile::typeWebURL) };
    QSet<QString> processed { QStringLiteral("/skip") };
    // Six rows come in and three stay. /skip is held back by the seeded set, the second /a by the
    // first, and the https page belongs to site.com by its host, so it is neither listed nor
    // recorded as processed.
    const QList<QUuid> merged = mergeBrainFiles(g, {}, incoming, processed);
    EXPECT_EQ(pathsOf(g, merged), texts({ "/a", "/b", "site.com" }));
    EXPECT_EQ(merged.first(), incoming.first());
    EXPECT_EQ(processed,
        (QSet<QString> {
            QStringLiteral("/skip"), QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("site.com") }));
}

TEST(BrainFileMerge, EmptyIncomingKeepsCurrentAndDuplicateCurrentPathsPassUnmatched)
{
    BrainFileGraph g;
    const QList<QUuid> current { leaf(g, QStringLiteral("/a"), brainfile::notIndexed), leaf(g, QStringLiteral("/b")),
        leaf(g, QStringLiteral("/a"), brainfile::notIndexed) };
    QSet<QString> processed;
    // With nothing incoming, even the repeated /a row stays in the list; the set still records its
    // path once.
    EXPECT_EQ(mergeBrainFiles(g, current, {}, processed), current);
    EXPECT_EQ(processed, (QSet<QString> { QStringLiteral("/a"), QStringLiteral("/b") }));

    BrainFileGraph g2;
    const QList<QUuid> twice { leaf(g2, QStringLiteral("/a")), leaf(g2, QStringLiteral("/a")) };
    const QUuid update = leaf(g2, QStringLiteral("/a"), brainfile::updatedIndex);
    QSet<QString> fresh;
    // One incoming row updates one current row. The first /a takes the updatedIndex state, and the
    // second passes through unmatched with its old state, still listed.
    EXPECT_EQ(mergeBrainFiles(g2, twice, { update }, fresh), twice);
    EXPECT_EQ(g2.row(twice[0]).isLoaded, brainfile::updatedIndex);
    EXPECT_EQ(g2.row(twice[1]).isLoaded, brainfile::notIndexed);
}

TEST(BrainFileMerge, IndexedStateSurvivesAMergeAndEveryOtherStateIsReplaced)
{
    const qint16 states[] = { brainfile::notIndexed, brainfile::indexed, brainfile::deletedInAutoSync,
        brainfile::updatedIndex, brainfile::partiallyIndexed };
    for (qint16 state : states) {
        SCOPED_TRACE(state);
        BrainFileGraph g;
        const QUuid current = leaf(g, QStringLiteral("/a"), state);
        const QUuid incoming = leaf(g, QStringLiteral("/a"), brainfile::notIndexed);
        // The size shows that the scan's attributes are taken over even where the indexed state is
        // kept.
        g.edit(incoming).fileSize = 42;
        QSet<QString> processed;
        EXPECT_EQ(mergeBrainFiles(g, { current }, { incoming }, processed), QList<QUuid> { current });
        // The incoming row says notIndexed, so the current row ends up so too, unless it was
        // indexed: a rescan alone must not undo finished indexing.
        EXPECT_EQ(g.row(current).isLoaded, state == brainfile::indexed ? brainfile::indexed : brainfile::notIndexed);
        EXPECT_EQ(g.row(current).fileSize, 42);
    }
}

TEST(BrainFileMerge, SingleMergeKeepsIdentityPlaceAndTheChangeMarksOfAnIndexedFile)
{
    BrainFileGraph g;
    const QUuid current = leaf(g, QStringLiteral("/a"), brainfile::indexed);
    const QUuid parent = QUuid::createUuid();
    {
        // The braces end this editable reference before the graph takes more rows, and free the
        // name c for the read below.
        BrainFiles& c = g.edit(current);
        c.parentId = parent;
        c.md5Data = QByteArray("old-md5");
        c.timeStamp = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
        c.updateTime = QDateTime::fromSecsSinceEpoch(2000, Qt::UTC);
        c.error = QStringLiteral("old error");
    }
    // Copied by value, since the merge edits the very row it comes from.
    const std::optional<QUuid> ownId = g.row(current).id;
    const QUuid incoming = leaf(g, QStringLiteral("/a"));
    g.edit(incoming).parentId = QUuid::createUuid();
    g.edit(incoming).canSync = true;
    g.edit(incoming).createdTime = QDateTime::fromSecsSinceEpoch(3000, Qt::UTC);

    QSet<QString> processed;
    // For an indexed row the id, parent, checksum and both change times stay, while canSync and
    // createdTime come from the scan. A missing value can overwrite as well: the scan brings no
    // error, so the old one is cleared.
    BrainFileHub::mergeSingleBrainFile(g, current, incoming, processed);
    const BrainFiles& c = g.row(current);
    EXPECT_EQ(c.id, ownId);
    EXPECT_EQ(c.path, QStringLiteral("/a"));
    EXPECT_EQ(c.parentId, parent);
    EXPECT_EQ(c.md5Data, QByteArray("old-md5"));
    EXPECT_EQ(c.timeStamp, QDateTime::fromSecsSinceEpoch(1000, Qt::UTC));
    EXPECT_EQ(c.updateTime, QDateTime::fromSecsSinceEpoch(2000, Qt::UTC));
    EXPECT_TRUE(c.canSync);
    EXPECT_EQ(c.createdTime, QDateTime::fromSecsSinceEpoch(3000, Qt::UTC));
    EXPECT_FALSE(c.error.has_value());

    // A file that is not indexed any more takes what the scan says, absent values included.
    BrainFileGraph g2;
    const QUuid stale = leaf(g2, QStringLiteral("/b"), brainfile::updatedIndex);
    g2.edit(stale).md5Data = QByteArray("old");
    const QUuid scan = leaf(g2, QStringLiteral("/b"));
    QSet<QString> processed2;
    BrainFileHub::mergeSingleBrainFile(g2, stale, scan, processed2);
    EXPECT_FALSE(g2.row(stale).md5Data.has_value());
}

TEST(BrainFileMerge, FoldersMergeLevelByLevelAndChildrenNameTheFolderTheyAreIn)
{
    BrainFileGraph g;
    const QUuid oldA = leaf(g, QStringLiteral("/f/a"), brainfile::indexed);
    const QUuid oldGone = leaf(g, QStringLiteral("/f/gone"), brainfile::indexed);
    const QUuid current = folder(g, QStringLiteral("/f"), { oldA, oldGone });
    const QUuid newA = leaf(g, QStringLiteral("/f/a"));
    const QUuid newB = leaf(g, QStringLiteral("/f/b"));
    const QUuid scan = folder(g, QStringLiteral("/f"), { newA, newB });

    QSet<QString> processed;
    EXPECT_EQ(mergeBrainFiles(g, { current }, { scan }, processed), QList<QUuid> { current });
    // A merge adds and updates but does not remove: /f/gone is absent from the scan and still
    // keeps its place. The new file is appended after the old ones.
    EXPECT_EQ(g.children(current), (QList<QUuid> { oldA, oldGone, newB }));
    EXPECT_EQ(g.row(oldA).isLoaded, brainfile::indexed);
    const QList<QUuid> children = g.children(current).value_or(QList<QUuid>());
    for (const QUuid& child : children) {
        // newB was scanned into a folder row that the merge absorbs, so its parentId has to be
        // turned to the current folder. The parent is named by the row's id field, not by its
        // graph key.
        EXPECT_EQ(g.row(child).parentId, g.row(current).id) << g.path(child).toStdString();
    }
    EXPECT_EQ(g.row(current).fileCount, 3);
}

TEST(BrainFileMerge, ALargeFolderAddedAgainKeepsEveryRowWhereItWasAndTakesOnlyTheNewFiles)
{
    // Thousands of files on both sides, in another order, with a site row among the current ones
    // that one incoming page belongs to by its host.
    BrainFileGraph g;
    QList<QUuid> oldFiles;
    for (int i = 0; i < 3000; ++i) {
        oldFiles.append(leaf(g, QStringLiteral("/big/%1.txt").arg(i), brainfile::indexed));
    }
    const QUuid current = folder(g, QStringLiteral("/big"), oldFiles);
    const QUuid site = folder(g, QStringLiteral("site.com"), {});
    QList<QUuid> scanned;
    // Counts down from 3001 to 0, which gives 3002 rows. 3000 of them match old files, leaving
    // 3001.txt and 3000.txt as new, to be appended in that scan order.
    for (int i = 3001; i >= 0; --i) {
        scanned.append(leaf(g, QStringLiteral("/big/%1.txt").arg(i)));
    }
    const QUuid scan = folder(g, QStringLiteral("/big"), scanned);
    const QUuid page = leaf(g, QStringLiteral("https://site.com/p"), brainfile::notIndexed, brainfile::typeWebURL);
    const QUuid fresh = leaf(g, QStringLiteral("/other.txt"));

    QSet<QString> processed;
    // Five top-level rows become three: scan is absorbed by current, page goes under site, and
    // fresh matches nothing and is appended.
    EXPECT_EQ(mergeBrainFiles(g, { current, site }, { scan, page, fresh }, processed),
        (QList<QUuid> { current, site, fresh }));
    const QList<QUuid> children = g.children(current).value_or(QList<QUuid>());
    ASSERT_EQ(children.size(), 3002);
    EXPECT_EQ(children.first(3000), oldFiles);
    EXPECT_EQ(pathsOf(g, children.last(2)), texts({ "/big/3001.txt", "/big/3000.txt" }));
    EXPECT_EQ(g.row(oldFiles[1234]).isLoaded, brainfile::indexed);
    EXPECT_EQ(g.children(site), QList<QUuid> { page });
}

TEST(BrainFileMerge, APathMetAgainDeeperInTheTreeIsMergedOnlyWhereFirstMet)
{
    BrainFileGraph g;
    const QUuid topX = leaf(g, QStringLiteral("/x"), brainfile::indexed);
    const QUuid deepX = leaf(g, QStringLiteral("/x"), brainfile::notIndexed);
    const QUuid current = folder(g, QStringLiteral("/f"), { deepX });
    const QUuid incomingX = leaf(g, QStringLiteral("/x"), brainfile::updatedIndex);
    const QUuid incomingDeepX = leaf(g, QStringLiteral("/x"), brainfile::updatedIndex);
    const QUuid scan = folder(g, QStringLiteral("/f"), { incomingDeepX });

    QSet<QString> processed;
    // The top level deals with /x first and records it in processed. When the merge goes down into
    // /f, the same path is already there, so incomingDeepX is passed over. Had it been merged,
    // deepX would have changed from notIndexed to updatedIndex.
    const QList<QUuid> merged = mergeBrainFiles(g, { topX, current }, { incomingX, scan }, processed);
    EXPECT_EQ(merged, (QList<QUuid> { topX, current }));
    EXPECT_EQ(g.children(current), QList<QUuid> { deepX });
    EXPECT_EQ(g.row(deepX).isLoaded, brainfile::notIndexed);
}

TEST(BrainFileMerge, WebPagesMatchedByHostGoUnderTheirSiteRow)
{
    BrainFileGraph g;
    const QUuid oldPage = leaf(g, QStringLiteral("https://site.com/p1"), brainfile::indexed, brainfile::typeWebURL);
    const QUuid site = folder(g, QStringLiteral("site.com"), { oldPage }, brainfile::typeWebURL);
    const QUuid newP1 = leaf(g, QStringLiteral("https://site.com/p1"), 0, brainfile::typeWebURL);
    const QUuid newP2 = leaf(g, QStringLiteral("https://site.com/p2"), 0, brainfile::typeWebURL);

    QSet<QString> processed;
    // Neither page has the path site.com; they are matched by host, so the top level still holds
    // just the site row.
    EXPECT_EQ(mergeBrainFiles(g, { site }, { newP1, newP2 }, processed), QList<QUuid> { site });
    // The first page found by host takes the place of its older copy; the second is left out.
    EXPECT_EQ(g.children(site), QList<QUuid> { newP1 });
    EXPECT_EQ(g.row(newP1).parentId, g.row(site).id);

    // An incoming row of another kind matched by host hands its attributes to the site row.
    BrainFileGraph g2;
    const QUuid site2 = leaf(g2, QStringLiteral("site.com"), brainfile::notIndexed, brainfile::typeWebURL);
    const QUuid video = leaf(g2, QStringLiteral("https://site.com/v"), 0, brainfile::typeYouTube);
    g2.edit(video).urlTitle = QStringLiteral("A video");
    QSet<QString> processed2;
    EXPECT_EQ(mergeBrainFiles(g2, { site2 }, { video }, processed2), QList<QUuid> { site2 });
    EXPECT_EQ(g2.row(site2).type, brainfile::typeYouTube);
    EXPECT_EQ(g2.row(site2).urlTitle, QStringLiteral("A video"));
}

TEST(BrainFileMerge, ASiteAddedAgainMergesItsPagesAndNeverListsItselfInside)
{
    BrainFileGraph g;
    const QUuid oldP1 = leaf(g, QStringLiteral("https://site.com/p1"), brainfile::indexed, brainfile::typeWebURL);
    const QUuid site = folder(g, QStringLiteral("site.com"), { oldP1 }, brainfile::typeWebURL);
    const QUuid newP1 = leaf(g, QStringLiteral("https://site.com/p1"), 0, brainfile::typeWebURL);
    const QUuid newP2 = leaf(g, QStringLiteral("https://site.com/p2"), 0, brainfile::typeWebURL);
    // This row has the site's own path and also its host. It must be matched as the site itself,
    // since a match by host would put it among the site's pages.
    const QUuid again = folder(g, QStringLiteral("site.com"), { newP1, newP2 }, brainfile::typeWebURL);

    QSet<QString> processed;
    EXPECT_EQ(mergeBrainFiles(g, { site }, { again }, processed), QList<QUuid> { site });
    // Under a site the incoming page's key replaces the older one, whereas a file in a folder
    // keeps its old key.
    EXPECT_EQ(g.children(site), (QList<QUuid> { newP1, newP2 }));
}

TEST(BrainFileMerge, ElementListAndPlaceholderRow)
{
    BrainFileGraph g;
    const QUuid file = leaf(g, QStringLiteral("/a"));
    EXPECT_EQ(BrainFileHub::getBrainFileArray(g, file), QList<QUuid> { file });
    BrainFiles bare;
    bare.path = QStringLiteral("/empty");
    const QUuid noSet = g.add(bare);
    // A row that is neither a file nor has a set of children gives an empty list, not itself.
    EXPECT_TRUE(BrainFileHub::getBrainFileArray(g, noSet).isEmpty());

    const QUuid placeholder = BrainFileHub::selectEmptyBrainFile(g);
    EXPECT_EQ(g.path(placeholder), QStringLiteral("Main"));
    EXPECT_TRUE(g.row(placeholder).id.has_value());
    EXPECT_TRUE(g.row(placeholder).createdTime.has_value());
    const QUuid dir = folder(g, QStringLiteral("/d"), { file, placeholder });
    // The folder comes first and its children follow; the Main row adds nothing.
    EXPECT_EQ(BrainFileHub::getBrainFileArray(g, dir), (QList<QUuid> { dir, file }));
}

// The order of the members matters: the store is built from the directory's path, and being
// declared last it is destroyed before the directory is removed.
class BrainFileGraphStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
};

TEST_F(BrainFileGraphStoreTest, AMergedTreeIsSavedWithoutTheRowsItAbsorbed)
{
    BrainItemNew brain;
    brain.name = QStringLiteral("Notes");
    main.viewContext().insert(brain);
    BrainFileGraph first;
    const QUuid a = leaf(first, QStringLiteral("/f/a"), brainfile::indexed);
    const QUuid f = folder(first, QStringLiteral("/f"), { a });
    ASSERT_TRUE(first.commit(main.viewContext(), { f }).ok());
    // The brain's link to its top level is a relation of its own, set here beside the commit and
    // written by the same save.
    main.viewContext().setRelated(relationships::brainFiles, brain.objectId, QList<QUuid> { f });
    ASSERT_TRUE(main.viewContext().save().ok());

    QList<QUuid> roots;
    auto loaded = BrainFileGraph::loadBrain(main.viewContext(), brain, roots);
    ASSERT_TRUE(loaded.ok());
    BrainFileGraph& g = *loaded;
    ASSERT_EQ(roots, QList<QUuid> { f });
    EXPECT_EQ(g.children(f), QList<QUuid> { a });
    const QUuid scanA = leaf(g, QStringLiteral("/f/a"));
    const QUuid scanB = leaf(g, QStringLiteral("/f/b"));
    const QUuid scan = folder(g, QStringLiteral("/f"), { scanA, scanB });
    QSet<QString> processed;
    const QList<QUuid> merged = mergeBrainFiles(g, roots, { scan }, processed);
    // The graph now holds five rows: f, a, scanA, scanB and scan. The merge absorbed scanA and
    // scan, so committing from the merged roots must store just f, a and scanB, the three counted
    // below. The root is still f, so the brain's relation needs no second write.
    ASSERT_TRUE(g.commit(main.viewContext(), merged).ok());
    ASSERT_TRUE(main.viewContext().save().ok());

    EXPECT_EQ(*main.viewContext().count<BrainFiles>(), 3);
    auto reread = BrainFileGraph::loadBrain(main.viewContext(), brain, roots);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(childPaths(*reread, f), texts({ "/f/a", "/f/b" }));
    EXPECT_EQ(reread->row(a).isLoaded, brainfile::indexed);
    // scanB keeps its key in the store, and its parent is the stored folder rather than the
    // absorbed one.
    EXPECT_EQ(reread->row(scanB).parentId, reread->row(f).id);
}

} // namespace corvane::brain_file_merge_test
