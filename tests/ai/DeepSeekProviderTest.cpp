#include "ai/cloud/DeepSeekAIProvider.h"

#include "CloudTestSupport.h"

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

class DeepSeekProviderTest : public CloudFixture
{
protected:
    std::shared_ptr<DeepSeekAIProvider> deepseek(const QUrl& base)
    {
        return std::make_shared<DeepSeekAIProvider>(environment,
            options(AIProviderEnum::deepseek, QStringLiteral("deepseek-chat"), QStringLiteral("Hi.")), base);
    }
};

TEST_F(DeepSeekProviderTest, ChatGoesToItsEndpointWithTheBearerKey)
{
    server.on("POST", QStringLiteral("/chat/completions"),
        ScriptedResponse::eventStream({ sseChunk("Bon"), sseChunk("jour"), sseDone() }));
    auto provider = deepseek(server.baseUrl());
    Drained drained = awaitResult(drain(awaitResult(provider->sendMessageStream(QStringLiteral("Say hello")))));
    ASSERT_FALSE(drained.error) << drained.error->describe().toStdString();
    EXPECT_EQ(drained.pieces, strings({ "Bon", "jour" }));
    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("authorization"), "Bearer secret-key");
    expectGoldenRequest(sent[0], "deepseek-stream-request.json", { "content-type", "accept" });
    EXPECT_EQ(provider->getModelPreference(),
        (ModelPreference { QStringLiteral("deepseek"), QStringLiteral("deepseek-chat") }));
}

TEST_F(DeepSeekProviderTest, ModelListChecksTheKeyAndGivesTheContextWindows)
{
    struct Case
    {
        const char* name;
        const char* key;
        std::optional<ScriptedResponse> response; // none: nothing may be asked
        bool valid;
        std::vector<const char*> models;
    };
    const QByteArray list = R"({"object":"list","data":[
        {"id":"deepseek-chat","object":"model","owned_by":"deepseek","context_window":65536},
        {"id":"deepseek-reasoner","object":"model","owned_by":"deepseek"},
        {"id":"deepseek-chat","object":"model"},
        {"id":"not-a-model","object":"dataset"},
        {"object":"model"}]})";
    const std::vector<Case> cases = {
        { "list", "k", ScriptedResponse::json(list), true, { "deepseek-chat", "deepseek-reasoner" } },
        // The reply decides, not its status: a JSON object with "data" proves the key.
        { "list under an odd status", "k", ScriptedResponse::json(list, 203), true,
            { "deepseek-chat", "deepseek-reasoner" } },
        { "refused key", "k", ScriptedResponse::json(R"({"error":{"message":"Authentication Fails"}})", 401), false,
            {} },
        { "not json", "k", ScriptedResponse::json("<html>", 502), false, {} },
        { "empty key", " ", std::nullopt, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer local;
        if (c.response) {
            local.on("GET", QStringLiteral("/models"), closing(*c.response));
        }
        auto provider = deepseek(local.baseUrl());
        EXPECT_EQ(awaitResult(provider->setup(ProviderMeta { QString(), QString::fromUtf8(c.key) })), c.valid);
        EXPECT_EQ(provider->availableModels(), strings(c.models));
        EXPECT_EQ(provider->availableChatModels(), strings(c.models));
        if (!c.response) {
            EXPECT_TRUE(local.requests().empty());
            continue;
        }
        ASSERT_EQ(local.requests().size(), 1u);
        EXPECT_EQ(local.requests()[0].header("authorization"), "Bearer k");
        if (c.valid) {
            // A model the list gives no window for gets the default.
            EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("deepseek-chat")), 65536);
            EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("deepseek-reasoner")), 4096);
        }
    }
}

} // namespace
