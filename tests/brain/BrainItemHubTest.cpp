/*
 * Exercises how brain records are saved, listed, looked up and removed, against two real stores in
 * a temporary folder. A test saves brains into the main store, after which each carries a folder
 * name, and may add chat threads to the second store and index files on disk. Removal then has to
 * clear all three places, and the checks read the stores and folders back themselves instead of
 * relying on the returned result. Threads are tied to a brain by its name here and folders by the
 * stored folder name, so the cases lean on names that differ by case, punctuation or script.
 */
#include "brain/BrainItemHub.h"
#include "brain/indexing/FilePathHub.h"
#include "foundation/Sqlite.h"
#include "store/BrainRecords.h"
#include "store/ObjectStore.h"
#include "store/Predicate.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane::brain_item_hub_test {

class BrainItemHubTest : public ::testing::Test
{
protected:
    QString brainsDirectory() const { return dir.filePath(QStringLiteral("brains")); }

    BrainItemNew saved(const QString& name)
    {
        // The record handed back is the same one that went through the save, so callers can read
        // the folder name and identifiers it holds afterwards. A failed save is recorded but the
        // test goes on.
        BrainItemNew brain
            = BrainItemHub::getNewBrain(name, { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") });
        EXPECT_TRUE(BrainItemHub::saveBrain(brain, main.viewContext()).ok());
        return brain;
    }

    void makeIndexFolder(const BrainItemNew& brain)
    {
        // Dereferenced without a check, so the brain must already have a folder name; records that
        // came through a save do.
        const QString folder = *BrainItemHub::indexFolder(brain, brainsDirectory());
        // A fatal assertion leaves this helper alone; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile marker(folder + QStringLiteral("/index.json"));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }

    void addThread(const std::optional<QString>& selectedBrain)
    {
        // The thread gets a brain name and no brain id, so a removal can match it by name alone.
        BrainMessages thread;
        thread.selectedBrain = selectedBrain;
        chat.viewContext().insert(thread);
        ASSERT_TRUE(chat.viewContext().save().ok());
    }

    /// Threads per brain name, counted in the store (nothing: threads without a brain).
    int threadsOf(const std::optional<QString>& name)
    {
        // No name and an empty name are different questions: `std::nullopt` asks for rows whose
        // column is null, while `QString()` is a present value and asks for equality with it.
        const Predicate predicate = name ? Predicate::equals(QStringLiteral("selectedBrain"), *name)
                                         : Predicate::isNull(QStringLiteral("selectedBrain"));
        return *chat.viewContext().count<BrainMessages>(predicate);
    }

    QTemporaryDir dir;
    // Members are built in declaration order and destroyed in reverse, so the temporary folder
    // exists before either store opens its file there and outlasts both.
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    ObjectStore chat { StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, dir.path() };
};

TEST_F(BrainItemHubTest, ListHidesPlaceholdersKeepsTheLatestPerNameAndSortsByCodePoint)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Row
    {
        std::optional<QString> name;
        int daysAgo;
    };
    // `Work` and `work` count as one name and the second is a day newer, so it survives. The
    // placeholder, the `xAuto` name, the missing name and the empty one are to be hidden, which
    // leaves six of the eleven rows.
    const Row rows[] = { { QStringLiteral("Work"), 1 }, { QStringLiteral("work"), 0 },
        { QStringLiteral("Change me"), 0 }, { QStringLiteral("xAuto Notes"), 0 }, { std::nullopt, 0 }, { QString(), 0 },
        { QStringLiteral("beta"), 0 }, { QStringLiteral("Alpha"), 0 }, { QStringLiteral("alpha2"), 0 },
        { QStringLiteral("Zed"), 0 }, { QStringLiteral("apple"), 0 } };
    for (const Row& row : rows) {
        BrainItemNew brain;
        brain.name = row.name;
        brain.lastUpdatedDate = now.addDays(-row.daysAgo);
        main.viewContext().insert(brain);
    }
    ASSERT_TRUE(main.viewContext().save().ok());
    auto listed = BrainItemHub::getBrainItems(main.viewContext());
    ASSERT_TRUE(listed.ok());
    QStringList names;
    for (const BrainItemNew& brain : *listed) {
        // Relies on the listing having dropped rows without a name; a missing one here would be
        // dereferenced.
        names.append(*brain.name);
    }
    // Code point order puts capitals first, so `Zed` comes before `alpha2`. Among the lower-case
    // names, `alpha2` precedes `apple` because `l` sorts before `p`.
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Alpha"), QStringLiteral("Zed"), QStringLiteral("alpha2"),
            QStringLiteral("apple"), QStringLiteral("beta"), QStringLiteral("work") }));
}

TEST_F(BrainItemHubTest, NamesThatReduceAlikeGetTheirOwnIndexFolders)
{
    const BrainItemNew first = saved(QStringLiteral("My Notes (2024)"));
    // Case, spaces and brackets are dropped. `MyNotes 2024` reduces to the same text, so the
    // second save must settle on another folder name.
    EXPECT_EQ(first.safeName, QStringLiteral("mynotes2024"));
    const BrainItemNew second = saved(QStringLiteral("MyNotes 2024"));
    const BrainItemNew cyrillic = saved(QStringLiteral("Заметки"));
    const BrainItemNew greek = saved(QStringLiteral("Σημειώσεις"));
    QSet<QString> folders;
    for (const BrainItemNew& brain : { first, second, cyrillic, greek }) {
        ASSERT_TRUE(brain.safeName.has_value() && !brain.safeName->isEmpty());
        // Lower-cased before it goes into the set, so two folder names that differ by case alone
        // would count as one and the size would fall below four.
        folders.insert(brain.safeName->toLower());
    }
    EXPECT_EQ(folders.size(), 4);

    makeIndexFolder(first);
    makeIndexFolder(second);
    // With both folders on disk, removing the second brain must not reach the first through the
    // name they share once reduced.
    ASSERT_TRUE(BrainItemHub::removeBrain(second, main.viewContext(), chat.viewContext(), brainsDirectory()).ok());
    EXPECT_TRUE(QFile::exists(*BrainItemHub::indexFolder(first, brainsDirectory()) + QStringLiteral("/index.json")));
    EXPECT_FALSE(QDir(*BrainItemHub::indexFolder(second, brainsDirectory())).exists());
}

TEST_F(BrainItemHubTest, RemovalDeletesOnlyTheBrainsOwnThreadsFilesAndRecord)
{
    BrainItemNew work = saved(QStringLiteral("Work"));
    BrainItemNew nameless = BrainItemHub::getNewBrain(QString(), { QStringLiteral("OpenAI"), QStringLiteral("m") });
    ASSERT_TRUE(BrainItemHub::saveBrain(nameless, main.viewContext()).ok());
    BrainFiles file;
    file.path = QStringLiteral("/notes/a.txt");
    main.viewContext().insert(file);
    // Linking the file to the brain is what lets the removal take it along; the count of file rows
    // at the end checks that.
    main.viewContext().setRelated(relationships::brainFiles, work.objectId, QList<QUuid> { file.objectId });
    ASSERT_TRUE(main.viewContext().save().ok());
    addThread(QStringLiteral("Work"));
    addThread(QStringLiteral("work"));
    addThread(QString());
    addThread(std::nullopt);

    // The nameless brain goes first, while four threads exist, one of them with an empty brain
    // name. Matching by plain equality would take that thread, and the count would be three.
    ASSERT_TRUE(BrainItemHub::removeBrain(nameless, main.viewContext(), chat.viewContext(), brainsDirectory()).ok());
    EXPECT_EQ(*chat.viewContext().count<BrainMessages>(), 4) << "a nameless brain owns no thread";

    ASSERT_TRUE(BrainItemHub::removeBrain(work, main.viewContext(), chat.viewContext(), brainsDirectory()).ok());
    EXPECT_EQ(threadsOf(QStringLiteral("Work")), 0);
    // Thread names are matched by case, unlike the listing, which merges names that differ in case
    // alone.
    EXPECT_EQ(threadsOf(QStringLiteral("work")), 1);
    EXPECT_EQ(threadsOf(QString()), 1);
    EXPECT_EQ(threadsOf(std::nullopt), 1);
    EXPECT_EQ(*main.viewContext().count<BrainFiles>(), 0);
    EXPECT_EQ(*main.viewContext().count<BrainItemNew>(), 0);
}

TEST_F(BrainItemHubTest, NewBrainDefaultsAndLookupByUpperCaseId)
{
    const BrainItemNew brain = saved(QStringLiteral("Research"));
    EXPECT_EQ(brain.contextToken, 2867);
    EXPECT_EQ(brain.systemHeadline->size(), 824);
    EXPECT_EQ(brain.model, QStringLiteral("text-embedding-3-small"));
    const QString id = brain.brainId->toString(QUuid::WithoutBraces).toUpper();
    auto found = BrainItemHub::getBrainItem(main.viewContext(), id);
    ASSERT_TRUE(found.ok() && found->has_value());
    EXPECT_EQ((*found)->name, QStringLiteral("Research"));
    // The id is compared as upper-case text: the lower-case spelling still gives a good result,
    // but with no brain in it.
    EXPECT_FALSE(BrainItemHub::getBrainItem(main.viewContext(), id.toLower())->has_value());
}

TEST_F(BrainItemHubTest, AMigratedBrainGetsItsFolderNameThroughTheSameCollisionRule)
{
    const BrainItemNew work = saved(QStringLiteral("Work"));
    // A record from an older store: a name but no folder name yet.
    BrainItemNew older;
    older.name = QStringLiteral("work!");
    main.viewContext().insert(older);
    ASSERT_TRUE(main.viewContext().save().ok());

    // Called directly, without a save, to show that the stamp itself looks at the folder names in
    // use. `work!` reduces to `work`, which is taken, so the name gets a suffix after an
    // underscore.
    ASSERT_TRUE(stampBrainForSave(older, main.viewContext()).ok());
    ASSERT_TRUE(older.safeName.has_value());
    EXPECT_NE(older.safeName->toLower(), work.safeName->toLower());
    EXPECT_TRUE(older.safeName->startsWith(QStringLiteral("work_")));
}

TEST_F(BrainItemHubTest, RemovalFindsTheFoldersTheIndexingPipelineMade)
{
    // The pipeline names a brain's folder and progress file from the name it is given; a record
    // saved before names were lower-cased still carries its capitals.
    const FilePathHub paths({ dir.path(), {}, {} });
    // The rest of the case compares paths from two sources, which means something only when both
    // start from the same directory.
    ASSERT_EQ(paths.getBrainsDirectory(), brainsDirectory());
    BrainItemNew fresh = saved(QStringLiteral("Notes"));
    BrainItemNew older = BrainItemHub::getNewBrain(QStringLiteral("Old Plans"), { QStringLiteral("OpenAI"), {} });
    // Set by hand before the save, as a record that already has a folder name. Reducing the
    // brain's name again would give a lower-case one and lose the folder on disk.
    older.safeName = QStringLiteral("OldPlans");
    ASSERT_TRUE(BrainItemHub::saveBrain(older, main.viewContext()).ok());
    EXPECT_EQ(older.safeName, QStringLiteral("OldPlans")) << "a stored folder name is never rewritten";

    for (const BrainItemNew& brain : { fresh, older }) {
        const QString folder = paths.getFaissIndexCorvanePath(*brain.safeName);
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(BrainItemHub::indexFolder(brain, brainsDirectory()), folder);
        QFile progress(paths.getProgressPath(*brain.safeName));
        ASSERT_TRUE(progress.open(QIODevice::WriteOnly));
        // Closed before the removal, since some platforms refuse to delete a file that is still
        // open.
        progress.close();
        ASSERT_TRUE(BrainItemHub::removeBrain(brain, main.viewContext(), chat.viewContext(), brainsDirectory()).ok());
        EXPECT_FALSE(QDir(folder).exists()) << brain.safeName->toStdString();
        EXPECT_FALSE(QFile::exists(progress.fileName())) << brain.safeName->toStdString();
    }
    // Both turns have removed a brain by now, so whatever is left in the directory was missed by a
    // removal.
    EXPECT_TRUE(QDir(brainsDirectory()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(BrainItemHubTest, ARemovalTheBrainStoreRefusesKeepsTheBrainsThreadsAndIndex)
{
    BrainItemNew work = saved(QStringLiteral("Work"));
    makeIndexFolder(work);
    addThread(QStringLiteral("Work"));
    {
        // As a full disk or a lock held by another program would: the brain's removal is refused.
        sqlite::Database raw = sqlite::Database::open(main.filePath()).value();
        // `RAISE(ABORT)` makes the delete statement fail with an error while the rest of the
        // database works as usual. The raw connection closes with this block, before the removal
        // is tried.
        ASSERT_TRUE(raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"BrainItemNew\" BEGIN "
                                            "SELECT RAISE(ABORT, 'refused'); END"))
                        .ok());
    }
    EXPECT_FALSE(BrainItemHub::removeBrain(work, main.viewContext(), chat.viewContext(), brainsDirectory()).ok());
    EXPECT_EQ(*main.viewContext().count<BrainItemNew>(), 1);
    // Together with the checks around it, this pins that threads and index may not be lost when
    // deleting the brain's own record fails.
    EXPECT_EQ(threadsOf(QStringLiteral("Work")), 1) << "the brain that stays keeps its conversations";
    EXPECT_TRUE(QFile::exists(*BrainItemHub::indexFolder(work, brainsDirectory()) + QStringLiteral("/index.json")));
}

} // namespace corvane::brain_item_hub_test
