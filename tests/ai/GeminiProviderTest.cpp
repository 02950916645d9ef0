#include "ai/cloud/GeminiAIProvider.h"

#include "CloudTestSupport.h"
#include "testing/DebugLogRecorder.h"

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

const QString streamPath = QStringLiteral("/v1beta/models/gemini-2.0-flash:streamGenerateContent");
const QString wholePath = QStringLiteral("/v1beta/models/gemini-2.0-flash:generateContent");

class GeminiProviderTest : public CloudFixture
{
protected:
    std::shared_ptr<GeminiAIProvider> gemini(const QUrl& base)
    {
        return std::make_shared<GeminiAIProvider>(environment,
            options(AIProviderEnum::gemini, QStringLiteral("gemini-2.0-flash"), QStringLiteral("Answer well.")), base);
    }

    static QByteArray event(const QByteArray& json) { return "data: " + json + "\r\n\r\n"; }
    static QByteArray textEvent(const char* text, const char* finish = nullptr)
    {
        QByteArray candidate = R"({"content":{"parts":[{"text":")" + QByteArray(text) + R"("}],"role":"model"})";
        if (finish) {
            candidate += R"(,"finishReason":")" + QByteArray(finish) + '"';
        }
        return event(R"({"candidates":[)" + candidate
            + R"(}],"usageMetadata":{"promptTokenCount":9},"modelVersion":"gemini-2.0-flash"})");
    }
};

TEST_F(GeminiProviderTest, StreamedSendKeepsTheKeyOutOfTheAddressAndReadsEveryEventAsJson)
{
    server.on("POST", streamPath,
        ScriptedResponse::eventStream(
            { textEvent("Bonjour, "), textEvent("PERSON_1,\\nça va ?"), textEvent("", "STOP") }));
    DebugLogRecorder log;
    auto provider = gemini(server.baseUrl());
    provider->appendToHistoryList(QStringLiteral("I am Alice"), QStringLiteral("Hello"));

    Drained drained = awaitResult(drain(awaitResult(provider->sendMessageStream(QStringLiteral("Greet me")))));

    ASSERT_FALSE(drained.error) << drained.error->describe().toStdString();
    // A piece with a trailing comma or a line break inside is read whole.
    EXPECT_EQ(drained.pieces, strings({ "Bonjour, ", "PERSON_1,\nça va ?", "" }));
    const std::vector<RecordedRequest> sent = server.requestsTo("POST", streamPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("x-goog-api-key"), "secret-key");
    EXPECT_FALSE(sent[0].query.contains(u"key"));
    expectGoldenRequest(sent[0], "gemini-stream-request.json", { "content-type" });
    EXPECT_EQ(log.text().find("secret-key"), std::string::npos);
}

TEST_F(GeminiProviderTest, StreamsEndWithAFinishReasonAndFailWhenTheServiceStopsOrErrs)
{
    struct Case
    {
        const char* name;
        std::vector<QByteArray> events;
        std::vector<const char*> pieces;
        const char* error; // empty: the answer completes
    };
    const std::vector<Case> cases = {
        { "finished by length", { textEvent("a"), textEvent("b", "MAX_TOKENS") }, { "a", "b" }, "" },
        { "stopped for safety", { textEvent("a"), textEvent("", "SAFETY") }, { "a" }, "SAFETY" },
        { "error inside the stream",
            { textEvent("a"),
                event(R"({"error":{"code":503,"message":"The model is overloaded.","status":"UNAVAILABLE"}})") },
            { "a" }, "overloaded" },
        { "blocked prompt", { event(R"({"promptFeedback":{"blockReason":"PROHIBITED_CONTENT"}})") }, {},
            "PROHIBITED_CONTENT" },
        { "cut without a finish reason", { textEvent("a") }, { "a" }, "cut" },
        { "garbled event", { textEvent("a"), "data: {\"candidates\": [{\"cont\r\n\r\n", textEvent("b", "STOP") },
            { "a" }, "garbled" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer local;
        local.on("POST", streamPath, closing(ScriptedResponse::eventStream(c.events)));
        auto provider = gemini(local.baseUrl());
        Drained drained = awaitResult(drain(awaitResult(provider->sendMessageStream(QStringLiteral("Go")))));
        EXPECT_EQ(drained.pieces, strings(c.pieces));
        if (qstrlen(c.error) == 0) {
            EXPECT_FALSE(drained.error);
        } else {
            ASSERT_TRUE(drained.error);
            EXPECT_TRUE(drained.error->message().contains(QLatin1String(c.error), Qt::CaseInsensitive))
                << drained.error->message().toStdString();
            EXPECT_TRUE(provider->history().empty());
        }
    }
}

TEST_F(GeminiProviderTest, WholeReplyIsTheFirstPartOfTheFirstCandidate)
{
    server.on("POST", wholePath,
        ScriptedResponse::json(
            R"({"candidates":[{"content":{"parts":[{"text":"One"},{"text":"Two"}],"role":"model"},"finishReason":"STOP","index":0}]})"));
    auto provider = gemini(server.baseUrl());
    EXPECT_EQ(awaitResult(attempt(provider->sendMessage(QStringLiteral("Count")))).reply, QStringLiteral("One"));
    EXPECT_EQ(server.requests().front().header("x-goog-api-key"), "secret-key");

    struct Case
    {
        const char* body;
        bool decodes;
    };
    const Case cases[] = {
        { R"({"candidates":[]})", true },
        { R"({"candidates":[{"finishReason":"SAFETY"}]})", true },
        { R"({"candidates":[{"content":{"parts":[],"role":"model"}}]})", true },
        { "[1]", false },
        { "{", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Result<QString> text = provider->getMessage(QByteArray(c.body));
        EXPECT_EQ(bool(text), c.decodes);
        if (text) {
            EXPECT_EQ(*text, QString());
        }
    }
}

TEST_F(GeminiProviderTest, AKeyTheServiceAcceptsIsValidEvenBeforeTheCatalogueArrives)
{
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        bool withCatalogue;
        bool valid;
        std::vector<const char*> models;
    };
    const QByteArray listed = R"({"models":[{"name":"models/gemini-2.0-flash"}]})";
    const std::vector<Case> cases = {
        { "accepted, no catalogue", ScriptedResponse::json(listed), false, true, {} },
        { "accepted", ScriptedResponse::json(listed), true, true, { "gemini-2.0-flash" } },
        { "refused", ScriptedResponse::json(R"({"error":{"code":400,"message":"API key not valid."}})", 400), true,
            false, {} },
        { "no models list", ScriptedResponse::json(R"({"models":"none"})"), true, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue->setProviders(c.withCatalogue
                ? std::vector<dynamicAI::Provider> { catalogueEntry(
                    QStringLiteral("Gemini"), { chatModel(QStringLiteral("gemini-2.0-flash"), 1048576) }) }
                : std::vector<dynamicAI::Provider> {});
        ScriptedServer local;
        local.on("GET", QStringLiteral("/v1beta/models"), closing(c.response));
        auto provider = gemini(local.baseUrl());
        EXPECT_EQ(awaitResult(provider->setup(ProviderMeta { QString(), QStringLiteral("AIza-key ") })), c.valid);
        EXPECT_EQ(provider->availableChatModels(), strings(c.models));
        ASSERT_EQ(local.requests().size(), 1u);
        EXPECT_EQ(local.requests()[0].header("x-goog-api-key"), "AIza-key");
        EXPECT_TRUE(local.requests()[0].query.isEmpty());
    }
    EXPECT_EQ(gemini(server.baseUrl())->getMaxtokenFor(QStringLiteral("gemini-2.0-flash")), 1048576);
    EXPECT_EQ(gemini(server.baseUrl())->getMaxtokenFor(QStringLiteral("gemini-unknown")), 2048);
}

TEST_F(GeminiProviderTest, ToolCallAndResultTravelAsFunctionCallAndResponse)
{
    server.on("POST", wholePath, ScriptedResponse::json(R"({"candidates":[{"content":{"role":"model","parts":[
        {"functionCall":{"name":"Weather","args":{"city":"PERSON_1ville"}}},
        {"functionCall":{"name":"Calendar","args":{}}}]},"finishReason":"STOP"}]})"));
    server.on("POST", wholePath,
        ScriptedResponse::json(
            R"({"candidates":[{"content":{"role":"model","parts":[{"text":"Sunny."}]},"finishReason":"STOP"}]})"));
    auto provider = gemini(server.baseUrl());
    provider->appendToHistoryList(QStringLiteral("Hi"), QStringLiteral("Hello"));

    Result<ToolCallResponse> response = awaitResult(
        provider->sendMessageWithTools(QStringLiteral("Weather for Alice?"), { weatherTool() }, std::nullopt));
    ASSERT_TRUE(response && response->toolCall) << (response ? "" : response.error().describe().toStdString());
    EXPECT_EQ(response->toolCall->toolName, QStringLiteral("Weather"));
    EXPECT_EQ(response->toolCall->arguments, QStringLiteral(R"({"city":"Aliceville"})"));
    EXPECT_EQ(response->toolCall->toolCallId.size(), 36);

    Result<QString> answer = awaitResult(
        provider->sendToolResult(response->toolCall->toolCallId, QStringLiteral("Weather"), QStringLiteral("Sunny")));
    ASSERT_TRUE(answer) << answer.error().describe().toStdString();
    EXPECT_EQ(*answer, QStringLiteral("Sunny."));

    const std::vector<RecordedRequest> sent = server.requestsTo("POST", wholePath);
    ASSERT_EQ(sent.size(), 2u);
    expectGoldenRequest(sent[0], "gemini-tool-request.json", { "content-type" });
    expectGoldenRequest(sent[1], "gemini-tool-result-request.json", { "content-type" });
    EXPECT_EQ(sent[1].header("x-goog-api-key"), "secret-key");
    EXPECT_EQ(provider->history().size(), 6u);
}

TEST_F(GeminiProviderTest, AModelIdIsOnePathSegment)
{
    auto provider = std::make_shared<GeminiAIProvider>(environment,
        options(AIProviderEnum::gemini, QStringLiteral("tuned/../x?key=1"), QStringLiteral("p")), server.baseUrl());
    const QUrl endpoint(provider->getEndpoint());
    EXPECT_EQ(
        endpoint.path(QUrl::FullyEncoded), QStringLiteral("/v1beta/models/tuned%2F..%2Fx%3Fkey%3D1:generateContent"));
    EXPECT_TRUE(endpoint.query().isEmpty());
}

} // namespace

namespace {

TEST_F(GeminiProviderTest, TheWorkflowsAgentStreamAsksForAStreamToo)
{
    server.on("POST", streamPath, ScriptedResponse::eventStream({ textEvent("done", "STOP") }));
    auto provider = gemini(server.baseUrl());
    Drained drained = awaitResult(drain(awaitResult(provider->sendAgentStream(QStringLiteral("Step")))));
    ASSERT_FALSE(drained.error) << drained.error->describe().toStdString();
    EXPECT_EQ(drained.pieces, strings({ "done" }));
    EXPECT_EQ(server.requestsTo("POST", streamPath).size(), 1u);
}

} // namespace
