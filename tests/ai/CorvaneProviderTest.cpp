#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/cloud/RequestSigning.h"

#include "CloudTestSupport.h"
#include "testing/DebugLogRecorder.h"

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

const QString signingKey = QStringLiteral("test-signing-key-0123456789");
// 2025-01-01 09:00 UTC, the manual clock's start.
const QByteArray fixedTimestamp = "1735722000000";

class CorvaneProviderTest : public CloudFixture
{
protected:
    CorvaneProviderTest()
    {
        changeEnvironment([](ProviderEnvironment& env) {
            env.makerSigningKey = [] {
                return SecretString(signingKey);
            };
        });
        store->setValue(CorvaneAIProvider::uniqueKeyEntry, QStringLiteral("COR-TEST-UNIQUE"));
    }

    std::shared_ptr<CorvaneAIProvider> corvane(const QString& model = QStringLiteral("gpt-4.1-mini"))
    {
        return std::make_shared<CorvaneAIProvider>(
            environment, options(AIProviderEnum::corvane, model, QStringLiteral("Be brief.")), server.baseUrl());
    }

    static QByteArray signatureOf(const RecordedRequest& request)
    {
        return requestSigning::signature(QString::fromUtf8(request.header("x-unique-key")),
            request.header("x-timestamp").toLongLong(), request.body, signingKey.toUtf8());
    }

    static nlohmann::json bodyOf(const RecordedRequest& request)
    {
        return nlohmann::json::parse(request.body.toStdString());
    }

    QByteArray toolCallReply(const char* id, const char* name, const char* arguments)
    {
        return R"({"choices":[{"index":0,"message":{"role":"assistant","content":null,"tool_calls":[{"id":")"
            + QByteArray(id) + R"(","type":"function","function":{"name":")" + name + R"(","arguments":")"
            + QByteArray(arguments).replace("\"", "\\\"") + R"("}}]},"finish_reason":"tool_calls"}]})";
    }
};

TEST(RequestSigningTest, SignatureMatchesTheReferenceVectors)
{
    // Reference values computed independently (Python's hmac and hashlib) for the same inputs.
    const QByteArray body = R"({"model":"gpt-4.1-mini","messages":[]})";
    struct Case
    {
        const char* uniqueKey;
        const char* signature;
    };
    const Case cases[] = {
        { "COR-TEST-UNIQUE", "THM3sVFAfSoRtt/tJwblbDyH3PVtRZjLPVKrTIXUJvE=" },
        // Without a unique key the signed text starts with ":".
        { "", "25HZS9oLEHIcCcQOEtakpTX0lT6u6+g3Q6VLltfLItQ=" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uniqueKey);
        EXPECT_EQ(requestSigning::signedMessage(QString::fromUtf8(c.uniqueKey), 1735722000000, body),
            QByteArray(c.uniqueKey)
                + ":1735722000000:819a5f9b42317d9d47063663905c1c809c0cfaae91fa8cb0df8589ee27d65004");
        const QByteArray signature
            = requestSigning::signature(QString::fromUtf8(c.uniqueKey), 1735722000000, body, signingKey.toUtf8());
        EXPECT_EQ(signature, QByteArray(c.signature));
        EXPECT_EQ(signature.size(), 44);
    }
}

TEST_F(CorvaneProviderTest, EveryStreamedSendIsSignedOverTheBodyItCarries)
{
    server.on("POST", CorvaneAIProvider::chatPath,
        ScriptedResponse::eventStream({ sseChunk("Hi "), sseChunk("there"), sseDone() }));
    DebugLogRecorder log;
    auto provider = corvane();

    Drained drained = awaitResult(drain(awaitResult(provider->sendMessageStream(QStringLiteral("Hello")))));

    ASSERT_FALSE(drained.error) << drained.error->describe().toStdString();
    EXPECT_EQ(drained.pieces, strings({ "Hi ", "there" }));
    const std::vector<RecordedRequest> sent = server.requestsTo("POST", CorvaneAIProvider::chatPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("authorization"), "Bearer secret-key");
    EXPECT_EQ(sent[0].header("x-api-key"), "secret-key");
    EXPECT_EQ(sent[0].header("x-signature"), signatureOf(sent[0]));
    expectGoldenRequest(sent[0], "corvane-stream-request.json", { "content-type", "x-timestamp", "x-unique-key" });
    EXPECT_EQ(log.text().find(signingKey.toStdString()), std::string::npos);
    EXPECT_EQ(log.text().find("secret-key"), std::string::npos);
}

TEST_F(CorvaneProviderTest, RequestsGoUnsignedWithoutASigningKeyAndSignAnEmptyUniqueKey)
{
    server.on("POST", CorvaneAIProvider::chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("ok"))));
    store->remove(CorvaneAIProvider::uniqueKeyEntry);
    ASSERT_EQ(awaitResult(attempt(corvane()->sendMessage(QStringLiteral("Hi")))).reply, QStringLiteral("ok"));
    changeEnvironment([](ProviderEnvironment& env) { env.makerSigningKey = {}; });
    ASSERT_EQ(awaitResult(attempt(corvane()->sendMessage(QStringLiteral("Hi")))).reply, QStringLiteral("ok"));

    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("x-timestamp"), fixedTimestamp);
    // Signed over an empty unique key (the signed text starts with ":").
    EXPECT_EQ(sent[0].header("x-unique-key"), "");
    EXPECT_EQ(sent[0].header("x-signature"), signatureOf(sent[0]));
    for (const char* name : { "x-timestamp", "x-signature", "x-unique-key" }) {
        EXPECT_FALSE(sent[1].headers.contains(name)) << name;
    }
    EXPECT_EQ(sent[1].header("authorization"), "Bearer secret-key");
}

TEST_F(CorvaneProviderTest, ToolRequestRetriesTheTokenLimitFieldOnlyWhenTheServiceNamesIt)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, const char*>> replies;
        std::vector<const char*> limitFields; // per request sent: the field it carried ("" = none)
        bool succeeds;
    };
    const std::vector<Case> cases = {
        { "both names refused",
            { { 400, "Unsupported parameter: 'max_completion_tokens'" }, { 400, "Unsupported parameter: 'max_tokens'" },
                { 400, "max_tokens still wrong" } },
            { "max_completion_tokens", "max_tokens", "" }, false },
        { "the other name works",
            { { 400, "Unsupported parameter: 'max_completion_tokens'" },
                { 200, R"({"choices":[{"message":{"content":"hi"}}]})" } },
            { "max_completion_tokens", "max_tokens" }, true },
        { "another 400", { { 400, "temperature out of range" } }, { "max_completion_tokens" }, false },
        { "refused key", { { 401, "max_tokens" } }, { "max_completion_tokens" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer local;
        for (const auto& [status, body] : c.replies) {
            local.on("POST", CorvaneAIProvider::chatPath, closing(ScriptedResponse::json(body, status)));
        }
        auto provider = std::make_shared<CorvaneAIProvider>(environment,
            options(AIProviderEnum::corvane, QStringLiteral("gpt-4.1-mini"), QStringLiteral("p")), local.baseUrl());
        Result<ToolCallResponse> response
            = awaitResult(provider->sendMessageWithTools(QStringLiteral("Hi"), { weatherTool() }, std::nullopt));
        EXPECT_EQ(bool(response), c.succeeds);
        if (!c.succeeds && c.replies.back().first == 400) {
            EXPECT_TRUE(response.error().message().contains(
                QStringLiteral("HTTP 400: ") + QString::fromUtf8(c.replies.back().second)));
        }
        const std::vector<RecordedRequest> sent = local.requests();
        ASSERT_EQ(sent.size(), c.limitFields.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const nlohmann::json body = bodyOf(sent[i]);
            const std::string field = c.limitFields[i];
            EXPECT_EQ(body.contains("max_completion_tokens"), field == "max_completion_tokens") << i;
            EXPECT_EQ(body.contains("max_tokens"), field == "max_tokens") << i;
            if (!field.empty()) {
                EXPECT_EQ(body[field], 4096);
            }
            // Every body that leaves is signed for itself.
            EXPECT_EQ(sent[i].header("x-signature"), signatureOf(sent[i])) << i;
        }
    }
}

TEST_F(CorvaneProviderTest, ToolSupportAndTemperatureFollowTheModel)
{
    struct Case
    {
        const char* model;
        bool tools;
        bool temperature;
    };
    const Case cases[] = {
        { "claude-3-5-haiku", true, true },
        { "GPT-4.1-mini", true, true },
        { "gpt-4o", true, true },
        { "o1-mini", false, false },
        { "o3", false, false },
    };
    server.on(
        "POST", CorvaneAIProvider::chatPath, ScriptedResponse::json(R"({"choices":[{"message":{"content":"x"}}]})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto provider = corvane(QString::fromUtf8(c.model));
        EXPECT_EQ(provider->supportsToolCalling(), c.tools);
        ASSERT_TRUE(awaitResult(provider->sendMessageWithTools(QStringLiteral("Hi"), {}, std::nullopt)));
        const nlohmann::json body = bodyOf(server.requests().back());
        EXPECT_EQ(body.contains("temperature"), c.temperature);
        EXPECT_EQ(body["tool_choice"], "auto");
    }
}

TEST_F(CorvaneProviderTest, ToolResultFollowsItsCallWithTheCallsId)
{
    server.on("POST", CorvaneAIProvider::chatPath,
        ScriptedResponse::json(toolCallReply("call_1", "Weather", R"({"city":"PERSON_1ville"})")));
    server.on("POST", CorvaneAIProvider::chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Sunny."))));
    auto provider = corvane();

    Result<ToolCallResponse> response = awaitResult(provider->sendMessageWithTools(
        QStringLiteral("Weather for Alice?"), { weatherTool() }, QStringLiteral("Pick a tool.")));
    ASSERT_TRUE(response && response->toolCall);
    EXPECT_EQ(response->toolCall->arguments, QStringLiteral(R"({"city":"Aliceville"})"));
    Result<QString> answer = awaitResult(
        provider->sendToolResult(QStringLiteral("call_1"), QStringLiteral("Weather"), QStringLiteral("Sunny")));
    ASSERT_TRUE(answer) << answer.error().describe().toStdString();
    EXPECT_EQ(*answer, QStringLiteral("Sunny."));

    const std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    expectGoldenRequest(sent[0], "corvane-tool-request.json", { "content-type" });
    expectGoldenRequest(sent[1], "corvane-tool-result-request.json", { "content-type" });
    const nlohmann::json messages = bodyOf(sent[1])["messages"];
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[2]["tool_calls"][0]["id"], "call_1");
    EXPECT_EQ(messages[3]["role"], "tool");
    EXPECT_EQ(messages[3]["tool_call_id"], "call_1");
}

TEST_F(CorvaneProviderTest, ListsAndLimitsComeFromTheCatalogue)
{
    dynamicAI::Model notChat = chatModel(QStringLiteral("embedder"), 8000);
    notChat.isChatModel = false;
    catalogue->setProviders({ catalogueEntry(QStringLiteral("Corvane"),
        { chatModel(QStringLiteral("big"), 128000), chatModel(QStringLiteral("small"), 32000), notChat }) });
    auto provider = corvane();
    // Any connection counts, even an empty one: the service is the maker's.
    EXPECT_TRUE(awaitResult(provider->setup(ProviderMeta {})));
    EXPECT_EQ(provider->availableChatModels(), strings({ "big", "small" }));
    EXPECT_EQ(provider->availableModels(), strings({ "big", "small", "embedder" }));
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("big")), 40000);
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("small")), 32000);
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("unknown")), 4096);
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
