/*
 * Exercises the Claude provider through scripted exchanges on a local server: streamed and whole
 * replies, the check of a key, context sizes and tool calls. Each send is followed by a look at
 * the recorded request, the value or error returned and the turns left in the history. Tool calls
 * need an order: a tool request comes first, then the result is sent under the id that the reply
 * gave. The history must stay fit for sending after each outcome, so failed answers leave no turn
 * and tool calls remain in it as short text notes.
 */
#include "ai/cloud/ClaudeAIProvider.h"

#include "CloudTestSupport.h"

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

class ClaudeProviderTest : public CloudFixture
{
protected:
    // The prompt is a parameter because an empty one is a case of its own. This provider talks to
    // the fixture's server; tests that loop over cases build their own against a local one.
    std::shared_ptr<ClaudeAIProvider> claude(const QString& prompt = QStringLiteral("Be precise."))
    {
        return std::make_shared<ClaudeAIProvider>(environment,
            options(AIProviderEnum::claude, QStringLiteral("claude-3-5-sonnet-20241022"), prompt), server.baseUrl());
    }

    // Builds one server-sent event. The blank line at the end closes it, and the data has to be a
    // single line because just one data prefix is written.
    QByteArray event(const char* type, const QByteArray& data)
    {
        return "event: " + QByteArray(type) + "\ndata: " + data + "\n\n";
    }
    // The text goes into the JSON without escaping, so it must not contain double quotes,
    // backslashes or line breaks.
    QByteArray textDelta(const char* text)
    {
        return event("content_block_delta",
            R"({"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":")" + QByteArray(text)
                + R"("}})");
    }
    QByteArray messageStop() { return event("message_stop", R"({"type":"message_stop"})"); }
};

TEST_F(ClaudeProviderTest, StreamedSendCarriesTheSystemPromptApartAndReadsTheEvents)
{
    ASSERT_TRUE(server.loadExchanges(QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/cloud/claude_stream.json")));
    auto provider = claude();
    // The earlier exchange gives the request a history to carry, and it accounts for two of the
    // four messages counted at the end.
    provider->appendToHistoryList(QStringLiteral("Who is Alice?"), QStringLiteral("A colleague."));

    Drained drained = awaitResult(drain(awaitResult(provider->sendMessageStream(QStringLiteral("Greet Bob")))));

    ASSERT_FALSE(drained.error) << drained.error->describe().toStdString();
    // The stream hands over the placeholder PERSON_2 as a piece of its own, not a real name.
    EXPECT_EQ(drained.pieces, (QStringList { QStringLiteral("Hello "), QStringLiteral("PERSON_2") }));
    const std::vector<RecordedRequest> sent = server.requestsTo("POST", QStringLiteral("/v1/messages"));
    ASSERT_EQ(sent.size(), 1u);
    // The key leaves trimmed, and only in its own header.
    EXPECT_EQ(sent[0].header("x-api-key"), "secret-key");
    expectGoldenRequest(sent[0], "claude-stream-request.json", { "content-type", "anthropic-version" });
    EXPECT_EQ(provider->history().size(), 4u);
}

TEST_F(ClaudeProviderTest, WholeAndStreamedBodiesDifferOnlyInStream)
{
    auto provider = claude(QString());
    // Building a body records nothing: after both calls for the same text, the messages still hold
    // a single user turn.
    Result<QByteArray> streamed = provider->jsonBody(QStringLiteral("Hi"), true);
    Result<QByteArray> whole = provider->jsonBody(QStringLiteral("Hi"), false);
    // Both results are checked before they are dereferenced below.
    ASSERT_TRUE(streamed && whole);
    nlohmann::json a = nlohmann::json::parse(streamed->toStdString());
    nlohmann::json b = nlohmann::json::parse(whole->toStdString());
    EXPECT_EQ(a["stream"], true);
    EXPECT_EQ(b["stream"], false);
    // An empty prompt still travels as "", and an empty history gives exactly the one user turn.
    EXPECT_EQ(a["system"], "");
    EXPECT_EQ(a["messages"], nlohmann::json::parse(R"([{"role":"user","content":"Hi"}])"));
    EXPECT_EQ(a["max_tokens"], 4096);
    a.erase("stream");
    b.erase("stream");
    // With the stream field removed from both, the rest must match exactly, so a setting can't
    // apply to one way of sending and not to the other.
    EXPECT_EQ(a, b);
}

TEST_F(ClaudeProviderTest, StreamsEndOnlyWithTheirEndEventAndFailOnErrorEvents)
{
    struct Case
    {
        const char* name;
        std::vector<QByteArray> chunks;
        std::vector<const char*> pieces;
        const char* error; // empty: the answer completes
    };
    const QByteArray overloaded
        = event("error", R"({"type":"error","error":{"type":"overloaded_error","message":"Overloaded"}})");
    // An error event ends the answer at once, so the "is" after it is never delivered. A response
    // that just stops without message_stop counts as cut, even though "Par" arrived in good order.
    // Broken JSON is an error too and isn't skipped, because a skipped event could leave a gap in
    // the text.
    const std::vector<Case> cases = {
        { "complete", { textDelta("Par"), textDelta("is"), messageStop() }, { "Par", "is" }, "" },
        { "error event after a piece", { textDelta("Par"), overloaded, textDelta("is"), messageStop() }, { "Par" },
            "Overloaded" },
        { "error event before any text", { overloaded }, {}, "Overloaded" },
        { "cut before the end event", { textDelta("Par") }, { "Par" }, "cut" },
        { "garbled event", { textDelta("Par"), "data: {\"type\": \"content_block_delta\", \"del\n\n", messageStop() },
            { "Par" }, "garbled" },
        // Only "data: " lines count; an empty delta adds nothing.
        { "other lines", { "data:{\"delta\":{\"text\":\"no\"}}\n\n", textDelta(""), textDelta("ok"), messageStop() },
            { "", "ok" }, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer local;
        local.on("POST", QStringLiteral("/v1/messages"), closing(ScriptedResponse::eventStream(c.chunks)));
        auto provider = std::make_shared<ClaudeAIProvider>(environment,
            options(AIProviderEnum::claude, QStringLiteral("claude-3-haiku"), QStringLiteral("p")), local.baseUrl());
        Drained drained = awaitResult(drain(awaitResult(provider->sendMessageStream(QStringLiteral("Where?")))));
        // The pieces are compared before the error, because a failed stream must still have
        // delivered what came ahead of the failure.
        EXPECT_EQ(drained.pieces, strings(c.pieces));
        // The expected error is a fragment looked for in the message without regard to case; an
        // empty one means success, with the question and its answer recorded.
        if (qstrlen(c.error) == 0) {
            EXPECT_FALSE(drained.error);
            EXPECT_EQ(provider->history().size(), 2u);
        } else {
            ASSERT_TRUE(drained.error);
            EXPECT_TRUE(drained.error->message().contains(QLatin1String(c.error), Qt::CaseInsensitive))
                << drained.error->message().toStdString();
            // A failed answer never enters the conversation as if it were whole.
            EXPECT_TRUE(provider->history().empty());
        }
    }
}

TEST_F(ClaudeProviderTest, WholeReplyIsTheFirstBlocksText)
{
    auto provider = claude();
    struct Case
    {
        const char* body;
        const char* text; // nullptr: fails to decode
    };
    // Having no text isn't the same as being unreadable. A first block of another kind or an empty
    // content list gives an empty string, while a body without content, or one that isn't JSON, is
    // a failure.
    const Case cases[] = {
        { R"({"content":[{"type":"text","text":"Fine"},{"type":"text","text":"later"}]})", "Fine" },
        { R"({"content":[{"type":"tool_use","id":"t","name":"n","input":{}}]})", "" },
        { R"({"content":[]})", "" },
        { R"({"id":"msg"})", nullptr },
        { "not json", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Result<QString> text = provider->getMessage(QByteArray(c.body));
        if (c.text) {
            ASSERT_TRUE(text);
            EXPECT_EQ(*text, QString::fromUtf8(c.text));
        } else {
            EXPECT_FALSE(text);
        }
    }
}

TEST_F(ClaudeProviderTest, KeyCheckListsTheServicesModelsOrFallsBackToTheCatalogue)
{
    // The catalogue holds a model name that the server never lists, so the result shows which of
    // the two sources was used.
    catalogue->setProviders(
        { catalogueEntry(QStringLiteral("Claude"), { chatModel(QStringLiteral("claude-from-catalogue"), 200000) }) });
    const QByteArray entry
        = R"({"created_at":"2024-10-22T00:00:00Z","display_name":"Sonnet","id":"claude-3-5-sonnet","type":"model"})";
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        bool valid;
        std::vector<const char*> models;
    };
    // The first page says has_more, yet one request is all that is expected. An entry without
    // display_name makes the listing fail as a whole, so the setup is refused just as with a 401,
    // and the catalogue's models are offered.
    const std::vector<Case> cases = {
        { "one page",
            ScriptedResponse::json(R"({"data":[)" + entry + R"(],"has_more":true,"first_id":"a","last_id":"b"})"), true,
            { "claude-3-5-sonnet" } },
        { "entry without display name",
            ScriptedResponse::json(R"({"data":[{"created_at":"x","id":"y","type":"model"}],"has_more":false})"), false,
            { "claude-from-catalogue" } },
        { "refused key", ScriptedResponse::json(R"({"type":"error","error":{"type":"authentication_error"}})", 401),
            false, { "claude-from-catalogue" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer local;
        local.on("GET", QStringLiteral("/v1/models"), closing(c.response));
        auto provider = std::make_shared<ClaudeAIProvider>(
            environment, options(AIProviderEnum::claude, QStringLiteral("m"), QStringLiteral("p")), local.baseUrl());
        // The address is left empty, since this setup is decided by the key. The result is whether
        // the key was accepted; the model lists are filled either way.
        EXPECT_EQ(awaitResult(provider->setup(ProviderMeta { QString(), QStringLiteral("saved-key\n") })), c.valid);
        EXPECT_EQ(provider->availableModels(), strings(c.models));
        EXPECT_EQ(provider->availableChatModels(), strings(c.models));
        const std::vector<RecordedRequest> asked = local.requestsTo("GET", QStringLiteral("/v1/models"));
        // Exactly one request also shows that reading the model lists afterwards doesn't ask the
        // service again.
        ASSERT_EQ(asked.size(), 1u);
        // A pasted line end never reaches a header.
        EXPECT_EQ(asked[0].header("x-api-key"), "saved-key");
        EXPECT_EQ(asked[0].header("anthropic-version"), "2023-06-01");
    }
}

TEST_F(ClaudeProviderTest, ContextWindowComesFromTheCatalogue)
{
    catalogue->setProviders(
        { catalogueEntry(QStringLiteral("Claude"), { chatModel(QStringLiteral("claude-3-5-sonnet"), 200000) }) });
    auto provider = claude();
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("claude-3-5-sonnet")), 200000);
    // A model the catalogue doesn't know gets 4096 instead of zero or an error.
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("claude-unknown")), 4096);
}

TEST_F(ClaudeProviderTest, ToolCallAndResultTravelAsWholeRedactedTurns)
{
    ASSERT_TRUE(server.loadExchanges(QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/cloud/claude_tool_exchange.json")));
    auto provider = claude();
    provider->appendToHistoryList(QStringLiteral("Hi"), QStringLiteral("Hello"));

    // The question names Alice, but the body must carry a placeholder. The arguments and the
    // thought in the reply are then restored, because the caller runs the tool with real values.
    Result<ToolCallResponse> response = awaitResult(
        provider->sendMessageWithTools(QStringLiteral("Weather for Alice?"), { weatherTool() }, std::nullopt));
    ASSERT_TRUE(response) << response.error().describe().toStdString();
    ASSERT_TRUE(response->toolCall);
    // A reply is either a tool call or a direct answer; with a call present, the direct answer
    // must be empty.
    EXPECT_FALSE(response->directResponse);
    // The first call only, with its thought; the caller gets the real name back.
    EXPECT_EQ(response->toolCall->toolCallId, QStringLiteral("toolu_01A"));
    EXPECT_EQ(response->toolCall->toolName, QStringLiteral("Weather"));
    EXPECT_EQ(nlohmann::json::parse(response->toolCall->arguments.toStdString()),
        nlohmann::json::parse(R"({"city":"Paris","for":"Alice"})"));
    EXPECT_EQ(response->toolCall->thought, QStringLiteral("I will look up the weather for Alice's city."));

    // The id and tool name repeat those of the call above, which ties the result to it. The result
    // is redacted on its way out as well.
    Result<QString> answer = awaitResult(provider->sendToolResult(
        QStringLiteral("toolu_01A"), QStringLiteral("Weather"), QStringLiteral("Sunny, Alice")));
    ASSERT_TRUE(answer) << answer.error().describe().toStdString();
    EXPECT_EQ(*answer, QStringLiteral("It is sunny in Paris, Alice."));

    const std::vector<RecordedRequest> sent = server.requestsTo("POST", QStringLiteral("/v1/messages"));
    ASSERT_EQ(sent.size(), 2u);
    expectGoldenRequest(sent[0], "claude-tool-request.json", { "content-type", "anthropic-version" });
    expectGoldenRequest(sent[1], "claude-tool-result-request.json", { "content-type", "anthropic-version" });
    // The second body matters as much as the first, since it repeats the question and the call and
    // adds the result, each of which mentions the name.
    EXPECT_FALSE(sent[0].body.contains("Alice"));
    EXPECT_FALSE(sent[1].body.contains("Alice"));

    const std::vector<wire::Message> history = provider->history();
    // Six messages: the seeded pair, the question, the note for the call, the note for the result
    // and the final answer. The result's note keeps PERSON_1, while the answer is stored with the
    // real name the caller received.
    ASSERT_EQ(history.size(), 6u);
    EXPECT_EQ(history[3].content, QStringLiteral("[Tool call: Weather]"));
    EXPECT_EQ(history[4].content, QStringLiteral("[Tool result for Weather]: Sunny, PERSON_1"));
    EXPECT_EQ(history[5].content, QStringLiteral("It is sunny in Paris, Alice."));
}

TEST_F(ClaudeProviderTest, AResultTheServiceRefusedLeavesNoTurnBehindAndAnUnansweredCallLeavesAsItsNote)
{
    // The three replies are used in the order they are scripted: a tool call, a refusal of its
    // result, then a normal answer.
    server.on("POST", QStringLiteral("/v1/messages"),
        ScriptedResponse::json(
            R"({"content":[{"type":"tool_use","id":"toolu_9","name":"Weather","input":{"city":"Oslo"}}]})"));
    server.on("POST", QStringLiteral("/v1/messages"),
        ScriptedResponse::json(R"({"type":"error","error":{"type":"api_error","message":"boom"}})", 500));
    server.on(
        "POST", QStringLiteral("/v1/messages"), ScriptedResponse::json(R"({"content":[{"type":"text","text":"ok"}]})"));
    auto provider = claude();

    ASSERT_TRUE(awaitResult(
        provider->sendMessageWithTools(QStringLiteral("Oslo?"), { weatherTool() }, QStringLiteral("Tools only"))));
    Result<QString> failed = awaitResult(
        provider->sendToolResult(QStringLiteral("toolu_9"), QStringLiteral("Weather"), QStringLiteral("Rain")));
    ASSERT_FALSE(failed);
    // The question and the note for the call remain. The result that the service refused isn't
    // kept, so it can't be sent again with the next message.
    ASSERT_EQ(provider->history().size(), 2u);
    EXPECT_EQ(provider->history().back().content, QStringLiteral("[Tool call: Weather]"));

    ASSERT_EQ(awaitResult(attempt(provider->sendMessage(QStringLiteral("And now?")))).reply, QStringLiteral("ok"));
    const std::vector<RecordedRequest> sent = server.requestsTo("POST", QStringLiteral("/v1/messages"));
    ASSERT_EQ(sent.size(), 3u);
    // The third body must hold plain text in place of the call. The service expects a tool_use
    // block to be followed by its tool_result, so a real block without an answer would make this
    // request fail as well.
    const nlohmann::json messages = nlohmann::json::parse(sent[2].body.toStdString())["messages"];
    EXPECT_EQ(messages, nlohmann::json::parse(R"([{"role":"user","content":"Oslo?"},
        {"role":"assistant","content":"[Tool call: Weather]"},{"role":"user","content":"And now?"}])"));
}

TEST_F(ClaudeProviderTest, RefusedToolRequestReportsStatusAndBody)
{
    struct Case
    {
        int status;
        const char* message; // what the error says
    };
    const QByteArray body = R"({"type":"error","error":{"type":"api_error","message":"internal"}})";
    // A 500 is reported with its status and the raw body, while a 401 gives a fixed text that
    // doesn't quote the body. Both carry the same error domain and code, so a caller can tell them
    // apart by the message alone.
    const Case cases[] = {
        { 500, R"(HTTP 500: {"type":"error","error":{"type":"api_error","message":"internal"}})" },
        // A refused key gets the authentication text, whatever the body says.
        { 401, "couldn't authenticate" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ScriptedServer local;
        local.on("POST", QStringLiteral("/v1/messages"), closing(ScriptedResponse::json(body, c.status)));
        auto provider = std::make_shared<ClaudeAIProvider>(
            environment, options(AIProviderEnum::claude, QStringLiteral("m"), QStringLiteral("p")), local.baseUrl());
        Result<ToolCallResponse> response
            = awaitResult(provider->sendMessageWithTools(QStringLiteral("Hi"), {}, std::nullopt));
        ASSERT_FALSE(response);
        EXPECT_EQ(response.error().domain(), toolCallingErrorDomain);
        EXPECT_EQ(response.error().code(), int(ToolCallingErrorCode::invalidResponse));
        EXPECT_TRUE(response.error().message().contains(QString::fromUtf8(c.message)))
            << response.error().message().toStdString();
        const nlohmann::json sent = nlohmann::json::parse(local.requests().front().body.toStdString());
        // Without tools the field is still sent, as an empty array, and no temperature goes along
        // with a tool request.
        EXPECT_EQ(sent["tools"], nlohmann::json::array());
        EXPECT_FALSE(sent.contains("temperature"));
        // The refused question leaves no turn, so the user can ask again without a duplicate.
        EXPECT_TRUE(provider->history().empty());
    }
}

} // namespace

namespace {

// Plays an agent loop that keeps its own record of steps and asks anew each time without returning
// a tool result. The calls must not pile up as open tool blocks, nor the earlier questions as
// repeated turns.
TEST_F(ClaudeProviderTest, AnAgentsUnansweredCallsLeaveOnlyTheirNotes)
{
    // This one reply answers all three steps. It calls a tool named Search although weatherTool()
    // is what was offered, and the notes take the name from the reply.
    server.on("POST", QStringLiteral("/v1/messages"),
        ScriptedResponse::json(
            R"({"content":[{"type":"tool_use","id":"toolu_1","name":"Search","input":{"q":"a"}}]})"));
    auto provider = claude();
    for (int step = 1; step <= 3; ++step) {
        ASSERT_TRUE(awaitResult(provider->sendMessageWithTools(
            QStringLiteral("Question with steps so far: ") + QString::number(step), { weatherTool() }, std::nullopt)));
    }
    // The last request shows what the first two steps left: one note each, with their questions
    // gone, followed by the third question in full.
    const nlohmann::json messages = nlohmann::json::parse(server.requests().back().body.toStdString())["messages"];
    EXPECT_EQ(messages, nlohmann::json::parse(R"([{"role":"assistant","content":"[Tool call: Search]"},
        {"role":"assistant","content":"[Tool call: Search]"},{"role":"user","content":"Question with steps so far: 3"}])"));
    // The two older notes, the latest question and the note for its call.
    EXPECT_EQ(provider->history().size(), 4u);
}

} // namespace
