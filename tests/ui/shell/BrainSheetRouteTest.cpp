// The brain sheet of the main window, in the program as `main()` composes it: what the sheet saved
// or deleted decides which brain the window's chat talks to and with which instruction.
#include "program/Program.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/BrainWiring.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainViewModel.h"
#include "brain/settings/BrainSettingsController.h"
#include "chat/ViewModel.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/AlertService.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/settings/BrainSettingsSections.h"
#include "ui/brain/settings/ModelDropDown.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/chat/screen/ChatTextEditorView.h"
#include "ui/kit/ActionButtons.h"
#include "ui/main/LumenoMainView.h"
#include "vocabulary/AIProviderEnum.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace corvane::ui::brain_sheet_route_test {

using async_test::processEventsUntil;
using program_over_home::findVisibleAnywhere;

class BrainSheetRoute : public ::testing::Test
{
protected:
    BrainSheetRoute()
        : doubles(makeTestPlatformServices())
        , shell(*qobject_cast<QApplication*>(QCoreApplication::instance()),
              program_over_home::environment(home, doubles.services, server.baseUrl()))
    {
        // The brain tour starts by itself 0.35 s after a user's first brain is chosen and closes the
        // knowledge base to point at its button: these tests are of a user who has had it, or what
        // they read of the panel would depend on how quickly the machine runs their steps.
        shell.delegate().environment().defaults->setValue(mainwindow::keys::tourSeen, true);
    }

    chat::ChatSessionState& session() { return shell.delegate().chatSession().session(); }
    BrainViewModel* brains() { return shell.delegate().brains(); }

    /// Opens the main window, makes the brain "Orion" in its sheet and closes the sources it is
    /// offered; `brain` is the brain's record.
    void openWithNewBrain(std::optional<BrainItemNew>& brain)
    {
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, brains(), QStringLiteral("Orion")));
        brain = brains()->selectedBrain.get();
        ASSERT_TRUE(brain && brain->brainId);
        QPointer<sources::AddSourcesSheet> offer;
        ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
        QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
    }

    /// Opens the brain's sheet from its sidebar menu, as a user edits a brain.
    BrainSettingsLumenoView* openSettings(const QUuid& brainId)
    {
        QMenu menu;
        QAction* settings = main_window_steps::brainMenuEntry(main, menu, brainId, QStringLiteral("Settings"));
        EXPECT_NE(settings, nullptr);
        if (!settings) {
            return nullptr;
        }
        settings->trigger();
        BrainSettingsLumenoView* sheet = nullptr;
        EXPECT_TRUE(processEventsUntil([&] { return (sheet = findVisibleAnywhere<BrainSettingsLumenoView>()); }));
        return sheet;
    }

    /// Writes `instruction` in the brain's sheet and saves it with the sheet's primary button.
    void saveInstructionInSheet(const QUuid& brainId, const QString& instruction)
    {
        QPointer<BrainSettingsLumenoView> sheet = openSettings(brainId);
        ASSERT_TRUE(sheet);
        sheet->controller()->setSystemMessage(instruction);
        auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
        QTest::mouseClick(save, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return !sheet || !sheet->isVisible(); }));
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    Program shell;
    LumenoMainView* main = nullptr;
};

/// The user's own Ollama server: it lists two embedding models and a chat model, and answers
/// every embedding request `answerAfter` later, as a server that computes its vectors does.
void serveOllamaModels(test::ScriptedServer& server, std::chrono::milliseconds answerAfter = {})
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"nomic-embed-text:latest"},)"
                                     R"({"id":"llama3.2:latest"},{"id":"mxbai-embed-large:latest"}]})"));
    server.on("GET", QStringLiteral("/api/tags"), test::ScriptedResponse::json(R"({"models":[]})"));
    server.respond("POST", QStringLiteral("/v1/embeddings"), [answerAfter](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const std::size_t count = body.is_object() && body["input"].is_array() ? body["input"].size() : 1;
        nlohmann::json data = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i) {
            nlohmann::json vector = nlohmann::json::array();
            for (int d = 0; d < 768; ++d) {
                vector.push_back(d == int(i % 768) ? 1.0 : 0.0);
            }
            data.push_back({ { "object", "embedding" }, { "index", i }, { "embedding", vector } });
        }
        test::ScriptedResponse reply = test::ScriptedResponse::json(QByteArray::fromStdString(nlohmann::json {
            { "object", "list" }, { "data", data }, { "model", body.value("model", std::string()) },
            { "usage", { { "prompt_tokens", 0 }, { "total_tokens", 0 } } } }.dump()));
        reply.delay = answerAfter;
        return reply;
    });
}

/// The server saved as the user's Ollama connection, as Preferences save it.
void connectOllama(AppEnvironment& environment, const QUrl& server)
{
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(connections.saveSelection(
        ProviderMeta { server.toString(), QString() }, aiProvider::rawValue(AIProviderEnum::offlineAI))));
}

/// Picks the sheet's "Indexed" approach with `model` of `provider` for the brain's vectors;
/// `whileOpen` looks at the open model list first.
void chooseIndexedWith(BrainSettingsLumenoView* sheet, const QString& provider, const QString& model,
    const std::function<void(ModelDropDown*)>& whileOpen = {})
{
    QTest::mouseClick(sheet->advancedToggle()->button(), Qt::LeftButton);
    // The body glides to the section it opened: the user clicks once it stands still.
    ASSERT_TRUE(processEventsUntil(
        [&] { return sheet->advanced() && sheet->advanced()->isVisible() && !sheet->isScrollingToAdvanced(); }));
    KnowledgeModeSelectionView* knowledge = sheet->advanced()->knowledge();
    QTest::mouseClick(knowledge->indexedOption(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return knowledge->indexedBlock()->isVisible(); }));
    ModelDropDown* embedding = knowledge->picker();
    QTest::mouseClick(embedding->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return embedding->isOpen(); }));
    if (whileOpen) {
        whileOpen(embedding);
    }
    QAbstractButton* chosen = embedding->row(provider, model);
    ASSERT_NE(chosen, nullptr);
    QTest::mouseClick(chosen, Qt::LeftButton);
}

// The Ollama server the user set up lists its models; the brain sheet's indexing picker offers the
// embedding models among them (not its chat models), and a brain made with one is indexed by that
// server. The server is on this computer, so the chunks leave as written.
/// Writes a note at `path` and picks it through the sources' "Browse", as a user adds a file.
void browseForANote(
    sources::AddSourcesSheet* offer, TestPlatformServices& doubles, const QString& path, const char* text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    doubles.fileChooser->setNextChoice({ path });
    sources::SourceOptionRow* browse = nullptr;
    for (sources::SourceOptionRow* option : offer->optionRows()) {
        browse = option->badgeText() == QStringLiteral("Browse") ? option : browse;
    }
    ASSERT_NE(browse, nullptr);
    QTest::mouseClick(browse, Qt::LeftButton);
}

TEST(BrainSheetOllamaRoute, TheSheetOffersTheOllamaServersEmbeddingModelsAndTheChosenOneIndexesTheBrain)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    serveOllamaModels(server);
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    ASSERT_NO_FATAL_FAILURE(connectOllama(environment, server.baseUrl()));
    environment.defaults->setValue(mainwindow::keys::tourSeen, true);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(environment));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    BrainViewModel* brains = shell.delegate().brains();
    const QString ollama = aiProvider::rawValue(AIProviderEnum::offlineAI);
    const QString nomic = QStringLiteral("nomic-embed-text:latest");
    ASSERT_NO_FATAL_FAILURE(
        main_window_steps::createBrain(main, brains, QStringLiteral("Allotment"), [&](BrainSettingsLumenoView* sheet) {
            chooseIndexedWith(sheet, ollama, nomic, [&](ModelDropDown* embedding) {
                EXPECT_TRUE(embedding->sections().contains(ollama)) << embedding->sections().join(u", ").toStdString();
                EXPECT_NE(embedding->row(ollama, QStringLiteral("mxbai-embed-large:latest")), nullptr);
                EXPECT_EQ(embedding->row(ollama, QStringLiteral("llama3.2:latest")), nullptr)
                    << "a chat model is offered for no index";
            });
            EXPECT_EQ(sheet->controller()->draft.get().embeddingModel, nomic);
            EXPECT_EQ(sheet->controller()->draft.get().embeddingProvider, ollama);
        }));
    const std::optional<BrainItemNew> brain = brains->selectedBrain.get();
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->provider, ollama);
    EXPECT_EQ(brain->model, nomic);

    const QString folder = home.filePath(QStringLiteral("Allotment notes"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile note(folder + QStringLiteral("/lease.md"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("Margaret Holloway asked to renew the allotment lease before May.");
    note.close();
    const IndexingStartOutcome started = QCoro::waitFor(brains->startIndexing({ folder }));
    ASSERT_EQ(started.kind, IndexingStartOutcome::Kind::Started);
    const auto embedded = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
    ASSERT_FALSE(embedded.empty()) << "the brain's chunks went to the Ollama server";
    QString sent;
    for (const test::RecordedRequest& request : embedded) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        EXPECT_EQ(body.value("model", std::string()), nomic.toStdString());
        sent += QString::fromStdString(body.dump());
    }
    EXPECT_TRUE(sent.contains(QStringLiteral("Margaret Holloway"))) << sent.toStdString();
}

// A user's first brain shows its guided tour once it has a screen to explain. The files chosen
// from the sources it offers index first: the tour would dim the rows the user watches fill and
// take the window from the run's progress, so it starts a moment after the run has ended.
TEST(BrainSheetOllamaRoute, TheFirstBrainsTourWaitsForItsFirstFilesToIndex)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    const auto answerAfter = std::chrono::milliseconds(4 * mainwindow::MainWindowModel::tourDelayMs);
    serveOllamaModels(server, answerAfter);
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    ASSERT_NO_FATAL_FAILURE(connectOllama(environment, server.baseUrl()));
    const std::shared_ptr<UserDefaults> defaults = environment.defaults;
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(environment));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NO_FATAL_FAILURE(
        main_window_steps::createBrain(main, brains, QStringLiteral("Allotment"), [&](BrainSettingsLumenoView* sheet) {
            chooseIndexedWith(
                sheet, aiProvider::rawValue(AIProviderEnum::offlineAI), QStringLiteral("nomic-embed-text:latest"));
        }));
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));

    ASSERT_NO_FATAL_FAILURE(browseForANote(offer, doubles, home.filePath(QStringLiteral("lease.md")),
        "Renew the allotment lease before May, and ask about the water tap by the shed."));
    ASSERT_TRUE(processEventsUntil([&] { return brains->isLoading.get(); }));
    QElapsedTimer run;
    run.start();
    bool tourDuringRun = false;
    ASSERT_TRUE(processEventsUntil([&] {
        tourDuringRun = tourDuringRun || (brains->isLoading.get() && !main->model().currentTourAnchor().isEmpty());
        return !brains->isLoading.get();
    }));
    ASSERT_GT(run.elapsed(), 2 * mainwindow::MainWindowModel::tourDelayMs) << "the run outlasted the tour's delay";
    EXPECT_FALSE(tourDuringRun) << "the tour started while the first files indexed";
    ASSERT_TRUE(brains->lastReport.get().has_value());
    EXPECT_EQ(brains->lastReport.get()->indexed, 1);

    ASSERT_TRUE(processEventsUntil([&] { return !main->model().currentTourAnchor().isEmpty(); }))
        << "the tour follows the run";
    EXPECT_EQ(main->model().currentTourStep(), 1);
    EXPECT_TRUE(defaults->boolValue(mainwindow::keys::tourSeen));
}

TEST_F(BrainSheetRoute, ABrainMadeInTheSheetGetsAFreshChatAndIsOfferedItsSources)
{
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    // The sheet is opened over Preferences, as a user who was setting up a provider does.
    QTest::mouseClick(main->sidebar()->settingsButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return main->model().route.get() == SegmentIcon::preference; }));
    const std::optional<QUuid> threadBefore = session().currentUUID;

    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, brains(), QStringLiteral("Orion")));
    const std::optional<BrainItemNew> brain = brains()->selectedBrain.get();
    ASSERT_TRUE(brain && brain->brainId);
    EXPECT_EQ(session().selectedBrain, QStringLiteral("Orion"));
    EXPECT_EQ(session().selectedBrainId, brain->brainId);
    EXPECT_TRUE(session().currentUUID.has_value());
    EXPECT_NE(session().currentUUID, threadBefore) << "the new brain's chat starts as a new thread";
    EXPECT_TRUE(session().messages.isEmpty());
    // An empty brain is offered its sources at once, without the user opening it first.
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    EXPECT_TRUE(main->model().isKnowledgeBaseVisible.get());
    EXPECT_EQ(main->model().route.get(), SegmentIcon::chat) << "the knowledge base shows beside the brain's chat";
}

TEST_F(BrainSheetRoute, AnInstructionSavedInTheSheetIsTheChatsNextInstruction)
{
    std::optional<BrainItemNew> brain;
    ASSERT_NO_FATAL_FAILURE(openWithNewBrain(brain));

    const QString instruction = QStringLiteral("Answer as the ship's navigator, in short sentences.");
    ASSERT_NO_FATAL_FAILURE(saveInstructionInSheet(*brain->brainId, instruction));
    EXPECT_EQ(session().currentSystemMessage, instruction);
}

// The knowledge base's instruction card edits the brain's own instruction: what the user applies
// there is kept on the brain, shown by the card, and what the brain's next chat starts with.
TEST_F(BrainSheetRoute, AnInstructionAppliedOnTheKnowledgeBaseCardIsKeptOnTheBrain)
{
    std::optional<BrainItemNew> brain;
    ASSERT_NO_FATAL_FAILURE(openWithNewBrain(brain));
    QPointer<KnowledgeBaseSystemInstructionCard> card;
    ASSERT_TRUE(processEventsUntil([&] { return (card = findVisibleAnywhere<KnowledgeBaseSystemInstructionCard>()); }));
    QTest::mouseClick(card->editButton(), Qt::LeftButton);
    ChatTextEditorView* editor = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        editor = card ? qobject_cast<ChatTextEditorView*>(card->editor()) : nullptr;
        return editor && editor->isVisible() && editor->isEditFaceShown();
    }));
    const QString instruction = QStringLiteral("Answer like a harbour pilot, in one sentence.");
    editor->textEdit()->selectAll();
    QTest::keyClicks(editor->textEdit(), instruction);
    QTest::mouseClick(editor->applyButton(), Qt::LeftButton);

    const auto stored = [&]() -> QString {
        Result<std::optional<BrainItemNew>> record
            = shell.delegate().stores().main().viewContext().fetchObject<BrainItemNew>(brain->objectId);
        return record && record->has_value() ? (*record)->systemHeadline.value_or(QString()) : QString();
    };
    EXPECT_TRUE(processEventsUntil([&] { return stored() == instruction; })) << stored().toStdString();
    ASSERT_TRUE(processEventsUntil([&] { return (card = findVisibleAnywhere<KnowledgeBaseSystemInstructionCard>()); }));
    EXPECT_TRUE(processEventsUntil([&] { return card && card->previewText() == instruction; }))
        << "the card shows the applied instruction";

    // The brain's next chat, started from its row's menu, starts with it.
    QMenu menu;
    QAction* newChat = main_window_steps::brainMenuEntry(main, menu, *brain->brainId, QStringLiteral("New Chat"));
    ASSERT_NE(newChat, nullptr);
    // The card's Apply already set the open chat's instruction; the new chat must read it again.
    session().currentSystemMessage.clear();
    newChat->trigger();
    EXPECT_TRUE(processEventsUntil([&] { return session().currentSystemMessage == instruction; }))
        << session().currentSystemMessage.toStdString();
}

// "Sources" of a brain's row, asked from the general chat, opens the brain's knowledge base beside
// the brain's own chat: its name over the thread list and its instruction on the card, rather than
// the general chat's list with no panel or with the brain's panel beside it.
TEST_F(BrainSheetRoute, TheSourcesOfABrainAskedFromTheGeneralChatComeWithTheBrainsChat)
{
    std::optional<BrainItemNew> brain;
    ASSERT_NO_FATAL_FAILURE(openWithNewBrain(brain));
    const QString instruction = QStringLiteral("Answer as the ship's navigator, in short sentences.");
    ASSERT_NO_FATAL_FAILURE(saveInstructionInSheet(*brain->brainId, instruction));

    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !session().selectedBrainId.has_value(); }));

    QMenu menu;
    main->sidebar()->fillBrainMenu(menu, *brain->brainId);
    QAction* sources = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->text().startsWith(QStringLiteral("Sources"))) {
            sources = action;
        }
    }
    ASSERT_NE(sources, nullptr);
    sources->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return main->model().isKnowledgeBaseVisible.get(); }));
    EXPECT_EQ(session().selectedBrainId, brain->brainId);
    QLabel* title = nullptr;
    EXPECT_TRUE(processEventsUntil([&] {
        ChatListLumenoView* list = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        title = list ? list->findChild<QLabel*>(QStringLiteral("headerTitle")) : nullptr;
        return title && title->text() == QStringLiteral("Orion");
    })) << (title ? title->text().toStdString() : std::string("no list"));
    QPointer<KnowledgeBaseSystemInstructionCard> card;
    EXPECT_TRUE(processEventsUntil([&] {
        card = findVisibleAnywhere<KnowledgeBaseSystemInstructionCard>();
        return card && card->previewText() == instruction;
    })) << (card ? card->previewText().toStdString() : std::string("no card"));
}

// The sheet's privacy card is one line padded round: it is not stretched to the height of the
// indexed-mode lines the same place shows for another kind of brain.
TEST_F(BrainSheetRoute, TheSheetsPrivacyCardIsAsTallAsItsLine)
{
    std::optional<BrainItemNew> brain;
    ASSERT_NO_FATAL_FAILURE(openWithNewBrain(brain));
    QPointer<BrainSettingsLumenoView> sheet = openSettings(*brain->brainId);
    ASSERT_TRUE(sheet);
    auto* summary = sheet->findChild<AIBehaviorSummaryView*>();
    ASSERT_NE(summary, nullptr);
    ASSERT_FALSE(summary->showsIndexedLines());
    auto* learn = summary->findChild<QAbstractButton*>(QStringLiteral("privacyLearnMore"));
    ASSERT_NE(learn, nullptr);
    QWidget* card = learn->parentWidget();
    ASSERT_TRUE(processEventsUntil([&] { return card->isVisible(); }));
    EXPECT_LE(card->height(), card->sizeHint().height())
        << "the card is " << card->height() << " px tall for a line that needs " << card->sizeHint().height();
    EXPECT_LE(summary->height(), card->sizeHint().height() + 20) << "the card's place keeps room it does not use";
}

// The notice at a run's end names the brain as the user named it, not as its folder is named.
TEST_F(BrainSheetRoute, TheNoticeThatARunEndedNamesTheBrainAsTheUserNamedIt)
{
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    const QString name = QStringLiteral("Field Notes: Q3 & Q4");
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, brains(), name));
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    ASSERT_NO_FATAL_FAILURE(browseForANote(offer, doubles, home.filePath(QStringLiteral("survey.md")),
        "The survey of the east field found two badger setts near the hedge."));
    ASSERT_TRUE(processEventsUntil([&] { return brains()->lastReport.get().has_value(); }));
    ASSERT_EQ(brains()->lastReport.get()->indexed, 1);

    QStringList bodies;
    ASSERT_TRUE(processEventsUntil([&] {
        bodies.clear();
        for (const LocalNotification& shown : doubles.notifications->shown()) {
            if (shown.body.endsWith(QStringLiteral("Start chatting now!"))) {
                bodies.append(shown.body);
            }
        }
        return !bodies.isEmpty();
    })) << "the run's end was noticed";
    EXPECT_EQ(bodies, QStringList { name + QStringLiteral(" has finished indexing 1 file. Start chatting now!") });
}

TEST_F(BrainSheetRoute, ABrainDeletedFromItsSheetLeavesTheChatOnTheDefaultChat)
{
    std::optional<BrainItemNew> brain;
    ASSERT_NO_FATAL_FAILURE(openWithNewBrain(brain));

    QPointer<BrainSettingsLumenoView> sheet = openSettings(*brain->brainId);
    ASSERT_TRUE(sheet);
    ASSERT_NE(sheet->deleteButton(), nullptr);
    doubles.alerts->setNextAnswer(QStringLiteral("Delete"));
    QTest::mouseClick(sheet->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<BrainItemNew> left = brains()->brain.get();
        return std::none_of(
            left.begin(), left.end(), [&](const BrainItemNew& b) { return b.brainId == brain->brainId; });
    }));
    ASSERT_TRUE(processEventsUntil([&] { return session().selectedBrain == chat::defaultBrainName; }));
    EXPECT_FALSE(session().selectedBrainId.has_value());
    EXPECT_FALSE(brains()->selectedBrain.get().has_value());
    EXPECT_EQ(main->model().route.get(), SegmentIcon::chat);
}

// Questions a model makes for a brain once its files are read: the program over a server of the
// user's own that answers with four questions, and a new brain "Lighthouse" opened from its row.
class NewBrainQuestionsRoute : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        server.respond("GET", QStringLiteral("/v1/models"), [](const test::RecordedRequest&) {
            return test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"own-model","object":"model"}]})");
        });
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest&) {
            return test::ScriptedResponse::chatCompletion(
                R"([{"title":"Who keeps the light?","subtitle":"The keeper"},{"title":"Who brings the oil?",)"
                R"("subtitle":"Oil"},{"title":"When is it lit?","subtitle":"Night"},)"
                R"({"title":"What happens in a storm?","subtitle":"Storm"}])");
        });
        AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
        ASSERT_NO_FATAL_FAILURE(
            main_window_steps::chooseOwnServerForChat(environment, server.baseUrl(), QStringLiteral("own-model")));
        shell = std::make_unique<Program>(*application, std::move(environment));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*shell, main));
        ASSERT_NO_FATAL_FAILURE(
            main_window_steps::openNewBrain(main, shell->delegate().brains(), QStringLiteral("Lighthouse")));
        brain = shell->delegate().brains()->selectedBrain.get();
        ASSERT_TRUE(brain && brain->brainId);
    }

    /// What reading the brain's files ends with: the program's generator keeps questions for it.
    void keepQuestionsForTheBrain()
    {
        const QList<GeneratedQuestion> made = async_test::awaitResult(
            shell->delegate().brainWiring().questionGenerator()->generateQuestionsForOnboarding(
                *brain->brainId, QStringLiteral("Lighthouse"), { QStringLiteral("keepers.txt") }));
        ASSERT_FALSE(made.isEmpty());
        ASSERT_EQ(made.first().title, QStringLiteral("Who keeps the light?")) << "the model's questions were kept";
    }

    /// Starts a new chat in the brain from its row's menu, and waits for its empty chat's questions.
    void openNewChatInTheBrain()
    {
        QMenu menu;
        QAction* newChat = main_window_steps::brainMenuEntry(main, menu, *brain->brainId, QStringLiteral("New Chat"));
        ASSERT_NE(newChat, nullptr);
        newChat->trigger();
        ASSERT_TRUE(processEventsUntil([&] {
            empty = main_window_steps::visibleIn<ChatEmptyLumenoView>(main->window());
            return empty && !empty->cards().isEmpty();
        }));
    }

    /// The titles of the questions the empty chat offers, in order.
    QString offeredInEmptyChat() const
    {
        QStringList titles;
        for (SampleQuestionCard* card : empty ? empty->cards() : QList<SampleQuestionCard*>()) {
            titles.append(card->question().title);
        }
        return titles.join(u'|');
    }

    const QString keptQuestions
        = QStringLiteral("Who keeps the light?|Who brings the oil?|When is it lit?|What happens in a storm?");
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
    std::optional<BrainItemNew> brain;
    QPointer<ChatEmptyLumenoView> empty;
};

// They reach the brain's list while it shows them: the user does not have to leave the brain and
// come back.
TEST_F(NewBrainQuestionsRoute, TheQuestionsMadeForTheBrainReplaceThoseItsListOffers)
{
    ChatListLumenoView* list = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        list = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        return list && !list->questionButtons().isEmpty();
    }));
    const auto firstOffered = [&list]() -> QString {
        const QList<HoverButton*> cards = list ? list->questionButtons() : QList<HoverButton*>();
        return cards.isEmpty() ? QString() : cards.first()->text();
    };
    ASSERT_NE(firstOffered(), QStringLiteral("Who keeps the light?"));

    ASSERT_NO_FATAL_FAILURE(keepQuestionsForTheBrain());
    EXPECT_TRUE(processEventsUntil([&] { return firstOffered() == QStringLiteral("Who keeps the light?"); }))
        << firstOffered().toStdString();
}

// They reach the brain's empty chat while it shows: its cards change without leaving the chat and
// coming back, and a click on one puts that question into the composer.
TEST_F(NewBrainQuestionsRoute, TheQuestionsMadeWhileTheBrainsEmptyChatShowsReplaceItsCards)
{
    ASSERT_NO_FATAL_FAILURE(openNewChatInTheBrain());
    ASSERT_FALSE(offeredInEmptyChat().contains(QStringLiteral("Who keeps the light?")))
        << "the role's questions come first";

    ASSERT_NO_FATAL_FAILURE(keepQuestionsForTheBrain());
    ASSERT_TRUE(processEventsUntil([&] { return offeredInEmptyChat() == keptQuestions; }))
        << offeredInEmptyChat().toStdString();
    ASSERT_TRUE(empty && empty->isVisible()) << "the same empty chat shows them";

    ChatInputView* composer = main_window_steps::visibleIn<ChatInputView>(main->window());
    ASSERT_NE(composer, nullptr);
    // The user was elsewhere (the card itself takes the focus on a click): the composer takes the
    // keyboard back, so the user can edit the question and press Return.
    SampleQuestionCard* second = empty->cards().at(1);
    second->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(second, Qt::LeftButton, {}, second->rect().center());
    EXPECT_TRUE(processEventsUntil([&] {
        return composer->editor()->textView()->toPlainText() == QStringLiteral("Who brings the oil?");
    })) << composer->editor()->textView()->toPlainText().toStdString();
    EXPECT_TRUE(processEventsUntil([&] { return main->window()->focusWidget() == composer->editor()->textView(); }))
        << (main->window()->focusWidget() ? main->window()->focusWidget()->metaObject()->className() : "nothing");
    QTest::keyClicks(main->window()->focusWidget(), QStringLiteral(" now"));
    EXPECT_EQ(composer->editor()->textView()->toPlainText(), QStringLiteral("Who brings the oil? now"));
}

// A new chat in the brain offers them too, in the order they were kept.
TEST_F(NewBrainQuestionsRoute, ANewChatInTheBrainOffersTheQuestionsKeptForIt)
{
    ASSERT_NO_FATAL_FAILURE(keepQuestionsForTheBrain());
    ASSERT_NO_FATAL_FAILURE(openNewChatInTheBrain());
    EXPECT_EQ(offeredInEmptyChat().toStdString(), keptQuestions.toStdString());
}

// A question whose title needs more than two lines of the list's column: its card shows two lines,
// the second ending in "…", each within the card, and the card is tall enough for both and its
// subtitle.
TEST_F(NewBrainQuestionsRoute, ALongQuestionInTheBrainsListShowsTwoLinesEndingInAnEllipsis)
{
    const QString longTitle = QStringLiteral(
        "Read every note the keepers left about the winter storms of the last ten years, compare what they did on "
        "each night the lamp failed, and suggest improvements to the night watch rota and the oil deliveries");
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [longTitle](const test::RecordedRequest&) {
        return test::ScriptedResponse::chatCompletion(R"([{"title":")" + longTitle.toStdString()
            + R"(","subtitle":"The rota"},)"
              R"({"title":"Who brings the oil?","subtitle":"Oil"},{"title":"When is it lit?","subtitle":"Night"},)"
              R"({"title":"What happens in a storm?","subtitle":"Storm"}])");
    });
    const QList<GeneratedQuestion> made
        = async_test::awaitResult(shell->delegate().brainWiring().questionGenerator()->generateQuestionsForOnboarding(
            *brain->brainId, QStringLiteral("Lighthouse"), { QStringLiteral("keepers.txt") }));
    ASSERT_FALSE(made.isEmpty());
    ASSERT_EQ(made.first().title, longTitle);
    SampleQuestionCard* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        ChatListLumenoView* list = main_window_steps::visibleIn<ChatListLumenoView>(main->window());
        const QList<HoverButton*> cards = list ? list->questionButtons() : QList<HoverButton*>();
        card = cards.isEmpty() ? nullptr : qobject_cast<SampleQuestionCard*>(cards.first());
        return card && card->question().title == longTitle && card->isVisible();
    }));
    test::view_checks::letTheLoopRun(50);
    const QStringList lines = card->shownTitle().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << card->shownTitle().toStdString();
    EXPECT_TRUE(longTitle.startsWith(lines.first())) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    const QFontMetrics metrics(pixelFont(13, QFont::DemiBold));
    for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), card->width() - 36 - 30) << line.toStdString();
    }
    EXPECT_GE(card->height(), card->heightForWidth(card->width()));
}

} // namespace corvane::ui::brain_sheet_route_test
