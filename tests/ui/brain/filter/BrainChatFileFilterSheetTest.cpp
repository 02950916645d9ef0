// The chat file filter sheet over a stored brain, driven through its controls: tiles, taps, the
// search field, "Apply" and its shortcut, the close button; screenshots under
// "artifacts/file-filter-*.png" in both appearances.
#include "ui/brain/filter/BrainChatFileFilterWrapper.h"

#include "brain/filelist/FileListFixture.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace corvane::filelisttest::file_filter_sheet_test {
namespace {

using async_test::processEventsUntil;
using ui::filter::BrainChatFileFilterWrapper;
using ui::filter::FilterTilesModel;

// Holds the chat's two lists in memory. The sheet and the test share one instance, so a test can
// prepare the lists before opening and read them after each tap.
struct ListsSelection : FileFilterSelection
{
    QStringList filter;
    QStringList attached;
    QStringList filterPaths() const override { return filter; }
    QStringList attachments() const override { return attached; }
    // Replaces both lists completely and adds nothing to what was there, so a caller has to pass
    // the full new state.
    void setSelection(const QStringList& paths, const QStringList& files) override
    {
        filter = paths;
        attached = files;
    }
};

// Encodes a picture of one colour. PNG is lossless and the area is uniform, so a pixel sampled
// after decoding and scaling can be compared exactly.
QByteArray pngOf(QColor colour)
{
    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save writes only to a device that is open for writing; the buffer then fills bytes
    // directly.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stores a small brain and operates the sheet on it through its grid, search field and buttons.
// The close callback only counts, so the sheet stays alive and can be examined after it has asked
// to close.
class BrainChatFileFilterSheetTest : public ::testing::Test, public FileListFixture
{
protected:
    // The theme belongs to the application, so the light one is set again even when a test stops
    // halfway through its dark pass.
    void TearDown() override { ui::applyCorvaneTheme(*qApp, false); }

    QString diskFile(const QString& name)
    {
        const QString path = dir.path() + QStringLiteral("/") + name;
        QFile file(path);
        // A non-fatal check, because the fatal ASSERT macros can be used only in functions that
        // return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
        return path;
    }

    /// Two files in a folder (one with a picture), a page with a title, a file with a long name.
    void storeBrain()
    {
        BrainFileGraph graph;
        // The report is the one path here written to disk. The others are names in the graph only.
        report = diskFile(QStringLiteral("quarterly-report.txt"));
        const QUuid a = fileRow(graph, report, brainfile::indexed);
        // The picture test looks for this same colour, first in the decoded preview and then in
        // the painted tile.
        graph.edit(a).nsPreviewData = pngOf(QColor(70, 130, 180));
        const QUuid b = fileRow(graph, QStringLiteral("/projects/alpha/notes.md"), brainfile::indexed);
        const QUuid page
            = fileRow(graph, QStringLiteral("https://site.test/pricing"), brainfile::indexed, brainfile::typeWebURL);
        // The tile shows this title in place of the address, while the selection still records the
        // address.
        graph.edit(page).urlTitle = QStringLiteral("Pricing plans");
        // The name has 38 characters. The tile keeps the first 12, "a-very-long-", and the last
        // 12, "the-tile.pdf", with three dots between them.
        const QUuid broken = fileRow(graph, QStringLiteral("/projects/a-very-long-file-name-for-the-tile.pdf"), 0);
        graph.edit(broken).nsPreviewData = QByteArray("not a picture");
        // The grid shows files and not folders, so this order gives tiles 0 and 1 for the folder's
        // files, 2 for the page and 3 for the long name.
        storeFiles(graph, { brainfiletest::folder(graph, QStringLiteral("/projects/alpha"), { a, b }), page, broken });
    }

    // Shows the sheet and waits until load() has finished, so the tiles are there on return. Lists
    // meant to be present at the opening must be set before this call.
    void open()
    {
        view = std::make_unique<BrainChatFileFilterWrapper>(main, *brain.brainId, selection, [this] { ++closed; });
        view->resize(800, 500);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_FALSE(async_test::waitForOutcome(view->load()).failed());
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Puts the choice and the name into one string per tile, so a single comparison covers order,
    // names and marks.
    QStringList tileNames() const
    {
        QStringList names;
        QAbstractItemModel* tiles = view->grid()->model();
        for (int row = 0; row < tiles->rowCount(); ++row) {
            const QModelIndex index = tiles->index(row, 0);
            names.append(
                (index.data(FilterTilesModel::SelectedRole).toBool() ? QStringLiteral("[x] ") : QStringLiteral("[ ] "))
                + index.data(FilterTilesModel::NameRole).toString());
        }
        return names;
    }

    // Clicks the viewport, because an item view receives its mouse events there and visualRect()
    // uses the viewport's coordinates. An invalid rectangle means that the row has no place in the
    // grid to click.
    void tap(int row) const
    {
        const QModelIndex index = view->grid()->model()->index(row, 0);
        const QRect rect = view->grid()->visualRect(index);
        ASSERT_TRUE(rect.isValid());
        QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, {}, rect.center());
        settle();
    }

    /// The sheet's picture, kept as "file-filter-<name>.png", checked for reach, overlapping buttons
    /// and cut texts.
    QImage shoot(const QString& name) const
    {
        return corvane::test::view_checks::checkedShot(view.get(),
            corvane::test::view_checks::artifactPath(QStringLiteral("file-filter-") + name + QStringLiteral(".png")));
    }

    std::shared_ptr<ListsSelection> selection = std::make_shared<ListsSelection>();
    std::unique_ptr<BrainChatFileFilterWrapper> view;
    QString report;
    int closed = 0;
};

TEST_F(BrainChatFileFilterSheetTest, TilesAreTappedIntoBothListsAndApplyClosesOnceOneIsChosen)
{
    storeBrain();
    for (bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ui::applyCorvaneTheme(*qApp, dark);
        // The selection outlives the sheet, so the choices of the light pass would otherwise still
        // be marked in the dark one.
        selection->filter.clear();
        selection->attached.clear();
        closed = 0;
        open();
        EXPECT_EQ(tileNames(),
            (QStringList { QStringLiteral("[ ] quarterly-report.txt"), QStringLiteral("[ ] notes.md"),
                QStringLiteral("[ ] Pricing plans"), QStringLiteral("[ ] a-very-long-...the-tile.pdf") }));
        auto* apply = static_cast<ui::AddNewButtonLumeno*>(view->applyButton());
        // Grey stands for nothing chosen; after the taps the same button is expected in the accent
        // colour.
        EXPECT_EQ(apply->currentBackground(), ui::CorvaneTheme::Gray::g400().current());

        // Nothing chosen: neither the button nor Ctrl+Return closes the sheet.
        QTest::mouseClick(apply, Qt::LeftButton);
        view->searchField()->setFocus();
        QTest::keyClick(view->searchField(), Qt::Key_Return, Qt::ControlModifier);
        settle();
        EXPECT_EQ(closed, 0);

        tap(0);
        tap(2);
        // The filter takes both tiles in the order of the taps, but the web page does not become
        // an attachment.
        EXPECT_EQ(selection->filter, (QStringList { report, QStringLiteral("https://site.test/pricing") }));
        EXPECT_EQ(selection->attached, QStringList { report });
        EXPECT_EQ(tileNames().at(0), QStringLiteral("[x] quarterly-report.txt"));
        EXPECT_EQ(apply->currentBackground(), ui::CorvaneTheme::Primary::p500().current());
        const QImage picture = shoot(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // A choice made, Apply is drawn in the accent.
        EXPECT_GT(corvane::test::view_checks::shareOfColor(picture, corvane::test::view_checks::inWindow(apply),
                      ui::CorvaneTheme::Primary::p500().current(), 16),
            0.3);

        QTest::keyClick(view->searchField(), Qt::Key_Return, Qt::ControlModifier);
        settle();
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(selection->filter.size(), 2) << "Apply keeps what was chosen";
        // The callback leaves the sheet in place, so it is destroyed here, before the next pass
        // changes the theme.
        view.reset();
    }
}

// The sheet opens with its tiles before any picture is decoded: the pictures arrive afterwards,
// decoded on a worker, each tile redrawn as they come; one that does not decode says so.
TEST_F(BrainChatFileFilterSheetTest, PicturesAreDecodedAfterTheSheetOpensNeverWhileItOpens)
{
    storeBrain();
    // Built by hand instead of through open(), since the signals of the model have to be connected
    // before load() fills it.
    view = std::make_unique<BrainChatFileFilterWrapper>(main, *brain.brainId, selection, [this] { ++closed; });
    view->resize(800, 500);
    QAbstractItemModel* tiles = view->grid()->model();
    bool decodedWhileReset = false;
    int arrivals = 0;
    // Runs at the moment the tiles are replaced. The flag keeps its value once set, so one early
    // picture in any reset is enough to fail the test.
    QObject::connect(tiles, &QAbstractItemModel::modelReset, view.get(), [&] {
        for (int row = 0; row < tiles->rowCount(); ++row) {
            decodedWhileReset = decodedWhileReset
                || !tiles->index(row, 0).data(FilterTilesModel::PreviewRole).value<QPixmap>().isNull();
        }
    });
    QObject::connect(tiles, &QAbstractItemModel::dataChanged, view.get(),
        [&](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            arrivals += roles.contains(FilterTilesModel::PreviewRole) ? 1 : 0;
        });
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_FALSE(async_test::waitForOutcome(view->load()).failed());
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        for (int row = 0; row < tiles->rowCount(); ++row) {
            if (tiles->index(row, 0).data(FilterTilesModel::PreviewPendingRole).toBool()) {
                return false;
            }
        }
        // An empty model has no pending tile either, so without the count the wait could end
        // before anything was loaded.
        return tiles->rowCount() == 4;
    }));
    EXPECT_FALSE(decodedWhileReset);
    // At least one, because a single change signal may cover several tiles.
    EXPECT_GE(arrivals, 1);
    const QImage picture = tiles->index(0, 0).data(FilterTilesModel::PreviewRole).value<QPixmap>().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(70, 130, 180));
    EXPECT_TRUE(tiles->index(3, 0).data(FilterTilesModel::PreviewRole).value<QPixmap>().isNull())
        << "what does not decode shows \"No preview\"";
    settle();
    // The painted viewport is examined as well, since a model holding the picture does not prove
    // that the tile was redrawn.
    const QImage shown = view->grid()->viewport()->grab().toImage();
    const QRect first = view->grid()->visualRect(tiles->index(0, 0));
    EXPECT_EQ(shown.pixelColor(first.center().x(), first.top() + 8 + 50), QColor(70, 130, 180))
        << "the tile draws the picture once it arrived";
}

TEST_F(BrainChatFileFilterSheetTest, TypingAndDeletingSearchesTheWholeList)
{
    storeBrain();
    open();
    // Capitals find a name in small letters, so case plays no part in the search.
    QTest::keyClicks(view->searchField(), QStringLiteral("NOTES"));
    settle();
    EXPECT_EQ(tileNames(), QStringList { QStringLiteral("[ ] notes.md") });
    view->searchField()->clear();
    // The last letter makes the text match nothing. Deleting it must bring a tile back, which
    // fails if a search looks only through the previous results.
    QTest::keyClicks(view->searchField(), QStringLiteral("alphax"));
    settle();
    EXPECT_TRUE(tileNames().isEmpty());
    QTest::keyClick(view->searchField(), Qt::Key_Backspace);
    settle();
    // The report lies in the alpha folder of the graph but is not found: the search goes by a
    // file's path, and that path leads to the test's own directory.
    EXPECT_EQ(tileNames(), QStringList { QStringLiteral("[ ] notes.md") }) << "the whole list is searched again";
    view->searchField()->selectAll();
    QTest::keyClicks(view->searchField(), QStringLiteral("/projects/"));
    settle();
    EXPECT_EQ(tileNames(),
        (QStringList { QStringLiteral("[ ] notes.md"), QStringLiteral("[ ] a-very-long-...the-tile.pdf") }))
        << "a folder's name finds every file under it";
}

TEST_F(BrainChatFileFilterSheetTest, TheCloseButtonGivesTheChatBackItsListsOfTheOpening)
{
    storeBrain();
    // Set before open(), so it belongs to the state that closing has to bring back.
    selection->attached = { QStringLiteral("/home/me/earlier.pdf") };
    open();
    tap(0);
    tap(1);
    tap(3);
    // Shows that the taps changed the shared lists at once; otherwise the restoring below would
    // prove nothing.
    EXPECT_EQ(selection->filter.size(), 3);
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(selection->filter.isEmpty());
    EXPECT_EQ(selection->attached, QStringList { QStringLiteral("/home/me/earlier.pdf") });
}

// Uses the static entry point, which creates the dialog and loads the brain without a call to
// load() from the test.
TEST_F(BrainChatFileFilterSheetTest, TheSheetOpensOverItsWindowAndReadsTheBrainItself)
{
    storeBrain();
    QWidget window;
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A QPointer becomes null when the dialog is destroyed, which lets the test watch for that
    // without holding a dangling pointer.
    QPointer<QDialog> sheet = BrainChatFileFilterWrapper::openSheet(main, *brain.brainId, selection, &window);
    ASSERT_TRUE(sheet);
    // The sheet has its own size and does not take the 1000 by 700 of its parent window.
    EXPECT_EQ(sheet->size(), QSize(800, 500));
    auto* grid = sheet->findChild<QListView*>(QStringLiteral("chatFileFilterGrid"));
    ASSERT_TRUE(grid);
    ASSERT_TRUE(processEventsUntil([&] { return grid->model()->rowCount() == 4; }));
    sheet->close();
    // Closing must also destroy the dialog. That may take further turns of the loop, so it is
    // polled.
    ASSERT_TRUE(processEventsUntil([&] { return sheet.isNull(); }));
}

} // namespace
} // namespace corvane::filelisttest::file_filter_sheet_test
