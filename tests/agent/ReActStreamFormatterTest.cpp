/*
 * Checks the text that agent updates, tool observations, tool inputs and whole executions are
 * turned into for the stream. A table of updates and expected texts covers the marker form; the
 * structured form is first unwrapped by a helper and then compared field by field as JSON. The
 * remaining tests call the formatter directly with literal input and share no state.
 */
#include "agent/ReActStreamFormatter.h"

#include "foundation/StrictJson.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::agent;

using namespace Qt::StringLiterals;

namespace agent_re_act_stream_formatter_test {

struct FormatCase
{
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table
    // and made of letters, digits and underscores.
    const char* name;
    UpdateType event;
    QString text;
};

class FormatTable : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTable, MarkerForm)
{
    EXPECT_EQ(ReActStreamFormatter::format(GetParam().event), GetParam().text);
}

// At most three document names are listed, and the dots depend on the total rather than on the
// names at hand: five names with total 5 end in "...", the same five with total 3 don't, and two
// names with total 7 do.
INSTANTIATE_TEST_SUITE_P(Events, FormatTable,
    testing::Values(FormatCase { "thinking", update::Thinking { u"hmm"_s }, u"<Thinking>hmm</Thinking>"_s },
        FormatCase { "action", update::Action { u"Calculator"_s, u"{}"_s },
            u"<Thinking>Using Calculator tool with input: {}</Thinking>"_s },
        FormatCase { "final_answer_is_bare", update::FinalAnswer { u"42"_s }, u"42"_s },
        FormatCase { "progress", update::Progress { 2, 5, u"reading"_s }, u"<Thinking>Step 2/5: reading</Thinking>"_s },
        FormatCase { "header_leaves_out_count", update::HeaderInfo { u"Work"_s, 12, u"ready"_s },
            u"<Thinking>[Work] ready</Thinking>"_s },
        FormatCase { "completed_with_details", update::StepCompleted { u"s"_s, u"Done"_s, u"3 hits"_s },
            u"<Thinking>Done: 3 hits</Thinking>"_s },
        FormatCase { "completed_without_details", update::StepCompleted { u"s"_s, u"Done"_s, std::nullopt },
            u"<Thinking>Done</Thinking>"_s },
        FormatCase { "five_names_total_five", update::DocumentsFound { { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s }, 5 },
            u"<Thinking>Found 5 documents: a, b, c...</Thinking>"_s },
        FormatCase { "two_names_total_seven", update::DocumentsFound { { u"a"_s, u"b"_s }, 7 },
            u"<Thinking>Found 7 documents: a, b...</Thinking>"_s },
        FormatCase { "five_names_total_three", update::DocumentsFound { { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s }, 3 },
            u"<Thinking>Found 3 documents: a, b, c</Thinking>"_s },
        FormatCase { "current_action_leaves_out_file", update::CurrentAction { u"x.md"_s, 1, 4, u"Reading"_s },
            u"<Thinking>Reading (1/4)</Thinking>"_s },
        FormatCase { "file_read_failed", update::FileReadComplete { u"x.md"_s, false },
            u"<Thinking>File read failed: x.md</Thinking>"_s }),
    [](const auto& info) { return std::string(info.param.name); });

Json structuredPayload(const QString& piece)
{
    // Both markers are checked first because the cut below goes by their lengths alone. A failed
    // check is recorded without stopping the test, and a piece that doesn't parse yields an empty
    // Json.
    EXPECT_TRUE(piece.startsWith(thinkingJsonOpen) && piece.endsWith(thinkingJsonClose)) << piece.toStdString();
    auto json = parseJson(
        piece.mid(thinkingJsonOpen.size(), piece.size() - thinkingJsonOpen.size() - thinkingJsonClose.size()));
    EXPECT_TRUE(json.ok());
    return json.ok() ? *json : Json();
}

TEST(StructuredForm, TextOnlyEventsKeepTheMarkerForm)
{
    EXPECT_EQ(ReActStreamFormatter::formatJSON(update::FinalAnswer { u"answer"_s }), u"answer"_s);
    EXPECT_EQ(
        ReActStreamFormatter::formatJSON(update::Progress { 1, 2, u"m"_s }), u"<Thinking>Step 1/2: m</Thinking>"_s);
}

TEST(StructuredForm, CarriesOnePayloadAndLeavesAbsentValuesOut)
{
    const Json completed = structuredPayload(
        ReActStreamFormatter::formatJSON(update::StepCompleted { u"s1"_s, u"Done"_s, std::nullopt }));
    EXPECT_EQ(completed["type"], "stepCompleted");
    // Comparing the whole object also proves that the missing details are left out, not written as
    // null.
    EXPECT_EQ(completed["stepData"], Json::parse(R"({"stepId": "s1", "message": "Done", "isCompleted": true})"));
    // Type and payload are two of the four entries; a null entry for some other kind of payload
    // would raise the count.
    EXPECT_EQ(completed.size(), 4u);

    const Json action = structuredPayload(
        ReActStreamFormatter::formatJSON(update::CurrentAction { std::nullopt, 2, 3, u"Reading"_s }));
    EXPECT_FALSE(action["actionData"].contains("currentFile"));
    EXPECT_EQ(action["actionData"]["actionDescription"], "Reading");

    const Json status = structuredPayload(ReActStreamFormatter::formatJSON(update::Status { u"working"_s }));
    EXPECT_EQ(status["statusData"]["isWorking"], true);
}

TEST(StructuredForm, EachUpdateHasItsOwnId)
{
    const Json first = structuredPayload(ReActStreamFormatter::formatJSON(update::Error { u"e"_s }));
    const Json second = structuredPayload(ReActStreamFormatter::formatJSON(update::Error { u"e"_s }));
    // Two equal updates must still differ in id, so structured pieces can't be compared as whole
    // strings.
    EXPECT_NE(first["id"], second["id"]);
    EXPECT_EQ(first["errorData"]["message"], "e");
}

TEST(ObservationSummary, RecognisesToolHeadings)
{
    // Makes each heading case longer than 200 characters, the length up to which plain text comes
    // back whole.
    const QString pad(200, u' ');
    // Only lines that begin with the marker count: the indented Result 3 is passed over, which
    // gives 2, not 3. In the tree, two file icons and one folder icon give the counts.
    const std::vector<std::pair<QString, QString>> cases {
        { QString(200, u'x'), QString(200, u'x') },
        { QString(201, u'x'), QString(200, u'x') + u"..."_s },
        { u"Brain Search Results from 'W' for 'q'\nResult 1\nSource: a\nResult 2\n  Result 3"_s + pad,
            u"Found 2 relevant results from brain search"_s },
        { u"Web Search Results for 'q'\nResult 1\nResult 2"_s + pad, u"Found 2 web search results"_s },
        { u"Web Fetch Results:\n\nPage 1\nPage 2\nPage 3"_s + pad, u"Fetched 3 web page(s)"_s },
        { u"Content from a.md: text"_s + pad, u"Successfully read file content"_s },
        { u"Directory tree for /x\n📁 a\n📄 b\n📄 c"_s + pad, u"Found 2 files and 1 directory"_s },
    };
    for (const auto& [observation, summary] : cases) {
        EXPECT_EQ(ReActStreamFormatter::summarizeObservation(observation), summary)
            << observation.left(40).toStdString();
    }
}

TEST(StepAndExecution, JoinsPiecesWithBlankLines)
{
    ReActAgentExecution execution;
    // Thought, action and observation are joined by single line breaks; the blank line comes only
    // before the answer, and not at all without steps.
    execution.steps = { ReActAgentStep { u"t"_s, u"DateTime"_s, u"{}"_s, u"now"_s, std::nullopt } };
    execution.finalAnswer = u"It is noon."_s;
    EXPECT_EQ(ReActStreamFormatter::formatExecution(execution),
        u"<Thinking>t</Thinking>\n<Thinking>Using DateTime tool with input: {}</Thinking>\n<Thinking>now</Thinking>\n\nIt is noon."_s);
    execution.steps.clear();
    EXPECT_EQ(ReActStreamFormatter::formatExecution(execution), u"It is noon."_s);
}

TEST(ToolInputPreview, ShortensLongObjectsToThreeLines)
{
    // The object is laid out with an indent of two and each line break becomes a space, hence
    // three spaces before "a". One key gives three lines and fits; three keys give five, so the
    // first three are kept and dots follow.
    EXPECT_EQ(ReActStreamFormatter::formatToolInput(uR"({"a": 1})"_s, u"X"_s), uR"({   "a": 1 })"_s);
    EXPECT_EQ(ReActStreamFormatter::formatToolInput(uR"({"a": 1, "b": 2, "c": 3})"_s, u"X"_s),
        uR"({   "a": 1,   "b": 2,...)"_s);
    EXPECT_EQ(ReActStreamFormatter::formatToolInput(u"not json"_s, u"X"_s), u"not json"_s);
}

} // namespace agent_re_act_stream_formatter_test
