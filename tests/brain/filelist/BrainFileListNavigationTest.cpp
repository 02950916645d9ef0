/*
 * Walks a list through a folder tree and moves rows about in it, checking the list's trail of open
 * folders on one side and the stored tree on the other. Opening a folder swaps the list's array
 * for the folder's children, and going back along the trail restores an earlier listing. Moves and
 * removals change stored links between rows, so their results are read from a freshly loaded graph
 * and, where files were really indexed, from the vector store. Row positions belong to the listing
 * at hand and are looked up again after each step.
 */
#include "brain/filelist/FileListFixture.h"

#include "brain/BrainItemHub.h"
#include "index/vector/VectorStore.h"
#include "testing/AsyncTestSupport.h"

namespace corvane::filelisttest {
namespace {

using indexing::BrainFileType;

// Two groups of helpers that must not be confused: indexOf and paths read the list's current
// array, while stored, childrenOf and topLevel read the saved brain. After a change the two can
// differ until the list has loaded again.
class BrainFileListNavigationTest : public ::testing::Test, public FileListFixture
{
protected:
    /// /a holding /a/b (holding /a/b/deep.txt) and /a/top.txt, an empty processed folder, and a
    /// loose file that belongs inside /a/b.
    void storeTree()
    {
        using namespace brainfiletest;
        BrainFileGraph graph;
        const QUuid deep = fileRow(graph, QStringLiteral("/a/b/deep.txt"), brainfile::indexed);
        const QUuid inner = folder(graph, QStringLiteral("/a/b"), { deep });
        const QUuid a = folder(graph, QStringLiteral("/a"), { inner, fileRow(graph, QStringLiteral("/a/top.txt"), 0) });
        const QUuid empty = folder(graph, QStringLiteral("/empty"), {});
        // Marks the childless folder as fully processed, which is the case where opening it is
        // refused.
        graph.edit(empty).progressStatus = 1.0;
        // Its path lies below /a/b, yet the row is stored at the top level. A row's place in the
        // tree is a matter of links and not of its path.
        const QUuid loose = fileRow(graph, QStringLiteral("/a/b/loose.txt"), brainfile::indexed);
        storeFiles(graph, { a, empty, loose });
    }

    static int indexOf(const filelist::BrainFileListController& list, const QString& path)
    {
        const QList<BrainFiles>& rows = list.brainFilesArray.get();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).path == path) {
                return i;
            }
        }
        return -1;
    }

    // Takes the rows straight from the array, without the filtering by source, search or page that
    // the visible indexes apply.
    static QStringList paths(const filelist::BrainFileListController& list)
    {
        QStringList shown;
        for (const BrainFiles& row : list.brainFilesArray.get()) {
            shown.append(row.path.value_or(QString()));
        }
        return shown;
    }

    // Returns a copy of the first row with this path as the store holds it now, or nothing.
    // Callers that dereference the result at once need the row to be there.
    std::optional<BrainFiles> stored(const QString& path)
    {
        // The fetched list is held here: iterating the temporary result's value would dangle.
        const Result<QList<BrainFiles>> rows = main.viewContext().fetch<BrainFiles>();
        for (const BrainFiles& row : rows.value()) {
            if (row.path == path) {
                return row;
            }
        }
        return std::nullopt;
    }

    /// The paths of a stored folder's children.
    QStringList childrenOf(const QString& path)
    {
        // A missing folder and a folder without children both give an empty list. The names are
        // sorted, so callers compare contents and not order.
        const std::optional<BrainFiles> row = stored(path);
        if (!row) {
            return {};
        }
        QList<QUuid> roots;
        BrainFileGraph graph = BrainFileGraph::loadBrain(main.viewContext(), brain, roots).value();
        QStringList names = brainfiletest::childPaths(graph, row->objectId);
        names.sort();
        return names;
    }

    QStringList topLevel()
    {
        QList<QUuid> roots;
        // Loading fills roots with the ids of the top-level rows. These are the saved links,
        // whatever level the list is showing.
        BrainFileGraph graph = BrainFileGraph::loadBrain(main.viewContext(), brain, roots).value();
        QStringList names = brainfiletest::pathsOf(graph, roots);
        names.sort();
        return names;
    }
};

TEST_F(BrainFileListNavigationTest, FoldersOpenIntoATrailThatBreadcrumbsCutBack)
{
    storeTree();
    auto list = makeList({ BrainFileType::File, std::nullopt });
    const QStringList top = paths(*list);

    // The call takes both the row and its position: the row says what to open, the position is
    // remembered for the trail.
    list->navigateInside(list->brainFilesArray.get().at(indexOf(*list, QStringLiteral("/empty"))),
        indexOf(*list, QStringLiteral("/empty")));
    EXPECT_TRUE(list->isTopLevel()) << "an empty, processed folder does not open while nothing indexes";

    const int a = indexOf(*list, QStringLiteral("/a"));
    list->navigateInside(list->brainFilesArray.get().at(a), a);
    // Looked up in the listing of /a, which has replaced the top level. The trail's indexes are
    // thus each a position in a different listing: a at the top level, b inside /a.
    const int b = indexOf(*list, QStringLiteral("/a/b"));
    ASSERT_GE(b, 0);
    list->navigateInside(list->brainFilesArray.get().at(b), b);
    EXPECT_EQ(paths(*list), QStringList { QStringLiteral("/a/b/deep.txt") });
    EXPECT_EQ(list->previousBrainNameList.get(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(list->previousBrainArrayIndex(), (QList<int> { a, b }));

    // The trail has two entries, 0 and 1, so 2 and -1 are the nearest values on either side of it.
    list->backButtonTapped(2);
    list->backButtonTapped(-1);
    EXPECT_EQ(list->previousBrainNameList.get().size(), 2) << "indexes outside the trail change nothing";
    // The argument works as the number of entries to keep: 1 leaves a and shows its listing, 0
    // leaves none and shows the top level.
    list->backButtonTapped(1);
    EXPECT_EQ(list->previousBrainNameList.get(), QStringList { QStringLiteral("a") });
    EXPECT_EQ(indexOf(*list, QStringLiteral("/a/top.txt")) >= 0, true) << "the listing of /a shows again";
    list->backButtonTapped(0);
    EXPECT_TRUE(list->isTopLevel());
    EXPECT_EQ(paths(*list), top);
    EXPECT_TRUE(list->previousBrainArrayIndex().isEmpty());

    // A direct reload at the top level must give the same rows in the same order as the way back
    // did.
    list->loadBrainFilesDirectly();
    EXPECT_EQ(paths(*list), top);
}

TEST_F(BrainFileListNavigationTest, RowsReadAttributesByNameAndEmptyOutsideTheListing)
{
    storeTree();
    auto list = makeList({ BrainFileType::File, std::nullopt });
    const int loose = indexOf(*list, QStringLiteral("/a/b/loose.txt"));
    EXPECT_EQ(list->getSelectedBrainFilesArrayAttribute(QStringLiteral("type"), loose).toString(), brainfile::typeFile);
    EXPECT_TRUE(list->getSelectedBrainFilesArrayAttribute(QStringLiteral("isFile"), loose).toBool());
    // Tries the position before the first row and the one after the last. Both give a valid
    // variant holding an empty text, so callers need no check of their own.
    for (int outside : { -1, int(list->brainFilesArray.get().size()) }) {
        EXPECT_EQ(list->getSelectedBrainFilesArrayAttribute(QStringLiteral("type"), outside), QVariant(QString()));
    }
    EXPECT_EQ(list->getSelectedBrainFilesArrayAttribute(QStringLiteral("error"), loose), QVariant(QString()))
        << "a missing value reads as the empty text";
    EXPECT_EQ(vm->getSelectedAttribute(QStringLiteral("name")).toString(), QStringLiteral("Research"));
    // Three because the brain's own list holds the top level alone: /a, /empty and the loose file.
    EXPECT_EQ(vm->getSelectedAttribute(QStringLiteral("brainFiles")).value<QList<BrainFiles>>().size(), 3);
    // Unlike a row's attribute, an unknown name on the brain gives an invalid variant, as does any
    // name once no brain is selected.
    EXPECT_FALSE(vm->getSelectedAttribute(QStringLiteral("noSuchAttribute")).isValid());
    EXPECT_EQ(BrainViewModel::getSelectedbrainFilesAttribute(QStringLiteral("path"), *stored(QStringLiteral("/a")))
                  .toString(),
        QStringLiteral("/a"));
    vm->selectBrain(QUuid());
    EXPECT_FALSE(vm->getSelectedAttribute(QStringLiteral("name")).isValid());
}

TEST_F(BrainFileListNavigationTest, PreviewsShowAFilesProgressAndAFoldersShareOfIndexedFiles)
{
    using namespace brainfiletest;
    BrainFileGraph graph;
    const QUuid file = fileRow(graph, QStringLiteral("/f.txt"), 0);
    graph.edit(file).progressStatus = 0.4;
    const QUuid done = fileRow(graph, QStringLiteral("/done.txt"), brainfile::indexed);
    graph.edit(done).progressStatus = 1.0;
    // Three of four files are indexed and the last is being updated, so the folder shows 3 / 4 =
    // 0.75.
    const QUuid busy = folder(graph, QStringLiteral("/busy"),
        { fileRow(graph, QStringLiteral("/busy/1"), brainfile::indexed),
            fileRow(graph, QStringLiteral("/busy/2"), brainfile::indexed),
            fileRow(graph, QStringLiteral("/busy/3"), brainfile::indexed),
            fileRow(graph, QStringLiteral("/busy/4"), brainfile::updatedIndex) });
    // One of two files is indexed, yet the folder is expected to show 1.0 and not 0.5: its other
    // file is in state 0, not under way as in the busy folder.
    const QUuid calm = folder(graph, QStringLiteral("/calm"),
        { fileRow(graph, QStringLiteral("/calm/1"), brainfile::indexed),
            fileRow(graph, QStringLiteral("/calm/2"), 0) });
    storeFiles(graph, { file, done, busy, calm });
    auto list = makeList({ BrainFileType::File, std::nullopt });
    // Preview models are looked up by the row's id as upper-case text without braces, so the key
    // has to be built in just this form.
    const auto idOf = [&](const QString& path) {
        return list->brainFilesArray.get().at(indexOf(*list, path)).id->toString(QUuid::WithoutBraces).toUpper();
    };

    filelist::BrainFilesPreviewViewModel* fileModel = list->getFilePreviewModel(idOf(QStringLiteral("/f.txt")));
    filelist::BrainFilesPreviewViewModel* busyModel = list->getFilePreviewModel(idOf(QStringLiteral("/busy")));
    filelist::BrainFilesPreviewViewModel* calmModel = list->getFilePreviewModel(idOf(QStringLiteral("/calm")));
    ASSERT_TRUE(fileModel && busyModel && calmModel);
    EXPECT_EQ(list->getFilePreviewModel(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()), nullptr);
    EXPECT_EQ(list->getFilePreviewModel(idOf(QStringLiteral("/f.txt"))), fileModel) << "made once, then cached";
    // The models get their values in later turns. Exact comparison works here, as 0.4 is passed on
    // unchanged and 0.75 has an exact binary form.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        return fileModel->progressReal.get() == 0.4 && busyModel->progressReal.get() == 0.75
            && calmModel->progressReal.get() == 1.0;
    }));
    fileModel->updateProgress(0.7);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return fileModel->progressReal.get() == 0.7; }));

    // Makes the models still missing for the listed rows. Three exist already and the fourth row,
    // /done.txt, gets its own, which makes four and not seven.
    list->setPreviewModelFiles();
    EXPECT_EQ(list->brainFilesPreviewViewModels().size(), 4);
    filelist::BrainFilesPreviewViewModel* doneModel = list->getFilePreviewModel(idOf(QStringLiteral("/done.txt")));
    ASSERT_NE(doneModel, nullptr);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return doneModel->progressReal.get() == 1.0; }));
}

// Indexes real files so that chunks exist, then takes plan.txt out of its folder and back in.
// Links between rows may change; the path, the state and the number of chunks may not.
TEST_F(BrainFileListNavigationTest, MovingOutAndInChangesOnlyWhereTheRowSits)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    indexingtest::writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n");
    indexingtest::writeFile(docs + QStringLiteral("/todo.txt"), "Ship the sync.\n");
    ASSERT_EQ(async_test::awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
    const auto chunkCount = [&] {
        VectorStore::Options options;
        options.preference = model;
        auto store
            = VectorStore::open(*BrainItemHub::indexFolder(*vm->selectedBrain.get(), brainsDirectory()), options);
        return store->documents().size();
    };
    const qsizetype chunks = chunkCount();
    ASSERT_GT(chunks, 0);
    const QString plan = docs + QStringLiteral("/plan.txt");
    auto list = makeList({ BrainFileType::File, std::nullopt });
    list->openFolder(0);
    const int planIndex = indexOf(*list, plan);
    ASSERT_GE(planIndex, 0);
    const auto menuHas = [&](int index, const QString& label) {
        for (const filelist::FileMenuItem& item : list->contextMenuItems(index)) {
            if (item.label == label) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(menuHas(planIndex, QStringLiteral("Move out of folder")));
    for (const filelist::FileMenuItem& item : list->contextMenuItems(planIndex)) {
        if (item.label == QStringLiteral("Move out of folder")) {
            item.action();
        }
    }
    EXPECT_TRUE(list->isTopLevel()) << "the top level shows after a move";
    EXPECT_EQ(topLevel(), (QStringList { docs, plan }));
    EXPECT_EQ(childrenOf(docs), QStringList { docs + QStringLiteral("/todo.txt") });
    // A top-level row has no parent. Clearing this field goes together with dropping the row from
    // the folder's children, which is checked just above.
    EXPECT_FALSE(stored(plan)->parentId.has_value());
    EXPECT_EQ(stored(plan)->isLoaded, brainfile::indexed) << "a moved file keeps its state";
    EXPECT_EQ(stored(docs + QStringLiteral("/todo.txt"))->isLoaded, brainfile::indexed)
        << "the file left behind is not marked as deleted";
    EXPECT_EQ(chunkCount(), chunks) << "the chunks stay with the moved file";

    // The position from inside the folder no longer applies, as the list now shows the top level.
    const int loose = indexOf(*list, plan);
    ASSERT_TRUE(menuHas(loose, QStringLiteral("Move into folder")));
    EXPECT_TRUE(list->isMoveInPossible(plan));
    EXPECT_FALSE(list->isMoveInPossible(docs)) << "a row's own path is not inside it";
    // No target is passed: the folder is found from the row's path, which still begins with the
    // path of docs after the move out.
    list->moveIn(list->brainFilesArray.get().at(loose));
    EXPECT_EQ(topLevel(), QStringList { docs });
    EXPECT_EQ(childrenOf(docs), (QStringList { plan, docs + QStringLiteral("/todo.txt") }));
    // The parent is recorded by the folder's id field and not by its objectId.
    EXPECT_EQ(stored(plan)->parentId, stored(docs)->id);
    EXPECT_EQ(stored(plan)->isLoaded, brainfile::indexed);
    EXPECT_EQ(chunkCount(), chunks);
}

TEST_F(BrainFileListNavigationTest, ARowTakenOffItsLevelAndHeldNowhereElseLeavesWithItsChunks)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    indexingtest::writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n");
    ASSERT_EQ(async_test::awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
    auto list = makeList({ BrainFileType::File, std::nullopt });
    list->openFolder(0);
    // The level meant is the open folder, not the top of the brain. As no other folder holds the
    // file, taking it off this level leaves it without a place, so its row and its chunks are
    // removed.
    list->removeFromRoot(list->brainFilesArray.get().at(0));
    ASSERT_TRUE(removalEnded());
    EXPECT_TRUE(list->isTopLevel());
    // The folder stays although it is now empty.
    EXPECT_EQ(storedPaths(), QStringList { docs });
    VectorStore::Options options;
    options.preference = model;
    auto store = VectorStore::open(*BrainItemHub::indexFolder(*vm->selectedBrain.get(), brainsDirectory()), options);
    EXPECT_EQ(store->documents().size(), 0);
}

} // namespace
} // namespace corvane::filelisttest
