/*
 * Follows an agent through the editor: AgentEditorState::load turns the first action's
 * configuration into typed fields, choose calls and direct edits change them, and save writes them
 * back into an Agent. The number tests cover values paired with typed text, where text that does
 * not parse leaves the value alone. The reference tests format a link to an agent and resolve it
 * against earlier outputs in a WorkflowContext. Each test builds its own objects, so none depends
 * on another.
 */
#include "workflow/builder/AgentEditorState.h"
#include "workflow/builder/AgentReference.h"
#include "workflow/builder/BuilderNumbers.h"
#include "workflow/engine/AgentInput.h"

#include "WorkflowTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::workflow_test;

namespace workflow_agent_editor_state_test {

Agent agentWith(std::optional<AgentTool> tool, ActionType type, JSONDictionary configuration)
{
    Agent agent = makeAgent(QStringLiteral("Reader"), 1, tool);
    agent.actions.first().type = type;
    agent.actions.first().configuration = std::move(configuration);
    return agent;
}

JSONValue text(const char* value)
{
    return JSONValue::string(QString::fromUtf8(value));
}

} // namespace workflow_agent_editor_state_test

using namespace workflow_agent_editor_state_test;

// Apart from an integer threshold, a value of the wrong kind is treated as absent, so the default
// shows instead of a converted value. The rows all run on a brain search agent, yet the header and
// body rows still fill their fields, so load does not limit those keys to api agents.
TEST(AgentEditorStateTest, LoadsEachSettingOnlyFromItsOwnKindOfValue)
{
    struct Case
    {
        const char* name;
        JSONDictionary configuration;
        std::function<void(const AgentEditorState&)> check;
    };
    const Case cases[] = {
        { "nothing stored gives every default", {},
            [](const AgentEditorState& s) {
                EXPECT_EQ(s.selectedBrainName, u"Active Brain");
                EXPECT_EQ(s.brainSearchQuery, u"{{input}}");
                EXPECT_EQ(s.brainMaxContextsCount.value, 30);
                EXPECT_EQ(s.brainMaxContextsCount.text, u"30");
                EXPECT_EQ(s.similarityThreshold.value, 0.7f);
                EXPECT_EQ(s.similarityThreshold.text, u"0.7");
                EXPECT_EQ(s.maxWords.text, u"2000");
                EXPECT_EQ(s.maxArticles.value, 3);
                EXPECT_EQ(s.maxRowsToProcess.value, 10);
                EXPECT_EQ(s.brainConfigType, u"Use Active");
                EXPECT_TRUE(s.apiHeaders.isEmpty());
            } },
        { "a double count is not a count", { { QStringLiteral("maxContextsCount"), JSONValue::number(12.0) } },
            [](const AgentEditorState& s) {
                EXPECT_EQ(s.brainMaxContextsCount.value, 30);
            } },
        { "an integer threshold is widened", { { QStringLiteral("similarityThreshold"), JSONValue::integer(1) } },
            [](const AgentEditorState& s) {
                EXPECT_EQ(s.similarityThreshold.value, 1.0f);
            } },
        { "only the texts of a file list count",
            { { QStringLiteral("selectedFiles"),
                JSONValue::array({ text("/a.pdf"), JSONValue::integer(4), text("/b.md") }) } },
            [](const AgentEditorState& s) {
                EXPECT_EQ(s.selectedFiles, QStringList({ QStringLiteral("/a.pdf"), QStringLiteral("/b.md") }));
            } },
        { "the manual brain choice is matched exactly",
            { { QStringLiteral("brainConfigType"), text("select manual") } },
            [](const AgentEditorState& s) {
                EXPECT_EQ(s.brainConfigType, u"Use Active");
            } },
        { "instructions win over instruction",
            { { QStringLiteral("instructions"), text("plural") }, { QStringLiteral("instruction"), text("single") } },
            [](const AgentEditorState& s) {
                EXPECT_EQ(s.configInstructions, u"plural");
            } },
        { "headers other than texts are skipped",
            { { QStringLiteral("headers"),
                JSONValue::dictionary({ { QStringLiteral("Accept"), text("text/plain") },
                    { QStringLiteral("Retry"), JSONValue::integer(3) } }) } },
            [](const AgentEditorState& s) {
                EXPECT_EQ(
                    s.apiHeaders, QList<KeyValuePair>({ { QStringLiteral("Accept"), QStringLiteral("text/plain") } }));
            } },
        { "an object body shows as indented JSON",
            { { QStringLiteral("body"), JSONValue::dictionary({ { QStringLiteral("n"), JSONValue::integer(1) } }) } },
            [](const AgentEditorState& s) {
                EXPECT_EQ(s.apiBody, u"{\n    \"n\": 1\n}");
            } },
        { "a number body shows nothing", { { QStringLiteral("body"), JSONValue::integer(42) } },
            [](const AgentEditorState& s) {
                EXPECT_TRUE(s.apiBody.isEmpty());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(AgentEditorState::load(agentWith(AgentTool::DuzevArizi, ActionType::searchBrain, c.configuration),
            QStringLiteral("Active Brain")));
    }
}

TEST(AgentEditorStateTest, APostAgentWithoutHeadersShowsTheJsonContentType)
{
    // A text under headers gives no usable map, so load falls back to the single default header of
    // a post action.
    const AgentEditorState post = AgentEditorState::load(
        agentWith(AgentTool::api, ActionType::post, { { QStringLiteral("headers"), text("not a map") } }), {});
    EXPECT_EQ(post.apiHeaders,
        QList<KeyValuePair>({ { QStringLiteral("Content-Type"), QStringLiteral("application/json") } }));
    // With no actions there is no post type to supply a default header, and load must cope with
    // the empty list.
    Agent bare = makeAgent(QStringLiteral("bare"), 0, AgentTool::api);
    bare.actions.clear();
    EXPECT_TRUE(AgentEditorState::load(bare, {}).apiHeaders.isEmpty());
}

TEST(AgentEditorStateTest, SavingWritesTheToolsKeysIntoTheFirstActionOnly)
{
    // The extra entry "kept" must survive: save merges its keys into the stored configuration, and
    // replacing the whole dictionary would lose such entries.
    Agent agent
        = agentWith(AgentTool::DuzevArizi, ActionType::searchBrain, { { QStringLiteral("kept"), text("yes") } });
    agent.actions.append(makeAction(QStringLiteral("second"), 1));
    agent.actions.append(makeAction(QStringLiteral("third"), 2));
    agent.brainFilesSource = BrainFilesSource::fromInput;
    agent.sourcesSelected = QStringList { QStringLiteral("/x") };
    AgentEditorState state = AgentEditorState::load(agent, QStringLiteral("Notes"));
    // Trimming takes the spaces off but leaves the line break, so "  Reader\n" is saved as
    // "Reader\n".
    state.name = QStringLiteral("  Reader\n");
    const Agent saved = state.save();

    EXPECT_EQ(saved.name, u"Reader\n");
    ASSERT_EQ(saved.actions.size(), 3);
    EXPECT_EQ(saved.actions[0].id, agent.actions[0].id);
    EXPECT_EQ(saved.actions[0].filters.size(), 1);
    EXPECT_EQ(saved.actions[1].id, agent.actions[1].id);
    EXPECT_EQ(saved.actions[2].configuration, agent.actions[2].configuration);
    EXPECT_EQ(saved.brainFilesSource, BrainFilesSource::fromInput);
    EXPECT_EQ(saved.sourcesSelected, agent.sourcesSelected);
    const JSONDictionary& c = saved.actions[0].configuration;
    EXPECT_EQ(c.at(QStringLiteral("kept")), text("yes"));
    EXPECT_EQ(c.at(QStringLiteral("selectedBrainName")), text("Notes"));
    EXPECT_EQ(c.at(QStringLiteral("maxContextsCount")), JSONValue::integer(30));
    // The threshold is a float widened to double, so the stored number is 0.699999988079071 and a
    // comparison with 0.7 would fail.
    EXPECT_EQ(c.at(QStringLiteral("similarityThreshold")), JSONValue::number(double(0.7f)));
    EXPECT_EQ(c.at(QStringLiteral("brainConfigType")), text("Use Active"));
    EXPECT_EQ(c.at(QStringLiteral("selectedFiles")), JSONValue::array({}));
}

// Text that parses as a JSON object or array is stored as structure, while the other rows stay
// text. So "42" is valid JSON but is saved as the string "42", and an empty body as an empty
// string.
TEST(AgentEditorStateTest, SavingAPostBodyKeepsJsonStructureAndEveryOtherTextAsTyped)
{
    struct Case
    {
        const char* name;
        const char* body;
        JSONValue expected;
    };
    // In the first row 1 must come back as an integer and 1.0 as a number; the empty braces after
    // 2.5 are a default JSONValue, which matches null.
    const Case cases[] = {
        { "object keeps number kinds", R"({"n": 1, "list": [true, 2.5, null], "f": 1.0})",
            JSONValue::dictionary({ { QStringLiteral("n"), JSONValue::integer(1) },
                { QStringLiteral("list"), JSONValue::array({ JSONValue::boolean(true), JSONValue::number(2.5), {} }) },
                { QStringLiteral("f"), JSONValue::number(1.0) } }) },
        { "array", "[1, \"a\"]", JSONValue::array({ JSONValue::integer(1), text("a") }) },
        { "plain word", "hello", text("hello") },
        { "bare number", "42", text("42") },
        { "empty", "", text("") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentEditorState state = AgentEditorState::load(agentWith(AgentTool::api, ActionType::post, {}), {});
        state.apiBody = QString::fromUtf8(c.body);
        const JSONDictionary saved = state.save().actions.first().configuration;
        EXPECT_EQ(saved.at(QStringLiteral("body")), c.expected);
        EXPECT_EQ(saved.count(QStringLiteral("params")), 0u);
    }
}

// Agents start with an empty configuration, so every key found after saving was written by save.
// The keys depend on the action as well as the tool: a web search writes two keys for read and
// none for get.
TEST(AgentEditorStateTest, EachToolWritesItsOwnKeys)
{
    struct Case
    {
        AgentTool tool;
        ActionType type;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        { AgentTool::webSearch, ActionType::read, { "maxArticles", "urlPath" } },
        { AgentTool::webSearch, ActionType::get, {} },
        { AgentTool::ai, ActionType::process, { "maxWords" } },
        { AgentTool::fileSystem, ActionType::write, { "path" } },
        { AgentTool::api, ActionType::get, { "url", "params" } },
        { AgentTool::diagram, ActionType::mindmap, { "instruction" } },
        { AgentTool::exportTool, ActionType::pdf, { "instruction" } },
        { AgentTool::tone, ActionType::process, { "modeSelected" } },
        { AgentTool::webFetch, ActionType::get, { "maxRowsToProcess" } },
        { AgentTool::youtube, ActionType::search, { "maxRowsToProcess" } },
        { AgentTool::pdfFormFill, ActionType::fill, { "pathInput", "pathOutput" } },
        { AgentTool::audio, ActionType::transcribe, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.tool).toStdString() + " " + rawValue(c.type).toStdString());
        const JSONDictionary saved
            = AgentEditorState::load(agentWith(c.tool, c.type, {}), {}).save().actions.first().configuration;
        // This list keeps the dictionary's iteration order and is not sorted here, so rows with
        // several keys pass only if the dictionary iterates in ascending order. That is why
        // expected is sorted.
        QStringList written;
        for (const auto& [key, value] : saved) {
            written.append(key);
        }
        QStringList expected;
        for (const char* key : c.keys) {
            expected.append(QString::fromUtf8(key));
        }
        expected.sort();
        EXPECT_EQ(written, expected);
    }
}

TEST(AgentEditorStateTest, ChoosingToolsAndActionsStartsFreshActionsAndFillsApiDefaultsOnce)
{
    // Without a tool the agent cannot be saved. chooseTool then creates a fresh first action of
    // type get with an empty configuration, while the api defaults wait for chooseAction.
    AgentEditorState state = AgentEditorState::load(agentWith(std::nullopt, ActionType::process, {}), {});
    EXPECT_FALSE(state.canSave());
    state.chooseTool(AgentTool::api);
    ASSERT_EQ(state.firstActionType(), ActionType::get);
    EXPECT_TRUE(state.selectedActions.first().configuration.empty());
    EXPECT_TRUE(state.apiParams.isEmpty()) << "picking the tool fills no defaults";
    EXPECT_TRUE(state.canSave());

    state.chooseAction(ActionType::post);
    EXPECT_EQ(state.apiBody, AgentEditorState::defaultPostBody);
    EXPECT_EQ(state.apiHeaders.size(), 1);
    // Choosing post again must not restore defaultPostBody over what the user has typed.
    state.apiBody = QStringLiteral("{\"edited\": true}");
    state.chooseAction(ActionType::post);
    EXPECT_EQ(state.apiBody, u"{\"edited\": true}");
    state.chooseAction(ActionType::get);
    EXPECT_EQ(state.apiParams, QList<KeyValuePair>({ { QStringLiteral("search"), QStringLiteral("{{input}}") } }));

    // canSave ignores spaces and tabs, so a name made only of them counts as empty. A line break
    // is kept, as in save, so "\n" alone is accepted.
    for (const char* name : { "   ", "\t \t" }) {
        state.name = QString::fromUtf8(name);
        EXPECT_FALSE(state.canSave()) << name;
    }
    state.name = QStringLiteral("\n");
    EXPECT_TRUE(state.canSave());
}

// Selected files belong to one brain. A new id and name clear them, so paths from the old brain
// are not saved with the new one; repeating the same choice leaves them alone.
TEST(AgentEditorStateTest, ChoosingAnotherBrainDropsTheFilesOfTheOldOne)
{
    AgentEditorState state
        = AgentEditorState::load(agentWith(AgentTool::DuzevArizi, ActionType::readBrainFiles, {}), {});
    const QUuid first = QUuid::createUuid();
    state.chooseBrain(first.toString(), QStringLiteral("A"));
    state.selectedFiles = { QStringLiteral("/a/1.md") };
    state.chooseBrain(first.toString(), QStringLiteral("A"));
    EXPECT_EQ(state.selectedFiles.size(), 1) << "choosing the same brain again keeps them";
    state.chooseBrain(QUuid::createUuid().toString(), QStringLiteral("B"));
    EXPECT_TRUE(state.selectedFiles.isEmpty());
    const JSONDictionary saved = state.save().actions.first().configuration;
    EXPECT_EQ(saved.at(QStringLiteral("selectedBrainName")), text("B"));
    EXPECT_EQ(saved.at(QStringLiteral("selectedBrainId")), JSONValue::string(state.selectedBrainId));
}

// Each row starts from 12, so an expected 12 means the value was left alone. The text follows the
// typing either way, so an empty or half-typed entry does not lose the last valid count.
TEST(BuilderNumbersTest, CountsAcceptOnlyWholeNonNegativeIntegers)
{
    struct Case
    {
        const char* typed;
        qint64 expected;
    };
    // A leading plus is accepted, blanks are not. 9223372036854775808 is one above the largest
    // qint64 and is refused instead of wrapping round.
    const Case cases[] = {
        { "12a", 12 },
        { "", 12 },
        { "-3", 12 },
        { "+7", 7 },
        { " 7", 12 },
        { "7 ", 12 },
        { "0", 0 },
        { "9223372036854775808", 12 },
        { "0x10", 12 },
        { "1.5", 12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CountMirror mirror = CountMirror::of(12);
        mirror.edit(QString::fromUtf8(c.typed));
        EXPECT_EQ(mirror.value, c.expected);
        EXPECT_EQ(mirror.text, QString::fromUtf8(c.typed));
    }
}

// Refused input keeps the starting 0.7. Unlike counts, a negative value is accepted. 1e39 is above
// the float maximum of about 3.4e38, so it is refused rather than becoming infinity, and 0x1p-1 is
// refused although C's strtod would read it as 0.5.
TEST(BuilderNumbersTest, DecimalsReadLikeTheCLocaleWithoutBlanksOrSpecialValues)
{
    struct Case
    {
        const char* typed;
        float expected;
    };
    const Case cases[] = {
        { "0.5", 0.5f },
        { ".25", 0.25f },
        { "2", 2.0f },
        { "0.85", 0.85f },
        { "0.5x", 0.7f },
        { " 0.5", 0.7f },
        { "0.5 ", 0.7f },
        { "nan", 0.7f },
        { "inf", 0.7f },
        { "0x1p-1", 0.7f },
        { "", 0.7f },
        { "1e39", 0.7f },
        { "-0.25", -0.25f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DecimalMirror mirror = DecimalMirror::of(0.7f);
        mirror.edit(QString::fromUtf8(c.typed));
        EXPECT_EQ(mirror.value, c.expected);
    }
    // The text has to follow the float's own precision: the same value widened to double is
    // 0.699999988079071, and those digits must not reach the text.
    EXPECT_EQ(decimalText(0.7f), u"0.7");
    EXPECT_EQ(double(0.7f), 0.699999988079071);
}

// Colons and closing braces are also part of the {{agent:ID:name}} form, so names containing them,
// and an empty name, check that the pattern still takes in the whole reference.
TEST(AgentReferenceTest, EveryReferenceResolvesThroughTheRunsPattern)
{
    struct Case
    {
        const char* name;
        const char* agentName;
    };
    const Case cases[] = {
        { "plain", "Summarizer" },
        { "colon in the name", "Step: one" },
        { "closing brace", "odd}name" },
        { "empty name", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid id = QUuid::createUuid();
        const QString reference = formatAgentReference(id, QString::fromUtf8(c.agentName));
        EXPECT_TRUE(reference.contains(id.toString(QUuid::WithoutBraces).toUpper()));
        WorkflowContext context(QStringLiteral("input"), QString());
        context.previousOutputs.append(AgentOutput(AgentTool::ai, id, QString::fromUtf8(c.agentName),
            QStringLiteral("EARLIER OUTPUT"), QDateTime::currentDateTimeUtc(), {}, {}));
        // Any unmatched piece of the reference, such as a brace left over from "odd}name", would
        // remain in the result and fail this.
        EXPECT_EQ(resolveAgentReferences(QStringLiteral("use ") + reference + QStringLiteral(" now"), context),
            u"use EARLIER OUTPUT now");
    }
    const QUuid id = QUuid::createUuid();
    // appendAgentReference puts one space on each side, even when the text before it is empty;
    // formatAgentReference adds none, as the joined sentence above shows.
    EXPECT_EQ(appendAgentReference(QString(), id, QStringLiteral("A")),
        u" {{agent:" + id.toString(QUuid::WithoutBraces).toUpper() + u":A}} ");
}
