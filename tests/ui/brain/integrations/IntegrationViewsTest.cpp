// The connection sheets and the integrations page over a real brain controller: the Notion sheet
// reached through the add-sources sheet the program shows, against a local scripted Notion API;
// Apple Notes saying it is unavailable; the page's cards renamed, connected and deleted.
// Screenshots in light and dark under "artifacts/integrations-*.png".
#include "testing/ViewChecks.h"
#include "ui/brain/integrations/ConnectionSheets.h"
#include "ui/brain/integrations/DriveConnectionSheet.h"
#include "ui/brain/integrations/IntegrationsPage.h"

#include "brain/settings/BrainSettingsTestSupport.h"
#include "foundation/StrictJson.h"
#include "foundation/SyncedKeyValueStore.h"
#include "integrations/IntegrationSources.h"
#include "platform/AlertService.h"
#include "platform/InMemorySecretStore.h"
#include "store/IntegrationTokens.h"
#include "store/StoreValue.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"
#include "vocabulary/AIProviderEnum.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrlQuery>

#include <atomic>

namespace corvane::ui::integration_views_test {

using brainsettingstest::SettingsFixture;
using indexing::IntegrationType;
using test::ScriptedResponse;

// Runs a fixed number of event passes, so that events posted while one pass runs, such as layout
// and repaint requests, are handled in the next. It does not wait for a server reply or a worker;
// those need processEventsUntil with a condition.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

/// The widget's picture, kept as "integrations-<name>.png", checked for reach, overlapping buttons
/// and cut texts.
QImage saveShot(QWidget& widget, const QString& name)
{
    return corvane::test::view_checks::checkedShot(&widget,
        corvane::test::view_checks::artifactPath(QStringLiteral("integrations-") + name + QStringLiteral(".png")));
}

// One complete reply of two pages with a database between them; has_more is false, so there is no
// second batch to fetch. The tests rely on the order: once the database is dropped, row 0 of the
// list is Plans and row 1 is Notes.
QByteArray searchReply()
{
    return R"({"object":"list","has_more":false,"next_cursor":null,"results":[
        {"object":"page","id":"11111111-1111-1111-1111-111111111111","url":"https://www.notion.so/Plans-11111111111111111111111111111111",
         "properties":{"Name":{"type":"title","title":[{"plain_text":"Plans"}]}}},
        {"object":"database","id":"db"},
        {"object":"page","id":"22222222-2222-2222-2222-222222222222","url":"https://www.notion.so/Notes-22222222222222222222222222222222",
         "properties":{"Name":{"type":"title","title":[{"plain_text":"Notes"}]}}}]})";
}

/// An embedding service that refuses the brain's key; the checks asked land in `checked`.
QCoro::Task<std::optional<QString>> refusedEmbedding(QStringList* checked, QString provider, QString model)
{
    // Provider and model arrive by value, so the coroutine holds its own copies. The list is only
    // pointed to and must outlive the task. An entry reads "provider/model", the form the banner
    // test compares with.
    checked->append(provider + u'/' + model);
    co_return QStringLiteral("The OpenAI key of this brain was refused.");
}

/// Opens the card's menu with its button and chooses the entry, as a click would.
void chooseFromMenu(IntegrationCard* card, const QString& entry)
{
    // The ASSERT lines here leave only this helper, not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would carry on after an entry was not
    // found.
    QTest::mouseClick(card->menuButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return card->menu()->isVisible(); }));
    QAction* chosen = nullptr;
    for (QAction* action : card->menu()->actions()) {
        chosen = action->text() == entry ? action : chosen;
    }
    ASSERT_NE(chosen, nullptr) << entry.toStdString();
    // trigger() runs the action without closing the popup, as a real click on the entry would, so
    // the menu is hidden by hand first.
    card->menu()->hide();
    chosen->trigger();
}

// Joins the test framework with the settings fixture, which supplies the stored brain and the
// brain controller, and adds a scripted server, a secret store in memory and the integration
// sources. Tests that need other source services replace `sources` before they open a sheet.
class IntegrationViewsTest : public ::testing::Test, public SettingsFixture
{
protected:
    IntegrationViewsTest()
    {
        // The secret store goes into the services before the controller is built from them, so
        // that a token saved through a sheet can be read back from `secrets`.
        brainServices.secrets = &secrets;
        brains = std::make_unique<BrainViewModel>(brainServices);
        // The scripted server's address stands in as the base address, so the Notion search lands
        // on the replies a test has registered and can be inspected in server.requests().
        sources = std::make_shared<IntegrationSources>(
            IntegrationSourceServices { std::make_shared<HttpClient>(), nullptr, {}, server.baseUrl() });
    }
    // The theme belongs to the application and outlives a single test. It is set to light on both
    // sides because several tests switch to dark and may stop at a failed ASSERT before switching
    // back; TearDown still runs then.
    void SetUp() override { applyCorvaneTheme(*qApp, false); }
    void TearDown() override { applyCorvaneTheme(*qApp, false); }

    /// The add-sources sheet over the brains, opened on `app` as an opener that names one does.
    std::unique_ptr<sources::AddSourcesSheet> openSheet(std::optional<IntegrationType> app = std::nullopt)
    {
        sources::AddSourcesServices services;
        services.brains = brains.get();
        services.isIndexingLockHeld = [] {
            return false;
        };
        // The connection views are made from the `sources` held at this moment. A test that
        // assigns new ones afterwards would leave the open sheet on the old ones.
        services.childView = connectionChildViews(brains.get(), sources);
        auto sheet
            = std::make_unique<sources::AddSourcesSheet>(std::move(services), sources::SourceCategory::apps, app);
        sheet->show();
        settle();
        return sheet;
    }

    // Opens the sheet with no app named and clicks the matching row, the way a user gets there. A
    // name that matches no row leaves the sheet as it opened; callers notice when findChild
    // returns null for the connection view they expect.
    std::unique_ptr<sources::AddSourcesSheet> openSheetOnApp(const QString& optionName)
    {
        auto sheet = openSheet();
        for (sources::SourceOptionRow* row : sheet->optionRows()) {
            if (row->option().name == optionName) {
                QTest::mouseClick(row, Qt::LeftButton);
            }
        }
        settle();
        return sheet;
    }

    // Reads the records anew on each call and returns a copy, so it can be polled until a change
    // shows. An empty result means the brain has no record of that type, which is how the delete
    // test sees that one is gone.
    std::optional<ExternalIntegration> recordOf(IntegrationType type)
    {
        for (const ExternalIntegration& record : brains->integrations().selectedBrainIntegrations()) {
            if (record.integrationType == indexing::rawValue(type)) {
                return record;
            }
        }
        return std::nullopt;
    }

    test::ScriptedServer server;
    InMemorySecretStore secrets;
    std::shared_ptr<IntegrationSources> sources;
};

TEST_F(IntegrationViewsTest, NotionFromTheAddSourcesSheetFetchesPicksAndAddsWithTheTokenKeptSecret)
{
    storedBrain(QStringLiteral("Research"));
    server.on("POST", QStringLiteral("/v1/search"), ScriptedResponse::json(searchReply()));
    auto sheet = openSheetOnApp(QStringLiteral("Notion"));
    auto* notion = sheet->findChild<NotionConnectionView*>();
    ASSERT_NE(notion, nullptr) << "choosing Notion shows its connection view inside the sheet";

    // With the token field still empty the click is turned down on the spot: the error is there
    // without any event processing, and the server has seen no request.
    QTest::mouseClick(notion->fetchButton(), Qt::LeftButton);
    EXPECT_EQ(notion->errorText(), QStringLiteral("Please enter your Notion integration token."));
    EXPECT_TRUE(server.requests().empty());

    notion->tokenField()->setText(QStringLiteral("ntn_secret"));
    EXPECT_EQ(notion->tokenField()->echoMode(), QLineEdit::Password);
    QTest::mouseClick(notion->fetchButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return notion->pageList()->isVisible(); }));
    ASSERT_EQ(notion->pageList()->count(), 2) << "databases are not listed";
    // Looks at the first request received. The empty-token click sent none, so this is the search
    // itself, carrying the typed token as a bearer header.
    EXPECT_EQ(server.requests().front().header("authorization"), QByteArray("Bearer ntn_secret"));
    EXPECT_FALSE(notion->addButton()->isEnabled());
    const QImage notionLight = saveShot(*sheet, QStringLiteral("notion-light"));
    applyCorvaneTheme(*qApp, true);
    settle();
    // The dark picture must be more than 60 lightness steps below the light one. If the light
    // sheet averages 230, the dark one has to come out under 170, so a sheet that kept its light
    // colours fails.
    EXPECT_LT(corvane::test::view_checks::meanLightness(saveShot(*sheet, QStringLiteral("notion-dark"))) + 60,
        corvane::test::view_checks::meanLightness(notionLight));

    // Row 1 is Notes, the second page in the reply, so the record should end up holding that
    // page's address alone. Ticking a page is also what enables the Add button.
    notion->pageList()->item(1)->setCheckState(Qt::Checked);
    ASSERT_TRUE(notion->addButton()->isEnabled());
    QPointer<sources::AddSourcesSheet> open(sheet.get());
    QTest::mouseClick(notion->addButton(), Qt::LeftButton);

    // The Notion record exists from the time the brain is stored and is merely inactive, so the
    // result can be dereferenced while waiting. Adding switches that record on.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return recordOf(IntegrationType::Notion)->isActive; }));
    const ExternalIntegration record = *recordOf(IntegrationType::Notion);
    EXPECT_EQ(record.selectedListArray(),
        QStringList { QStringLiteral("https://www.notion.so/Notes-22222222222222222222222222222222") });
    // The token is filed in the secret store under an account name made from the record's id, so
    // the lookup needs the record fetched just above.
    const Result<std::optional<SecretString>> kept = async_test::awaitResult(
        secrets.get(integrationTokenService, integrationTokenAccount(storecodec::uuidText(record.objectId))));
    ASSERT_TRUE(kept.ok() && kept->has_value());
    EXPECT_EQ((*kept)->reveal(), QStringLiteral("ntn_secret"));
    EXPECT_FALSE(sheet->isVisible()) << "Add closes the sheet";
}

// The card's switch works before the source is connected, so connecting must not put the brain's
// setting back over what the user chose there.
TEST_F(IntegrationViewsTest, ConnectingKeepsTheAutoSyncChosenOnTheCardBeforehand)
{
    const BrainItemNew brain = storedBrain(QStringLiteral("Research"));
    const QUuid notionRecord = recordOf(IntegrationType::Notion)->objectId;
    // The choice is the opposite of the brain's own setting, otherwise the test could not tell the
    // two apart. With a brain set to true the card is set to false, and a connection that copied
    // the brain's value would turn the last check to true.
    const bool chosen = !brain.autoSync;
    ASSERT_TRUE(async_test::awaitResult(brains->autoSync().updateIntegrationAutoSync(notionRecord, chosen)).ok());
    server.on("POST", QStringLiteral("/v1/search"), ScriptedResponse::json(searchReply()));
    auto sheet = openSheetOnApp(QStringLiteral("Notion"));
    auto* notion = sheet->findChild<NotionConnectionView*>();
    ASSERT_NE(notion, nullptr);
    notion->tokenField()->setText(QStringLiteral("ntn_secret"));
    QTest::mouseClick(notion->fetchButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return notion->pageList()->isVisible(); }));
    notion->pageList()->item(0)->setCheckState(Qt::Checked);
    QTest::mouseClick(notion->addButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return recordOf(IntegrationType::Notion)->isActive; }));
    EXPECT_EQ(recordOf(IntegrationType::Notion)->autoSync, chosen);
}

TEST_F(IntegrationViewsTest, ARefusedTokenShowsNotionsReasonAndKeepsTheTokenField)
{
    storedBrain(QStringLiteral("Research"));
    server.on("POST", QStringLiteral("/v1/search"),
        ScriptedResponse::json(
            R"({"object":"error","status":401,"code":"unauthorized","message":"API token is invalid."})", 401));
    auto sheet = openSheetOnApp(QStringLiteral("Notion"));
    auto* notion = sheet->findChild<NotionConnectionView*>();
    ASSERT_NE(notion, nullptr);
    notion->tokenField()->setText(QStringLiteral("ntn_wrong"));
    QTest::mouseClick(notion->fetchButton(), Qt::LeftButton);
    // The view has to count as loading from the moment the click returns; if it did not, this wait
    // could end before the reply had arrived and the error would still be empty.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !notion->isLoading(); }));
    // The text comes from the "message" field of the reply, not from its code or status number.
    EXPECT_EQ(notion->errorText(), QStringLiteral("API token is invalid."));
    EXPECT_TRUE(notion->tokenField()->isVisible());
    EXPECT_FALSE(recordOf(IntegrationType::Notion)->isActive);
}

TEST_F(IntegrationViewsTest, AppleNotesSaysItIsUnavailableWithNothingToWaitFor)
{
    storedBrain(QStringLiteral("Research"));
    auto sheet = openSheetOnApp(QStringLiteral("Apple Notes"));
    auto* notes = sheet->findChild<AppleNotesUnavailableView*>();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    const QList<QLabel*> labels = notes->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(),
        [](QLabel* label) { return label->text() == AppleNotesUnavailableView::unavailableText; }));
    EXPECT_FALSE(notes->connectButton()->isEnabled());
    // The switched-off button reads as such: its fill is drawn well lighter than a sheet button
    // that acts, beside the label, where no text is.
    const QImage button = notes->connectButton()->grab().toImage();
    // The grabbed image is measured in device pixels. The 8 pixel inset is therefore scaled,
    // giving x = 16 at a ratio of 2, while the image's own height already includes the ratio and
    // is only halved.
    const QColor fill = button.pixelColor(int(8 * button.devicePixelRatio()), button.height() / 2);
    // Lightness runs from 0 to 255. With an active colour at 70, the fill of the disabled button
    // would have to reach at least 150.
    EXPECT_GE(fill.lightness() - AssetColor::activeTextLumeno().current().lightness(), 80) << fill.name().toStdString();
    saveShot(*sheet, QStringLiteral("apple-notes-light"));
}

// The folder sheet's "Learn More" is a small purple link beside its help text, not a second
// button that competes with "Select Root Folder".
TEST_F(IntegrationViewsTest, TheFolderSheetsLearnMoreIsASmallPurpleLink)
{
    storedBrain(QStringLiteral("Research"));
    auto sheet = openSheetOnApp(QStringLiteral("Obsidian"));
    auto* folder = sheet->findChild<FolderConnectionView*>();
    ASSERT_NE(folder, nullptr);
    QPushButton* link = nullptr;
    for (QPushButton* button : folder->findChildren<QPushButton*>()) {
        link = button->text() == u"Learn More" ? button : link;
    }
    ASSERT_NE(link, nullptr);
    // QFontInfo tells which size is really drawn, whereas the QFont may only hold the size that
    // was asked for.
    EXPECT_EQ(QFontInfo(link->font()).pixelSize(), 12);
    // The ink of the label: every pixel well away from the sheet's own colour in the corner.
    const QImage shown = link->grab().toImage();
    const QColor paper = shown.pixelColor(0, 0);
    qreal red = 0;
    qreal green = 0;
    qreal blue = 0;
    int ink = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            // A difference above 30 keeps the strokes of the letters and drops the background
            // together with the faintest smoothed edges, which would pull the mean towards the
            // paper's colour.
            if (std::abs(pixel.lightness() - paper.lightness()) > 30) {
                red += pixel.redF();
                green += pixel.greenF();
                blue += pixel.blueF();
                ++ink;
            }
        }
    }
    // Besides proving that text was drawn, this keeps the divisions below from running with a
    // count of zero.
    ASSERT_GT(ink, 10) << "the label is drawn";
    const QColor mean = QColor::fromRgbF(float(red / ink), float(green / ink), float(blue / ink));
    // Hues run round a circle of 360 degrees: red is 0, green 120 and blue 240, so 220 to 290
    // takes in blue through purple. A pure grey has hue -1 and fails, and the saturation limit
    // turns away near-greys.
    EXPECT_TRUE(mean.hslHue() >= 220 && mean.hslHue() <= 290 && mean.hslSaturation() > 25)
        << "the link's text is drawn in the purple of help links, not " << mean.name().toStdString();
    saveShot(*sheet, QStringLiteral("obsidian-sheet-light"));
}

// The switch is the user's whether or not the source is connected yet: flipped on the card, the
// choice lands in the integration's record, and a second flip takes it back.
TEST_F(IntegrationViewsTest, ACardsAutoSyncBoxIsKeptForTheIntegrationConnectedOrNot)
{
    storedBrain(QStringLiteral("Research"));
    const std::optional<ExternalIntegration> zoom = recordOf(IntegrationType::Zoom);
    ASSERT_TRUE(zoom.has_value());
    // Makes Zoom the connected source while Roam stays unconnected, as the two checks below
    // confirm, so the loop runs the same steps once for each state.
    ASSERT_TRUE(brains->integrations().updateIntegration(zoom->objectId).ok());
    ASSERT_TRUE(recordOf(IntegrationType::Zoom)->isActive);
    ASSERT_FALSE(recordOf(IntegrationType::Roam)->isActive);
    IntegrationsPageServices services;
    services.brains = brains.get();
    IntegrationsPage page(services);
    page.resize(760, 600);
    page.show();
    settle();
    for (const IntegrationType type : { IntegrationType::Zoom, IntegrationType::Roam }) {
        const QString title = recordOf(type)->title.value_or(QString());
        SCOPED_TRACE(title.toStdString());
        // Searches the page on every use instead of keeping a pointer, because the page draws its
        // cards again after a record changes and an earlier card may be gone by then.
        const auto card = [&]() -> IntegrationCard* {
            for (IntegrationCard* candidate : page.cards()) {
                if (candidate->titleText() == title) {
                    return candidate;
                }
            }
            return nullptr;
        };
        ASSERT_NE(card(), nullptr);
        const bool before = recordOf(type)->autoSync;
        ASSERT_TRUE(card()->autoSyncSwitch()->isEnabled());
        EXPECT_EQ(card()->autoSyncSwitch()->isChecked(), before);
        QTest::mouseClick(card()->autoSyncSwitch(), Qt::LeftButton);
        ASSERT_TRUE(async_test::processEventsUntil([&] { return recordOf(type)->autoSync == !before; }));
        // The record can change before the page has finished drawing itself again. Waiting for a
        // visible card keeps the next checks and the second click off one that is missing or not
        // yet shown.
        ASSERT_TRUE(async_test::processEventsUntil([&] { return card() && card()->isVisible(); }));
        EXPECT_EQ(card()->autoSyncSwitch()->isChecked(), !before) << "the page drawn again shows the choice";
        EXPECT_TRUE(card()->problemText().isEmpty());
        // Flips the switch back. Waiting for the starting value shows that the box works in both
        // directions and that the card drawn anew is still wired to the record.
        QTest::mouseClick(card()->autoSyncSwitch(), Qt::LeftButton);
        ASSERT_TRUE(async_test::processEventsUntil([&] { return recordOf(type)->autoSync == before; }));
    }
}

TEST_F(IntegrationViewsTest, ThePageLaysItsCardsOutAgainWhenItsWidthChanges)
{
    storedBrain(QStringLiteral("Research"));
    ScriptedAlertService alerts;
    IntegrationsPageServices services;
    services.brains = brains.get();
    services.alerts = &alerts;
    IntegrationsPage page(services);
    // Counts the distinct left edges of the cards, which equals the number of columns because
    // cards in one column share an edge. Seven cards are enough to fill a first row of four.
    const auto columns = [&page] {
        QSet<int> lefts;
        for (IntegrationCard* card : page.cards()) {
            lefts.insert(card->geometry().left());
        }
        return int(lefts.size());
    };
    // Built before it is shown, at no width at all, as the brain window builds it.
    ASSERT_EQ(page.cards().size(), 7);
    page.show();
    // The widths go down and then up again, so the layout has to drop columns and also win them
    // back: four at 1400, two at 800, three at 1100.
    const struct
    {
        int width;
        int columns;
    } widths[] = { { 1400, 4 }, { 800, 2 }, { 1100, 3 } };
    for (const auto& step : widths) {
        page.resize(step.width, 700);
        settle();
        EXPECT_EQ(columns(), step.columns) << "at " << page.width();
    }
    const QStringList faults = corvane::test::view_checks::layoutFaults(&page);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(IntegrationViewsTest, ThePageListsCardsByTitleAndItsCardsRenameConnectAndDelete)
{
    storedBrain(QStringLiteral("Research"));
    QList<ExternalIntegration> connectAsked;
    ScriptedAlertService alerts;
    IntegrationsPageServices services;
    services.brains = brains.get();
    services.alerts = &alerts;
    services.connect = [&connectAsked](const ExternalIntegration& record) {
        connectAsked.append(record);
    };
    // Added before the page is built, so that its absence from the titles below shows the page
    // leaving it out, not a record that was never there.
    ASSERT_TRUE(brains->integrations().addIntegration(IntegrationType::GoogleDrive).ok());
    IntegrationsPage page(services);
    page.resize(760, 600);
    page.show();
    settle();

    QStringList titles;
    for (IntegrationCard* card : page.cards()) {
        titles.append(card->titleText());
    }
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Applenotes"), QStringLiteral("Devonthink"), QStringLiteral("Loqseq"),
            QStringLiteral("Notion"), QStringLiteral("Obsidian"), QStringLiteral("Roam"), QStringLiteral("Zoom") }))
        << "sorted by title, the Drive connection left out";
    const QImage pageLight = saveShot(page, QStringLiteral("page-light"));
    applyCorvaneTheme(*qApp, true);
    settle();
    EXPECT_LT(corvane::test::view_checks::meanLightness(saveShot(page, QStringLiteral("page-dark"))) + 60,
        corvane::test::view_checks::meanLightness(pageLight));

    // Index 4 follows from the sorted titles just checked, where Obsidian comes fifth.
    IntegrationCard* obsidian = page.cards().at(4);
    QTest::mouseClick(obsidian->renameButton(), Qt::LeftButton);
    // The blanks around the name should be trimmed off, so the record is expected to hold "Vault"
    // alone.
    obsidian->titleEditor()->setText(QStringLiteral("  Vault  "));
    QTest::keyClick(obsidian->titleEditor(), Qt::Key_Return);
    EXPECT_EQ(recordOf(IntegrationType::Obsidian)->title, QStringLiteral("Vault"));
    // Renaming makes the page draw its cards again in title order. "Vault" moves behind "Roam" but
    // stays ahead of "Zoom", so Zoom is still last. Cards fetched before this point are not used
    // again; Roam is looked up anew below.
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return page.cards().size() == 7 && page.cards().last()->titleText() == u"Zoom"; }));

    IntegrationCard* roam = nullptr;
    for (IntegrationCard* card : page.cards()) {
        roam = card->titleText() == u"Roam" ? card : roam;
    }
    ASSERT_NE(roam, nullptr);
    QTest::mouseClick(roam->renameButton(), Qt::LeftButton);
    roam->titleEditor()->setText(QStringLiteral("   "));
    QTest::keyClick(roam->titleEditor(), Qt::Key_Return);
    // The refusal is shown on the card being edited, and the record keeps its old title. The same
    // `roam` card goes on to be used for the Connect click.
    EXPECT_FALSE(roam->problemText().isEmpty()) << "an empty name is refused";
    EXPECT_EQ(recordOf(IntegrationType::Roam)->title, QStringLiteral("Roam"));

    EXPECT_EQ(roam->mainButton()->text(), QStringLiteral("Connect"));
    QTest::mouseClick(roam->mainButton(), Qt::LeftButton);
    // The page does not open a connection itself. It hands the card's record to the `connect`
    // callback, and one click must give exactly one call.
    ASSERT_EQ(connectAsked.size(), 1);
    EXPECT_EQ(connectAsked.front().objectId, recordOf(IntegrationType::Roam)->objectId);

    // Delete asks first; "No" keeps the integration, "Yes" removes it.
    const QUuid zoom = recordOf(IntegrationType::Zoom)->objectId;
    // The answer is put in place before the menu entry is chosen, since the question is raised as
    // a result of that choice.
    alerts.setNextAnswer(QStringLiteral("No"));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(page.cards().last(), QStringLiteral("Delete")));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return alerts.questions().size() == 1; }));
    EXPECT_EQ(alerts.questions().first().title, IntegrationCard::deleteQuestion);
    EXPECT_EQ(alerts.questions().first().buttons, (QStringList { QStringLiteral("Yes"), QStringLiteral("No") }));
    // Gives queued work a chance to run, so that a removal wrongly started after "No" has time to
    // show before the record is checked.
    settle();
    EXPECT_TRUE(recordOf(IntegrationType::Zoom).has_value());
    alerts.setNextAnswer(QStringLiteral("Yes"));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(page.cards().last(), QStringLiteral("Delete")));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !recordOf(IntegrationType::Zoom).has_value(); }));
    // The records leave on a worker; the page draws itself again once they are gone.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page.cards().size() == 6; }));
    EXPECT_FALSE(recordOf(IntegrationType::Zoom).has_value());
    for (IntegrationCard* card : page.cards()) {
        EXPECT_NE(card->record().objectId, zoom);
    }
}

// A card shows its kind's mark and its path; "Connect" (with its link mark) or "View" once
// connected; a double click does the same as the button but leaves the synced flag and the event
// alone; "Learn More" opens the kind's article. The page's "Watch Video" opens the tutorial, and
// a brain whose embedding service fails shows the problem over the cards.
TEST_F(IntegrationViewsTest, TheCardsShowTheirKindAndPathAndThePageOffersItsVideoAndTheEmbeddingProblem)
{
    storedBrain(QStringLiteral("Research"));
    QTemporaryDir syncedHome;
    // The synced store writes to a file in a temporary directory, so the flag tested below starts
    // unset and no real settings are involved.
    auto synced = std::make_shared<SyncedKeyValueStore>(syncedHome.filePath(QStringLiteral("synced.json")));
    QList<ExternalIntegration> connectAsked;
    QStringList articles;
    QList<QUrl> opened;
    QStringList checked;
    IntegrationsPageServices services;
    services.brains = brains.get();
    services.synced = synced;
    // This and the following callbacks note their calls in local lists held by reference. The
    // lists are declared before the page, so they are still there when the page is destroyed.
    services.connect = [&connectAsked](const ExternalIntegration& record) {
        connectAsked.append(record);
    };
    services.openHelpArticle = [&articles](const QString& path) {
        articles.append(path);
        return true;
    };
    services.openUrl = [&opened](const QUrl& address) {
        opened.append(address);
        return true;
    };
    services.tutorialVideo = [] {
        return QUrl(QStringLiteral("https://videos.example/integrations"));
    };
    services.checkEmbedding = [&checked](QString provider, QString model) {
        return refusedEmbedding(&checked, std::move(provider), std::move(model));
    };
    IntegrationsPage page(services);
    page.resize(760, 600);
    page.show();
    settle();

    IntegrationCard* notion = nullptr;
    IntegrationCard* obsidian = nullptr;
    for (IntegrationCard* card : page.cards()) {
        // Cards are picked by the kind in their record, not by title, since a title can be changed
        // by the user.
        const QString kind = card->record().integrationType.value_or(QString());
        notion = kind == indexing::rawValue(IntegrationType::Notion) ? card : notion;
        obsidian = kind == indexing::rawValue(IntegrationType::Obsidian) ? card : obsidian;
    }
    ASSERT_NE(notion, nullptr);
    ASSERT_NE(obsidian, nullptr);
    for (IntegrationCard* card : page.cards()) {
        ASSERT_NE(card->iconLabel()->pixmap().isNull(), true) << "each kind has its mark";
        EXPECT_EQ(card->iconLabel()->size(), QSize(30, 30));
        EXPECT_EQ(card->mainButton()->text(), QStringLiteral("Connect"));
        EXPECT_EQ(card->pathLabel()->text(), card->record().mainPath.value_or(QString()));
    }

    // A double click opens the connection as the button does, and nothing more.
    QTest::mouseDClick(obsidian, Qt::LeftButton, {}, QPoint(obsidian->width() / 2, 8));
    ASSERT_EQ(connectAsked.size(), 1);
    EXPECT_EQ(connectAsked.first().objectId, obsidian->record().objectId);
    // The double click has reached `connect` by now, yet the flag must still be unset. The button
    // click that follows calls `connect` a second time and is the one that sets it.
    EXPECT_FALSE(synced->boolValue(integrationsCreatedKey)) << "only the button marks integrations as set going";
    QTest::mouseClick(obsidian->mainButton(), Qt::LeftButton);
    ASSERT_EQ(connectAsked.size(), 2);
    EXPECT_TRUE(synced->boolValue(integrationsCreatedKey));

    // While the name is being edited a double click leaves the connection alone.
    QTest::mouseClick(notion->renameButton(), Qt::LeftButton);
    QTest::mouseDClick(notion, Qt::LeftButton, {}, QPoint(notion->width() / 2, notion->height() - 6));
    // Still two calls, one from the earlier double click and one from the button: the double click
    // during the rename added none.
    EXPECT_EQ(connectAsked.size(), 2);

    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(obsidian, QStringLiteral("Learn More")));
    ASSERT_NO_FATAL_FAILURE(chooseFromMenu(notion, QStringLiteral("Learn More")));
    EXPECT_EQ(articles,
        (QStringList { indexing::helpArticlePath(IntegrationType::Obsidian),
            indexing::helpArticlePath(IntegrationType::Notion) }));
    EXPECT_TRUE(articles.first().endsWith(
        QStringLiteral("/integrating-obsidian-with-corvane-super-brain/3R6Wefq764Nng7sq8J9Q3e")));
    // Without a kind there is no article of its own to open, so the path falls back to the general
    // walkthrough.
    EXPECT_EQ(indexing::helpArticlePath(std::nullopt), QStringLiteral("/features-walkthrough"));

    QTest::mouseClick(page.watchVideoButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://videos.example/integrations")) });

    // The brain's embedding service is checked when the page shows, and its problem shown over
    // the cards; a brain that names no service is not checked and shows none.
    const BrainItemNew brain = *brains->selectedBrain.get();
    // The provider is dereferenced below, and a brain without one would not be checked at all,
    // leaving the wait for the banner to run out.
    ASSERT_TRUE(brain.provider.has_value());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !page.bannerText().isEmpty(); }));
    EXPECT_EQ(page.bannerText(), QStringLiteral("The OpenAI key of this brain was refused."));
    // Built the same way as in refusedEmbedding: provider, slash, model. A brain without a model
    // would give the provider followed by a bare slash.
    EXPECT_EQ(checked.last(), *brain.provider + u'/' + brain.model.value_or(QString()));
    saveShot(page, QStringLiteral("page-banner"));
    BrainItemNew unnamed = brain;
    unnamed.provider.reset();
    ASSERT_TRUE(brains->saveBrain(unnamed).ok());
    // Taken after the save and before the page is shown again, so a check started by that showing
    // would push the count past this number.
    const qsizetype checks = checked.size();
    page.hide();
    page.show();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page.bannerText().isEmpty(); }));
    EXPECT_EQ(checked.size(), checks);
}

// A connection whose sign-in is kept opens on its folders; a folder that fails to open says why and
// opens on "Retry"; turning the top on turns on what its record holds; "Switch Account" forgets the
// sign-in.
TEST_F(IntegrationViewsTest, DriveOpensOnTheFoldersOfAKeptSignInAndAFolderThatFailsToOpenOffersRetry)
{
    storedBrain(QStringLiteral("Research"));
    IntegrationSourceServices driveServices { std::make_shared<HttpClient>(), nullptr, {}, server.baseUrl() };
    // Unlike the fixture's own sources, these get the secret store, which is where the kept
    // sign-in lives. The token and Drive addresses point to the scripted server as well, so both
    // sign-in and listing stay local.
    driveServices.secrets = &secrets;
    driveServices.drive.clientId = QStringLiteral("client-id");
    driveServices.drive.tokenUrl = server.url(QStringLiteral("/token"));
    driveServices.driveApiBase = server.baseUrl();
    // Has to happen before the sheet is opened, because openSheet builds the connection views from
    // `sources`.
    sources = std::make_shared<IntegrationSources>(driveServices);
    const std::optional<ExternalIntegration> record
        = brains->integrations().getOrCreateIntegration(IntegrationType::GoogleDrive);
    ASSERT_TRUE(record.has_value());
    DriveCredentials kept;
    kept.accessToken = SecretString(QStringLiteral("kept-access"));
    kept.refreshToken = SecretString(QStringLiteral("kept-refresh"));
    // An hour ahead, so the access token counts as current and the folders can be listed without a
    // refresh. No reply for "/token" is set up in this test.
    kept.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
    // The credentials are filed under the record's id without braces. The sheet finds them only if
    // it uses the same spelling, and the end of the test reads this same store again.
    const DriveCredentialStore store = sources->driveCredentials(record->objectId.toString(QUuid::WithoutBraces));
    ASSERT_TRUE(async_test::awaitResult(store.save(kept)).ok());
    // A shared pointer lets the handler hold the counter by itself, and the atomic keeps the count
    // right whichever thread the handler runs on.
    auto failures = std::make_shared<std::atomic<int>>(0);
    server.respond("GET", QStringLiteral("/drive/v3/files"), [failures](const test::RecordedRequest& request) {
        // The query names the parent folder in quotes, as in 'plans_A', and is percent-encoded in
        // the address. It is decoded fully so that the prefixes below can match.
        const QString q = QUrlQuery(request.query).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
        Json files = Json::array();
        if (q.startsWith(u"'root'")) {
            files.push_back(
                { { "id", "plans_A" }, { "name", "Plans" }, { "mimeType", "application/vnd.google-apps.folder" } });
            files.push_back({ { "id", "archive_B" }, { "name", "Archive of a very long name that does not fit" },
                { "mimeType", "application/vnd.google-apps.folder" } });
            files.push_back({ { "id", "loose_1" }, { "name", "Loose" }, { "mimeType", "text/plain" } });
        } else if (q.startsWith(u"'plans_A'") && failures->fetch_add(1) == 0) {
            // fetch_add returns the count before adding. The first listing of plans_A therefore
            // sees 0 and gets this error, while the next sees 1, falls through to the following
            // branch and receives the Drafts folder.
            return ScriptedResponse::json(R"({"error":"backend"})", 500);
        } else if (q.startsWith(u"'plans_A'")) {
            files.push_back(
                { { "id", "drafts_C" }, { "name", "Drafts" }, { "mimeType", "application/vnd.google-apps.folder" } });
        }
        // A parent with no branch of its own, such as archive_B, ends here with an empty list,
        // which is a valid reply and not an error.
        return ScriptedResponse::json(writeJson(Json { { "files", files } }));
    });

    // Naming the app opens its connection sheet directly, without a click on an option row.
    auto sheet = openSheet(IntegrationType::GoogleDrive);
    auto* drive = sheet->findChild<DriveConnectionView*>();
    ASSERT_NE(drive, nullptr) << "the add-sources sheet opened on Google Drive shows its sheet";
    ASSERT_TRUE(async_test::processEventsUntil([&] { return drive->folderTree()->shownState() == u"tree"; }));
    EXPECT_TRUE(drive->isConnected());
    EXPECT_FALSE(drive->connectPanel()->isVisible());
    QTreeWidget* tree = drive->folderTree()->tree();
    QTreeWidgetItem* top = drive->folderTree()->rowOf(QStringLiteral("root"));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), QStringLiteral("My Drive"));
    // The scripted top level holds two folders and one text file. The folders become child rows,
    // and the one file shows up only in this number.
    EXPECT_EQ(top->text(1), QStringLiteral("(1)"));
    EXPECT_EQ(top->childCount(), 2);

    QTreeWidgetItem* plans = drive->folderTree()->rowOf(QStringLiteral("plans_A"));
    // Opening the row is what asks for the folder's contents, and that first request is the one
    // the server fails.
    plans->setExpanded(true);
    QLabel* error = nullptr;
    // The error and its Retry button are widgets inside the tree, created once the reply is in, so
    // they are looked up by object name on every pass until they appear.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        error = tree->findChild<QLabel*>(QStringLiteral("driveFolderError"));
        return error != nullptr;
    }));
    EXPECT_EQ(error->text(), QStringLiteral("Error: Failed to load folder contents"));
    auto* retry = tree->findChild<QPushButton*>(QStringLiteral("driveFolderRetry"));
    ASSERT_NE(retry, nullptr);
    saveShot(*sheet, QStringLiteral("drive-error-light"));
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return drive->folderTree()->rowOf(QStringLiteral("drafts_C")); }));

    EXPECT_FALSE(drive->addButton()->isEnabled());
    top->setCheckState(0, Qt::Checked);
    EXPECT_EQ(drive->folderTree()->selectedIds(),
        QSet<QString>({ QStringLiteral("root"), QStringLiteral("plans_A"), QStringLiteral("archive_B") }))
        << "the top's record holds its first level; what was read later is not in it";
    EXPECT_EQ(plans->checkState(0), Qt::Checked);
    // Drafts was read only after Retry, one level further down. Ticking the top does not reach it,
    // although its parent Plans is now ticked.
    EXPECT_EQ(drive->folderTree()->rowOf(QStringLiteral("drafts_C"))->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(drive->addButton()->isEnabled());
    const QImage foldersLight = saveShot(*sheet, QStringLiteral("drive-folders-light"));
    {
        // The add-sources sheet takes its colours when it opens, so the dark look opens a sheet of its own.
        applyCorvaneTheme(*qApp, true);
        // A second sheet on the same record signs in from the same kept credentials. The first one
        // stays open beside it, so `drive`, `plans` and the other pointers can be used again after
        // this block.
        auto dark = openSheet(IntegrationType::GoogleDrive);
        auto* darkDrive = dark->findChild<DriveConnectionView*>();
        ASSERT_NE(darkDrive, nullptr);
        ASSERT_TRUE(async_test::processEventsUntil([&] { return darkDrive->folderTree()->shownState() == u"tree"; }));
        EXPECT_LT(corvane::test::view_checks::meanLightness(saveShot(*dark, QStringLiteral("drive-folders-dark"))) + 60,
            corvane::test::view_checks::meanLightness(foldersLight));
        applyCorvaneTheme(*qApp, false);
    }
    // Unticking a single folder takes its id out of the selection, even though it had been
    // selected by way of the top.
    plans->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(drive->folderTree()->selectedIds().contains(QStringLiteral("plans_A")));

    QTest::mouseClick(drive->switchAccountButton(), Qt::LeftButton);
    EXPECT_FALSE(drive->isConnected());
    EXPECT_TRUE(drive->connectPanel()->isVisible());
    EXPECT_TRUE(drive->folderTree()->selectedIds().isEmpty());
    // The sheet turns to its connect panel within the click, but the stored credentials are
    // removed later. Each pass therefore loads the store again until nothing is found.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !async_test::awaitResult(store.load()).has_value(); }));
    saveShot(*sheet, QStringLiteral("drive-connect-light"));
}

// Kept tokens Drive no longer takes (refused, and refused again after a refresh) leave the sheet on
// its connect panel: it is never shown as connected on tokens alone.
TEST_F(IntegrationViewsTest, KeptDriveTokensThatDriveRefusesLeaveTheConnectPanel)
{
    storedBrain(QStringLiteral("Research"));
    IntegrationSourceServices driveServices { std::make_shared<HttpClient>(), nullptr, {}, server.baseUrl() };
    driveServices.secrets = &secrets;
    driveServices.drive.clientId = QStringLiteral("client-id");
    driveServices.drive.tokenUrl = server.url(QStringLiteral("/token"));
    driveServices.driveApiBase = server.baseUrl();
    sources = std::make_shared<IntegrationSources>(driveServices);
    const std::optional<ExternalIntegration> record
        = brains->integrations().getOrCreateIntegration(IntegrationType::GoogleDrive);
    ASSERT_TRUE(record.has_value());
    DriveCredentials kept;
    kept.accessToken = SecretString(QStringLiteral("revoked"));
    kept.refreshToken = SecretString(QStringLiteral("revoked-refresh"));
    // By its date the token is still good, so only the server's refusal can show that it no longer
    // works. That leads to the path under test: a listing refused, then a refresh refused.
    kept.expiresAt = QDateTime::currentDateTimeUtc().addSecs(3600);
    ASSERT_TRUE(
        async_test::awaitResult(sources->driveCredentials(record->objectId.toString(QUuid::WithoutBraces)).save(kept))
            .ok());
    // Every listing is answered with 401 and every refresh with 400, so no attempt can succeed,
    // however often it is repeated.
    server.on("GET", QStringLiteral("/drive/v3/files"), ScriptedResponse::json(R"({"error":"revoked"})", 401));
    server.on("POST", QStringLiteral("/token"), ScriptedResponse::json(R"({"error":"invalid_grant"})", 400));

    auto sheet = openSheet(IntegrationType::GoogleDrive);
    auto* drive = sheet->findChild<DriveConnectionView*>();
    ASSERT_NE(drive, nullptr);
    // The listing has ended once the tree leaves its loading look after the refused refresh.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        // Both conditions are needed. An empty tree alone could be the state before the listing
        // began, and the token request alone shows that a refresh was tried, not that the sheet
        // has dealt with its failure.
        return !server.requestsTo("POST", QStringLiteral("/token")).empty()
            && drive->folderTree()->shownState() == u"empty";
    }));
    EXPECT_FALSE(drive->isConnected());
    EXPECT_TRUE(drive->connectPanel()->isVisible());
    EXPECT_FALSE(drive->folderTree()->isVisible());
    // The user has not tried anything yet, so the failed check of the old sign-in leads quietly to
    // the connect panel, with no error text.
    EXPECT_TRUE(drive->errorText().isEmpty());
}

} // namespace corvane::ui::integration_views_test
