#include "AiTestSupport.h"

#include "ai/wire/ChatRecords.h"
#include "ai/wire/JsonReader.h"
#include "ai/wire/OllamaRecords.h"
#include "ai/wire/ReplyRecords.h"
#include "ai/wire/ResponsesRecords.h"

#include <gtest/gtest.h>

using namespace corvane::wire;
using corvane::Result;
using corvane::test::aiFixture;
using corvane::test::jsonOf;
using nlohmann::json;

namespace {

TEST(SnakeCaseKeys, ConvertsLikeTheServicesDecoder)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        { "finish_reason", "finishReason" },
        { "FINISH_REASON", "finishReason" },
        { "_private_key_", "_privateKey_" },
        { "a__b", "aB" },
        { "FinishReason", "FinishReason" },
        { "finishReason", "finishReason" },
        { "__", "__" },
        { "_x", "_x" },
        { "is_byok", "isByok" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(convertFromSnakeCase(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

// ---- chat-completions request records ----

TEST(ChatRequestEncoding, WritesOnlyPresentMembers)
{
    struct Case
    {
        const char* name;
        Request request;
        json expected;
    };
    Message noBlocks(QStringLiteral("user"), std::vector<ContentBlock> {});
    Message mixed(QStringLiteral("user"),
        std::vector<ContentBlock> { ContentBlock(QStringLiteral("text"), QStringLiteral("a")),
            ContentBlock::toolUse(QStringLiteral("t1"), QStringLiteral("f"), std::nullopt),
            ContentBlock(QStringLiteral("text"), QStringLiteral("b"), CacheControl {}) });
    const Case cases[] = {
        { "all optionals absent", Request { QStringLiteral("m"), {}, {}, {}, true, {}, {}, {}, {} },
            json::parse(R"({"model":"m","messages":[],"stream":true})") },
        { "empty block list", Request { QStringLiteral("m"), {}, {}, { noBlocks }, false, {}, {}, {}, {} },
            json::parse(R"({"model":"m","messages":[{"role":"user","content":[]}],"stream":false})") },
        { "blocks with and without text, empty cache marker",
            Request { QStringLiteral("m"), 0.5, {}, { mixed }, true, {}, {}, {}, {} },
            json::parse(R"({"model":"m","temperature":0.5,"messages":[{"role":"user","content":[
            {"type":"text","text":"a"},{"type":"tool_use","id":"t1","name":"f"},
            {"type":"text","text":"b","cache_control":{}}]}],"stream":true})") },
        { "reasoning, both limits, extra body",
            Request { QStringLiteral("m"), {}, QStringLiteral("sys"), {}, true, 10, 20,
                ReasoningConfig { QStringLiteral("low"), false, true }, ExtraBody { UsageConfig { true } } },
            json::parse(R"({"model":"m","system":"sys","messages":[],"stream":true,
            "reasoning":{"effort":"low","exclude":false,"enabled":true},"max_tokens":10,
            "max_completion_tokens":20,"extra_body":{"usage":{"include":true}}})") },
        { "effort alone",
            Request {
                QStringLiteral("m"), {}, {}, {}, true, {}, {}, ReasoningConfig { QStringLiteral("low"), {}, {} }, {} },
            json::parse(R"({"model":"m","messages":[],"stream":true,"reasoning":{"effort":"low"}})") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonOf(c.request.encode()), c.expected);
    }
}

TEST(ChatRequestEncoding, KeepsMemberOrderOfTheWire)
{
    Request request { QStringLiteral("m"), 1.0, {}, {}, true, 5, {}, ReasoningConfig { QStringLiteral("low"), {}, {} },
        ExtraBody { UsageConfig { true } } };
    EXPECT_EQ(request.encode(),
        QByteArrayLiteral(R"({"model":"m","temperature":1.0,"messages":[],"stream":true,)"
                          R"("reasoning":{"effort":"low"},"max_tokens":5,)"
                          R"("extra_body":{"usage":{"include":true}}})"));
}

TEST(ContentBlocks, ToolBlocksWriteTheirOwnMembers)
{
    EXPECT_EQ(jsonOf(compactJson(ContentBlock::toolResult(QStringLiteral("c1"), QStringLiteral("ok"), false).toJson())),
        json::parse(R"({"type":"tool_result","tool_use_id":"c1","is_error":false,"content":"ok"})"));
    EXPECT_EQ(jsonOf(compactJson(
                  ContentBlock::toolUse(QStringLiteral("c1"), QStringLiteral("f"), QByteArrayLiteral("{}")).toJson())),
        json::parse(R"({"type":"tool_use","id":"c1","name":"f","input":{}})"));
    // Input that is not a JSON object is left out rather than failing the request.
    for (const QByteArray& input : { QByteArrayLiteral("[1,2]"), QByteArrayLiteral("not json") }) {
        SCOPED_TRACE(input.constData());
        const json block
            = jsonOf(compactJson(ContentBlock::toolUse(QStringLiteral("c"), QStringLiteral("f"), input).toJson()));
        EXPECT_FALSE(block.contains("input"));
    }
}

TEST(ContentBlocks, ToolInputRoundTripKeepsEveryKind)
{
    const QByteArray body = R"({"role":"assistant","content":[{"type":"text","text":"calling"},
        {"type":"tool_use","id":"t","name":"f","input":{"n":3,"x":2.5,"s":"3","b":true,"z":null,"l":[1,[2.0,"a"]]}}]})";
    Result<Message> message = Message::decode(body);
    ASSERT_TRUE(message.ok()) << message.error().message().toStdString();
    ASSERT_TRUE(message->contentChildren);
    ASSERT_EQ(message->contentChildren->size(), 2u);
    EXPECT_EQ(message->content, QStringLiteral("calling"));
    const std::optional<json> input = message->contentChildren->at(1).inputDictionary();
    ASSERT_TRUE(input);
    EXPECT_TRUE((*input)["n"].is_number_integer());
    EXPECT_TRUE((*input)["x"].is_number_float());
    EXPECT_TRUE((*input)["s"].is_string());
    EXPECT_TRUE((*input)["b"].is_boolean());
    EXPECT_TRUE((*input)["z"].is_null());
    EXPECT_TRUE((*input)["l"][1][0].is_number_float());

    const json encoded = jsonOf(compactJson(message->toJson()));
    EXPECT_EQ(encoded["content"][1]["input"], jsonOf(body)["content"][1]["input"]);
    EXPECT_EQ(encoded["content"][1]["input"].dump(), jsonOf(body)["content"][1]["input"].dump());
}

TEST(ChatMessageDecoding, ContentIsLenientRoleIsNot)
{
    struct Case
    {
        const char* name;
        const char* body;
        bool ok;
        const char* content;
        bool hasBlocks;
    };
    const Case cases[] = {
        { "role only", R"({"role":"user"})", true, "", false },
        { "content null", R"({"role":"assistant","content":null,"tool_calls":[]})", true, "", false },
        { "content a number", R"({"role":"user","content":4})", true, "", false },
        { "content an empty array", R"({"role":"user","content":[]})", true, "", true },
        { "a block whose content is an array empties the message",
            R"({"role":"user","content":[{"type":"text","text":"a"},{"type":"tool_result","content":[1]}]})", true, "",
            false },
        { "is_error as text fails the block as written",
            R"({"role":"user","content":[{"type":"tool_result","is_error":"no"}]})", true, "", false },
        { "text and blocks",
            R"({"role":"user","content":[{"type":"text","text":"a"},{"type":"x"},{"type":"text","text":"b"}]})", true,
            "a b", true },
        { "missing role", R"({"content":"hi"})", false, "", false },
        { "role not a string", R"({"role":1,"content":"hi"})", false, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<Message> message = Message::decode(QByteArray(c.body));
        ASSERT_EQ(message.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(message->content, QString::fromUtf8(c.content));
            EXPECT_EQ(message->contentChildren.has_value(), c.hasBlocks);
        }
    }
}

TEST(ChatMessageDecoding, ReplyDecoderNeverMatchesSnakeCaseBlockMembers)
{
    // Under key conversion "is_error" becomes "isError", which the block does not list: a wrong kind
    // there is ignored instead of emptying the message.
    Result<Message> message = Message::decode(
        R"({"role":"user","content":[{"type":"tool_result","is_error":"no","tool_use_id":"t","cache_control":{}}]})",
        KeyStyle::ConvertFromSnakeCase);
    ASSERT_TRUE(message.ok());
    ASSERT_TRUE(message->contentChildren);
    const ContentBlock& block = message->contentChildren->front();
    EXPECT_FALSE(block.is_error);
    EXPECT_FALSE(block.tool_use_id);
    EXPECT_FALSE(block.cache_control);
}

TEST(ChatMessages, BlockConstructionAndFlattening)
{
    Message message(QStringLiteral("user"),
        std::vector<ContentBlock> { ContentBlock(QStringLiteral("text"), QStringLiteral("one")),
            ContentBlock::toolResult(QStringLiteral("t"), QStringLiteral("r"), true),
            ContentBlock(QStringLiteral("text"), QStringLiteral("two")) });
    EXPECT_EQ(message.content, QStringLiteral("one two"));
    EXPECT_EQ(message.flattenedText(), QStringLiteral("one two"));

    Message noText(
        QStringLiteral("user"), std::vector<ContentBlock> { ContentBlock::toolResult(QStringLiteral("t"), {}, false) });
    noText.content = QStringLiteral("fallback");
    EXPECT_EQ(noText.flattenedText(), QStringLiteral("fallback"));

    const std::vector<Message> list { Message(QStringLiteral("a"), QStringLiteral("x")),
        Message(QStringLiteral("b"), QStringLiteral("y")), message };
    EXPECT_EQ(joinedContent(list), QStringLiteral("x y one two"));
}

// ---- chat-completions replies, chunks and errors (recorded bodies) ----

TEST(ChatReplies, RecordedWholeReplies)
{
    Result<CompletionResponse> whole = CompletionResponse::decode(aiFixture("chat/reply_whole.json"));
    ASSERT_TRUE(whole.ok()) << whole.error().message().toStdString();
    ASSERT_EQ(whole->choices.size(), 1u);
    EXPECT_EQ(whole->choices[0].message.content, QStringLiteral("Paris is the capital of France."));
    EXPECT_EQ(whole->choices[0].finishReason, QStringLiteral("stop"));
    ASSERT_TRUE(whole->usage);
    EXPECT_EQ(whole->usage->totalTokens, 22);

    Result<CompletionResponse> empty = CompletionResponse::decode(aiFixture("chat/reply_no_choices.json"));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->choices.empty());
    EXPECT_FALSE(empty->usage);

    Result<CompletionResponse> toolCalls = CompletionResponse::decode(aiFixture("chat/reply_tool_calls.json"));
    ASSERT_TRUE(toolCalls.ok());
    EXPECT_EQ(toolCalls->choices[0].message.content, QString());

    Result<CompletionResponse> blocks = CompletionResponse::decode(aiFixture("chat/reply_blocks.json"));
    ASSERT_TRUE(blocks.ok());
    EXPECT_EQ(blocks->choices[0].message.content, QStringLiteral("Part one part two"));

    EXPECT_FALSE(CompletionResponse::decode(aiFixture("chat/reply_no_role.json")).ok());
}

struct ChunkCase
{
    const char* fixture;
    bool ok;
    int choices;
    std::optional<QString> content;
};

class StreamChunks : public ::testing::TestWithParam<ChunkCase>
{
};

TEST_P(StreamChunks, DecodeStrictly)
{
    const ChunkCase& c = GetParam();
    const QByteArray body = c.fixture[0] == '[' ? QByteArray(c.fixture) : aiFixture(c.fixture);
    ASSERT_FALSE(body.isEmpty());
    Result<StreamCompletionResponse> chunk = StreamCompletionResponse::decode(body);
    ASSERT_EQ(chunk.ok(), c.ok);
    if (c.ok) {
        EXPECT_EQ(static_cast<int>(chunk->choices.size()), c.choices);
        if (c.choices > 0) {
            EXPECT_EQ(chunk->choices[0].delta.content, c.content);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, StreamChunks,
    ::testing::Values(ChunkCase { "chat/chunk_text.json", true, 1, QStringLiteral("Hel") },
        ChunkCase { "chat/chunk_usage_only.json", true, 0, {} },
        ChunkCase { "chat/chunk_empty_delta.json", true, 1, std::nullopt },
        ChunkCase { "chat/chunk_role_only.json", true, 1, QString() },
        ChunkCase { "chat/chunk_finish_without_delta.json", false, 0, {} },
        ChunkCase { "chat/chunk_cost_zero.json", true, 0, {} }, ChunkCase { "chat/chunk_cost_text.json", false, 0, {} },
        ChunkCase { "chat/chunk_byok_number.json", false, 0, {} },
        ChunkCase { "chat/chunk_prompt_fraction.json", false, 0, {} }, ChunkCase { "[DONE]", false, 0, {} }));

TEST(ChatReplies, UsageFiguresOfAChunk)
{
    Result<StreamCompletionResponse> chunk = StreamCompletionResponse::decode(aiFixture("chat/chunk_usage_only.json"));
    ASSERT_TRUE(chunk.ok());
    ASSERT_TRUE(chunk->usage);
    EXPECT_EQ(chunk->usage->promptTokens, 12);
    EXPECT_EQ(chunk->usage->completionTokens, 30);
    EXPECT_EQ(chunk->usage->totalTokens, 42);
    EXPECT_DOUBLE_EQ(chunk->usage->cost.value_or(-1), 0.0021);
    EXPECT_EQ(chunk->usage->isByok, false);

    Result<StreamCompletionResponse> zero = StreamCompletionResponse::decode(aiFixture("chat/chunk_cost_zero.json"));
    ASSERT_TRUE(zero.ok());
    EXPECT_EQ(zero->usage->cost, 0.0);

    Result<StreamCompletionResponse> camel = StreamCompletionResponse::decode(aiFixture("chat/chunk_camel_usage.json"));
    ASSERT_TRUE(camel.ok());
    EXPECT_EQ(camel->usage->promptTokens, 7);
}

TEST(ChatReplies, RecordedErrorBodies)
{
    struct Case
    {
        const char* fixture;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        { "chat/error_openai.json", true,
            "This model's maximum context length is 8192 tokens. However, your messages resulted in 9000 tokens." },
        { "chat/error_message_only.json", true, "Invalid API key." },
        { "chat/error_type_only.json", false, "" },
        { "chat/error_text.json", false, "" },
        { "chat/error_outer_type.json", true, "Overloaded" },
        { "chat/error_code_status.json", true, "API key not valid. Please pass a valid API key." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        Result<ErrorRootResponse> error = ErrorRootResponse::decode(aiFixture(c.fixture));
        ASSERT_EQ(error.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(error->error.message, QString::fromUtf8(c.message));
        }
    }
    EXPECT_FALSE(ErrorRootResponse::decode(aiFixture("chat/error_message_only.json"))->error.type);
}

// ---- local-server records ----

TEST(OllamaRecords, RecordedStreamLines)
{
    Result<OllamaResponse> line = OllamaResponse::decode(aiFixture("ollama/line_text.json"));
    ASSERT_TRUE(line.ok()) << line.error().message().toStdString();
    EXPECT_EQ(line->model, QStringLiteral("llama3.2"));
    EXPECT_EQ(line->created_at, QStringLiteral("2025-01-10T10:00:00.123456Z"));
    EXPECT_EQ(line->message.role, QStringLiteral("assistant"));
    EXPECT_EQ(line->message.content, QStringLiteral("The"));
    EXPECT_EQ(line->done, false);

    Result<OllamaResponse> last = OllamaResponse::decode(aiFixture("ollama/line_last.json"));
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last->message.content, QString());
    EXPECT_EQ(last->done, true);
    EXPECT_EQ(last->totalDuration, 5043500667LL);
    EXPECT_EQ(last->evalCount, 282);
    EXPECT_FALSE(last->loadDuration);
    EXPECT_FALSE(last->promptEvalCount);

    EXPECT_FALSE(OllamaResponse::decode(aiFixture("ollama/line_done_no_message.json")).ok());
    EXPECT_FALSE(OllamaResponse::decode(aiFixture("ollama/line_error.json")).ok());
}

TEST(OllamaRecords, ToolArgumentsKeepNamesKindsAndLists)
{
    Result<OllamaToolCallingResponse> reply
        = OllamaToolCallingResponse::decode(aiFixture("ollama/tools_mixed_arguments.json"));
    ASSERT_TRUE(reply.ok()) << reply.error().message().toStdString();
    ASSERT_EQ(reply->message.tool_calls.size(), 1u);
    const OllamaFunctionCall& call = reply->message.tool_calls[0].function;
    EXPECT_EQ(call.name, QStringLiteral("read_files"));
    const json& args = call.arguments;
    EXPECT_EQ(args.size(), 6u) << args.dump();
    EXPECT_EQ(args["file_path"], "notes.md");
    EXPECT_TRUE(args["limit"].is_number_integer());
    EXPECT_TRUE(args["recursive"].is_boolean());
    EXPECT_TRUE(args["ratio"].is_number_float());
    EXPECT_EQ(args["filePaths"], json::parse(R"(["a.md","b.md"])"));
    EXPECT_TRUE(args["count"].is_string());
    EXPECT_FALSE(args.contains("missing"));
    EXPECT_EQ(jsonOf(call.argumentsJson()), args);
}

TEST(OllamaRecords, ToolCallingReplyShapes)
{
    Result<OllamaToolCallingResponse> stringArgs
        = OllamaToolCallingResponse::decode(aiFixture("ollama/tools_string_arguments.json"));
    ASSERT_TRUE(stringArgs.ok());
    EXPECT_EQ(stringArgs->message.tool_calls.at(0).function.name, QStringLiteral("search"));
    EXPECT_EQ(stringArgs->message.tool_calls.at(0).function.argumentsJson(), QByteArrayLiteral("{}"));

    EXPECT_FALSE(OllamaToolCallingResponse::decode(aiFixture("ollama/tools_no_name.json")).ok());

    Result<OllamaToolCallingResponse> camel
        = OllamaToolCallingResponse::decode(aiFixture("ollama/tools_camel_key.json"));
    ASSERT_TRUE(camel.ok());
    EXPECT_TRUE(camel->message.tool_calls.empty());
    EXPECT_FALSE(OllamaToolCallingResponse::decode(R"({"done":true})").ok());
}

// ---- Responses-style records ----

TEST(ResponsesRecords, ConversionFromChatMessages)
{
    auto blocksOf = [](const ResponsesInputMessage& m) {
        return std::get<1>(m.content);
    };

    Message assistant(QStringLiteral("assistant"),
        std::vector<ContentBlock> { ContentBlock(QStringLiteral("text"), QStringLiteral("one")),
            ContentBlock::toolUse(QStringLiteral("t"), QStringLiteral("f"), {}),
            ContentBlock(QStringLiteral("text"), QString()) });
    const ResponsesInputMessage converted = ResponsesInputMessage::from(assistant);
    ASSERT_EQ(converted.content.index(), 1u);
    ASSERT_EQ(blocksOf(converted).size(), 2u);
    EXPECT_EQ(blocksOf(converted)[0].type, QStringLiteral("output_text"));
    EXPECT_EQ(blocksOf(converted)[1].text, QString());

    Message toolOnly(QStringLiteral("user"),
        std::vector<ContentBlock> { ContentBlock::toolResult(QStringLiteral("t"), QStringLiteral("r"), false) });
    toolOnly.content = QStringLiteral("plain");
    EXPECT_EQ(std::get<0>(ResponsesInputMessage::from(toolOnly).content), QStringLiteral("plain"));

    Message capital(QStringLiteral("Assistant"),
        std::vector<ContentBlock> { ContentBlock(QStringLiteral("text"), QStringLiteral("x")) });
    EXPECT_EQ(blocksOf(ResponsesInputMessage::from(capital))[0].type, QStringLiteral("input_text"));
}

TEST(ResponsesRecords, RequestEncodingAndUnionErrors)
{
    ResponsesRequest request { QStringLiteral("gpt-5"), {}, QStringLiteral("hi"), true, {} };
    EXPECT_EQ(request.encode(), QByteArrayLiteral(R"({"model":"gpt-5","input":"hi","stream":true})"));

    ResponsesRequest messages { QStringLiteral("gpt-5"), {},
        std::vector<ResponsesInputMessage> {
            ResponsesInputMessage::from(Message(QStringLiteral("user"), QStringLiteral("q"))) },
        false, 50 };
    EXPECT_EQ(jsonOf(messages.encode()),
        json::parse(
            R"({"model":"gpt-5","input":[{"role":"user","content":"q"}],"stream":false,"max_output_tokens":50})"));

    Result<ResponsesRequest> badInput = ResponsesRequest::decode(R"({"model":"m","input":3,"stream":true})");
    ASSERT_FALSE(badInput.ok());
    EXPECT_TRUE(badInput.error().message().startsWith(QStringLiteral("Expected String or [ResponsesInputMessage]")));

    const json content = json::parse(R"({"role":"user","content":[{"type":"input_text"}]})");
    Result<ResponsesInputMessage> badContent
        = decodeGuarded([&] { return ResponsesInputMessage::fromJson(JsonReader::of(content, KeyStyle::AsWritten)); });
    ASSERT_FALSE(badContent.ok());
    EXPECT_TRUE(
        badContent.error().message().startsWith(QStringLiteral("Expected String or [ResponsesInputContentBlock]")))
        << badContent.error().message().toStdString();
}

TEST(ResponsesRecords, RecordedRepliesAndEvents)
{
    Result<ResponsesAPIResponse> reply = ResponsesAPIResponse::decode(aiFixture("responses/reply_output.json"));
    ASSERT_TRUE(reply.ok());
    ASSERT_TRUE(reply->output);
    EXPECT_EQ(reply->output->at(0).content->at(0).text, QStringLiteral("Hello there"));
    EXPECT_FALSE(reply->output_text);
    EXPECT_FALSE(reply->usage);

    // Keys with an inner underscore never match after conversion, whatever their JSON type.
    Result<ResponsesAPIResponse> quirk = ResponsesAPIResponse::decode(aiFixture("responses/reply_quirk_keys.json"));
    ASSERT_TRUE(quirk.ok()) << quirk.error().message().toStdString();
    EXPECT_FALSE(quirk->created_at);
    EXPECT_FALSE(quirk->output_text);
    ASSERT_TRUE(quirk->usage);
    EXPECT_FALSE(quirk->usage->promptTokens);

    Result<ResponsesStreamEvent> delta = ResponsesStreamEvent::decode(aiFixture("responses/event_delta.json"));
    ASSERT_TRUE(delta.ok());
    EXPECT_EQ(delta->type, QStringLiteral("response.output_text.delta"));
    EXPECT_EQ(delta->delta, QStringLiteral("Hel"));
    EXPECT_FALSE(delta->response);

    Result<ResponsesStreamEvent> indices = ResponsesStreamEvent::decode(aiFixture("responses/event_indices.json"));
    ASSERT_TRUE(indices.ok());
    EXPECT_FALSE(indices->sequence_number);
    EXPECT_FALSE(indices->output_index);
    EXPECT_FALSE(indices->content_index);

    EXPECT_FALSE(ResponsesStreamEvent::decode(aiFixture("responses/event_no_type.json")).ok());
    EXPECT_FALSE(ResponsesStreamEvent::decode(aiFixture("responses/event_bad_output.json")).ok());
}

} // namespace
