/*
 * Each test builds a small BrainFileGraph with the leaf and folder helpers, runs BrainFileHub
 * queries over it and compares the counts, paths or keys with values written out by hand. Graphs
 * are built bottom-up, because a folder takes the keys of its children and writes its own id into
 * their parentId. Strays and cycles, which the helpers can't make, are added afterwards through
 * edit() and setChildren(). No graph is shared between tests, so a row added to one test can't
 * change the numbers of another.
 */
#include "BrainFileTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include "brain/BrainFileQueries.h"

#include <gtest/gtest.h>

namespace corvane::brain_file_queries_test {

using namespace brainfiletest;
using namespace BrainFileHub;

TEST(BrainFileCounts, LocalFoldersCountWhatLiesBelowTheirPathOnly)
{
    BrainFileGraph g;
    const QUuid inside = leaf(g, QStringLiteral("/a/b/x"), brainfile::indexed);
    // The text "/a/bc/x" begins with "/a/b" but does not lie below that folder, so a plain prefix
    // comparison would count it although b lists it as a child.
    const QUuid lookalike = leaf(g, QStringLiteral("/a/bc/x"), brainfile::indexed);
    const QUuid deep = leaf(g, QStringLiteral("/a/b/sub/y"), brainfile::partiallyIndexed);
    const QUuid sub = folder(g, QStringLiteral("/a/b/sub"), { deep });
    const QUuid b = folder(g, QStringLiteral("/a/b"), { inside, lookalike, sub });

    // The three numbers are the total, the indexed leaves and the rest. Here inside is indexed and
    // deep is only partly so, which gives 2 = 1 + 1.
    EXPECT_EQ(getFileCounts(g, b), (FileCounts { 2, 1, 1 }));
    // With false only the folder's direct leaves count, so deep, which sits in sub, drops out. A
    // leaf asked about itself counts as one file, and a null key gives empty counts.
    EXPECT_EQ(getFileCounts(g, b, false), (FileCounts { 1, 1, 0 }));
    EXPECT_EQ(getFileCounts(g, inside), (FileCounts { 1, 1, 0 }));
    EXPECT_EQ(getFileCounts(g, deep), (FileCounts { 1, 0, 1 }));
    EXPECT_EQ(getFileCounts(g, QUuid()), FileCounts {});

    BrainFileGraph slash;
    const QUuid child = leaf(slash, QStringLiteral("/a/b/x"));
    // A folder path that already ends in a slash must still match "/a/b/x"; adding a second slash
    // before comparing would match nothing.
    EXPECT_EQ(getFileCounts(slash, folder(slash, QStringLiteral("/a/b/"), { child })).total, 1);
}

TEST(BrainFileCounts, IntegrationsCountByParentAndWebSitesByHost)
{
    BrainFileGraph g;
    const QUuid mine = leaf(g, QStringLiteral("x-coredata://S/ICNote/p1"), brainfile::indexed);
    const QUuid stray = leaf(g, QStringLiteral("x-coredata://S/ICNote/p2"));
    const QUuid notes = folder(g, QStringLiteral("Notes/Work"), { mine, stray });
    // This has to come after folder(), which sets parentId on every child. The stray stays in the
    // child list but names another parent, so only mine is counted; neither path lies below
    // "Notes/Work", so a path test would give zero.
    g.edit(stray).parentId = QUuid::createUuid();
    g.edit(notes).type = brainfile::typeIntegrations;
    EXPECT_EQ(getFileCounts(g, notes), (FileCounts { 1, 1, 0 }));

    const QUuid page = leaf(g, QStringLiteral("https://site.com/p"), brainfile::indexed, brainfile::typeWebURL);
    const QUuid video = leaf(g, QStringLiteral("https://site.com/v"), 0, brainfile::typeYouTube);
    // The host begins with "site.com" but is a different one. Only page and video match, hence the
    // total of 2, with the video among those not indexed.
    const QUuid evil = leaf(g, QStringLiteral("https://site.com.evil.org/p"), 0, brainfile::typeWebURL);
    const QUuid site = folder(g, QStringLiteral("site.com"), { page, video, evil }, brainfile::typeWebURL);
    EXPECT_EQ(getFileCounts(g, site), (FileCounts { 2, 1, 1 }));
}

TEST(BrainFileCounts, AnIntegrationFolderHoldingItsAncestorIsCountedOnce)
{
    BrainFileGraph g;
    const QUuid item = leaf(g, QStringLiteral("notion.so/page/item"), brainfile::indexed);
    const QUuid inner = folder(g, QStringLiteral("notion.so/page"), { item });
    const QUuid outer = folder(g, QStringLiteral("notion.so/top"), { inner });
    // Now outer holds inner and inner holds outer. The count has to stop at a folder it has
    // already entered, and item must still count once.
    g.setChildren(inner, QList<QUuid> { item, outer });
    g.edit(outer).parentId = g.row(inner).id;
    EXPECT_EQ(getFileCounts(g, outer), (FileCounts { 1, 1, 0 }));
}

TEST(BrainFileStatus, ListsAndSummaryFollowTheStoredStates)
{
    BrainFileGraph g;
    const QUuid done = leaf(g, QStringLiteral("/f/done"), brainfile::indexed);
    g.edit(done).fileSize = 2048;
    const QUuid done2 = leaf(g, QStringLiteral("/f/done2"), brainfile::indexed);
    g.edit(done2).fileSize = 512;
    const QUuid waiting = leaf(g, QStringLiteral("/f/waiting"), brainfile::notIndexed);
    const QUuid updating = leaf(g, QStringLiteral("/f/updating"), brainfile::updatedIndex);
    const QUuid partial = leaf(g, QStringLiteral("/f/partial"), brainfile::partiallyIndexed);
    const QUuid removed = leaf(g, QStringLiteral("/f/removed"), brainfile::deletedInAutoSync);
    const QUuid f = folder(g, QStringLiteral("/f"), { done, done2, waiting, updating, partial, removed });
    const std::optional<QString> scope = QStringLiteral("/f");

    EXPECT_EQ(getLoadedFilesList(g, f, scope), texts({ "/f/done", "/f/done2" }));
    // A partly indexed file and one deleted by auto sync are both unloaded, yet neither is among
    // the files still to load below; that list takes only the waiting and the updating one.
    EXPECT_EQ(pathsOf(g, getUnloadedFileList(g, f, scope)),
        texts({ "/f/waiting", "/f/updating", "/f/partial", "/f/removed" }));
    EXPECT_EQ(getYetToLoadCount(g, f, scope), texts({ "/f/waiting", "/f/updating" }));
    EXPECT_EQ(getUpdateInProgressCount(g, f, scope), texts({ "/f/updating" }));
    // The sizes add up to 2048 + 512 = 2560 bytes, and the result is in units of 1024 bytes: 2.5.
    EXPECT_DOUBLE_EQ(getLoadedFileSize(g, f, scope), 2.5);
    EXPECT_EQ(getAllFilesCount(g, f, QStringLiteral("/f")), 6);
    // The scope is matched as text within the path, so "done" finds both /f/done and /f/done2.
    EXPECT_EQ(getAllFilesCount(g, f, QStringLiteral("done")), 2);
    EXPECT_EQ(async_test::awaitResult(getAllFilesCountAsync(g, f, QStringLiteral("/f"))), 6);

    // A null key and a key the graph does not hold must both give empty results.
    for (const QUuid& absent : { QUuid(), QUuid::createUuid() }) {
        EXPECT_TRUE(getLoadedFilesList(g, absent, scope).isEmpty());
        EXPECT_EQ(getAllFilesCount(g, absent, QStringLiteral("/f")), 0);
        EXPECT_EQ(getLoadedFileSize(g, absent, scope), 0.0);
    }
}

TEST(BrainFileStatus, SummaryStatusTable)
{
    struct Case
    {
        const char* name;
        QList<qint16> states;
        FileLoadedStatus expected;
    };
    // A folder is fully indexed only if it has files and all of them are indexed. One indexed file
    // beside a partial or waiting one makes it partial, and a file whose index is being updated
    // does not count as indexed.
    const Case cases[] = {
        { "empty folder", {}, FileLoadedStatus::notIndexed },
        { "nothing indexed", { brainfile::notIndexed, brainfile::updatedIndex }, FileLoadedStatus::notIndexed },
        { "all indexed", { brainfile::indexed, brainfile::indexed }, FileLoadedStatus::fullyIndexed },
        { "one partial", { brainfile::indexed, brainfile::partiallyIndexed }, FileLoadedStatus::partiallyIndexed },
        { "one waiting", { brainfile::indexed, brainfile::notIndexed }, FileLoadedStatus::partiallyIndexed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrainFileGraph g;
        QList<QUuid> files;
        for (qsizetype i = 0; i < c.states.size(); ++i) {
            files.append(leaf(g, QStringLiteral("/f/%1").arg(i), c.states[i]));
        }
        EXPECT_EQ(isFullyLoaded(g, folder(g, QStringLiteral("/f"), files)), c.expected);
    }
}

TEST(BrainFileStatus, ScopeOfAWebFolderIsItsPagesNotItsText)
{
    BrainFileGraph g;
    const QUuid own = leaf(g, QStringLiteral("https://other.org/a"), brainfile::indexed, brainfile::typeWebURL);
    const QUuid foreign = leaf(g, QStringLiteral("https://site.com/b"), brainfile::indexed, brainfile::typeWebURL);
    const QUuid site = folder(g, QStringLiteral("https://site.com"), { own, foreign }, brainfile::typeWebURL);
    // The path of foreign contains the scope text and that of own does not, while the parents say
    // the opposite. The expected list holds own alone, so for a web folder the parent decides.
    g.edit(foreign).parentId = QUuid::createUuid();
    EXPECT_EQ(getLoadedFilesList(g, site, QStringLiteral("https://site.com")), texts({ "https://other.org/a" }));

    const QList<QUuid> leaves { own, foreign };
    // The leaves come back unfiltered when there is no scope, when the row asked about is itself a
    // leaf, and when the scope is the placeholder text "Main". Only the last call, with a real
    // text and a local folder, filters by path.
    EXPECT_EQ(filterChild(g, leaves, site, std::nullopt), leaves);
    EXPECT_EQ(filterChild(g, leaves, own, QStringLiteral("nothing")), leaves);
    const QUuid local = folder(g, QStringLiteral("/l"), {});
    EXPECT_EQ(filterChild(g, leaves, local, QStringLiteral("Main")), leaves);
    EXPECT_EQ(filterChild(g, leaves, local, QStringLiteral("site")), QList<QUuid> { foreign });
}

TEST(BrainFileWalks, SharedLeavesAndCyclesInEveryWalk)
{
    BrainFileGraph g;
    const QUuid shared = leaf(g, QStringLiteral("/r/shared"), brainfile::notIndexed);
    const QUuid one = folder(g, QStringLiteral("/r/one"), { shared });
    const QUuid two = folder(g, QStringLiteral("/r/two"), { shared });
    const QUuid r = folder(g, QStringLiteral("/r"), { one, two });
    // /r/two also holds its ancestor: every walk must end there.
    g.setChildren(two, QList<QUuid> { shared, r });

    // The leaf is reached through one and through two, and this overload keeps both visits. The
    // overload taking a list, the unloaded list and the count drop the repeat, while
    // retrieveFilePaths keeps it.
    EXPECT_EQ(getAllFile(g, r).size(), 2) << "a leaf in two sibling folders comes twice";
    EXPECT_EQ(getAllFile(g, QList<QUuid> { one, two }).size(), 1) << "but once over a set";
    EXPECT_EQ(getUnloadedFileList(g, r, QStringLiteral("/r")).size(), 1);
    EXPECT_EQ(getAllFilesCount(g, r, QStringLiteral("/r")), 1);
    EXPECT_EQ(retrieveFilePaths(g, r), texts({ "/r/shared", "/r/shared" }));
    EXPECT_TRUE(hasAnyFile(g, QList<QUuid> { r }));
    // The leaf's path lies below neither folder, so no local count takes it.
    EXPECT_EQ(getFileCounts(g, r), FileCounts {});
    EXPECT_EQ(getFilteredFilesPath(g, r).size(), 1);
    EXPECT_EQ(getAllFile(g, shared), QList<QUuid> { shared });
    // The third argument names paths to leave out; naming the starting folder leaves nothing to
    // walk.
    EXPECT_TRUE(getAllFile(g, r, { QStringLiteral("/r") }).isEmpty());
}

TEST(BrainFileWalks, CleanUpPathsAnyFileAndFolderChains)
{
    BrainFileGraph g;
    const QUuid kept = leaf(g, QStringLiteral("/r/a"));
    const QUuid dropped = leaf(g, QStringLiteral("/r/gone/b"));
    const QUuid gone = folder(g, QStringLiteral("/r/gone"), { dropped });
    // Only the folder is marked as deleted; the leaf below keeps its own state. Its path must
    // still be missing from retrieveFilePaths, so the mark has to stop the walk at the folder.
    g.edit(gone).isLoaded = brainfile::deletedInAutoSync;
    const QUuid deepFile = leaf(g, QStringLiteral("/r/s/t/c"));
    const QUuid t = folder(g, QStringLiteral("/r/s/t"), { deepFile });
    const QUuid s = folder(g, QStringLiteral("/r/s"), { t });
    const QUuid r = folder(g, QStringLiteral("/r"), { kept, gone, s });
    EXPECT_EQ(retrieveFilePaths(g, r), texts({ "/r/a", "/r/s/t/c" }));

    const QList<LeafWithFolders> chains = getFilteredFilesPath(g, QList<QUuid> { r });
    // The chains, unlike the paths above, still include the leaf below the deleted folder. Each
    // chain lists the folders from the starting row down to the leaf's own folder.
    ASSERT_EQ(chains.size(), 3);
    EXPECT_EQ(chains[0].folders, texts({ "/r" }));
    EXPECT_EQ(chains[2].file, deepFile);
    EXPECT_EQ(chains[2].folders, texts({ "/r", "/r/s", "/r/s/t" }));

    BrainFileGraph empty;
    const QUuid placeholderLeaf = leaf(empty, QStringLiteral("Main"));
    const QUuid hollow = folder(empty, QStringLiteral("/h"), { folder(empty, QStringLiteral("/h/i"), {}) });
    EXPECT_FALSE(hasAnyFile(empty, std::nullopt));
    // Folders that hold only empty folders have no file, and a leaf whose path is the placeholder
    // "Main" does not count as one.
    EXPECT_FALSE(hasAnyFile(empty, QList<QUuid> { hollow, placeholderLeaf }));
    // Three leaves are found among seven rows visited: the leaves plus the folders r, gone, s and
    // t. The last value says that no limit cut the walk short.
    EXPECT_EQ(countFilteredFiles(g, { r }), (CountTraversalSummary { 3, 7, false }));
}

} // namespace corvane::brain_file_queries_test
