// The agent's support tool in the program as main() composes it: with the support service out of
// reach, the agent is handed the articles of the help list that ships with the program.
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/provider/ProviderTimeouts.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "assistant/AssistantTraceLog.h"
#include "chat/ViewModel.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>

#include <nlohmann/json.hpp>

namespace corvane::agent_support_offline_test {

using async_test::processEventsUntil;

/// An agent that asks the support tool once about the palette (natively where the request declares
/// tools), then answers (on the text road, once the tool's observation is back).
void serveSupportAgent(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"},)"
                                     R"({"id":"llama-3.3-70b","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false)) {
            const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", "See the palette article." } } } } } } };
            return test::ScriptedResponse::eventStream(
                { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
        }
        if (request.body.contains("needsAgenticMode")) {
            // Only the question about the program needs the agent.
            return test::ScriptedResponse::chatCompletion(request.body.contains("command palette")
                    ? R"({"needsAgenticMode": true, "reasoning": "the app"})"
                    : R"({"needsAgenticMode": false, "reasoning": "a plain question"})");
        }
        if (body.is_object() && body.contains("tools")) {
            // The native road: the model calls the support tool.
            const nlohmann::json call = { { "id", "call_1" }, { "type", "function" },
                { "function",
                    { { "name", "SupportChat" },
                        { "arguments", R"({"question": "How do I use the command palette in Corvane?"})" } } } };
            const nlohmann::json reply = { { "choices",
                { { { "index", 0 }, { "finish_reason", "tool_calls" },
                    { "message",
                        { { "role", "assistant" }, { "content", nullptr }, { "tool_calls", { call } } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        if (request.body.contains("Generate JSON parameters for the SupportChat")) {
            return test::ScriptedResponse::chatCompletion(
                R"({"question": "How do I use the command palette in Corvane?"})");
        }
        if (request.body.contains("Tool: SupportChat") || request.body.contains("relevant help articles")) {
            return test::ScriptedResponse::chatCompletion(
                R"({"thought": "enough", "tool": "none", "needsFinalAnswer": true})");
        }
        return test::ScriptedResponse::chatCompletion(
            R"({"thought": "ask support", "tool": "SupportChat", "needsFinalAnswer": false})");
    });
}

/// The program as main() composes it, its AI services served here, talking to one chat service.
class SupportAgentProgram : public ::testing::Test
{
protected:
    /// Saves `connection` for `model`'s service, which answers at the server's chat address when
    /// `service` is given, makes it the chat's and the utility model, and launches the program.
    /// `settings` are written before the program is composed, as an earlier run would have left them.
    void launch(const ModelPreference& model, ProviderMeta connection, std::optional<AIProviderEnum> service = {},
        const std::function<void(UserDefaults&)>& settings = {})
    {
        AppEnvironment::Machine machine
            = test::machineOverHome(home, makeTestPlatformServices().services, server.baseUrl());
        if (settings) {
            settings(*machine.defaults);
        }
        if (service) {
            machine.chatEndpoints[*service] = server.url(QStringLiteral("/v1/chat/completions"));
        }
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        environment.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        ASSERT_TRUE(async_test::awaitResult(connections.saveSelection(std::move(connection), model.provider)));
        FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
        for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }) {
            models.saveSelection(model, feature);
        }
        defaults = environment.defaults;
        delegate = std::make_unique<AppDelegate>(std::move(environment));
        QSignalSpy launched(delegate.get(), &AppDelegate::launchJobsFinished);
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
        delegate->chatSession().onTapModelSettings(model);
    }

    // Sends `question` as the composer does and waits for the whole answer.
    void ask(const QString& question, bool agentic)
    {
        chat::ViewModel& session = delegate->chatSession();
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send({ .text = question, .agentic = agentic }));
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().responseText.isEmpty();
        }));
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<AppDelegate> delegate;
};

class AgentSupportOfflineTest : public SupportAgentProgram
{
protected:
    void SetUp() override
    {
        serveSupportAgent(server);
        launch(ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") },
            ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") });
    }
};

TEST_F(AgentSupportOfflineTest, WithoutTheSupportServiceTheAgentGetsTheMatchingHelpArticles)
{
    ask(QStringLiteral("How do I use the command palette in Corvane?"), true);
    QString sent;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        sent += QString::fromUtf8(request.body);
    }
    EXPECT_TRUE(sent.contains(QStringLiteral("Support: Here are relevant help articles:")))
        << sent.right(3000).toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("Using the Command Palette")));
    EXPECT_FALSE(sent.contains(QStringLiteral("couldn't load help articles offline")));
}

// With the developer trace on, the agent's turn and the plain model's turn each leave one line
// that names the station that answered it, and no words of the user or the reply.
TEST_F(AgentSupportOfflineTest, TheTraceNamesTheStationOfEveryTurn)
{
    const QString path = assistant::AssistantTraceLog::defaultFilePath();
    QFile::remove(path);
    defaults->setValue(QStringLiteral("AssistantTraceLogEnabled"), true);
    ask(QStringLiteral("How do I use the command palette in Corvane?"), true);
    ask(QStringLiteral("What is two plus two?"), false);
    QStringList stations;
    ASSERT_TRUE(processEventsUntil([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        stations.clear();
        for (const QByteArray& line : file.readAll().split('\n')) {
            const nlohmann::json record = nlohmann::json::parse(line.toStdString(), nullptr, false);
            if (record.is_object()) {
                stations << QString::fromStdString(record.value("station", std::string()));
            }
        }
        return stations.size() >= 2;
    }));
    EXPECT_EQ(stations, (QStringList { QStringLiteral("agentic"), QStringLiteral("llm") }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("two plus two")) << "the user's words never reach the trace";
    QFile::remove(path);
}

/// The program on a cloud chat service served here, with the developer trace switched on.
class TracedCloudChatTest : public SupportAgentProgram
{
protected:
    void SetUp() override
    {
        serveSupportAgent(server);
        SupportAgentProgram::launch(ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") },
            ProviderMeta { QString(), QStringLiteral("key-saved") }, AIProviderEnum::openAI);
        QFile::remove(path);
        defaults->setValue(QStringLiteral("AssistantTraceLogEnabled"), true);
    }
    void TearDown() override { QFile::remove(path); }

    const QString path = assistant::AssistantTraceLog::defaultFilePath();
};

// A message the sorter was never asked about (no word of the program's in it) is answered by the
// model; its line says so, under the row the model answered, in the one trace file.
TEST_F(TracedCloudChatTest, TheLineOfATurnTheSorterSkippedSaysWhy)
{
    ask(QStringLiteral("What is two plus two?"), false);
    nlohmann::json record;
    ASSERT_TRUE(processEventsUntil([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
        record = nlohmann::json::parse(lines.last().toStdString(), nullptr, false);
        return lines.size() == 1 && record.is_object();
    }));
    EXPECT_EQ(record.value("station", std::string()), "llm") << record.dump();
    EXPECT_EQ(record.value("radar", std::string()), "skipped-gate") << record.dump();
    const QUuid thread = delegate->chatSession().currentUUID().value_or(QUuid());
    EXPECT_EQ(
        QString::fromStdString(record.value("thread", std::string())), thread.toString(QUuid::WithoutBraces).toUpper());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("two plus two")) << "the user's words never reach the trace";
}

/// Every message text of every chat request the server received.
QString sentMessages(const test::ScriptedServer& server)
{
    QString sent;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.contains("messages")) {
            continue;
        }
        for (const nlohmann::json& message : body["messages"]) {
            if (message.contains("content") && message["content"].is_string()) {
                sent += QString::fromStdString(message["content"].get<std::string>()) + u'\n';
            }
        }
    }
    return sent;
}

/// The program on one cloud chat service served here, with redaction on as it is by default.
class AgentSupportRedactionTest : public SupportAgentProgram
{
protected:
    void launch(AIProviderEnum service, const ModelPreference& model)
    {
        SupportAgentProgram::launch(model, ProviderMeta { QString(), QStringLiteral("key-saved") }, service);
    }

    const QString observation
        = QStringLiteral("Corvane Support: Here are relevant help articles:\n"
                         "- Using the Command Palette: https://support.corvane.app/articles/command-palette");
};

// On a service without native tool calling the support tool's observation goes back to the model
// in the next step's prompt and in the final answer's, and there its words are the program's (its
// sentences, the articles and addresses it ships with), which leave as written.
TEST_F(AgentSupportRedactionTest, TheSupportToolsOwnWordsLeaveAsWrittenWhileTheUsersAreRedacted)
{
    serveSupportAgent(server);
    launch(AIProviderEnum::groq, ModelPreference { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") });

    ask(QStringLiteral("Margaret Holloway asks: how do I use the command palette in Corvane?"), true);

    const QString sent = sentMessages(server);
    EXPECT_TRUE(sent.contains(observation)) << sent.right(3000).toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("Visit these links for detailed instructions when you're online.")));
    EXPECT_FALSE(sent.contains(QStringLiteral("URL_"))) << "the program's addresses are not the user's";
    EXPECT_FALSE(sent.contains(QStringLiteral("Margaret Holloway"))) << "the user's words are still redacted";
}

// With native tool calling the support tool's answer is the turn's answer as it came; when the
// conversation goes on, that answer goes back to the model with the program's words as written.
TEST_F(AgentSupportRedactionTest, ASupportAnswerGoesBackToTheModelWithTheProgramsWordsAsWritten)
{
    serveSupportAgent(server);
    launch(AIProviderEnum::openAI, ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") });

    ask(QStringLiteral("How do I use the command palette in Corvane?"), true);
    ASSERT_TRUE(delegate->chatSession().messages().last().responseText.contains(observation))
        << delegate->chatSession().messages().last().responseText.toStdString();
    const std::size_t before = server.requests().size();
    ask(QStringLiteral("Thanks. What is two plus two?"), false);

    QString later;
    const auto requests = server.requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
        later += QString::fromUtf8(requests[i].body);
    }
    EXPECT_TRUE(later.contains(QStringLiteral("https://support.corvane.app/articles/command-palette")))
        << later.right(3000).toStdString();
    EXPECT_FALSE(later.contains(QStringLiteral("URL_"))) << "the program's addresses are not the user's";
}

/// A chat service that sends its headers and then nothing more, for far longer than any limit here.
class SilentServiceTest : public SupportAgentProgram
{
protected:
    void SetUp() override
    {
        server.on("GET", QStringLiteral("/v1/models"),
            test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
        test::ScriptedResponse silent;
        silent.headers = { { "Content-Type", "application/json" }, { "Content-Length", "500" } };
        silent.chunks = { { " ", std::chrono::milliseconds(0) }, { "{}", std::chrono::seconds(120) } };
        server.on("POST", QStringLiteral("/v1/chat/completions"), silent);
        launch(ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") },
            ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") }, std::nullopt,
            [](UserDefaults& settings) {
                settings.setValue(ProviderTimeouts::requestKey, 1);
                settings.setValue(ProviderTimeouts::generationKey, 2);
            });
    }
};

// The question's classification is a whole send of a long generation: it waits the generation
// limit the settings give (not the shorter request limit), and a service that said nothing for all
// of it ends the turn there, naming the server and the wait, rather than the turn sending its next
// request to wait as long again.
TEST_F(SilentServiceTest, AServiceSilentThroughTheGenerationLimitEndsTheTurnAfterOneWait)
{
    chat::ViewModel& session = delegate->chatSession();
    QCoro::waitFor(session.send({ .text = QStringLiteral("What is the capital of France?") }));
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && session.messages().last().responseError.has_value();
    }));
    EXPECT_EQ(session.messages().last().responseError,
        QStringLiteral("%1:%2 did not answer for 2 seconds, so the answer was ended. Try again later, or choose "
                       "another model.")
            .arg(server.baseUrl().host())
            .arg(server.baseUrl().port()));
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(sent.size(), 1u) << "no second wait on a silent service";
    EXPECT_TRUE(sent[0].body.contains("query complexity analyzer")) << "the classification asks first";
}

} // namespace corvane::agent_support_offline_test
