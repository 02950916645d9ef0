/*
 * Drives the file list controller of a brain through its public calls and compares what it shows
 * with what the store holds. A typical test builds a graph of rows in memory, writes it with
 * storeFiles, makes a list for one source scope and then clicks, filters, searches, deletes or
 * re-indexes through that list. Banners, figures and the selected brain live in the shared view
 * model vm, so a list's effects are read back from there as well as from the list. Some work ends
 * later than the call that starts it: tests process events or wait for removalEnded before they
 * read rows, chunks or counts.
 */
#include "brain/filelist/FileListFixture.h"

#include "brain/BrainItemHub.h"
#include "index/vector/VectorStore.h"
#include "testing/AsyncTestSupport.h"

#include <QCoreApplication>
#include <QDir>

namespace corvane::filelisttest {
namespace {

using filelist::FilterBrainFileStatus;
using filelist::SourceScope;
using indexing::BrainFileType;

// Row positions run through all the helpers here: visibleIndexes yields them, indexOf finds them,
// and calls such as click, deleteFile and contextMenuItems take them. A position is valid for the
// current brainFilesArray alone, so tests look it up again after opening a folder or changing the
// tab.
class BrainFileListControllerTest : public ::testing::Test, public FileListFixture
{
protected:
    /// A brain with every kind of row: local files in each state (one inside a folder), web
    /// pages, and the pages of one Notion integration.
    void storeMixedBrain()
    {
        // Eight rows end up at the top level: four files, the folder /docs/deep, two web pages and
        // one Notion page. Several tests rest on these numbers, so a row added here changes their
        // expected counts.
        BrainFileGraph graph;
        QList<QUuid> roots;
        roots << fileRow(graph, QStringLiteral("/docs/indexed.pdf"), brainfile::indexed)
              << fileRow(graph, QStringLiteral("/docs/processing.txt"), brainfile::updatedIndex)
              << fileRow(graph, QStringLiteral("/docs/failed.txt"), 4)
              << fileRow(graph, QStringLiteral("/docs/unsupported.xyz"), 3);
        // The nested file is not added to the roots: it hangs below its folder alone. That makes
        // it the row that tells a listing of the top level from a listing at every depth.
        const QUuid nested = fileRow(graph, QStringLiteral("/docs/deep/nested.md"), brainfile::indexed);
        roots << brainfiletest::folder(graph, QStringLiteral("/docs/deep"), { nested });
        roots << fileRow(graph, QStringLiteral("https://example.com/a"), brainfile::indexed, brainfile::typeWebURL)
              << fileRow(graph, QStringLiteral("https://example.com/b"), 0, brainfile::typeWebURL);
        // Must come before the Notion page below, since that row stores the record id this call
        // returns.
        notionRecord = integration(QStringLiteral("notion"), notionId);
        roots << fileRow(graph, QStringLiteral("https://notion.so/page"), brainfile::indexed,
            brainfile::typeIntegrations, notionRecord);
        storeFiles(graph, roots);
    }

    // Gives the paths in display order. The array can hold rows of other sources too, so the rows
    // are reached through visibleIndexes, which leaves out what the scope, the search and the page
    // size hide.
    QStringList shownPaths(const filelist::BrainFileListController& list)
    {
        QStringList paths;
        for (int index : list.visibleIndexes()) {
            // A row may have no path; it then counts as an empty text, so it still shows up in a
            // comparison instead of vanishing from it.
            paths.append(list.brainFilesArray.get().at(index).path.value_or(QString()));
        }
        return paths;
    }

    // Searches the whole array, including rows the list does not show, and returns the first match
    // or -1. Callers that go on to use the result as an index need the row to exist.
    int indexOf(const filelist::BrainFileListController& list, const QString& path)
    {
        const QList<BrainFiles>& rows = list.brainFilesArray.get();
        for (int i = 0; i < rows.size(); ++i) {
            // The path is optional, and an empty optional never equals a text, so rows without a
            // path are passed over.
            if (rows.at(i).path == path) {
                return i;
            }
        }
        return -1;
    }

    // Banners pile up in the view model in the order they were raised, and reading them here does
    // not clear them. A test with two refusals therefore sees both messages.
    QStringList bannerMessages()
    {
        QStringList messages;
        for (const LumenoErrorItem& item : vm->errorListView.get()) {
            messages.append(item.message);
        }
        return messages;
    }

    /// Waits until the brain controller has counted the list's source; its figures then show.
    bool waitForFigures(const filelist::BrainFileListController& list)
    {
        // A scope may have no key in the statistics cache. The function then returns false at once
        // instead of waiting for an entry that cannot be looked up.
        const std::optional<QString> key
            = vm->sourceFigures().sourceMetadataCacheKey(list.scope().kind, list.scope().externalIntegrationID);
        return key && async_test::processEventsUntil([&] {
            return vm->sourceFigures().sourceStatisticsCache.get().contains(*key);
        });
    }

    // The integration's own id, by which a list's scope names it. It differs from notionRecord,
    // the id of the stored record, which the rows refer to and by which the record is fetched.
    // Mixing the two up gives an empty list.
    QUuid notionId = QUuid::createUuid();
    // Stays a null id until storeMixedBrain has run.
    QUuid notionRecord;
};

// Each source is checked twice, before and after the background count, against the same expected
// figures. Counting the listed rows and counting the store must therefore agree.
TEST_F(BrainFileListControllerTest, EachSourceShowsItsOwnRowsCountsAndTabs)
{
    storeMixedBrain();
    struct Case
    {
        const char* name;
        SourceScope scope;
        QStringList shown;
        filelist::SourceStatistics statistics;
    };
    // The figures count files at every depth and no folders. For the local source the total of 5
    // is the four top-level files plus nested.md, and the 2 after it are indexed.pdf and
    // nested.md. The shown paths also number five, but there the fifth is the folder itself.
    const QList<Case> cases {
        { "local files", { BrainFileType::File, std::nullopt },
            { QStringLiteral("/docs/indexed.pdf"), QStringLiteral("/docs/processing.txt"),
                QStringLiteral("/docs/failed.txt"), QStringLiteral("/docs/unsupported.xyz"),
                QStringLiteral("/docs/deep") },
            { 5, 2, 1, 1, 1 } },
        { "web pages", { BrainFileType::WebURL, std::nullopt },
            { QStringLiteral("https://example.com/a"), QStringLiteral("https://example.com/b") }, { 2, 1, 0, 1, 0 } },
        { "one integration", { BrainFileType::Integrations, notionId }, { QStringLiteral("https://notion.so/page") },
            { 1, 1, 0, 0, 0 } },
        { "another integration's id", { BrainFileType::Integrations, QUuid::createUuid() }, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list per case, so no filter, search or selection carries over. The last case asks
        // for a random integration id: the brain does hold an integration page, yet the list must
        // stay empty.
        auto list = makeList(c.scope);
        EXPECT_EQ(shownPaths(*list), c.shown);
        // Before the count off the GUI thread arrives, the figures are those of the rows listed.
        EXPECT_EQ(list->statistics.get(), c.statistics) << "before the count";
        ASSERT_TRUE(waitForFigures(*list));
        EXPECT_EQ(list->statistics.get(), c.statistics);
        // Each badge counts exactly what its tab lists.
        for (FilterBrainFileStatus status : filelist::allFilterStatuses()) {
            if (status != FilterBrainFileStatus::allFiles) {
                // Both sides come from the list, so this holds for any brain stored here. The tab
                // for all files is left out because it carries no badge, which is checked after
                // the loop.
                EXPECT_EQ(list->badgeCount(status), int(list->filesFor(status).size()));
            }
        }
        EXPECT_FALSE(list->badgeCount(FilterBrainFileStatus::allFiles).has_value());
    }

    auto local = makeList({ BrainFileType::File, std::nullopt });
    local->chooseFilter(FilterBrainFileStatus::indexed);
    EXPECT_EQ(local->currentFilter.get(), FilterBrainFileStatus::indexed);
    // All eight top-level rows are still there, web and Notion pages included. The array is not
    // cut down to the source; only the visible indexes are. One round of events then brings the
    // tab's rows.
    EXPECT_EQ(local->brainFilesArray.get().size(), 8) << "the rows follow a turn later: still the whole top level";
    QCoreApplication::processEvents();
    EXPECT_EQ(shownPaths(*local),
        (QStringList { QStringLiteral("/docs/indexed.pdf"), QStringLiteral("/docs/deep/nested.md") }))
        << "a tab lists the source's files at every depth";

    // The capitals show that the search ignores case. It takes effect without processing events,
    // unlike the change of tab above.
    local->searchText.set(QStringLiteral("NESTED"));
    EXPECT_EQ(shownPaths(*local), QStringList { QStringLiteral("/docs/deep/nested.md") });
    local->searchText.set(QStringLiteral("   "));
    EXPECT_EQ(shownPaths(*local).size(), 2) << "a blank search hides nothing";
}

// The web source has no row at the top level, since both pages lie below /clips, one of them two
// folders deep. The list then shows the source's pages from every depth. The local source does
// have top-level rows and keeps its folders closed.
TEST_F(BrainFileListControllerTest, ASourceWhoseRowsLieInsideFoldersListsThemAndLeavesTheBrainsListAlone)
{
    BrainFileGraph graph;
    QList<QUuid> roots;
    const QUuid saved
        = fileRow(graph, QStringLiteral("https://example.com/saved"), brainfile::indexed, brainfile::typeWebURL);
    const QUuid deeper = fileRow(graph, QStringLiteral("https://example.com/deeper"), 0, brainfile::typeWebURL);
    const QUuid inner = brainfiletest::folder(graph, QStringLiteral("/clips/inner"), { deeper });
    roots << fileRow(graph, QStringLiteral("/docs/plan.pdf"), brainfile::indexed)
          << brainfiletest::folder(graph, QStringLiteral("/clips"), { saved, inner });
    storeFiles(graph, roots);
    // Compares rows by object id, which makes the check one of identity and order and leaves the
    // rows' contents aside.
    const auto keysOf = [](const QList<BrainFiles>& rows) {
        QList<QUuid> keys;
        for (const BrainFiles& row : rows) {
            keys.append(row.objectId);
        }
        return keys;
    };
    // Taken before the first list exists. The web list has to gather nested rows for itself, and
    // writing them into the view model's top-level rows would change what other users of that
    // array see.
    const QList<QUuid> controllerRows = keysOf(vm->topLevelRows().brainFilesArray.get());

    auto web = makeList({ BrainFileType::WebURL, std::nullopt });
    QStringList nestedPages = shownPaths(*web);
    // Sorted because the order in which folders are walked is not what this test fixes.
    nestedPages.sort();
    EXPECT_EQ(nestedPages,
        (QStringList { QStringLiteral("https://example.com/deeper"), QStringLiteral("https://example.com/saved") }));
    // A source with rows of its own at the top keeps its top level.
    auto local = makeList({ BrainFileType::File, std::nullopt });
    EXPECT_EQ(shownPaths(*local), (QStringList { QStringLiteral("/docs/plan.pdf"), QStringLiteral("/clips") }));
    EXPECT_EQ(keysOf(vm->topLevelRows().brainFilesArray.get()), controllerRows);
}

// With 120 rows the count goes 50, 100, 120: the third page would reach 150 and is cut to the row
// count. A further call leaves it at 120, so asking again at the end of the list does no harm.
TEST_F(BrainFileListControllerTest, PagesGrowByFiftyUpToTheRowCount)
{
    BrainFileGraph graph;
    QList<QUuid> roots;
    for (int i = 0; i < 120; ++i) {
        roots << fileRow(graph, QStringLiteral("/many/%1.txt").arg(i), brainfile::indexed);
    }
    storeFiles(graph, roots);
    auto list = makeList({ BrainFileType::File, std::nullopt });
    EXPECT_EQ(list->shownCount(), 50);
    EXPECT_EQ(list->visibleIndexes().size(), 50);
    list->loadNextPage();
    EXPECT_EQ(list->shownCount(), 100);
    list->loadNextPage();
    EXPECT_EQ(list->shownCount(), 120);
    list->loadNextPage();
    EXPECT_EQ(list->displayedItemCount.get(), 120) << "never past the row count";
}

// Covers two guards on bulk removal: select all ticks just the visible rows, and the disconnect
// checks each ticked id against the list's source before removing it.
TEST_F(BrainFileListControllerTest, SelectAllAndDisconnectSelectedStayWithinTheSourceShown)
{
    storeMixedBrain();
    ConnectedSource webSource;
    webSource.brainFileType = BrainFileType::WebURL;
    auto pages = makeList({ BrainFileType::WebURL, std::nullopt }, webSource);
    pages->searchText.set(QStringLiteral("/a"));
    pages->pressSelectAll();
    ASSERT_EQ(pages->selectedFileIDs.get().size(), 1) << "only the row the search leaves visible";
    EXPECT_EQ(pages->selectAll(), filelist::SelectAllState::all);
    pages->searchText.set(QString());
    // The tick outlives the search that led to it. With both pages visible again one of two is
    // ticked, so the state falls from all to some.
    EXPECT_EQ(pages->selectAll(), filelist::SelectAllState::some);
    // From the state some, a press completes the selection instead of clearing it, which gives the
    // two ticks expected below.
    pages->pressSelectAll();
    QSet<QUuid> ticked = pages->selectedFileIDs.get();
    ASSERT_EQ(ticked.size(), 2);

    // A tick that names a row of another source (a stale or forged id) never reaches it.
    const Result<QList<BrainFiles>> all = main.viewContext().fetch<BrainFiles>();
    for (const BrainFiles& row : all.value()) {
        if (row.path == u"/docs/indexed.pdf") {
            // Ticks use the row's id field, not its objectId. The id is optional and must be
            // present for the rows stored here, as it is dereferenced.
            ticked.insert(*row.id);
        }
    }
    pages->disconnectSelectedFiles(ticked);
    // The removal goes on after the call returns. Store, selection and lock are read after its
    // end, or they could still show the state before it.
    ASSERT_TRUE(removalEnded());
    EXPECT_TRUE(bannerMessages().isEmpty()) << bannerMessages().join(u'|').toStdString();
    EXPECT_FALSE(storedPaths().contains(QStringLiteral("https://example.com/a")));
    EXPECT_FALSE(storedPaths().contains(QStringLiteral("https://example.com/b")));
    EXPECT_TRUE(storedPaths().contains(QStringLiteral("/docs/indexed.pdf")));
    EXPECT_TRUE(storedPaths().contains(QStringLiteral("/docs/deep/nested.md")));
    EXPECT_TRUE(storedPaths().contains(QStringLiteral("https://notion.so/page")));
    // The removed ids must leave the selection as well, and the indexing lock must be free again,
    // or the next run or removal would be refused.
    EXPECT_TRUE(pages->selectedFileIDs.get().isEmpty());
    EXPECT_FALSE(hub->isAcquired());

    // Nothing of this source left to match: a banner says so and nothing changes.
    const QStringList before = storedPaths();
    // The same three ids again: the two pages are gone from the store, and the third belongs to
    // the local source. None matches, so the call ends in a banner and no removal.
    pages->disconnectSelectedFiles(ticked);
    EXPECT_EQ(bannerMessages(), QStringList { filelist::BrainFileListController::nothingSelectedMessage });
    EXPECT_EQ(storedPaths(), before);
}

// Removals take the same lock as indexing. While someone else holds it, both ways of removing, the
// whole source and a single file, must be refused before any row is touched.
TEST_F(BrainFileListControllerTest, ARefusedLockGivesABannerAndRemovesNothingThenTheRetryWorks)
{
    storeMixedBrain();
    ConnectedSource local;
    auto list = makeList({ BrainFileType::File, std::nullopt }, local);
    const QStringList before = storedPaths();
    {
        // The inner block bounds the life of this lease. It goes away at the closing brace, and
        // the retry further down relies on the lock being free by then.
        Result<IndexingLease> held
            = hub->acquireLock(QStringLiteral("other"), QStringLiteral("Other"), model.model, model.provider);
        ASSERT_TRUE(held.ok());
        list->disconnectSource();
        EXPECT_EQ(bannerMessages(), QStringList { BrainViewModel::lockHeldMessage });
        EXPECT_EQ(storedPaths(), before);
        list->deleteFile(indexOf(*list, QStringLiteral("/docs/failed.txt")));
        EXPECT_EQ(storedPaths(), before);
        // One banner from disconnectSource and one from deleteFile: the second refusal adds its
        // own item.
        EXPECT_EQ(bannerMessages().size(), 2);
        // The lock shows in the menu too: the last entry, which is Delete when the brain is idle,
        // becomes a disabled notice, so a user sees the reason before trying.
        const QList<filelist::FileMenuItem> menu = list->contextMenuItems(0);
        EXPECT_EQ(menu.last().label, QStringLiteral("Brain indexing in-progress"));
        EXPECT_FALSE(menu.last().enabled);
        EXPECT_TRUE(hub->isAcquired()) << "the other holder keeps its lock";
    }
    // The same list object is used for the retry, so a refusal must not leave it in a state that
    // blocks later removals.
    list->disconnectSource();
    ASSERT_TRUE(removalEnded());
    EXPECT_EQ(storedPaths(),
        (QStringList { QStringLiteral("https://example.com/a"), QStringLiteral("https://example.com/b"),
            QStringLiteral("https://notion.so/page") }))
        << "local files at every depth go; web pages and integrations stay";
    EXPECT_FALSE(hub->isAcquired());
}

// For an integration the source is more than its pages: a stored record stands for the connection.
// Both must go, while the web pages of the brain stay.
TEST_F(BrainFileListControllerTest, DisconnectingAnIntegrationTakesItsRecordToo)
{
    storeMixedBrain();
    ConnectedSource source;
    source.brainFileType = BrainFileType::Integrations;
    auto list = makeList({ BrainFileType::Integrations, notionId }, source);
    list->disconnectSource();
    ASSERT_TRUE(removalEnded());
    EXPECT_FALSE(storedPaths().contains(QStringLiteral("https://notion.so/page")));
    EXPECT_TRUE(storedPaths().contains(QStringLiteral("https://example.com/a")));
    // Looked up by the record id, not by notionId. The outer result reports whether the fetch
    // worked; the optional inside it is empty once the record is gone.
    EXPECT_FALSE(main.viewContext().fetchObject<ExternalIntegration>(notionRecord)->has_value());
}

// Uses real files and a real indexing run, because rows made with fileRow put nothing in the
// vector store. One file sits a folder deeper, so the removal has to walk down the tree to find
// its chunks.
TEST_F(BrainFileListControllerTest, ADisconnectedFolderLeavesNoChunks)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    indexingtest::writeFile(
        docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n\nThe roadmap covers search.\n");
    indexingtest::writeFile(docs + QStringLiteral("/deep/old.txt"), "Old notes about the archive.\n");
    ASSERT_EQ(async_test::awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
    // Opens the store anew at each call, with the same model preference, so the count comes from
    // what the brain's index folder holds at that moment.
    const auto chunkCount = [&] {
        VectorStore::Options options;
        options.preference = model;
        auto store
            = VectorStore::open(*BrainItemHub::indexFolder(*vm->selectedBrain.get(), brainsDirectory()), options);
        return store->documents().size();
    };
    // Without this check an index that was empty from the start would satisfy the zero expected at
    // the end.
    ASSERT_GT(chunkCount(), 0);
    ConnectedSource local;
    auto list = makeList({ BrainFileType::File, std::nullopt }, local);
    ASSERT_EQ(list->brainFilesArray.get().size(), 1) << "the folder is the one top-level row";
    list->disconnectSource();
    ASSERT_TRUE(removalEnded());
    EXPECT_EQ(chunkCount(), 0) << "every file below the folder left the index";
    EXPECT_TRUE(storedPaths().isEmpty());
    EXPECT_TRUE(list->brainFilesArray.get().isEmpty());
}

// Deleted from inside its folder, a file leaves the brain with its chunks while its neighbour and
// the folder stay, and the list stays in the folder without the row.
TEST_F(BrainFileListControllerTest, AFileDeletedInsideItsFolderLeavesNoChunksAndTheFolderStaysOpen)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    indexingtest::writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes about the roadmap.\n");
    indexingtest::writeFile(docs + QStringLiteral("/todo.txt"), "Ship the sync before the archive moves.\n");
    ASSERT_EQ(async_test::awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
    // Joins the text of all stored chunks, read from a newly opened store. A count alone could not
    // show which of the two files lost its chunks.
    const auto chunkTexts = [&] {
        VectorStore::Options options;
        options.preference = model;
        auto store
            = VectorStore::open(*BrainItemHub::indexFolder(*vm->selectedBrain.get(), brainsDirectory()), options);
        QStringList texts;
        for (const auto& document : store->documents()) {
            texts.append(document.text());
        }
        return texts.join(u'\n');
    };
    ASSERT_TRUE(chunkTexts().contains(QStringLiteral("roadmap")));
    ConnectedSource local;
    auto list = makeList({ BrainFileType::File, std::nullopt }, local);
    ASSERT_EQ(list->brainFilesArray.get().size(), 1);
    // The folder is the one top-level row, hence position 0. Opening it replaces the array with
    // the folder's children, so the position of plan.txt is looked up afterwards.
    list->doubleClick(0);
    ASSERT_FALSE(list->isTopLevel());
    const int plan = indexOf(*list, QDir(docs).filePath(QStringLiteral("plan.txt")));
    ASSERT_GE(plan, 0);
    const QList<filelist::FileMenuItem> menu = list->contextMenuItems(plan);
    ASSERT_FALSE(menu.isEmpty());
    ASSERT_EQ(menu.last().label, QStringLiteral("Delete"));
    ASSERT_TRUE(menu.last().enabled);
    // Runs the entry's own action instead of calling deleteFile, which also checks that the menu
    // is bound to the right row.
    menu.last().action();
    ASSERT_TRUE(removalEnded());
    // The end of the removal and the refresh of the open folder need not fall in the same turn, so
    // the listing is waited for.
    EXPECT_TRUE(async_test::processEventsUntil([&] {
        return shownPaths(*list) == QStringList { QDir(docs).filePath(QStringLiteral("todo.txt")) };
    })) << shownPaths(*list).join(u',').toStdString();
    EXPECT_FALSE(list->isTopLevel()) << "the user is still in the folder";
    EXPECT_FALSE(chunkTexts().contains(QStringLiteral("roadmap"))) << "no chunk of the deleted file is left";
    EXPECT_TRUE(chunkTexts().contains(QStringLiteral("archive"))) << "its neighbour keeps its chunks";
    EXPECT_EQ(storedPaths(), (QStringList { docs, QDir(docs).filePath(QStringLiteral("todo.txt")) }));
}

// Starts a run from inside a folder. The position passed to indexNow belongs to the folder's
// listing, and the list goes back to the top level during the call, so that position must not be
// used afterwards.
TEST_F(BrainFileListControllerTest, IndexNowIndexesTheRowAgainFromInsideAFolder)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    indexingtest::writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n");
    indexingtest::writeFile(docs + QStringLiteral("/todo.txt"), "Ship the sync.\n");
    ASSERT_EQ(async_test::awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
    // Reads the state from the store by file name, bypassing the list, which has left the folder
    // by the time of the last checks. A missing row gives -1.
    const auto stateOf = [&](const QString& name) {
        const Result<QList<BrainFiles>> rows = main.viewContext().fetch<BrainFiles>();
        for (const BrainFiles& row : rows.value()) {
            if (row.path == docs + name) {
                return int(row.isLoaded);
            }
        }
        return -1;
    };
    ASSERT_EQ(stateOf(QStringLiteral("/plan.txt")), brainfile::indexed);
    auto list = makeList({ BrainFileType::File, std::nullopt });
    list->openFolder(0);
    ASSERT_FALSE(list->isTopLevel());
    const int plan = indexOf(*list, docs + QStringLiteral("/plan.txt"));
    ASSERT_GE(plan, 0);
    list->indexNow(plan);
    EXPECT_TRUE(list->isTopLevel()) << "the list returns to the top level first";
    // Checked before events are processed again, as the flag drops once the run has ended. The
    // wait below then watches for that drop.
    EXPECT_TRUE(vm->isLoading.get()) << "a run started";
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !vm->isLoading.get(); }));
    EXPECT_EQ(stateOf(QStringLiteral("/plan.txt")), brainfile::indexed) << "the run took the file up again";
    EXPECT_EQ(stateOf(QStringLiteral("/todo.txt")), brainfile::indexed);
    // A finished run may report itself, so banners are allowed as long as they are of the success
    // type. No banner at all passes too.
    for (const LumenoErrorItem& banner : vm->errorListView.get()) {
        EXPECT_EQ(banner.type, LumenoErrorType::success) << banner.message.toStdString();
    }
    EXPECT_FALSE(hub->isAcquired());
}

// Labels are compared in order, since other tests pick entries by position: index 2 is the entry
// that opens or shows the row, and the last one is Delete.
TEST_F(BrainFileListControllerTest, TheMenuOffersWhatTheRowAndPlaceAllow)
{
    storeMixedBrain();
    auto local = makeList({ BrainFileType::File, std::nullopt });
    const auto labels = [](const QList<filelist::FileMenuItem>& items) {
        QStringList texts;
        for (const filelist::FileMenuItem& item : items) {
            texts.append(item.label);
        }
        return texts;
    };
    const int file = indexOf(*local, QStringLiteral("/docs/indexed.pdf"));
    const int folder = indexOf(*local, QStringLiteral("/docs/deep"));
    EXPECT_EQ(labels(local->contextMenuItems(file)),
        (QStringList { QStringLiteral("Index now"), QStringLiteral("Copy path"), QStringLiteral("Show in File Manager"),
            QStringLiteral("Enable auto-sync"), QStringLiteral("Delete") }));
    EXPECT_EQ(labels(local->contextMenuItems(folder)).mid(0, 2),
        (QStringList { QStringLiteral("Index now"), QStringLiteral("Open") }));
    // The array holds eight rows, so 99 lies outside it; the result is an empty menu, not an entry
    // for a missing row.
    EXPECT_TRUE(local->contextMenuItems(99).isEmpty());

    // Flips the flag and saves it. The label is read through a new lookup of the position, and a
    // second list made from the same brain shows that the change reached the store.
    local->toggleAutoSync(file);
    EXPECT_EQ(labels(local->contextMenuItems(indexOf(*local, QStringLiteral("/docs/indexed.pdf")))).at(3),
        QStringLiteral("Disable auto-sync"));
    auto reread = makeList({ BrainFileType::File, std::nullopt });
    EXPECT_TRUE(reread->brainFilesArray.get().at(indexOf(*reread, QStringLiteral("/docs/indexed.pdf"))).canSync)
        << "the switch is saved";

    local->doubleClick(indexOf(*local, QStringLiteral("/docs/deep")));
    EXPECT_FALSE(local->isTopLevel());
    EXPECT_FALSE(local->showsDisconnectButton());
    EXPECT_EQ(labels(local->contextMenuItems(0)),
        (QStringList { QStringLiteral("Index now"), QStringLiteral("Copy path"), QStringLiteral("Show in File Manager"),
            QStringLiteral("Move out of folder"), QStringLiteral("Delete") }))
        << "inside a folder: no auto-sync, but Delete as at the top level";
    local->copyPath(0);
    EXPECT_EQ(copied, QStringList { QStringLiteral("/docs/deep/nested.md") });
    local->openFile(0);
    EXPECT_EQ(revealed.size(), 1);
    EXPECT_TRUE(opened.isEmpty()) << "a local file is only shown in its folder, never opened";

    filelist::BrainFileListServices storeEdition = listServices();
    // The edition is a flag of the services handed to the controller, so this list is built
    // directly instead of through makeList. At the top level its menu has four entries, where the
    // one above has five.
    storeEdition.storeEdition = true;
    filelist::BrainFileListController store(storeEdition, { BrainFileType::File, std::nullopt });
    EXPECT_EQ(labels(store.contextMenuItems(indexOf(store, QStringLiteral("/docs/indexed.pdf")))),
        (QStringList { QStringLiteral("Index now"), QStringLiteral("Copy path"), QStringLiteral("Show in File Manager"),
            QStringLiteral("Delete") }))
        << "the store edition offers no auto-sync";

    auto pages = makeList({ BrainFileType::WebURL, std::nullopt });
    // The entry at index 2 depends on the kind of source: a file manager for local files, a
    // browser address for web pages, and the integration's own name for its pages.
    EXPECT_EQ(labels(pages->contextMenuItems(indexOf(*pages, QStringLiteral("https://example.com/a")))).at(2),
        QStringLiteral("Open URL"));
    auto notion = makeList({ BrainFileType::Integrations, notionId });
    EXPECT_EQ(labels(notion->contextMenuItems(indexOf(*notion, QStringLiteral("https://notion.so/page")))).at(2),
        QStringLiteral("Open in Notion"));
}

// A tab flattens the tree, so a file clicked there has lost its folders. The click works them out
// and puts their names in the view model as a trail.
TEST_F(BrainFileListControllerTest, AFileReachedThroughATabTellsTheFoldersAboveIt)
{
    storeMixedBrain();
    auto local = makeList({ BrainFileType::File, std::nullopt });
    local->chooseFilter(FilterBrainFileStatus::indexed);
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        return shownPaths(*local)
            == QStringList { QStringLiteral("/docs/indexed.pdf"), QStringLiteral("/docs/deep/nested.md") };
    }));
    // Given a value first so that the emptying is visible: a new trail must drop the history of
    // the one before.
    vm->filteredNavigationHistory.set({ QStringLiteral("earlier") });

    local->click(indexOf(*local, QStringLiteral("/docs/deep/nested.md")));
    // The trail is made of stored folders, not of path parts. /docs/deep/nested.md gives just
    // deep, because the brain holds no folder row for /docs.
    EXPECT_EQ(vm->filteredNavigationPath.get(), QStringList { QStringLiteral("deep") });
    EXPECT_TRUE(vm->filteredNavigationHistory.get().isEmpty());
    local->click(indexOf(*local, QStringLiteral("/docs/indexed.pdf")));
    EXPECT_TRUE(vm->filteredNavigationPath.get().isEmpty()) << "a top-level file has no folder above it";

    // A folder is no file of the tree: the trail stays as it was.
    vm->filteredNavigationPath.set({ QStringLiteral("kept") });
    // The tab lists files alone, so the folder has to be reached through the full listing, which
    // arrives in a later turn.
    local->chooseFilter(FilterBrainFileStatus::allFiles);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return indexOf(*local, QStringLiteral("/docs/deep")) >= 0; }));
    local->click(indexOf(*local, QStringLiteral("/docs/deep")));
    EXPECT_EQ(vm->filteredNavigationPath.get(), QStringList { QStringLiteral("kept") });
}

// Calls the view model directly with a graph that is never stored. The stored tree runs main, /a,
// /a/b, file, and the names wanted are a and b.
TEST_F(BrainFileListControllerTest, TheTrailSkipsTheMainPlaceholderAndSurvivesCycles)
{
    BrainFileGraph graph;
    const QUuid file = fileRow(graph, QStringLiteral("/a/b/c.txt"), brainfile::indexed);
    // The trailing slash is deliberate input: the name taken from this path must still be b, not
    // an empty text.
    const QUuid inner = brainfiletest::folder(graph, QStringLiteral("/a/b/"), { file });
    const QUuid outer = brainfiletest::folder(graph, QStringLiteral("/a"), { inner });
    // A children set that names an ancestor, as old stores hold.
    graph.setChildren(inner, QList<QUuid> { outer, file });
    // Hides the fixture member of the same name for the rest of this test. With the link above, /a
    // and /a/b contain each other, so a walk down from here has to remember where it has been in
    // order to end.
    const QUuid main = brainfiletest::folder(graph, brainfile::mainPath, { outer });

    vm->setFilteredNavigationForFile(graph, { main }, graph.row(file));
    EXPECT_EQ(vm->filteredNavigationPath.get(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
}

TEST_F(BrainFileListControllerTest, AppleNotesRowsSayUnavailable)
{
    const QUuid notesId = QUuid::createUuid();
    const QUuid record = integration(QStringLiteral("appleNotes"), notesId);
    BrainFileGraph graph;
    storeFiles(
        graph, { fileRow(graph, QStringLiteral("x-coredata://note/1"), 1, brainfile::typeIntegrations, record) });
    auto notes = makeList({ BrainFileType::Integrations, notesId });
    // Index 2 is the entry that opens the page for other sources. Here it stays in place but is
    // disabled, so the positions of the other entries do not shift.
    const filelist::FileMenuItem open = notes->contextMenuItems(0).at(2);
    EXPECT_EQ(open.label, QStringLiteral("Open in Apple Notes (unavailable)"));
    EXPECT_FALSE(open.enabled);
}

TEST_F(BrainFileListControllerTest, IndexNowNeedsARowIdAndAnUnsharedBrain)
{
    BrainFileGraph graph;
    const QUuid withoutId = fileRow(graph, QStringLiteral("/docs/a.txt"), 0);
    // The row keeps its objectId, so it can be stored and listed; it lacks just the id by which a
    // run would be told what to index.
    graph.edit(withoutId).id.reset();
    storeFiles(graph, { withoutId });
    auto list = makeList({ BrainFileType::File, std::nullopt });
    list->indexNow(0);
    EXPECT_EQ(bannerMessages(), QStringList { filelist::BrainFileListController::noIdMessage });
    EXPECT_FALSE(vm->isLoading.get()) << "no run started";

    // Changes a copy and selects it without saving. The row still has no id, so both reasons to
    // refuse apply, and the message about the shared brain is the last one reported.
    BrainItemNew shared = *vm->selectedBrain.get();
    shared.sharedByOther = true;
    vm->selectedBrain.set(shared);
    list->indexNow(0);
    EXPECT_EQ(bannerMessages().last(), filelist::BrainFileListController::sharedBrainMessage);
    EXPECT_EQ(vm->errorListView.get().last().type, LumenoErrorType::warning);
}

// Clicks twice on rows that report a problem, to check that a banner is tied to its row and not
// raised again. Rows with nothing to report must leave the banners alone.
TEST_F(BrainFileListControllerTest, ClickBannersAreKeyedByRowAndTheSpeechWindowOpens)
{
    BrainFileGraph graph;
    const QUuid child = fileRow(graph, QStringLiteral("/f/inner.txt"), 0);
    const QUuid top = brainfiletest::folder(graph, QStringLiteral("/f"), { child });
    graph.edit(top).isLoaded = 0;
    const QUuid failed = fileRow(graph, QStringLiteral("/x/broken.pdf"), 4);
    graph.edit(failed).error = QStringLiteral("Parser failed");
    const QUuid fine = fileRow(graph, QStringLiteral("/x/fine.pdf"), brainfile::indexed);
    const QUuid media = fileRow(graph, QStringLiteral("/x/talk.mp3"), 14);
    storeFiles(graph, { top, failed, fine, media });
    auto list = makeList({ BrainFileType::File, std::nullopt });

    list->click(indexOf(*list, QStringLiteral("/f")));
    list->click(indexOf(*list, QStringLiteral("/f")));
    EXPECT_EQ(bannerMessages(), QStringList { QStringLiteral("This file is not indexed, please re-index this file") });
    list->click(indexOf(*list, QStringLiteral("/x/broken.pdf")));
    list->click(indexOf(*list, QStringLiteral("/x/broken.pdf")));
    EXPECT_EQ(bannerMessages().count(QStringLiteral("Parser failed")), 1) << "one banner per file, not per click";
    list->click(indexOf(*list, QStringLiteral("/x/fine.pdf")));
    // Still the two banners from the folder and the broken file: an indexed file adds none.
    EXPECT_EQ(bannerMessages().size(), 2);
    list->click(indexOf(*list, QStringLiteral("/x/talk.mp3")));
    EXPECT_EQ(audioWindowOpened, 1);

    list->doubleClick(indexOf(*list, QStringLiteral("/f")));
    // Cleared after the folder is open, so that whatever is found below comes from
    // updateErrorMessage.
    vm->errorListView.set({});
    BrainFiles inner = list->brainFilesArray.get().at(0);
    // Turns a copy of the file row into a folder row that is not indexed. At the top level such a
    // row raises a banner, as /f did above; inside a folder it must not.
    inner.isFile = false;
    list->updateErrorMessage(inner);
    EXPECT_TRUE(bannerMessages().isEmpty()) << "only top-level folders report";
}

TEST_F(BrainFileListControllerTest, TheTabStaysAppliedAfterARemoval)
{
    storeMixedBrain();
    auto list = makeList({ BrainFileType::File, std::nullopt });
    list->chooseFilter(FilterBrainFileStatus::indexed);
    QCoreApplication::processEvents();
    ASSERT_EQ(list->brainFilesArray.get().size(), 2);
    list->deleteFile(indexOf(*list, QStringLiteral("/docs/indexed.pdf")));
    ASSERT_TRUE(removalEnded());
    EXPECT_EQ(shownPaths(*list), QStringList { QStringLiteral("/docs/deep/nested.md") });
    // The total falls from 5 to 4 when the new count arrives, which is later than the end of the
    // removal.
    EXPECT_EQ(list->currentFilter.get(), FilterBrainFileStatus::indexed);
    // The removal's save has the source counted again.
    EXPECT_TRUE(async_test::processEventsUntil([&] { return list->statistics.get().total == 4; }));
}

TEST_F(BrainFileListControllerTest, SortingOrdersByWhenRowsWereAdded)
{
    BrainFileGraph graph;
    const QDateTime base = QDateTime::currentDateTimeUtc().addDays(-3);
    QList<QUuid> roots;
    // Stored in the order 2, 0, 1, so the order of storing matches neither direction. The base
    // lies three days back, which keeps the newest row, base plus two days, in the past.
    for (int day : { 2, 0, 1 }) {
        roots << fileRow(graph, QStringLiteral("/d/%1.txt").arg(day), 1);
        graph.edit(roots.last()).createdTime = base.addDays(day);
    }
    storeFiles(graph, roots);
    auto list = makeList({ BrainFileType::File, std::nullopt });
    // The first toggle sorts oldest first, the second newest first.
    list->toggleSort();
    EXPECT_TRUE(list->sortAscending.get());
    EXPECT_EQ(shownPaths(*list),
        (QStringList { QStringLiteral("/d/0.txt"), QStringLiteral("/d/1.txt"), QStringLiteral("/d/2.txt") }));
    list->toggleSort();
    EXPECT_EQ(shownPaths(*list).first(), QStringLiteral("/d/2.txt"));
}

TEST_F(BrainFileListControllerTest, TheFiguresAndLastSyncAreTheControllersForTheBrainSelected)
{
    const QDateTime synced = QDateTime::currentDateTimeUtc().addSecs(-3600);
    BrainFileGraph graph;
    const QUuid inner = fileRow(graph, QStringLiteral("/watched/a.md"), brainfile::indexed);
    const QUuid watched = brainfiletest::folder(graph, QStringLiteral("/watched"), { inner });
    // The last sync comes from the watched folder's own update time, so both fields are set on the
    // folder and not on the file in it.
    graph.edit(watched).canSync = true;
    graph.edit(watched).updateTime = synced;
    storeFiles(graph, { watched, fileRow(graph, QStringLiteral("/loose.txt"), 0) });
    auto list = makeList({ BrainFileType::File, std::nullopt });
    ASSERT_TRUE(waitForFigures(*list));
    // Two files in all, a.md indexed and loose.txt in state 0; the folder itself is not counted.
    EXPECT_EQ(list->statistics.get(), (filelist::SourceStatistics { 2, 1, 0, 1, 0 }));
    EXPECT_EQ(list->statistics.get(), vm->sourceFigures().cachedSourceStatistics(BrainFileType::File, std::nullopt));
    ASSERT_TRUE(list->lastSynced().has_value());
    // Compared in whole seconds, so a store that keeps no finer time does not fail the test.
    EXPECT_EQ(list->lastSynced()->toSecsSinceEpoch(), synced.toSecsSinceEpoch());

    // Another brain selected: its own figures replace these, never a mix of the two.
    vm->addNewBrain();
    // The new brain is selected by now, so this copies it and not the first one. The list is the
    // same object as before and has to follow the change.
    BrainItemNew other = *vm->selectedBrain.get();
    other.name = QStringLiteral("Empty");
    ASSERT_TRUE(vm->saveBrain(other).ok());
    ASSERT_TRUE(waitForFigures(*list));
    EXPECT_EQ(list->statistics.get(), filelist::SourceStatistics {});
    EXPECT_FALSE(list->lastSynced().has_value());
}

} // namespace
} // namespace corvane::filelisttest
