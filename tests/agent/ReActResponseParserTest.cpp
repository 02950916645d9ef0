/*
 * Pins down how free-form model replies are turned into tool selections, parameter objects and
 * thought, action and input triples. Three parameterised tables pair a reply with its expected
 * reading, and a fresh ReActResponseParser handles each row, so no row depends on another. The
 * plain tests after them call single steps directly: choosing a tool from JSON keys, wording a
 * thought for it, reading JSON or bare text, cutting out an object and converting pattern texts.
 * In the tables an unreadable reply gives an empty optional, except for parameters, where "{}"
 * takes its place.
 */
#include "agent/ReActResponseParser.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::agent;

using namespace Qt::StringLiterals;

namespace agent_re_act_response_parser_test {

// One row of the selection table. The name becomes part of the test's name, so it must be unique
// within the table and use only letters, digits and underscores; expected is std::nullopt when the
// reply can't be used.
struct SelectionCase
{
    const char* name;
    QString reply;
    std::optional<ToolSelectionResponse> expected;
};

class ToolSelectionTable : public testing::TestWithParam<SelectionCase>
{
};

TEST_P(ToolSelectionTable, ReadsWhatTheModelMeant)
{
    EXPECT_EQ(ReActResponseParser().parseToolSelection(GetParam().reply), GetParam().expected);
}

// Of two objects in one reply the first wins, and its unknown key "extra" is ignored. Braces
// inside quoted text don't count as nesting, so the thought "use } and {" survives and the stray
// brace in the tail is dropped. JSON without needsFinalAnswer leaves it std::nullopt, while
// labelled lines give false, and the comparison tells these apart. FINAL ANSWER replaces both the
// thought and the tool named beside it. A missing thought or a numeric tool rejects the reply.
INSTANTIATE_TEST_SUITE_P(Replies, ToolSelectionTable,
    testing::Values(
        SelectionCase { "fenced", QStringLiteral("```json\n{\"thought\": \"x\", \"tool\": \"WebSearch\"}\n```"),
            ToolSelectionResponse { u"x"_s, u"WebSearch"_s, std::nullopt } },
        SelectionCase { "prose_around_first_object_wins",
            QStringLiteral(
                "Sure! {\"thought\": \"a\", \"tool\": \"Calculator\", \"needsFinalAnswer\": true, \"extra\": 1} "
                "and {\"thought\": \"b\", \"tool\": \"DateTime\"} done"),
            ToolSelectionResponse { u"a"_s, u"Calculator"_s, true } },
        SelectionCase { "raw_line_break_in_value",
            QStringLiteral("{\"thought\": \"line one\nline two\", \"tool\": \"BrainSearch\"}"),
            ToolSelectionResponse { u"line one\nline two"_s, u"BrainSearch"_s, std::nullopt } },
        SelectionCase { "braces_inside_strings",
            QStringLiteral("{\"thought\": \"use } and {\", \"tool\": \"BrainList\"} tail }"),
            ToolSelectionResponse { u"use } and {"_s, u"BrainList"_s, std::nullopt } },
        SelectionCase { "labelled_lines", QStringLiteral("Thought: compare them\nAction: BrainSearch"),
            ToolSelectionResponse { u"compare them"_s, u"BrainSearch"_s, false } },
        SelectionCase { "final_answer_beats_a_named_tool",
            QStringLiteral("Thought: done\nTool: WebSearch\nFINAL ANSWER follows"),
            ToolSelectionResponse { u"Ready to provide final answer"_s, u"none"_s, true } },
        SelectionCase {
            "missing_thought_falls_back_to_nothing", QStringLiteral("{\"tool\": \"WebSearch\"}"), std::nullopt },
        SelectionCase { "mistyped_tool", QStringLiteral("{\"thought\": \"t\", \"tool\": 3}"), std::nullopt },
        SelectionCase { "nothing_usable", QStringLiteral("I am not sure."), std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the other tables, expected is a plain string: parameters come back as object text even
// when the reply holds none.
struct ParameterCase
{
    const char* name;
    QString reply;
    QString expected;
};

class ParameterTable : public testing::TestWithParam<ParameterCase>
{
};

TEST_P(ParameterTable, AlwaysGivesOneObject)
{
    EXPECT_EQ(ReActResponseParser().parseParameters(GetParam().reply).parameters, GetParam().expected);
}

// Removing a comment line keeps its line break, hence the blank line in the fenced row. The "//"
// inside the address must not be taken for a comment; there the trailing note goes when the text
// is cut to its outer braces. With no braces, a closing brace before the opening one, or invalid
// JSON such as {query: a}, the result is "{}".
INSTANTIATE_TEST_SUITE_P(Replies, ParameterTable,
    testing::Values(
        ParameterCase { "clean", QStringLiteral(" {\"query\": \"a\"} "), QStringLiteral("{\"query\": \"a\"}") },
        ParameterCase { "trailing_comment", QStringLiteral("{\"a\": 1} // why"), QStringLiteral("{\"a\": 1}") },
        ParameterCase { "comment_line_inside_fence",
            QStringLiteral("Here:\n```json\n{\n// the query\n\"q\": 2\n}\n```\nok"),
            QStringLiteral("{\n\n\"q\": 2\n}") },
        ParameterCase { "address_keeps_comment_then_cut_to_braces",
            QStringLiteral("{\"url\": \"https://a.example/x\"} // note"),
            QStringLiteral("{\"url\": \"https://a.example/x\"}") },
        ParameterCase { "prose_around", QStringLiteral("Parameters: {\"n\": [1, 2]} hope this helps"),
            QStringLiteral("{\"n\": [1, 2]}") },
        ParameterCase { "no_braces", QStringLiteral("no idea"), QStringLiteral("{}") },
        ParameterCase { "closing_before_opening", QStringLiteral("} oops {"), QStringLiteral("{}") },
        ParameterCase { "invalid_between_braces", QStringLiteral("{query: a}"), QStringLiteral("{}") }),
    [](const auto& info) { return std::string(info.param.name); });

// Expected is std::nullopt when no action can be worked out from the reply.
struct TextReplyCase
{
    const char* name;
    QString reply;
    std::optional<ReActTextReply> expected;
};

class TextReplyTable : public testing::TestWithParam<TextReplyCase>
{
};

TEST_P(TextReplyTable, FindsThoughtActionAndInput)
{
    EXPECT_EQ(ReActResponseParser().parse(GetParam().reply), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Replies, TextReplyTable,
    testing::Values(
        TextReplyCase { "standard", QStringLiteral("Thought: look it up Action: WebSearch Input: {\"query\": \"x\"}"),
            ReActTextReply { u"look it up"_s, u"WebSearch"_s, u"{\"query\": \"x\"}"_s } },
        TextReplyCase { "flexible_lower_case", QStringLiteral("thought - hmm\ntool: Calculator\naction input: {}"),
            ReActTextReply { u"- hmm"_s, u"Calculator"_s, u"{}"_s } },
        TextReplyCase { "manual_out_of_order", QStringLiteral("thought: a\naction input: {}\naction: WebSearch"),
            ReActTextReply { u"a"_s, u"WebSearch"_s, u"{}"_s } },
        TextReplyCase { "manual_without_input", QStringLiteral("thought: a\naction: WebSearch"), std::nullopt },
        TextReplyCase { "json_only_calculator", QStringLiteral("{\"expression\": \"2+2\"}"),
            ReActTextReply { u"I need to calculate: 2+2"_s, u"Calculator"_s, u"{\"expression\": \"2+2\"}"_s } },
        TextReplyCase { "json_only_time_question", QStringLiteral("{\"query\": \"what time is it\"}"),
            ReActTextReply { u"I need to get the current date and time information."_s, u"DateTime"_s,
                u"{\"query\": \"what time is it\"}"_s } },
        TextReplyCase { "json_only_unknown_keys", QStringLiteral("{\"colour\": \"red\"}"), std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolInference, FirstMatchingRuleDecides)
{
    // Rows with several keys fix the order of the rules: url beside query gives WebSearch, and
    // filePath wins over path. The value matters as well: a query of 5 falls to BrainSearch, while
    // the text "news today" goes to DateTime.
    const std::vector<std::pair<const char*, const char*>> cases {
        { R"({"query": "q", "maxContexts": 3})", "BrainSearch" },
        { R"({"filePaths": ["a"], "brainName": "b"})", "BrainFileReader" },
        { R"({"query": "q", "url": "u"})", "WebSearch" },
        { R"({"filePath": "a", "path": "b"})", "FileReader" },
        { R"({"path": "b"})", "DirectoryList" },
        { R"({"query": 5})", "BrainSearch" },
        { R"({"query": "news today"})", "DateTime" },
    };
    for (const auto& [json, tool] : cases) {
        EXPECT_EQ(ReActResponseParser::inferToolFromJSON(Json::parse(json)), QString::fromUtf8(tool)) << json;
    }
    // File paths without a brainName aren't enough to choose BrainFileReader, and no later rule
    // picks them up.
    EXPECT_EQ(ReActResponseParser::inferToolFromJSON(Json::parse(R"({"filePaths": ["a"]})")), std::nullopt);
}

TEST(ToolThought, ListsPathsOnlyWhenAllAreText)
{
    EXPECT_EQ(
        ReActResponseParser::generateThoughtForTool(u"BrainFileReader"_s, Json::parse(R"({"filePaths": ["a", "b"]})")),
        u"I need to read specific files: a, b"_s);
    // One number among the paths drops the whole list in favour of a general sentence, so "a"
    // isn't named either.
    EXPECT_EQ(
        ReActResponseParser::generateThoughtForTool(u"BrainFileReader"_s, Json::parse(R"({"filePaths": ["a", 1]})")),
        u"I need to read specific files from the brain."_s);
    // The general wording puts the tool's name into the sentence and needs nothing from the JSON,
    // so an empty object will do.
    EXPECT_EQ(ReActResponseParser::generateThoughtForTool(u"Export"_s, Json::object()),
        u"I need to use the Export tool to get more information."_s);
}

TEST(ParseJson, ObjectsPlainWordsAndNothingElse)
{
    ReActResponseParser parser;
    // Bare words are wrapped as a query, so a model that answers with just a search term still
    // yields an object.
    EXPECT_EQ(parser.parseJSON(u"hello"_s), Json({ { "query", "hello" } }));
    EXPECT_EQ(parser.parseJSON(u"{not json}"_s), std::nullopt);
    // Valid JSON that isn't an object is refused, and it isn't wrapped as a query the way plain
    // words are.
    EXPECT_EQ(parser.parseJSON(u"[1, 2]"_s), std::nullopt);
    EXPECT_EQ(parser.parseJSON(uR"({"a": 1})"_s), Json::parse(R"({"a": 1})"));
}

TEST(ExtractFirstJson, UnclosedObjectGivesTheWholeTextSanitised)
{
    // With no closing brace there is nothing to cut out, so "pre " stays in front. The raw tab
    // inside the string still becomes a backslash and a t, since JSON doesn't allow bare control
    // characters there.
    EXPECT_EQ(ReActResponseParser::extractFirstJSON(u"pre {\"a\": \"x\ty"_s), u"pre {\"a\": \"x\\ty"_s);
    EXPECT_EQ(ReActResponseParser::extractFirstJSON(u"no object"_s), u"no object"_s);
}

TEST(ParsingPattern, ConstructsOnlyFromItsOwnTexts)
{
    using Pattern = ReActResponseParser::ParsingPattern;
    // Text and pattern must convert both ways without loss; a pattern added to the enum needs
    // adding to this list to be covered.
    for (auto pattern : { Pattern::Standard, Pattern::Multiline, Pattern::Flexible }) {
        EXPECT_EQ(ReActResponseParser::patternFromText(ReActResponseParser::patternText(pattern)), pattern);
    }
    // A label that occurs in replies isn't itself a pattern text, so a near match gives nothing.
    EXPECT_EQ(ReActResponseParser::patternFromText(u"Thought:"_s), std::nullopt);
}

} // namespace agent_re_act_response_parser_test
