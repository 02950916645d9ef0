/*
 * Checks the workflow value types and the texts they are written to and read from, with neither a
 * store nor a network behind them. The JSON value tests come first, because the later comparisons
 * of configurations rest on an equality that looks at the kind of a value as well as its size.
 * Records compare by part of their fields only, so the codec tests carry the fresh ids over into
 * an expected agent and then compare the configuration on its own. The codec is tested in two
 * forms: the exchange form hands out new ids and falls back on unknown enumeration texts, while
 * the record form refuses an input source it doesn't know.
 */
#include "workflow/JSONValue.h"
#include "workflow/WorkflowCodec.h"
#include "workflow/WorkflowExecution.h"
#include "workflow/WorkflowRun.h"

#include "WorkflowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::workflow_test;

namespace workflow_workflow_model_test {

// Pass well-formed JSON only: a failed EXPECT_TRUE is recorded but does not return, and the result
// is dereferenced right after it.
JSONValue parsed(const char* text)
{
    auto json = parseJson(QByteArray(text));
    EXPECT_TRUE(json.ok());
    return convertToJSONValue(*json);
}

} // namespace workflow_workflow_model_test

using namespace workflow_workflow_model_test;

TEST(JSONValueTest, NumberKindsSurviveParsing)
{
    // The kind follows the spelling of a number and not its value: 3 has no fraction and becomes
    // Int, while 3.0 has one and becomes Double, though both are three.
    EXPECT_EQ(parsed("3").kind(), JSONValue::Kind::Int);
    EXPECT_EQ(parsed("3.5").kind(), JSONValue::Kind::Double);
    EXPECT_EQ(parsed("3.0").kind(), JSONValue::Kind::Double);
    EXPECT_EQ(parsed("true").kind(), JSONValue::Kind::Bool);
    EXPECT_EQ(parsed("\"42\"").kind(), JSONValue::Kind::String);
    // This is 2^64 - 1, above the largest signed 64-bit integer (9223372036854775807). It has to
    // fall over to Double; kept as an integer it would not fit.
    EXPECT_EQ(parsed("18446744073709551615").kind(), JSONValue::Kind::Double);
    // Widening goes one way. An Int can be read as a double, but a Double gives no integer even
    // when it is whole, so a reader of counts has to expect an empty result for 3.0.
    EXPECT_EQ(parsed("3").doubleValue(), 3.0);
    EXPECT_FALSE(parsed("3.0").intValue().has_value());
}

TEST(JSONValueTest, EqualityAndHashingFollowKindsAndValues)
{
    // The kind is part of equality, which is what lets later tests compare whole configurations
    // and notice a 3.0 that came back as 3.
    EXPECT_NE(JSONValue::integer(1), JSONValue::number(1.0));
    EXPECT_EQ(JSONValue::number(0.0), JSONValue::number(-0.0));
    // Equal values must hash alike or a hash container would lose one of them. The two zeros
    // differ in their sign bit, so the hash cannot be taken from the raw bits of the double.
    EXPECT_EQ(qHash(JSONValue::number(0.0)), qHash(JSONValue::number(-0.0)));
    const JSONValue nan = JSONValue::number(std::nan(""));
    // NaN keeps its floating-point rule here and is unequal even to itself, so it cannot be
    // checked for by comparison.
    EXPECT_NE(nan, nan);
    // Both texts hold the same members in a different order. Equality and hash must depend on the
    // members alone, not on the order they were written in.
    const JSONValue a = parsed(R"({"x":1,"y":[true,null],"z":{"k":"v"}})");
    const JSONValue b = parsed(R"({"z":{"k":"v"},"y":[true,null],"x":1})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // A null inside an array is an element like any other; dropping it would shift the positions
    // of those after it.
    EXPECT_EQ(parsed("[null]").arrayValue()->size(), 1);
}

TEST(JSONValueTest, AConfigurationThatJsonCannotHoldIsNotWritten)
{
    // Infinity has no spelling in JSON, so writing reports an error instead of producing a text
    // that could not be read back.
    EXPECT_FALSE(JSONValue::writeConfiguration({ { QStringLiteral("x"), JSONValue::number(INFINITY) } }).ok());
    // Nothing at all, an array where an object is needed, a word that is no JSON, and an object
    // cut off half-way. Reading turns each into an empty configuration without an error, so a
    // caller cannot tell a broken text from an empty one by the result.
    for (const char* bad : { "", "[]", "x", "{\"a\":" }) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(configurationFromText(QString::fromUtf8(bad)).empty());
    }
}

TEST(WorkflowModelTest, RecordsCompareByTheirOwnRules)
{
    Workflow w = makeWorkflow(QStringLiteral("W"), { makeAgent(QStringLiteral("A")) });
    Workflow sameId = w;
    // Workflow equality looks at neither the agents nor the description: both change here and the
    // two still count as equal, with equal hashes. The name does count, as the last step shows. A
    // test that cares about the agents has to compare them itself.
    sameId.agents.clear();
    sameId.description = QStringLiteral("other");
    EXPECT_EQ(w, sameId);
    EXPECT_EQ(qHash(w), qHash(sameId));
    sameId.name = QStringLiteral("Renamed");
    EXPECT_NE(w, sameId);

    Agent agent = w.agents.first();
    Agent edited = agent;
    // Agent equality passes over the name and the configuration of its actions, while the agent's
    // own order decides. An equal agent is therefore no proof that its configurations survived.
    edited.actions[0].name = QStringLiteral("changed");
    edited.actions[0].configuration[QStringLiteral("k")] = JSONValue::integer(1);
    EXPECT_EQ(agent, edited);
    edited.order = 3;
    EXPECT_NE(agent, edited);
}

TEST(WorkflowModelTest, EnumerationsMatchRawValuesExactly)
{
    // Raw values are matched to the letter and can differ from the name of the enumerator: the
    // text is "Fixed" for AgentInputSource::fixed, and the lower-case spelling finds nothing.
    EXPECT_EQ(fromRawValue<AgentInputSource>(QStringLiteral("Fixed")), AgentInputSource::fixed);
    EXPECT_FALSE(fromRawValue<AgentInputSource>(QStringLiteral("fixed")).has_value());
    EXPECT_EQ(rawValue(AgentTool::DuzevArizi), QStringLiteral("Duzev Arizi"));
    EXPECT_EQ(rawValue(FilterType::regex), QStringLiteral("Regular Expression"));
    // The counts pin the lists, so adding or removing an action type fails here until the numbers,
    // and the first and last diagram below, have been looked at again.
    EXPECT_EQ(allCases<ActionType>().size(), 35);
    const QList<ActionType> diagrams = supportedActions(AgentTool::diagram);
    // An ASSERT, because first() and last() need a list that is not empty.
    ASSERT_EQ(diagrams.size(), 16);
    EXPECT_EQ(diagrams.first(), ActionType::mindmap);
    EXPECT_EQ(diagrams.last(), ActionType::xyChart);
    // These two values exist in ActionType, yet no tool may offer them among its supported
    // actions.
    for (AgentTool tool : allCases<AgentTool>()) {
        EXPECT_FALSE(supportedActions(tool).contains(ActionType::transform));
        EXPECT_FALSE(supportedActions(tool).contains(ActionType::analyze));
    }
    EXPECT_EQ(rawValue(WorkflowRunStatus::inProgress), QStringLiteral("in_progress"));
    EXPECT_FALSE(workflowRunStatusFromRaw(QStringLiteral("In_progress")).has_value());
}

TEST(WorkflowCodecTest, ExchangeRoundTripKeepsEverythingButIdentities)
{
    // This agent fills the optional fields and the bare one further down leaves them empty, so one
    // export covers both the written and the omitted keys.
    Agent full = makeAgent(QStringLiteral("Full"), 4, AgentTool::fileSystem, AgentInputSource::fixed);
    full.type = AgentType::action;
    full.brainFilesSource = BrainFilesSource::hardCoded;
    // The comma inside the first name is deliberate: joining the names with commas and splitting
    // them again would give three names instead of two.
    full.sourcesSelected = QStringList { QStringLiteral("a,b.pdf"), QStringLiteral("c.txt") };
    full.actions[0].type = ActionType::xyChart;
    // The entries cover the integer, double, boolean, array, dictionary, string and null kinds,
    // with null both nested and at the top. The pair 3 and 3.0 would fall together if the writer
    // dropped the fraction.
    full.actions[0].configuration = { { QStringLiteral("i"), JSONValue::integer(3) },
        { QStringLiteral("d"), JSONValue::number(3.0) }, { QStringLiteral("b"), JSONValue::boolean(false) },
        { QStringLiteral("a"), JSONValue::array({ JSONValue::integer(1), JSONValue::string(QStringLiteral("x")) }) },
        { QStringLiteral("o"), JSONValue::dictionary({ { QStringLiteral("k"), JSONValue::null() } }) },
        { QStringLiteral("n"), JSONValue::null() } };
    Agent bare = makeAgent(QStringLiteral("Bare"), std::nullopt, std::nullopt);
    bare.type.reset();
    const Workflow original = makeWorkflow(QStringLiteral("Flow"), { full, bare }, QStringLiteral("Old brain"));

    const QString text = WorkflowCodec::exportWorkflow(original);
    // Neither the id nor the brain's name may enter the text: the first would make two imports
    // collide, and the second means nothing to whoever imports it. The importing side passes in
    // its own brain name.
    EXPECT_FALSE(text.contains(original.id.toString(QUuid::WithoutBraces)));
    EXPECT_FALSE(text.contains(QStringLiteral("Old brain")));
    auto back = WorkflowCodec::importWorkflow(text, QStringLiteral("Importer"));
    ASSERT_TRUE(back.ok()) << back.error().describe().toStdString();
    EXPECT_NE(back->id, original.id);
    EXPECT_EQ(back->brainName, QStringLiteral("Importer"));
    EXPECT_EQ(back->name, original.name);
    EXPECT_EQ(back->description, original.description);
    ASSERT_EQ(back->agents.size(), 2);

    Agent expected = full;
    // Import gives agent and action new ids, so the expected agent takes them over before the two
    // are compared; everything else must match by itself.
    expected.id = back->agents[0].id;
    expected.actions[0].id = back->agents[0].actions[0].id;
    EXPECT_EQ(back->agents[0], expected);
    // Compared separately, because agent equality does not look into the configuration of an
    // action.
    EXPECT_EQ(back->agents[0].actions[0].configuration, full.actions[0].configuration);
    EXPECT_EQ(back->agents[0].actions[0].configuration.at(QStringLiteral("d")).kind(), JSONValue::Kind::Double);
    EXPECT_EQ(back->agents[0].actions[0].filters[0].type, FilterType::regex);

    // The five optional keys are left out, and a missing type reads back as the default.
    EXPECT_EQ(back->agents[1].type, AgentType::defaultType);
    EXPECT_FALSE(back->agents[1].tool || back->agents[1].order || back->agents[1].brainFilesSource
        || back->agents[1].sourcesSelected);

    // Reading the same text a second time must give new ids at every level, down to the filters,
    // so that both copies can be stored side by side.
    auto again = WorkflowCodec::importWorkflow(text, QStringLiteral("Importer"));
    EXPECT_NE(again->id, back->id);
    EXPECT_NE(again->agents[0].actions[0].filters[0].id, back->agents[0].actions[0].filters[0].id);
}

TEST(WorkflowCodecTest, UnknownEnumerationTextsFallBack)
{
    struct Case
    {
        const char* name;
        // A raw piece of JSON placed directly before the "actions" key, so it has to end with its
        // own comma.
        const char* agentExtra;
        const char* actionType;
        const char* filterType;
        AgentInputSource source;
        std::optional<AgentType> type;
        std::optional<AgentTool> tool;
        ActionType action;
        FilterType filter;
    };
    // Each field has its own fallback. An unknown input source becomes initial, an unknown action
    // type process and an unknown filter type text. For the agent's type it matters whether the
    // key is there: "action" in the wrong case gives no type, while a missing key gives the
    // default one.
    const Case cases[] = {
        { "exact", R"("inputSource":"Fixed","type":"Action","tool":"Web Fetch",)", "Get", "Regular Expression",
            AgentInputSource::fixed, AgentType::action, AgentTool::webFetch, ActionType::get, FilterType::regex },
        { "wrong case", R"("inputSource":"fixed","type":"action","tool":"web fetch",)", "GET", "regex",
            AgentInputSource::initial, std::nullopt, std::nullopt, ActionType::process, FilterType::text },
        { "absent", R"("inputSource":"initial",)", "Nope", "Text", AgentInputSource::initial, AgentType::defaultType,
            std::nullopt, ActionType::process, FilterType::text },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration is the text "[]", which is valid JSON but no object, so it must read
        // as empty in each case. Passing all three texts in one arg call fills the places in a
        // single pass, so a percent sign in one of them cannot be taken for a place of the next.
        const QString text = QStringLiteral(
            R"({"name":"W","desc":"D","agents":[{"name":"A","description":"","instructions":"",%1"actions":[{"name":"x","type":"%2","description":"","executionOrder":0,"configuration":"[]","filters":[{"name":"f","type":"%3","condition":"","value":"","executionOrder":0}]}]}]})")
                                 .arg(QString::fromUtf8(c.agentExtra), QString::fromUtf8(c.actionType),
                                     QString::fromUtf8(c.filterType));
        auto read = WorkflowCodec::importWorkflow(text, QString());
        ASSERT_TRUE(read.ok()) << read.error().describe().toStdString();
        const Agent& agent = read->agents.first();
        EXPECT_EQ(agent.inputSource, c.source);
        EXPECT_EQ(agent.type, c.type);
        EXPECT_EQ(agent.tool, c.tool);
        EXPECT_EQ(agent.actions[0].type, c.action);
        EXPECT_EQ(agent.actions[0].filters[0].type, c.filter);
        EXPECT_TRUE(agent.actions[0].configuration.empty());
    }
}

TEST(WorkflowCodecTest, ShapeErrorsFailTheWholeRead)
{
    // A missing desc, a null desc, an agent without its required keys, a number for a name, and
    // text that breaks off. Unlike an unknown enumeration text, a missing or mistyped field has no
    // fallback, and one bad agent is enough to refuse the whole workflow.
    for (const char* bad : { R"({"name":"W","agents":[]})", R"({"name":"W","desc":null,"agents":[]})",
             R"({"name":"W","desc":"D","agents":[{"name":"A"}]})", R"({"name":1,"desc":"D","agents":[]})", "{" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WorkflowCodec::importWorkflow(QString::fromUtf8(bad), QString()).ok());
    }
}

TEST(WorkflowCodecTest, ExportCarriesNoCredential)
{
    Agent api = makeAgent(QStringLiteral("Api"), 0, AgentTool::api);
    // One header carries a credential and the other does not, so the test shows both that the
    // first is taken out and that the second passes unchanged.
    api.actions[0].configuration = { { QStringLiteral("url"), JSONValue::string(QStringLiteral("https://x.test")) },
        { QStringLiteral("headers"),
            JSONValue::dictionary(
                { { QStringLiteral("Authorization"), JSONValue::string(QStringLiteral("Bearer sk-123")) },
                    { QStringLiteral("Accept"), JSONValue::string(QStringLiteral("text/plain")) } }) } };
    const QString text = WorkflowCodec::exportWorkflow(makeWorkflow(QStringLiteral("W"), { api }));
    EXPECT_FALSE(text.contains(QStringLiteral("sk-123")));
    auto back = WorkflowCodec::importWorkflow(text, QString());
    // Held as a copy, so the checks below do not depend on how long the value returned by
    // dictionaryValue lives.
    const JSONDictionary headers
        = *back->agents[0].actions[0].configuration.at(QStringLiteral("headers")).dictionaryValue();
    // The header keeps its name and loses its value: the fixed placeholder stands where the
    // credential was, so an importer can see which header has to be filled in.
    EXPECT_EQ(headers.at(QStringLiteral("Authorization")).stringValue(), WorkflowCodec::secretPlaceholder);
    EXPECT_EQ(headers.at(QStringLiteral("Accept")).stringValue(), QStringLiteral("text/plain"));
}

TEST(WorkflowCodecTest, RecordFormIsStrict)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The record has a key that no field takes, which is ignored, and it has no type. Here the
    // missing type stays empty, whereas the exchange form would put in the default.
    const QString good = QStringLiteral(
        R"({"id":"%1","name":"A","description":"","instructions":"","inputSource":"Fixed","actions":[],"extra":1})")
                             .arg(id);
    auto agent = WorkflowCodec::readAgentRecord(*parseJson(good));
    ASSERT_TRUE(agent.ok());
    EXPECT_EQ(agent->inputSource, AgentInputSource::fixed);
    EXPECT_FALSE(agent->type.has_value());
    QString badSource = good;
    // The quotes are part of the search text, so only the value is changed. The exchange form
    // would read "fixed" as initial; the record form fails instead.
    badSource.replace(QStringLiteral("\"Fixed\""), QStringLiteral("\"fixed\""));
    EXPECT_FALSE(WorkflowCodec::readAgentRecord(*parseJson(badSource)).ok());
    auto usage = TokenUsage::fromJson(*parseJson(QByteArray(R"({"promptTokens":120,"completionTokens":30})")));
    ASSERT_TRUE(usage.ok());
    // The total is derived from the two parts: 120 + 30 = 150.
    EXPECT_EQ(usage->totalTokens(), 150);
    // Tokens are whole numbers, so 1.5 is refused and not rounded.
    EXPECT_FALSE(TokenUsage::fromJson(*parseJson(QByteArray(R"({"promptTokens":1.5,"completionTokens":30})"))).ok());
}

TEST(WorkflowExecutionTest, ValuesBehaveAsRunsExpect)
{
    const AgentOutput a(AgentTool::ai, QUuid::createUuid(), QStringLiteral("A"), QStringLiteral("x"),
        QDateTime::currentDateTimeUtc(), {}, {});
    // Built from the fields of the first output, yet with an id of its own: the constructor makes
    // one, so two outputs with the same content stay distinguishable.
    const AgentOutput b(a.tool, a.agentId, a.agentName, a.content, a.timestamp, {}, {});
    EXPECT_NE(a.id, b.id);
    WorkflowContext context(QStringLiteral("in"), QStringLiteral("brain"));
    // With no outputs yet the result is a null pointer, so callers have to check it before use.
    EXPECT_EQ(context.lastOutput(), nullptr);
    context.previousOutputs.append(a);
    EXPECT_EQ(context.lastOutput()->id, a.id);
    // Error states compare with their message, and a default state differs even from an error
    // whose message is empty.
    EXPECT_EQ(WorkflowState::error(QStringLiteral("m")), WorkflowState::error(QStringLiteral("m")));
    EXPECT_NE(WorkflowState::error(QStringLiteral("m")), WorkflowState::error(QStringLiteral("n")));
    EXPECT_NE(WorkflowState {}, WorkflowState::error(QString()));
    // An empty message stays empty; no general text is put in its place.
    EXPECT_EQ(agentError(AgentErrorKind::processingError, QString()).message(), QString());
}
