// The integrations page of the integrations source's detail sheet over a real brain controller and
// store: which kinds it lists where, what Connect does, and the drill-down into one integration's
// files; screenshots under "artifacts/source-detail".
#include "brain/filelist/FileListFixture.h"

#include "foundation/UsageLog.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/sources/IntegrationsSheetListView.h"
#include "ui/brain/sources/SourceDetailSheetView.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace corvane::ui::sources::integrations_sheet_list_test {

using async_test::processEventsUntil;
using indexing::BrainFileType;
using indexing::IntegrationType;

// Checks how the integrations page sorts kinds into connected and available rows, and what a click
// on either sets off. The page's callbacks, wired in services(), and the usage log installed in
// SetUp write into three lists, `chosen`, `sheetsOpened` and `events`, which the tests compare
// with what should have happened. Records are usually put in place first, through connectKind() or
// the controller, and the page is built over them; one test also connects a kind while the page is
// shown. The last test reaches the page through the detail sheet, with a stored file behind one
// integration.
class IntegrationsSheetListTest : public ::testing::Test, public filelisttest::FileListFixture
{
protected:
    void SetUp() override
    {
        // The log is installed for the whole process, so each test brings its own, writing into
        // its own `events`.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                // An event becomes one line, its name and then key=value parts joined by spaces,
                // as in "SourceDetail.Connect.Clicked integrationType=zoom
                // isNewIntegration=false". One string comparison thus covers name and properties.
                QStringList parts { name };
                for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
                    parts << it.key() + u'=' + it.value().toString();
                }
                events << parts.join(u' ');
            }));
    }
    // The installed log holds a pointer to this fixture, so it has to be taken out before the
    // fixture is destroyed; a later event would otherwise write into a dead list.
    void TearDown() override { installUsageLog(nullptr); }

    // The callbacks capture the fixture, so a page built from these services must not outlive it.
    // The tests keep their pages as locals, which end before the fixture does.
    IntegrationsSheetListServices services()
    {
        IntegrationsSheetListServices s;
        // A borrowed pointer: the fixture keeps ownership of the controller.
        s.brains = vm.get();
        s.onIntegrationSelected = [this](const ExternalIntegration& record) {
            chosen.append(record);
        };
        s.showAddSources = [this](IntegrationType type) {
            sheetsOpened.append(type);
        };
        return s;
    }
    /// Connects the brain's record of `type` (made when the brain has none).
    ExternalIntegration connectKind(IntegrationType type)
    {
        std::optional<ExternalIntegration> record = vm->integrations().getOrCreateIntegration(type);
        EXPECT_TRUE(record.has_value());
        // getOrCreateIntegration may hand back an inactive record; this call is what makes it
        // count as connected.
        EXPECT_TRUE(vm->integrations().updateIntegration(record->objectId).ok());
        // `record` is a copy taken before the update, so the connected state is read back from the
        // controller and matched by id.
        for (const ExternalIntegration& connected : vm->integrations().getConnectedIntegrations()) {
            if (connected.objectId == record->objectId) {
                return connected;
            }
        }
        // ADD_FAILURE marks the test as failed without leaving the function, which ASSERT could
        // not do here because a value must be returned.
        ADD_FAILURE() << "not connected";
        return *record;
    }
    // Keeps the order of the rows, so comparing the result checks the order as well as the titles.
    static QStringList titles(const QList<IntegrationSheetRow*>& rows)
    {
        QStringList shown;
        for (IntegrationSheetRow* row : rows) {
            shown << row->title();
        }
        return shown;
    }
    static QString shot(const QString& name)
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/source-detail");
        // mkpath creates missing parent folders too and also succeeds when the folder exists, so
        // any test may call this first.
        QDir().mkpath(folder);
        return folder + u'/' + name;
    }

    QStringList events;
    QList<ExternalIntegration> chosen;
    QList<IntegrationType> sheetsOpened;
};

// The seven kinds offered when nothing is connected, in the order of their rows. Zoom comes last,
// and the tests rely on that when they take last() for the Zoom row.
const QStringList everyListedKind { QStringLiteral("Apple Notes"), QStringLiteral("Devonthink"),
    QStringLiteral("Loqseq"), QStringLiteral("Notion"), QStringLiteral("Obsidian"), QStringLiteral("Roam"),
    QStringLiteral("Zoom") };

TEST_F(IntegrationsSheetListTest, ABrainWithNothingConnectedOffersEveryKindButDriveAndConnectReusesItsRecord)
{
    // Counted before the page is built, to show at the end that Connect added no record.
    const qsizetype records = vm->integrations().selectedBrainIntegrations().size();
    IntegrationsSheetListView list(services());
    EXPECT_TRUE(list.connectedRows().isEmpty());
    EXPECT_EQ(titles(list.availableRows()), everyListedKind) << "declaration order; Google Drive is never offered";
    ASSERT_NE(list.availableHeading(), nullptr);
    EXPECT_EQ(list.availableHeading()->text(), QStringLiteral("AVAILABLE INTEGRATIONS"));
    // The last row is Zoom, as the title comparison above has established.
    EXPECT_EQ(list.availableRows().last()->subtitle(), QStringLiteral("Import meeting recordings & transcripts"));
    EXPECT_TRUE(list.availableRows().last()->offersConnect());

    // The brain already has an inactive Zoom record: Connect opens its page without a second one.
    QTest::mouseClick(list.availableRows().last(), Qt::LeftButton);
    EXPECT_EQ(sheetsOpened, QList<IntegrationType> { IntegrationType::Zoom });
    EXPECT_EQ(events,
        QStringList { QStringLiteral("SourceDetail.Connect.Clicked integrationType=zoom isNewIntegration=false") });
    EXPECT_EQ(vm->integrations().selectedBrainIntegrations().size(), records);
}

TEST_F(IntegrationsSheetListTest, AKindWithoutARecordGetsOneAndNoBrainMeansEveryKindIsNew)
{
    // A brain whose Roam record went: Connect makes one (inactive) before the page opens.
    ExternalIntegration roam = *vm->integrations().getOrCreateIntegration(IntegrationType::Roam);
    main.viewContext().remove(roam);
    ASSERT_TRUE(main.viewContext().save().ok());
    IntegrationsSheetListView list(services());
    // Calls the handler directly, without a row or a mouse click, so only the record handling is
    // under test.
    list.handleConnectIntegration(IntegrationType::Roam);
    EXPECT_EQ(
        events.value(0), QStringLiteral("SourceDetail.Connect.Clicked integrationType=roam isNewIntegration=true"));
    // Counts just the inactive Roam records. Exactly one means that Connect made the missing
    // record, made it once, and did not activate it.
    int roams = 0;
    for (const ExternalIntegration& record : vm->integrations().selectedBrainIntegrations()) {
        roams += record.integrationType == u"roam" && !record.isActive ? 1 : 0;
    }
    EXPECT_EQ(roams, 1);

    // With no brain selected there are no records to look up. The page still offers every kind,
    // Connect reports the kind as new, and the add page opens all the same.
    vm->selectedBrain.set(std::nullopt);
    IntegrationsSheetListView none(services());
    EXPECT_TRUE(none.connectedRows().isEmpty());
    EXPECT_EQ(titles(none.availableRows()), everyListedKind);
    none.handleConnectIntegration(IntegrationType::Notion);
    // value(1) gives an empty string when there is no second event, so a missing event shows up as
    // a failed comparison and not as an access out of range.
    EXPECT_EQ(
        events.value(1), QStringLiteral("SourceDetail.Connect.Clicked integrationType=notion isNewIntegration=true"));
    EXPECT_EQ(sheetsOpened, (QList<IntegrationType> { IntegrationType::Roam, IntegrationType::Notion }));
}

TEST_F(IntegrationsSheetListTest, ConnectedIntegrationsLeadToTheirFilesWithTheirCountsAndLeaveTheOffer)
{
    const ExternalIntegration notion = connectKind(IntegrationType::Notion);
    const ExternalIntegration zoom = connectKind(IntegrationType::Zoom);
    // Drive gets its record through addIntegration before connectKind activates it, and is the one
    // kind here that the page lists only after it is connected.
    ASSERT_TRUE(vm->integrations().addIntegration(IntegrationType::GoogleDrive).ok());
    const ExternalIntegration drive = connectKind(IntegrationType::GoogleDrive);
    // Sets the counts by hand to cover three cases: 1500 files for Notion, zero for Zoom, and no
    // entry at all for Drive.
    vm->statusCounts().totalFilesCount.set(
        { { StatusCounts::totalFilesCountKey(
                QString(), notion.externalIntergrationID, filelist::FilterBrainFileStatus::allFiles),
              1500 },
            { StatusCounts::totalFilesCountKey(
                  QString(), zoom.externalIntergrationID, filelist::FilterBrainFileStatus::allFiles),
                0 } });

    IntegrationsSheetListView list(services());
    ASSERT_EQ(list.connected().size(), 3) << "Drive is listed once it is connected";
    QStringList subtitles;
    for (IntegrationSheetRow* row : list.connectedRows()) {
        subtitles << row->subtitle();
        EXPECT_FALSE(row->offersConnect());
    }
    EXPECT_EQ(titles(list.connectedRows()),
        (QStringList { IntegrationsSheetListView::titleOf(notion), IntegrationsSheetListView::titleOf(zoom),
            IntegrationsSheetListView::titleOf(drive) }));
    // 1500 is shortened to "1.5K files". Zero and a missing count both give an empty line, so a
    // count that has not been taken never reads as a number.
    EXPECT_EQ(subtitles, (QStringList { QStringLiteral("1.5K files"), QString(), QString() }))
        << "no line for no files, nor for a count not taken";
    EXPECT_FALSE(titles(list.availableRows()).contains(QStringLiteral("Notion")));
    EXPECT_FALSE(titles(list.availableRows()).contains(QStringLiteral("Zoom")));
    // Seven kinds minus Notion and Zoom leaves five. Drive does not lower the number, since it was
    // not among the seven.
    EXPECT_EQ(titles(list.availableRows()).size(), 5);

    QTest::mouseClick(list.connectedRows().first(), Qt::LeftButton);
    ASSERT_EQ(chosen.size(), 1);
    // Compared by id, so the click must hand over this very record and not merely one of the same
    // kind.
    EXPECT_EQ(chosen.first().objectId, notion.objectId);
    EXPECT_TRUE(events.isEmpty()) << "opening an integration is no Connect";

    // A kind connected while the list is shown moves up.
    connectKind(IntegrationType::Obsidian);
    // The page has to pick up the change by itself: three connected rows become four without
    // rebuilding it. The update is waited for, as it need not be done when connectKind returns.
    ASSERT_TRUE(processEventsUntil([&] { return list.connected().size() == 4; }));
    EXPECT_FALSE(titles(list.availableRows()).contains(QStringLiteral("Obsidian")));
}

TEST_F(IntegrationsSheetListTest, EveryKindConnectedLeavesNoOfferAndASharedBrainRefusesConnect)
{
    // Drive is left out on purpose: the offer must become empty even though Drive is not
    // connected.
    for (IntegrationType type : { IntegrationType::AppleNotes, IntegrationType::Devonthink, IntegrationType::Loqseq,
             IntegrationType::Notion, IntegrationType::Obsidian, IntegrationType::Roam, IntegrationType::Zoom }) {
        connectKind(type);
    }
    IntegrationsSheetListView full(services());
    EXPECT_EQ(full.connectedRows().size(), 7);
    EXPECT_TRUE(full.availableRows().isEmpty());
    // Without available rows there is no heading object at all, so callers must check the pointer
    // before using it.
    EXPECT_EQ(full.availableHeading(), nullptr);

    // The brain is changed as a copy and set again, so the controller sees it as a new selection.
    // The page itself was built while the brain was not yet shared, so the check has to happen at
    // the time of Connect.
    BrainItemNew shared = *vm->selectedBrain.get();
    shared.sharedByOther = true;
    vm->selectedBrain.set(shared);
    full.handleConnectIntegration(IntegrationType::Zoom);
    // Checked with ASSERT because last() on an empty list is not allowed.
    ASSERT_FALSE(vm->errorListView.get().isEmpty());
    EXPECT_EQ(vm->errorListView.get().last().message, IntegrationsSheetListView::sharedByOtherMessage);
    EXPECT_EQ(vm->errorListView.get().last().type, LumenoErrorType::warning);
    EXPECT_EQ(vm->errorListView.get().last().autoDismissAfter, std::optional<double>(5.0));
    // The refusal comes before anything else: no usage event is logged and no add page opens.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(sheetsOpened.isEmpty());
}

TEST_F(IntegrationsSheetListTest, TheIntegrationsSourceSheetDrillsIntoOneIntegrationAndBackToTheList)
{
    const ExternalIntegration notion = connectKind(IntegrationType::Notion);
    BrainFileGraph graph;
    // The integration's id in the file row is what ties the file to Notion; the count and the
    // drilled list below both depend on it.
    const QUuid page = filelisttest::fileRow(graph, QStringLiteral("https://www.notion.so/Orion-Plan-0123"),
        brainfile::indexed, brainfile::typeIntegrations, notion.objectId);
    storeFiles(graph, { page });

    SourceDetailSheetServices sheetServices;
    sheetServices.model.brains = vm.get();
    sheetServices.files = listServices();
    // Only Connect is routed out to the test. Choosing a connected integration is handled inside
    // the sheet, so it is checked through the sheet's own state.
    sheetServices.connectIntegration = [this](IntegrationType type) {
        sheetsOpened.append(type);
    };
    ConnectedSource source;
    source.brainFileType = BrainFileType::Integrations;
    source.fileCount = 1;
    SourceDetailSheetView sheet(source, sheetServices);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    ASSERT_NE(sheet.integrationsList(), nullptr);
    EXPECT_TRUE(sheet.integrationsList()->isVisible());
    // The file list does not exist until an integration is chosen, and there is nothing to go back
    // to yet.
    EXPECT_EQ(sheet.fileList(), nullptr);
    EXPECT_FALSE(sheet.backButton()->isVisible());
    EXPECT_EQ(sheet.header()->titleLabel()->text(), QStringLiteral("Integrations"));
    // The row can be there before its count, so the wait covers both. Testing the size first also
    // keeps first() from being called on an empty list. One file reads "1 file", in the singular.
    ASSERT_TRUE(processEventsUntil([&] {
        return sheet.integrationsList()->connectedRows().size() == 1
            && sheet.integrationsList()->connectedRows().first()->subtitle() == u"1 file";
    })) << "the count comes in once the brain's files are counted";
    for (IntegrationSheetRow* row :
        sheet.integrationsList()->connectedRows() + sheet.integrationsList()->availableRows()) {
        // Each row, connected or available, must be shown and at least 52 high, so that a crowded
        // layout cannot squash rows unnoticed.
        EXPECT_TRUE(row->isVisible() && row->height() >= 52) << row->title().toStdString();
    }
    corvane::test::view_checks::checkedShot(&sheet, shot(QStringLiteral("integrations-list-light.png")));
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // Kept so that the application's palette can be put back exactly after the dark pictures.
    const QPalette palette = QApplication::palette();
    applyCorvaneTheme(*application, true);
    {
        // A sheet opened in the dark theme.
        SourceDetailSheetView dark(source, sheetServices);
        // This sheet lives in its own block, so it is gone before the light theme returns and the
        // first sheet is used again.
        dark.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dark));
        // This sheet loads its own rows and count, so the picture waits until the subtitle is
        // filled in.
        ASSERT_TRUE(processEventsUntil([&] {
            return !dark.integrationsList()->connectedRows().isEmpty()
                && !dark.integrationsList()->connectedRows().first()->subtitle().isEmpty();
        }));
        corvane::test::view_checks::checkedShot(&dark, shot(QStringLiteral("integrations-list-dark.png")));
    }
    applyCorvaneTheme(*application, false);
    // Set after the theme, so that the saved palette has the last word over whatever the theme
    // change did to it.
    QApplication::setPalette(palette);

    // Connect on an available kind goes to the add-sources sheet of that kind.
    IntegrationSheetRow* zoom = sheet.integrationsList()->availableRows().last();
    // Only Notion is connected, so the last available row is still Zoom.
    QTest::mouseClick(zoom, Qt::LeftButton);
    EXPECT_EQ(sheetsOpened, QList<IntegrationType> { IntegrationType::Zoom });

    // Choosing the connected row swaps the page: the list is hidden but kept, a file list is made,
    // and the way back appears.
    QTest::mouseClick(sheet.integrationsList()->connectedRows().first(), Qt::LeftButton);
    ASSERT_NE(sheet.fileList(), nullptr);
    EXPECT_FALSE(sheet.integrationsList()->isVisible());
    EXPECT_TRUE(sheet.backButton()->isVisible());
    auto* files = sheet.findChild<BrainListViewLumeno*>();
    ASSERT_NE(files, nullptr);
    // Files load after the view is made; exactly one visible row shows that the list is narrowed
    // to the chosen integration's file.
    ASSERT_TRUE(processEventsUntil([&] { return files->controller()->visibleIndexes().size() == 1; }));
    ASSERT_TRUE(processEventsUntil([&] {
        // The header takes the integration's title plus the number of its files, here " (1)", once
        // that number is known.
        return sheet.header()->titleLabel()->text() == IntegrationsSheetListView::titleOf(notion) + u" (1)";
    })) << sheet.header()->titleLabel()->text().toStdString();
    corvane::test::view_checks::checkedShot(&sheet, shot(QStringLiteral("integrations-drilled-light.png")));

    QTest::mouseClick(sheet.backButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet.integrationsList()->isVisible());
    // Going back removes the file list instead of hiding it, so pointers taken from the drilled
    // page, such as `files`, must not be used from here on.
    EXPECT_EQ(sheet.fileList(), nullptr);
    // The choice is cleared together with the page, which leaves the sheet as it was when it
    // opened, header text included.
    EXPECT_FALSE(sheet.selectedIntegration().has_value());
    EXPECT_EQ(sheet.header()->titleLabel()->text(), QStringLiteral("Integrations"));
}

} // namespace corvane::ui::sources::integrations_sheet_list_test
