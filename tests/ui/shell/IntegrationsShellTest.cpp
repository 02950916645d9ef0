// Connected sources added the way a user does it in the running program: a new brain offers its
// sources, one is chosen in the add-sources sheet and connected through its own view, and what it
// brings is indexed into the brain through the program's own integration parser (Notion and Drive
// against a local server speaking their APIs, note folders from disk).
#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "engagement/TipEngine.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "platform/FileChooser.h"
#include "redaction/BrainDirectory.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "text/FileUtilities.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/integrations/ConnectionSheets.h"
#include "ui/brain/integrations/DriveConnectionSheet.h"
#include "ui/brain/integrations/IntegrationsPage.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/brain/sources/IntegrationsSheetListView.h"
#include "ui/brain/sources/SourceDetailSheetView.h"
#include "ui/engagement/TipBubble.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/IntegrationButtonRow.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/MainContentView.h"
#include "ui/main/SideBarIntegrationsSectionView.h"
#include "ui/main/SidebarItemView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <QUrlQuery>
#include <thread>

namespace corvane::ui::integrations_shell_test {

using async_test::processEventsUntil;
using program_over_home::findVisibleAnywhere;
using test::RecordedRequest;
using test::ScriptedResponse;

// The same 32 digits appear in two forms: undashed at the end of the page's web address, and
// dashed in groups of 8, 4, 4, 4 and 12 as the id the API replies carry. The two constants must be
// changed together, or the address and the id name different pages.
const QString pageHex = QStringLiteral("0123456789abcdef0123456789abcdef");
// The scripted page and children routes are built from this dashed form, so a request made with
// the undashed digits would not match them.
const QString pageId = QStringLiteral("01234567-89ab-cdef-0123-456789abcdef");
const QString pageUrl = QStringLiteral("https://www.notion.so/Orion-Plan-") + pageHex;

/// The program over a home of its own, with a new brain whose add-sources sheet is open.
struct Program
{
    // The order of these members matters: `home`, `server` and `doubles` are declared before
    // `shell`, so they are destroyed after it and the program can still use its folder, its server
    // and its platform doubles while it shuts down.
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<corvane::Program> shell;
    // This pointer and the three below it are borrowed, not owned. `start()` fills them in, they
    // are null until then, and they must not be followed once `shell` has been reset.
    QWidget* window = nullptr;
    LumenoMainView* main = nullptr;
    BrainViewModel* brains = nullptr;
    // The sheet that `choose()` clicks in. Closing that sheet leaves this pointer behind, so code
    // that opens another one has to store the new sheet here first, as `openOnDrive()` does.
    sources::AddSourcesSheet* offer = nullptr;

    ~Program()
    {
        // The sheets and windows go with the program, before the next test's program starts.
        shell.reset();
        // Objects released with `deleteLater()` wait for an event loop to come round, and none
        // runs between two tests. Delivering the deferred deletions here destroys them while
        // `home`, `server` and `doubles` still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// `redaction`: the new brain's own redaction setting, chosen in its settings sheet.
    void start(const std::function<void(AppEnvironment::Machine&)>& adjust = {},
        BrainSmartRedactionMode redaction = BrainSmartRedactionMode::useGlobal)
    {
        // The `ASSERT_` macros return from the function they stand in, which is why this is a void
        // function and not a constructor. Callers wrap the call in `ASSERT_NO_FATAL_FAILURE`,
        // otherwise the test would go on with null pointers.
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        // The adjustment runs before the environment is composed, so preferences and stored
        // connections it writes are already there when the program starts. An empty
        // `std::function` throws when called, hence the test for the default argument.
        if (adjust) {
            adjust(machine);
        }
        // The machine is moved away here. After this line a test reaches the program's services
        // through the delegate's environment, or through `doubles`.
        shell = std::make_unique<corvane::Program>(*application, AppEnvironment::compose(std::move(machine)));
        // The spy is connected before `start()`, so a launch signal sent from inside that call is
        // counted as well as one sent on a later turn of the event loop.
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        shell->shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
        shell->shell().showMainWindow();
        // Three things have to hold before the window is usable: it is registered in its slot, it
        // is visible, and its main view has been built inside it. The null test comes first
        // because the slot may still be empty while polling.
        ASSERT_TRUE(processEventsUntil([&] {
            window = shell->shell().windows().window(WindowSlots::mainWindow);
            return window && window->isVisible() && window->findChild<LumenoMainView*>();
        }));
        main = window->findChild<LumenoMainView*>();
        ASSERT_TRUE(processEventsUntil([&] { return main->sidebar() && main->sidebar()->isVisible(); }));
        brains = shell->delegate().brains();
        // Over a fresh home the role sheet comes up and has to be answered before the rest of the
        // walk. One card is picked and saved, and `roleSheet()` returning null is the sign that
        // the sheet is gone.
        ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
        QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
        QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));

        QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain")), Qt::LeftButton);
        BrainSettingsLumenoView* settings = nullptr;
        // The assignment inside the condition stores the sheet and tests it for null at once, so
        // the pointer is set exactly when the wait succeeds. The same idiom is used for the sheets
        // and views awaited further down.
        ASSERT_TRUE(processEventsUntil([&] { return (settings = findVisibleAnywhere<BrainSettingsLumenoView>()); }));
        QTest::keyClicks(settings->findChild<QLineEdit*>(QStringLiteral("nameField")), QStringLiteral("Orion Notes"));
        QTest::mouseClick(settings->redactionCard()->segment(redaction), Qt::LeftButton);
        auto* save = settings->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
        // A mouse click on a disabled button has no effect, so the click waits until the sheet has
        // accepted the typed name and enabled its save button.
        ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
        QTest::mouseClick(save, Qt::LeftButton);
        // Creation counts as finished when the new brain is the selected one, the model no longer
        // holds it as newly added, and the settings sheet has left the screen. Going on after the
        // first condition alone could send later clicks into a sheet that is still closing.
        ASSERT_TRUE(processEventsUntil([&] {
            const auto selected = brains->selectedBrain.get();
            return selected && selected->name == QStringLiteral("Orion Notes") && !brains->newlyAddedBrain.get()
                && !findVisibleAnywhere<BrainSettingsLumenoView>();
        }));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::closeOfferAndEndTour(main));
        SidebarItemView* row = nullptr;
        // The row is looked up afresh on each poll and set back to null when there is not exactly
        // one visible row, so the click below goes to a row that exists at that moment.
        ASSERT_TRUE(processEventsUntil([&] {
            const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
            row = rows.size() == 1 && rows.first()->isVisible() ? rows.first() : nullptr;
            return row != nullptr;
        }));
        QTest::mouseClick(row, Qt::LeftButton);
        // This sheet, found after the click on the brain's row, is the one the tests work with.
        // `start()` returns with it open and stored in `offer`.
        ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    }

    // Clicks the row whose shown name equals `name` exactly, so spelling and case must match the
    // list, "Loqseq" included. It returns straight after the click without waiting for the
    // source's own page; the caller polls for that view.
    void choose(const QString& name)
    {
        bool found = false;
        for (sources::SourceOptionRow* option : offer->optionRows()) {
            if (option->option().name == name) {
                QTest::mouseClick(option, Qt::LeftButton);
                found = true;
                // The loop ends right after the click, so no further row is touched once the click
                // has changed what the sheet shows.
                break;
            }
        }
        ASSERT_TRUE(found) << name.toStdString();
    }

    /// Google Drive has no row of the sheet: the window's opener names it, and the sheet opens on
    /// its page in place of the offer.
    void openOnDrive()
    {
        ASSERT_NE(offer->doneButton(), nullptr);
        QTest::mouseClick(offer->doneButton(), Qt::LeftButton);
        // The offer must be off the screen before the second request. Otherwise the last wait
        // could find the old sheet and take it for the one opened on Drive.
        ASSERT_TRUE(processEventsUntil([&] { return !findVisibleAnywhere<sources::AddSourcesSheet>(); }));
        // The integration is named before the sheet is requested. Raising
        // `shouldShowAddSourcesSheet` can open the sheet within the `set()` call itself, so a
        // value set afterwards would come too late for it.
        main->model().initialSourceIntegration.set(indexing::IntegrationType::GoogleDrive);
        main->model().shouldShowAddSourcesSheet.set(true);
        ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    }

    void screenshot(QWidget* widget, const QString& name)
    {
        // Pictures go to an `artifacts` folder beside the test executable; `mkpath` also succeeds
        // when the folder is already there. The shot is of the widget's top-level window, so
        // passing a view embedded in the main window captures the whole main window.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        corvane::test::view_checks::checkedShot(widget->window(), folder + u'/' + name);
    }

    bool connected(indexing::IntegrationType type) const
    {
        // Asks the model for its connected integrations and compares raw values, because a record
        // stores its kind in raw form. With nothing connected the loop has no turns and the answer
        // is false.
        for (const ExternalIntegration& record : brains->integrations().getConnectedIntegrations()) {
            if (record.integrationType == indexing::rawValue(type)) {
                return true;
            }
        }
        return false;
    }
};

void writeFile(const QString& path, const QByteArray& text)
{
    // Missing parent folders are created first, since opening a file for writing does not create
    // them. This lets one call lay out a nested path such as `People/Keeper.md`. An existing file
    // is truncated, and the text is flushed when `file` goes out of scope.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The sheet a new brain offers lists its ten sources in their fixed order, one under the other in a
// list at most 300 high, 6 apart and 20 in from either side; Google Drive is none of them.
TEST(IntegrationsShellTest, TheAddSourcesSheetListsItsTenSourcesInOrder)
{
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.start());
    sources::AddSourcesSheet* sheet = program.offer;
    // The sheet can be visible before its rows are there, so both are awaited before the list of
    // rows is copied.
    ASSERT_TRUE(processEventsUntil([&] { return sheet->isVisible() && !sheet->optionRows().isEmpty(); }));
    const QList<sources::SourceOptionRow*> rows = sheet->optionRows();
    QStringList names;
    for (sources::SourceOptionRow* row : rows) {
        names << row->option().name;
    }
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Files & Folders"), QStringLiteral("Apple Notes"), QStringLiteral("Notion"),
            QStringLiteral("Obsidian"), QStringLiteral("Roam"), QStringLiteral("Loqseq"), QStringLiteral("Devonthink"),
            QStringLiteral("Zoom"), QStringLiteral("Web Page"), QStringLiteral("YouTube Video") }));

    auto* list = sheet->findChild<QScrollArea*>(QStringLiteral("sourceOptions"));
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->viewport()->height(), 300);
    const QWidget* host = list->widget();
    // The loop below indexes ten rows and their predecessors; this stops the test before it would
    // do so on a list of another length.
    ASSERT_EQ(rows.size(), 10);
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(names.value(i).toStdString());
        const QRect at = rows[i]->geometry();
        EXPECT_EQ(rows[i]->parentWidget(), host);
        EXPECT_EQ(at.left(), 20);
        // The right margin is worked out from left plus width, because `QRect::right()` is one
        // less than that sum and would make the margin read 21.
        EXPECT_EQ(host->width() - (at.left() + at.width()), 20);
        // The first row starts 6 below the top of the host, and each later one 6 below the bottom
        // of the row before it. With rows 40 high, for example, the tops would be 6, 52 and 98.
        // Actual heights are read from the widgets, so rows of unequal height are covered too.
        EXPECT_EQ(at.top(), i == 0 ? 6 : rows[i - 1]->geometry().top() + rows[i - 1]->height() + 6);
    }
    // The list is taller than its window, so the last sources are reached by scrolling.
    EXPECT_GT(host->height(), list->viewport()->height());
    program.screenshot(sheet, QStringLiteral("integrations-add-sources-ten.png"));
}

TEST(IntegrationsShellTest, ANotionPageChosenInTheAddSourcesSheetIsIndexedIntoTheBrain)
{
    Program program;
    test::ScriptedServer& server = program.server;
    // The scripted workspace holds a single page. Its replies say there is nothing more to fetch
    // (`has_more` false, a null cursor), so the expected totals follow from these few lines: one
    // entry in the page list and one file indexed.
    server.on("POST", QStringLiteral("/v1/search"),
        ScriptedResponse::json(QStringLiteral(R"({"object":"list","has_more":false,"next_cursor":null,"results":[
            {"object":"page","id":"%1","url":"%2","properties":{"Name":{"type":"title","title":[{"plain_text":"Orion Plan"}]}}}]})")
                                   .arg(pageId, pageUrl)
                                   .toUtf8()));
    server.on("GET", QStringLiteral("/v1/pages/") + pageId,
        ScriptedResponse::json(
            QStringLiteral(R"({"object":"page","id":"%1","url":"%2"})").arg(pageId, pageUrl).toUtf8()));
    // The page's text comes from this reply alone: the page object above carries no content, so
    // the heading and the paragraph reach the index through the children route.
    server.on("GET", QStringLiteral("/v1/blocks/") + pageId + QStringLiteral("/children"),
        ScriptedResponse::json(R"({"object":"list","has_more":false,"next_cursor":null,"results":[
            {"type":"heading_1","heading_1":{"rich_text":[{"plain_text":"Orion launch"}]}},
            {"type":"paragraph","paragraph":{"rich_text":[{"plain_text":"The Orion launch is on March 3 in Lisbon."}]}}]})"));
    ASSERT_NO_FATAL_FAILURE(program.start());
    ASSERT_NO_FATAL_FAILURE(program.choose(QStringLiteral("Notion")));
    BrainViewModel* brains = program.brains;

    NotionConnectionView* notion = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (notion = findVisibleAnywhere<NotionConnectionView>()); }));
    // The typed token matters later on: it is compared with the authorization header of the page
    // reads, which shows that what was typed here is what the indexing run used.
    QTest::keyClicks(notion->tokenField(), QStringLiteral("ntn_orion"));
    QTest::mouseClick(notion->fetchButton(), Qt::LeftButton);
    ASSERT_TRUE(
        processEventsUntil([&] { return notion->pageList()->isVisible() && notion->pageList()->count() == 1; }));
    // Setting the check state on the item makes the list widget send its change signal as a user's
    // tick would, without having to find the check box's pixels.
    notion->pageList()->item(0)->setCheckState(Qt::Checked);
    program.screenshot(program.window, QStringLiteral("integrations-notion-in-window.png"));
    QTest::mouseClick(notion->addButton(), Qt::LeftButton);

    // `lastReport` is empty until an indexing run has finished, so its getting a value serves as
    // the end-of-run signal here and in the tests below.
    ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value(); }));
    EXPECT_EQ(brains->lastReport.get()->indexed, 1);
    EXPECT_EQ(brains->lastReport.get()->failed, 0);
    EXPECT_FALSE(server.requestsTo("GET", QStringLiteral("/v1/blocks/") + pageId + QStringLiteral("/children")).empty())
        << "the page was read through the program's Notion source";
    for (const test::RecordedRequest& request : server.requestsTo("GET", QStringLiteral("/v1/pages/") + pageId)) {
        EXPECT_EQ(request.header("authorization"), QByteArray("Bearer ntn_orion")) << "the stored token reads the page";
    }
    EXPECT_FALSE(findVisibleAnywhere<sources::AddSourcesSheet>());

    // The connected integration is a branch of the panel's integrations; its files open in the
    // window's content area, where the brain's screen stood, and "Back" returns there.
    SideBarIntegrationsSectionView* section = nullptr;
    IntegrationButtonRow* connected = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        auto* panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(program.window);
        section = panel ? qobject_cast<SideBarIntegrationsSectionView*>(panel->integrationsSection()) : nullptr;
        // Cleared on each poll, so a row found in one round cannot survive into the next if the
        // section has rebuilt its rows in between. `recordOf()` yields something for connected
        // integrations and nothing for the defaults still waiting to be connected.
        connected = nullptr;
        for (IntegrationButtonRow* row : section ? section->rows() : QList<IntegrationButtonRow*>()) {
            connected = section->recordOf(row) ? row : connected;
        }
        return connected != nullptr;
    }));
    // Counted before the click, to be compared with the count once the files are shown. An
    // unchanged number means the files did not open in a window of their own.
    const int topLevelsBefore = int(QApplication::topLevelWidgets().size());
    // The section lies at the foot of the panel's scrolling part: the user scrolls down to it.
    auto* knowledgeScroll = program.window->findChild<QScrollArea*>(QStringLiteral("knowledgeBaseScroll"));
    ASSERT_NE(knowledgeScroll, nullptr);
    knowledgeScroll->ensureWidgetVisible(connected);
    // Scrolling moves the row; pending layout and paint events are handled before the click, so
    // that the click lands where the row now is.
    QCoreApplication::processEvents();
    ASSERT_TRUE(corvane::test::view_checks::click(connected));
    QWidget* shown = nullptr;
    BrainListViewLumeno* files = nullptr;
    // Besides answering, this stores the screen in `shown` and its list in `files`, and the lines
    // after each wait rely on both. It demands that the content area holds exactly one screen,
    // that it is the files screen, and that it lists one file. It serves twice: once from the
    // panel and once from the integrations page.
    const auto filesInContent = [&] {
        const QList<QWidget*> screens = program.main->content()->screens();
        shown = screens.size() == 1 && screens.first()->objectName() == u"integrationFiles" ? screens.first() : nullptr;
        files = shown ? main_window_steps::visibleIn<BrainListViewLumeno>(shown) : nullptr;
        return files && files->rows().size() == 1;
    };
    // The text streamed into the assertion is evaluated only when the assertion fails, so this
    // lambda runs after the wait has timed out and describes the content area as it stands then:
    // each screen's name and class, then the route, the selected content and whether an
    // integration id is set.
    ASSERT_TRUE(processEventsUntil(filesInContent)) << "the files are not the content area's one screen: " << [&] {
        QStringList names;
        for (QWidget* screen : program.main->content()->screens()) {
            names << screen->objectName() + QStringLiteral(" ")
                    + QString::fromLatin1(screen->metaObject()->className());
        }
        names << QString::number(int(program.main->model().route.get()))
              << QString::number(int(program.main->model().selectedContent.get()))
              << QString::number(program.main->model().externalIntegrationID.get().has_value());
        return names.join(u',').toStdString();
    }();
    EXPECT_EQ(files->window(), program.window);
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), topLevelsBefore) << "no window of their own";
    EXPECT_EQ(program.main->model().selectedContent.get(), indexing::BrainFileType::Integrations);
    auto* heading = shown->findChild<QLabel*>(QStringLiteral("integrationFilesTitle"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), QStringLiteral("Notion"));
    const QStringList faults = corvane::test::view_checks::layoutFaults(program.window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    program.screenshot(program.window, QStringLiteral("integrations-files-in-content.png"));
    auto* back = shown->findChild<QAbstractButton*>(QStringLiteral("integrationFilesBack"));
    ASSERT_NE(back, nullptr);
    // The screen may be hidden or deleted on the way back. A `QPointer` turns null on deletion, so
    // the wait can accept either without reading a dead widget.
    QPointer<QWidget> leaving(shown);
    ASSERT_TRUE(corvane::test::view_checks::click(back));
    ASSERT_TRUE(processEventsUntil([&] { return !leaving || !leaving->isVisible(); }));
    EXPECT_EQ(program.main->model().selectedContent.get(), indexing::BrainFileType::File)
        << "back goes to the brain it was opened from";
    EXPECT_FALSE(program.main->model().externalIntegrationID.get().has_value());
    // The panel is looked up again, because the section found earlier may have gone when the files
    // took the screen's place.
    ASSERT_TRUE(processEventsUntil([&] {
        auto* panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(program.window);
        section = panel ? qobject_cast<SideBarIntegrationsSectionView*>(panel->integrationsSection()) : nullptr;
        return section && section->isVisible();
    }));

    // The same files reached from the integrations page: the connected card reads "View", its files
    // take the page's place, and "Back" goes back to the page.
    knowledgeScroll = program.window->findChild<QScrollArea*>(QStringLiteral("knowledgeBaseScroll"));
    ASSERT_NE(knowledgeScroll, nullptr);
    knowledgeScroll->ensureWidgetVisible(section->moreButton());
    QCoreApplication::processEvents();
    ASSERT_TRUE(corvane::test::view_checks::click(section->moreButton()));
    IntegrationsPage* page = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (page = main_window_steps::visibleIn<IntegrationsPage>(program.window)); }));
    IntegrationCard* notionCard = nullptr;
    // Nothing but Notion has been connected in this test, so the one card whose record is active
    // is Notion's.
    for (IntegrationCard* card : page->cards()) {
        notionCard = card->record().isActive ? card : notionCard;
    }
    ASSERT_NE(notionCard, nullptr);
    EXPECT_EQ(notionCard->mainButton()->text(), QStringLiteral("View"));
    // A card not connected yet takes the user's auto-sync choice as a connected one does.
    IntegrationCard* waiting = nullptr;
    // Picks one of the cards that are not connected; which of them does not matter to the checks
    // below.
    for (IntegrationCard* card : page->cards()) {
        waiting = !card->record().isActive ? card : waiting;
    }
    ASSERT_NE(waiting, nullptr);
    // The record's id and its old setting are copied out of the card. The page may replace its
    // cards when the setting changes, and the id is what finds the right card again afterwards.
    const QUuid waitingRecord = waiting->record().objectId;
    const bool syncedBefore = waiting->record().autoSync;
    // Reads the setting back from the brain's records and not from the card, so it proves that the
    // choice was stored. If the record is not found, the old value is returned, which makes the
    // wait fail instead of passing by accident.
    const auto storedAutoSync = [&] {
        for (const ExternalIntegration& record : program.brains->integrations().selectedBrainIntegrations()) {
            if (record.objectId == waitingRecord) {
                return record.autoSync;
            }
        }
        return syncedBefore;
    };
    ASSERT_TRUE(waiting->autoSyncSwitch()->isEnabled());
    ASSERT_TRUE(corvane::test::view_checks::click(waiting->autoSyncSwitch()));
    // The expected value is the opposite of what was read before the click, so the check does not
    // depend on which default an integration starts with.
    EXPECT_TRUE(processEventsUntil([&] { return storedAutoSync() == !syncedBefore; }));
    // The cards are read from the page on each poll and matched by record id, since `waiting` may
    // no longer be the card on show.
    EXPECT_TRUE(processEventsUntil([&] {
        for (IntegrationCard* card : page->cards()) {
            if (card->record().objectId == waitingRecord) {
                return card->isVisible() && card->autoSyncSwitch()->isChecked() == !syncedBefore;
            }
        }
        return false;
    })) << "the card shows the choice";
    // Looked up once more for the same reason: the auto-sync change may have replaced the card
    // found before it.
    for (IntegrationCard* card : page->cards()) {
        notionCard = card->record().isActive ? card : notionCard;
    }
    QPointer<IntegrationsPage> pageShown(page);
    ASSERT_TRUE(corvane::test::view_checks::click(notionCard->mainButton()));
    ASSERT_TRUE(processEventsUntil(filesInContent));
    EXPECT_TRUE(!pageShown || !pageShown->isVisible()) << "the files stand in the page's place";
    back = shown->findChild<QAbstractButton*>(QStringLiteral("integrationFilesBack"));
    ASSERT_NE(back, nullptr);
    leaving = shown;
    ASSERT_TRUE(corvane::test::view_checks::click(back));
    ASSERT_TRUE(processEventsUntil([&] { return !leaving || !leaving->isVisible(); }));
    EXPECT_TRUE(processEventsUntil([&] { return main_window_steps::visibleIn<IntegrationsPage>(program.window); }))
        << "back goes to the page it was opened from";
    // The way back depends on where the files were opened. From the panel, Back returned to the
    // brain and `selectedContent` became `File`; from the page it stays `Integrations`. In both
    // cases the integration's id is cleared.
    EXPECT_EQ(program.main->model().selectedContent.get(), indexing::BrainFileType::Integrations);
    EXPECT_FALSE(program.main->model().externalIntegrationID.get().has_value());
}

// The knowledge-base panel lists the brain's integrations under its sources: a default one not
// connected yet opens its connection sheet, "more" opens the page of them all.
TEST(IntegrationsShellTest, ThePanelsIntegrationsOpenAConnectionSheetAndThePage)
{
    // The home, the server and the doubles are declared before the program object, so the program
    // is destroyed first and what it runs on outlasts it.
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    corvane::Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = nullptr;
    main_window_steps::openMainWindow(shell, main);
    // A fatal failure inside a helper ends only that helper. This check ends the test as well,
    // before `main` is used without having been set.
    if (HasFatalFailure()) {
        return;
    }
    main_window_steps::createBrain(main, shell.delegate().brains(), QStringLiteral("Orion Notes"));
    if (HasFatalFailure()) {
        return;
    }
    main_window_steps::openOnlyBrain(main);
    if (HasFatalFailure()) {
        return;
    }
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
    // Waits for the sheet to be deleted and not merely hidden: the `QPointer` becomes null when
    // the widget is destroyed.
    ASSERT_TRUE(processEventsUntil([&] { return !offer; }));

    QWidget* window = main->window();
    SideBarIntegrationsSectionView* section = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        auto* panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(window);
        section = panel ? qobject_cast<SideBarIntegrationsSectionView*>(panel->integrationsSection()) : nullptr;
        return section && section->isVisible() && !section->rows().isEmpty();
    }));
    // The section lies under the sources, at the foot of the panel's scrolling part.
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("knowledgeBaseScroll"));
    ASSERT_NE(scroll, nullptr);
    // A scroll range above zero shows that the panel has been laid out and is taller than its
    // viewport. Before that, the maximum is 0 and scrolling to it would move nothing.
    ASSERT_TRUE(processEventsUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    // One layout pass may post another, so a few turns of the event loop let the range settle.
    // Reading the maximum too early would stop the scroll short of the section at the foot.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    // A widget scrolled out of its area still counts as visible, but its visible region is empty.
    // Checking the region's height proves that the section really is on screen.
    EXPECT_TRUE(section->visibleRegion().boundingRect().height() > 0);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(window, folder + QStringLiteral("/integrations-in-knowledge-base.png"));
    IntegrationButtonRow* notionRow = nullptr;
    for (IntegrationButtonRow* row : section->rows()) {
        notionRow = row->text() == u"Notion" ? row : notionRow;
    }
    ASSERT_NE(notionRow, nullptr);
    QTest::mouseClick(notionRow, Qt::LeftButton);
    NotionConnectionView* notion = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (notion = findVisibleAnywhere<NotionConnectionView>()); }));
    // The sheet is held by a `QPointer`, since closing its window may either hide or delete it;
    // the wait accepts both.
    QPointer<QWidget> sheet(notion->window());
    sheet->close();
    ASSERT_TRUE(processEventsUntil([&] { return !sheet || !sheet->isVisible(); }));

    QTest::mouseClick(section->moreButton(), Qt::LeftButton);
    IntegrationsPage* page = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (page = findVisibleAnywhere<IntegrationsPage>()); }));
    EXPECT_FALSE(page->cards().isEmpty());
    EXPECT_EQ(page->window(), window) << "the page takes the brain's place in the main window";
    EXPECT_TRUE(main_window_steps::visibleIn<IntegrationsPage>(window));
    EXPECT_FALSE(main_window_steps::visibleIn<KnowledgeBaseLumenoView>(window)) << "in place of the brain's screen";
    EXPECT_TRUE(page->watchVideoButton()->isVisible());

    // The page starts the integrations' guided sequence on its "Add Integration" button.
    TipBubble* tip = nullptr;
    // The anchor and its bubble may come later than the page, so both are looked up on each poll
    // and null is accepted until the bubble is visible.
    ASSERT_TRUE(processEventsUntil([&] {
        TipAnchor* anchor = TipPresenter::anchorOf(page->addButton());
        tip = anchor ? anchor->bubble() : nullptr;
        return tip && tip->isVisible();
    }));
    EXPECT_EQ(tip->tip(), chat::InAppTip::IntegrationViewTip);
    corvane::test::view_checks::checkedShot(page->window(), folder + QStringLiteral("/integrations-page-tip.png"));
    // Pressing the tip's own button moves the sequence on. The proof is that the tip for
    // connecting an integration becomes eligible in the program's tip engine.
    QTest::mouseClick(tip->actionButton(), Qt::LeftButton);
    ASSERT_NE(shell.shell().tips(), nullptr);
    EXPECT_TRUE(
        processEventsUntil([&] { return shell.shell().tips()->eligible(chat::InAppTip::ConnectIntegrationViewTip); }));

    // Another entry of the sidebar leaves the integrations: the page gives way to that screen.
    QPointer<IntegrationsPage> shown(page);
    // The page is watched through a `QPointer` because leaving it may delete it. Going home must
    // also put `selectedContent` back to `File`, or the model would still point at the
    // integrations.
    QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !shown || !shown->isVisible(); }));
    EXPECT_EQ(main->model().selectedContent.get(), indexing::BrainFileType::File);
}

TEST(IntegrationsShellTest, AnObsidianVaultPickedFromItsSheetIsIndexedThroughTheIntegration)
{
    Program program;
    const QString vault = program.home.filePath(QStringLiteral("Orion Vault"));
    ASSERT_NO_FATAL_FAILURE(writeFile(vault + QStringLiteral("/Launch.md"),
        "# Orion launch\n\nThe Orion launch is on March 3 in Lisbon, with the review a week before.\n"));
    ASSERT_NO_FATAL_FAILURE(program.start());
    // The chooser double answers the program's next request with this folder, so the choice has to
    // be set before the click that opens the chooser.
    program.doubles.fileChooser->setNextChoice({ vault });
    ASSERT_NO_FATAL_FAILURE(program.choose(QStringLiteral("Obsidian")));

    FolderConnectionView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = findVisibleAnywhere<FolderConnectionView>()); }));
    program.screenshot(sheet, QStringLiteral("integrations-obsidian-sheet.png"));
    QTest::mouseClick(sheet->selectButton(), Qt::LeftButton);

    ASSERT_TRUE(processEventsUntil([&] { return program.brains->lastReport.get().has_value(); }));
    EXPECT_EQ(program.brains->lastReport.get()->indexed, 1);
    EXPECT_EQ(program.brains->lastReport.get()->failed, 0);
    ASSERT_FALSE(program.doubles.fileChooser->requests().isEmpty());
    // The double records what it was asked for: a vault is picked as a folder, not as a file.
    EXPECT_EQ(program.doubles.fileChooser->requests().last().kind, FileChoiceKind::Folder);
    EXPECT_TRUE(program.connected(indexing::IntegrationType::Obsidian));
    EXPECT_FALSE(findVisibleAnywhere<sources::AddSourcesSheet>()) << "the sheet closed before the chooser";

    // The vault is a branch of the panel's integrations, drawn with its kind's symbol.
    IntegrationButtonRow* connected = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        auto* panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(program.window);
        auto* section = panel ? qobject_cast<SideBarIntegrationsSectionView*>(panel->integrationsSection()) : nullptr;
        for (IntegrationButtonRow* row : section ? section->rows() : QList<IntegrationButtonRow*>()) {
            connected = section->recordOf(row) ? row : connected;
        }
        return connected != nullptr;
    }));
    EXPECT_EQ(connected->text(), QStringLiteral("Obsidian"));
    EXPECT_TRUE(connected->drawsIcon()) << "the row shows its kind's symbol";
}

// The Obsidian card's auto-sync, set before the vault is connected, is what the connected vault and
// the files it brings keep: the brain's own setting does not come back over the user's choice.
TEST(IntegrationsShellTest, AVaultConnectedAfterItsCardsAutoSyncWasSetKeepsThatChoice)
{
    Program program;
    const QString vault = program.home.filePath(QStringLiteral("Orion Vault"));
    ASSERT_NO_FATAL_FAILURE(writeFile(vault + QStringLiteral("/Launch.md"), "# Orion launch\n\nOn March 3.\n"));
    ASSERT_NO_FATAL_FAILURE(program.start());
    // Returns a fresh copy of the brain's Obsidian record on each call, so the later comparisons
    // see what is stored at that moment. The assertion below makes sure that the record exists
    // before its value is used.
    const auto obsidian = [&]() -> std::optional<ExternalIntegration> {
        for (const ExternalIntegration& record : program.brains->integrations().selectedBrainIntegrations()) {
            if (record.integrationType == indexing::rawValue(indexing::IntegrationType::Obsidian)) {
                return record;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(obsidian().has_value());
    // The choice is the opposite of the brain's own setting. If the brain syncs, `chosen` is
    // false, and a connection that copied the brain's value over the record would leave true and
    // fail the checks below.
    const bool chosen = !program.brains->selectedBrain.get()->autoSync;
    ASSERT_TRUE(
        async_test::awaitResult(program.brains->autoSync().updateIntegrationAutoSync(obsidian()->objectId, chosen))
            .ok());

    program.doubles.fileChooser->setNextChoice({ vault });
    ASSERT_NO_FATAL_FAILURE(program.choose(QStringLiteral("Obsidian")));
    FolderConnectionView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = findVisibleAnywhere<FolderConnectionView>()); }));
    QTest::mouseClick(sheet->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return program.brains->lastReport.get().has_value(); }));
    ASSERT_EQ(program.brains->lastReport.get()->indexed, 1);
    EXPECT_EQ(obsidian()->autoSync, chosen);
    int brought = 0;
    // Files are tied to the vault by the integration id they carry, so rows from elsewhere are
    // passed over.
    for (const BrainFiles& row : program.brains->topLevelRows().brainFilesArray.get()) {
        if (row.externalIntegration == obsidian()->objectId) {
            ++brought;
            EXPECT_EQ(row.canSync, chosen);
        }
    }
    // Without this the loop would also pass when the vault had brought no rows at all and nothing
    // had been compared.
    EXPECT_GT(brought, 0);
}

// A vault as the note app leaves it: notes at its root and in a folder, and the app's own settings
// folder. The run's toast counts the notes the brain now holds, neither the folder nor the settings.
TEST(IntegrationsShellTest, AVaultsToastCountsItsNotesOnly)
{
    Program program;
    const QString vault = program.home.filePath(QStringLiteral("Harbour Vault"));
    ASSERT_NO_FATAL_FAILURE(writeFile(vault + QStringLiteral("/Meeting.md"), "# Meeting\n\nFerry timetable.\n"));
    ASSERT_NO_FATAL_FAILURE(writeFile(vault + QStringLiteral("/People/Keeper.md"), "# Keeper\n\nNorth shed.\n"));
    ASSERT_NO_FATAL_FAILURE(writeFile(vault + QStringLiteral("/People/Pilot.md"), "# Pilot\n\nSouth pier.\n"));
    // The vault has four files on disk, and this one must not be counted: the report and the toast
    // both have to say 3.
    ASSERT_NO_FATAL_FAILURE(writeFile(vault + QStringLiteral("/.obsidian/app.json"), "{\"livePreview\":true}\n"));
    ASSERT_NO_FATAL_FAILURE(program.start());
    program.doubles.fileChooser->setNextChoice({ vault });
    ASSERT_NO_FATAL_FAILURE(program.choose(QStringLiteral("Obsidian")));
    FolderConnectionView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = findVisibleAnywhere<FolderConnectionView>()); }));
    QTest::mouseClick(sheet->selectButton(), Qt::LeftButton);

    ASSERT_TRUE(processEventsUntil([&] { return program.brains->lastReport.get().has_value(); }));
    EXPECT_EQ(program.brains->lastReport.get()->indexed, 3);
    EXPECT_EQ(program.brains->lastReport.get()->failed, 0);
    const QString brain = program.brains->selectedBrain.get()->name.value_or(QString());
    QStringList toasts;
    // The toast may follow the report by a few turns of the event loop, hence the wait. The list
    // is emptied on each poll so that a card still on show is not collected twice.
    EXPECT_TRUE(processEventsUntil([&] {
        toasts.clear();
        for (LumenoErrorItemView* card : program.window->findChildren<LumenoErrorItemView*>()) {
            if (card->isVisible() && card->item().message.startsWith(u"Successfully indexed")) {
                toasts << card->item().message;
            }
        }
        return !toasts.isEmpty();
    }));
    // The whole list is compared, so a second toast for the same run would fail as well as a wrong
    // number. For this brain the expected text is "Successfully indexed 3 files in Orion Notes".
    EXPECT_EQ(toasts, QStringList { QStringLiteral("Successfully indexed 3 files in ") + brain });
}

// What a worker saves of the brain's integrations (one connected, then removed) shows in the
// panel's integrations section once the brains change next, here as a folder is added.
TEST(IntegrationsShellTest, AnIntegrationAWorkerConnectsOrRemovesShowsInThePanelsSection)
{
    Program program;
    const QString folder = program.home.filePath(QStringLiteral("Notes"));
    ASSERT_NO_FATAL_FAILURE(writeFile(folder + QStringLiteral("/Launch.md"), "# Orion launch\n\nMarch 3.\n"));
    ASSERT_NO_FATAL_FAILURE(writeFile(folder + QStringLiteral("/Review.md"), "# Orion review\n\nFebruary 24.\n"));
    ASSERT_NO_FATAL_FAILURE(program.start());
    SideBarIntegrationsSectionView* section = nullptr;
    // Reads the section's rows as text, in their order, with "connected " put before those that
    // have a connected record. It gives an empty list while the panel is not on screen, so it can
    // be polled from the start.
    const auto titles = [&] {
        auto* panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(program.window);
        section = panel ? qobject_cast<SideBarIntegrationsSectionView*>(panel->integrationsSection()) : nullptr;
        QStringList shown;
        for (IntegrationButtonRow* row : section ? section->rows() : QList<IntegrationButtonRow*>()) {
            shown << (section->recordOf(row) ? QStringLiteral("connected ") : QString()) + row->text();
        }
        return shown;
    };
    const QStringList defaults { QStringLiteral("Apple Notes"), QStringLiteral("Notion") };
    ASSERT_TRUE(processEventsUntil([&] { return titles() == defaults; })) << titles().join(u',').toStdString();

    // The id is copied out on this thread and handed to the worker by value, so the worker does
    // not have to ask the view model for it.
    const QUuid brain = program.brains->selectedBrain.get()->objectId;
    ObjectStore& store = program.shell->delegate().environment().stores->main();
    // Saved as an integration's own sync saves it: on a worker, through a context of its own.
    const auto onWorker = [&store, brain](const std::function<void(StoreContext&, ExternalIntegration&)>& change) {
        std::thread worker([&] {
            std::unique_ptr<StoreContext> context = store.newBackgroundContext();
            // Brain and kind together pick out a single record. The size check guards `first()`,
            // and also shows that the record is there before it is changed.
            FetchRequest obsidian;
            obsidian.predicate = Predicate::equals(QStringLiteral("brainItemNew"), brain)
                && Predicate::equals(
                    QStringLiteral("integrationType"), indexing::rawValue(indexing::IntegrationType::Obsidian));
            Result<QList<ExternalIntegration>> found = context->fetch<ExternalIntegration>(obsidian);
            ASSERT_TRUE(found && found->size() == 1);
            change(*context, found->first());
            ASSERT_TRUE(context->save());
        });
        // Joining makes the call synchronous: the change has been saved, and the references the
        // thread captured are no longer in use, when the next step begins.
        worker.join();
    };
    const auto addTheFolder = [&] {
        // The report of an earlier run is cleared first. Otherwise the wait at the end would
        // succeed at once on the second call, before the new run had finished.
        program.brains->lastReport.set(std::nullopt);
        program.doubles.fileChooser->setNextChoice({ folder });
        // On the first call the sheet opened by `start()` is still there and is used as it is.
        // When no sheet is visible, one is requested through the window's model and stored in
        // `offer`.
        if (!findVisibleAnywhere<sources::AddSourcesSheet>()) {
            program.main->model().shouldShowAddSourcesSheet.set(true);
            ASSERT_TRUE(
                processEventsUntil([&] { return (program.offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
        }
        sources::SourceOptionRow* browse = nullptr;
        for (sources::SourceOptionRow* option : program.offer->optionRows()) {
            // The row for files and folders is recognised by its "Browse" badge and not by its
            // name.
            browse = option->badgeText() == QStringLiteral("Browse") ? option : browse;
        }
        ASSERT_NE(browse, nullptr);
        QTest::mouseClick(browse, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return program.brains->lastReport.get().has_value(); }));
    };

    ASSERT_NO_FATAL_FAILURE(onWorker([](StoreContext& context, ExternalIntegration& record) {
        record.isActive = true;
        record.title = QStringLiteral("Orion Vault");
        context.update(record);
    }));
    ASSERT_NO_FATAL_FAILURE(addTheFolder());
    EXPECT_TRUE(processEventsUntil([&] {
        // The connected integration comes before the defaults, so the rows must read "connected
        // Orion Vault", "Apple Notes", "Notion". The title is the one the worker saved, not the
        // name of the kind.
        return titles() == QStringList { QStringLiteral("connected Orion Vault") } + defaults;
    })) << titles().join(u',').toStdString();

    // Once the record is removed, the section must fall back to the two defaults when the folder
    // is added again.
    ASSERT_NO_FATAL_FAILURE(
        onWorker([](StoreContext& context, ExternalIntegration& record) { context.remove(record); }));
    ASSERT_NO_FATAL_FAILURE(addTheFolder());
    EXPECT_TRUE(processEventsUntil([&] { return titles() == defaults; })) << titles().join(u',').toStdString();
}

// The panel's Integrations source opens its detail sheet on the brain's integrations: a connected
// one leads to its files, an available one's Connect opens the add-sources sheet at its own page.
TEST(IntegrationsShellTest, TheIntegrationsSourceListsTheBrainsIntegrationsAndConnectOpensTheKindsPage)
{
    Program program;
    const QString vault = program.home.filePath(QStringLiteral("Orion Vault"));
    ASSERT_NO_FATAL_FAILURE(writeFile(vault + QStringLiteral("/Launch.md"),
        "# Orion launch\n\nThe Orion launch is on March 3 in Lisbon, with the review a week before.\n"));
    ASSERT_NO_FATAL_FAILURE(program.start());
    program.doubles.fileChooser->setNextChoice({ vault });
    ASSERT_NO_FATAL_FAILURE(program.choose(QStringLiteral("Obsidian")));
    FolderConnectionView* folder = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (folder = findVisibleAnywhere<FolderConnectionView>()); }));
    QTest::mouseClick(folder->selectButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return program.brains->lastReport.get().has_value(); }));
    ASSERT_EQ(program.brains->lastReport.get()->indexed, 1);

    ConnectedSourceRow* integrations = nullptr;
    // The row is accepted only when it counts one file, so the wait also covers the time the panel
    // needs to take in the finished run.
    ASSERT_TRUE(processEventsUntil([&] {
        integrations = nullptr;
        auto* panel = main_window_steps::visibleIn<KnowledgeBaseLumenoView>(program.window);
        auto* sources = panel ? panel->findChild<ConnectedSourcesView*>() : nullptr;
        for (ConnectedSourceRow* row : sources ? sources->rows() : QList<ConnectedSourceRow*>()) {
            integrations = row->isVisible() && row->source().brainFileType == indexing::BrainFileType::Integrations
                    && row->source().fileCount == 1
                ? row
                : integrations;
        }
        return integrations != nullptr;
    }));
    QTest::mouseClick(integrations, Qt::LeftButton);
    sources::SourceDetailSheetView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = findVisibleAnywhere<sources::SourceDetailSheetView>()); }));
    sources::IntegrationsSheetListView* list = sheet->integrationsList();
    ASSERT_NE(list, nullptr);
    // The rows and their subtitles are awaited together, as the file count may be filled in after
    // the row itself appears.
    ASSERT_TRUE(processEventsUntil(
        [&] { return list->connectedRows().size() == 1 && list->connectedRows().first()->subtitle() == u"1 file"; }));
    EXPECT_EQ(list->connectedRows().first()->title(), QStringLiteral("Obsidian"));
    EXPECT_EQ(list->availableRows().size(), 6);
    program.screenshot(sheet, QStringLiteral("integrations-source-list.png"));

    // The connected vault leads to its one file, and Back to the list.
    QTest::mouseClick(list->connectedRows().first(), Qt::LeftButton);
    BrainListViewLumeno* files = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        // The sheet's file list may be the list view itself or a widget that contains it, so the
        // cast is tried first and a search among the children second.
        files = sheet->fileList() ? qobject_cast<BrainListViewLumeno*>(sheet->fileList()) : nullptr;
        if (!files && sheet->fileList()) {
            files = sheet->fileList()->findChild<BrainListViewLumeno*>();
        }
        return files && files->isVisible() && files->rows().size() == 1;
    }));
    program.screenshot(sheet, QStringLiteral("integrations-source-files.png"));
    QTest::mouseClick(sheet->backButton(), Qt::LeftButton);
    // The list of integrations is kept while the files are shown, so the same pointer serves again
    // after Back and for the Zoom row below.
    ASSERT_TRUE(processEventsUntil([&] { return list->isVisible(); }));

    // Connect on Zoom: the add-sources sheet opens at Zoom's own page.
    sources::IntegrationSheetRow* zoom = nullptr;
    for (sources::IntegrationSheetRow* row : list->availableRows()) {
        zoom = row->title() == u"Zoom" ? row : zoom;
    }
    ASSERT_NE(zoom, nullptr);
    QTest::mouseClick(zoom, Qt::LeftButton);
    FolderConnectionView* zoomSheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (zoomSheet = findVisibleAnywhere<FolderConnectionView>()); }));
    auto* offer = findVisibleAnywhere<sources::AddSourcesSheet>();
    ASSERT_NE(offer, nullptr);
    // Three views of one state: the sheet stands on its apps tab, its navigation names Zoom, and
    // the Zoom page is a descendant of the sheet and not a window of its own.
    EXPECT_EQ(offer->activeTab(), sources::SourceCategory::apps);
    EXPECT_EQ(offer->navigationState().integration, std::optional(indexing::IntegrationType::Zoom));
    EXPECT_TRUE(offer->isAncestorOf(zoomSheet));
    program.screenshot(offer, QStringLiteral("integrations-source-connect-zoom.png"));
    // The page's own close closes the sheet.
    auto* header = zoomSheet->findChild<ConnectionSheetHeader*>();
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !findVisibleAnywhere<sources::AddSourcesSheet>(); }));

    // The window's next add-sources sheet opens on its list again.
    EXPECT_FALSE(program.main->model().shouldShowAddSourcesSheet.get());
    // The closed sheet is destroyed now, so the one found after the next request is a new sheet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    program.main->model().shouldShowAddSourcesSheet.set(true);
    ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    // An empty integration means the sheet starts on its list: the Zoom page asked for last time
    // must not carry over to the next opening.
    EXPECT_FALSE(offer->navigationState().integration.has_value());
}

// A user who closes the add-sources sheet and asks for it again at once gets it, though the closed
// sheet is only deleted on a later turn of the event loop.
TEST(IntegrationsShellTest, TheAddSourcesSheetReopensInTheTurnItClosed)
{
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.start());
    // The window's model carries the request flag on which this test turns: it is true while a
    // sheet is wanted, and closing the sheet has to lower it.
    mainwindow::MainWindowModel& window = program.main->model();
    QPointer<sources::AddSourcesSheet> first(program.offer);
    ASSERT_TRUE(window.shouldShowAddSourcesSheet.get());
    QTest::mouseClick(first->closeButton(), Qt::LeftButton);
    // Checked straight after the click, with no wait, since the flag must fall and the sheet must
    // disappear within the close itself.
    EXPECT_FALSE(window.shouldShowAddSourcesSheet.get());
    EXPECT_EQ(findVisibleAnywhere<sources::AddSourcesSheet>(), nullptr);

    // No events are processed between the close and this request. A wait here would let the event
    // loop run and could delete the old sheet first, and the case under test would no longer
    // arise.
    window.shouldShowAddSourcesSheet.set(true);
    sources::AddSourcesSheet* second = findVisibleAnywhere<sources::AddSourcesSheet>();
    ASSERT_NE(second, nullptr) << "the request made while the closed sheet was still there was dropped";
    EXPECT_NE(second, first.data());
    EXPECT_TRUE(window.shouldShowAddSourcesSheet.get());

    // The closed sheet's deletion leaves the new one open, and the new one's close lowers the request.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    QPointer<sources::AddSourcesSheet> open(second);
    ASSERT_TRUE(open && open->isVisible());
    EXPECT_TRUE(window.shouldShowAddSourcesSheet.get());
    program.screenshot(open, QStringLiteral("add-sources-reopened.png"));
    QTest::mouseClick(open->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !findVisibleAnywhere<sources::AddSourcesSheet>(); }));
    EXPECT_FALSE(window.shouldShowAddSourcesSheet.get());
}

/// What the chat model was asked to summarize when the user picks a folder of meetings in the Zoom
/// sheet of a new brain with the given redaction setting, the general setting as given.
struct MeetingRun
{
    // Holds just the chat requests that carry a meeting transcript, so the tests can count
    // summaries without other calls to the same route getting in the way.
    std::vector<RecordedRequest> asked;
    // The path of the transcript file on disk. The tests derive from it where the program keeps
    // the summary.
    QString transcript;
    // The exact text the scripted model replies with, to be compared with the file the program
    // saves.
    std::string summary;
};

void summarizeAFolderOfMeetings(
    Program& program, MeetingRun& run, BrainSmartRedactionMode brainRedaction, bool redactionOn)
{
    // The steps have a fixed order: the files and the scripted replies come first, then the
    // program with its stored model choice, then the general redaction setting and the chooser's
    // answer, and last the click that starts the run.
    const QString meetings = program.home.filePath(QStringLiteral("Zoom Meetings"));
    run.transcript = meetings + QStringLiteral("/Weekly sync.2024/transcript.txt");
    ASSERT_NO_FATAL_FAILURE(writeFile(run.transcript,
        "Ana: the Orion launch moves to March 3.\nBo: I will book the hall in Lisbon before Friday.\n"));
    run.summary = "# Weekly sync - Zoom Meeting Summary [2026-03-05]\n\n## Main Discussion Topics\n"
                  "The Orion launch date.\n\n## Action Items\n- Bo books the hall in Lisbon.";
    // The user's own OpenAI-compatible server is the chat model; it writes the summary.
    program.server.respond(
        "POST", QStringLiteral("/v1/chat/completions"), [summary = run.summary](const RecordedRequest& request) {
            // Parsing with exceptions turned off yields a discarded value for a malformed body.
            // That value is not an object, so such a request gets the plain reply below instead of
            // throwing inside the server.
            const Json body = Json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_object() && body.value("stream", false)) {
                // The extra pair of braces around the choice makes `choices` an array with one
                // object in it. The JSON library reads a list of string-keyed pairs as an object
                // and other lists as arrays, so dropping a pair changes the shape of the reply.
                const Json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                    { "choices", { { { "index", 0 }, { "delta", { { "content", summary } } } } } } };
                // The whole summary goes out as one chunk, followed by the `[DONE]` marker. The
                // blank line after each `data:` line is what ends an event in this format.
                return ScriptedResponse::eventStream(
                    { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
            }
            const Json reply = { { "id", "x" }, { "object", "chat.completion" },
                { "choices",
                    { { { "index", 0 }, { "finish_reason", "stop" },
                        { "message", { { "role", "assistant" }, { "content", summary } } } } } } };
            return ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        });
    const QUrl server = program.server.baseUrl();
    // The model connection and the choice of model are written into the machine's own stores
    // before the program is built from them, so the program finds them at launch as if they had
    // been set up earlier.
    ASSERT_NO_FATAL_FAILURE(program.start(
        [server](AppEnvironment::Machine& machine) {
            ProviderMetaManager connections(
                ProviderMetaManager::defaultKey, machine.platform.secrets.get(), machine.synced.get());
            // A failed assertion here leaves only this lambda; the `ASSERT_NO_FATAL_FAILURE`
            // around `start()` is what then ends the helper.
            ASSERT_TRUE(async_test::awaitResult(
                connections.saveSelection(ProviderMeta { server.toString(), QStringLiteral("local-key") },
                    aiProvider::rawValue(AIProviderEnum::lmStudio))));
            FeatureModelStorage(*machine.synced, machine.defaults.get(), false)
                .saveSelection({ aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") },
                    QStringLiteral("accuracyZazedEdod"));
        },
        brainRedaction));
    // The general setting is changed in the running program, before the folder is chosen, so it is
    // in force when the transcript is sent. The brain's own mode has already been chosen in its
    // settings sheet during `start()`.
    program.shell->delegate().environment().redactionSettings->setEnabled(redactionOn);
    program.doubles.fileChooser->setNextChoice({ meetings });
    ASSERT_NO_FATAL_FAILURE(program.choose(QStringLiteral("Zoom")));

    FolderConnectionView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = findVisibleAnywhere<FolderConnectionView>()); }));
    program.screenshot(sheet, QStringLiteral("integrations-zoom-sheet.png"));
    QTest::mouseClick(sheet->selectButton(), Qt::LeftButton);

    ASSERT_TRUE(processEventsUntil([&] { return program.brains->lastReport.get().has_value(); }));
    EXPECT_EQ(program.brains->lastReport.get()->indexed, 1);
    EXPECT_EQ(program.brains->lastReport.get()->failed, 0);
    EXPECT_TRUE(program.connected(indexing::IntegrationType::Zoom));
    // The server records each request to this route; the phrase in the body singles out those that
    // ask for a meeting summary.
    for (const RecordedRequest& request : program.server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        if (request.body.contains("Zoom meeting transcript")) {
            run.asked.push_back(request);
        }
    }
}

TEST(IntegrationsShellTest, AFolderOfMeetingsPickedFromTheZoomSheetIsSummarizedByTheChatModelAndIndexed)
{
    Program program;
    MeetingRun run;
    // The brain follows the general setting here and that setting is on, so redaction has to
    // apply. The parameterized test below covers the brains that set their own mode.
    ASSERT_NO_FATAL_FAILURE(summarizeAFolderOfMeetings(program, run, BrainSmartRedactionMode::useGlobal, true));
    ASSERT_EQ(run.asked.size(), 1u) << "one summary for the one meeting";
    EXPECT_EQ(run.asked.front().body.count("the Orion launch moves to"), 1) << "the transcript is sent once";
    // The speaker's name must not reach the model, while the count above shows that the words
    // around it did. Together they rule out passing simply because the transcript was not sent.
    EXPECT_FALSE(run.asked.front().body.contains("Ana:")) << "and redacted, as everything the user wrote";
    // The place of the saved summary is worked out with the program's own function from the
    // transcript's path and the brains folder, so the test does not repeat the naming rule.
    const QString kept = generateZoomFilePath(
        run.transcript, program.shell->delegate().environment().brainPaths->getBrainsDirectory());
    QFile saved(kept);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << kept.toStdString();
    EXPECT_EQ(saved.readAll().toStdString(), run.summary);
}

// A meeting's transcript is the brain's text: it leaves under the brain's own redaction setting,
// whatever the general chat's is, and the summary kept is the model's, names put back.
struct MeetingRedactionCase
{
    // Used as the last part of the test's name, where GoogleTest allows only letters, digits and
    // underscores, and it must differ from case to case.
    const char* name;
    BrainSmartRedactionMode brain;
    bool general;
    // The expected result: true when the speaker's name must be missing from the request.
    bool redacted;
};

class MeetingRedactionTest : public ::testing::TestWithParam<MeetingRedactionCase>
{
};

TEST_P(MeetingRedactionTest, TheTranscriptLeavesUnderTheBrainsOwnSetting)
{
    const MeetingRedactionCase& c = GetParam();
    Program program;
    MeetingRun run;
    ASSERT_NO_FATAL_FAILURE(summarizeAFolderOfMeetings(program, run, c.brain, c.general));
    ASSERT_EQ(run.asked.size(), 1u);
    const QByteArray& body = run.asked.front().body;
    EXPECT_EQ(body.count("the Orion launch moves to"), 1);
    // Compares two truths in one line. For the always-on case `redacted` is true, so "Ana:" has to
    // be absent; for the case turned off it is false, so "Ana:" has to be there, and a redacted
    // body fails.
    EXPECT_EQ(!body.contains("Ana:"), c.redacted) << body.toStdString();
    const QString kept = generateZoomFilePath(
        run.transcript, program.shell->delegate().environment().brainPaths->getBrainsDirectory());
    QFile saved(kept);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << kept.toStdString();
    EXPECT_EQ(saved.readAll().toStdString(), run.summary);
}

// In both cases the general setting is the opposite of the brain's: off with always on, on with
// turned off. A program that followed the general setting would therefore fail both.
INSTANTIATE_TEST_SUITE_P(IntegrationsShellTest, MeetingRedactionTest,
    ::testing::Values(MeetingRedactionCase { "AlwaysOnWhileTheGeneralSettingIsOff",
                          BrainSmartRedactionMode::alwaysEnable, false, true },
        MeetingRedactionCase {
            "OffForThisBrainWhileTheGeneralSettingIsOn", BrainSmartRedactionMode::disableForBrain, true, false }),
    [](const ::testing::TestParamInfo<MeetingRedactionCase>& info) { return std::string(info.param.name); });

TEST(IntegrationsShellTest, ADevonthinkPathThatDoesNotExistIsSaidOnSaveAndAnExistingDatabaseIsIndexed)
{
    Program program;
    // The database is a folder that carries an extension, with its documents further down inside
    // it. The one text file written here is what the report has to count.
    const QString database = program.home.filePath(QStringLiteral("Orion.dtBase2"));
    ASSERT_NO_FATAL_FAILURE(writeFile(database + QStringLiteral("/Files.noindex/txt/Budget.txt"),
        "The Orion budget for the launch in Lisbon is forty thousand euros.\n"));
    ASSERT_NO_FATAL_FAILURE(program.start());
    ASSERT_NO_FATAL_FAILURE(program.choose(QStringLiteral("Devonthink")));

    DevonthinkConnectionView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = findVisibleAnywhere<DevonthinkConnectionView>()); }));
    QTest::keyClicks(sheet->pathField(), program.home.filePath(QStringLiteral("Missing.dtBase2")));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // The error is expected straight after the click, without a wait. That the sheet stays open
    // shows the missing path was refused before a run began.
    EXPECT_EQ(sheet->errorText(), DevonthinkConnectionView::missingPathText);
    EXPECT_TRUE(sheet->isVisible()) << "nothing was handed over";
    program.screenshot(sheet, QStringLiteral("integrations-devonthink-sheet.png"));

    // "Browse…" fills the field with the chosen database.
    program.doubles.fileChooser->setNextChoice({ database + u'/' });
    QTest::mouseClick(sheet->browseButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->pathField()->text() == database + u'/'; }));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);

    ASSERT_TRUE(processEventsUntil([&] { return program.brains->lastReport.get().has_value(); }));
    EXPECT_EQ(program.brains->lastReport.get()->indexed, 1);
    EXPECT_EQ(program.brains->lastReport.get()->failed, 0);
    EXPECT_TRUE(program.connected(indexing::IntegrationType::Devonthink));
}

/// Drive v3 over the scripted server: "My Drive" holds the folder "Plans", which holds the
/// sub-folder "Drafts" and one Google Doc; "Drafts" is empty.
void scriptDrive(test::ScriptedServer& server)
{
    // The answer to the sign-in's code exchange. Its access token is looked for again in the
    // authorization header of the document's export.
    server.on("POST", QStringLiteral("/token"),
        ScriptedResponse::json(R"({"access_token":"drive-access","refresh_token":"drive-refresh","expires_in":3600})"));
    // One handler serves the folder listings and tells them apart by the parent id at the start of
    // the `q` parameter: root gives "Plans" and "Loose notes", `plans_A` gives "Drafts" and the
    // document, and another parent such as `drafts_B` gives an empty list.
    server.respond("GET", QStringLiteral("/drive/v3/files"), [](const RecordedRequest& request) {
        // The query is compared in decoded form, since its quotes and spaces can travel
        // percent-encoded and the prefixes below are written plainly.
        const QString q = QUrlQuery(request.query).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        // Created as an array so that a folder without entries is sent as `[]`; a
        // default-constructed value would be sent as `null`.
        Json files = Json::array();
        if (q.startsWith(u"'root'")) {
            files.push_back(
                { { "id", "plans_A" }, { "name", "Plans" }, { "mimeType", "application/vnd.google-apps.folder" } });
            // A file outside "Plans". It must not be indexed when just that folder is chosen,
            // which the expected count of 1 would reveal.
            files.push_back({ { "id", "loose_1" }, { "name", "Loose notes" }, { "mimeType", "text/plain" } });
        } else if (q.startsWith(u"'plans_A'")) {
            files.push_back(
                { { "id", "drafts_B" }, { "name", "Drafts" }, { "mimeType", "application/vnd.google-apps.folder" } });
            files.push_back(
                { { "id", "doc_1" }, { "name", "Orion brief" }, { "mimeType", "application/vnd.google-apps.document" },
                    { "modifiedTime", "2026-03-01T10:00:00.000Z" } });
        }
        return ScriptedResponse::json(writeJson(Json { { "files", files } }));
    });
    server.on("GET", QStringLiteral("/drive/v3/files/plans_A"),
        ScriptedResponse::json(R"({"id":"plans_A","name":"Plans","mimeType":"application/vnd.google-apps.folder"})"));
    server.on("GET", QStringLiteral("/drive/v3/files/doc_1"),
        ScriptedResponse::json(
            R"({"id":"doc_1","name":"Orion brief","mimeType":"application/vnd.google-apps.document","modifiedTime":"2026-03-01T10:00:00.000Z"})"));
    // A Google Doc has no bytes of its own to download; its text is obtained through the export
    // route, which is scripted here as plain text.
    ScriptedResponse text;
    text.headers = { { "Content-Type", "text/plain" } };
    text.body = "The Orion brief: the launch is on March 3 in Lisbon.";
    server.on("GET", QStringLiteral("/drive/v3/files/doc_1/export"), text);
}

/// The "browser" after the user's consent: Google's page sends the code back to the sign-in.
void answerConsent(std::shared_ptr<HttpClient> browser, const QUrl& consent)
{
    const QUrlQuery asked(consent);
    // The return address is taken from the consent page's own query, so the answer reaches
    // whatever address the sign-in is listening on in this run.
    QUrl back(asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    // The `state` value is sent back unchanged, as an OAuth server does; it ties the answer to the
    // sign-in that asked.
    back.setQuery(
        QStringLiteral("code=the-code&state=") + asked.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
    // The request goes out on the next turn of the event loop, so the URL opener can return to the
    // sign-in first. The lambda holds a share of the client, which keeps it alive until the
    // request has been started.
    QTimer::singleShot(
        0, [browser, back] { detach(browser->send(HttpRequest::get(back)), QStringLiteral("browser")); });
}

TEST(IntegrationsShellTest, DriveSaysItIsNotConfiguredWithoutAClientId)
{
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.start());
    ASSERT_NO_FATAL_FAILURE(program.openOnDrive());
    DriveConnectionView* drive = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (drive = findVisibleAnywhere<DriveConnectionView>()); }));
    // No client id has been stored in this program's preferences, so the click must end in a
    // message at once, without opening a browser or leaving the view signed in.
    QTest::mouseClick(drive->connectPanel()->connectButton(), Qt::LeftButton);
    EXPECT_EQ(drive->errorText(), QStringLiteral("Google Drive is not configured."));
    EXPECT_FALSE(drive->isConnected());
}

TEST(IntegrationsShellTest, DriveSignsInThroughTheBrowserAndTheChosenFolderIsIndexedIntoTheBrainOfTheSheet)
{
    Program program;
    scriptDrive(program.server);
    ASSERT_NO_FATAL_FAILURE(program.start([](AppEnvironment::Machine& machine) {
        // The id is stored before the program is composed; the rest of the sign-in depends on it,
        // as the previous test shows.
        machine.defaults->setValue(QStringLiteral("GoogleDriveClientID"), QStringLiteral("client-id"));
    }));
    // The "browser": answers Google's consent page by sending the code back to the sign-in.
    QList<QUrl> opened;
    auto browser = std::make_shared<HttpClient>();
    program.shell->delegate().setUrlOpener([&opened, browser](const QUrl& consent) {
        opened.append(consent);
        answerConsent(browser, consent);
        // Returning true reports the page as opened, as the desktop's own opener would.
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(program.openOnDrive());
    DriveConnectionView* drive = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (drive = findVisibleAnywhere<DriveConnectionView>()); }));
    EXPECT_FALSE(drive->isConnected()) << "nothing is signed in yet";
    program.screenshot(drive, QStringLiteral("integrations-drive-connect.png"));
    QTest::mouseClick(drive->connectPanel()->connectButton(), Qt::LeftButton);

    // The tree state comes at the end of a chain: consent page, redirect, code exchange and first
    // listing. One wait therefore covers the whole sign-in.
    ASSERT_TRUE(processEventsUntil([&] { return drive->folderTree()->shownState() == u"tree"; }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(drive->isConnected());
    EXPECT_TRUE(drive->errorText().isEmpty()) << drive->errorText().toStdString();
    EXPECT_TRUE(drive->addButton()->isVisible());
    EXPECT_FALSE(drive->addButton()->isEnabled()) << "nothing chosen yet";
    QTreeWidgetItem* plans = drive->folderTree()->rowOf(QStringLiteral("plans_A"));
    ASSERT_NE(plans, nullptr);
    // Opening "Plans" reads its level only now.
    plans->setExpanded(true);
    ASSERT_TRUE(processEventsUntil([&] { return drive->folderTree()->rowOf(QStringLiteral("drafts_B")); }));
    QTreeWidget* tree = drive->folderTree()->tree();
    // An item that is not laid out in the tree has an empty rectangle, so this shows that "Plans"
    // is really on view and not just present in the data.
    const QRect line = tree->visualItemRect(plans);
    // Ticking the folder must put its id among the chosen ones and enable the add button, which
    // was disabled while nothing was chosen.
    plans->setCheckState(0, Qt::Checked);
    ASSERT_FALSE(line.isEmpty());
    EXPECT_TRUE(drive->folderTree()->selectedIds().contains(QStringLiteral("plans_A")));
    EXPECT_TRUE(drive->addButton()->isEnabled());
    program.screenshot(drive, QStringLiteral("integrations-drive-folders.png"));

    // The brain's id is noted before the files are added, to show afterwards that the run has not
    // moved the selection to another brain.
    const QUuid sheetBrain = program.brains->selectedBrain.get()->objectId;
    QTest::mouseClick(drive->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return program.brains->lastReport.get().has_value(); }));
    // "Plans" holds one document and the empty "Drafts", and "Loose notes" lies outside it, so
    // exactly one file is due.
    EXPECT_EQ(program.brains->lastReport.get()->indexed, 1) << "the Google Doc under the folder";
    EXPECT_EQ(program.brains->lastReport.get()->failed, 0);
    EXPECT_EQ(program.brains->selectedBrain.get()->objectId, sheetBrain);
    EXPECT_TRUE(program.connected(indexing::IntegrationType::GoogleDrive));
    const auto exports = program.server.requestsTo("GET", QStringLiteral("/drive/v3/files/doc_1/export"));
    ASSERT_FALSE(exports.empty());
    EXPECT_EQ(exports.front().header("authorization"), QByteArray("Bearer drive-access"));
    EXPECT_FALSE(findVisibleAnywhere<sources::AddSourcesSheet>());
}

TEST(IntegrationsShellTest, ASecondConnectClickShowsTheSameSignInAndTheClientSecretIsSent)
{
    Program program;
    scriptDrive(program.server);
    ASSERT_NO_FATAL_FAILURE(program.start([](AppEnvironment::Machine& machine) {
        machine.defaults->setValue(QStringLiteral("GoogleDriveClientID"), QStringLiteral("client-id"));
        // With a secret stored as well, the code exchange has to carry it; the form sent to the
        // token route is checked for it at the end.
        machine.defaults->setValue(QStringLiteral("GoogleDriveClientSecret"), QStringLiteral("GOCSPX-desktop"));
    }));
    // The user closes the first browser tab and clicks Connect again; the second page answers.
    QList<QUrl> opened;
    auto browser = std::make_shared<HttpClient>();
    program.shell->delegate().setUrlOpener([&opened, browser](const QUrl& consent) {
        opened.append(consent);
        // The page is added to the list before this test, so the first call sees a size of 1 and
        // returns without answering, like a tab that was closed. The second call sees 2 and sends
        // the code back.
        if (opened.size() < 2) {
            return true;
        }
        answerConsent(browser, consent);
        return true;
    });
    ASSERT_NO_FATAL_FAILURE(program.openOnDrive());
    DriveConnectionView* drive = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (drive = findVisibleAnywhere<DriveConnectionView>()); }));
    QTest::mouseClick(drive->connectPanel()->connectButton(), Qt::LeftButton);
    // The button has to be enabled again while the first sign-in is still waiting, or the user
    // could not ask for the page a second time.
    ASSERT_TRUE(
        processEventsUntil([&] { return opened.size() == 1 && drive->connectPanel()->connectButton()->isEnabled(); }));
    QTest::mouseClick(drive->connectPanel()->connectButton(), Qt::LeftButton);

    ASSERT_TRUE(processEventsUntil([&] { return drive->folderTree()->shownState() == u"tree"; }));
    ASSERT_EQ(opened.size(), 2);
    // The addresses are compared whole, so the redirect address and the state must both be
    // unchanged: an answer from either tab would fit the sign-in that is waiting.
    EXPECT_EQ(opened[0], opened[1]) << "one listener, one state: the same page again";
    EXPECT_TRUE(drive->isConnected());
    const auto exchanges = program.server.requestsTo("POST", QStringLiteral("/token"));
    // Two clicks but one exchange: the second click must not have started another sign-in beside
    // the first.
    ASSERT_EQ(exchanges.size(), 1u);
    // The body of the exchange is a URL-encoded form, which has the same syntax as a query string
    // and can be read with the same class.
    const QUrlQuery form(QString::fromUtf8(exchanges.front().body));
    EXPECT_EQ(form.queryItemValue(QStringLiteral("client_secret")), QStringLiteral("GOCSPX-desktop"));
}

} // namespace corvane::ui::integrations_shell_test
