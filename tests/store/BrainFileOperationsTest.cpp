/*
 * Checks how file records are grouped under folders and brains, and the helpers that filter,
 * classify or decode such records. The store tests insert records, set an owner's members with
 * setBrainFilesWithBatching, save, and read the relationship back by objectId. A missing set and
 * an empty set are different states throughout. The remaining tests need no store and work on
 * plain values.
 */
#include "StoreTestSupport.h"

#include "store/BrainFileOperations.h"

using namespace corvane;
using namespace corvane::storetest;

namespace store_brain_file_operations_test {

// Builds a file record in memory; nothing is stored until it is inserted. Tests that need a folder
// clear isFile or set a type. The id given here is what parentId refers to, while relationships
// use objectId, so the two must not be mixed up.
BrainFiles fileAt(std::optional<QString> path)
{
    BrainFiles f;
    f.id = QUuid::createUuid();
    f.path = std::move(path);
    f.isFile = true;
    return f;
}

QStringList pathsOf(const QList<BrainFiles>& files)
{
    QStringList out;
    for (const BrainFiles& f : files) {
        out.append(f.path.value_or(QStringLiteral("<none>")));
    }
    return out;
}

class BrainFileOperationsTest : public MainStoreFixture
{
protected:
    void SetUp() override
    {
        MainStoreFixture::SetUp();
        openMain();
    }
    StoreContext& ctx() { return store->viewContext(); }

    // Takes the list by value and returns it after inserting, so callers go on with the very
    // records that were inserted. It does not save; the caller does that.
    QList<BrainFiles> insertAll(QList<BrainFiles> files)
    {
        for (BrainFiles& f : files) {
            ctx().insert(f);
        }
        return files;
    }
};

} // namespace store_brain_file_operations_test

using namespace store_brain_file_operations_test;

TEST_F(BrainFileOperationsTest, FileCountOfALocalFolderCountsOnlyRecordsBelowItsPath)
{
    BrainFiles folder = fileAt(QStringLiteral("/a"));
    folder.isFile = false;
    ctx().insert(folder);
    // Of these only /a/x and /a/y lie below "/a", which gives the count of 2. The second record at
    // "/a" has the folder's own path but is another record, and "Main" and "/b" lie outside.
    auto members = insertAll({ fileAt(QStringLiteral("/a/x")), fileAt(QStringLiteral("/a/y")),
        fileAt(QStringLiteral("/b")), fileAt(QStringLiteral("/a")), fileAt(QStringLiteral("Main")) });
    members.append(folder); // the folder itself is never counted nor kept
    setBrainFilesWithBatching(folder, members, ctx());
    ASSERT_TRUE(ctx().save());

    ASSERT_TRUE(updateFileCount(folder, ctx()));
    // The count is saved and fetched again, so the check is on the stored record and not just on
    // the local folder object.
    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(ctx().fetchObject<BrainFiles>(folder.objectId)->value().fileCount, 2);
    auto set = ctx().relatedIds(relationships::folderFiles, folder.objectId);
    // Two levels are tested: the first says that the read succeeded, the second that the folder
    // has a set at all.
    ASSERT_TRUE(set && *set);
    EXPECT_FALSE((*set)->contains(folder.objectId));
}

TEST_F(BrainFileOperationsTest, FileCountOfAnIntegrationFolderCountsChildrenByParentId)
{
    BrainFiles folder = fileAt(QStringLiteral("notion-root"));
    // The integrations type switches counting from paths to parents. The child counts although its
    // path lies elsewhere, because its parentId is the folder's id. The grandchild does not,
    // although its path begins with the folder's, because its parent is another id. The result is
    // 1.
    folder.type = brainfilekind::integrations;
    ctx().insert(folder);
    BrainFiles child = fileAt(QStringLiteral("elsewhere/1"));
    child.parentId = folder.id;
    BrainFiles grandchild = fileAt(QStringLiteral("notion-root/below"));
    grandchild.parentId = QUuid::createUuid();
    auto members = insertAll({ child, grandchild });
    setBrainFilesWithBatching(folder, members, ctx());
    ASSERT_TRUE(ctx().save());
    ASSERT_TRUE(updateFileCount(folder, ctx()));
    EXPECT_EQ(folder.fileCount, 1);

    BrainFiles lonely = fileAt(QStringLiteral("/c"));
    // The odd starting value shows that the count was left alone: a recount treating the missing
    // set as empty would give 0. The call still reports success.
    lonely.fileCount = 7;
    ctx().insert(lonely);
    ASSERT_TRUE(ctx().save());
    ASSERT_TRUE(updateFileCount(lonely, ctx()));
    EXPECT_EQ(lonely.fileCount, 7) << "a folder without a set keeps its count";
}

TEST_F(BrainFileOperationsTest, BatchReplacementSwapsTheSetAndTellsNoSetFromAnEmptyOne)
{
    BrainFiles folder = fileAt(QStringLiteral("/big"));
    ctx().insert(folder);
    QList<BrainFiles> first;
    QList<BrainFiles> second;
    for (int i = 0; i < 1200; ++i) {
        first.append(fileAt(QStringLiteral("/big/a%1").arg(i)));
        second.append(fileAt(QStringLiteral("/big/b%1").arg(i)));
    }
    first = insertAll(first);
    // The second set is cut to 501 records, so replacing 1200 members also has to shrink the set.
    // Leftovers of the first set would show in the comparison of paths.
    second = insertAll(second.mid(0, 501));
    ASSERT_TRUE(ctx().save());
    // The read succeeds but finds no set, since none has been assigned to this folder yet.
    EXPECT_EQ(ctx().relatedIds(relationships::folderFiles, folder.objectId).value(), std::nullopt);

    setBrainFilesWithBatching(folder, first, ctx());
    ASSERT_TRUE(ctx().save());
    EXPECT_EQ(ctx().relatedIds(relationships::folderFiles, folder.objectId)->value().size(), 1200);

    setBrainFilesWithBatching(folder, second, ctx());
    ASSERT_TRUE(ctx().save());
    auto replaced = ctx().related<BrainFiles>(relationships::folderFiles, folder.objectId);
    ASSERT_TRUE(replaced && *replaced);
    EXPECT_EQ(pathsOf(**replaced), pathsOf(second)) << "members keep the order they were given";

    // The folder is filtered out of its own members, which leaves nothing to store. The owner must
    // still be marked as having a set.
    setBrainFilesWithBatching(folder, { folder }, ctx());
    ASSERT_TRUE(ctx().save());
    auto empty = ctx().relatedIds(relationships::folderFiles, folder.objectId);
    ASSERT_TRUE(empty && *empty) << "a list holding only the folder leaves an empty set, not none";
    EXPECT_TRUE((*empty)->isEmpty());
    // The count is 1 folder + 1200 first members + 501 second members = 1702, so members dropped
    // from a set stay as records. A failed count becomes -1 and cannot match.
    EXPECT_EQ(ctx().count<BrainFiles>().valueOr(-1), 1 + 1200 + 501) << "replacing a set deletes no record";
}

// Deletion has to clear the relationship as well as the record; otherwise the brain would list an
// id with no file behind it. The last check reads the inverse relationship, from the remaining
// file back to its brain, to show that it was not disturbed.
TEST_F(BrainFileOperationsTest, DeletingARecordTakesItOutOfEverySet)
{
    BrainItemNew brain;
    ctx().insert(brain);
    auto files = insertAll({ fileAt(QStringLiteral("/1")), fileAt(QStringLiteral("/2")) });
    setBrainFilesWithBatching(brain, files, ctx());
    ASSERT_TRUE(ctx().save());
    ASSERT_TRUE(store->deleteObject(files[0]));
    EXPECT_EQ(ctx().relatedIds(relationships::brainFiles, brain.objectId)->value(), QList<QUuid> { files[1].objectId });
    EXPECT_EQ(
        ctx().relatedIds(relationships::brainFileBrains, files[1].objectId)->value(), QList<QUuid> { brain.objectId });
}

// Only the exact text "Main" is dropped. The lower-case "main" and a record with no path are kept,
// in their given order, and a missing set gives the same empty list as an empty one.
TEST(BrainFileListTest, SetToListDropsTheMainPlaceholderOnly)
{
    EXPECT_TRUE(nsSetToBrainfiles(std::nullopt).isEmpty());
    EXPECT_TRUE(nsSetToBrainfiles(QList<BrainFiles> {}).isEmpty());
    const QList<BrainFiles> set { fileAt(QStringLiteral("Main")), fileAt(std::nullopt), fileAt(QStringLiteral("/a")),
        fileAt(QStringLiteral("main")) };
    EXPECT_EQ(pathsOf(nsSetToBrainfiles(set)), texts({ "<none>", "/a", "main" }));
}

TEST(BrainFileListTest, IntegrationItemsAreRecognisedByLinkPathOrType)
{
    struct Case
    {
        const char* name;
        BrainFiles record;
        bool expected;
    };
    // Starts from a default record and applies one change, so that each row tests a single sign of
    // an integration by itself.
    auto with = [](auto change) {
        BrainFiles f;
        change(f);
        return f;
    };
    const std::vector<Case> cases = {
        { "linked integration", with([](BrainFiles& f) { f.externalIntegration = QUuid::createUuid(); }), true },
        { "drive link", with([](BrainFiles& f) { f.path = QStringLiteral("https://drive.google.com/file/d/1"); }),
            true },
        { "notion page", with([](BrainFiles& f) { f.path = QStringLiteral("https://www.notion.so/page-1"); }), true },
        { "notes item", with([](BrainFiles& f) { f.path = QStringLiteral("x-coredata://ABC/ICNote/p1"); }), true },
        { "notes id not at the start", with([](BrainFiles& f) { f.path = QStringLiteral("/x-coredata://ABC"); }),
            false },
        { "integration type", with([](BrainFiles& f) { f.type = QStringLiteral("integrations"); }), true },
        { "local file", with([](BrainFiles& f) { f.path = QStringLiteral("/home/me/notes.txt"); }), false },
        { "nothing set", BrainFiles {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isFromExternalIntegration(c.record), c.expected);
    }
}

TEST(BrainFileListTest, SelectedListReadsOnlyListsOfTexts)
{
    ExternalIntegration integration;
    EXPECT_TRUE(integration.selectedListArray().isEmpty());
    integration.setSelectedListArray({ QStringLiteral("a"), QStringLiteral("b") });
    EXPECT_EQ(integration.selectedListArray(), texts({ "a", "b" }));
    // One element that is not a text rejects the whole list: the result is empty, not "a" and "c".
    // A JSON object is rejected in the same way.
    integration.selectedList = QByteArray(R"(["a", 2, "c"])");
    EXPECT_TRUE(integration.selectedListArray().isEmpty());
    integration.selectedList = QByteArray(R"({"a": "b"})");
    EXPECT_TRUE(integration.selectedListArray().isEmpty());
}

TEST(ModelPreferenceCodecTest, DecodesOnlyWhatItEncodes)
{
    const ModelPreference pref { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-large") };
    EXPECT_EQ(ModelPreference::fromJson(pref.toJson()), pref);
    EXPECT_TRUE(pref.isOpenAI());
    // Both fields must be present and be texts. A missing model, a numeric provider and text that
    // is not JSON each give no preference, not one that is partly filled.
    EXPECT_EQ(ModelPreference::fromJson("{\"provider\": \"Ollama\"}"), std::nullopt);
    EXPECT_EQ(ModelPreference::fromJson("{\"provider\": 1, \"model\": \"m\"}"), std::nullopt);
    EXPECT_EQ(ModelPreference::fromJson("not json"), std::nullopt);
}

TEST_F(BrainFileOperationsTest, SetsAndRecordsReadForManyOwnersAtOnceAgreeWithOneAtATime)
{
    // More owners than one statement binds, so the reads cross that boundary.
    const qsizetype owners = StoreContext::idsPerStatement + 20;
    QList<BrainFiles> folders;
    for (qsizetype i = 0; i < owners; ++i) {
        BrainFiles folder = fileAt(QStringLiteral("/f%1").arg(i));
        folder.isFile = false;
        folders.append(folder);
    }
    folders = insertAll(folders);
    const QList<BrainFiles> members
        = insertAll({ fileAt(QStringLiteral("/m1")), fileAt(QStringLiteral("/m2")), fileAt(QStringLiteral("/m3")) });
    // Every third folder has no set, every third an empty one, the rest the members in turning order.
    for (qsizetype i = 0; i < owners; ++i) {
        if (i % 3 == 1) {
            setBrainFilesWithBatching(folders[i], { folders[i] }, ctx());
        } else if (i % 3 == 2) {
            QList<BrainFiles> turned = members;
            // The start moves on with each folder that has members: i = 2 rotates by 0, i = 5 by 1
            // (m2, m3, m1), i = 8 by 2 (m3, m1, m2), and i = 11 by 0 again. A read that returned
            // members in a fixed order would fail for some folders.
            std::rotate(turned.begin(), turned.begin() + int((i / 3) % 3), turned.end());
            setBrainFilesWithBatching(folders[i], turned, ctx());
        }
    }
    ASSERT_TRUE(ctx().save());

    QList<QUuid> keys;
    for (const BrainFiles& folder : std::as_const(folders)) {
        keys.append(folder.objectId);
    }
    // An id that no record has is asked for as well. It must be absent from both results, not
    // appear with an empty value.
    const QUuid missing = QUuid::createUuid();
    keys.append(missing);
    const auto sets = ctx().relatedIdsOfAll(relationships::folderFiles, keys);
    ASSERT_TRUE(sets);
    const auto records = ctx().fetchObjects<BrainFiles>(keys);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), owners) << "only records that exist come back";
    EXPECT_FALSE(sets->contains(missing));
    for (const BrainFiles& folder : std::as_const(folders)) {
        const std::optional<QList<QUuid>> one = ctx().relatedIds(relationships::folderFiles, folder.objectId).value();
        // An empty set is present under its key with an empty list, while a folder without a set
        // has no key. The single read makes the same distinction with its optional, so the two can
        // be compared folder by folder.
        EXPECT_EQ(sets->contains(folder.objectId), one.has_value()) << folder.path->toStdString();
        if (one) {
            EXPECT_EQ(sets->value(folder.objectId), *one) << "members in the order they were added";
        }
        EXPECT_EQ(records->value(folder.objectId).path, folder.path);
    }
}
