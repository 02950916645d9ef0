// The general chat answers with the model chosen for the chat in Model Settings, as a new user
// meets it: the program composed as `main()` composes it, a provider of the user's own, nothing
// else set by hand.
#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/ChatWiring.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "chat/ChatThreads.h"
#include "chat/MessageRow.h"
#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/TextRecognition.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/SymbolChecks.h"
#include "testing/ViewChecks.h"
#include "ui/assistant/AssistantActionCardView.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/chat/ModelPopoverView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TagSuggestions.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/render/ReplyStatusView.h"
#include "ui/chat/render/ThinkingAIView.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"
#include "vocabulary/AIProviderEnum.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace corvane::ui::general_chat_model_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;

const QString answer = QStringLiteral("Hello, how can I help?");
const QString generatedTitle = QStringLiteral("A friendly greeting");

/// The user's own OpenAI-style server: streamed answers for the chat, the title for the title
/// request and an empty list for the program's helper steps. With `proseChoice`, a model asked to
/// choose the agent's tool answers the question in prose instead, as small models often do. A
/// `titleStatus` other than 200 fails the title request with that status.
void serveOwnServer(test::ScriptedServer& server, std::optional<std::string> proseChoice = std::nullopt,
    std::string titleReply = generatedTitle.toStdString(), int titleStatus = 200)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(
            R"({"object":"list","data":[{"id":"own-model","object":"model"},{"id":"other-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"),
        [proseChoice, titleReply, titleStatus](const test::RecordedRequest& request) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            const bool streamed = body.is_object() && body.value("stream", false);
            if (proseChoice && !streamed && request.body.contains("Available tools:")) {
                return test::ScriptedResponse::chatCompletion(*proseChoice);
            }
            const bool title = request.body.contains("You write short titles");
            if (title && titleStatus != 200) {
                return test::ScriptedResponse::json(R"({"error":{"message":"overloaded"}})", titleStatus);
            }
            const std::string text = title ? titleReply : answer.toStdString();
            if (!streamed) {
                nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
                    { "choices",
                        { { { "index", 0 }, { "finish_reason", "stop" },
                            { "message", { { "role", "assistant" }, { "content", title ? text : "[]" } } } } } } };
                return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
            }
            nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", text } } } } } } };
            return test::ScriptedResponse::eventStream(
                { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" },
                std::chrono::milliseconds(10));
        });
}

class GeneralChatModelTest : public ::testing::Test
{
protected:
    GeneralChatModelTest()
        : doubles(makeTestPlatformServices())
    {
        serveOwnServer(server);
    }

    /// The program over a fresh home whose only choice is the chat feature's model on the user's
    /// own server.
    /// `typedAddress`: the server's address as the user typed it in its sheet; by default its root.
    void launch(const QString& typedAddress = QString())
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        e.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::chooseOwnServerForChat(
            e, typedAddress.isEmpty() ? server.baseUrl() : QUrl(typedAddress), chatModel.model));
        shell = std::make_unique<Program>(*application, std::move(e));
        main_window_steps::openMainWindow(*shell, main);
    }

    /// Launches, opens the general chat from the sidebar and sends it a greeting.
    void greetInGeneralChat()
    {
        launch();
        if (HasFatalFailure()) {
            return;
        }
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        send(QStringLiteral("Hello there"));
    }

    void send(const QString& text) { main_window_steps::sendFromComposer(main, text); }

    /// Opens the general chat's thread list from the sidebar and its settings panel; null when
    /// either does not show.
    ChatListLumenoView* openThreadListSettings()
    {
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        ChatListLumenoView* list = nullptr;
        EXPECT_TRUE(processEventsUntil([&] { return (list = visibleIn<ChatListLumenoView>(main->window())); }));
        if (!list || !list->settingsToggle()) {
            return nullptr;
        }
        QTest::mouseClick(list->settingsToggle(), Qt::LeftButton);
        const bool shown
            = processEventsUntil([&] { return list->settingsPanel() && list->settingsPanel()->isVisible(); });
        return shown ? list : nullptr;
    }

    /// Greets as `greetInGeneralChat` does; every chat request after the answer fails with the
    /// status and body: the next question's classification, its research and its answer.
    void greetThenFail(int status, const QByteArray& body)
    {
        greetInGeneralChat();
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(lastTurn().responseText, answer);
        for (int i = 0; i < 12; ++i) {
            server.on("POST", QStringLiteral("/v1/chat/completions"), test::ScriptedResponse::json(body, status));
        }
    }

    /// Writes `bytes` to `name` in the home, its folders made; the file's path.
    QString writeHomeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = home.filePath(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    /// Opens the general chat from the sidebar, hands it `paths` as the user attaches them to the
    /// composer and asks it to add them to `brain`.
    void addFromGeneralChat(const QStringList& paths, const QString& brain)
    {
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] {
            return !shell->delegate().chatSession().session().selectedBrainId.has_value()
                && visibleIn<ChatInputView>(main->window()) != nullptr;
        }));
        shell->delegate().chat().composerState().droppedFiles.set(paths);
        send(QStringLiteral("add these to ") + brain);
    }

    /// The text of the session's last reply, as it stands.
    QString lastText() const
    {
        const auto& messages = shell->delegate().chatSession().messages();
        return messages.isEmpty() ? QString() : messages.last().responseText;
    }

    /// Waits for the session's last turn to end and returns it.
    chat::MessageRow lastTurn()
    {
        chat::ViewModel& session = shell->delegate().chatSession();
        EXPECT_TRUE(processEventsUntil([&] {
            return !session.messages().isEmpty() && !session.hasActiveStreaming()
                && (!session.messages().last().responseText.isEmpty()
                    || session.messages().last().responseError.has_value());
        }));
        return session.messages().isEmpty() ? chat::MessageRow() : session.messages().last();
    }

    /// The streamed chat requests the server heard, each with the model it named.
    QStringList streamedModels() const
    {
        QStringList models;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_object() && body.value("stream", false)) {
                models << QString::fromStdString(body.value("model", std::string()));
            }
        }
        return models;
    }

    /// The open chat's last research panel once it has stopped blinking, or null.
    ThinkingAIView* finishedResearch() const
    {
        ChatMessageLumenoView* host = visibleIn<ChatMessageLumenoView>(main->window());
        ThinkingAIView* research = nullptr;
        processEventsUntil([&] {
            const QList<ThinkingAIView*> panels
                = host ? host->findChildren<ThinkingAIView*>() : QList<ThinkingAIView*>();
            research = panels.isEmpty() ? nullptr : panels.last();
            return research && research->isVisible() && !research->blink();
        });
        return research && !research->blink() ? research : nullptr;
    }

    const ModelPreference chatModel { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("own-model") };
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
};

TEST_F(GeneralChatModelTest, ANewGeneralChatAnswersWithTheChatModelAndIsTitledByIt)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow first = lastTurn();
    EXPECT_EQ(first.responseError.value_or(QString()), QString());
    EXPECT_EQ(first.responseText, answer);
    EXPECT_EQ(streamedModels(), QStringList { chatModel.model });
    EXPECT_EQ(shell->delegate().chatSession().session().currentModel, chatModel);

    // The thread is titled by the same model, once its first turn is stored.
    chat::ChatSessionState& state = shell->delegate().chatSession().session();
    ASSERT_TRUE(state.currentUUID.has_value());
    const QUuid thread = *state.currentUUID;
    ASSERT_TRUE(processEventsUntil([&] {
        Result<std::optional<BrainMessages>> stored = shell->delegate().chatThreads().store().threadById(thread);
        return stored.ok() && stored->has_value() && (*stored)->title == generatedTitle;
    }));

    // The sidebar's general chat opens the thread list again, whose composer starts another chat,
    // with the chat model too.
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return visibleIn<ChatListLumenoView>(main->window()) != nullptr; }));
    send(QStringLiteral("And again"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow second = lastTurn();
    EXPECT_EQ(second.responseText, answer);
    EXPECT_NE(state.currentUUID, thread);
    EXPECT_EQ(streamedModels(), (QStringList { chatModel.model, chatModel.model }));
}

TEST_F(GeneralChatModelTest, TheAssistantsModelSwitchAnswersTheOpenChatsNextMessageWithTheNewModel)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    chat::ChatSessionState& state = shell->delegate().chatSession().session();
    const std::optional<QUuid> thread = state.currentUUID;

    // The assistant switches at once; its reply says so and names the model.
    send(QStringLiteral("switch to other-model"));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_TRUE(lastTurn().responseText.contains(QStringLiteral("other-model")));
    const ModelPreference other { chatModel.provider, QStringLiteral("other-model") };
    EXPECT_EQ(state.currentModel, other);
    EXPECT_EQ(FeatureModelStorage(
                  *shell->delegate().environment().synced, shell->delegate().environment().defaults.get(), false)
                  .getDefaultChatModel(),
        other);

    send(QStringLiteral("And now?"));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    EXPECT_EQ(streamedModels(), (QStringList { chatModel.model, QStringLiteral("other-model") }));
    EXPECT_EQ(state.currentUUID, thread);
    // The new model answers in the same conversation: the thread's turns go with the question.
    // Read the question's own request: the suggestions asked after the switch's reply may arrive after it.
    const std::vector<test::RecordedRequest> asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    const auto question = std::find_if(
        asked.rbegin(), asked.rend(), [](const test::RecordedRequest& r) { return r.body.contains("And now?"); });
    ASSERT_NE(question, asked.rend());
    EXPECT_TRUE(question->body.contains("Hello there")) << question->body.toStdString();
    EXPECT_TRUE(question->body.contains("how can I help")) << question->body.toStdString();
}

// A chat model chosen in Model Settings after a chat was had answers the next conversation the
// thread list starts: the conversation is stored with that model and the request names it.
TEST_F(GeneralChatModelTest, ANewChatFromTheThreadListAnswersWithTheModelChosenSinceTheLastChat)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    chat::ChatSessionState& state = shell->delegate().chatSession().session();
    const std::optional<QUuid> first = state.currentUUID;

    const ModelPreference other { chatModel.provider, QStringLiteral("other-model") };
    const AppEnvironment& e = shell->delegate().environment();
    FeatureModelStorage(*e.synced, e.defaults.get(), false).saveSelection(other, QStringLiteral("accuracyZazedEdod"));

    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return visibleIn<ChatListLumenoView>(main->window()) != nullptr; }));
    send(QStringLiteral("A new question"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    EXPECT_EQ(reply.responseError.value_or(QString()), QString());
    EXPECT_EQ(reply.responseText, answer);
    EXPECT_NE(state.currentUUID, first);
    EXPECT_EQ(state.currentModel, other);
    EXPECT_EQ(streamedModels(), (QStringList { chatModel.model, other.model }));
    ASSERT_TRUE(state.currentUUID.has_value());
    Result<std::optional<BrainMessages>> stored
        = shell->delegate().chatThreads().store().threadById(*state.currentUUID);
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((*stored)->modelPreference, std::optional<ModelPreference>(other));
}

// Before any conversation the thread list's settings name the model its composer's first message
// goes to, never "No model set up" while a chat model is chosen.
TEST_F(GeneralChatModelTest, TheThreadListsSettingsNameTheChatModelBeforeAnyConversation)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    ChatListLumenoView* list = openThreadListSettings();
    ASSERT_NE(list, nullptr) << "the thread list's settings do not open";
    const QList<DropDownRow*> rows = list->settingsPanel()->rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first()->title(), QStringLiteral("Model"));
    EXPECT_EQ(rows.first()->buttonText(), QStringLiteral("own-model (Custom AI)"));

    // And the first message does go to that model.
    send(QStringLiteral("Hello there"));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    EXPECT_EQ(streamedModels(), QStringList { chatModel.model });
}

// In an open conversation the composer's gear opens the chat settings panel beside it, as the
// header's gear does, and either closes what the other opened.
TEST_F(GeneralChatModelTest, TheComposersGearOpensAndClosesTheOpenChatsSettingsPanel)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    ChatMessageLumenoView* host = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (host = visibleIn<ChatMessageLumenoView>(main->window())); }));
    ChatInputView* composer = visibleIn<ChatInputView>(host);
    UnifiedChatHeaderView* header = visibleIn<UnifiedChatHeaderView>(host);
    ASSERT_NE(composer, nullptr);
    ASSERT_NE(header, nullptr);
    QAbstractButton* gear = composer->toolbar()->settingsButton();
    ASSERT_TRUE(gear->isVisible());
    ASSERT_FALSE(host->settingsPanel()->isVisible());

    const auto panelShown = [&](bool shown) {
        return processEventsUntil([&] { return host->settingsPanel()->isVisible() == shown; });
    };
    const int width = main->window()->width();
    QTest::mouseClick(gear, Qt::LeftButton);
    ASSERT_TRUE(panelShown(true)) << "the composer's gear opens the panel";
    // The panel stands at the chat's right edge (beside it where both fit, over it where not),
    // in the window as the user sized it.
    corvane::test::view_checks::letTheLoopRun(50);
    EXPECT_EQ(main->window()->width(), width) << "the panel widened the window";
    EXPECT_EQ(host->settingsPanel()->geometry().right(), host->rect().right());
    EXPECT_TRUE(host->rect().contains(host->settingsPanel()->geometry()));
    QTest::mouseClick(gear, Qt::LeftButton);
    EXPECT_TRUE(panelShown(false)) << "a second click closes it";

    QTest::mouseClick(header->settingsToggle(), Qt::LeftButton);
    ASSERT_TRUE(panelShown(true));
    QTest::mouseClick(gear, Qt::LeftButton);
    EXPECT_TRUE(panelShown(false)) << "the composer's gear closes what the header's opened";
    QTest::mouseClick(gear, Qt::LeftButton);
    ASSERT_TRUE(panelShown(true));
    QTest::mouseClick(header->settingsToggle(), Qt::LeftButton);
    EXPECT_TRUE(panelShown(false)) << "and the header's closes what the composer's opened";

    // In a window with room for both the chat narrows for the panel beside it.
    main->window()->resize(1440, main->window()->height());
    QTest::mouseClick(gear, Qt::LeftButton);
    ASSERT_TRUE(panelShown(true));
    corvane::test::view_checks::letTheLoopRun(50);
    EXPECT_GE(host->settingsPanel()->geometry().left(), host->content()->geometry().right());
    EXPECT_EQ(main->window()->width(), 1440);
}

// Research the agent could not finish because the model's server failed reads as failed, beside
// the error, never as a research the user stopped.
TEST_F(GeneralChatModelTest, AgentResearchWhoseModelFailedSaysItFailed)
{
    greetThenFail(503, R"({"error":{"message":"The model is overloaded"}})");
    if (HasFatalFailure()) {
        return;
    }
    ChatInputView* composer = visibleIn<ChatInputView>(main->window());
    ASSERT_NE(composer, nullptr);
    QTest::mouseClick(composer->toolbar()->agentToggle(), Qt::LeftButton);
    send(QStringLiteral("Research the launch plan"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    ASSERT_TRUE(reply.responseError.has_value()) << reply.responseText.toStdString();
    EXPECT_TRUE(reply.isAgenticMode);

    ThinkingAIView* research = finishedResearch();
    ASSERT_NE(research, nullptr);
    EXPECT_EQ(research->titleText(), QStringLiteral("Research failed"));
    EXPECT_TRUE(research->badgeText().endsWith(QStringLiteral("Error"))) << research->badgeText().toStdString();
}

// An answer stream with a garbled piece in it lost part of the answer: the reply says so beside the
// words that arrived, and never reads as a complete answer.
TEST_F(GeneralChatModelTest, AnAnswerWithAGarbledPieceSaysItIsIncomplete)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    // The helper steps keep their answers; the streamed answer breaks after its first words.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.value("stream", false)) {
            return test::ScriptedResponse::chatCompletion("[]");
        }
        const nlohmann::json first = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", "Blue light " } } } } } } };
        return test::ScriptedResponse::eventStream({ "data: " + QByteArray::fromStdString(first.dump()) + "\n\n",
            "data: {\"id\": \"x\", \"choices\": [{\"delta\": {\"content\": \n\n", "data: [DONE]\n\n" });
    });
    send(QStringLiteral("Why is the sky blue?"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    EXPECT_EQ(reply.responseText.trimmed(), QStringLiteral("Blue light"));
    ASSERT_TRUE(reply.responseError.has_value());
    EXPECT_TRUE(reply.responseError->contains(QStringLiteral("incomplete"))) << reply.responseError->toStdString();
    ChatMessageLumenoView* host = visibleIn<ChatMessageLumenoView>(main->window());
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(processEventsUntil([&] {
        for (const ReplyStatusView* status : host->findChildren<ReplyStatusView*>()) {
            if (status->isVisible() && status->kind() == ReplyStatusView::Kind::Failed
                && status->messageText() == *reply.responseError) {
                return true;
            }
        }
        return false;
    }));
}

const QString azureDeploymentPath = QStringLiteral("/openai/deployments/gpt-4o-deploy/chat/completions");

/// The program with an Azure OpenAI resource saved and its deployment chosen for the chat; the
/// resource answers "From Azure". `beforeStart` runs on the environment before the program starts.
class AzureChatTest : public GeneralChatModelTest
{
protected:
    void launchOnAzure(const std::function<void()>& beforeStart = {})
    {
        server.on("GET", QStringLiteral("/openai/deployments"),
            test::ScriptedResponse::json(R"({"data":[{"id":"gpt-4o-deploy","model":"gpt-4o"}]})"));
        server.respond("POST", azureDeploymentPath, [](const test::RecordedRequest& request) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (!body.is_object() || !body.value("stream", false)) {
                return test::ScriptedResponse::chatCompletion("[]");
            }
            const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", "From Azure" } } } } } } };
            return test::ScriptedResponse::eventStream(
                { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
        });
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        // Stored as the text the setting holds, so the catalogue is asked of the scripted server.
        e.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")).toString());
        ProviderMetaManager connections(ProviderMetaManager::defaultKey, e.platform.secrets.get(), e.synced.get());
        ASSERT_TRUE(async_test::awaitResult(connections.saveSelection(
            ProviderMeta { server.baseUrl().toString(), QStringLiteral("azure-key") }, azure)));
        FeatureModelStorage(*e.synced, e.defaults.get(), false)
            .saveSelection(
                ModelPreference { azure, QStringLiteral("gpt-4o-deploy") }, QStringLiteral("accuracyZazedEdod"));
        if (beforeStart) {
            beforeStart();
        }
        shell = std::make_unique<Program>(*application, std::move(e));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*shell, main));
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    }

    /// The last turn was answered by the deployment, with the key the user saved for the resource.
    void expectAnsweredByTheDeployment()
    {
        const chat::MessageRow reply = lastTurn();
        EXPECT_FALSE(reply.responseError.has_value()) << reply.responseError.value_or(QString()).toStdString();
        EXPECT_EQ(reply.responseText, QStringLiteral("From Azure"));
        const std::vector<test::RecordedRequest> sent = server.requestsTo("POST", azureDeploymentPath);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().header("api-key"), "azure-key");
    }

    const QString azure = aiProvider::rawValue(AIProviderEnum::openAIAzure);
};

// A chat on an Azure OpenAI deployment is answered by that deployment, the key sent to the
// resource the user saved.
TEST_F(AzureChatTest, AChatOnAnAzureDeploymentIsAnsweredByIt)
{
    ASSERT_NO_FATAL_FAILURE(launchOnAzure());
    ASSERT_NO_FATAL_FAILURE(send(QStringLiteral("Hello there")));
    expectAnsweredByTheDeployment();
}

// A message sent while the program, just started, is still reading the resource's saved connection
// waits for it, instead of being told that no model is set up.
TEST_F(AzureChatTest, AMessageSentWhileTheConnectionIsStillReadWaitsForIt)
{
    const QString account = ProviderMetaManager::defaultKey + u'_' + azure;
    ASSERT_NO_FATAL_FAILURE(launchOnAzure([&] { doubles.secrets->holdAnswersFor(account); }));
    ASSERT_TRUE(processEventsUntil([&] { return doubles.secrets->pendingAccounts().contains(account); }));
    // The message is sent while the boot still waits for the resource's connection.
    ASSERT_NO_FATAL_FAILURE(send(QStringLiteral("Hello there")));
    doubles.secrets->answer();
    expectAnsweredByTheDeployment();
}

struct SlowCatalogueCase
{
    const char* name;
    int status;
    QByteArray body;
};

class SlowCatalogueTest : public AzureChatTest, public ::testing::WithParamInterface<SlowCatalogueCase>
{
};

// A message sent right after launch, while the model catalogue (whose answer the services' set-up
// follows) is still on its way, waits for the set-up instead of being told that no model is set
// up; a catalogue that fails still lets the set-up run.
TEST_P(SlowCatalogueTest, AMessageSentBeforeTheServicesAreSetUpWaitsForThem)
{
    test::ScriptedResponse catalogue = test::ScriptedResponse::json(GetParam().body, GetParam().status);
    catalogue.delay = std::chrono::milliseconds(3000);
    server.on("GET", QStringLiteral("/catalogue.json"), catalogue);
    ASSERT_NO_FATAL_FAILURE(launchOnAzure());
    const ModelPreference deployment { azure, QStringLiteral("gpt-4o-deploy") };
    ASSERT_EQ(shell->delegate().environment().sharedProviders->getProvider(deployment), nullptr)
        << "the catalogue answered before the message could be sent";
    ASSERT_NO_FATAL_FAILURE(send(QStringLiteral("Hello there")));
    expectAnsweredByTheDeployment();
}

INSTANTIATE_TEST_SUITE_P(GeneralChatModelTest, SlowCatalogueTest,
    ::testing::Values(SlowCatalogueCase { "CatalogueArrives", 200, "[]" },
        SlowCatalogueCase { "CatalogueFails", 503, R"({"error":"unavailable"})" }),
    [](const ::testing::TestParamInfo<SlowCatalogueCase>& info) { return std::string(info.param.name); });

struct AccountErrorCase
{
    const char* name;
    int status;
    const char* body;
    const char* headline;
};

class AccountErrorTest : public GeneralChatModelTest, public ::testing::WithParamInterface<AccountErrorCase>
{
};

// A provider that refuses the user's account (a bad key, a rate limit, a refusal) is explained in
// plain words, never left as a bare error; also when the question's classification failed with it
// and the research that followed failed too.
TEST_P(AccountErrorTest, IsExplainedInTheChatWithWhatTheProviderSaid)
{
    greetThenFail(GetParam().status, GetParam().body);
    if (HasFatalFailure()) {
        return;
    }
    send(QStringLiteral("What did we decide yesterday?"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    EXPECT_FALSE(reply.responseError.has_value()) << reply.responseError.value_or(QString()).toStdString();
    const QString headline = QString::fromLatin1(GetParam().headline);
    EXPECT_TRUE(reply.responseText.startsWith(headline + QStringLiteral(" Not a bug in Corvane")))
        << reply.responseText.toStdString();
    EXPECT_TRUE(reply.actionCard.has_value());

    // The open chat shows the explanation, not the raw status line.
    ChatMessageLumenoView* host = visibleIn<ChatMessageLumenoView>(main->window());
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(processEventsUntil([&] {
        for (const AutoHeightTextView* text : host->findChildren<AutoHeightTextView*>()) {
            if (text->isVisible() && text->toPlainText().contains(headline)) {
                return true;
            }
        }
        return false;
    }));
}

INSTANTIATE_TEST_SUITE_P(Statuses, AccountErrorTest,
    ::testing::Values(
        AccountErrorCase { "BadKey", 401,
            R"({"error":{"message":"Incorrect API key provided: sk-wal***.","type":"invalid_request_error"}})",
            "Your Custom AI API key looks invalid or expired." },
        AccountErrorCase { "RateLimited", 429,
            R"({"error":{"message":"Rate limit reached for requests","type":"requests"}})",
            "Custom AI is rate-limiting requests right now." },
        AccountErrorCase { "Refused", 403, R"({"error":{"message":"Your account is not active"}})",
            "Custom AI refused the request (403). This can be credits, key permissions, or account status." }),
    [](const ::testing::TestParamInfo<AccountErrorCase>& info) { return std::string(info.param.name); });

// A model that answers the agent's question in prose instead of choosing a tool has answered: the
// research reads as complete, not as one the user stopped.
TEST_F(GeneralChatModelTest, AgentResearchAnsweredInProseReadsAsComplete)
{
    const std::string prose = "The launch plan starts on Monday.";
    serveOwnServer(server, prose);
    launch();
    if (HasFatalFailure()) {
        return;
    }
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ChatInputView* composer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (composer = visibleIn<ChatInputView>(main->window())) != nullptr; }));
    QTest::mouseClick(composer->toolbar()->agentToggle(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return composer->model().agenticChatMode.get(); }));
    send(QStringLiteral("Research the launch plan"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    EXPECT_FALSE(reply.responseError.has_value()) << reply.responseError.value_or(QString()).toStdString();
    EXPECT_TRUE(reply.isAgenticMode);
    EXPECT_TRUE(reply.responseText.contains(QString::fromStdString(prose))) << reply.responseText.toStdString();

    ThinkingAIView* research = finishedResearch();
    ASSERT_NE(research, nullptr);
    EXPECT_EQ(research->titleText(), QStringLiteral("Research complete"));
    EXPECT_TRUE(research->badgeText().endsWith(QStringLiteral("Done"))) << research->badgeText().toStdString();
}

// An agent's answer, its thread reopened from the thread list: above the agent's panel the reply
// shows no word of its own until the reader points at the reply; then the selection toggle shows
// as the control it is, its symbol beside "Selection", and a click turns it into the chip of the
// selection mode over the answer shown as plain text.
TEST_F(GeneralChatModelTest, AReopenedAgentThreadShowsTheSelectionToggleAsAControlOnlyUnderThePointer)
{
    const std::string prose = "The launch plan starts on Monday.";
    serveOwnServer(server, prose);
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ChatInputView* composer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (composer = visibleIn<ChatInputView>(main->window())) != nullptr; }));
    QTest::mouseClick(composer->toolbar()->agentToggle(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return composer->model().agenticChatMode.get(); }));
    ASSERT_NO_FATAL_FAILURE(send(QStringLiteral("Research the launch plan")));
    const chat::MessageRow reply = lastTurn();
    ASSERT_TRUE(reply.isAgenticMode);
    ASSERT_NE(finishedResearch(), nullptr);
    const QUuid thread = *shell->delegate().chatSession().session().currentUUID;
    // Titled first: a title arriving while the list is read would make its cards anew.
    ASSERT_TRUE(processEventsUntil([&] {
        Result<std::optional<BrainMessages>> stored = shell->delegate().chatThreads().store().threadById(thread);
        const QString title = stored.ok() && stored->has_value() ? (*stored)->title.value_or(QString()) : QString();
        return !title.isEmpty() && title != chat::untitledThreadTitle;
    }));

    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ChatThreadCardView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        ChatListLumenoView* list = visibleIn<ChatListLumenoView>(main->window());
        card = nullptr;
        for (ChatThreadCardView* shown : list ? list->cards() : QList<ChatThreadCardView*>()) {
            card = shown->chatData().origID == thread && shown->isVisible() ? shown : card;
        }
        return card != nullptr;
    }));
    ASSERT_TRUE(corvane::test::view_checks::click(card));
    MessageRowView* row = nullptr;
    ThinkingAIView* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        MessageListView* list = visibleIn<MessageListView>(main->window());
        row = list ? list->row(reply.id) : nullptr;
        panel = row ? row->findChild<ThinkingAIView*>() : nullptr;
        return panel && panel->isVisible() && !panel->blink();
    })) << "the reopened thread shows no agent panel (row "
        << (row != nullptr) << ", panel " << (panel != nullptr) << ", shown " << (panel && panel->isVisible())
        << ", blinking " << (panel && panel->blink()) << ")";
    auto* toggle = row->findChild<QPushButton*>(QStringLiteral("selectionToggle"));
    ASSERT_NE(toggle, nullptr);
    const auto shownOpacity = [&] {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toggle->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    EXPECT_LT(toggle->mapTo(row, QPoint()).y(), panel->mapTo(row, QPoint()).y());
    EXPECT_EQ(shownOpacity(), 0.0) << "\"Selection\" shows above the panel with the pointer elsewhere";

    QEnterEvent enter(QPointF(20, 20), row->mapToGlobal(QPointF(20, 20)), row->mapToGlobal(QPointF(20, 20)));
    QApplication::sendEvent(row, &enter);
    EXPECT_EQ(shownOpacity(), 1.0) << "the reply under the pointer hides its toggle";
    EXPECT_EQ(toggle->text(), QStringLiteral("Selection"));
    const int size = toggle->iconSize().width();
    const bool dark = CorvaneTheme::isDarkAppearance();
    QColor symbol = AssetColor::activeTextLumeno().resolve(dark);
    symbol.setAlphaF(0.6);
    EXPECT_TRUE(
        corvane::test::symbol_checks::iconShowsSymbol(toggle->icon(), size, QStringLiteral("text.viewfinder"), symbol))
        << "a bare word stands above the panel";
    corvane::test::view_checks::checkedShot(
        main->window(), corvane::test::view_checks::artifactPath(QStringLiteral("agent-thread-reopened-pointed.png")));

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(corvane::test::symbol_checks::iconShowsSymbol(
        toggle->icon(), size, QStringLiteral("text.viewfinder"), QColor(Qt::white)))
        << "the selection mode's toggle draws its symbol white on its chip";
    const QImage chip = toggle->grab().toImage();
    const QColor middle = chip.pixelColor(chip.width() / 2, 2);
    const QColor primary = CorvaneTheme::Primary::p500().resolve(dark);
    EXPECT_LT(std::abs(middle.hue() - primary.hue()), 12) << middle.name().toStdString() << " is no chip of the mode";
    corvane::test::view_checks::checkedShot(
        main->window(), corvane::test::view_checks::artifactPath(QStringLiteral("agent-thread-selection-mode.png")));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    EXPECT_EQ(shownOpacity(), 0.0);
}

// A workflow mentioned in the general chat runs there; its brain search has no brain to read in
// that chat, and the reply says so rather than naming a brain that does not exist.
TEST_F(GeneralChatModelTest, AWorkflowThatSearchesABrainSaysNoBrainIsSelectedWhenRunFromTheGeneralChat)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    ChatInputView* composer = visibleIn<ChatInputView>(main->window());
    ASSERT_NE(composer, nullptr);
    TokenTextView* editor = composer->editor()->textView();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    QTest::keyClicks(editor, QStringLiteral("@Research"));
    ASSERT_TRUE(processEventsUntil([&] {
        FloatingPanelSuggestions* panel = composer->editor()->panel();
        return panel && panel->isVisible() && panel->list()->rows().size() == 1
            && panel->list()->rows().first()->item().name == u"Research Brief";
    }));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral(" otters"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return composer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::Send; }));
    QTest::keyClick(editor, Qt::Key_Return);

    chat::ViewModel& session = shell->delegate().chatSession();
    ASSERT_TRUE(processEventsUntil([&] { return session.messages().size() == 2; }));
    const chat::MessageRow reply = lastTurn();
    EXPECT_TRUE(reply.isWorkFlow);
    EXPECT_EQ(reply.responseError.value_or(QString()).toStdString(), "No brain is selected for this agent");
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        EXPECT_FALSE(request.body.contains("well-structured brief")) << "the writer never ran on a search that failed";
    }
}

// Files the user hands to the general chat go into the brain they name, which is not the one on
// screen: the run keeps that brain whatever the chat selects meanwhile.
TEST_F(GeneralChatModelTest, AFolderAddedFromTheGeneralChatIsIndexedIntoTheBrainItNames)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    main_window_steps::createBrain(main, shell->delegate().brains(), QStringLiteral("Orion"));
    if (HasFatalFailure()) {
        return;
    }
    const QString folder
        = QFileInfo(writeHomeFile(QStringLiteral("Notes/launch.md"), "# Launch\n\nThe Orion launch is on March 3.\n"))
              .path();
    // The folder is handed over as the user hands it: attached to the composer.
    addFromGeneralChat({ folder }, QStringLiteral("Orion"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    EXPECT_FALSE(reply.responseText.contains(QStringLiteral("couldn't"))) << reply.responseText.toStdString();
    // The turn says the run started, then (the folder is small) that it ended with the file in.
    // The shown list may be empty for a turn while the chat takes up its new thread.
    ASSERT_TRUE(processEventsUntil([&] {
        return lastText().contains(QStringLiteral("**Orion** finished indexing - 1 file indexed"));
    })) << lastText().toStdString();
    EXPECT_TRUE(streamedModels().isEmpty()) << "the assistant took the message";
}

// A file the brain already holds inside one of its folders, added again on its own, is that file:
// the brain keeps one row for it, indexed, and the run says nothing failed.
TEST_F(GeneralChatModelTest, AFileAddedAgainThatABrainHoldsInAFolderStaysOneIndexedRow)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, shell->delegate().brains(), QStringLiteral("Orion")));
    const QString launchNote
        = writeHomeFile(QStringLiteral("Notes/launch.md"), "# Launch\n\nThe Orion launch is on March 3.\n");
    writeHomeFile(QStringLiteral("Notes/crew.md"), "# Crew\n\nFour crew fly on the Orion launch.\n");
    ASSERT_NO_FATAL_FAILURE(addFromGeneralChat({ QFileInfo(launchNote).path() }, QStringLiteral("Orion")));
    ASSERT_TRUE(processEventsUntil([&] {
        return lastText().contains(QStringLiteral("**Orion** finished indexing - all 2 files indexed"));
    })) << lastText().toStdString();

    // Back on the thread list, whose composer starts the second conversation.
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return visibleIn<ChatListLumenoView>(main->window()) != nullptr; }));
    corvane::test::view_checks::letTheLoopRun(100);
    const std::optional<QUuid> firstThread = shell->delegate().chatSession().session().currentUUID;
    ASSERT_NO_FATAL_FAILURE(addFromGeneralChat({ launchNote }, QStringLiteral("Orion")));
    ASSERT_TRUE(processEventsUntil([&] {
        return shell->delegate().chatSession().session().currentUUID != firstThread
            && lastText().contains(QStringLiteral("finished indexing"));
    })) << lastText().toStdString();
    EXPECT_FALSE(lastText().contains(QStringLiteral("couldn't"))) << lastText().toStdString();

    std::optional<BrainItemNew> brain;
    for (const BrainItemNew& listed : shell->delegate().brains()->brain.get()) {
        brain = listed.name == QStringLiteral("Orion") ? std::optional<BrainItemNew>(listed) : brain;
    }
    ASSERT_TRUE(brain.has_value());
    QList<QUuid> roots;
    Result<BrainFileGraph> graph
        = BrainFileGraph::loadBrain(shell->delegate().stores().main().viewContext(), *brain, roots);
    ASSERT_TRUE(graph.ok());
    QMap<QString, int> rowsByName;
    for (const QUuid& key : graph->keys()) {
        const BrainFiles& row = graph->row(key);
        if (!row.isFile) {
            continue;
        }
        const QString name = QFileInfo(row.path.value_or(QString())).fileName();
        rowsByName[name] += 1;
        EXPECT_EQ(row.isLoaded, qint16(indexing::FileLoadedType::Indexed)) << name.toStdString();
    }
    EXPECT_EQ(
        rowsByName, (QMap<QString, int> { { QStringLiteral("crew.md"), 1 }, { QStringLiteral("launch.md"), 1 } }));
}

// A model picked in the thread list's settings before any conversation is open answers the
// conversation the list's composer starts next, and that thread is stored with it.
TEST_F(GeneralChatModelTest, AModelPickedInTheThreadListsPanelAnswersTheNextNewChat)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    ChatListLumenoView* list = openThreadListSettings();
    ASSERT_NE(list, nullptr) << "the thread list's settings do not open";
    DropDownRow* modelRow = list->settingsPanel()->row(ChatSettingsEnum::model);
    ASSERT_NE(modelRow, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        return corvane::test::view_checks::isShown(modelRow->button()) && !modelRow->button()->rect().isEmpty();
    })) << "the model row's button is not shown";
    ASSERT_TRUE(corvane::test::view_checks::click(modelRow->button()));
    const QString own = chatModel.provider;
    QPointer<ModelPopoverView> picker;
    ASSERT_TRUE(processEventsUntil([&] {
        picker = qobject_cast<ModelPopoverView*>(modelRow->popup());
        return picker && picker->isVisible() && picker->groupTitles().contains(own);
    })) << "the model row opens no picker with the user's server";
    if (!picker->modelRow(own, QStringLiteral("other-model"))) {
        // Listed is not yet clickable: the header has its place once the picker is laid out.
        ASSERT_TRUE(processEventsUntil([&] {
            QWidget* header = picker ? picker->groupHeader(own) : nullptr;
            return header && corvane::test::view_checks::isShown(header) && !header->rect().isEmpty();
        }));
        ASSERT_TRUE(corvane::test::view_checks::click(picker->groupHeader(own)));
    }
    // A row is clickable once the opened group has laid it out, not as soon as it exists.
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* row = picker ? picker->modelRow(own, QStringLiteral("other-model")) : nullptr;
        return row && corvane::test::view_checks::isShown(row) && !row->rect().isEmpty();
    }));
    ASSERT_TRUE(corvane::test::view_checks::click(picker->modelRow(own, QStringLiteral("other-model"))));
    ASSERT_TRUE(processEventsUntil([&] { return !picker; })) << "a choice closes the picker";
    ASSERT_TRUE(processEventsUntil([&] {
        DropDownRow* row = list->settingsPanel()->row(ChatSettingsEnum::model);
        return row && row->buttonText() == QStringLiteral("other-model (Custom AI)");
    })) << "the panel does not name the model picked";

    send(QStringLiteral("A new question"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    EXPECT_EQ(reply.responseError.value_or(QString()), QString());
    EXPECT_EQ(reply.responseText, answer);
    const ModelPreference other { own, QStringLiteral("other-model") };
    EXPECT_EQ(streamedModels(), QStringList { other.model });
    chat::ChatSessionState& state = shell->delegate().chatSession().session();
    EXPECT_EQ(state.currentModel, other);
    ASSERT_TRUE(state.currentUUID.has_value());
    Result<std::optional<BrainMessages>> stored
        = shell->delegate().chatThreads().store().threadById(*state.currentUUID);
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((*stored)->modelPreference, std::optional<ModelPreference>(other));

    // The pick held for that one new chat: the next one the list starts has the chat model again.
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return visibleIn<ChatListLumenoView>(main->window()) != nullptr; }));
    send(QStringLiteral("And another"));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    EXPECT_EQ(streamedModels(), (QStringList { other.model, chatModel.model }));
}

// The history row of the chat settings names the limit the chat goes on with: a chat started
// from the keyboard right after launch has the initial 20 earlier messages, kept with its thread,
// and the thread list of the general chat, a fresh chat, says "Default".
TEST_F(GeneralChatModelTest, TheHistoryRowNamesTheLimitTheChatGoesOnWith)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    main->window()->activateWindow();
    QTest::keyClick(main->window(), Qt::Key_N, Qt::ControlModifier);
    ChatMessageLumenoView* host = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (host = visibleIn<ChatMessageLumenoView>(main->window())); }))
        << "Ctrl+N opens no new chat";
    UnifiedChatHeaderView* header = visibleIn<UnifiedChatHeaderView>(host);
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header->settingsToggle(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return host->settingsPanel()->isVisible(); }));
    DropDownRow* history = host->settingsPanel()->row(ChatSettingsEnum::historyInclusion);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->title(), QStringLiteral("History Inclusion"));
    EXPECT_EQ(history->buttonText(), QStringLiteral("20"));
    chat::ChatSessionState& state = shell->delegate().chatSession().session();
    ASSERT_TRUE(state.currentUUID.has_value());
    Result<std::optional<BrainMessages>> stored
        = shell->delegate().chatThreads().store().threadById(*state.currentUUID);
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((*stored)->chatHistoryLimit, 20);
    QTest::mouseClick(header->settingsToggle(), Qt::LeftButton);

    ChatListLumenoView* list = openThreadListSettings();
    ASSERT_NE(list, nullptr) << "the thread list's settings do not open";
    DropDownRow* fresh = list->settingsPanel()->row(ChatSettingsEnum::historyInclusion);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->buttonText(), QStringLiteral("Default"));
}

// A long chat sends the model no more earlier messages than its history limit (20 by default),
// whatever the number of turns: the oldest go first, the newest exchange always stays.
TEST_F(GeneralChatModelTest, ALongChatSendsNoMoreEarlierMessagesThanItsHistoryLimit)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    lastTurn();
    for (int turn = 2; turn <= 12; ++turn) {
        send(QStringLiteral("Question number %1").arg(turn));
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(lastTurn().responseText, answer) << "turn " << turn;
    }
    nlohmann::json last;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false) && request.body.contains("Question number 12")) {
            last = body;
        }
    }
    ASSERT_TRUE(last.is_object()) << "the twelfth question never reached the server";
    std::vector<std::string> earlier;
    for (const nlohmann::json& message : last["messages"]) {
        if (message.value("role", std::string()) != "system") {
            earlier.push_back(message.dump());
        }
    }
    ASSERT_FALSE(earlier.empty());
    EXPECT_NE(earlier.back().find("Question number 12"), std::string::npos) << "the question goes last";
    earlier.pop_back();
    EXPECT_EQ(earlier.size(), 20u) << "eleven earlier turns, cut to the last twenty messages";
    const auto holds = [&earlier](const std::string& text) {
        return std::any_of(earlier.cbegin(), earlier.cend(),
            [&text](const std::string& message) { return message.find(text) != std::string::npos; });
    };
    EXPECT_FALSE(holds("Hello there")) << "the oldest turn is the one dropped";
    EXPECT_TRUE(holds("Question number 2"));
    EXPECT_TRUE(holds("Question number 11"));
}

// An error of the provider's account is explained under the reply with a card whose lines are
// all on screen, at the card's own width: its title above the provider's words, neither cut nor
// overlapping, whatever the error.
TEST_F(GeneralChatModelTest, TheAccountErrorCardShowsItsTitleAndTheProvidersWordsWhole)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    main->window()->resize(1280, 900);
    struct Case
    {
        int status;
        const char* message;
        const char* title;
    };
    const Case cases[] = {
        { 401, "Incorrect API key provided: sk-test-1234. You can find your API key in your account settings.",
            "Your Custom AI API key looks invalid or expired." },
        { 429, "Rate limit reached for own-model in organization org-1 on requests per min. Limit: 3 / min.",
            "Custom AI is rate-limiting requests right now." },
        { 402, "Insufficient credits: add more credits to your account to go on using this model.",
            "Your Custom AI credits or quota look used up." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const QByteArray body
            = QByteArray::fromStdString(nlohmann::json { { "error", { { "message", c.message } } } }.dump());
        server.respond(
            "POST", QStringLiteral("/v1/chat/completions"), [body, status = c.status](const test::RecordedRequest&) {
                return test::ScriptedResponse::json(body, status);
            });
        send(QStringLiteral("What changed in the plan? (%1)").arg(c.status));
        if (HasFatalFailure()) {
            return;
        }
        const chat::MessageRow turn = lastTurn();
        ASSERT_TRUE(turn.actionCard.has_value()) << turn.responseError.value_or(turn.responseText).toStdString();

        MessageListView* turns = visibleIn<MessageListView>(main->window());
        ASSERT_NE(turns, nullptr);
        QWidget* card = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            const QList<MessageRowView*> rows = turns->rows();
            card = rows.isEmpty() ? nullptr : rows.last()->findChild<QWidget*>(QStringLiteral("assistantActionCard"));
            return card && card->isVisible();
        })) << "the last reply shows no card";
        turns->verticalScrollBar()->setValue(turns->verticalScrollBar()->maximum());
        corvane::test::view_checks::letTheLoopRun(50);
        auto* surface = card->findChild<QWidget*>(QStringLiteral("borderedCard"));
        ASSERT_NE(surface, nullptr);
        // As wide as the card may be, at the reply's leading edge.
        EXPECT_EQ(surface->width(), std::min(420, card->width()));
        EXPECT_EQ(surface->mapTo(card, QPoint()).x(), 0);
        QList<QLabel*> lines;
        for (QLabel* label : surface->findChildren<QLabel*>()) {
            if (label->wordWrap() && label->isVisible()) {
                lines.append(label);
            }
        }
        ASSERT_EQ(lines.size(), 2);
        QLabel* title = lines.at(0);
        QLabel* words = lines.at(1);
        EXPECT_EQ(title->text(), QString::fromUtf8(c.title));
        EXPECT_TRUE(words->text().startsWith(QStringLiteral("Provider said: "))) << words->text().toStdString();
        const QRect titleBox(title->mapTo(surface, QPoint()), title->size());
        const QRect wordsBox(words->mapTo(surface, QPoint()), words->size());
        for (QLabel* line : lines) {
            EXPECT_GE(line->height(), line->heightForWidth(line->width()))
                << line->text().toStdString() << " loses lines at " << line->width() << " px";
        }
        EXPECT_LE(titleBox.bottom(), wordsBox.top()) << "the title overlaps the provider's words";
        EXPECT_TRUE(surface->rect().contains(titleBox)) << "the title is cut by the card";
        EXPECT_TRUE(surface->rect().contains(wordsBox)) << "the provider's words are cut by the card";
        // The card's options stand under it, not over its lines.
        auto* options = card->findChild<QWidget*>(QStringLiteral("cardOptions"));
        if (options && options->isVisible()) {
            EXPECT_GE(options->mapTo(card, QPoint()).y(), surface->mapTo(card, QPoint(0, surface->height())).y());
        }
        const QString name = QStringLiteral("account-error-card-%1").arg(c.status);
        corvane::test::view_checks::checkedShot(
            main->window(), corvane::test::view_checks::artifactPath(name + QStringLiteral(".png")));
        EXPECT_TRUE(card->grab().save(corvane::test::view_checks::artifactPath(name + QStringLiteral("-card.png"))));
    }
}

struct UntitledCase
{
    const char* name;
    std::string titleReply;
    int titleStatus;
    QString question;
    QString title;
};

class UntitledThreadTest : public GeneralChatModelTest, public ::testing::WithParamInterface<UntitledCase>
{
};

// A thread whose title the model did not give (its request failed, or it answered nothing) is
// named after the question, never left "No Name"; a long question is cut with an ellipsis.
TEST_P(UntitledThreadTest, AThreadTheModelGaveNoTitleIsNamedAfterItsQuestion)
{
    const UntitledCase& c = GetParam();
    serveOwnServer(server, std::nullopt, c.titleReply, c.titleStatus);
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(send(c.question));
    EXPECT_EQ(lastTurn().responseText, answer);
    chat::ChatSessionState& state = shell->delegate().chatSession().session();
    ASSERT_TRUE(state.currentUUID.has_value());
    const QUuid thread = *state.currentUUID;
    QString storedTitle;
    EXPECT_TRUE(processEventsUntil([&] {
        Result<std::optional<BrainMessages>> stored = shell->delegate().chatThreads().store().threadById(thread);
        storedTitle = stored.ok() && stored->has_value() ? (*stored)->title.value_or(QString()) : QString();
        return storedTitle != chat::untitledThreadTitle && !storedTitle.isEmpty();
    })) << "the thread is still "
        << storedTitle.toStdString();
    EXPECT_EQ(storedTitle, c.title);
    EXPECT_TRUE(processEventsUntil([&] { return state.currentTitle == c.title; })) << state.currentTitle.toStdString();
    const auto titleRequests = [&] {
        int asked = 0;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            asked += request.body.contains("You write short titles") ? 1 : 0;
        }
        return asked;
    };
    EXPECT_EQ(titleRequests(), 1) << "the title was never asked for";
}

INSTANTIATE_TEST_SUITE_P(GeneralChatModelTest, UntitledThreadTest,
    ::testing::Values(UntitledCase { "RefusedTitleRequest", "", 500, QStringLiteral("Hello there"),
                          QStringLiteral("Hello there...") },
        UntitledCase {
            "BlankTitleAnswer", "  \n ", 200, QStringLiteral("Hello there"), QStringLiteral("Hello there...") },
        UntitledCase { "LongQuestionCut", "", 503,
            QStringLiteral("Plan the quarterly budget review with the northern region sales team and finance"),
            QStringLiteral("Plan the quarterly budget review with the northern region s\u2026") }),
    [](const ::testing::TestParamInfo<UntitledCase>& info) { return std::string(info.param.name); });

// A generated title longer than a title may be is stored cut with an ellipsis, and the thread
// list's card shows it on one line, ending in an ellipsis wherever the card is too narrow.
TEST_F(GeneralChatModelTest, ALongThreadTitleEndsInAnEllipsisOnItsCard)
{
    const std::string longTitle = "Plan the quarterly budget review with the northern region sales team and finance";
    serveOwnServer(server, std::nullopt, longTitle);
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    chat::ChatSessionState& state = shell->delegate().chatSession().session();
    ASSERT_TRUE(state.currentUUID.has_value());
    const QUuid thread = *state.currentUUID;
    const QString expected = QStringLiteral("Plan the quarterly budget review with the northern region s…");
    ASSERT_EQ(expected.size(), 60);
    QString storedTitle;
    ASSERT_TRUE(processEventsUntil([&] {
        Result<std::optional<BrainMessages>> stored = shell->delegate().chatThreads().store().threadById(thread);
        storedTitle = stored.ok() && stored->has_value() ? (*stored)->title.value_or(QString()) : QString();
        return storedTitle != chat::untitledThreadTitle && !storedTitle.isEmpty();
    }));
    EXPECT_EQ(storedTitle, expected);

    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ChatListLumenoView* list = nullptr;
    ChatThreadCardView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        list = visibleIn<ChatListLumenoView>(main->window());
        card = nullptr;
        for (ChatThreadCardView* shown : list ? list->cards() : QList<ChatThreadCardView*>()) {
            card = shown->chatData().origID == thread && shown->isVisible() ? shown : card;
        }
        return card != nullptr;
    })) << "the list shows no card for the thread";
    const int widths[] = { 1280, 760 };
    for (const int width : widths) {
        SCOPED_TRACE(width);
        main->window()->resize(width, 800);
        corvane::test::view_checks::letTheLoopRun(100);
        ASSERT_TRUE(processEventsUntil([&] {
            card = nullptr;
            for (ChatThreadCardView* shown : list->cards()) {
                card = shown->chatData().origID == thread && shown->isVisible() ? shown : card;
            }
            return card != nullptr;
        }));
        auto* title = card->findChild<QLabel*>(QStringLiteral("title"));
        ASSERT_NE(title, nullptr);
        const QString shown = title->text();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(title->fontMetrics().horizontalAdvance(shown), title->contentsRect().width()) << shown.toStdString();
        EXPECT_LE(title->mapTo(card, QPoint(title->width(), 0)).x(), card->width());
        EXPECT_EQ(title->accessibleName(), expected) << "a screen reader reads the whole title";
        if (width < 1000) {
            EXPECT_LT(shown.size(), expected.size()) << "the narrow card shows the whole title";
        } else {
            EXPECT_EQ(shown, expected);
        }
        corvane::test::view_checks::checkedShot(main->window(),
            corvane::test::view_checks::artifactPath(QStringLiteral("thread-card-long-title-%1.png").arg(width)));
    }
}

// With redaction on, the assistant's own sentence that it indexes into a brain named like a town
// reaches the model asked for the next steps with the brain's name as the assistant wrote it; the
// names the file holds never leave with it.
TEST_F(GeneralChatModelTest, TheNextStepsAfterAddingFilesAreAskedWithTheBrainNamedAsTheAssistantSaidIt)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    shell->delegate().environment().redactionSettings->setEnabled(true);
    main_window_steps::createBrain(main, shell->delegate().brains(), QStringLiteral("Penzance"));
    if (HasFatalFailure()) {
        return;
    }
    const QString path = writeHomeFile(
        QStringLiteral("crew-notes.md"), "# Crew\n\nMargaret Holloway keeps the lamp of the northern light.\n");
    addFromGeneralChat({ path }, QStringLiteral("Penzance"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    ASSERT_TRUE(reply.responseText.contains(QStringLiteral("**Penzance**"))) << reply.responseText.toStdString();
    QByteArray asked;
    ASSERT_TRUE(processEventsUntil([&] {
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            if (request.body.contains("The assistant just replied")) {
                asked = request.body;
            }
        }
        return !asked.isEmpty();
    })) << "the next steps are asked of the chat model";
    EXPECT_TRUE(asked.contains("into **Penzance**")) << asked.toStdString();
    EXPECT_FALSE(asked.contains("Margaret Holloway")) << asked.toStdString();
    for (const test::RecordedRequest& request : server.requests()) {
        EXPECT_FALSE(request.body.contains(home.path().toUtf8()))
            << "no local path leaves: " << request.body.toStdString();
    }
}

// With redaction on, the general chat's assistant creates a brain named after a client in a
// conversation under way; the next question's requests carry the assistant's sentence with the
// brain's name as the assistant wrote it, while the person the question names leaves as a
// placeholder.
TEST_F(GeneralChatModelTest, TheAssistantsSentenceAboutABrainItCreatedGoesBackWithTheBrainNamedAsItWasWritten)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    shell->delegate().environment().redactionSettings->setEnabled(true);
    send(QStringLiteral("create a brain called Margaret Holloway"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow created = lastTurn();
    ASSERT_TRUE(created.responseText.startsWith(QStringLiteral("Created **Margaret Holloway**")))
        << created.responseText.toStdString();
    const qsizetype before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    send(QStringLiteral("Draft a note to Tobias Lindqvist about the fog survey."));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    int carried = 0;
    for (qsizetype i = before; i < qsizetype(sent.size()); ++i) {
        const QByteArray& body = sent[std::size_t(i)].body;
        EXPECT_FALSE(body.contains("Lindqvist")) << body.toStdString();
        if (body.contains("you'll find it in the sidebar")) {
            ++carried;
            EXPECT_TRUE(body.contains("Created **Margaret Holloway**")) << body.toStdString();
        }
    }
    EXPECT_GE(carried, 1) << "the question goes with the conversation before it";
}

// A question naming a person beside a placeholder-shaped word of the user's own: the person leaves
// under a number the word does not hold, and the answer gives both back as the user wrote them.
TEST_F(GeneralChatModelTest, APlaceholderShapedWordTheUserWroteStaysTheirsBesideTheNameRedacted)
{
    // The model repeats the question it was sent.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.value("stream", false)) {
            return test::ScriptedResponse::chatCompletion("[]");
        }
        std::string asked;
        const nlohmann::json& content = body.at("messages").back().at("content");
        if (content.is_string()) {
            asked = content.get<std::string>();
        } else {
            for (const nlohmann::json& part : content) {
                asked += part.value("text", std::string());
            }
        }
        nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", "You asked: " + asked } } } } } } };
        return test::ScriptedResponse::eventStream(
            { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
    });
    launch();
    if (HasFatalFailure()) {
        return;
    }
    shell->delegate().environment().redactionSettings->setEnabled(true);
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    send(QStringLiteral("What should I tell Margaret Holloway about the PERSON_1 label on the form?"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    EXPECT_TRUE(reply.responseText.contains(
        QStringLiteral("What should I tell Margaret Holloway about the PERSON_1 label on the form?")))
        << reply.responseText.toStdString();
    bool answered = false;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        EXPECT_FALSE(request.body.contains("Margaret Holloway")) << request.body.toStdString();
        answered = answered || request.body.contains("about the PERSON_1 label");
    }
    EXPECT_TRUE(answered) << "the user's own word leaves as they wrote it";
}

// A brain's question naming a person beside a placeholder-shaped word of the user's own finds the
// passage about that person, as a short question does; the search's helper request numbers the
// person as the answer request does and names the brain as the program wrote it.
TEST_F(GeneralChatModelTest, ABrainQuestionBesideAPlaceholderShapedWordFindsItsPassage)
{
    // The answer model says "Noted."; the search's analysis offers the question, as it was sent,
    // as its one other query, as a model does; other helper requests get an empty list.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.value("stream", false)) {
            const std::string sent = body.is_object() ? body.at("messages").back().value("content", std::string()) : "";
            const size_t at = sent.find("USER QUERY: ");
            if (at == std::string::npos) {
                return test::ScriptedResponse::chatCompletion("[]");
            }
            const std::string query = sent.substr(at + 12, sent.find('\n', at) - at - 12);
            const nlohmann::json analysis
                = { { "queryType", "factual" }, { "expandedQueries", { query + " notes" } }, { "confidence", 0.9 } };
            return test::ScriptedResponse::chatCompletion(analysis.dump());
        }
        nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", "Noted." } } } } } } };
        return test::ScriptedResponse::eventStream(
            { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    shell->delegate().environment().redactionSettings->setEnabled(true);
    ASSERT_NO_FATAL_FAILURE(
        main_window_steps::createBrain(main, shell->delegate().brains(), QStringLiteral("Penzance")));
    const QString path = writeHomeFile(
        QStringLiteral("crew-notes.md"), "# Crew\n\nMargaret Holloway keeps the lamp of the northern light.\n");
    ASSERT_NO_FATAL_FAILURE(addFromGeneralChat({ path }, QStringLiteral("Penzance")));
    ASSERT_TRUE(processEventsUntil([&] { return lastText().contains(QStringLiteral("finished indexing")); }))
        << lastText().toStdString();
    ASSERT_NO_FATAL_FAILURE(main_window_steps::clickOnlyBrainRow(main));
    ASSERT_TRUE(processEventsUntil([&] {
        return shell->delegate().chatSession().session().selectedBrain == QStringLiteral("Penzance")
            && visibleIn<ChatInputView>(main->window()) != nullptr;
    }));
    corvane::test::view_checks::letTheLoopRun(300);

    // Each question, and where the person's placeholder stands in it.
    const std::vector<std::pair<QString, QString>> questions {
        { QStringLiteral("What does Margaret Holloway keep? My note says PERSON_1 and mail me at "
                         "margaret.holloway@example.org"),
            QStringLiteral("What does (PERSON_\\d+) keep") },
        { QStringLiteral("Who is Margaret Holloway?"), QStringLiteral("Who is (PERSON_\\d+)") },
    };
    for (const auto& [question, where] : questions) {
        SCOPED_TRACE(question.toStdString());
        const size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
        ASSERT_NO_FATAL_FAILURE(send(question));
        EXPECT_EQ(lastTurn().responseText, QStringLiteral("Noted."));
        const std::vector<test::RecordedRequest> sent
            = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        QString answer;
        QString analysis;
        for (auto request = sent.begin() + qsizetype(before); request != sent.end(); ++request) {
            const nlohmann::json body = nlohmann::json::parse(request->body.toStdString(), nullptr, false);
            if (body.is_object() && body.value("stream", false)) {
                answer = QString::fromUtf8(request->body);
            } else if (request->body.contains("Analyze this search query")) {
                analysis = QString::fromUtf8(request->body);
            }
            EXPECT_FALSE(request->body.contains("Margaret Holloway")) << request->body.toStdString();
        }
        EXPECT_TRUE(answer.contains(QStringLiteral("keeps the lamp of the northern light")))
            << "the answer was asked without the passage: " << answer.toStdString();
        ASSERT_FALSE(analysis.isEmpty()) << "the search asked no analysis";
        EXPECT_TRUE(analysis.contains(QStringLiteral(R"(knowledge base named: \"Penzance\")")))
            << analysis.toStdString();
        const QRegularExpression person(where);
        QString answered;
        for (const QRegularExpressionMatch& found : person.globalMatch(answer)) {
            answered = found.captured(1);
        }
        const QRegularExpressionMatch analysed = person.match(analysis);
        ASSERT_TRUE(analysed.hasMatch()) << analysis.toStdString();
        EXPECT_FALSE(answered.isEmpty()) << answer.toStdString();
        EXPECT_EQ(analysed.captured(1), answered) << "the search numbered the person afresh";
    }
}

// Nobody chose a speech model on a fresh home: a recording added to a brain is transcribed by the
// model installed with the program, which the speech settings show as chosen.
TEST_F(GeneralChatModelTest, ARecordingAddedOnAFreshHomeIsTranscribedByTheModelInstalledWithTheProgram)
{
    auto transcriber = std::make_shared<ScriptedSpeechTranscriber>([](const QString&) {
        return Transcript { QStringLiteral("The ferry leaves the northern pier at noon."), {} };
    });
    doubles.services.speech = transcriber;
    launch();
    if (HasFatalFailure()) {
        return;
    }
    main_window_steps::createBrain(main, shell->delegate().brains(), QStringLiteral("Harbour"));
    if (HasFatalFailure()) {
        return;
    }
    addFromGeneralChat(
        { writeHomeFile(QStringLiteral("standup.wav"), QByteArray(64, '\0')) }, QStringLiteral("Harbour"));
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(processEventsUntil([&] {
        return lastText().contains(QStringLiteral("**Harbour** finished indexing"));
    })) << lastText().toStdString();
    EXPECT_TRUE(lastText().contains(QStringLiteral("1 file indexed"))) << lastText().toStdString();
    EXPECT_EQ(transcriber->calls(), 1) << "the recording was heard";
}

// The chat's requests are redacted, so the chat hears a dropped recording and reads a dropped picture's text before its
// first request, to know the people they name; the action that adds them to a brain takes those texts, so each
// recogniser runs once, not twice.
TEST_F(GeneralChatModelTest, ARecordingAndAPictureAddedFromTheChatAreEachRecognisedOnceForTheChatAndTheBrain)
{
    auto transcriber = std::make_shared<ScriptedSpeechTranscriber>([](const QString&) {
        return Transcript { QStringLiteral("Standup: Dana Whitcombe takes the northern pier at noon."), {} };
    });
    auto recognizer = std::make_shared<ScriptedRecognizer>([](const QImage&) {
        RecognizedText text;
        text.lines = { QStringLiteral("Tide table for the northern pier") };
        return text;
    });
    doubles.services.speech = transcriber;
    doubles.services.textRecognizer = recognizer;
    ASSERT_NO_FATAL_FAILURE(launch());
    shell->delegate().environment().redactionSettings->setEnabled(true);
    ASSERT_NO_FATAL_FAILURE(
        main_window_steps::createBrain(main, shell->delegate().brains(), QStringLiteral("Harbour")));
    QImage page(120, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QString picture = writeHomeFile(QStringLiteral("tides.png"), QByteArray());
    ASSERT_TRUE(page.save(picture, "PNG"));
    ASSERT_NO_FATAL_FAILURE(addFromGeneralChat(
        { writeHomeFile(QStringLiteral("standup.wav"), QByteArray(64, '\0')), picture }, QStringLiteral("Harbour")));
    ASSERT_TRUE(processEventsUntil([&] {
        return lastText().contains(QStringLiteral("**Harbour** finished indexing"));
    })) << lastText().toStdString();
    EXPECT_TRUE(lastText().contains(QStringLiteral("2 files indexed"))) << lastText().toStdString();
    EXPECT_EQ(transcriber->calls(), 1) << "the chat's transcript was not the brain's";
    EXPECT_EQ(recognizer->calls(), 1) << "the chat's reading of the picture was not the brain's";
}

// A scanned contract (its page a picture, no text of its own) dropped on the redacted chat is read for the turn's
// first request by text recognition; the action that adds it to a brain takes that text instead of recognising the page
// again.
TEST_F(GeneralChatModelTest, AScannedPdfAddedFromTheChatIsRecognisedOnceForTheChatAndTheBrain)
{
    auto recognizer = std::make_shared<ScriptedRecognizer>([](const QImage&) {
        RecognizedText text;
        text.lines = { QStringLiteral("Berth lease: Dana Whitcombe takes the northern pier from March.") };
        return text;
    });
    doubles.services.textRecognizer = recognizer;
    ASSERT_NO_FATAL_FAILURE(launch());
    shell->delegate().environment().redactionSettings->setEnabled(true);
    ASSERT_NO_FATAL_FAILURE(
        main_window_steps::createBrain(main, shell->delegate().brains(), QStringLiteral("Harbour")));
    QFile scan(QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/scanned.pdf"));
    ASSERT_TRUE(scan.open(QIODevice::ReadOnly));
    const QString lease = writeHomeFile(QStringLiteral("berth-lease.pdf"), scan.readAll());
    ASSERT_NO_FATAL_FAILURE(addFromGeneralChat({ lease }, QStringLiteral("Harbour")));
    ASSERT_TRUE(processEventsUntil([&] {
        return lastText().contains(QStringLiteral("**Harbour** finished indexing"));
    })) << lastText().toStdString();
    EXPECT_TRUE(lastText().contains(QStringLiteral("1 file indexed"))) << lastText().toStdString();
    EXPECT_EQ(recognizer->calls(), 1) << "the chat's reading of the scan was not the brain's";
}

/// Half a second of a quiet tone as a WAVE file: mono, 16 kHz, 16-bit samples.
QByteArray shortRecording()
{
    const quint32 samples = 8000;
    QByteArray wave;
    const auto put32 = [&wave](quint32 value) {
        for (int shift = 0; shift < 32; shift += 8) {
            wave.append(char((value >> shift) & 0xff));
        }
    };
    const auto put16 = [&wave](quint16 value) {
        wave.append(char(value & 0xff));
        wave.append(char(value >> 8));
    };
    wave.append("RIFF");
    put32(36 + samples * 2);
    wave.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(16000);
    put32(32000);
    put16(2);
    put16(16);
    wave.append("data");
    put32(samples * 2);
    for (quint32 i = 0; i < samples; ++i) {
        put16(quint16(qint16(1000 * std::sin(double(i) * 0.2))));
    }
    return wave;
}

// The user chose German for audio in the speech settings, a language speech recognition here does
// not understand: a recording added to a brain is refused in its words, not indexed as the English
// words it would otherwise be heard as.
TEST_F(GeneralChatModelTest, ARecordingInAChosenLanguageRecognitionLacksIsRefusedInsteadOfIndexed)
{
    auto recognizer
        = std::make_shared<ScriptedSpeechRecognizer>([](std::span<const float>, const QString&) -> Result<QString> {
              return QStringLiteral("oh to talk for that reason the cosmic is on the site");
          });
    doubles.services.speech = std::make_shared<RecognizingTranscriber>(doubles.services.audioDecoder, recognizer);
    launch();
    if (HasFatalFailure()) {
        return;
    }
    shell->delegate().environment().defaults->setValue(
        QStringLiteral("previousSelectedAudioLanguage"), QStringLiteral("German"));
    main_window_steps::createBrain(main, shell->delegate().brains(), QStringLiteral("Harbour"));
    if (HasFatalFailure()) {
        return;
    }
    addFromGeneralChat({ writeHomeFile(QStringLiteral("wetter.wav"), shortRecording()) }, QStringLiteral("Harbour"));
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(processEventsUntil([&] {
        return lastText().contains(QStringLiteral("**Harbour** finished indexing"));
    })) << lastText().toStdString();
    EXPECT_FALSE(lastText().contains(QStringLiteral("1 file indexed"))) << lastText().toStdString();
    EXPECT_TRUE(recognizer->languagesAsked().isEmpty()) << "the recording was heard only to be refused";
    const Result<QList<BrainFiles>> rows = shell->delegate().stores().main().viewContext().fetch<BrainFiles>();
    ASSERT_TRUE(rows);
    const auto recording = std::find_if(rows->begin(), rows->end(),
        [](const BrainFiles& row) { return row.path.value_or(QString()).endsWith(QStringLiteral("/wetter.wav")); });
    ASSERT_NE(recording, rows->end());
    EXPECT_NE(recording->isLoaded, brainfile::indexed);
    EXPECT_EQ(recording->error.value_or(QString()),
        QStringLiteral("Speech recognition here understands en only; the language \"de\" is not available."));
}

// The agent searches a brain whose file lies in the user's home and chooses its next step: what
// it tells the model of the files the search read names each by its file name, never by the
// folders of this computer.
TEST_F(GeneralChatModelTest, TheAgentsNextStepNamesTheFilesItSearchedByTheirNamesOnly)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false)) {
            nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", "The ferry leaves at noon." } } } } } } };
            return test::ScriptedResponse::eventStream(
                { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
        }
        const std::string last = body.is_object() ? body.at("messages").back().dump() : std::string();
        std::string content = "[]";
        if (request.body.contains("needsAgenticMode")) {
            content = R"({"needsAgenticMode": true, "reasoning": "the brain's files"})";
        } else if (request.body.contains("You are a parameter generator")) {
            content = R"({"query": "ferry pier noon"})";
        } else if (request.body.contains("Select the most appropriate tool")) {
            content = last.find("Previous actions") == std::string::npos
                ? R"({"thought": "search", "tool": "BrainSearch", "needsFinalAnswer": false})"
                : R"({"thought": "enough", "tool": "none", "needsFinalAnswer": true})";
        }
        return test::ScriptedResponse::chatCompletion(content);
    });
    launch();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(
        main_window_steps::openNewBrain(main, shell->delegate().brains(), QStringLiteral("Harbour")));
    const QString path = writeHomeFile(QStringLiteral("Documents/Harbour notes/ferries.md"),
        "# Ferries\n\nThe ferry leaves the northern pier at noon every day.\n");
    const QString folder = QFileInfo(path).path();
    addFromGeneralChat({ path }, QStringLiteral("Harbour"));
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(processEventsUntil([&] { return lastText().contains(QStringLiteral("1 file indexed")); }))
        << lastText().toStdString();

    // The brain's own chat, with the agent on.
    ASSERT_NO_FATAL_FAILURE(main_window_steps::clickOnlyBrainRow(main));
    ASSERT_TRUE(
        processEventsUntil([&] { return shell->delegate().chatSession().session().selectedBrainId.has_value(); }));
    // A new chat of the brain's, as its header's button opens it.
    QAbstractButton* newChat = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        newChat = main->window()->findChild<QAbstractButton*>(QStringLiteral("newChatButton"));
        return newChat && newChat->isVisible();
    }));
    QTest::mouseClick(newChat, Qt::LeftButton);
    test::view_checks::letTheLoopRun(300);
    ChatInputView* composer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (composer = visibleIn<ChatInputView>(main->window())); }));
    if (!composer->model().agenticChatMode.get()) {
        QTest::mouseClick(composer->toolbar()->agentToggle(), Qt::LeftButton);
    }
    ASSERT_TRUE(processEventsUntil([&] { return composer->model().agenticChatMode.get(); }));
    const std::size_t before = server.requests().size();
    send(QStringLiteral("When does the ferry leave?"));
    if (HasFatalFailure()) {
        return;
    }
    const chat::MessageRow reply = lastTurn();
    EXPECT_TRUE(reply.isAgenticMode);
    bool told = false;
    const std::vector<test::RecordedRequest> requests = server.requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
        EXPECT_FALSE(requests[i].body.contains(folder.toUtf8())) << requests[i].body.toStdString();
        told = told || (requests[i].body.contains("Previous actions") && requests[i].body.contains("ferries.md"));
    }
    EXPECT_TRUE(told) << "the next step is chosen knowing the file the search read";
}

// The user's own server is often typed with its API's version ("…/v1"), as the chat and the
// embeddings accept it. A brain indexed on that server opens without a banner saying the server is
// unreachable: its check asks the server's model list where the server keeps it.
TEST_F(GeneralChatModelTest, ABrainIndexedOnTheUsersServerTypedWithItsVersionOpensWithoutAnUnreachableBanner)
{
    launch(server.baseUrl().toString() + QStringLiteral("/v1"));
    if (HasFatalFailure()) {
        return;
    }
    BrainViewModel* brains = shell->delegate().brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = QStringLiteral("Harbour Vectors");
    draft.provider = aiProvider::rawValue(AIProviderEnum::lmStudio);
    draft.model = QStringLiteral("own-model");
    ASSERT_TRUE(brains->saveBrain(draft).ok());

    SidebarItemView* row = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (SidebarItemView* shown : main->sidebar()->brainRows()) {
            row = shown->isVisible() && shown->content().title == draft.name ? shown : row;
        }
        return row != nullptr;
    })) << "the sidebar shows no row for the brain";
    QTest::mouseClick(row, Qt::LeftButton);
    ChatListLumenoView* screen = nullptr;
    const QString verdict = QStringLiteral("embeddingStatusCode_") + aiProvider::rawValue(AIProviderEnum::lmStudio);
    ASSERT_TRUE(processEventsUntil([&] {
        screen = visibleIn<ChatListLumenoView>(main->window());
        return screen && shell->delegate().environment().defaults->contains(verdict);
    })) << "the brain's screen never checked its indexing model's server";
    // The check's answer reaches the banner with the events its verdict came with.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(screen->embeddingBanner()->isVisible()) << screen->embeddingBanner()->message().toStdString();
    EXPECT_EQ(shell->delegate().environment().defaults->intValue(verdict), 200);
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/v1/v1/models")).empty());
}

// A user who set up only their own server opens "Create Brain" from the general chat. The new brain
// in hand is searched by its words alone until an embedding model is chosen, so the chat behind the
// sheet shows no banner about a provider's key: it once said "OpenAI API key not found".
TEST_F(GeneralChatModelTest, TheChatBehindANewBrainsSheetShowsNoBannerAboutAProviderNeverChosen)
{
    greetInGeneralChat();
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(lastTurn().responseText, answer);
    ChatGPTContentView* thread = visibleIn<ChatGPTContentView>(main->window());
    ASSERT_NE(thread, nullptr);
    ReadinessBanner* banner = thread->banners().at(2);
    ASSERT_FALSE(banner->isVisible()) << banner->message().toStdString();

    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain")), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        return (sheet = program_over_home::findVisibleAnywhere<BrainSettingsLumenoView>())
            && shell->delegate().brains()->newlyAddedBrain.get();
    }));
    // The checks the new brain in hand starts answer from this computer (no key is saved).
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(banner->isVisible()) << banner->message().toStdString();
    EXPECT_EQ(banner->message(), QString());
}

} // namespace corvane::ui::general_chat_model_test
