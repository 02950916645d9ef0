// The agent's support tool in the program as main() composes it: with the support service out of
// reach, the agent is handed the articles of the help list that ships with the program.
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "chat/ViewModel.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "support/AsyncTestSupport.h"
#include "support/MachineOverHome.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace corvane::agent_support_offline_test {

using async_test::processEventsUntil;

/// An agent that asks the support tool once about the palette, then answers.
void serveSupportAgent(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false)) {
            const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", "See the palette article." } } } } } } };
            return test::ScriptedResponse::eventStream(
                { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
        }
        if (request.body.contains("needsAgenticMode")) {
            return test::ScriptedResponse::chatCompletion(R"({"needsAgenticMode": true, "reasoning": "the app"})");
        }
        if (request.body.contains("Generate JSON parameters for the SupportChat")) {
            return test::ScriptedResponse::chatCompletion(
                R"({"question": "How do I use the command palette in Corvane?"})");
        }
        if (request.body.contains("Tool: SupportChat")) {
            return test::ScriptedResponse::chatCompletion(
                R"({"thought": "enough", "tool": "none", "needsFinalAnswer": true})");
        }
        return test::ScriptedResponse::chatCompletion(
            R"({"thought": "ask support", "tool": "SupportChat", "needsFinalAnswer": false})");
    });
}

TEST(AgentSupportOfflineTest, WithoutTheSupportServiceTheAgentGetsTheMatchingHelpArticles)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    serveSupportAgent(server);
    AppEnvironment environment
        = AppEnvironment::compose(test::machineOverHome(home, makeTestPlatformServices().services, server.baseUrl()));
    environment.defaults->setValue(
        QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
            aiProvider::rawValue(AIProviderEnum::lmStudio))));
    const ModelPreference local { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") };
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }) {
        models.saveSelection(local, feature);
    }
    AppDelegate delegate(std::move(environment));
    QSignalSpy launched(&delegate, &AppDelegate::launchJobsFinished);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));

    chat::ViewModel& session = delegate.chatSession();
    session.onTapModelSettings(local);
    QCoro::waitFor(
        session.send(QStringLiteral("How do I use the command palette in Corvane?"), {}, {}, false, true, {}));
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && !session.messages().last().responseText.isEmpty();
    }));
    QString sent;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        sent += QString::fromUtf8(request.body);
    }
    EXPECT_TRUE(sent.contains(QStringLiteral("Support: Here are relevant help articles:")))
        << sent.right(3000).toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("Using the Command Palette")));
    EXPECT_FALSE(sent.contains(QStringLiteral("couldn't load help articles offline")));
}

} // namespace corvane::agent_support_offline_test
