/*
 * Runs MigrationHub's transfer of brain files from Documents/brains to Support/Corvane/brains
 * against a temporary folder, a main store and temporary defaults. The fixture writes files and
 * brain records, sets the free space the hub is told about and calls run(); the tests then look at
 * the disk, the brain's filePath, or the status and completed keys. Free space picks the mode: up
 * to twice the size to transfer means move, while more, or an unknown amount, means copy. A table
 * test covers the planning step on its own, without a store.
 */
#include "StoreTestSupport.h"

#include "foundation/UserDefaults.h"
#include "store/Entities.h"
#include "store/MigrationHub.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"

#include <QFile>

using namespace corvane;
using namespace corvane::storetest;

namespace store_app_container_migration_test {

// Creates the parent folders first, because QFile::open does not. WriteOnly truncates, so a second
// call on one path replaces its bytes, and the QFile destructor closes the file before the caller
// goes on. A failed ASSERT_TRUE leaves only this helper; the calling test continues with the
// failure recorded.
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class AppContainerMigrationTest : public MainStoreFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up and the store opened first: the paths below are built
        // on dir, and addBrain writes through store.
        MainStoreFixture::SetUp();
        openMain();
        defaults = UserDefaults::createTemporary();
        paths.documents = dir.filePath(QStringLiteral("Documents"));
        paths.applicationSupport = dir.filePath(QStringLiteral("Support"));
        // The callback captures this and reads the member when the hub asks, so a test can change
        // available after SetUp and the next run() sees the new value.
        paths.availableSpace = [this] {
            return available;
        };
        oldBrains = dir.filePath(QStringLiteral("Documents/brains"));
        newBrains = dir.filePath(QStringLiteral("Support/Corvane/brains"));
    }

    // Saves at once, so the brain is in the store before a migration reads it. The returned copy
    // serves filePathOf, which looks the record up by its objectId. safeName is also the prefix of
    // the brain's files: "work" owns work_faiss_index_corvane and work_progress.
    BrainItemNew addBrain(const QString& safeName, std::optional<QString> filePath)
    {
        BrainItemNew b;
        b.safeName = safeName;
        b.filePath = std::move(filePath);
        store->viewContext().insert(b);
        EXPECT_TRUE(store->save());
        return b;
    }
    QVariantMap status() const { return defaults->dictionaryValue(MigrationHub::statusKey); }
    // Looks the brain up again by objectId instead of trusting the caller's copy, which still
    // holds the path it was created with. Use it only for a brain that addBrain has stored, since
    // the fetched optional is dereferenced directly.
    std::optional<QString> filePathOf(const BrainItemNew& b)
    {
        return store->viewContext().fetchObject<BrainItemNew>(b.objectId).value()->filePath;
    }
    /// Moves brain "work" whose index folder exists at both places, with these files in each.
    void moveIntoExistingIndex(
        const QList<std::pair<QString, QByteArray>>& atOld, const QList<std::pair<QString, QByteArray>>& atNew)
    {
        for (const auto& [name, bytes] : atOld) {
            writeFile(oldBrains + QStringLiteral("/work_faiss_index_corvane/") + name, bytes);
        }
        for (const auto& [name, bytes] : atNew) {
            writeFile(newBrains + QStringLiteral("/work_faiss_index_corvane/") + name, bytes);
        }
        addBrain(QStringLiteral("work"), oldBrains);
        // One byte free is at most twice the size of the files written above, which selects a
        // move. With "old" and "moved" at the source there are 8 bytes, and 1 is below 16.
        available = 1; // move
        run();
    }
    void run()
    {
        // A new hub for each call stands for a new launch: what a second run knows of the first
        // comes from the store, the files and the defaults. The hub is a local, and waitForOutcome
        // holds this frame until the migration has ended.
        MigrationHub hub(*store);
        const async_test::Outcome<void> ran = async_test::waitForOutcome(hub.doAppContainerMigration(defaults, paths));
        EXPECT_FALSE(ran.failed());
    }

    std::shared_ptr<UserDefaults> defaults;
    MigrationHub::AppContainerPaths paths;
    // The default is far above twice the size of the small trees written here, so a test that does
    // not change it gets a copy. An empty optional stands for free space that could not be found
    // out.
    std::optional<qint64> available = 1'000'000;
    QString oldBrains;
    QString newBrains;
};

} // namespace store_app_container_migration_test

using namespace store_app_container_migration_test;

// Each row gives a brain's stored path and the disk state, and the plan expected from them. A plan
// with no source and migrated false differs from one already migrated: the brain still belongs
// elsewhere, but there is no folder to take files from.
TEST(AppContainerPlanTest, DecisionTable)
{
    QTemporaryDir dir;
    const QString oldLocal = dir.filePath(QStringLiteral("Documents/brains"));
    const QString newLocal = dir.filePath(QStringLiteral("Support/Corvane/brains"));
    const QString cloud = dir.filePath(QStringLiteral("Mobile/Documents/brains"));
    const QString custom = dir.filePath(QStringLiteral("custom"));
    // Only the custom folder is created here. The cloud path and "gone" never exist on disk, so
    // the cloud row is settled by comparing paths, and the "gone" rows must fall back to the old
    // folder, if there is one.
    QDir().mkpath(custom);
    struct Case
    {
        const char* name;
        QString path;
        bool oldExists;
        std::optional<QString> cloudFolder;
        bool migrated;
        std::optional<QString> source;
    };
    const std::vector<Case> cases = {
        { "already at the new folder", newLocal, true, std::nullopt, true, std::nullopt },
        { "new folder with a trailing slash and dots", newLocal + QStringLiteral("/./"), true, std::nullopt, true,
            std::nullopt },
        { "at the old cloud folder", cloud, true, cloud, true, std::nullopt },
        { "a cloud path by name", QStringLiteral("/x/iCloud/brains"), true, std::nullopt, true, std::nullopt },
        { "a mobile-documents path", QStringLiteral("/x/Mobile Documents/b"), true, std::nullopt, true, std::nullopt },
        { "empty path without a cloud container", QString(), true, std::nullopt, true, std::nullopt },
        { "empty path with a cloud container", QString(), true, cloud, false, oldLocal },
        { "custom folder that exists", custom, true, std::nullopt, false, custom },
        { "custom folder that is gone", dir.filePath(QStringLiteral("gone")), true, std::nullopt, false, oldLocal },
        { "custom folder gone and no old folder", dir.filePath(QStringLiteral("gone")), false, std::nullopt, false,
            std::nullopt },
        { "the old folder itself", oldLocal, true, std::nullopt, false, oldLocal },
        { "the old folder, which is missing", oldLocal, false, std::nullopt, false, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old folder is made or removed for every row, so no row depends on what the one
        // before it left on disk.
        if (c.oldExists) {
            QDir().mkpath(oldLocal);
        } else {
            QDir(oldLocal).removeRecursively();
        }
        const auto plan = MigrationHub::determineMigrationPlan(c.path, oldLocal, newLocal, c.cloudFolder);
        EXPECT_EQ(plan.isAlreadyMigrated, c.migrated);
        EXPECT_EQ(plan.sourceDirectory, c.source);
        // The destination is the new folder for every row, even where the brain counts as migrated
        // or no source was found.
        EXPECT_EQ(plan.destinationDirectory, newLocal);
    }
}

TEST_F(AppContainerMigrationTest, MovesWhenFreeSpaceIsExactlyTwiceTheSizeAndCopiesWhenMore)
{
    writeFile(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json"), QByteArray(50, 'x'));
    writeFile(oldBrains + QStringLiteral("/work_progress"), QByteArray(50, 'y'));
    writeFile(
        oldBrains + QStringLiteral("/notes/work/2026_03/com_example_Mail/Plans-07 at 09_05.md"), QByteArray(100, 'z'));
    const BrainItemNew brain = addBrain(QStringLiteral("work"), oldBrains);
    // The files hold 50 + 50 + 100 = 200 bytes, so 400 is exactly the limit. A comparison that
    // copied at "twice or more" would leave the old index folder in place and fail below.
    available = 400; // 200 bytes to move: exactly twice
    run();
    EXPECT_FALSE(QFile::exists(oldBrains + QStringLiteral("/work_faiss_index_corvane"))) << "moved, not copied";
    EXPECT_TRUE(QFile::exists(newBrains + QStringLiteral("/work_faiss_index_corvane/index.json")));
    EXPECT_TRUE(QFile::exists(newBrains + QStringLiteral("/work_progress")));
    EXPECT_TRUE(QFile::exists(newBrains + QStringLiteral("/notes/work/2026_03/com_example_Mail/Plans-07 at 09_05.md")));
    // Moving files is half the work: the record must point at the new folder too, or the brain
    // would go on looking in the emptied one.
    EXPECT_EQ(filePathOf(brain), newBrains);
    EXPECT_EQ(status().value(QStringLiteral("work")), QVariant(true));
    EXPECT_TRUE(defaults->boolValue(MigrationHub::completedKey));
}

// No brain is added, so these files are handled without any record that names them. The user's
// files are near misses: another letter case in "Work", a .txt beside the program's own notes, and
// a file directly in CorvaneZoomFiles instead of under Zoom.
TEST_F(AppContainerMigrationTest, OnlyTheProgramsOwnNotesAndMeetingSummariesLeaveAUsersFolders)
{
    const QStringList own { QStringLiteral("notes/work/2026_03/com_example_Mail/Plans-07 at 09_05.md"),
        QStringLiteral("notes/work/2026_03/com_example_Mail/Plans-07 at 09_05 2.md"),
        QStringLiteral("CorvaneZoomFiles/Zoom/home_me_Zoom_standup/recording.m4a.md") };
    const QStringList users { QStringLiteral("notes/shopping.txt"), QStringLiteral("notes/Work/ideas.md"),
        QStringLiteral("notes/work/2026_03/com_example_Mail/draft.txt"), QStringLiteral("Apple Notes/Recipes/cake.md"),
        QStringLiteral("CorvaneZoomFiles/minutes.md") };
    for (const bool moving : { true, false }) {
        SCOPED_TRACE(moving ? "move" : "copy");
        // Both trees and the defaults are replaced for each mode. Otherwise the copy pass would
        // start with files, and a completed flag, left by the move pass.
        QDir(oldBrains).removeRecursively();
        QDir(newBrains).removeRecursively();
        defaults = UserDefaults::createTemporary();
        for (const QString& path : own + users) {
            // Each file holds its own path as content, so a file that was emptied or overwritten
            // by another one is noticed when it is read back.
            writeFile(QDir(oldBrains).filePath(path), path.toUtf8());
        }
        available = moving ? 1 : 1'000'000;
        run();
        for (const QString& path : own) {
            EXPECT_TRUE(QFile::exists(QDir(newBrains).filePath(path))) << path.toStdString();
            // In both modes the files must reach the new folder; whether they are still at the old
            // one is what tells a move from a copy.
            EXPECT_EQ(QFile::exists(QDir(oldBrains).filePath(path)), !moving) << path.toStdString();
        }
        for (const QString& path : users) {
            QFile kept(QDir(oldBrains).filePath(path));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_EQ(kept.readAll(), path.toUtf8());
            EXPECT_FALSE(QFile::exists(QDir(newBrains).filePath(path))) << path.toStdString();
        }
        EXPECT_FALSE(QFile::exists(newBrains + QStringLiteral("/Apple Notes")));
        // After a move the Zoom folder is empty and must be gone, while its parent stays because
        // minutes.md is still in it. After a copy Zoom remains.
        EXPECT_EQ(QFile::exists(oldBrains + QStringLiteral("/CorvaneZoomFiles/Zoom")), !moving)
            << "a folder the move emptied goes";
    }
}

TEST_F(AppContainerMigrationTest, CopyModeLeavesTheOldFolderAndUnknownSpaceMeansCopy)
{
    writeFile(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json"));
    addBrain(QStringLiteral("work"), oldBrains);
    // With no known free space a copy is expected, which leaves the source files in place.
    available.reset();
    run();
    EXPECT_TRUE(QFile::exists(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json")));
    EXPECT_TRUE(QFile::exists(newBrains + QStringLiteral("/work_faiss_index_corvane/index.json")));
}

// A file already at the destination wins over one of the same name from the source, and neither is
// lost: "new" stays where it is and "old" stays behind. docs.sqlite has no counterpart, so it
// moves as usual.
TEST_F(AppContainerMigrationTest, MergingIntoAnExistingFolderKeepsBothSidesOfAClash)
{
    moveIntoExistingIndex({ { QStringLiteral("index.json"), "old" }, { QStringLiteral("docs.sqlite"), "moved" } },
        { { QStringLiteral("index.json"), "new" } });
    QFile kept(newBrains + QStringLiteral("/work_faiss_index_corvane/index.json"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "new");
    EXPECT_TRUE(QFile::exists(newBrains + QStringLiteral("/work_faiss_index_corvane/docs.sqlite")));
    EXPECT_TRUE(QFile::exists(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json")))
        << "the clashing file stays at the source, so the source folder stays too";
    EXPECT_FALSE(QFile::exists(oldBrains + QStringLiteral("/work_faiss_index_corvane/docs.sqlite")));
}

TEST_F(AppContainerMigrationTest, AFailedSaveLeavesTheBrainToBeMigratedAgain)
{
    writeFile(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json"));
    const BrainItemNew brain = addBrain(QStringLiteral("work"), oldBrains);
    available = 1; // move
    {
        // The connection lives only in this block, so it is gone before the migration writes. The
        // trigger refuses updates to brain records but not reads, so the files can be moved while
        // saving the new filePath fails.
        auto db = store->openConnection();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER no_update BEFORE UPDATE ON BrainItemNew "
                                            "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
    }
    run();
    // The failed brain is recorded as false and the completed flag stays unset, which is what lets
    // the next run take it up again.
    EXPECT_EQ(status().value(QStringLiteral("work")), QVariant(false));
    EXPECT_FALSE(defaults->boolValue(MigrationHub::completedKey));
    EXPECT_EQ(filePathOf(brain), oldBrains);

    {
        auto db = store->openConnection();
        ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER no_update")));
    }
    run();
    EXPECT_EQ(filePathOf(brain), newBrains) << "the next launch finds the files moved and re-points the brain";
    EXPECT_EQ(status().value(QStringLiteral("work")), QVariant(true));
    EXPECT_TRUE(defaults->boolValue(MigrationHub::completedKey));
}

TEST_F(AppContainerMigrationTest, BrainsThatCouldNotBeReadAreExaminedAgainNextLaunch)
{
    writeFile(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json"));
    const BrainItemNew brain = addBrain(QStringLiteral("work"), oldBrains);
    auto db = store->openConnection();
    ASSERT_TRUE(db);
    // Renaming the table makes the read itself fail. Had the rows been deleted instead, the run
    // would rightly see no brains, and the two outcomes could not be told apart.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE BrainItemNew RENAME TO BrainItemNewAway")));
    run();
    EXPECT_FALSE(defaults->boolValue(MigrationHub::completedKey)) << "a failed read is not a run with no brains";
    EXPECT_TRUE(status().isEmpty());

    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE BrainItemNewAway RENAME TO BrainItemNew")));
    run();
    EXPECT_EQ(filePathOf(brain), newBrains);
    EXPECT_TRUE(QFile::exists(newBrains + QStringLiteral("/work_faiss_index_corvane/index.json")));
    EXPECT_TRUE(defaults->boolValue(MigrationHub::completedKey));
}

TEST_F(AppContainerMigrationTest, AFolderLeftWithOnlyHiddenFilesIsKept)
{
    // Qt's default directory listing leaves out dot files, so a folder holding only .sync-state
    // looks empty to a plain check. Removing it on that basis would delete the user's file.
    moveIntoExistingIndex(
        { { QStringLiteral("index.json"), "moved" }, { QStringLiteral(".sync-state"), "the user's" } },
        { { QStringLiteral("docs.sqlite"), "already there" } });
    EXPECT_TRUE(QFile::exists(newBrains + QStringLiteral("/work_faiss_index_corvane/index.json")));
    EXPECT_FALSE(QFile::exists(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json")));
    QFile hidden(oldBrains + QStringLiteral("/work_faiss_index_corvane/.sync-state"));
    ASSERT_TRUE(hidden.open(QIODevice::ReadOnly)) << "a hidden file went with its folder";
    EXPECT_EQ(hidden.readAll(), "the user's");
    // A hidden file left at the source does not count as a failure, so the migration is still
    // marked complete.
    EXPECT_TRUE(defaults->boolValue(MigrationHub::completedKey));
}

// What a run writes to the debug log names no folder and no brain: both are the user's.
TEST_F(AppContainerMigrationTest, TheLogNamesNoFolderAndNoBrain)
{
    // Tracing is switched on for the whole process, so the earlier setting is kept and put back
    // once the text has been captured.
    const QString before = traceAllowed();
    applyTraceSwitch(QStringLiteral("on"));
    test::DebugLogRecorder log;
    writeFile(oldBrains + QStringLiteral("/Harbourplans_faiss_index_corvane/index.json"));
    writeFile(newBrains + QStringLiteral("/Harbourplans_faiss_index_corvane/docs.sqlite"));
    writeFile(oldBrains + QStringLiteral("/Blockedplans_faiss_index_corvane/index.json"));
    // A plain file sits where the index folder should go, which makes this brain fail.
    // Harbourplans meets a real folder and merges, and Cloudplans has iCloud in its path and is
    // left alone, so three different outcomes get logged.
    writeFile(newBrains + QStringLiteral("/Blockedplans_faiss_index_corvane"), "a file in the way");
    addBrain(QStringLiteral("Harbourplans"), oldBrains);
    addBrain(QStringLiteral("Blockedplans"), oldBrains);
    addBrain(QStringLiteral("Cloudplans"), dir.filePath(QStringLiteral("iCloud/brains")));
    available = 1; // move
    run();
    // The second run starts from what the first left behind, so messages written on a repeated
    // launch are searched as well.
    run();
    const std::string text = log.text();
    applyTraceSwitch(before);
    // These two messages must be present; otherwise an empty log would pass the search for
    // personal names below.
    EXPECT_NE(text.find("Some brains failed"), std::string::npos) << text;
    EXPECT_NE(text.find("Leaving iCloud brain"), std::string::npos) << text;
    for (const QString& personal : { dir.path(), QStringLiteral("Harbourplans"), QStringLiteral("Blockedplans"),
             QStringLiteral("Cloudplans"), QStringLiteral("Documents"), QStringLiteral("Support") }) {
        EXPECT_EQ(text.find(personal.toStdString()), std::string::npos) << personal.toStdString() << "\n" << text;
    }
}
