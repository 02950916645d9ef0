/*
 * Drives the brain's file list with mouse clicks, key presses and direct hover calls, then checks
 * what the widgets, the controller and the stored brain hold afterwards. A test stores a graph of
 * file rows first, builds a view over a new controller with makeView, acts on it and turns the
 * event loop before reading results. Outcomes that depend on a worker or a timer are polled
 * against a deadline or given a fixed wait. The fixture's view model, the scripted alerts, the
 * application theme and the popover delays are shared beyond a single view, so the order of
 * storing, building and restoring matters.
 */
#include "brain/filelist/FileListFixture.h"

#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/brain/filelist/BrainGridView.h"
#include "ui/brain/filelist/BrainListFileView.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/filelist/FileListHeaderRowLumeno.h"
#include "ui/brain/filelist/StatisticsRow.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace corvane::filelisttest {
namespace {

using filelist::FilterBrainFileStatus;
using indexing::BrainFileType;
using ui::BrainListViewLumeno;

// Turns the event loop six times, because handling one event can post another that a single turn
// might leave queued. It does not wait for timers or workers; tests poll for those instead.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
    }
}

// Joins the stored brain and services of FileListFixture with an alert service whose next answer a
// test sets beforehand. Palette and font are captured while the fixture is constructed, before a
// test body can apply a theme.
class BrainListViewTest : public ::testing::Test, public FileListFixture
{
protected:
    // Palette and font belong to the whole application, so a theme applied in one test would carry
    // into the next without this.
    ~BrainListViewTest() override
    {
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

    /// Local files in every state the list tells apart, a folder, web pages and a Notion page.
    void storeMixedBrain()
    {
        BrainFileGraph graph;
        QList<QUuid> roots;
        // The order of the roots is the order the tests expect in the rows. Status 4, with the
        // error text set below, gives the row that shows its error; status 3 gives the row
        // labelled as not supported.
        roots << fileRow(graph, QStringLiteral("/docs/quarterly-report.pdf"), brainfile::indexed)
              << fileRow(graph, QStringLiteral("/docs/draft-notes.txt"), brainfile::updatedIndex)
              << fileRow(graph, QStringLiteral("/docs/scan.png"), 4)
              << fileRow(graph, QStringLiteral("/docs/archive.xyz"), 3);
        graph.edit(roots.at(2)).error = QStringLiteral("The text of this image could not be read");
        // This file stays out of roots and is reached only through its folder. The brain therefore
        // has seven roots, of which the list of local files shows five: four files and the folder.
        const QUuid nested = fileRow(graph, QStringLiteral("/docs/research/paper.md"), brainfile::indexed);
        roots << brainfiletest::folder(graph, QStringLiteral("/docs/research"), { nested });
        // roots.last() means the folder only until the web page is appended, so the three edits
        // must stay ahead of that line.
        graph.edit(roots.last()).fileCount = 1;
        graph.edit(roots.last()).isFullyLoadedAsync = QStringLiteral("loadedState");
        graph.edit(roots.last()).isLoaded = brainfile::indexed;
        roots << fileRow(graph, QStringLiteral("https://example.com/guide"), brainfile::indexed, brainfile::typeWebURL);
        const QUuid notion = integration(QStringLiteral("notion"), QUuid::createUuid());
        roots << fileRow(graph, QStringLiteral("https://notion.so/roadmap"), brainfile::indexed,
            brainfile::typeIntegrations, notion);
        const QDateTime added(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        // Equal times keep the creation time from deciding the order of the rows. The header test
        // relies on a stable order: after the sort direction is flipped it still expects the
        // folder at index 4.
        for (const QUuid& key : roots) {
            graph.edit(key).createdTime = added;
        }
        storeFiles(graph, roots);
    }

    // Builds and shows a list over its own controller, which the view takes over through the
    // unique_ptr. Files must be stored before the call, since tests read the rows as soon as it
    // returns. A source gives the list its disconnect button; with std::nullopt disconnectButton()
    // is null, as the paging test checks. Showing the view matters too, because isVisible() is
    // false for a child of a hidden window.
    std::unique_ptr<BrainListViewLumeno> makeView(filelist::SourceScope scope, std::optional<ConnectedSource> source)
    {
        auto view = std::make_unique<BrainListViewLumeno>(
            std::make_unique<filelist::BrainFileListController>(listServices(), scope, source), &alerts);
        view->resize(1000, 640);
        view->show();
        settle();
        return view;
    }

    // Reads the titles from the row widgets themselves, in display order, so a comparison covers
    // the filter, the search and the order at once.
    QStringList rowTitles(const BrainListViewLumeno& view)
    {
        QStringList titles;
        for (ui::BrainFileRowWidget* row : view.rows()) {
            titles.append(row->content()->title()->text());
        }
        return titles;
    }

    // Views receive only a pointer to this service, so it has to outlive them. The tests keep
    // their views in local variables, which are destroyed before the fixture.
    ScriptedAlertService alerts;
    QPalette m_palette = QApplication::palette();
    QFont m_font = QApplication::font();
};

// Checks that rows, figures, badges and footer tell the same story about one stored brain, once
// per appearance, and then that a tab narrows the rows.
TEST_F(BrainListViewTest, RowsStatisticsAndTabsAgreeInLightAndDark)
{
    storeMixedBrain();
    ConnectedSource local;
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ui::applyCorvaneTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), dark);
        // The view is built after the theme is applied and dropped at the end of each pass, so no
        // widget carries over from the other appearance.
        auto view = makeView({ BrainFileType::File, std::nullopt }, local);

        EXPECT_EQ(rowTitles(*view),
            (QStringList { QStringLiteral("quarterly-report.pdf"), QStringLiteral("draft-notes.txt"),
                QStringLiteral("scan.png"), QStringLiteral("archive.xyz"), QStringLiteral("research") }));
        // Each row's pill: indexed, processing, failed (its error, shortened), unsupported, folder.
        const QList<ui::BrainFileRowWidget*> rows = view->rows();
        // A fatal check, because the at() calls below would go out of range with fewer than five
        // rows.
        ASSERT_EQ(rows.size(), 5);
        EXPECT_TRUE(rows.at(0)->content()->indexedLabel());
        // The capsule may cut its visible text to fit, so the full wording is compared through
        // shortText() and only the beginning of text() is checked.
        EXPECT_EQ(rows.at(1)->content()->capsule()->shortText(), QStringLiteral("This file is updating in progress"));
        EXPECT_TRUE(rows.at(1)->content()->capsule()->text().startsWith(QStringLiteral("This file")))
            << "cut at the end";
        EXPECT_EQ(
            rows.at(2)->content()->capsule()->shortText(), QStringLiteral("The text of this image could not be read"));
        EXPECT_EQ(rows.at(3)->content()->capsule()->shortText(), QStringLiteral("This file is not supported"));
        EXPECT_EQ(rows.at(2)->content()->iconName(), QStringLiteral("photo+error"));
        EXPECT_EQ(rows.at(4)->content()->iconName(), QStringLiteral("folder"));
        EXPECT_FALSE(rows.at(4)->content()->iconIsGreyscale());

        QStringList figures;
        for (ui::StatisticItem* item : view->statisticsRow()->items()) {
            figures.append(item->label() + u'=' + item->countText());
        }
        // The parts add up to the total: 2 indexed (the report and the folder) + 2 unindexed (the
        // draft and the scan) + 1 unsupported (the archive) = 5. The folder counts as one entry,
        // and the file inside it is not counted separately.
        EXPECT_EQ(figures,
            (QStringList { QStringLiteral("Total=5"), QStringLiteral("Indexed=2"), QStringLiteral("Unindexed=2"),
                QStringLiteral("Unsupported=1") }));
        // The tab for all files carries no badge; its total appears in the statistics and in the
        // search placeholder.
        EXPECT_EQ(view->tabs()->tab(FilterBrainFileStatus::allFiles)->badgeText(), QString());
        EXPECT_EQ(view->tabs()->tab(FilterBrainFileStatus::indexed)->badgeText(), QStringLiteral("2"));
        EXPECT_EQ(view->tabs()->tab(FilterBrainFileStatus::notIndexed)->badgeText(), QStringLiteral("2"));
        EXPECT_EQ(view->tabs()->tab(FilterBrainFileStatus::unSupported)->badgeText(), QStringLiteral("1"));
        EXPECT_EQ(view->searchBar()->field()->placeholderText(), QStringLiteral("Search 5 files..."));
        // The five rows of the local files, not the brain's seven.
        EXPECT_EQ(view->footer()->text(), QStringLiteral("Showing 5 of 5 files"));
        // With no row ticked the button speaks of the whole source; a selection changes its
        // wording, as the disconnect test shows.
        EXPECT_EQ(view->disconnectButton()->text(), QStringLiteral("Disconnect Source"));

        const QImage shot = corvane::test::view_checks::checkedShot(view.get(),
            corvane::test::view_checks::artifactPath(
                dark ? QStringLiteral("brain-file-list-dark.png") : QStringLiteral("brain-file-list-light.png")));
        EXPECT_EQ(ui::CorvaneTheme::isDarkAppearance(), dark);
    }

    // Pressing a tab lists that state's files once the loop has turned.
    auto view = makeView({ BrainFileType::File, std::nullopt }, local);
    QTest::mouseClick(view->tabs()->tab(FilterBrainFileStatus::notIndexed), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view->tabs()->tab(FilterBrainFileStatus::notIndexed)->isSelectedTab());
    EXPECT_EQ(rowTitles(*view), (QStringList { QStringLiteral("draft-notes.txt"), QStringLiteral("scan.png") }));
    // The badge still reads 2 while its own tab is active.
    EXPECT_EQ(view->tabs()->tab(FilterBrainFileStatus::notIndexed)->badgeText(), QStringLiteral("2"));
}

// The toggle beside the tabs shows the same files as tiles and back as rows; the search narrows
// the grid as it narrows the rows.
TEST_F(BrainListViewTest, TheLayoutToggleShowsTheFilesAsTilesAndBackAsRows)
{
    storeMixedBrain();
    ConnectedSource local;
    auto view = makeView({ BrainFileType::File, std::nullopt }, local);
    ASSERT_NE(view->layoutToggle(), nullptr);
    EXPECT_FALSE(view->showsGrid());
    EXPECT_EQ(view->grid(), nullptr) << "the grid is made when first asked for";
    EXPECT_EQ(view->layoutToggle()->toolTip(), QStringLiteral("Show as Grid"));

    QTest::mouseClick(view->layoutToggle(), Qt::LeftButton);
    settle();
    ASSERT_NE(view->grid(), nullptr);
    // Exactly one of the two layouts is visible at a time, so the grid and the scroll area are
    // checked together on each switch.
    EXPECT_TRUE(view->grid()->isVisible());
    EXPECT_FALSE(view->scrollArea()->isVisible());
    EXPECT_EQ(view->layoutToggle()->toolTip(), QStringLiteral("Show as List"));
    QStringList names;
    for (int row = 0; row < view->grid()->cells().rowCount(); ++row) {
        names.append(view->grid()->cells().index(row).data(ui::BrainGridModel::NameRole).toString());
    }
    // The rows still exist behind the grid, which allows both layouts to be compared for the same
    // files in the same order.
    EXPECT_EQ(names, rowTitles(*view));
    QTest::keyClicks(view->searchBar()->field(), QStringLiteral("scan"));
    // Polled rather than settled, so the test does not depend on how many turns of the loop the
    // search needs to reach the grid.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return view->grid()->cells().rowCount() == 1; }));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    // The text is removed with a key press because QLineEdit emits textEdited only for edits by
    // the user, not for clear() or setText().
    view->searchBar()->field()->selectAll();
    QTest::keyClick(view->searchBar()->field(), Qt::Key_Backspace);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return view->grid()->cells().rowCount() == 5; }));
    corvane::test::view_checks::checkedShot(view.get(), folder + QStringLiteral("/brain-file-list-as-grid.png"));

    QTest::mouseClick(view->layoutToggle(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view->showsGrid());
    // Switching back hides the grid but keeps it, so grid() can still be dereferenced here.
    EXPECT_FALSE(view->grid()->isVisible());
    EXPECT_TRUE(view->scrollArea()->isVisible());
}

// Checks where the progress of a row comes from: a single file uses its own progressStatus, a
// folder the share of its files that are indexed, and a file already indexed shows no bar.
TEST_F(BrainListViewTest, RowsBeingUpdatedShowHowFarTheyHaveCome)
{
    BrainFileGraph graph;
    const QUuid draft = fileRow(graph, QStringLiteral("/docs/draft.txt"), brainfile::updatedIndex);
    // The bar counts in thousandths, so 0.4 is expected as the value 400.
    graph.edit(draft).progressStatus = 0.4;
    const QUuid done = fileRow(graph, QStringLiteral("/docs/done.pdf"), brainfile::indexed);
    // Full progress on an indexed file must not bring up a bar; the status decides that.
    graph.edit(done).progressStatus = 1.0;
    // Three of the four files are indexed, so the folder's bar should stand at 3 / 4 of 1000,
    // which is 750.
    const QUuid research = brainfiletest::folder(graph, QStringLiteral("/docs/research"),
        { fileRow(graph, QStringLiteral("/docs/research/1.md"), brainfile::indexed),
            fileRow(graph, QStringLiteral("/docs/research/2.md"), brainfile::indexed),
            fileRow(graph, QStringLiteral("/docs/research/3.md"), brainfile::indexed),
            fileRow(graph, QStringLiteral("/docs/research/4.md"), brainfile::updatedIndex) });
    storeFiles(graph, { draft, done, research });
    ConnectedSource local;
    auto view = makeView({ BrainFileType::File, std::nullopt }, local);
    const QList<ui::BrainFileRowWidget*> rows = view->rows();
    ASSERT_EQ(rowTitles(*view),
        (QStringList { QStringLiteral("draft.txt"), QStringLiteral("done.pdf"), QStringLiteral("research") }));
    // The bars may reach their values some time after the view is shown, so both are awaited
    // before visibility is checked.
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return rows.at(0)->progressBar()->value() == 400 && rows.at(2)->progressBar()->value() == 750; }));
    EXPECT_TRUE(rows.at(0)->progressBar()->isVisible());
    EXPECT_TRUE(rows.at(2)->progressBar()->isVisible()) << "three of four files of the folder are indexed";
    EXPECT_FALSE(rows.at(1)->progressBar()->isVisible()) << "an indexed file shows no progress";

    const QImage shot = corvane::test::view_checks::checkedShot(
        view.get(), corvane::test::view_checks::artifactPath(QStringLiteral("brain-file-list-progress.png")));
}

// Follows a removal from the search through the tick and the question to the store, first
// cancelled and then confirmed, and afterwards removes a whole source. Comparing stored paths
// shows that files outside the search or the source are left alone.
TEST_F(BrainListViewTest, SelectAllAndDisconnectInAFilteredSourceSpareTheOthers)
{
    storeMixedBrain();
    ConnectedSource local;
    auto view = makeView({ BrainFileType::File, std::nullopt }, local);
    QTest::keyClicks(view->searchBar()->field(), QStringLiteral("docs/"));
    settle();
    view->searchBar()->field()->setText(QStringLiteral("draft"));
    // setText() emits textChanged but not textEdited, so the signal that typing would send is
    // emitted by hand.
    Q_EMIT view->searchBar()->field()->textEdited(QStringLiteral("draft"));
    settle();
    ASSERT_EQ(rowTitles(*view), QStringList { QStringLiteral("draft-notes.txt") });

    // Select all takes the visible rows only. The search leaves one row, hence the single selected
    // file in the button's text.
    QTest::mouseClick(view->header()->selectAllButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->header()->selectAllSymbol(), QStringLiteral("checkmark.square.fill"));
    EXPECT_EQ(view->rows().at(0)->checkSymbol(), QStringLiteral("checkmark.square.fill"));
    EXPECT_EQ(view->disconnectButton()->text(), QStringLiteral("Disconnect 1 Selected File"));

    // Cancel first: nothing goes.
    const QStringList before = storedPaths();
    // The answer has to be set before the click, since the question is asked in the course of
    // handling it.
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    QTest::mouseClick(view->disconnectButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().at(0).title, QStringLiteral("Disconnect Selected Files"));
    EXPECT_EQ(alerts.questions().at(0).message, QStringLiteral("Are you sure you want to remove 1 selected file?"));
    // Comparing the complete list of paths also catches a removal of some other file.
    EXPECT_EQ(storedPaths(), before);

    alerts.setNextAnswer(QStringLiteral("Disconnect"));
    QTest::mouseClick(view->disconnectButton(), Qt::LeftButton);
    QStringList expected = before;
    expected.removeAll(QStringLiteral("/docs/draft-notes.txt"));
    // The removal finishes on a worker.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        // The flag is awaited along with the paths because the disconnect button is disabled while
        // isDeletingFiles is set, as the overlay test shows.
        return storedPaths() == expected && !vm->removals().isDeletingFiles.get();
    })) << "the other local files, the web page and the Notion page stay";
    settle();
    // The selection went with the removed file, so the button offers the whole source again.
    EXPECT_EQ(view->disconnectButton()->text(), QStringLiteral("Disconnect Source"));
    EXPECT_TRUE(rowTitles(*view).isEmpty()) << "the search still applies";

    // The whole web-page source goes; local files stay.
    ConnectedSource web;
    // A default ConnectedSource serves as the source of local files throughout these tests; for
    // web pages both the source and the scope of the view have to name the type.
    web.brainFileType = BrainFileType::WebURL;
    auto pages = makeView({ BrainFileType::WebURL, std::nullopt }, web);
    alerts.setNextAnswer(QStringLiteral("Disconnect"));
    QTest::mouseClick(pages->disconnectButton(), Qt::LeftButton);
    settle();
    // The alert service keeps earlier questions, so the newest is the last one, not the first.
    EXPECT_EQ(alerts.questions().last().message,
        QStringLiteral(
            "Are you sure you want to disconnect 'Web Pages'? This will remove all files from this source."));
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return !storedPaths().contains(QStringLiteral("https://example.com/guide")); }));
    EXPECT_TRUE(storedPaths().contains(QStringLiteral("/docs/quarterly-report.pdf")));
    EXPECT_TRUE(storedPaths().contains(QStringLiteral("https://notion.so/roadmap")));
}

// Checks that scrolling to the end fetches more rows, that files of another type inside a page do
// not stop the paging, and that it ends with the last stored file.
TEST_F(BrainListViewTest, PagingFollowsTheScrollPosition)
{
    BrainFileGraph graph;
    QList<QUuid> roots;
    for (int i = 0; i < 120; ++i) {
        // Three digits with leading zeros, from file-000 to file-119, make the order by name equal
        // to the order by number.
        roots << fileRow(
            graph, QStringLiteral("/many/file-%1.txt").arg(i, 3, 10, QLatin1Char('0')), brainfile::indexed);
    }
    // A page whose last rows are hidden still lets the next page come.
    for (int i = 40; i < 50; ++i) {
        // Files 40 to 49 become web pages, right behind the first 40 rows. Of the 120 stored files
        // 110 remain local.
        graph.edit(roots.at(i)).type = brainfile::typeWebURL;
    }
    storeFiles(graph, roots);
    auto view = makeView({ BrainFileType::File, std::nullopt }, std::nullopt);
    ASSERT_EQ(view->rows().size(), 40);
    // The footer counts the rows of this list: the ten pages are not among them.
    EXPECT_EQ(view->footer()->text(), QStringLiteral("Showing 40 of 110 files"));
    EXPECT_EQ(view->disconnectButton(), nullptr);
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    // The maximum grows as rows are added, so it is read again before each scroll to the end.
    bar->setValue(bar->maximum());
    settle();
    // The 90 rows and the ten hidden pages together account for the first 100 stored files.
    EXPECT_EQ(view->rows().size(), 90);
    bar->setValue(bar->maximum());
    settle();
    EXPECT_EQ(view->rows().size(), 110);
    bar->setValue(bar->maximum());
    settle();
    // This count includes files the list hides: 110 rows + 10 web pages = 120. Scrolling once more
    // at the end does not raise it.
    EXPECT_EQ(view->controller()->displayedItemCount.get(), 120);
}

// Sets the removal state on the view model directly, without removing a file, so that the overlay
// can be examined halfway through.
TEST_F(BrainListViewTest, TheOverlayShowsTheRemovalAndBlocksTheList)
{
    storeMixedBrain();
    auto view = makeView({ BrainFileType::File, std::nullopt }, ConnectedSource {});
    EXPECT_FALSE(view->overlay()->isVisible());
    vm->removals().deletionProgressFileName.set(QStringLiteral("a.pdf"));
    vm->removals().deletionProgressCurrent.set(1);
    vm->removals().deletionProgressTotal.set(3);
    // The name and the counts are set before the flag, so they are already in place when the
    // overlay appears.
    vm->removals().isDeletingFiles.set(true);
    settle();
    EXPECT_TRUE(view->overlay()->isVisible());
    EXPECT_EQ(view->overlay()->progressText(), QStringLiteral("Removing a.pdf (1 of 3)"));
    EXPECT_FALSE(view->scrollArea()->isEnabled());
    EXPECT_FALSE(view->disconnectButton()->isEnabled());
    // Only the flag is cleared. The name and counts keep their values, which shows that the flag
    // alone decides whether the overlay is up.
    vm->removals().isDeletingFiles.set(false);
    settle();
    EXPECT_FALSE(view->overlay()->isVisible());
    EXPECT_TRUE(view->scrollArea()->isEnabled());
}

// Walks the path and status popovers through opening, staying and closing. The hover methods are
// called directly, so the result does not depend on where the real pointer is.
TEST_F(BrainListViewTest, PopoversOpenOnlyAfterTheRestAndCloseOnLeaving)
{
    // delays() returns a reference shared by the file views, so the assignment below reaches rows
    // built later; the copy keeps the earlier values for the end of the test.
    ui::PopoverDelays& delays = ui::BrainListFileView::delays();
    const ui::PopoverDelays saved = delays;
    // The rest before opening is long enough that a quick pass stays quick on a busy machine.
    delays = { 400, 10, 10, 10 };
    storeMixedBrain();
    auto view = makeView({ BrainFileType::File, std::nullopt }, std::nullopt);
    ui::BrainListFileView* indexed = view->rows().at(0)->content();
    ui::BrainListFileView* folder = view->rows().at(4)->content();

    indexed->pathHovered(true);
    QTest::qWait(10);
    indexed->pathHovered(false);
    QTest::qWait(80);
    EXPECT_FALSE(indexed->isPathPopoverShown()) << "a quick pass never opens it";

    indexed->pathHovered(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return indexed->isPathPopoverShown(); }, 5000));
    EXPECT_EQ(indexed->pathPopover()->text(), QStringLiteral("/docs/quarterly-report.pdf"));
    indexed->pathHovered(false);
    // Leaving the title starts the closing delay, and entering the popover has to cancel it. The
    // wait of 40 ms outlasts the 10 ms delays, so a popover still open was kept and is not merely
    // late to close.
    indexed->pathPopoverHovered(true);
    QTest::qWait(40);
    EXPECT_TRUE(indexed->isPathPopoverShown()) << "moving into the popover keeps it";
    indexed->pathPopoverHovered(false);
    indexed->pathHovered(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !indexed->isPathPopoverShown(); }, 5000))
        << "leaving the popover closes it, even back on the title";

    indexed->statusHovered(true);
    // An absence cannot be polled for, so the test waits 400 + 100 = 500 ms, past the moment at
    // which the popover would have opened.
    QTest::qWait(delays.showMs + 100);
    EXPECT_FALSE(indexed->isStatusPopoverShown()) << "a plain indexed file has nothing to explain";

    folder->statusHovered(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return folder->isStatusPopoverShown(); }, 5000));
    // The folder holds one file, paper.md, and it is indexed, which gives 1 and 0.
    EXPECT_EQ(folder->statusPopover()->text(), QStringLiteral("Total files indexed: 1\nTotal files unindexed: 0"));
    folder->statusHovered(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !folder->isStatusPopoverShown(); }, 5000));

    // A row hidden while its timer runs never opens.
    ui::BrainListFileView* processing = view->rows().at(1)->content();
    processing->statusHovered(true);
    // Hiding must happen while the opening delay still runs; otherwise this would test closing an
    // open popover.
    processing->hide();
    QTest::qWait(delays.showMs + 100);
    EXPECT_FALSE(processing->isStatusPopoverShown());
    delays = saved;
}

// Checks both sides of the limit: a status of six lines is shown whole, one of seven lines gets a
// scroll area.
TEST_F(BrainListViewTest, ALongStatusScrollsInItsPopover)
{
    BrainFileGraph graph;
    const QUuid six = fileRow(graph, QStringLiteral("/x/six.txt"), 4);
    graph.edit(six).error = QStringLiteral("1\n2\n3\n4\n5\n6");
    const QUuid seven = fileRow(graph, QStringLiteral("/x/seven.txt"), 4);
    graph.edit(seven).error = QStringLiteral("1\n2\n3\n4\n5\n6\n7");
    storeFiles(graph, { six, seven });
    ui::PopoverDelays& delays = ui::BrainListFileView::delays();
    const ui::PopoverDelays saved = delays;
    delays = { 5, 5, 5, 5 };
    auto view = makeView({ BrainFileType::File, std::nullopt }, std::nullopt);
    for (ui::BrainFileRowWidget* row : view->rows()) {
        // The hover is never ended, so both popovers stay open for the comparison after the loop.
        row->content()->statusHovered(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return row->content()->isStatusPopoverShown(); }, 500));
    }
    EXPECT_EQ(view->rows().at(0)->content()->statusPopover()->scrollArea(), nullptr);
    EXPECT_NE(view->rows().at(1)->content()->statusPopover()->scrollArea(), nullptr);
    delays = saved;
}

// Follows the header's sort button and its three selection states, none, some and all, and then
// opens a folder by double click.
TEST_F(BrainListViewTest, HeaderSortsAndTicksVisibleRows)
{
    storeMixedBrain();
    auto view = makeView({ BrainFileType::File, std::nullopt }, std::nullopt);
    EXPECT_EQ(view->header()->sortSymbol(), QStringLiteral("arrow.down"));
    QTest::mouseClick(view->header()->sortButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->header()->sortSymbol(), QStringLiteral("arrow.up"));
    EXPECT_TRUE(view->controller()->sortAscending.get());

    QTest::mouseClick(view->rows().at(0)->checkBox(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->header()->selectAllSymbol(), QStringLiteral("minus.square.fill"));
    // From a partial selection the button completes it instead of clearing it: one ticked row
    // becomes five. Only the next click, with all rows ticked, empties the selection.
    QTest::mouseClick(view->header()->selectAllButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(view->controller()->selectedFileIDs.get().size(), 5) << "the five local rows, not the web or Notion rows";
    QTest::mouseClick(view->header()->selectAllButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view->controller()->selectedFileIDs.get().isEmpty());

    // A double click opens the folder; the disconnect button has no place inside it.
    QTest::mouseDClick(view->rows().at(4), Qt::LeftButton);
    settle();
    // The list now shows the folder's own contents; paper.md was not among the rows before,
    // because it is not a root.
    EXPECT_EQ(rowTitles(*view), QStringList { QStringLiteral("paper.md") });
}

} // namespace
} // namespace corvane::filelisttest
