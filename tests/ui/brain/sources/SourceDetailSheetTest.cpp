// The detail sheet of one connected source over a real brain controller, store and indexing hub:
// its header, its list (nested rows too) and "Sync Now"; screenshots under
// "artifacts/source-detail".
#include "brain/filelist/FileListFixture.h"

#include "integrations/autosync/AutoSyncService.h"
#include "integrations/autosync/FolderListing.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/sources/SourceDetailSheetView.h"
#include "ui/theme/ThemeStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace corvane::ui::sources {
namespace {

using async_test::processEventsUntil;
using indexing::BrainFileType;

// Opens the detail sheet of one source, works it by clicks or through its model, and checks the
// list, the count label, the sync button and the stored rows. The fixture's services() connects
// the sheet to the real hub and, when one is given, to a sync service whose calls are counted.
// Tests store their rows first and then build the sheet, which lists a source's top-level rows, or
// its nested ones when it has no others. The tests cover syncing, the busy state and walking back
// out of folders.
class SourceDetailSheetTest : public ::testing::Test, public filelisttest::FileListFixture
{
protected:
    // With a null service the sync callback is left unset, which suits the tests that never run a
    // sync. Otherwise the callback keeps the bare pointer, so the service must be declared before
    // the sheet and outlive it.
    SourceDetailSheetServices services(AutoSyncService* sync)
    {
        SourceDetailSheetServices s;
        s.model.brains = vm.get();
        if (sync) {
            s.model.syncFolders = [sync](QUuid key) {
                // The counter is static, so the callback reaches it without capturing the fixture.
                ++syncRequests;
                return sync->syncFolders(key);
            };
        }
        // The busy state is asked of the hub on each call, so a lock taken after the sheet was
        // built is still seen.
        s.model.isIndexing = [this] {
            return hub->isAcquired();
        };
        s.files = listServices();
        s.addWebContent = [this](BrainFileType kind) {
            webSheets.append(kind);
        };
        return s;
    }

    // The ids come wrapped twice, in a result that may hold an error and an optional that may be
    // empty. Either case gives an empty list here; otherwise the two stars unwrap both layers.
    QList<QUuid> topLevel()
    {
        const Result<std::optional<QList<QUuid>>> ids
            = main.viewContext().relatedIds(relationships::brainFiles, brain.objectId);
        return ids && ids->has_value() ? **ids : QList<QUuid>();
    }

    static QString shot(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/source-detail");
        // Creates the parent folders too, and succeeds when the folder is already there.
        QDir().mkpath(folder);
        return folder + u'/' + name;
    }

    // Shared by every test in the process, so a test that counts sets it to zero just before the
    // action it measures.
    static inline int syncRequests = 0;
    QList<BrainFileType> webSheets;
};

TEST_F(SourceDetailSheetTest, SyncNowInWebPagesKeepsEveryTopLevelRowAndTheListShowsNestedPages)
{
    // A followed folder on disk, a web page at the top and another inside a clipped folder.
    const QString docs = dir.filePath(QStringLiteral("docs"));
    indexingtest::writeFile(docs + QStringLiteral("/a.txt"), "Alpha notes.\n");
    BrainFileGraph graph;
    QList<QUuid> roots;
    auto entry = BrainFileHub::getAllLocalFiles(docs, {});
    // Checks both layers before they are dereferenced below: the listing may fail, or succeed with
    // nothing in it.
    ASSERT_TRUE(entry && entry->has_value());
    BrainFileHub::LocalRowOptions followed;
    followed.isAutoSync = true;
    roots << BrainFileHub::addLocalRows(graph, **entry, followed);
    roots << filelisttest::fileRow(
        graph, QStringLiteral("https://example.com/top"), brainfile::indexed, brainfile::typeWebURL);
    // Not added to the roots. It enters the graph only as a child of the clips folder, which makes
    // it a nested page.
    const QUuid nested = filelisttest::fileRow(
        graph, QStringLiteral("https://example.com/clipped"), brainfile::indexed, brainfile::typeWebURL);
    roots << brainfiletest::folder(graph, QStringLiteral("/clips"), { nested });
    storeFiles(graph, roots);
    // Written after the rows were stored, so disk and store differ when the sync runs: the stored
    // rows know a.txt but not b.txt.
    indexingtest::writeFile(docs + QStringLiteral("/b.txt"), "Beta notes.\n");

    AutoSyncService sync({ &main, indexing, std::make_shared<DiskFolderListing>(nullptr), std::chrono::seconds(30) });
    ConnectedSource source;
    source.brainFileType = BrainFileType::WebURL;
    // Deliberately differs from the one page at the top level, so the label has to move from the
    // given 2 to "1 file total" by the sheet's own counting.
    source.fileCount = 2;
    SourceDetailSheetView sheet(source, services(&sync));
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_EQ(sheet.header()->titleLabel()->text(), QStringLiteral("Web Pages"));
    EXPECT_EQ(sheet.addButton()->text(), QStringLiteral("Add Webpages"));
    auto* list = sheet.findChild<BrainListViewLumeno*>();
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int index : list->controller()->visibleIndexes()) {
        shown << list->controller()->brainFilesArray.get().at(index).path.value_or(QString());
    }
    // The top-level page, not the folder: the source's own rows.
    EXPECT_EQ(shown, QStringList { QStringLiteral("https://example.com/top") });
    // The label is waited for because the count arrives through the event loop; the picture taken
    // next would otherwise show an earlier text.
    ASSERT_TRUE(
        processEventsUntil([&] { return sheet.header()->countLabel()->text() == QStringLiteral("1 file total"); }));
    corvane::test::view_checks::checkedShot(&sheet, shot(QStringLiteral("web-pages-light.png")));

    // Taken over all top-level rows, not only web pages. The followed folder and the clips folder
    // are not in this sheet's list, and a sync started from it must not drop them.
    const QList<QUuid> before = topLevel();
    syncRequests = 0;
    QTest::mouseClick(sheet.header()->syncButton(), Qt::LeftButton);
    // Both conditions are needed: the syncing flag is also false before the click has taken
    // effect, so on its own it would end the wait too early.
    ASSERT_TRUE(processEventsUntil([&] { return syncRequests == 1 && !sheet.model().isSyncing.get(); }));
    const QList<QUuid> after = topLevel();
    // Compared as sets because a sync may reorder the rows without losing one.
    EXPECT_EQ(QSet<QUuid>(after.begin(), after.end()), QSet<QUuid>(before.begin(), before.end()));
    EXPECT_TRUE(sheet.header()->syncButton()->isEnabled());

    // "Add Webpages" opens the add-web sheet for pages.
    QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
    EXPECT_EQ(webSheets, QList<BrainFileType> { BrainFileType::WebURL });

    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // Kept so the application-wide dark theme can be undone after the picture.
    const QPalette palette = QApplication::palette();
    applyCorvaneTheme(*application, true);
    QCoreApplication::processEvents();
    corvane::test::view_checks::checkedShot(&sheet, shot(QStringLiteral("web-pages-dark.png")));
    applyCorvaneTheme(*application, false);
    QApplication::setPalette(palette);
}

// The counterpart of the test above: with no web page at the top level, the page inside the folder
// is listed instead of an empty list.
TEST_F(SourceDetailSheetTest, ASourceKeptOnlyInsideFoldersListsItsNestedRows)
{
    BrainFileGraph graph;
    QList<QUuid> roots;
    const QUuid clipped = filelisttest::fileRow(
        graph, QStringLiteral("https://example.com/clipped"), brainfile::indexed, brainfile::typeWebURL);
    roots << brainfiletest::folder(graph, QStringLiteral("/clips"), { clipped });
    storeFiles(graph, roots);
    ConnectedSource source;
    source.brainFileType = BrainFileType::WebURL;
    SourceDetailSheetView sheet(source, services(nullptr));
    sheet.show();
    auto* list = sheet.findChild<BrainListViewLumeno*>();
    ASSERT_NE(list, nullptr);
    // Asserted so that first() below has an element to return.
    ASSERT_EQ(list->controller()->visibleIndexes().size(), 1);
    EXPECT_EQ(list->controller()->brainFilesArray.get().at(list->controller()->visibleIndexes().first()).path,
        QStringLiteral("https://example.com/clipped"));

    // While a run indexes, "Sync Now" is off and a press only tells the user.
    Result<IndexingLease> lease
        = hub->acquireLock(QStringLiteral("x"), QStringLiteral("Other"), model.model, model.provider);
    // The hub must hold this lock through the checks below, since services() answers the indexing
    // question from it.
    ASSERT_TRUE(lease.ok());
    // Asked for by hand, so that the button's state is worked out again now that the lock is held.
    sheet.header()->refresh();
    EXPECT_FALSE(sheet.header()->syncButton()->isEnabled());
    // Called on the model because a disabled button takes no click. Waiting for the coroutine to
    // finish means its message is already in the list when the next lines read it.
    QCoro::waitFor(sheet.model().syncNow());
    ASSERT_FALSE(vm->errorListView.get().isEmpty());
    EXPECT_EQ(vm->errorListView.get().last().message, SourceDetailModel::busyMessage);
}

// A folder opened in the sheet's list is left with the sheet's Back, one level at a time; at the
// top of the list Back is gone and the sheet stays open.
TEST_F(SourceDetailSheetTest, BackLeavesAFolderOpenedInTheSheetOneLevelAtATime)
{
    BrainFileGraph graph;
    const QUuid note
        = filelisttest::fileRow(graph, QStringLiteral("/docs/plans/a.md"), brainfile::indexed, brainfile::typeFile);
    // The tree is built from the inside out, as a folder needs the ids of its children: a.md, then
    // plans, then docs as the only root.
    const QUuid plans = brainfiletest::folder(graph, QStringLiteral("/docs/plans"), { note });
    storeFiles(graph, { brainfiletest::folder(graph, QStringLiteral("/docs"), { plans }) });
    ConnectedSource source;
    source.brainFileType = BrainFileType::File;
    SourceDetailSheetView sheet(source, services(nullptr));
    sheet.show();
    auto* list = sheet.findChild<BrainListViewLumeno*>();
    ASSERT_NE(list, nullptr);
    // A reference to the list's own controller, so the helpers below see whichever folder is open
    // at the time of the call.
    filelist::BrainFileListController& files = *list->controller();
    const auto shownPaths = [&] {
        QStringList paths;
        for (const int index : files.visibleIndexes()) {
            paths << files.brainFilesArray.get().at(index).path.value_or(QString());
        }
        return paths;
    };
    const auto openNamed = [&](const QString& path) {
        for (const int index : files.visibleIndexes()) {
            if (files.brainFilesArray.get().at(index).path == path) {
                // Opening a folder changes which rows are visible, so the helper returns at once
                // instead of going on with the old indexes.
                files.openFolder(index);
                return;
            }
        }
        // Records the failure without stopping the test; the path checks after the calls then show
        // where navigation ended up.
        ADD_FAILURE() << "no row " << path.toStdString();
    };
    EXPECT_FALSE(sheet.backButton()->isVisible());
    openNamed(QStringLiteral("/docs"));
    openNamed(QStringLiteral("/docs/plans"));
    ASSERT_EQ(shownPaths(), QStringList { QStringLiteral("/docs/plans/a.md") });
    ASSERT_TRUE(processEventsUntil([&] { return sheet.backButton()->isVisible(); }));

    // From two levels down, the first press must land in /docs, where the button stays, and the
    // second at the top, where it goes away. A Back that jumped straight to the top would fail the
    // first path check.
    QTest::mouseClick(sheet.backButton(), Qt::LeftButton);
    EXPECT_EQ(shownPaths(), QStringList { QStringLiteral("/docs/plans") });
    EXPECT_TRUE(sheet.backButton()->isVisible());
    QTest::mouseClick(sheet.backButton(), Qt::LeftButton);
    EXPECT_EQ(shownPaths(), QStringList { QStringLiteral("/docs") });
    EXPECT_TRUE(processEventsUntil([&] { return !sheet.backButton()->isVisible(); }));
    EXPECT_TRUE(sheet.isVisible());
}

} // namespace
} // namespace corvane::ui::sources
