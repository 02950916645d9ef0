/*
 * Checks how tool definitions become the request JSON of three AI dialects and how tool calls are
 * read back from their replies. The format tests give one list of definitions to all three
 * builders and compare the schemas that schemaOf digs out of each dialect's wrapping. The parser
 * tests hand literal reply bodies to ToolResponseParser and pin which calls are kept, which are
 * skipped and what fails the whole reply.
 */
#include "ai/tools/ToolDialects.h"

#include <gtest/gtest.h>

namespace corvane::tool_dialects_test {

using nlohmann::json;

ToolDefinition tool(ToolDefinition::JSONSchema schema)
{
    return ToolDefinition { QStringLiteral("search"), QStringLiteral("Finds notes"), std::move(schema) };
}

// Unwraps the schema of the first tool, so that one kind of expectation fits all dialects. A name
// other than "openai" or "claude" falls through to the Gemini layout. The list must not be empty,
// because at(0) throws.
json schemaOf(const std::vector<json>& built, const char* dialect)
{
    if (std::string(dialect) == "openai") {
        return built.at(0)["function"]["parameters"];
    }
    if (std::string(dialect) == "claude") {
        return built.at(0)["input_schema"];
    }
    return built.at(0)["functionDeclarations"].at(0)["parameters"];
}

TEST(ToolFormats, SchemaRulesPerDialect)
{
    ToolDefinition::JSONSchema schema;
    // Present but empty, yet no expected schema below has a "required" key: builders must drop an
    // empty list as well as an absent one.
    schema.required = QStringList {};
    // OpenAI and Claude must copy "Array" and the empty enum as given. Gemini upper-cases the
    // type, leaves the empty enum out and supplies string items, which the property itself does
    // not name.
    schema.properties[QStringLiteral("paths")]
        = { QStringLiteral("Array"), std::nullopt, std::nullopt, QStringList {} };
    schema.properties[QStringLiteral("query")]
        = { QStringLiteral("string"), QStringLiteral("words"), std::nullopt, std::nullopt };
    const std::vector<ToolDefinition> tools { tool(schema) };

    struct Case
    {
        const char* dialect;
        std::vector<json> built;
        json expected;
    };
    const Case cases[] = {
        { "openai", ToolFormatHelper::buildOpenAIFormat(tools),
            json::parse(R"({"type":"object","properties":{"paths":{"type":"Array","enum":[]},
            "query":{"type":"string","description":"words"}}})") },
        { "claude", ToolFormatHelper::buildClaudeFormat(tools),
            json::parse(R"({"type":"object","properties":{"paths":{"type":"Array","enum":[]},
            "query":{"type":"string","description":"words"}}})") },
        { "gemini", ToolFormatHelper::buildGeminiFormat(tools),
            json::parse(R"({"type":"OBJECT","properties":{"paths":{"type":"ARRAY","items":{"type":"STRING"}},
            "query":{"type":"STRING","description":"words"}}})") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialect);
        EXPECT_EQ(schemaOf(c.built, c.dialect), c.expected);
    }
    EXPECT_EQ(ToolFormatHelper::buildOpenAIFormat(tools)[0]["type"], "function");
    EXPECT_EQ(ToolFormatHelper::buildClaudeFormat(tools)[0]["name"], "search");
}

TEST(ToolFormats, EmptySchemasAndToolLists)
{
    // This tool has no properties and no required list; "properties" must still be written, as an
    // empty object.
    const std::vector<ToolDefinition> bare { tool({}) };
    for (const json& schema : { schemaOf(ToolFormatHelper::buildOpenAIFormat(bare), "openai"),
             schemaOf(ToolFormatHelper::buildClaudeFormat(bare), "claude"),
             schemaOf(ToolFormatHelper::buildGeminiFormat(bare), "gemini") }) {
        EXPECT_EQ(schema["properties"], json::object());
        EXPECT_FALSE(schema.contains("required"));
    }
    EXPECT_TRUE(ToolFormatHelper::buildOpenAIFormat({}).empty());
    EXPECT_TRUE(ToolFormatHelper::buildClaudeFormat({}).empty());
    // Gemini puts its declarations inside one wrapper entry, so even an empty tool list gives a
    // result of size 1.
    const std::vector<json> gemini = ToolFormatHelper::buildGeminiFormat({});
    ASSERT_EQ(gemini.size(), 1u);
    EXPECT_EQ(gemini[0], json::parse(R"({"functionDeclarations":[]})"));

    ToolDefinition::JSONSchema withRequired;
    withRequired.required = QStringList { QStringLiteral("q") };
    EXPECT_EQ(schemaOf(ToolFormatHelper::buildOpenAIFormat({ tool(withRequired) }), "openai")["required"],
        json::parse(R"(["q"])"));
}

TEST(ToolParsers, OpenAIReplies)
{
    struct Case
    {
        const char* name;
        const char* body;
        bool ok;
        std::vector<ToolCallResult> calls;
    };
    // A reply without calls is a success with an empty list, whether "tool_calls" is null or
    // missing. In the last case "a" is dropped for its object arguments, "b" keeps its text
    // unparsed, and "c", which sits in the second choice, is not returned.
    const Case cases[] = {
        { "empty choices", R"({"choices":[]})", false, {} },
        { "not json", "oops", false, {} },
        { "tool_calls null", R"({"choices":[{"message":{"role":"assistant","tool_calls":null}}]})", true, {} },
        { "no tool_calls", R"({"choices":[{"message":{"content":"hi"}}]})", true, {} },
        { "arguments as object skipped, invalid JSON text kept",
            R"({"choices":[{"message":{"tool_calls":[
            {"id":"a","function":{"name":"f","arguments":{"x":1}}},
            {"id":"b","function":{"name":"g","arguments":"{not json"}}]}},
            {"message":{"tool_calls":[{"id":"c","function":{"name":"h","arguments":"{}"}}]}}]})",
            true,
            { ToolCallResult {
                QStringLiteral("b"), QStringLiteral("g"), QStringLiteral("{not json"), std::nullopt } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::vector<ToolCallResult>> calls = ToolResponseParser::parseOpenAIResponse(QByteArray(c.body));
        // This has to be an ASSERT, since the lines below read either the value or the error, and
        // only one of them exists.
        ASSERT_EQ(calls.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*calls, c.calls);
        } else {
            EXPECT_EQ(calls.error().message(),
                QStringLiteral("Failed to parse tool call: Invalid OpenAI response structure"));
        }
    }
}

TEST(ToolParsers, ClaudeCallsCarryTheLatestText)
{
    // A text block is attached to the calls that follow it, so both calls share one thought. "t2"
    // gets "{}" because its input is not an object; "t3" has neither name nor input and is
    // dropped, leaving two calls of three.
    Result<std::vector<ToolCallResult>> calls = ToolResponseParser::parseClaudeResponse(R"({"content":[
        {"type":"text","text":"Let me look."},
        {"type":"tool_use","id":"t1","name":"search","input":{"q":"a","n":2}},
        {"type":"tool_use","id":"t2","name":"read","input":"not an object"},
        {"type":"tool_use","id":"t3"}]})");
    ASSERT_TRUE(calls.ok());
    ASSERT_EQ(calls->size(), 2u);
    EXPECT_EQ(calls->at(0).thought, QStringLiteral("Let me look."));
    EXPECT_EQ(calls->at(1).thought, QStringLiteral("Let me look."));
    EXPECT_EQ(json::parse(calls->at(0).arguments.toStdString()), json::parse(R"({"q":"a","n":2})"));
    EXPECT_EQ(calls->at(1).arguments, QStringLiteral("{}"));

    // The text comes after the call here, so the call must have no thought.
    Result<std::vector<ToolCallResult>> before = ToolResponseParser::parseClaudeResponse(
        R"({"content":[{"type":"tool_use","id":"t","name":"f","input":{}},{"type":"text","text":"done"}]})");
    ASSERT_TRUE(before.ok());
    ASSERT_EQ(before->size(), 1u);
    EXPECT_FALSE(before->front().thought);
    EXPECT_FALSE(ToolResponseParser::parseClaudeResponse(R"({"content":"text"})").ok());
}

TEST(ToolParsers, GeminiCallsGetDistinctIds)
{
    Result<std::vector<ToolCallResult>> calls
        = ToolResponseParser::parseGeminiResponse(R"({"candidates":[{"content":{"parts":[
        {"text":"thinking"},{"functionCall":{"name":"a","args":{"x":[1,2]}}},{"functionCall":{"name":"b","args":{}}}]}}]})");
    ASSERT_TRUE(calls.ok());
    ASSERT_EQ(calls->size(), 2u);
    // The reply carries no ids, so the parser has to make them: different for each call, 36
    // characters long and in upper case.
    EXPECT_NE(calls->at(0).toolCallId, calls->at(1).toolCallId);
    EXPECT_EQ(calls->at(0).toolCallId, calls->at(0).toolCallId.toUpper());
    EXPECT_EQ(calls->at(0).toolCallId.size(), 36);
    EXPECT_EQ(calls->at(0).arguments, QStringLiteral(R"({"x":[1,2]})"));
    EXPECT_FALSE(ToolResponseParser::parseGeminiResponse(R"({"candidates":[]})").ok());
    EXPECT_FALSE(ToolResponseParser::parseGeminiResponse(R"({"candidates":[{"content":{}}]})").ok());
}

TEST(ToolCallResponses, DirectResponseOnlyWithoutACall)
{
    const ToolCallResult call { QStringLiteral("i"), QStringLiteral("n"), QStringLiteral("{}"), std::nullopt };
    // An empty text is no direct response, and a call outranks a text beside it. The extra
    // parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_TRUE((ToolCallResponse { std::nullopt, QStringLiteral("hi") }.hasDirectResponse()));
    EXPECT_FALSE((ToolCallResponse { std::nullopt, QString() }.hasDirectResponse()));
    EXPECT_FALSE((ToolCallResponse { call, QStringLiteral("hi") }.hasDirectResponse()));
    EXPECT_FALSE((ToolCallResponse {}.hasDirectResponse()));
}

} // namespace corvane::tool_dialects_test
