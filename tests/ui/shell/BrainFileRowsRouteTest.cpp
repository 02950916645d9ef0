#include "program/Program.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingRun.h"
#include "chat/export/DocxWriter.h"
#include "platform/AlertService.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/LetterPdfWriter.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/brain/filelist/BrainListFileView.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/filelist/FileListHeaderRowLumeno.h"
#include "ui/brain/filelist/StatisticsRow.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/brain/sources/SourceDetailSheetView.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace corvane::ui::brain_file_rows_route_test {

using async_test::processEventsUntil;
using program_over_home::findVisibleAnywhere;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// The program as `main()` composes it over a fresh home, with a brain that holds a folder of ten
/// files of mixed kinds and one web page from the scripted server, each added the way the window
/// adds them.
class BrainFileRowsRouteTest : public program_over_home::ProgramOverHomeTest
{
protected:
    BrainFileRowsRouteTest()
    {
        // A recording the brain takes in is heard as these words.
        doubles.services.speech = std::make_shared<ScriptedSpeechTranscriber>([](const QString&) {
            return Transcript { QStringLiteral("Standup: the Orion keynote moves to the main hall."), QString() };
        });
    }

    void SetUp() override
    {
        server.on("GET", QStringLiteral("/orion"),
            test::ScriptedResponse { 200, { { "Content-Type", "text/html" } },
                "<html><head><title>Orion launch</title></head><body><p>The Orion launch is on March "
                "3.</p></body></html>" });
        shell = std::make_unique<Program>(application(), environment());
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*shell, main));
        brains = shell->delegate().brains();
        ASSERT_NE(brains, nullptr);
        ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, brains, QStringLiteral("Orion Notes")));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::closeOfferAndEndTour(main));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::clickOnlyBrainRow(main));
        ASSERT_NO_FATAL_FAILURE(addPage(server.url(QStringLiteral("/orion")).toString()));
        ASSERT_NO_FATAL_FAILURE(addMixedFolder());
    }

    /// Types `page` into the "Web Page" panel of the sources the empty brain offers and adds it.
    void addPage(const QString& page)
    {
        QPointer<sources::AddSourcesSheet> offer;
        ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::addThroughWebPanel(offer, { page }));
        ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
        ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value(); }));
        pageAsked = server.requestsTo("GET", QStringLiteral("/orion")).size();
    }

    /// Ten files of six kinds in one folder, indexed into the brain as the chooser hands them over.
    void addMixedFolder()
    {
        folder = home.filePath(QStringLiteral("Projects/Orion"));
        const QString line = QStringLiteral("The Orion launch is on March 3, at the Lisbon office.");
        writeFile(folder + QStringLiteral("/launch-plan.md"), "# Orion launch plan\n\n" + line.toUtf8());
        writeFile(folder + QStringLiteral("/agenda.md"), "# Agenda\n\nKeynote, then lunch.\n");
        writeFile(folder + QStringLiteral("/budget.txt"), "Orion budget: the launch event costs 42,000 euros.\n");
        writeFile(folder + QStringLiteral("/guests.txt"), "Ana, Bruno, Carla.\n");
        writeFile(folder + QStringLiteral("/venues.csv"), "venue,seats\nLisbon,300\nPorto,120\n");
        writeFile(folder + QStringLiteral("/press.html"), "<html><body><p>Orion press kit.</p></body></html>");
        ASSERT_TRUE(writeTextAsPdf(line, folder + QStringLiteral("/brief.pdf")));
        ASSERT_TRUE(
            writeTextAsPdf(QStringLiteral("Signed contract for the venue."), folder + QStringLiteral("/contract.pdf")));
        for (const QString& name : { QStringLiteral("letter"), QStringLiteral("minutes") }) {
            const Result<QByteArray> docx = chat::markdownDocx(QStringLiteral("# ") + name + u"\n\n" + line, {});
            ASSERT_TRUE(docx);
            writeFile(folder + u'/' + name + QStringLiteral(".docx"), *docx);
        }
        ASSERT_EQ(async_test::awaitResult(brains->startIndexing({ folder })).kind, IndexingStartOutcome::Kind::Started);
        const std::optional<IndexingReport>& report = brains->lastReport.get();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->indexed, 10);
        EXPECT_EQ(report->failed, 0);
    }

    /// The knowledge-base panel's shown row of the source named `name`, or null.
    ConnectedSourceRow* shownSourceRow(const QString& name) const
    {
        auto* panel = main->window()->findChild<KnowledgeBaseLumenoView*>();
        auto* sources = panel ? panel->findChild<ConnectedSourcesView*>() : nullptr;
        ConnectedSourceRow* found = nullptr;
        for (ConnectedSourceRow* row : sources ? sources->rows() : QList<ConnectedSourceRow*>()) {
            found = row->isVisible() && !row->rect().isEmpty() && row->nameText() == name ? row : found;
        }
        return found;
    }

    /// Opens the source named `name` from the knowledge-base panel once it counts `files` (the panel
    /// lays its rows out again as the count lands); its file list once it shows `rows` rows.
    BrainListViewLumeno* openSource(const QString& name, int files, qsizetype rows)
    {
        ConnectedSourceRow* source = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            source = shownSourceRow(name);
            return source && source->isEnabled() && source->source().fileCount == files
                && !QApplication::activeModalWidget();
        })) << (source ? source->source().fileCount : -1);
        if (!source) {
            return nullptr;
        }
        QTest::mouseClick(source, Qt::LeftButton);
        BrainListViewLumeno* list = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            list = findVisibleAnywhere<BrainListViewLumeno>();
            return list && list->rows().size() == rows;
        }));
        return list;
    }

    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
    BrainViewModel* brains = nullptr;
    QString folder;
    /// How often the page's server was asked by the time the page was added.
    size_t pageAsked = 0;
};

// The knowledge panel counts the page once, as a page: ten files and a page are ten documents and
// one page, not eleven documents and one page.
TEST_F(BrainFileRowsRouteTest, TheKnowledgePanelCountsThePageOnceAsAPage)
{
    auto* panel = main->window()->findChild<KnowledgeBaseLumenoView*>();
    ASSERT_NE(panel, nullptr);
    const auto figures = [&] {
        QStringList shown;
        for (KnowledgeBaseMetricCardView* card : panel->metrics()->cards()) {
            shown.append(card->valueText() + u' ' + card->labelText());
        }
        return shown;
    };
    EXPECT_TRUE(processEventsUntil([&] {
        return figures()
            == QStringList { QStringLiteral("10 Documents"), QStringLiteral("1 Webpages"),
                   QStringLiteral("0 Integrations") };
    })) << figures().join(u',').toStdString();
}

// The footer counts files, not rows: a folder of ten reads as ten files wherever the list stands,
// and the page as one.
TEST_F(BrainFileRowsRouteTest, TheFooterCountsTheFilesUnderTheRowsAndNotTheRows)
{
    BrainListViewLumeno* files = openSource(QStringLiteral("Files & Folders"), 10, 1);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->rows().constFirst()->content()->title()->text(), QStringLiteral("Orion"));
    EXPECT_EQ(files->footer()->text(), QStringLiteral("Showing 10 of 10 files")) << "the folder's row";
    QTest::mouseDClick(files->rows().constFirst(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return files->rows().size() == 10; }));
    EXPECT_EQ(files->footer()->text(), QStringLiteral("Showing 10 of 10 files")) << "inside the folder";
    // The search narrows the files counted along with the rows.
    QTest::keyClicks(files->searchBar()->findChild<QLineEdit*>(), QStringLiteral(".pdf"));
    ASSERT_TRUE(processEventsUntil([&] { return files->rows().size() == 2; }));
    EXPECT_EQ(files->footer()->text(), QStringLiteral("Showing 2 of 2 files"));
    auto* sheet = findVisibleAnywhere<sources::SourceDetailSheetView>();
    ASSERT_NE(sheet, nullptr);
    QPointer<sources::SourceDetailSheetView> closing(sheet);
    QTest::mouseClick(sheet->header()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !closing || !closing->isVisible(); }));

    BrainListViewLumeno* pages = openSource(QStringLiteral("Web Pages"), 1, 1);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->footer()->text(), QStringLiteral("Showing 1 of 1 file"));
}

/// The share of a picture's pixels that stand out from `ground`: what of an icon a user can see.
double inkShare(const QImage& picture, const QColor& ground)
{
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            const int apart = std::max({ std::abs(c.red() - ground.red()), std::abs(c.green() - ground.green()),
                std::abs(c.blue() - ground.blue()) });
            ink += apart >= 40 ? 1 : 0;
        }
    }
    return picture.isNull() ? 0.0 : double(ink) / (picture.width() * picture.height());
}

/// Every frame the window paints a file row in that leaves the row shorter than it needs: such a
/// frame shows the row's picture cut at its foot. One line per frame, naming the row.
class SqueezedRowFrames : public QObject
{
public:
    SqueezedRowFrames() { QApplication::instance()->installEventFilter(this); }
    ~SqueezedRowFrames() override { QApplication::instance()->removeEventFilter(this); }
    QStringList frames;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* row = event->type() == QEvent::Paint ? qobject_cast<BrainFileRowWidget*>(watched) : nullptr;
        if (row && row->height() < row->minimumSizeHint().height()) {
            frames.append(QStringLiteral("%1 painted %2 px tall of %3")
                              .arg(row->content()->title()->text())
                              .arg(row->height())
                              .arg(row->minimumSizeHint().height()));
        }
        return false;
    }
};

// Each row of a folder of mixed kinds shows a picture that stands out from the row: the first page
// of a PDF or a Word document is mostly white, and drawn bare it vanished into the light row. The
// picture is whole from the first frame the opened folder is painted in.
TEST_F(BrainFileRowsRouteTest, EveryFileOfTheFolderShowsAPictureThatStandsOutFromItsRow)
{
    // The pictures are drawn after the run, off its way: the documents' rows have them once stored.
    const QStringList documents { QStringLiteral("brief.pdf"), QStringLiteral("contract.pdf"),
        QStringLiteral("letter.docx"), QStringLiteral("minutes.docx") };
    ASSERT_TRUE(processEventsUntil([&] {
        const Result<QList<BrainFiles>> rows = shell->delegate().stores().main().viewContext().fetch<BrainFiles>();
        int drawn = 0;
        for (const BrainFiles& row : rows ? *rows : QList<BrainFiles>()) {
            drawn += documents.contains(row.path.value_or(QString()).section(u'/', -1)) && row.nsPreviewData ? 1 : 0;
        }
        return drawn == documents.size();
    })) << "the pictures were never drawn";
    BrainListViewLumeno* list = openSource(QStringLiteral("Files & Folders"), 10, 1);
    ASSERT_NE(list, nullptr);
    SqueezedRowFrames squeezed;
    QTest::mouseDClick(list->rows().constFirst(), Qt::LeftButton);
    // The rows are made before they show: what is read is each row as the user sees it.
    ASSERT_TRUE(processEventsUntil([&] {
        return list->rows().size() == 10 && std::ranges::all_of(list->rows(), [](const BrainFileRowWidget* row) {
            return test::view_checks::isShown(row);
        });
    }));
    test::view_checks::letTheLoopRun(20);
    EXPECT_TRUE(squeezed.frames.isEmpty()) << squeezed.frames.join(u'\n').toStdString();
    QStringList previewed;
    for (BrainFileRowWidget* row : list->rows()) {
        const BrainListFileView* content = row->content();
        const QString name = content->title()->text();
        const QImage shot = row->grab().toImage();
        const QRect icon(content->iconLabel()->mapTo(row, QPoint(0, 0)), content->iconLabel()->size());
        // The row's own ground, between the icon and the name.
        const QColor ground = shot.pixelColor(icon.right() + 6, icon.top() + 2);
        EXPECT_GT(inkShare(shot.copy(icon), ground), 0.08)
            << name.toStdString() << " shows " << content->iconName().toStdString();
        if (content->iconName() == u"preview") {
            previewed.append(name);
        }
    }
    previewed.sort();
    EXPECT_EQ(previewed, documents) << "the documents show their own first page";
    test::view_checks::checkedShot(list->window(), test::view_checks::artifactPath(QStringLiteral("folder-rows.png")));
}

// The full path shown on resting over a name lies over that row, never over the row below it.
TEST_F(BrainFileRowsRouteTest, TheFullPathOfARowLiesOverThatRowAndNotItsNeighbour)
{
    PopoverDelays& delays = BrainListFileView::delays();
    const PopoverDelays saved = delays;
    delays.showMs = 50;
    BrainListViewLumeno* list = openSource(QStringLiteral("Files & Folders"), 10, 1);
    ASSERT_NE(list, nullptr);
    QTest::mouseDClick(list->rows().constFirst(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->rows().size() == 10; }));
    QWidget* window = list->window();
    const auto rectIn = [window](QWidget* widget) {
        return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    };
    for (int index : { 0, 1 }) {
        // The list may still take in the folder's count and build its rows again after they first
        // show: the pointer rests on the row shown at `index` now until its path shows.
        QPointer<BrainListFileView> content;
        const auto restOnTheRowShown = [&] {
            BrainListFileView* shown = list->rows().at(index)->content();
            if (shown != content) {
                content = shown;
                // The offscreen screen has no pointer of its own: the title is told the pointer came in.
                const QPointF at = content->title()->rect().center();
                QEnterEvent enter(at, content->title()->mapToGlobal(at), content->title()->mapToGlobal(at));
                QApplication::sendEvent(content->title(), &enter);
            }
            return content->isPathPopoverShown() && list->rows().at(index)->content() == content;
        };
        EXPECT_TRUE(processEventsUntil(restOnTheRowShown));
        ASSERT_NE(content, nullptr);
        ASSERT_NE(content->pathPopover(), nullptr);
        // A row that moves while its path shows (a count landing above the list) takes the path
        // with it once the window's events are through.
        EXPECT_TRUE(processEventsUntil([&] {
            const QRect popover = rectIn(content->pathPopover());
            const QRect own = rectIn(list->rows().at(index));
            return popover.top() >= own.top() && popover.bottom() <= own.bottom();
        })) << "the path stayed where its row was";
        const QString path = folder + u'/' + content->title()->text();
        EXPECT_EQ(content->pathPopover()->text(), path);
        const QRect popover = rectIn(content->pathPopover());
        const QRect own = rectIn(list->rows().at(index));
        const QRect next = rectIn(list->rows().at(index + 1));
        EXPECT_GE(popover.top(), own.top()) << popover.top() << " above its row at " << own.top();
        EXPECT_LE(popover.bottom(), own.bottom()) << popover.bottom() << " below its row at " << own.bottom();
        EXPECT_FALSE(popover.intersects(next)) << "over the next row";
        EXPECT_FALSE(popover.intersects(rectIn(list->rows().at(index + 1)->content()->title())));
        test::view_checks::checkedShot(
            window, test::view_checks::artifactPath(QStringLiteral("path-popover-%1.png").arg(index)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(content->title(), &leave);
        EXPECT_TRUE(processEventsUntil([&] { return !content->isPathPopoverShown(); }));
    }
    delays = saved;
}

// A folder's status pill explains its counts in a popover that lies beside the pill over the
// folder's own row, inside the sheet, and over nothing of the folder under it.
TEST_F(BrainFileRowsRouteTest, AFoldersStatusPopoverLiesOverItsOwnRowAndNotTheNext)
{
    const QString second = home.filePath(QStringLiteral("Projects/Helios"));
    writeFile(second + QStringLiteral("/helios-plan.md"), "# Helios plan\n\nThe Helios launch is in May.\n");
    ASSERT_EQ(async_test::awaitResult(brains->startIndexing({ second })).kind, IndexingStartOutcome::Kind::Started);
    PopoverDelays& delays = BrainListFileView::delays();
    const PopoverDelays saved = delays;
    delays.showMs = 50;
    BrainListViewLumeno* list = openSource(QStringLiteral("Files & Folders"), 11, 2);
    ASSERT_NE(list, nullptr);
    QWidget* window = list->window();
    const auto rectIn = [window](QWidget* widget) {
        return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
    };
    for (int index : { 0, 1 }) {
        SCOPED_TRACE(index);
        BrainListFileView* content = list->rows().at(index)->content();
        const QPointF at = content->statusCell()->rect().center();
        QEnterEvent enter(at, content->statusCell()->mapToGlobal(at), content->statusCell()->mapToGlobal(at));
        QApplication::sendEvent(content->statusCell(), &enter);
        ASSERT_TRUE(processEventsUntil([&] { return content->isStatusPopoverShown(); }));
        EXPECT_TRUE(content->statusPopover()->text().startsWith(QStringLiteral("Total files indexed: ")))
            << content->statusPopover()->text().toStdString();
        const QRect popover = rectIn(content->statusPopover());
        EXPECT_TRUE(window->rect().contains(popover)) << "the popover runs out of its window";
        EXPECT_FALSE(popover.intersects(rectIn(content->statusCell()))) << "over the pill it explains";
        const QStringList controls = test::view_checks::controlsUnder(window, popover, content->statusPopover());
        EXPECT_TRUE(controls.isEmpty()) << controls.join(u", ").toStdString();
        const QRect other = rectIn(list->rows().at(1 - index));
        const QStringList words = test::view_checks::wordsUnder(window, popover & other, content->statusPopover());
        EXPECT_TRUE(words.isEmpty()) << "over the other row's " << words.join(u", ").toStdString();
        test::view_checks::checkedShot(
            window, test::view_checks::artifactPath(QStringLiteral("status-popover-%1.png").arg(index)));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(content->statusCell(), &leave);
        EXPECT_TRUE(processEventsUntil([&] { return !content->isStatusPopoverShown(); }));
    }
    delays = saved;
}

/// The texts of the banner cards shown over `window`.
QStringList bannersOver(QWidget* window)
{
    QStringList shown;
    for (LumenoErrorItemView* card : window->findChildren<LumenoErrorItemView*>()) {
        if (card->isVisible()) {
            shown.append(card->message()->text());
        }
    }
    return shown;
}

// "Sync Now" says it is syncing until the sync and its indexing run have ended, and then what it
// found, on the sheet itself (the window's banners lie under it): first that no folder follows its
// files, then, with auto-sync on, the new file it took in.
TEST_F(BrainFileRowsRouteTest, SyncNowSaysItIsSyncingUntilItEndsAndThenWhatItFound)
{
    ASSERT_NE(openSource(QStringLiteral("Files & Folders"), 10, 1), nullptr);
    QPointer<sources::SourceDetailSheetView> sheet = findVisibleAnywhere<sources::SourceDetailSheetView>();
    ASSERT_NE(sheet, nullptr);
    QAbstractButton* sync = sheet->header()->syncButton();
    const QString nothingFollowed
        = QStringLiteral("No folder of this brain is synced. To sync new files in folder, enable Auto Sync.");
    QTest::mouseClick(sync, Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return bannersOver(sheet).contains(nothingFollowed); }))
        << bannersOver(sheet).join(u'|').toStdString();
    // The card lies over none of the sheet's controls above its list.
    for (LumenoErrorItemView* card : sheet->findChildren<LumenoErrorItemView*>()) {
        const QRect over(card->mapTo(sheet, QPoint(0, 0)), card->size());
        for (QAbstractButton* control : { sync, sheet->addButton(), sheet->header()->closeButton() }) {
            EXPECT_FALSE(
                card->isVisible() && over.intersects(QRect(control->mapTo(sheet, QPoint(0, 0)), control->size())))
                << card->message()->text().toStdString() << " over " << control->text().toStdString();
        }
    }
    EXPECT_TRUE(processEventsUntil([&] { return sync->isEnabled() && sync->text() == QStringLiteral("Sync Now"); }));
    QTest::mouseClick(sheet->header()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !sheet || !sheet->isVisible(); }));

    auto* autoSync = main->window()->findChild<QAbstractButton*>(QStringLiteral("autoSyncSwitch"));
    ASSERT_NE(autoSync, nullptr);
    QTest::mouseClick(autoSync, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return brains->selectedBrain.get()->autoSync; }));
    writeFile(folder + QStringLiteral("/catering.txt"), "The Orion catering is booked for 300 guests.\n");
    ASSERT_NE(openSource(QStringLiteral("Files & Folders"), 10, 1), nullptr);
    sheet = findVisibleAnywhere<sources::SourceDetailSheetView>();
    ASSERT_NE(sheet, nullptr);
    sync = sheet->header()->syncButton();
    ASSERT_TRUE(processEventsUntil([&] { return sync->isEnabled(); }));
    QTest::mouseClick(sync, Qt::LeftButton);
    // The sync has begun and waits for the indexing lock: until it has indexed what it found, the
    // button says so and takes no second press.
    EXPECT_EQ(sync->text(), QStringLiteral("Syncing…"));
    EXPECT_FALSE(sync->isEnabled());
    test::view_checks::checkedShot(sheet, test::view_checks::artifactPath(QStringLiteral("sync-now-running.png")));
    const QString found = QStringLiteral("Sync finished: 1 new item.");
    EXPECT_TRUE(processEventsUntil([&] { return bannersOver(sheet).contains(found); }))
        << bannersOver(sheet).join(u'|').toStdString();
    // For its five seconds the toast leaves the sheet's words as whole as its controls: the line
    // saying the folder syncs and when it last did stays readable under it.
    test::view_checks::letTheLoopRun(100);
    for (LumenoErrorItemView* card : sheet->findChildren<LumenoErrorItemView*>()) {
        if (card->isVisible()) {
            const QRect over(card->mapTo(sheet, QPoint(0, 0)), card->size());
            const QStringList covered = test::view_checks::controlsUnder(sheet, over, card)
                + test::view_checks::wordsUnder(sheet, over, card);
            EXPECT_TRUE(covered.isEmpty())
                << card->message()->text().toStdString() << " over " << covered.join(u", ").toStdString();
        }
    }
    test::view_checks::checkedShot(sheet, test::view_checks::artifactPath(QStringLiteral("sync-now-found.png")));
    EXPECT_EQ(sync->text(), QStringLiteral("Sync Now"));
    EXPECT_TRUE(processEventsUntil([&] { return sheet->header()->countLabel()->text() == u"11 files total"; }))
        << sheet->header()->countLabel()->text().toStdString();
    EXPECT_TRUE(processEventsUntil([&] { return sync->isEnabled(); }));
    test::view_checks::checkedShot(sheet, test::view_checks::artifactPath(QStringLiteral("sync-now-ended.png")));
}

// A banner that comes while the Files & Folders sheet is open (a folder added to the brain from
// elsewhere) stands above the sheet's list, in a place of its own: it covers none of the sheet's
// rows, controls or words, and once closed the list has its room back.
TEST_F(BrainFileRowsRouteTest, ABannerOnTheFilesSheetStandsAboveItsListAndCoversNothing)
{
    BrainListViewLumeno* list = openSource(QStringLiteral("Files & Folders"), 10, 1);
    ASSERT_NE(list, nullptr);
    QPointer<sources::SourceDetailSheetView> sheet = findVisibleAnywhere<sources::SourceDetailSheetView>();
    ASSERT_NE(sheet, nullptr);
    test::view_checks::letTheLoopRun(100);
    const int listHeight = list->height();
    const QString second = home.filePath(QStringLiteral("Projects/Helios"));
    writeFile(second + QStringLiteral("/helios-plan.md"), "# Helios plan\n\nThe Helios launch is in May.\n");
    ASSERT_EQ(async_test::awaitResult(brains->startIndexing({ second })).kind, IndexingStartOutcome::Kind::Started);
    const QString added = QStringLiteral("Successfully indexed 1 file in Orion Notes");
    ASSERT_TRUE(processEventsUntil([&] { return bannersOver(sheet).contains(added); }))
        << bannersOver(sheet).join(u'|').toStdString();
    test::view_checks::letTheLoopRun(100);
    LumenoErrorItemView* shown = nullptr;
    for (LumenoErrorItemView* card : sheet->findChildren<LumenoErrorItemView*>()) {
        if (!card->isVisible()) {
            continue;
        }
        shown = card->message()->text() == added ? card : shown;
        const QRect over(card->mapTo(sheet, QPoint(0, 0)), card->size());
        EXPECT_TRUE(sheet->rect().contains(over)) << "the banner runs out of the sheet";
        const QStringList covered
            = test::view_checks::controlsUnder(sheet, over, card) + test::view_checks::wordsUnder(sheet, over, card);
        EXPECT_TRUE(covered.isEmpty()) << card->message()->text().toStdString() << " over "
                                       << covered.join(u", ").toStdString();
        EXPECT_LE(over.bottom(), list->mapTo(sheet, QPoint(0, 0)).y()) << "the banner is not above the list";
        for (BrainFileRowWidget* row : list->rows()) {
            EXPECT_FALSE(over.intersects(test::view_checks::inWindow(row))) << "the banner lies over a row";
        }
    }
    ASSERT_NE(shown, nullptr);
    const QStringList faults = test::view_checks::layoutFaults(sheet);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    test::view_checks::checkedShot(sheet, test::view_checks::artifactPath(QStringLiteral("files-sheet-banner.png")));
    QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !bannersOver(sheet).contains(added); }));
    EXPECT_TRUE(processEventsUntil([&] { return list->height() == listHeight; }))
        << list->height() << " of " << listHeight;
}

// A recording new in a synced folder is transcribed by "Sync Now" as an add of it is: the user
// asked for the sync, so it is not the automatic pass that leaves recordings for later.
TEST_F(BrainFileRowsRouteTest, SyncNowTranscribesARecordingNewInTheSyncedFolder)
{
    auto* autoSync = main->window()->findChild<QAbstractButton*>(QStringLiteral("autoSyncSwitch"));
    ASSERT_NE(autoSync, nullptr);
    QTest::mouseClick(autoSync, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return brains->selectedBrain.get()->autoSync; }));
    writeFile(folder + QStringLiteral("/standup.wav"), QByteArray(64, '\0'));
    ASSERT_NE(openSource(QStringLiteral("Files & Folders"), 10, 1), nullptr);
    QPointer<sources::SourceDetailSheetView> sheet = findVisibleAnywhere<sources::SourceDetailSheetView>();
    ASSERT_NE(sheet, nullptr);
    QAbstractButton* sync = sheet->header()->syncButton();
    ASSERT_TRUE(processEventsUntil([&] { return sync->isEnabled(); }));
    QTest::mouseClick(sync, Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] {
        return bannersOver(sheet).contains(QStringLiteral("Sync finished: 1 new item."));
    })) << bannersOver(sheet).join(u'|').toStdString();
    ASSERT_TRUE(processEventsUntil([&] { return sync->isEnabled(); }));

    auto* list = findVisibleAnywhere<BrainListViewLumeno>();
    ASSERT_NE(list, nullptr);
    QTest::mouseDClick(list->rows().constFirst(), Qt::LeftButton);
    BrainListFileView* recording = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        recording = nullptr;
        for (BrainFileRowWidget* row : list->rows()) {
            recording = row->content()->title()->text() == u"standup.wav" ? row->content() : recording;
        }
        return list->rows().size() == 11 && recording;
    })) << list->rows().size()
        << " rows";
    ASSERT_NE(recording->indexedLabel(), nullptr)
        << "the recording is not shown indexed: "
        << (recording->capsule() ? recording->capsule()->text().toStdString() : std::string("no pill"));
    EXPECT_EQ(recording->indexedLabel()->text(), QStringLiteral("Indexed"));
    test::view_checks::checkedShot(sheet, test::view_checks::artifactPath(QStringLiteral("sync-now-recording.png")));
}

// The folder added after the page is all its run indexes: the page, whose server gives no date,
// is neither fetched nor counted again.
TEST_F(BrainFileRowsRouteTest, AddingAFolderLeavesThePageIndexedBeforeAsItWas)
{
    const QString folderOnly = QStringLiteral("Successfully indexed 10 files in Orion Notes");
    EXPECT_TRUE(processEventsUntil([&] { return bannersOver(main->window()).contains(folderOnly); }))
        << bannersOver(main->window()).join(u'|').toStdString();
    EXPECT_FALSE(bannersOver(main->window())
                     .contains(QStringLiteral("Successfully indexed 10 files and 1 page in Orion Notes")));
    ASSERT_TRUE(brains->lastReport.get());
    EXPECT_EQ(brains->lastReport.get()->indexedPages, 0);
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/orion")).size(), pageAsked) << "the page was fetched again";
    test::view_checks::checkedShot(
        main->window(), test::view_checks::artifactPath(QStringLiteral("folder-after-page.png")));
}

} // namespace corvane::ui::brain_file_rows_route_test
