// The agent's support tool in the program as main() composes it: with the support service out of
// reach, the agent is handed the articles of the help list that ships with the program.
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "assistant/AssistantTraceLog.h"
#include "chat/ViewModel.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "support/AsyncTestSupport.h"
#include "support/MachineOverHome.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace corvane::agent_support_offline_test {

using async_test::processEventsUntil;

/// An agent that asks the support tool once about the palette, then answers (on the text road, once
/// the tool's observation is back).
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

class AgentSupportOfflineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serveSupportAgent(server);
        AppEnvironment environment = AppEnvironment::compose(
            test::machineOverHome(home, makeTestPlatformServices().services, server.baseUrl()));
        environment.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        ASSERT_TRUE(async_test::awaitResult(
            connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
                aiProvider::rawValue(AIProviderEnum::lmStudio))));
        FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
        for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }) {
            models.saveSelection(local, feature);
        }
        defaults = environment.defaults;
        delegate = std::make_unique<AppDelegate>(std::move(environment));
        QSignalSpy launched(delegate.get(), &AppDelegate::launchJobsFinished);
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
        delegate->chatSession().onTapModelSettings(local);
    }

    // Sends `question` as the composer does and waits for the whole answer.
    void ask(const QString& question, bool agentic)
    {
        chat::ViewModel& session = delegate->chatSession();
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send(question, {}, {}, false, agentic, {}));
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().responseText.isEmpty();
        }));
    }

    const ModelPreference local { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") };
    QTemporaryDir home;
    test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<AppDelegate> delegate;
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

// The same agent on a cloud service without native tool calling, with the user's words redacted:
// the support tool's observation goes back to the model in the next step's prompt and in the final
// answer's, and there its words are the program's (its sentences, the articles and addresses it
// ships with), which leave as written.
TEST(AgentSupportRedactionTest, TheSupportToolsOwnWordsLeaveAsWrittenWhileTheUsersAreRedacted)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    serveSupportAgent(server);
    AppEnvironment::Machine machine
        = test::machineOverHome(home, makeTestPlatformServices().services, server.baseUrl());
    machine.chatEndpoints = { { AIProviderEnum::groq, server.url(QStringLiteral("/v1/chat/completions")) } };
    AppEnvironment environment = AppEnvironment::compose(std::move(machine));
    environment.defaults->setValue(
        QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("gsk-saved") }, QStringLiteral("Groq"))));
    const ModelPreference groq { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") };
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }) {
        models.saveSelection(groq, feature);
    }
    AppDelegate delegate(std::move(environment));
    QSignalSpy launched(&delegate, &AppDelegate::launchJobsFinished);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    chat::ViewModel& session = delegate.chatSession();
    session.onTapModelSettings(groq);

    QCoro::waitFor(session.send(QStringLiteral("Margaret Holloway asks: how do I use the command palette in Corvane?"),
        {}, {}, false, true, {}));
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && !session.messages().last().responseText.isEmpty();
    }));

    const QString sent = sentMessages(server);
    const QString observation
        = QStringLiteral("Corvane Support: Here are relevant help articles:\n"
                         "- Using the Command Palette: https://support.corvane.app/articles/command-palette");
    EXPECT_TRUE(sent.contains(observation)) << sent.right(3000).toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("Visit these links for detailed instructions when you're online.")));
    EXPECT_FALSE(sent.contains(QStringLiteral("URL_"))) << "the program's addresses are not the user's";
    EXPECT_FALSE(sent.contains(QStringLiteral("Margaret Holloway"))) << "the user's words are still redacted";
}

} // namespace corvane::agent_support_offline_test
