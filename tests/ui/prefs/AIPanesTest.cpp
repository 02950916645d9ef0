// The AI provider pane, its settings sheet and the model settings pane, offscreen over the
// preferences state, temporary stores and a scripted server standing in for the services.
// Screenshots: "artifacts/ai-providers-{light,dark}.png", "artifacts/provider-sheet-{light,dark}.png",
// "artifacts/model-settings-{light,dark}.png".
#include "foundation/HttpClient.h"
#include "prefs/PrefsTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/QuietSecrets.h"
#include "testing/ScriptedServer.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/FormViews.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/ModelPickerPanel.h"
#include "ui/prefs/ModelSettingsPane.h"
#include "ui/prefs/ProviderConnectionSheet.h"
#include "ui/theme/ThemeStyle.h"

#include "testing/ViewChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace corvane::ui {
namespace {

using async_test::awaitResult;
using test::processUntil;
namespace view_checks = corvane::test::view_checks;

// Shared answer of the Custom AI and Groq model routes. Tests depend on both its size and its
// order: two rows mean a finished check, llama-a comes first, and mixtral is the last row, the one
// a test unticks.
const QByteArray twoModels
    = R"({"object":"list","data":[{"id":"llama-a","object":"model"},{"id":"mixtral","object":"model"}]})";

// The constructor points a real HttpClient and provider factory at the scripted server and
// replaces the fixture's factory and providers; SetUp then makes the view model, so it is made
// with those two in place. Tests build panes or sheets over that view model, drive them with mouse
// and key events, and wait with processUntil, because checks, saves and closing finish through the
// event loop. What was stored is then read back through the factory or the view model, not from
// the widgets alone.
class AIPanesTest : public test::PrefsFixture
{
protected:
    /// Opens Groq's sheet from its gear, the service answering with two models; null when it did not show.
    ProviderConnectionSheet* openGroqSheet(AIProviderBlock& groq)
    {
        // The route is registered before the click, so a request sent as soon as the sheet opens
        // already finds its answer. A test that wants another answer must not open the sheet
        // through this helper.
        server.on("GET", QStringLiteral("/Groq/openai/v1/models"), test::ScriptedResponse::json(twoModels));
        QTest::mouseClick(groq.gear(), Qt::LeftButton);
        ProviderConnectionSheet* sheet = groq.sheet();
        // The null check comes first because the wait needs a real window. A sheet that exists but
        // is not exposed in time also gives null, so callers need a single ASSERT_NE.
        return sheet && QTest::qWaitForWindowExposed(sheet) ? sheet : nullptr;
    }

    AIPanesTest()
    {
        // Custom AI is given the server's bare address, so its models are asked for at /v1/models.
        // Groq's route is left to each test, since one answers with models, one with a 401 and one
        // with a broken reply.
        server.on("GET", QStringLiteral("/v1/models"), test::ScriptedResponse::json(twoModels));
        auto environment = std::make_shared<ProviderEnvironment>(redactor);
        environment->http = http;
        // Only Groq's address is replaced here. The replacement names the chat path, and the model
        // requests then arrive at /Groq/openai/v1/models: the same base with another ending. A
        // change to this path has to be matched in the routes the tests register.
        factory = std::make_shared<AIProviderFactory>(
            ProviderFactoryServices { environment, ProviderConnectionStores { &secrets, &synced },
                { { AIProviderEnum::groq, server.url(QStringLiteral("/Groq/openai/v1/chat/completions")) } } });
        providers = std::make_unique<SharedProviders>(factory, false);
    }
    void SetUp() override { vm = makeVM(); }
    void TearDown() override
    {
        // The panes read saved connections through the keychain; those reads end before the stores go.
        test::waitForQuietSecrets(secrets);
        QApplication::setPalette(palette);
    }

    /// Custom AI set up on the scripted server, as a saved connection leaves it.
    void connectCustomAI()
    {
        // ProviderMeta takes the address first and the key second; the key is empty because the
        // scripted server asks for none. The helper returns void because ASSERT_TRUE can only be
        // used in such a function.
        ASSERT_TRUE(awaitResult(providers->addUpdateProviders(
            AIProviderEnum::lmStudio, ProviderMeta { server.baseUrl().toString(), QString() })));
    }

    // Static, so that it can be handed to bothLooks as a plain function. The cast result is
    // dereferenced at once, so the tests need a QApplication, not just a QCoreApplication.
    static void applyLook(bool dark)
    {
        applyCorvaneTheme(*qobject_cast<QApplication*>(QCoreApplication::instance()), dark);
    }

    // Members are destroyed in reverse order of declaration: the view model goes before this
    // server, and the base fixture's members go after both.
    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    std::unique_ptr<NewPreferencesVM> vm;
    // Taken while the fixture is being constructed, before applyLook can change it. TearDown puts
    // it back, so a test that ended in the dark look does not pass its colours on to the next one.
    QPalette palette = QApplication::palette();
};

TEST_F(AIPanesTest, TheEditionDecidesTheProvidersAndTheStripesStayWithEachProvider)
{
    struct Case
    {
        // The edition flag for the row. It has to be set before makeVM, which is why each row
        // makes its own view model instead of using the one from SetUp.
        bool tovalo;
        std::size_t count;
        const char* first;
        // The first block is striped in one edition and plain in the other, which rules out
        // striping by position: the first place would then look the same in both. Azure and
        // DeepSeek keep their look in both editions for the same reason.
        bool firstStriped;
    };
    for (const Case row : { Case { true, 13, "Tovalo", true }, Case { false, 14, "Corvane", false } }) {
        SCOPED_TRACE(row.first);
        tovaloEdition = row.tovalo;
        auto edition = makeVM();
        AIProviderPane pane(*edition);
        const QList<AIProviderBlock*> blocks = pane.blocks();
        // The cast avoids comparing Qt's signed size with an unsigned count. The check is fatal
        // because blocks.first() below must not be called on an empty list.
        ASSERT_EQ(std::size_t(blocks.size()), row.count);
        EXPECT_EQ(aiProvider::title(blocks.first()->provider()), QString::fromUtf8(row.first));
        EXPECT_EQ(blocks.first()->isStriped(), row.firstStriped);
        EXPECT_EQ(pane.block(AIProviderEnum::offlineAI), nullptr) << "Ollama has its own pane";
        EXPECT_TRUE(pane.block(AIProviderEnum::openAIAzure)->isStriped());
        EXPECT_FALSE(pane.block(AIProviderEnum::deepseek)->isStriped());
    }
}

TEST_F(AIPanesTest, AnOpenBlockListsTheVisibleModelsAndAnEmptyOneOpensItsSheet)
{
    // Saved before the pane is built, so Custom AI is already connected when its block is first
    // opened and shows its list instead of a sheet.
    connectCustomAI();
    AIProviderPane pane(*vm);
    pane.resize(700, 900);
    pane.show();
    AIProviderBlock* custom = pane.block(AIProviderEnum::lmStudio);
    // The icon buttons say whose row they are in to a screen reader, and what the chevron would do.
    const auto spoken = [](QWidget* control) {
        // Qt can return no interface for an object. An empty name then fails the comparison with a
        // readable message instead of crashing the test.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
        return reader ? reader->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(spoken(custom->gear()), QStringLiteral("Custom AI settings"));
    EXPECT_EQ(spoken(pane.block(AIProviderEnum::claude)->gear()), QStringLiteral("Claude settings"));
    EXPECT_EQ(custom->chevron()->property("symbol").toString(), QStringLiteral("chevron.down"));
    EXPECT_EQ(spoken(custom->chevron()), QStringLiteral("Show Custom AI models"));
    // The header is a click target as well as the chevron. The chevron's spoken name tells what
    // the next click will do, so it changes from Show to Hide together with the symbol.
    QTest::mouseClick(custom->header(), Qt::LeftButton);
    ASSERT_TRUE(custom->isOpen());
    EXPECT_EQ(custom->chevron()->property("symbol").toString(), QStringLiteral("chevron.up"));
    EXPECT_EQ(spoken(custom->chevron()), QStringLiteral("Hide Custom AI models"));
    ASSERT_NE(custom->modelList(), nullptr);
    EXPECT_EQ(custom->modelList()->models(), (QStringList { QStringLiteral("llama-a"), QStringLiteral("mixtral") }));
    // Dividers stand between rows only: two models give one, and the single model left further
    // down gives none.
    EXPECT_EQ(custom->modelList()->dividerCount(), 1);
    EXPECT_EQ(custom->sheet(), nullptr);
    view_checks::bothLooks(&pane, QStringLiteral("ai-providers"), applyLook);

    // Unticked models leave the list the next time it is drawn.
    vm->updateArrayOfAiproviderSaved(
        QStringLiteral("Custom AI"), { QStringLiteral("mixtral") }, { QStringLiteral("llama-a") });
    // The first click shuts the block and the second opens it, and that is when the change shows.
    // The list is asked for again afterwards instead of keeping a pointer from before the two
    // clicks.
    QTest::mouseClick(custom->chevron(), Qt::LeftButton);
    QTest::mouseClick(custom->chevron(), Qt::LeftButton);
    ASSERT_NE(custom->modelList(), nullptr);
    EXPECT_EQ(custom->modelList()->models(), QStringList { QStringLiteral("mixtral") });
    EXPECT_EQ(custom->modelList()->dividerCount(), 0);

    // Claude shows nothing before it is set up: opening its block opens its sheet, and so does closing.
    AIProviderBlock* claude = pane.block(AIProviderEnum::claude);
    QTest::mouseClick(claude->chevron(), Qt::LeftButton);
    EXPECT_EQ(claude->modelList(), nullptr);
    ASSERT_NE(claude->sheet(), nullptr);
    QTest::mouseClick(claude->sheet()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return claude->sheet() == nullptr; }));
    EXPECT_FALSE(claude->isOpen()) << "the sheet's close button closes the block too";
    QTest::mouseClick(claude->chevron(), Qt::LeftButton);
    ASSERT_NE(claude->sheet(), nullptr);
    // Dismissing the sheet without its close button must shut the block as well. Had the block
    // stayed open, the next chevron click would close it and no sheet would appear, so the last
    // expectation covers this.
    claude->sheet()->reject();
    ASSERT_TRUE(processUntil([&] { return claude->sheet() == nullptr; }));
    QTest::mouseClick(claude->chevron(), Qt::LeftButton);
    EXPECT_NE(claude->sheet(), nullptr);
}

TEST_F(AIPanesTest, AKeyTypedInTheSheetIsStoredBySaveWithTheTickedModels)
{
    AIProviderPane pane(*vm);
    pane.show();
    AIProviderBlock* groq = pane.block(AIProviderEnum::groq);
    ProviderConnectionSheet* sheet = openGroqSheet(*groq);
    ASSERT_NE(sheet, nullptr);
    // Groq's address is fixed, so its sheet has a key field but no address field. This is also why
    // the stored ProviderMeta further down has an empty first part.
    EXPECT_EQ(sheet->urlField(), nullptr);
    EXPECT_EQ(sheet->keyField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(sheet->keyField()->placeholderText(), QStringLiteral("Enter your Groq key, starts with 'gsk_...'"));
    // Without this, the wait below would also have to sit out the sheet's own delay before it
    // checks a typed key.
    sheet->model().setCheckDelay(std::chrono::milliseconds(0));

    QTest::keyClicks(sheet->keyField(), QStringLiteral("gsk-typed"));
    // Both conditions are needed: the rows could come from a check of a partly typed key while a
    // later check is still running.
    ASSERT_TRUE(processUntil([&] { return sheet->modelRows().size() == 2 && !sheet->model().checking.get(); }));
    // The last request is the one to look at, since earlier ones may have carried only the part of
    // the key typed so far.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/Groq/openai/v1/models")).back().header("Authorization"),
        "Bearer gsk-typed");
    EXPECT_TRUE(sheet->shownError().isEmpty());
    EXPECT_EQ(awaitResult(factory->getProviderMeta(AIProviderEnum::groq)), std::nullopt) << "nothing before Save";
    QTest::mouseClick(sheet->keyVisibility(), Qt::LeftButton);
    EXPECT_EQ(sheet->keyField()->echoMode(), QLineEdit::Normal);
    // The last row is mixtral, the second id in the served list. It is unticked here, and after
    // the save it must be the only name among Groq's unselected models, while llama-a stays
    // ticked.
    sheet->modelRows().last()->click();
    EXPECT_FALSE(sheet->modelRows().last()->isChecked());
    view_checks::bothLooks(sheet, QStringLiteral("provider-sheet"), applyLook);

    QTest::keyClick(sheet, Qt::Key_Return, Qt::ControlModifier);
    // The block is asked for its sheet instead of testing the old pointer, which may no longer be
    // valid once the sheet has closed.
    ASSERT_TRUE(processUntil([&] { return groq->sheet() == nullptr; }));
    EXPECT_EQ(awaitResult(factory->getProviderMeta(AIProviderEnum::groq)),
        (ProviderMeta { QString(), QStringLiteral("gsk-typed") }));
    EXPECT_EQ(visibleModels.unselectedModels(QStringLiteral("Groq")), QStringList { QStringLiteral("mixtral") });
}

// A local server that serves two chat and two embedding models: the sheet lists all four once the
// address is checked, and the same four, in the same order, when it is opened again after Save.
TEST_F(AIPanesTest, TheCustomAISheetListsTheSameModelsAfterTheCheckAndWhenOpenedAgain)
{
    // A server of its own, because the fixture's lists only two models: four rows can only come
    // from the address typed here. It is declared before the pane and so outlives it.
    test::ScriptedServer local;
    local.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"llama-a","object":"model"},)"
                                     R"({"id":"nomic-embed-text","object":"model"},{"id":"mixtral","object":"model"},)"
                                     R"({"id":"bge-embed-small","object":"model"}]})"));
    AIProviderPane pane(*vm);
    pane.show();
    AIProviderBlock* custom = pane.block(AIProviderEnum::lmStudio);
    ASSERT_NE(custom, nullptr);
    const auto shownModels = [](ProviderConnectionSheet& sheet) {
        QStringList names;
        for (QCheckBox* row : sheet.modelRows()) {
            names.append(row->text());
        }
        return names;
    };
    // This order is neither alphabetical nor grouped into chat and embedding models, so a sheet
    // that sorted or regrouped the names, at either opening, would fail the comparison.
    const QStringList served { QStringLiteral("llama-a"), QStringLiteral("nomic-embed-text"), QStringLiteral("mixtral"),
        QStringLiteral("bge-embed-small") };

    QTest::mouseClick(custom->gear(), Qt::LeftButton);
    ProviderConnectionSheet* sheet = custom->sheet();
    ASSERT_TRUE(sheet && QTest::qWaitForWindowExposed(sheet));
    sheet->model().setCheckDelay(std::chrono::milliseconds(0));
    // Typing replaces a selection. Without it the new address would be added to any text the field
    // already holds.
    sheet->urlField()->selectAll();
    QTest::keyClicks(sheet->urlField(), local.baseUrl().toString());
    // The request shows that the check reached this server, the rows that its answer was drawn,
    // and the flag that no further check is pending.
    ASSERT_TRUE(processUntil([&] {
        return !local.requestsTo("GET", QStringLiteral("/v1/models")).empty() && !sheet->modelRows().isEmpty()
            && !sheet->model().checking.get();
    }));
    EXPECT_EQ(shownModels(*sheet), served) << "checked";
    QTest::keyClick(sheet, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processUntil([&] { return custom->sheet() == nullptr; }));

    QTest::mouseClick(custom->gear(), Qt::LeftButton);
    sheet = custom->sheet();
    ASSERT_TRUE(sheet && QTest::qWaitForWindowExposed(sheet));
    ASSERT_TRUE(processUntil([&] { return !sheet->modelRows().isEmpty(); }));
    // The first rows to appear need not be the final ones. The extra time lets a late refresh
    // change the list before it is compared.
    test::view_checks::letTheLoopRun(50);
    EXPECT_EQ(shownModels(*sheet), served) << "opened again";
}

// A key the keyring refuses is not saved, so the sheet must not close as if it were: it stays
// open with the reason, and Save works once the keyring answers again.
TEST_F(AIPanesTest, AKeyTheKeyringRefusesKeepsTheSheetOpenWithTheReason)
{
    AIProviderPane pane(*vm);
    pane.show();
    AIProviderBlock* groq = pane.block(AIProviderEnum::groq);
    ProviderConnectionSheet* sheet = openGroqSheet(*groq);
    ASSERT_NE(sheet, nullptr);
    sheet->model().setCheckDelay(std::chrono::milliseconds(0));
    QTest::keyClicks(sheet->keyField(), QStringLiteral("gsk-typed"));
    ASSERT_TRUE(processUntil([&] { return sheet->modelRows().size() == 2 && !sheet->model().checking.get(); }));

    // Set only after the check has succeeded, so the save is the step that meets the refusal.
    secrets.setFailure(AppError(QStringLiteral("secrets"), 1, QStringLiteral("The keyring is locked")));
    QTest::keyClick(sheet, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processUntil([&] { return sheet->model().keyNotKept.get(); }));
    EXPECT_EQ(groq->sheet(), sheet) << "the sheet stays open";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->shownError(),
        QStringLiteral("The keyring refused the key, so it was not saved. Unlock the keyring and save again"));

    // Lifted before the store is read, because a read through a refusing keyring could not show
    // that nothing was kept. The next save types nothing again: the open sheet must still hold the
    // key.
    secrets.setFailure(std::nullopt);
    EXPECT_EQ(awaitResult(factory->getProviderMeta(AIProviderEnum::groq)), std::nullopt) << "nothing was kept";
    QTest::keyClick(sheet, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processUntil([&] { return groq->sheet() == nullptr; }));
    EXPECT_EQ(awaitResult(factory->getProviderMeta(AIProviderEnum::groq)),
        (ProviderMeta { QString(), QStringLiteral("gsk-typed") }));
}

// Where no keyring answers, a saved key lasts only until the program quits: the sheet says so
// before the user saves, and stops saying so once a keyring answers.
TEST_F(AIPanesTest, TheSheetSaysWhenKeysAreKeptForThisSessionOnly)
{
    AIProviderPane pane(*vm);
    pane.show();
    AIProviderBlock* groq = pane.block(AIProviderEnum::groq);
    // Changed before the sheet opens, so the note has to be right from the start. The change back
    // further down is checked without any wait, so an open sheet has to follow it at once.
    secrets.setPersistence(SecretPersistence::SessionOnly);
    ProviderConnectionSheet* sheet = openGroqSheet(*groq);
    ASSERT_NE(sheet, nullptr);
    auto* note = sheet->findChild<QLabel*>(QStringLiteral("sessionOnlyNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(
        note->text(), QStringLiteral("No keyring answered: keys saved here are kept only until you quit Corvane."));
    secrets.setPersistence(SecretPersistence::Keyring);
    EXPECT_FALSE(note->isVisible());
}

// A key whose check got no answer: the sheet shows the whole reason, to its last word, beside Save.
TEST_F(AIPanesTest, AKeyThatCouldNotBeCheckedShowsTheWholeReason)
{
    AIProviderPane pane(*vm);
    pane.show();
    AIProviderBlock* groq = pane.block(AIProviderEnum::groq);
    test::ScriptedResponse cut;
    // The reply promises 4096 bytes, sends a single one and drops the connection. The client gets
    // neither a model list nor a refusal, which the sheet must tell apart from a wrong key.
    cut.headers = { { "Content-Length", "4096" } };
    cut.chunks = { test::ScriptedChunk { "{" } };
    cut.cutAfterChunks = true;
    server.respond(
        "GET", QStringLiteral("/Groq/openai/v1/models"), [cut](const test::RecordedRequest&) { return cut; });
    // The gear is clicked directly because openGroqSheet would register the two-model answer for
    // this same route.
    QTest::mouseClick(groq->gear(), Qt::LeftButton);
    ProviderConnectionSheet* sheet = groq->sheet();
    ASSERT_TRUE(sheet && QTest::qWaitForWindowExposed(sheet));
    sheet->model().setCheckDelay(std::chrono::milliseconds(0));
    QTest::keyClicks(sheet->keyField(), QStringLiteral("gsk-typed-offline"));
    ASSERT_TRUE(processUntil([&] { return sheet->model().checkGotNoAnswer.get() && !sheet->model().checking.get(); }));
    ASSERT_TRUE(processUntil([&] { return sheet->shownError().endsWith(u"check your connection and try again"); }))
        << sheet->shownError().toStdString();
    auto* reason = sheet->findChild<QLabel*>(QStringLiteral("errorText"));
    ASSERT_NE(reason, nullptr);
    // Lets the layout settle after the text has changed. The positions and sizes measured below
    // would otherwise be those of the earlier layout.
    QCoreApplication::processEvents();
    // Both the reason and the Save button are mapped into the sheet's coordinates; their own
    // positions are relative to their parents and could not be compared.
    const QRect inSheet(reason->mapTo(sheet, QPoint(0, 0)), reason->size());
    EXPECT_TRUE(sheet->rect().contains(inSheet)) << "the reason runs out of the sheet";
    // Laid out whole: wide enough for its one line, or tall enough for the lines it wraps to.
    const int oneLine = reason->fontMetrics().horizontalAdvance(reason->text());
    EXPECT_TRUE(oneLine <= reason->width()
        || (reason->wordWrap() && reason->height() >= reason->heightForWidth(reason->width())))
        << reason->width() << "x" << reason->height() << " for a line of " << oneLine;
    auto* save = sheet->findChild<QWidget*>(QStringLiteral("saveButton"));
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(inSheet.intersects(QRect(save->mapTo(sheet, QPoint(0, 0)), save->size())))
        << "the reason runs under Save";
}

TEST_F(AIPanesTest, AWrongKeyKeepsTheSheetOpenWithTheReason)
{
    server.on("GET", QStringLiteral("/Groq/openai/v1/models"),
        test::ScriptedResponse::json(R"({"error":{"message":"Invalid API Key"}})", 401));
    // Built without a pane, so save() can be awaited directly and its false result seen. The sheet
    // shows its own wording for the 401, not the message in the service's body.
    ProviderConnectionSheet sheet(*vm, AIProviderEnum::groq);
    sheet.show();
    // Setting the text in code must not count as an edit, so the form's key stays empty. The one
    // typed character then makes the field read gsk-wrong! and brings the form into play.
    sheet.keyField()->setText(QStringLiteral("gsk-wrong"));
    EXPECT_TRUE(sheet.model().apiKey.get().isEmpty()) << "only typing reaches the form";
    QTest::keyClicks(sheet.keyField(), QStringLiteral("!"));
    EXPECT_FALSE(awaitResult(sheet.save()));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.shownError(), QStringLiteral("Enter valid API key"));
}

TEST_F(AIPanesTest, SheetsShowTheFieldsOfTheirProvider)
{
    ProviderConnectionSheet azure(*vm, AIProviderEnum::openAIAzure);
    ASSERT_NE(azure.versionField(), nullptr);
    // Azure's API version is shown for information: the field is filled in but cannot be edited.
    EXPECT_FALSE(azure.versionField()->isEnabled());
    EXPECT_EQ(azure.versionField()->text(), QStringLiteral("2023-03-15-preview"));
    EXPECT_EQ(azure.urlField()->placeholderText(), QStringLiteral("Enter URL"));
    ProviderConnectionSheet custom(*vm, AIProviderEnum::lmStudio);
    // The server's address is asked for in the address field only: the key field asks for a key.
    EXPECT_TRUE(custom.urlField()->placeholderText().startsWith(u"http"))
        << custom.urlField()->placeholderText().toStdString();
    EXPECT_FALSE(custom.keyField()->placeholderText().contains(u"http"))
        << custom.keyField()->placeholderText().toStdString();
    EXPECT_TRUE(custom.keyField()->placeholderText().contains(u"API Key"));
    ProviderConnectionSheet corvane(*vm, AIProviderEnum::corvane);
    EXPECT_EQ(corvane.keyField(), nullptr);
    EXPECT_EQ(corvane.urlField(), nullptr);
    ProviderConnectionSheet onDevice(*vm, AIProviderEnum::corvaneOffline);
    EXPECT_NE(onDevice.findChild<QLabel*>(QStringLiteral("runtimeNotice")), nullptr);
    EXPECT_EQ(onDevice.selectAll(), nullptr);
    ProviderConnectionSheet ollama(*vm, AIProviderEnum::offlineAI);
    // Ollama's address is not expected at construction, so the test waits for the field to fill
    // before comparing it.
    ASSERT_TRUE(processUntil([&] { return !ollama.urlField()->text().isEmpty(); }));
    EXPECT_EQ(ollama.urlField()->text(), QStringLiteral("http://localhost:11434"));
}

TEST_F(AIPanesTest, TheModelSettingsRowsStoreAPickAndResetAfterAConfirmation)
{
    connectCustomAI();
    ModelSettingsPane pane(*vm);
    pane.resize(960, 800);
    pane.show();
    QStringList titles;
    for (ModelFeatureRow* row : pane.rows()) {
        titles << row->feature().title;
        EXPECT_TRUE(row->displayText().isEmpty()) << "nothing stored yet";
    }
    // The order matters beyond this comparison: the first row is the one picked for below, the
    // second is checked after the reset, and the reset waits for eleven rows again.
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("Zazed Edod"), QStringLiteral("Indexing Model"), QStringLiteral("Rewrite"),
            QStringLiteral("Continue Writing"), QStringLiteral("Grammar"), QStringLiteral("Smart Write"),
            QStringLiteral("Content"), QStringLiteral("Snippets"), QStringLiteral("Utility"),
            QStringLiteral("Translate"), QStringLiteral("Zudav Adiduda") }));

    // The warning above the rows takes the lines its text needs, whatever room the pane has.
    auto* badge = pane.findChild<CorvaneWarningBadge*>();
    ASSERT_NE(badge, nullptr);
    // An upper bound to go with the check below: the badge may neither stretch into the spare
    // height of the pane nor cut its own text.
    EXPECT_LT(badge->height(), 80);
    for (QLabel* label : badge->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "a line of the warning is cut";
        }
    }

    ModelFeatureRow* chat = pane.rows().first();
    QTest::mouseClick(chat->button(), Qt::LeftButton);
    ModelSettingsPopoverView* popup = chat->popup();
    ASSERT_NE(popup, nullptr);
    // The grouped picker: the maker's service first, shut while it has no models here (no key for
    // it), the others collapsed after it.
    ASSERT_TRUE(processUntil([&] { return !popup->groupTitles().isEmpty(); }));
    // Groups may still open after the titles appear. The pause gives a wrongly opened Corvane
    // group time to show itself.
    view_checks::letTheLoopRun(50);
    EXPECT_FALSE(popup->isExpanded(QStringLiteral("Corvane")));
    const QStringList groups = popup->groupTitles();
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_EQ(groups.first(), QStringLiteral("Corvane"));
    EXPECT_TRUE(groups.contains(QStringLiteral("Custom AI")));
    EXPECT_FALSE(popup->isExpanded(QStringLiteral("Custom AI")));
    // Only mixtral matches, so the Corvane group drops out and Custom AI stays as a shut header
    // with no rows. Once opened by hand it shows one row, not two, because llama-a is still
    // filtered out.
    QTest::keyClicks(popup->searchField(), QStringLiteral("mixt"));
    EXPECT_EQ(popup->groupTitles(), QStringList { QStringLiteral("Custom AI") }) << "searching never expands";
    EXPECT_TRUE(popup->visibleRows().isEmpty());
    QTest::mouseClick(popup->groupHeader(QStringLiteral("Custom AI")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return popup->modelRow(QStringLiteral("Custom AI"), QStringLiteral("mixtral")); }));
    EXPECT_EQ(popup->visibleRows(), QStringList { QStringLiteral("Custom AI/mixtral") });
    QTest::mouseClick(popup->modelRow(QStringLiteral("Custom AI"), QStringLiteral("mixtral")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return chat->popup() == nullptr; }));
    EXPECT_EQ(chat->displayText(), QStringLiteral("mixtral (Custom AI)"));
    EXPECT_EQ(vm->getEngine(QStringLiteral("accuracyZazedEdod")),
        (ModelPreference { QStringLiteral("Custom AI"), QStringLiteral("mixtral") }));
    // A second pane over the same view model shows the pick too, so it comes from the stored
    // preference and not from the row that was clicked.
    EXPECT_EQ(ModelSettingsPane(*vm).rows().first()->displayText(), QStringLiteral("mixtral (Custom AI)"));
    view_checks::bothLooks(&pane, QStringLiteral("model-settings"), applyLook);

    // The answer is queued before the call because resetToDefaults asks its question while it is
    // being awaited. Cancel must leave the pick as it was.
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    QCoro::waitFor(pane.resetToDefaults());
    EXPECT_EQ(pane.rows().first()->displayText(), QStringLiteral("mixtral (Custom AI)"));
    alerts.setNextAnswer(QStringLiteral("Reset"));
    QCoro::waitFor(pane.resetToDefaults());
    // The rows are fetched again on each try, since a reset may replace them. The count guards
    // against reading a half-filled pane, and the text against reading one not yet reset.
    ASSERT_TRUE(processUntil(
        [&] { return pane.rows().size() == 11 && pane.rows().first()->displayText() != u"mixtral (Custom AI)"; }));
    EXPECT_EQ(pane.rows().first()->displayText(), QStringLiteral("anthropic/claude-haiku-4.5 (Corvane)"));
    EXPECT_EQ(pane.rows().at(1)->displayText(), QStringLiteral("advanced-context-3 (Corvane)"));
    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Reset Models to Defaults?"));
}

// A picker with nothing to list says so under its field rather than showing a bare list: no
// model matching the search, an open service that has no models yet, or no models at all.
TEST_F(AIPanesTest, TheModelPickerSaysWhenItHasNoModelsToList)
{
    ModelSettingsPane pane(*vm);
    pane.resize(960, 800);
    pane.show();
    ASSERT_GE(pane.rows().size(), 2);
    ModelFeatureRow* indexing = pane.rows().at(1);
    // Rows are reached by position, so this stops the test if another feature takes the second
    // place.
    ASSERT_EQ(indexing->feature().title, QStringLiteral("Indexing Model"));
    QTest::mouseClick(indexing->button(), Qt::LeftButton);
    ModelSettingsPopoverView* popup = indexing->popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(processUntil([&] { return !popup->groupTitles().isEmpty(); }));
    EXPECT_EQ(popup->emptyText(), QString()) << "a list of services says nothing in their place";

    QTest::keyClicks(popup->searchField(), QStringLiteral("no-such-model"));
    EXPECT_TRUE(popup->groupTitles().isEmpty());
    EXPECT_EQ(popup->emptyText(), QStringLiteral("No models match your search."));
    view_checks::checkedShot(popup, view_checks::artifactPath(QStringLiteral("model-picker-no-match.png")));
    QTest::mouseClick(popup->clearButton(), Qt::LeftButton);
    EXPECT_EQ(popup->emptyText(), QString());

    // Without a key OpenAI is offered with no models: opened, it says so under its header.
    ASSERT_NE(popup->groupHeader(QStringLiteral("OpenAI")), nullptr);
    QTest::mouseClick(popup->groupHeader(QStringLiteral("OpenAI")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return popup->isExpanded(QStringLiteral("OpenAI")); }));
    ASSERT_TRUE(processUntil([&] { return popup->emptyText() == QStringLiteral("No models"); }));
    // Visible rows are named service/model, so the prefix picks out the ones under OpenAI.
    EXPECT_TRUE(popup->visibleRows().filter(QStringLiteral("OpenAI/")).isEmpty());

    // A feature offered nothing at all.
    ModelSettingsPopoverView none({}, false, indexing->button());
    none.show();
    EXPECT_TRUE(none.groupTitles().isEmpty());
    EXPECT_EQ(none.emptyText(), QStringLiteral("No models are set up yet."));
    view_checks::bothLooks(&none, QStringLiteral("model-picker-no-models"), applyLook);
}

// The program's own service opens first only when it has models to pick; with none (no key for it
// here) its group stays shut, and the picker opens on no "No models" line.
TEST_F(AIPanesTest, TheOwnServiceOpensFirstOnlyWithModelsToPick)
{
    QWidget anchor;
    anchor.show();
    struct Case
    {
        const char* name;
        PickerTable models;
        bool opened;
    };
    // Only Corvane's own list differs between the two cases. OpenAI has a model in both, so the
    // difference in what opens comes from that list alone.
    const QList<Case> cases {
        { "with models",
            { { QStringLiteral("Corvane"), { QStringLiteral("corvane-fast") } },
                { QStringLiteral("OpenAI"), { QStringLiteral("gpt-4o") } } },
            true },
        { "without", { { QStringLiteral("Corvane"), {} }, { QStringLiteral("OpenAI"), { QStringLiteral("gpt-4o") } } },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = new ModelSettingsPopoverView(c.models, false, &anchor);
        popup->popUp();
        ASSERT_TRUE(processUntil([&] { return popup->groupTitles().size() == 2; }));
        // In the second case nothing should happen, and that cannot be waited for. The pause gives
        // a late expansion the chance to appear before the check.
        view_checks::letTheLoopRun(50);
        EXPECT_EQ(popup->isExpanded(QStringLiteral("Corvane")), c.opened);
        EXPECT_EQ(popup->emptyText(), QString()) << "the picker opens on an empty group";
        popup->close();
    }
}

} // namespace
} // namespace corvane::ui
