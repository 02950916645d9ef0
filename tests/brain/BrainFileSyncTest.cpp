/*
 * These tests follow folder rows from reading a folder on disk or in a notes source, through
 * merging a later read into existing rows, to collecting leaves under a limit and setting canSync
 * over a tree. Some work on real files in a temporary directory, others on a graph alone, and the
 * last one goes through an ObjectStore, where a change reaches the store only by commit and then
 * save. The two fixtures are built anew for each test, but calls within one test act on the same
 * graph, so their order matters.
 */
#include "BrainFileTestSupport.h"

#include "brain/BrainFileSync.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane::brain_file_sync_test {

using namespace brainfiletest;

void touch(const QString& path)
{
    // Opening a QFile for writing does not create missing directories, so the path is made first.
    // The file stays empty and is closed when f goes out of scope.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

/// The row under `parent` whose path is `path`; a null key when there is none.
QUuid childAt(const BrainFileGraph& g, const QUuid& parent, const QString& path)
{
    // Only direct children are compared, so a deeper row takes one call for each level. A row
    // without a child list is treated as having no children.
    for (const QUuid& child : g.children(parent).value_or(QList<QUuid>())) {
        if (g.path(child) == path) {
            return child;
        }
    }
    return {};
}

TEST(LocalRows, NotesFoldersAreReadFromTheNotesSourceAndUnavailableIsAnError)
{
    NotesSourceDouble notes;
    const QString noteA = QStringLiteral("Notes/Work/x-coredata://S/ICNote/p1");
    const QString skipped = QStringLiteral("Notes/Work/x-coredata://S/ICNote/p2");
    // An entry with a title is a note and one without is a subfolder. The subfolder is listed with
    // a leading slash but registered below without it, so the walk has to drop the slash before
    // asking for its contents.
    notes.setFolder(QStringLiteral("Notes/Work"),
        { { noteA, QStringLiteral("Plans") }, { skipped, QStringLiteral("Private") },
            { QStringLiteral("/Notes/Work/Old"), std::nullopt } });
    notes.setFolder(QStringLiteral("Notes/Work/Old"),
        { { QStringLiteral("Notes/Work/Old/x-coredata://S/ICNote/p3"), QStringLiteral("Archive") } });

    // The second argument skips entries whose path contains the given text: "ICNote/p2" removes
    // the private note, which leaves one note and one subfolder.
    auto walked = BrainFileHub::getAllLocalFiles(
        QStringLiteral("/Notes/Work"), { QStringLiteral("ICNote/p2") }, QStringLiteral("appleNotes"), &notes);
    // The result is wrapped twice, an error or an optional entry, so both layers are checked
    // before the double dereference.
    ASSERT_TRUE(walked.ok() && walked->has_value());
    const BrainFileHub::LocalEntry& top = **walked;
    EXPECT_FALSE(top.isFile);
    ASSERT_EQ(top.children.size(), 2);
    EXPECT_TRUE(top.children[0].isFile);
    EXPECT_EQ(top.children[0].path, noteA);
    EXPECT_EQ(top.children[0].title, QStringLiteral("Plans"));
    EXPECT_FALSE(top.children[1].isFile);
    EXPECT_FALSE(top.children[1].title.has_value());
    ASSERT_EQ(top.children[1].children.size(), 1);
    EXPECT_EQ(top.children[1].children[0].title, QStringLiteral("Archive"));
    // The source is asked once for each folder, parent first, and without the leading slash that
    // the caller passed.
    EXPECT_EQ(notes.askedFolders(), texts({ "Notes/Work", "Notes/Work/Old" }));

    UnavailableNotesSource linux;
    auto unavailable
        = BrainFileHub::getAllLocalFiles(QStringLiteral("/Notes/Work"), {}, QStringLiteral("appleNotes"), &linux);
    // A source that can't be read must give an error with a message, not an empty folder, which
    // would look the same as a folder without notes.
    ASSERT_FALSE(unavailable.ok());
    EXPECT_FALSE(unavailable.error().message().isEmpty());
}

TEST(LocalRows, AFolderThatIsGoneFailsUnlessItLivesElsewhere)
{
    QTemporaryDir dir;
    const QString gone = dir.path() + QStringLiteral("/gone");
    struct Case
    {
        const char* name;
        QString integrationType;
        bool fails;
    };
    // A missing directory is an error for a plain folder and for an obsidian vault. For the drive
    // and notion types it gives a folder entry without children.
    const Case cases[] = {
        { "no integration", QString(), true },
        { "obsidian vault", QStringLiteral("obsidian"), true },
        { "drive folder", QStringLiteral("googleDrive"), false },
        { "notion page", QStringLiteral("notion"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto walked = BrainFileHub::getAllLocalFiles(gone, {}, c.integrationType);
        EXPECT_EQ(!walked.ok(), c.fails);
        if (walked.ok()) {
            ASSERT_TRUE(walked->has_value());
            EXPECT_FALSE((*walked)->isFile);
            EXPECT_TRUE((*walked)->children.isEmpty());
        }
    }
}

TEST(LocalRows, RowsOfAWalkCarryTheWalksSettingsAndTheirFolderAsParent)
{
    // The fields are path, title, whether it is a file, and children. The tree is nested one level
    // so that the parent of b.txt differs from the root.
    BrainFileHub::LocalEntry top { QStringLiteral("/f"), std::nullopt, false,
        { { QStringLiteral("/f/a.txt"), std::nullopt, true, {} },
            { QStringLiteral("/f/sub"), std::nullopt, false, { { QStringLiteral("/f/sub/b.txt"), {}, true, {} } } } } };
    BrainFileGraph g;
    BrainFileHub::LocalRowOptions options;
    // Only the root row gets this parent. Rows further down name the row of their own folder,
    // while the other options are copied to all of them.
    options.parentId = QUuid::createUuid();
    options.isAutoSync = true;
    options.bookmarkData = QByteArray("bookmark");
    options.brainFileType = brainfile::typeIntegrations;
    const QUuid root = BrainFileHub::addLocalRows(g, top, options);

    EXPECT_EQ(g.row(root).parentId, options.parentId);
    const QUuid sub = childAt(g, root, QStringLiteral("/f/sub"));
    const QUuid b = childAt(g, sub, QStringLiteral("/f/sub/b.txt"));
    ASSERT_FALSE(b.isNull());
    // parentId holds the id field of the parent row, not the key by which the graph finds that
    // row.
    EXPECT_EQ(g.row(sub).parentId, g.row(root).id);
    EXPECT_EQ(g.row(b).parentId, g.row(sub).id);
    for (const QUuid& key : { root, sub, b, childAt(g, root, QStringLiteral("/f/a.txt")) }) {
        const BrainFiles& row = g.row(key);
        SCOPED_TRACE(row.path->toStdString());
        EXPECT_EQ(row.type, brainfile::typeIntegrations);
        EXPECT_EQ(row.bookMarkData, QByteArray("bookmark"));
        EXPECT_TRUE(row.canSync);
        EXPECT_EQ(row.isLoaded, brainfile::notIndexed);
        EXPECT_TRUE(row.createdTime.has_value());
    }
    EXPECT_TRUE(g.row(b).isFile);
    EXPECT_FALSE(g.row(sub).isFile);
}

class FolderSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = dir.path() + QStringLiteral("/notes");
        // The disk has done, failed and added; the rows below are done, failed and gone. A merge
        // therefore meets an indexed file, a partly indexed one, one that is only on disk and one
        // that is only in the graph.
        touch(root + QStringLiteral("/done.txt"));
        touch(root + QStringLiteral("/failed.txt"));
        touch(root + QStringLiteral("/added.txt"));
        done = leaf(g, root + QStringLiteral("/done.txt"), brainfile::indexed);
        failed = leaf(g, root + QStringLiteral("/failed.txt"), brainfile::partiallyIndexed);
        gone = leaf(g, root + QStringLiteral("/gone.txt"), brainfile::indexed);
        synced = folder(g, root, { done, failed, gone });
        g.edit(synced).canSync = true;
        g.edit(synced).isLoaded = brainfile::indexed;
        // A random parent and the hash on done serve as marks: if the merge replaced these rows
        // instead of updating them, the marks would be lost.
        g.edit(synced).parentId = QUuid::createUuid();
        g.edit(done).md5Data = QByteArray("md5");

        touch(dir.path() + QStringLiteral("/manual/new.txt"));
        // This folder has a file on disk that no row knows, but canSync is not set, so the file
        // shows up only if the folder is read.
        manual = folder(g, dir.path() + QStringLiteral("/manual"), {});
        site = folder(g, QStringLiteral("site.com"),
            { leaf(g, QStringLiteral("https://site.com/p"), brainfile::indexed, brainfile::typeWebURL) },
            brainfile::typeWebURL);
        // The site is flagged and indexed like the synced folder, but its path names no local
        // directory, so its rows must come through unchanged.
        g.edit(site).canSync = true;
        g.edit(site).isLoaded = brainfile::indexed;
        // This leaf shares its path with done under its own key. Its state would fall back if a
        // flagged leaf were read as a folder is.
        syncedLeaf = leaf(g, root + QStringLiteral("/done.txt"), brainfile::updatedIndex);
        g.edit(syncedLeaf).canSync = true;
    }

    QTemporaryDir dir;
    QString root;
    BrainFileGraph g;
    QUuid done, failed, gone, synced, manual, site, syncedLeaf;
};

TEST_F(FolderSyncTest, SyncedFoldersAreReadAgainAndMergedIntoTheirRows)
{
    // A copy is taken before the call, because the graph's own row may be changed by it.
    const BrainFiles siteBefore = g.row(site);
    const std::optional<QUuid> parentBefore = g.row(synced).parentId;
    const QList<QUuid> rows { synced, manual, site, syncedLeaf };
    const QList<QUuid> merged = BrainFileHub::checkTheFoldersSync(g, rows, std::nullopt, {});

    // The keys come back the same and in the same order; new files appear only as children.
    EXPECT_EQ(merged, rows);
    EXPECT_EQ(g.row(done).isLoaded, brainfile::indexed);
    EXPECT_EQ(g.row(done).md5Data, QByteArray("md5"));
    // The partly indexed file goes back to not indexed, while the indexed one above keeps its
    // state and its hash.
    EXPECT_EQ(g.row(failed).isLoaded, brainfile::notIndexed);
    EXPECT_EQ(g.row(gone).isLoaded, brainfile::indexed) << "a deleted file keeps its row as it was";
    const QUuid added = childAt(g, synced, root + QStringLiteral("/added.txt"));
    ASSERT_FALSE(added.isNull());
    EXPECT_EQ(g.row(added).isLoaded, brainfile::notIndexed);
    EXPECT_EQ(g.row(added).parentId, g.row(synced).id);
    EXPECT_TRUE(g.row(added).canSync);
    EXPECT_EQ(g.row(synced).isLoaded, brainfile::indexed);
    EXPECT_EQ(g.row(synced).parentId, parentBefore);
    // Done, failed, gone and added: the merge adds rows and removes none.
    EXPECT_EQ(childPaths(g, synced).size(), 4);

    EXPECT_TRUE(childPaths(g, manual).isEmpty()) << "a folder that is not synced is not read";
    EXPECT_EQ(g.row(site).path, siteBefore.path);
    EXPECT_EQ(g.row(site).isFile, siteBefore.isFile);
    EXPECT_EQ(g.row(site).createdTime, siteBefore.createdTime);
    EXPECT_EQ(childPaths(g, site), texts({ "https://site.com/p" }));
    EXPECT_EQ(g.row(syncedLeaf).isLoaded, brainfile::updatedIndex);
}

TEST_F(FolderSyncTest, WithAnIdOnlyThatFolderIsRead)
{
    const std::optional<QUuid> manualId = g.row(manual).id;
    // Both folders are now flagged, so the id alone explains why manual gains its file and synced
    // does not.
    g.edit(manual).canSync = true;
    const QList<QUuid> merged = BrainFileHub::checkTheFoldersSync(g, { synced, manual, syncedLeaf }, manualId, {});
    EXPECT_EQ(merged, (QList<QUuid> { synced, manual, syncedLeaf }));
    EXPECT_EQ(childPaths(g, manual), QStringList { dir.path() + QStringLiteral("/manual/new.txt") });
    EXPECT_TRUE(childAt(g, synced, root + QStringLiteral("/added.txt")).isNull());

    // A leaf with the id is not read again.
    const QList<QUuid> again = BrainFileHub::checkTheFoldersSync(g, { syncedLeaf }, g.row(syncedLeaf).id, {});
    EXPECT_EQ(again, QList<QUuid> { syncedLeaf });
    EXPECT_EQ(g.row(syncedLeaf).isLoaded, brainfile::updatedIndex);
}

TEST(CollectLeafFiles, BoundedWalkCountsEachRowOnce)
{
    BrainFileGraph g;
    const QList<QUuid> three { leaf(g, QStringLiteral("/a")), leaf(g, QStringLiteral("/b")),
        leaf(g, QStringLiteral("/c")) };
    struct Case
    {
        const char* name;
        int limit;
        BrainFileHub::CountTraversalSummary expected;
    };
    // The summary holds files, rows visited and whether the limit cut the walk. A limit of 3 for
    // three rows reports no cut, so the flag means that something was left out, not that the limit
    // was used up. Zero and negative limits visit nothing.
    const Case cases[] = {
        { "limit 0", 0, { 0, 0, true } },
        { "negative limit", -5, { 0, 0, true } },
        { "limit cuts", 2, { 2, 2, true } },
        { "exactly enough", 3, { 3, 3, false } },
        { "room to spare", 10, { 3, 3, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BrainFileHub::collectLeafFiles(g, three, c.limit).summary, c.expected);
    }
    EXPECT_TRUE(BrainFileHub::collectLeafFiles(g, three, 0).files.isEmpty());

    // Same path under two keys counts once; a placeholder is walked through and listed nowhere;
    // a folder holding its ancestor ends.
    BrainFileGraph t;
    const QUuid a1 = leaf(t, QStringLiteral("/d/a"));
    const QUuid a2 = leaf(t, QStringLiteral("/d/a"));
    const QUuid d = folder(t, QStringLiteral("/d"), { a1, a2 });
    const QUuid outer = folder(t, QStringLiteral("/o"), { d });
    // d now holds outer, which holds d. The walk must list each of them once and end without
    // reporting the limit.
    t.setChildren(d, QList<QUuid> { a1, a2, outer });
    const QUuid top = BrainFileHub::selectEmptyBrainFile(t);
    t.setChildren(top, QList<QUuid> { outer });
    const auto collected = BrainFileHub::collectLeafFiles(t, { top });
    EXPECT_EQ(pathsOf(t, collected.files), texts({ "/d/a" }));
    EXPECT_EQ(pathsOf(t, collected.folders), texts({ "/o", "/d" }));
    EXPECT_FALSE(collected.summary.hitTraversalLimit);
}

class ChangeStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a1 = leaf(g, QStringLiteral("/a/1"));
        b1 = leaf(g, QStringLiteral("/a/b/1"));
        b = folder(g, QStringLiteral("/a/b"), { b1 });
        a = folder(g, QStringLiteral("/a"), { a1, b });
        other = leaf(g, QStringLiteral("/other"));
        sibling = leaf(g, QStringLiteral("/sibling"));
        // Rows listed at the top level that name /a as their folder.
        g.edit(sibling).parentId = g.row(a).id;
    }

    QSet<QString> flagged() const
    {
        // The rows are gathered by path, so two flagged rows with the same path would show as one
        // entry; the twin in the last block below is checked by its key for that reason.
        QSet<QString> paths;
        for (const QUuid& key : { a, a1, b, b1, other, sibling }) {
            if (g.row(key).canSync) {
                paths.insert(g.path(key));
            }
        }
        return paths;
    }

    BrainFileGraph g;
    QUuid a, a1, b, b1, other, sibling;
};

TEST_F(ChangeStatusTest, TheIdChoosesWhatChanges)
{
    // The blocks share one graph, and each one after the first clears the flags before its own
    // call.
    const QList<QUuid> top { a, other, sibling };
    {
        SCOPED_TRACE("no id: everything");
        EXPECT_EQ(BrainFileHub::changeStatus(g, true, top, std::nullopt), top);
        EXPECT_EQ(flagged().size(), 6);
    }
    {
        SCOPED_TRACE("a folder's id: it, its subtree and the rows it holds");
        BrainFileHub::changeStatus(g, false, top, std::nullopt);
        EXPECT_EQ(BrainFileHub::changeStatus(g, true, top, g.row(a).id), top);
        EXPECT_EQ(flagged(),
            (QSet<QString> { QStringLiteral("/a"), QStringLiteral("/a/1"), QStringLiteral("/a/b"),
                QStringLiteral("/a/b/1"), QStringLiteral("/sibling") }));
    }
    {
        SCOPED_TRACE("a parent id: the rows it holds, below only where they match");
        BrainFileHub::changeStatus(g, false, top, std::nullopt);
        // a itself is not in this list. b matches because it names a as parent; b1 names b, so it
        // matches neither by id nor by parent and stays unflagged.
        BrainFileHub::changeStatus(g, true, { b }, g.row(a).id);
        EXPECT_EQ(flagged(), (QSet<QString> { QStringLiteral("/a/b") }));
    }
    {
        SCOPED_TRACE("paths already handled and repeated paths are left alone");
        BrainFileHub::changeStatus(g, false, top, std::nullopt);
        const QUuid twin = leaf(g, QStringLiteral("/other"));
        const QList<QUuid> list { other, twin, sibling };
        // The last argument holds paths that count as done already. Of two rows with the path
        // /other the first in the list is flagged, and the returned list is still complete.
        EXPECT_EQ(BrainFileHub::changeStatus(g, true, list, std::nullopt, { QStringLiteral("/sibling") }), list);
        EXPECT_TRUE(g.row(other).canSync);
        EXPECT_FALSE(g.row(twin).canSync);
        EXPECT_FALSE(g.row(sibling).canSync);
    }
    EXPECT_TRUE(BrainFileHub::changeStatus(g, true, {}, std::nullopt).isEmpty());
}

TEST_F(ChangeStatusTest, PlaceholderRowsAndSelfListingFolders)
{
    const QUuid placeholder = BrainFileHub::selectEmptyBrainFile(g);
    g.setChildren(placeholder, QList<QUuid> { a });
    // The plain call neither flags a placeholder nor goes below it, so a and its subtree stay as
    // they were. The integration call does both.
    BrainFileHub::changeStatus(g, true, { placeholder }, std::nullopt);
    EXPECT_FALSE(g.row(placeholder).canSync);
    EXPECT_TRUE(flagged().isEmpty());
    BrainFileHub::changeStatusForIntegration(g, true, { placeholder }, std::nullopt);
    EXPECT_TRUE(g.row(placeholder).canSync);
    EXPECT_TRUE(g.row(b1).canSync);
}

TEST(ChangeStatusStore, AFolderListedAsItsOwnChildIsFlaggedOnceAndLosesItself)
{
    QTemporaryDir dir;
    // Declared after dir, so the store is destroyed before its directory is removed.
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    StoreContext& context = main.viewContext();
    BrainFiles x;
    x.path = QStringLiteral("/s/x");
    x.isFile = true;
    BrainFiles self;
    self.id = QUuid::createUuid();
    self.path = QStringLiteral("/s");
    context.insert(x);
    context.insert(self);
    // Sets written by older versions may hold the folder itself.
    context.setRelated(relationships::folderFiles, self.objectId, QList<QUuid> { self.objectId, x.objectId });
    ASSERT_TRUE(context.save().ok());

    auto loaded = BrainFileGraph::load(context, { self.objectId });
    ASSERT_TRUE(loaded.ok());
    BrainFileGraph& g = *loaded;
    EXPECT_EQ(BrainFileHub::changeStatusForIntegration(g, true, { self.objectId }, std::nullopt),
        QList<QUuid> { self.objectId });
    // Up to here the flags exist only in the graph. Commit writes them and the child lists to the
    // context, and save writes the context out.
    ASSERT_TRUE(g.commit(context, { self.objectId }).ok());
    ASSERT_TRUE(context.save().ok());

    auto members = context.relatedIds(relationships::folderFiles, self.objectId);
    ASSERT_TRUE(members.ok() && members->has_value());
    // The folder no longer lists itself, while x stays a member.
    EXPECT_EQ(**members, QList<QUuid> { x.objectId });
    // A second graph is loaded so that the flags are read from what was committed, not from the
    // rows changed above.
    auto reread = BrainFileGraph::load(context, { self.objectId });
    ASSERT_TRUE(reread.ok());
    EXPECT_TRUE(reread->row(self.objectId).canSync);
    EXPECT_TRUE(reread->row(x.objectId).canSync);
}

} // namespace corvane::brain_file_sync_test
