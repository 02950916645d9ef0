// The brain file grid over a stored fixture brain and the file list's own controller: its tiles,
// the search, a double click into a folder, clicks on pages, the tile menu; screenshots under
// "artifacts/brain-grid-*.png" in both appearances.
#include "brain/filelist/FileListFixture.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/brain/filelist/BrainGridView.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace corvane::filelisttest::grid_view_test {
namespace {

using async_test::processEventsUntil;
using indexing::BrainFileType;
using ui::BrainGridModel;
using ui::BrainGridView;

// Lets queued work run, including what the handlers themselves post, before the grid is read or
// found unchanged.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
    }
}

class BrainGridViewTest : public ::testing::Test, public FileListFixture
{
protected:
    // The theme is set on the application, which all tests in the process share. Without this
    // reset, a test that ended in dark would pass it on to the next one.
    void TearDown() override { ui::applyCorvaneTheme(*qApp, false); }

    // Stores three top-level rows in a fixed order that the tests address by number: 0 is a file
    // that was read, 1 a file with an error, 2 a folder.
    void storeBrain()
    {
        BrainFileGraph graph;
        QList<QUuid> roots;
        roots << fileRow(graph, QStringLiteral("/docs/quarterly-report.pdf"), brainfile::indexed)
              << fileRow(graph, QStringLiteral("/docs/draft-notes.txt"), brainfile::notIndexed);
        // roots.last() is whichever row was appended most recently, so each edit must come before
        // the next append.
        graph.edit(roots.last()).error = QStringLiteral("The text could not be read");
        // The nested file is kept out of `roots`, so it belongs to the folder alone and appears
        // only once that is opened.
        const QUuid nested = fileRow(graph, QStringLiteral("/docs/research/paper.md"), brainfile::indexed);
        roots << brainfiletest::folder(graph, QStringLiteral("/docs/research"), { nested });
        graph.edit(roots.last()).fileCount = 1;
        graph.edit(roots.last()).isFullyLoadedAsync = QStringLiteral("loadedState");
        graph.edit(roots.last()).isLoaded = brainfile::indexed;
        storeFiles(graph, roots);
    }

    // Stores three pages, again addressed by row: 0 has a picture and a title, 1 has an error, 2
    // has a script address. The last is marked as indexed and has no error, so only its address
    // can keep it from opening.
    void storePages()
    {
        BrainFileGraph graph;
        QList<QUuid> roots;
        roots << fileRow(graph, QStringLiteral("https://example.com/guide"), brainfile::indexed, brainfile::typeWebURL)
              << fileRow(
                     graph, QStringLiteral("https://example.com/broken"), brainfile::notIndexed, brainfile::typeWebURL)
              << fileRow(graph, QStringLiteral("javascript:alert(1)"), brainfile::indexed, brainfile::typeWebURL);
        graph.edit(roots.at(1)).error = QStringLiteral("The page could not be read");
        QImage picture(320, 200, QImage::Format_ARGB32);
        picture.fill(QColor(200, 120, 60));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer must be open for writing before the picture is saved to it; the PNG then
        // lands in `bytes` without touching the disk.
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        graph.edit(roots.at(0)).nsPreviewData = bytes;
        graph.edit(roots.at(0)).urlTitle = QStringLiteral("The guide");
        graph.edit(roots.at(0)).urlDescription = QStringLiteral("Everything about the product, step by step");
        storeFiles(graph, roots);
    }

    // Replaces the fixture's list controller and builds a grid on the new one. The assignment
    // destroys the former controller, so a grid from an earlier call must be gone by then, as it
    // is at the end of each pass of the theme loop.
    std::unique_ptr<BrainGridView> makeGrid(BrainFileType kind)
    {
        list = makeList({ kind, std::nullopt });
        // The list is filled before the grid is built on it, so the grid starts out with rows.
        list->refreshBrainFileArray();
        auto grid = std::make_unique<BrainGridView>(*list);
        grid->resize(640, 420);
        grid->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        settle();
        return grid;
    }

    // Gives each tile as "name picture" in grid order, so "research folder" is the tile "research"
    // with the picture "folder". Nothing is sorted, which means the comparisons check the order
    // too.
    static QStringList names(const BrainGridView& grid)
    {
        QStringList shown;
        for (int row = 0; row < grid.cells().rowCount(); ++row) {
            const QModelIndex index = grid.cells().index(row);
            shown.append(index.data(BrainGridModel::NameRole).toString() + QStringLiteral(" ")
                + index.data(BrainGridModel::PictureNameRole).toString());
        }
        return shown;
    }

    // Clicks the centre of a row's tile. A failing ASSERT in here leaves only this helper, and the
    // test that called it goes on.
    void click(BrainGridView& grid, int row, bool twice = false)
    {
        // visualRect() answers in viewport coordinates, which is why the clicks go to the viewport
        // and not to the grid itself.
        const QRect rect = grid.visualRect(grid.cells().index(row));
        ASSERT_TRUE(rect.isValid());
        // As a mouse gives them: each press and release its own event, the loop running between.
        const QPoint centre = rect.center();
        if (twice) {
            ASSERT_TRUE(corvane::test::view_checks::doubleClick(grid.viewport(), centre));
        } else {
            ASSERT_TRUE(corvane::test::view_checks::click(grid.viewport(), centre));
        }
        settle();
    }

    // The grid works on this controller, so it lives in the fixture and outlasts the grids the
    // tests hold as locals.
    std::unique_ptr<filelist::BrainFileListController> list;
};

TEST_F(BrainGridViewTest, TilesFollowTheListItsSearchAndItsFolders)
{
    storeBrain();
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ui::applyCorvaneTheme(*qApp, dark);
        auto grid = makeGrid(BrainFileType::File);
        // The error decides the second tile's picture: "doc+error" belongs to the row that
        // storeBrain() gave a message.
        EXPECT_EQ(names(*grid),
            (QStringList { QStringLiteral("quarterly-report.pdf doc.text"), QStringLiteral("draft-notes.txt doc+error"),
                QStringLiteral("research folder") }));
        EXPECT_GE(grid->gridSize().width(), 127);
        // Three tiles of 127 need 381 of the 640 available, so the third one has to sit on the
        // same line as the first.
        EXPECT_EQ(grid->visualRect(grid->cells().index(2)).top(), grid->visualRect(grid->cells().index(0)).top())
            << "the columns fill the width";
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        corvane::test::view_checks::checkedShot(grid.get(),
            folder + QStringLiteral("/brain-grid-") + (dark ? QStringLiteral("dark") : QStringLiteral("light"))
                + QStringLiteral(".png"));
    }

    auto grid = makeGrid(BrainFileType::File);
    // The capitals are deliberate: finding "draft-notes.txt" shows that the search ignores case.
    list->searchText.set(QStringLiteral("NOTES"));
    settle();
    EXPECT_EQ(names(*grid), QStringList { QStringLiteral("draft-notes.txt doc+error") });
    // Emptying the search brings back all three rows, which the clicks below rely on for their
    // numbers.
    list->searchText.set(QString());
    settle();

    // One click on a file that failed shows its banner; a double click opens a folder, not a file.
    click(*grid, 1);
    EXPECT_EQ(vm->errorListView.get().size(), 1);
    click(*grid, 0, true);
    // A file opened like a folder would have left the top level.
    EXPECT_TRUE(list->isTopLevel());
    click(*grid, 2, true);
    // Both conditions are needed, since the list may already have moved into the folder while the
    // grid still shows the old tiles.
    ASSERT_TRUE(processEventsUntil([&] { return !list->isTopLevel() && grid->cells().rowCount() == 1; }));
    EXPECT_EQ(names(*grid), QStringList { QStringLiteral("paper.md doc") });
}

TEST_F(BrainGridViewTest, ADoubleClickIntoAFolderOpensItAndClicksNothingInside)
{
    BrainFileGraph graph;
    const QUuid inside = fileRow(graph, QStringLiteral("/docs/site/broken.txt"), brainfile::notIndexed);
    // The file inside carries an error because a click on it then leaves a trace in errorListView,
    // which makes a stray click visible.
    graph.edit(inside).error = QStringLiteral("The text could not be read");
    const QUuid folder = brainfiletest::folder(graph, QStringLiteral("/docs/site"), { inside });
    graph.edit(folder).fileCount = 1;
    graph.edit(folder).isFullyLoadedAsync = QStringLiteral("loadedState");
    graph.edit(folder).isLoaded = brainfile::indexed;
    storeFiles(graph, { folder });
    auto grid = makeGrid(BrainFileType::File);
    // Row 0 must be the folder now, as row 0 will be the file once the folder is open. Both tiles
    // then lie under the same point.
    ASSERT_EQ(names(*grid), QStringList { QStringLiteral("site folder") });
    // The file's tile takes the folder's place under the pointer while the double click goes on;
    // a click on it would show its trouble.
    click(*grid, 0, true);
    ASSERT_TRUE(processEventsUntil([&] { return !list->isTopLevel() && grid->cells().rowCount() == 1; }));
    // A stray click might be handled late, so the loop runs a little longer before the list is
    // expected to be empty.
    settle();
    EXPECT_TRUE(vm->errorListView.get().isEmpty()) << "the second half of the double click clicked the file under it";
    // A click of its own on the file still does.
    click(*grid, 0);
    // This also proves that the empty list above meant something: the same tile does report its
    // error when it is clicked.
    EXPECT_EQ(vm->errorListView.get().size(), 1);
}

TEST_F(BrainGridViewTest, RestingOnATroubledTileOrAFolderShowsItsStatus)
{
    storeBrain();
    auto grid = makeGrid(BrainFileType::File);
    // Short delays keep the waits below brief.
    grid->setHoverDelays(10, 30, 30);
    // A pop-up an earlier test left open would take the pointer's events for itself.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        // Closing one pop-up may leave another open beneath it, so the loop asks again until there
        // is none.
        popup->close();
    }
    // The pointer's moves are sent as the window system would: a move with no button pressed.
    const auto moveTo = [&](QPoint at) {
        // Qt's own idea of the pointer goes along, so the windows that open do not see it elsewhere.
        QCursor::setPos(grid->viewport()->mapToGlobal(at));
        // The event carries both the viewport position and the matching global one. Sending it
        // directly means the grid gets its move even where the system does not let a program place
        // the cursor.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), grid->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
    };
    const auto rest = [&](int row) {
        moveTo(grid->visualRect(grid->cells().index(row)).center());
    };
    rest(1);
    ASSERT_TRUE(processEventsUntil([&] { return grid->statusPopover() != nullptr; }));
    EXPECT_EQ(grid->statusPopoverText(), QStringLiteral("The text could not be read"));
    rest(2);
    // The wait is for the text and not just for a pop-up, because the one from row 1 may still be
    // open when the pointer arrives at the folder.
    ASSERT_TRUE(processEventsUntil([&] { return grid->statusPopoverText().startsWith(u"Total files indexed: 1"); }));
    EXPECT_EQ(grid->statusPopoverText(), QStringLiteral("Total files indexed: 1\nTotal files unindexed: 0"));
    // Two pixels inside the far corner is still within the viewport but away from the tiles, which
    // share the top line.
    moveTo(QPoint(grid->viewport()->width() - 2, grid->viewport()->height() - 2));
    ASSERT_TRUE(processEventsUntil([&] { return grid->statusPopover() == nullptr; }));
}

TEST_F(BrainGridViewTest, PagesOpenInTheBrowserOnlyWhenReadAndWebAddressesAndTheMenuIsTheLists)
{
    storePages();
    auto grid = makeGrid(BrainFileType::WebURL);
    // Two cards of 250 take 500 of the 640, while a third would need 750, so two is the most that
    // fit side by side.
    EXPECT_GE(grid->gridSize().width(), 250);
    ASSERT_EQ(grid->cells().rowCount(), 3);
    EXPECT_EQ(grid->visualRect(grid->cells().index(1)).top(), grid->visualRect(grid->cells().index(0)).top())
        << "two cards side by side in 640";
    // Pages are cards; one never read carries the red mark.
    const struct
    {
        int row;
        const char* picture;
        bool failed;
    } cards[] = { { 0, "preview", false }, { 1, "link", true } };
    // Row 0 has stored picture bytes and shows them as "preview"; row 1 has none and falls back to
    // "link".
    for (const auto& card : cards) {
        const QModelIndex index = grid->cells().index(card.row);
        EXPECT_TRUE(index.data(BrainGridModel::IsCardRole).toBool());
        EXPECT_EQ(index.data(BrainGridModel::PictureNameRole).toString(), QString::fromUtf8(card.picture));
        EXPECT_EQ(index.data(BrainGridModel::FailedMarkRole).toBool(), card.failed);
    }
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(grid.get(), folder + QStringLiteral("/brain-grid-pages.png"));
    // The two pages that must stay closed are clicked first, while `opened` is still empty. The
    // click on row 0 afterwards shows that clicks do arrive and that a page which was read opens.
    click(*grid, 1);
    click(*grid, 2);
    EXPECT_TRUE(opened.isEmpty()) << "a page with an error and a script address are never opened";
    click(*grid, 0);
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://example.com/guide")) });

    // The menu is made without a parent, so nothing else deletes it and the unique_ptr has to.
    std::unique_ptr<QMenu> menu(grid->menuFor(0, nullptr));
    ASSERT_TRUE(menu);
    QStringList labels;
    for (QAction* action : menu->actions()) {
        labels.append(action->text());
    }
    QStringList expected;
    for (const filelist::FileMenuItem& item : list->contextMenuItems(0)) {
        expected.append(item.label);
    }
    EXPECT_EQ(labels, expected);
    // Two empty lists would also be equal, so one known entry is checked by name.
    EXPECT_TRUE(labels.contains(QStringLiteral("Copy path")));
}

// A folder of the links is a folder card that names the folder and counts the links under it.
TEST_F(BrainGridViewTest, AFolderOfLinksIsAFolderCardWithItsLinkCount)
{
    BrainFileGraph graph;
    // Adds a page to the graph and returns its id, which serves either as a child of a folder or
    // as a root.
    const auto link = [&](const char* address) {
        return fileRow(graph, QString::fromLatin1(address), brainfile::indexed, brainfile::typeWebURL);
    };
    QList<QUuid> roots;
    roots << brainfiletest::folder(graph, QStringLiteral("https://example.com/docs"),
        { link("https://example.com/docs/a"), link("https://example.com/docs/b") }, brainfile::typeWebURL);
    roots << brainfiletest::folder(graph, QStringLiteral("https://example.com/blog"),
        { link("https://example.com/blog/one") }, brainfile::typeWebURL);
    roots << link("https://example.com/guide");
    storeFiles(graph, roots);
    auto grid = makeGrid(BrainFileType::WebURL);
    // Only the two folders and the lone page are roots. The three links inside the folders must
    // not show up as tiles of their own.
    ASSERT_EQ(grid->cells().rowCount(), 3);
    QStringList counts;
    QList<bool> folders;
    for (int row = 0; row < grid->cells().rowCount(); ++row) {
        const QModelIndex index = grid->cells().index(row);
        folders << index.data(BrainGridModel::IsFolderCardRole).toBool();
        counts << index.data(BrainGridModel::FileCountRole).toString();
        // Each tile is exactly one of the two kinds of card, never both and never neither.
        EXPECT_NE(
            index.data(BrainGridModel::IsFolderCardRole).toBool(), index.data(BrainGridModel::IsCardRole).toBool());
    }
    EXPECT_EQ(folders, (QList<bool> { true, true, false }));
    // The count is worded for one and for several, and a page that is no folder has an empty one.
    EXPECT_EQ(counts, (QStringList { QStringLiteral("2 files"), QStringLiteral("1 file"), QString() }));
    EXPECT_EQ(grid->cells().index(0).data(BrainGridModel::NameRole).toString(), QStringLiteral("example.com/docs"));
    EXPECT_EQ(grid->cells().index(0).data(BrainGridModel::PictureNameRole).toString(), QStringLiteral("folder"));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(grid.get(), folder + QStringLiteral("/brain-grid-link-folders.png"));
}

} // namespace
} // namespace corvane::filelisttest::grid_view_test
