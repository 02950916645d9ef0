/*
 * Pins the exact wording and edge cases of the text helpers around an agent: repairing tool input,
 * quoting strings for JSON, finishing an answer, calculating, and summing up steps for the model.
 * No model or server takes part; helpers are called directly and tools are run through
 * awaitResult. Several tests walk a table of cases, where SCOPED_TRACE names the failing row. The
 * expected strings are compared in full in those tables, so a change of wording in a helper needs
 * the same change here.
 */
#include "agent/AgentTextHelpers.h"
#include "agent/ReActPromptTemplates.h"
#include "agent/tools/ReActCalculatorTool.h"
#include "agent/tools/ReActWebTools.h"
#include "redaction/ProgramText.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace corvane;
using namespace corvane::agent;
using namespace Qt::StringLiterals;

namespace agent_agent_text_helpers_test {

ToolDefinition::JSONSchema schema(std::initializer_list<std::pair<const char*, const char*>> members)
{
    // Only the type of each property is filled in. A name given twice keeps the last type.
    ToolDefinition::JSONSchema out;
    for (const auto& [name, type] : members) {
        out.properties[QString::fromUtf8(name)]
            = ToolDefinition::PropertySchema { QString::fromUtf8(type), {}, {}, {} };
    }
    return out;
}

// Gives back the tool's text, or the error message behind "THROWN: " when the call itself fails. A
// refused expression is still a successful call whose content starts with "Error:", so the prefix
// keeps the two apart.
QString calculate(const QString& expression)
{
    ReActCalculatorTool tool;
    // The expression goes through jsonStringLiteral so that quotes or backslashes in it cannot
    // break the surrounding JSON.
    auto result = async_test::awaitResult(tool.run(u"{\"expression\": "_s + jsonStringLiteral(expression) + u"}"_s));
    return result.ok() ? result->content : u"THROWN: "_s + result.error().message();
}

} // namespace agent_agent_text_helpers_test

using namespace agent_agent_text_helpers_test;

TEST(TryFixJSON, ConvertsOnlyWhatTheSchemaTypesAsNumberArrayOrObject)
{
    const auto s = schema({ { "count", "integer" }, { "ratio", "number" }, { "query", "string" }, { "urls", "array" },
        { "options", "object" } });
    struct Case
    {
        const char* input;
        // No value means the input is refused altogether, which differs from input that is
        // accepted with its strings left alone.
        std::optional<const char*> expected;
    };
    // A string is converted only if the whole of it fits the type: "3" becomes 3, but " 3" with
    // its leading space, "true" and "[broken" stay strings. "2024" stays because query is typed as
    // a string, and "5" because the schema does not know its key. JSON has no NaN or infinity, so
    // those refuse the whole input, as does anything that is not an object. The last row shows
    // that accepted input is rewritten without spaces.
    const std::vector<Case> cases {
        { R"({"count": "3"})", R"({"count":3})" },
        { R"({"ratio": "3.5"})", R"({"ratio":3.5})" },
        { R"({"count": "-0"})", R"({"count":0})" },
        { R"({"count": " 3"})", R"({"count":" 3"})" },
        { R"({"query": "2024"})", R"({"query":"2024"})" },
        { R"({"urls": "[\"a\", \"b\"]"})", R"({"urls":["a","b"]})" },
        { R"({"urls": "[broken"})", R"({"urls":"[broken"})" },
        { R"({"options": "{\"a\": 1}"})", R"({"options":{"a":1}})" },
        { R"({"unknown": "5"})", R"({"unknown":"5"})" },
        { R"({"count": "true"})", R"({"count":"true"})" },
        { R"({"ratio": "nan"})", std::nullopt },
        { R"({"ratio": "inf"})", std::nullopt },
        { R"([1, 2])", std::nullopt },
        { R"("text")", std::nullopt },
        { R"({not json)", std::nullopt },
        { R"({ "count" : 7 })", R"({"count":7})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const auto fixed = tryFixJSON(QString::fromUtf8(c.input), s);
        if (!c.expected) {
            EXPECT_FALSE(fixed.has_value());
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the optional. A
            // failure here ends the test, so later rows are not tried.
            ASSERT_TRUE(fixed.has_value());
            EXPECT_EQ(fixed->toStdString(), *c.expected);
        }
    }
}

TEST(TryFixJSON, ReadsNumbersWhateverTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since a later setlocale call may overwrite the buffer the pointer refers to.
    const std::string saved = previous ? previous : "C";
    // Where a comma locale is installed it is used; the conversion must not care either way.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // Under a comma locale, a C conversion such as strtod would stop at the point and read "3.5"
    // as 3.
    const auto fixed = tryFixJSON(u"{\"ratio\": \"3.5\"}"_s, schema({ { "ratio", "number" } }));
    // Restored before the assertion, which returns from the test on failure and would leave the
    // locale changed for the tests after it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(fixed.has_value());
    EXPECT_EQ(*fixed, u"{\"ratio\":3.5}"_s);
}

TEST(InjectBrainName, FillsOnlyAMissingOrEmptyName)
{
    struct Case
    {
        const char* input;
        const char* selected;
        const char* expected;
    };
    // A missing, empty or null name is filled in, while a given name wins over the selected one;
    // the number 2024 is kept but turned into a string. With nothing selected the key is still
    // added, holding "". Text that is not a JSON object comes back unchanged. The key is expected
    // after query, so member order must be kept and not sorted.
    const std::vector<Case> cases {
        { R"({"query": "q"})", "Sales", R"({"query":"q","brainName":"Sales"})" },
        { R"({"query": "q", "brainName": ""})", "Sales", R"({"query":"q","brainName":"Sales"})" },
        { R"({"query": "q", "brainName": null})", "Sales", R"({"query":"q","brainName":"Sales"})" },
        { R"({"query": "q", "brainName": "X"})", "Sales", R"({"query":"q","brainName":"X"})" },
        { R"({"query": "q", "brainName": 2024})", "Sales", R"({"query":"q","brainName":"2024"})" },
        { R"({"query": "q"})", "", R"({"query":"q","brainName":""})" },
        { "not json", "Sales", "not json" },
        { "[1]", "Sales", "[1]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(injectBrainNameIfNeeded(QString::fromUtf8(c.input), QString::fromUtf8(c.selected)).toStdString(),
            c.expected);
    }
}

TEST(JsonStringLiteral, EscapesQuotesBackslashesAndControlCharacters)
{
    // The space after \x01 matters: a hex escape takes as many hex digits as follow, so "\x01end"
    // would swallow the e.
    const QString hostile = u"a \"quote\" \\ back\nline\ttab \x01 end"_s;
    const QString literal = jsonStringLiteral(hostile);
    // The literal brings its own quotes, so it is joined in without any. Parsing it back tests the
    // round trip and not one particular way of escaping.
    auto parsed = parseJson(u"{\"query\": "_s + literal + u"}"_s);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(fromStd((*parsed)["query"].get<std::string>()), hostile);
}

TEST(PostProcessFinalResult, KeepsTheProseAndMarksEveryDiagram)
{
    auto step = [](const char* action, const char* observation) {
        ReActAgentStep s;
        s.action = QString::fromUtf8(action);
        s.observation = QString::fromUtf8(observation);
        return s;
    };
    struct Case
    {
        const char* name;
        const char* answer;
        QList<ReActAgentStep> steps;
        const char* expected;
    };
    // A fenced block becomes the {{mermaid}} marker followed by its code, set off by blank lines,
    // and blank lines inside the code go: "graph TD", empty line, "A-->B" ends up as two lines. A
    // tool's diagram is appended from its marker on, so "Diagram ready:" is dropped. If the answer
    // already has a marker, the tool's diagram is not added: graph X stays and graph Y is left
    // out.
    const std::vector<Case> cases {
        { "plain answer", "Just text.", {}, "Just text." },
        { "a tool's diagram the answer left out", "See below.",
            { step("DiagramGenerator", "Diagram ready:\n{{mermaid}}\ngraph TD\nA-->B") },
            "See below.\n\n{{mermaid}}\ngraph TD\nA-->B" },
        { "a diagram observation without the marker is ignored", "Text.", { step("DiagramGenerator", "no diagram") },
            "Text." },
        { "a block in the middle keeps the text around it", "Before.\n```mermaid\ngraph TD\n\nA-->B\n```\nAfter.", {},
            "Before.\n\n{{mermaid}}\ngraph TD\nA-->B\n\nAfter." },
        { "two blocks both stay", "One:\n```mermaid\ngraph A\n```\nTwo:\n```mermaid\ngraph B\n```", {},
            "One:\n\n{{mermaid}}\ngraph A\n\nTwo:\n\n{{mermaid}}\ngraph B" },
        { "an unclosed fence keeps the text before it", "Intro\n```mermaid\ngraph TD\nA-->B", {},
            "Intro\n\n{{mermaid}}\ngraph TD\nA-->B" },
        { "an answer that already holds the marker is left to rule two", "{{mermaid}}\ngraph X",
            { step("DiagramGenerator", "{{mermaid}}\ngraph Y") }, "{{mermaid}}\ngraph X" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(postProcessFinalResult(QString::fromUtf8(c.answer), c.steps).toStdString(), c.expected);
    }
}

TEST(Calculator, EvaluatesAndExplainsWhatItRefuses)
{
    struct Case
    {
        const char* expression;
        const char* expected;
    };
    // Results are doubles, so 4 prints as "4.0", and very small or large values switch to
    // exponents: 0.0001 stays plain but 0.00001 gives 1e-05. Powers group from the right: 2 ^ 3 ^
    // 2 is 2 ^ 9 = 512. Input has no exponent form, so "2e5" fails on the identifier e5. A
    // constant works within a sum but not alone, as "2 * pi" and "pi" show. 10^400 is beyond the
    // range of a double and gets the same message as a division by zero.
    const std::vector<Case> cases {
        { "2 + 2", "Result: 4.0" },
        { "7 / 2", "Result: 3.5" },
        { "0.1 + 0.2", "Result: 0.30000000000000004" },
        { "0.0001", "Result: 0.0001" },
        { "0.00001", "Result: 1e-05" },
        { "150000000000000000000", "Result: 1.5e+20" },
        { "1_000 * 3", "Result: 3000.0" },
        { "2 ^ 3 ^ 2", "Result: 512.0" },
        { "-(2 + 3) * 2", "Result: -10.0" },
        { "5 * -2", "Result: -10.0" },
        { "SQRT(16)", "Result: 4.0" },
        { "2 * pi", "Result: 6.283185307179586" },
        { "   ", "Error: Failed to evaluate expression '   '. Expression cannot be empty" },
        { "x > 2",
            "Error: Failed to evaluate expression 'x > 2'. Comparison operators are not supported in Calculator "
            "expressions" },
        { "(2 + 3",
            "Error: Failed to evaluate expression '(2 + 3'. Unbalanced parentheses: missing closing parenthesis" },
        { "2 + 3)",
            "Error: Failed to evaluate expression '2 + 3)'. Unbalanced parentheses: too many closing parentheses" },
        { "5 *", "Error: Failed to evaluate expression '5 *'. Incomplete expression: cannot end with an operator" },
        { "sqrt 16",
            "Error: Failed to evaluate expression 'sqrt 16'. Function 'sqrt' must be followed by parentheses" },
        { "2e5", "Error: Failed to evaluate expression '2e5'. Unsupported identifier in expression: 'e5'" },
        { "pi", "Error: Failed to evaluate expression 'pi'. Expression contains unsupported symbolic content" },
        { "1 / 0", "Error: Failed to evaluate expression '1 / 0'. Invalid mathematical expression: '1 / 0'" },
        { "function(1)",
            "Error: Failed to evaluate expression 'function(1)'. Expression contains reserved keyword: 'function'" },
        { "2 $ 3", "Error: Failed to evaluate expression '2 $ 3'. Expression contains invalid characters" },
        { "10^400", "Error: Failed to evaluate expression '10^400'. Invalid mathematical expression: '10^400'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(calculate(QString::fromUtf8(c.expression)).toStdString(), c.expected);
    }
}

TEST(Calculator, RefusesDeepNestingWithoutExhaustingTheStack)
{
    // The brackets balance and the value would be 1, so only the depth can cause the refusal.
    // Minus signs and chained powers below are tried as well, because they nest without any
    // brackets.
    const QString deep = QString(10000, u'(') + u"1"_s + QString(10000, u')');
    EXPECT_TRUE(calculate(deep).contains(u"Invalid mathematical expression"_s));
    const QString minuses = QString(10000, u'-') + u"1"_s;
    EXPECT_TRUE(calculate(minuses).contains(u"Invalid mathematical expression"_s));
    QString powers = u"1"_s;
    for (int i = 0; i < 10000; ++i) {
        powers += u"^1"_s;
    }
    EXPECT_TRUE(calculate(powers).contains(u"Invalid mathematical expression"_s));
    // The lower bound: 200 levels must still evaluate, so a depth limit has to lie between 200 and
    // 10000.
    const QString fine = QString(200, u'(') + u"1"_s + QString(200, u')');
    EXPECT_EQ(calculate(fine), u"Result: 1.0"_s);
}

TEST(Calculator, AMissingExpressionIsADecodeFailure)
{
    ReActCalculatorTool tool;
    auto result = async_test::awaitResult(tool.run(u"{}"_s));
    // Unlike a bad expression, which returns "Error:" text as content, input without the field
    // makes the call itself fail.
    ASSERT_FALSE(result.ok());
    EXPECT_TRUE(result.error().message().startsWith(u"Failed to decode input"_s));
}

TEST(StepSummaries, CountTheSearchResultsTheToolReturned)
{
    // The header says "Results" and a page may quote the word: the model is told how many pages
    // it has, not how often the word appears.
    SearchHit hit;
    hit.title = u"Harbour timetable"_s;
    hit.url = u"https://example.org/ferries"_s;
    // Both lines are bait: one starts with "Results", the other looks like a result heading with
    // the number 7.
    const QString quoting = u"Results of the survey\nResult 7 of 9 was late"_s;
    const QString one = ReActWebSearchTool::formatSearchResults(u"ferries"_s, { hit }, { { hit.url, quoting } }, 5);
    ReActAgentStep step;
    step.action = u"WebSearch"_s;
    step.observation = one;
    EXPECT_TRUE(
        stepObservationSummary(step).startsWith(u"✅ Retrieved 1 web search result(s):\n[Harbour timetable]: "_s))
        << stepObservationSummary(step).toStdString();
    EXPECT_EQ(ReActPromptTemplates::summarizeStepObservation(one, 20),
        u"Found 1 web search result(s). Full content included for answering."_s);
    SearchHit second = hit;
    second.url = u"https://example.org/buses"_s;
    // The second hit has its own URL and no page texts are passed, so the count must come from the
    // hits listed and not from fetched content.
    step.observation = ReActWebSearchTool::formatSearchResults(u"ferries"_s, { hit, second }, {}, 5);
    EXPECT_TRUE(stepObservationSummary(step).startsWith(u"✅ Retrieved 2 web search result(s):"_s));
    // "Result 2 is here" starts a line but runs on as prose, so it belongs to the first result's
    // content and is not counted.
    EXPECT_EQ(
        searchResultCount(u"Brain Search Results\nResult 1 (Relevance: 0.90):\nContent: see\nResult 2 is here"_s), 1);
}

TEST(DateTimeTool, NamesTheMomentAndTheZone)
{
    ReActDateTimeTool tool;
    // The tool needs no input, so text that is not JSON must not make it fail.
    auto result = async_test::awaitResult(tool.run(u"not even json"_s));
    ASSERT_TRUE(result.ok());
    // Only the shape is checked, as the moment and the zone depend on the machine running the
    // test.
    EXPECT_TRUE(QRegularExpression(u"^Current date and time: \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2} \\(.+\\)$"_s)
                    .match(result->content)
                    .hasMatch())
        << result->content.toStdString();
}

TEST(StepSummaries, TellTheModelWhatEachToolFound)
{
    auto step = [](const char* action, const QString& observation, const char* input = "") {
        ReActAgentStep s;
        s.action = QString::fromUtf8(action);
        s.thought = u"why"_s;
        s.input = QString::fromUtf8(input);
        s.observation = observation;
        return s;
    };
    // QString treats null and empty as equal, so this asks only that no steps give no text.
    EXPECT_EQ(scratchpadStringSummary({}), QString());
    // Three chunks from two distinct files, as a appears twice. The summary therefore counts 3 but
    // names a and b once each.
    const QString three
        = u"Brain Search Results\nResult 1\nSource: a\nx\nResult 2\nSource: b\ny\nResult 3\nSource: a\nz"_s;
    EXPECT_EQ(programText::unmarked(scratchpadStringSummary({ step("BrainSearch", three, R"({"query": "cats"})") })),
        u"\nPrevious actions:\n- BrainSearch [query: \"cats\"]: why\n  → ✅ Retrieved 3 document chunk(s) from file(s): a, b. Those chunks are available for final answer."_s);
    // Two more chunks make five from four files, and now the summary gives the number of files
    // instead of their names. The input "not json" shows that this summary does not depend on
    // readable input.
    const QString four = three + u"\nResult 4\nSource: c\nResult 5\nSource: d"_s;
    EXPECT_EQ(stepObservationSummary(step("BrainSearch", four, "not json")),
        u"✅ Retrieved 5 document chunk(s) from 4 source file(s). Those chunks are available for final answer."_s);
    QString files = u"Files in brain:\n"_s;
    // Sixteen files are one more than the summary lists, so it must end by mentioning 1 more.
    for (int i = 1; i <= 16; ++i) {
        files += QString::number(i) + u". /f"_s + QString::number(i) + u"\n"_s;
    }
    EXPECT_TRUE(stepObservationSummary(step("CoreDataQuery", files)).endsWith(u"\n... and 1 more files"_s));
    EXPECT_EQ(getToolDisplayName(u"BrainList"_s), u"brainlist"_s);
    EXPECT_EQ(getToolDisplayName(u"DateTime"_s), u"date/time tool"_s);
    // The limit is inclusive: 150 characters pass untouched, while 151 are cut to the first 150
    // and the note is added on top, making the result longer than the limit.
    EXPECT_EQ(summarizeObservation(QString(150, u'x'), 150), QString(150, u'x'));
    EXPECT_EQ(summarizeObservation(QString(151, u'x'), 150),
        QString(150, u'x') + u"... [truncated, full content in artifacts]"_s);
}
