/*
 * Runs the OpenAI adapter against a scripted local HTTP server and checks both directions: the
 * requests the server records, and the text, errors and conversation history the adapter makes of
 * the replies. The fixture builds adapters that point at the server's root or at a folder below
 * it, and its static helpers make model lists, tool calls and a tool definition. Replies are
 * queued with server.on before anything is sent, and those for one path are handed out in queue
 * order, so the order of the registrations is part of each test. Most tests walk a local table of
 * cases under SCOPED_TRACE.
 */
#include "ai/cloud/OpenAIProvider.h"
#include "ai/tools/ToolCallingService.h"

#include "CloudServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

// Header names passed along with each golden file. The backing array of an initializer_list lives
// as long as the list object it was made for, here the whole run; a list copied out of a
// function's local one would point to an array that is gone.
const std::initializer_list<const char*> openAIHeaders { "Content-Type", "Authorization", "User-Agent" };

// googletest makes a new fixture object for each TEST_F, so an adapter built in one test is not
// seen by the next. The server, catalogue and environment used below come from
// CloudServiceFixture.
class OpenAIProviderTest : public ::testing::Test, public CloudServiceFixture
{
protected:
    // The default key has blanks on both sides, so sends made with it also exercise the trimming:
    // the chat stream test expects exactly "Bearer sk-test". Pass another key only where the key
    // itself is under test.
    std::shared_ptr<OpenAIProvider> make(const QString& model, const QString& key = QStringLiteral("  sk-test  "))
    {
        return std::make_shared<OpenAIProvider>(environment, options(AIProviderEnum::openAI, model, key), root());
    }

    /// An adapter whose service lives under `folder` of the local server, so each case of a table
    /// has replies of its own.
    std::shared_ptr<OpenAIProvider> makeAt(const QString& folder, const QString& model)
    {
        // The adapter adds its own path behind the folder: with folder case0 a chat request
        // arrives at /case0/v1/chat/completions. Replies have to be queued under that full path,
        // or the case finds none.
        return std::make_shared<OpenAIProvider>(
            environment, options(AIProviderEnum::openAI, model), server.url(QStringLiteral("/") + folder));
    }

    // Builds a model list reply with the ids in the order given and duplicates kept, which the
    // list rules depend on. Tests of the key check serve the whole document, while listsFrom is
    // given only its data array.
    static QByteArray modelList(std::initializer_list<const char*> ids)
    {
        nlohmann::json data = nlohmann::json::array();
        for (const char* id : ids) {
            data.push_back({ { "id", id }, { "object", "model" }, { "owned_by", "openai" } });
        }
        return QByteArray::fromStdString(nlohmann::json { { "object", "list" }, { "data", data } }.dump());
    }

    // Builds a chat completion whose assistant message has null content and a list of tool calls.
    // Every call gets the same arguments, and they are a string that holds JSON, not a nested
    // object. PERSON_1 is a placeholder, which the round-trip test expects back as Alice.
    static QByteArray toolCallReply(std::vector<std::pair<const char*, const char*>> calls)
    {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [id, name] : calls) {
            list.push_back({ { "id", id }, { "type", "function" },
                { "function", { { "name", name }, { "arguments", R"({"query":"PERSON_1"})" } } } });
        }
        // nlohmann::json turns a braced list of string-keyed pairs into an object, so the
        // one-element choices list is requested with array() to keep it a list.
        nlohmann::json reply { { "choices",
            nlohmann::json::array({ { { "index", 0 }, { "finish_reason", "tool_calls" },
                { "message", { { "role", "assistant" }, { "content", nullptr }, { "tool_calls", list } } } } }) } };
        return QByteArray::fromStdString(reply.dump());
    }

    static std::vector<ToolDefinition> searchTool()
    {
        ToolDefinition tool;
        tool.name = QStringLiteral("search_notes");
        tool.description = QStringLiteral("Searches the user's notes");
        tool.inputSchema.properties[QStringLiteral("query")]
            = ToolDefinition::PropertySchema { QStringLiteral("string"), QStringLiteral("What to look for"),
                  std::nullopt, std::nullopt };
        // A name listed as required has to equal a key in properties, otherwise the schema demands
        // a parameter that it never describes.
        tool.inputSchema.required = QStringList { QStringLiteral("query") };
        return { tool };
    }

    static nlohmann::json bodyOf(const RecordedRequest& request) { return jsonOf(request.body); }
};

// The choice takes more than a prefix. O3-mini shows that case is ignored; plain o1 stays on chat
// completions with tools, o1-pro with a date suffix moves to Responses, and o1-preview and o1-mini
// have no tool support. Nothing is sent, as the model id alone decides.
TEST_F(OpenAIProviderTest, TheModelIdChoosesTheDialectTheEndpointAndToolSupport)
{
    struct Case
    {
        const char* model;
        bool responses;
        bool searchPreview;
        bool tools;
    };
    const Case cases[] = {
        { "O3-mini", true, false, true },
        { "o1", false, false, true },
        { "o1-preview", false, false, false },
        { "O1-Preview-2024", false, false, false },
        { "o1-mini", false, false, false },
        { "o1-pro-2025-03-19", true, false, true },
        { "gpt-5-mini", true, false, true },
        { "gpt-4o-search-preview", false, true, true },
        { "gpt-4.1", false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto provider = make(QString::fromUtf8(c.model));
        EXPECT_EQ(provider->usesResponsesAPI(), c.responses);
        EXPECT_EQ(provider->isSearchPreviewModel(), c.searchPreview);
        EXPECT_EQ(provider->supportsToolCalling(), c.tools);
        // The endpoint is derived from the same column as usesResponsesAPI, so a model that
        // reports one dialect and posts to the other fails here.
        EXPECT_EQ(provider->getEndpoint(),
            server.url(c.responses ? QStringLiteral("/v1/responses") : QStringLiteral("/v1/chat/completions"))
                .toString());
    }
}

TEST_F(OpenAIProviderTest, TheModelListOffersChatModelsByTheAdaptersRules)
{
    // The input mixes ids to keep with ones to drop: speech, realtime, embedding, image and deep
    // research models, a dated snapshot, and gpt-4o a second time. The parsed data array is copied
    // out, so it outlives the temporary document.
    const nlohmann::json data = jsonOf(modelList({ "gpt-4o", "gpt-4o-mini-tts", "gpt-4o-realtime-preview", "o1-mini",
        "text-embedding-3-small", "gpt-3.5-turbo-16k-0613", "gpt-3.5-turbo-16k", "dall-e-3", "gpt-4.1", "whisper-1",
        "gpt-4o", "gpt-4", "gpt-4-turbo", "o3-deep-research" }))["data"];
    const ModelTables::Lists lists = OpenAIProvider::listsFrom(data);
    // Two names that are not in the input come first, then the kept ids in the order of their
    // first appearance. Of the 14 ids sent, six survive: gpt-4o counts once, and gpt-3.5-turbo-16k
    // stays while its 0613 snapshot goes. The comparison includes the order.
    EXPECT_EQ(lists.models,
        names({ "gpt-3.5-turbo", "gpt-3.5-turbo-instruct", "gpt-4o", "o1-mini", "gpt-3.5-turbo-16k", "gpt-4.1", "gpt-4",
            "gpt-4-turbo" }));
    // The chat list is the same sequence without gpt-3.5-turbo-instruct, so seven names instead of
    // eight.
    EXPECT_EQ(lists.chatModels,
        names({ "gpt-3.5-turbo", "gpt-4o", "o1-mini", "gpt-3.5-turbo-16k", "gpt-4.1", "gpt-4", "gpt-4-turbo" }));
}

// setup is the key check: it requests the model list with the key it is given, not with the one
// from construction, and fills the adapter's lists from the reply. The line break at the end of
// this key is trimmed away, whereas one inside a key makes setup refuse it.
TEST_F(OpenAIProviderTest, TheKeyCheckReadsTheModelListWithTheTrimmedKey)
{
    server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json(modelList({ "gpt-4o", "o3-mini" })));
    auto provider = make(QStringLiteral("gpt-4o"));
    EXPECT_TRUE(awaitResult(provider->setup(ProviderMeta { QString(), QStringLiteral(" sk-valid \n") })));
    EXPECT_EQ(provider->availableChatModels(), names({ "gpt-3.5-turbo", "gpt-4o", "o3-mini" }));
    const auto requests = server.requestsTo("GET", QStringLiteral("/v1/models"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer sk-valid");
}

// A failure can lie in the status or in the shape of the body. Three of the cases answer 200 with
// valid JSON, so success needs a data array of objects inside a top-level object, not just a good
// status.
TEST_F(OpenAIProviderTest, AFailedKeyCheckAnswersFalseAndKeepsTheLists)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
    };
    const Case cases[] = {
        { "refused key", 401, R"({"error":{"message":"Incorrect API key provided","type":"invalid_request_error"}})" },
        { "not JSON", 502, "<html>Bad gateway</html>" },
        { "data is no list", 200, R"({"data":{"id":"gpt-4o"}})" },
        { "list of non-objects", 200, R"({"data":["gpt-4o"]})" },
        { "top-level array", 200, R"([{"id":"gpt-4o","object":"model"}])" },
    };
    // Replies are taken in order: the first list, then one failure per case.
    server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json(modelList({ "gpt-4.1" })));
    for (const Case& c : cases) {
        server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json(c.body, c.status));
    }
    // One adapter goes through all the cases, because the point is what it still holds after each
    // failure. The first setup has to succeed, so that there is a list from the service to lose.
    auto provider = make(QStringLiteral("gpt-4o"));
    ASSERT_TRUE(awaitResult(provider->setup(ProviderMeta { QString(), QStringLiteral("sk-first") })));
    // Holds the lists as filled from the gpt-4.1 reply. Each failed check is compared with this
    // copy, so a partly applied reply would show up too.
    const QStringList before = provider->availableModels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(awaitResult(provider->setup(ProviderMeta { QString(), QStringLiteral("sk-other") })));
        EXPECT_EQ(provider->availableModels(), before);
    }
}

TEST_F(OpenAIProviderTest, AKeyThatCannotBeSentIsRefusedWithoutARequest)
{
    auto provider = make(QStringLiteral("gpt-4o"));
    // Two keys are empty once trimmed, and two have a line break in the middle that trimming can't
    // remove. In an HTTP header a line break ends the field, so the last key would otherwise add a
    // header line of its own.
    for (const char* key : { "", "   ", "sk-one\nsk-two", "sk-one\r\nX-Injected: 1" }) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(awaitResult(provider->setup(ProviderMeta { QString(), QString::fromUtf8(key) })));
    }
    EXPECT_TRUE(server.requests().empty());

    // The same key on a chat send fails before anything leaves.
    auto broken = make(QStringLiteral("gpt-4o"), QStringLiteral("sk-one\nsk-two"));
    // This adapter never goes through setup, so the send has to check the key for itself.
    EXPECT_TRUE(awaitResult(attempt(broken->sendMessage(QStringLiteral("hi")))).error);
    EXPECT_TRUE(server.requests().empty());
}

// The context and output limits come straight from the catalogue entry, and a model without one
// gets 128000 and 16384. The tool limit in every row equals the smallest of 4096, half the context
// and the output limit: small-window gives 6000 / 2 = 3000, short-output gives 1000.
TEST_F(OpenAIProviderTest, TokenLimitsComeFromTheCatalogueWithDefaults)
{
    // The catalogue is filled before any adapter is built. The two numbers after each id are its
    // context and its output limit, in that order.
    catalogue->setProviders({ catalogueProvider("OpenAI",
        { { "gpt-4o", 128000, 16384 }, { "small-window", 6000, 16384 }, { "short-output", 128000, 1000 } }) });
    struct Case
    {
        const char* model;
        int context;
        int output;
        int toolLimit;
    };
    const Case cases[] = {
        { "gpt-4o", 128000, 16384, 4096 },
        { "small-window", 6000, 16384, 3000 },
        { "short-output", 128000, 1000, 1000 },
        { "not-in-catalogue", 128000, 16384, 4096 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto provider = make(QString::fromUtf8(c.model));
        EXPECT_EQ(provider->getMaxtokenFor(provider->model()), c.context);
        EXPECT_EQ(provider->getMaxOutputTokens(provider->model()), c.output);
        EXPECT_EQ(provider->toolTokenLimit(), c.toolLimit);
    }
}

TEST_F(OpenAIProviderTest, AChatCompletionsStreamIsSentAndReadInThatDialect)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::eventStream({ sseChunk("Hel"), sseChunk("lo"), sseDone() }));
    auto provider = make(QStringLiteral("gpt-4o"));
    // There are two waits: the inner one yields the stream once sendMessageStream has started it,
    // the outer one reads that stream until it ends or fails. Drained keeps the pieces and the
    // error side by side, so text that came before a failure can still be checked.
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Say hi")))));
    ASSERT_FALSE(result.error) << result.error->describe().toStdString();
    EXPECT_EQ(result.pieces.join(QString()), QStringLiteral("Hello"));
    const auto requests = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer sk-test");
    expectGoldenRequest(requests[0], "openai-chat-stream.json", openAIHeaders);
}

TEST_F(OpenAIProviderTest, AResponsesStreamIsSentAndReadInThatDialect)
{
    // The first entry is a bare event line without data, which the reader has to pass over. Only
    // the output_text.delta events carry text, and the stream ends with response.completed instead
    // of the closing marker used by chat completions.
    server.on("POST", QStringLiteral("/v1/responses"),
        ScriptedResponse::eventStream({ QByteArrayLiteral("event: response.created\n"),
            sseData({ { "type", "response.created" }, { "response", { { "id", "resp_1" } } } }),
            sseData({ { "type", "response.output_text.delta" }, { "delta", "Hel" } }),
            sseData({ { "type", "response.output_text.delta" }, { "delta", "lo" } }),
            sseData({ { "type", "response.completed" }, { "response", { { "id", "resp_1" } } } }) }));
    auto provider = make(QStringLiteral("gpt-5"));
    // Puts a finished exchange into the history before the send, so the recorded request is one
    // from a conversation already under way.
    provider->appendToHistoryList(QStringLiteral("Earlier question"), QStringLiteral("Earlier answer"));
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Say hi")))));
    ASSERT_FALSE(result.error) << result.error->describe().toStdString();
    EXPECT_EQ(result.pieces.join(QString()), QStringLiteral("Hello"));
    // A stream that completes adds the joined text to the history as one entry, not one per delta.
    EXPECT_EQ(provider->history().back().content, QStringLiteral("Hello"));
    const auto requests = server.requestsTo("POST", QStringLiteral("/v1/responses"));
    ASSERT_EQ(requests.size(), 1u);
    // Model, input and stream only: no temperature whatever the adapter's.
    expectGoldenRequest(requests[0], "openai-responses-stream.json", openAIHeaders);
}

// Each stream delivers one piece of text and then a different ending: an error event, a failed
// response, an error object without a type, or an incomplete response. The message column is the
// part the reported error must contain; the incomplete case has no message, so its reason,
// max_output_tokens, has to appear.
TEST_F(OpenAIProviderTest, AResponsesStreamThatFailsOrStopsShortNeverPassesForAnAnswer)
{
    struct Case
    {
        const char* name;
        QByteArray last;
        const char* message;
    };
    const Case cases[] = {
        { "error event", sseData({ { "type", "error" }, { "code", "server_error" }, { "message", "Overloaded" } }),
            "Overloaded" },
        { "failed response",
            sseData({ { "type", "response.failed" },
                { "response", { { "error", { { "code", "server_error" }, { "message", "Model crashed" } } } } } }),
            "Model crashed" },
        { "error object",
            QByteArrayLiteral(R"(data: {"error":{"message":"Rate limit reached"}})"
                              "\n\n"),
            "Rate limit reached" },
        { "incomplete",
            sseData({ { "type", "response.incomplete" },
                { "response",
                    { { "status", "incomplete" },
                        { "incomplete_details", { { "reason", "max_output_tokens" } } } } } }),
            "max_output_tokens" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the blanks from the case name to get a path segment, so "error event" is served
        // under /errorevent. The names must therefore stay distinct without their blanks.
        const QString folder = QString::fromUtf8(c.name).remove(u' ');
        server.on("POST", QStringLiteral("/") + folder + QStringLiteral("/v1/responses"),
            ScriptedResponse::eventStream(
                { sseData({ { "type", "response.output_text.delta" }, { "delta", "Partial" } }), c.last }));
        auto provider = makeAt(folder, QStringLiteral("o3-mini"));
        const Drained result
            = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("question")))));
        // Later lines read through result.error, so a missing error has to end the test here.
        ASSERT_TRUE(result.error);
        EXPECT_TRUE(result.error->message().contains(QString::fromUtf8(c.message)))
            << result.error->message().toStdString();
        // The error is not answer text, and nothing joins the conversation.
        EXPECT_EQ(result.pieces, names({ "Partial" }));
        EXPECT_TRUE(provider->history().empty());
    }
}

// A Responses reply is searched for the first text part of its message item: the reasoning item is
// skipped and "Second" is not appended. If the reply has choices instead of output, the text is
// taken from there. A reply marked incomplete fails although it holds the text "Half".
TEST_F(OpenAIProviderTest, AWholeReplyIsReadInTheModelsDialect)
{
    struct Case
    {
        const char* name;
        const char* model;
        QByteArray body;
        const char* answer; // nullptr = fails
    };
    const Case cases[] = {
        { "responses: reasoning, then a message of two parts", "gpt-5",
            R"({"id":"r","output":[{"type":"reasoning","content":[]},{"type":"message","role":"assistant","content":[{"type":"output_text","text":"First"},{"type":"output_text","text":"Second"}]}]})",
            "First" },
        { "responses reply that is a chat reply", "gpt-5", wholeReply(QStringLiteral("From choices")), "From choices" },
        { "responses reply without output", "gpt-5", R"({"id":"r","object":"response"})", nullptr },
        { "responses reply cut short", "gpt-5",
            R"({"id":"r","status":"incomplete","incomplete_details":{"reason":"max_output_tokens"},"output":[{"type":"message","content":[{"type":"output_text","text":"Half"}]}]})",
            nullptr },
        { "chat completions", "gpt-4o", wholeReply(QStringLiteral("Plain")), "Plain" },
    };
    // The names in this table contain colons and commas, so the folders are numbered case0, case1
    // and so on.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("case") + QString::number(index++);
        // Both endpoints serve the same body, so the outcome depends on how the reply is read;
        // which endpoint was used is not checked in this test.
        server.on(
            "POST", QStringLiteral("/") + folder + QStringLiteral("/v1/responses"), ScriptedResponse::json(c.body));
        server.on("POST", QStringLiteral("/") + folder + QStringLiteral("/v1/chat/completions"),
            ScriptedResponse::json(c.body));
        auto provider = makeAt(folder, QString::fromUtf8(c.model));
        const Sent sent = awaitResult(attempt(provider->sendMessage(QStringLiteral("question"))));
        // A case without an answer needs no more than an error. The continue keeps the null
        // pointer away from the comparison below.
        if (!c.answer) {
            EXPECT_TRUE(sent.error);
            continue;
        }
        ASSERT_FALSE(sent.error) << sent.error->describe().toStdString();
        EXPECT_EQ(sent.reply, QString::fromUtf8(c.answer));
    }
}

TEST_F(OpenAIProviderTest, AToolCallAndItsResultMakeOneValidRoundTrip)
{
    // Three replies wait on one path and are used up in this order: the tool selection, the answer
    // to the tool result, and the plain chat at the end. The first one asks for two tools, and the
    // adapter is expected to take up call_1 and leave call_2 aside.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(toolCallReply({ { "call_1", "search_notes" }, { "call_2", "other_tool" } })));
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 wrote two notes."))));
    server.on(
        "POST", QStringLiteral("/v1/chat/completions"), ScriptedResponse::json(wholeReply(QStringLiteral("Sure."))));
    auto provider = make(QStringLiteral("gpt-4o"));

    Result<ToolCallResponse> selected = awaitResult(provider->sendMessageWithTools(
        QStringLiteral("What did Alice write?"), searchTool(), QStringLiteral("Use the tools.")));
    ASSERT_TRUE(selected) << selected.error().describe().toStdString();
    ASSERT_TRUE(selected->toolCall);
    EXPECT_EQ(selected->toolCall->toolCallId, QStringLiteral("call_1"));
    EXPECT_EQ(selected->toolCall->toolName, QStringLiteral("search_notes"));
    // The model saw placeholders; the tool gets the real value back.
    EXPECT_EQ(selected->toolCall->arguments, QStringLiteral(R"({"query":"Alice"})"));

    // The id has to be that of the call selected above, which the adapter keeps as waiting; an id
    // with no such call is refused.
    Result<QString> answer = awaitResult(provider->sendToolResult(
        QStringLiteral("call_1"), QStringLiteral("search_notes"), QStringLiteral("Alice: 2 notes")));
    ASSERT_TRUE(answer) << answer.error().describe().toStdString();
    // The reply said PERSON_1, so the name is put back in answer text as well as in tool
    // arguments.
    EXPECT_EQ(*answer, QStringLiteral("Alice wrote two notes."));

    // This copy is taken before the third send and holds just the selection and the tool result.
    // The later check asks the server again and takes the last request.
    const auto requests = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(requests.size(), 2u);
    expectGoldenRequest(requests[0], "openai-tools-request.json", openAIHeaders);
    expectGoldenRequest(requests[1], "openai-tool-result.json", openAIHeaders);

    // A plain chat afterwards carries the tool turns as text, which any request may hold.
    ASSERT_FALSE(awaitResult(attempt(provider->sendMessage(QStringLiteral("Thanks")))).error);
    const nlohmann::json plain = bodyOf(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).back());
    // Goes through the whole history of the third request. The assistant turn that asked for the
    // tool arrived with null content, so the string check covers that turn in particular.
    for (const nlohmann::json& message : plain["messages"]) {
        EXPECT_NE(message["role"], "tool");
        EXPECT_FALSE(message.contains("tool_calls"));
        EXPECT_TRUE(message["content"].is_string());
    }
}

// Runs the same exchange one layer up, through ToolCallingService. The service describes
// parameters as a line of text instead of a ToolDefinition, and it uses the native route here
// because gpt-4.1 supports tool calling.
TEST_F(OpenAIProviderTest, TheAgentsToolServiceRunsNativelyOnTheAdapter)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(toolCallReply({ { "call_7", "search_notes" } })));
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(wholeReply(QStringLiteral("Two notes."))));
    auto provider = make(QStringLiteral("gpt-4.1"));
    ToolCallingService service(provider,
        { ToolDescriptor { QStringLiteral("search_notes"), QStringLiteral("Searches the user's notes"),
            QStringLiteral("query: the text to look for (required)"), std::nullopt } });
    ASSERT_TRUE(service.usesNativeToolCalling());
    const std::optional<ToolSelectionResult> selection = awaitResult(
        service.selectToolWithParameters(QStringLiteral("How many notes?"), QStringLiteral("Agent"), QString()));
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->toolName, QStringLiteral("search_notes"));
    EXPECT_EQ(selection->toolCallId, QStringLiteral("call_7"));
    // No call id is passed here, so the service has to remember call_7 from the selection. For
    // that reason selectToolWithParameters must come first.
    EXPECT_EQ(awaitResult(service.sendToolResult(QStringLiteral("search_notes"), QStringLiteral("2"))),
        QStringLiteral("Two notes."));
    const nlohmann::json body = bodyOf(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).back());
    // The tool message must be the last one, and it must repeat the id of the call it answers. The
    // reference points into body, which has to stay alive as long as it is used.
    const nlohmann::json& last = body["messages"].back();
    EXPECT_EQ(last["role"], "tool");
    EXPECT_EQ(last["tool_call_id"], "call_7");
}

// An ordinary exchange in the history does not count as a waiting call. The refusal carries the
// tool calling error domain, no request goes out, and the two history entries stay as they were.
TEST_F(OpenAIProviderTest, AToolResultForNoWaitingCallIsRefusedWithoutARequest)
{
    auto provider = make(QStringLiteral("gpt-4o"));
    provider->appendToHistoryList(QStringLiteral("q"), QStringLiteral("a"));
    Result<QString> answer = awaitResult(
        provider->sendToolResult(QStringLiteral("call_9"), QStringLiteral("search_notes"), QStringLiteral("result")));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().domain(), toolCallingErrorDomain);
    EXPECT_TRUE(server.requests().empty());
    ASSERT_EQ(provider->history().size(), 2u);
    EXPECT_EQ(provider->history().back().role, QStringLiteral("assistant"));
}

// The replies are the tool call, a 500 for the first result, and an answer for the second attempt.
TEST_F(OpenAIProviderTest, AToolResultThatFailsLeavesNoToolMessageBehind)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(toolCallReply({ { "call_1", "search_notes" } })));
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(R"({"error":{"message":"Server error"}})", 500));
    server.on(
        "POST", QStringLiteral("/v1/chat/completions"), ScriptedResponse::json(wholeReply(QStringLiteral("Done."))));
    auto provider = make(QStringLiteral("gpt-4o"));
    ASSERT_TRUE(awaitResult(provider->sendMessageWithTools(QStringLiteral("q"), searchTool(), std::nullopt)));

    Result<QString> failed = awaitResult(
        provider->sendToolResult(QStringLiteral("call_1"), QStringLiteral("search_notes"), QStringLiteral("r")));
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message().contains(u"HTTP 500"));
    ASSERT_FALSE(provider->history().empty());
    // The last entry is still the assistant turn with the call. If the failed result had stayed
    // behind it, the retry would send two tool messages for one call.
    EXPECT_EQ(provider->history().back().role, QStringLiteral("assistant"));

    // The call is still waiting, so the result can be sent again, once.
    Result<QString> retried = awaitResult(
        provider->sendToolResult(QStringLiteral("call_1"), QStringLiteral("search_notes"), QStringLiteral("r")));
    ASSERT_TRUE(retried);
    const nlohmann::json body = bodyOf(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).back());
    // Counts in the body of the retry, as that is what the service gets to see: one tool message,
    // although sendToolResult was called twice.
    const auto toolMessages = std::count_if(
        body["messages"].begin(), body["messages"].end(), [](const nlohmann::json& m) { return m["role"] == "tool"; });
    EXPECT_EQ(toolMessages, 1);
}

// The sequence is max_tokens, then max_completion_tokens, then no limit at all. A third refusal is
// reported as the error, and a 400 about something else, such as an invalid schema, is not
// retried.
TEST_F(OpenAIProviderTest, ARefusedTokenFieldIsRetriedAtMostTwice)
{
    // The same text serves for every refusal and names max_tokens even when the request carried
    // max_completion_tokens, so the second retry can't depend on the refused name matching the
    // field just sent.
    const QByteArray refusal
        = R"({"error":{"message":"Unsupported parameter: 'max_tokens' is not supported with this model."}})";
    struct Case
    {
        const char* name;
        std::vector<ScriptedResponse> replies;
        std::vector<const char*> fieldsSent; // per request: the token member, "" for none
        bool succeeds;
    };
    const std::vector<Case> cases = {
        { "second name accepted",
            { ScriptedResponse::json(refusal, 400), ScriptedResponse::json(wholeReply(QStringLiteral("ok"))) },
            { "max_tokens", "max_completion_tokens" }, true },
        { "no limit accepted",
            { ScriptedResponse::json(refusal, 400), ScriptedResponse::json(refusal, 400),
                ScriptedResponse::json(wholeReply(QStringLiteral("ok"))) },
            { "max_tokens", "max_completion_tokens", "" }, true },
        { "three refusals",
            { ScriptedResponse::json(refusal, 400), ScriptedResponse::json(refusal, 400),
                ScriptedResponse::json(refusal, 400) },
            { "max_tokens", "max_completion_tokens", "" }, false },
        { "another 400", { ScriptedResponse::json(R"({"error":{"message":"Invalid schema"}})", 400) }, { "max_tokens" },
            false },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("case") + QString::number(index++);
        for (const ScriptedResponse& reply : c.replies) {
            server.on("POST", QStringLiteral("/") + folder + QStringLiteral("/v1/chat/completions"), reply);
        }
        // gpt-4-turbo starts with max_tokens, so it can go through the whole sequence. A model
        // that starts with max_completion_tokens would not match the first column of fieldsSent.
        auto provider = makeAt(folder, QStringLiteral("gpt-4-turbo"));
        Result<ToolCallResponse> response
            = awaitResult(provider->sendMessageWithTools(QStringLiteral("q"), searchTool(), std::nullopt));
        EXPECT_EQ(bool(response), c.succeeds);
        if (!response) {
            EXPECT_TRUE(response.error().message().contains(u"HTTP 400: ")) << response.error().message().toStdString();
        } else {
            EXPECT_EQ(response->directResponse, QStringLiteral("ok"));
        }
        const auto requests
            = server.requestsTo("POST", QStringLiteral("/") + folder + QStringLiteral("/v1/chat/completions"));
        // The number of requests is the proof that retries stop in time. It also guards the loop
        // below, which uses the same index for both containers.
        ASSERT_EQ(requests.size(), c.fieldsSent.size());
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const nlohmann::json body = bodyOf(requests[i]);
            // As a std::string the name is compared by its text; two const char pointers would be
            // compared by address. An empty name makes both expectations false, meaning neither
            // field may be present.
            const std::string field = c.fieldsSent[i];
            EXPECT_EQ(body.contains("max_tokens"), field == "max_tokens") << i;
            EXPECT_EQ(body.contains("max_completion_tokens"), field == "max_completion_tokens") << i;
        }
    }
}

// The older gpt-4-turbo keeps max_tokens, the others send max_completion_tokens, and o3-mini and
// the search preview model leave the temperature out. The check is for presence only, not for the
// values.
TEST_F(OpenAIProviderTest, ToolRequestBodiesFollowTheModelsSettings)
{
    struct Case
    {
        const char* model;
        bool temperature;
        const char* tokenField;
    };
    const Case cases[] = {
        { "gpt-4-turbo", true, "max_tokens" },
        { "gpt-4o", true, "max_completion_tokens" },
        { "o3-mini", false, "max_completion_tokens" },
        { "gpt-4o-search-preview", false, "max_completion_tokens" },
    };
    // Registered once, this reply has to answer all four sends of the loop.
    server.on(
        "POST", QStringLiteral("/v1/chat/completions"), ScriptedResponse::json(wholeReply(QStringLiteral("direct"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // A new adapter per model, so the check for an empty history below speaks for this send
        // alone.
        auto provider = make(QString::fromUtf8(c.model));
        Result<ToolCallResponse> response
            = awaitResult(provider->sendMessageWithTools(QStringLiteral("q"), searchTool(), std::nullopt));
        ASSERT_TRUE(response);
        // A direct answer is returned, and the conversation is left as it was.
        EXPECT_EQ(response->directResponse, QStringLiteral("direct"));
        EXPECT_TRUE(provider->history().empty());
        const RecordedRequest request = server.requests().back();
        // Tool calling always goes to chat completions, also for Responses models.
        EXPECT_EQ(request.path, QStringLiteral("/v1/chat/completions"));
        const nlohmann::json body = bodyOf(request);
        EXPECT_EQ(body.contains("temperature"), c.temperature);
        EXPECT_TRUE(body.contains(c.tokenField));
        EXPECT_EQ(body["tool_choice"], "auto");
    }
}

} // namespace
