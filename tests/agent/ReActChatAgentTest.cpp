#include "AgentTestSupport.h"

#include "agent/AgentToolSet.h"
#include "agent/ReActChatAgent.h"
#include "ai/wire/ChatRecords.h"
#include "support/DebugLogRecorder.h"

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

struct Collected
{
    QStringList pieces;
    std::optional<AppError> error;
};

QCoro::Task<Collected> collect(ReActChatResponse response)
{
    Collected out;
    try {
        auto it = co_await response.stream.begin();
        while (it != response.stream.end()) {
            out.pieces << *it;
            co_await ++it;
        }
    } catch (const AppException& e) {
        out.error = e.error();
    }
    co_return out;
}

AgentToolMaker onlyCalculator()
{
    return [](const QString& name, CancelToken) -> std::shared_ptr<ReActTool> {
        if (name == u"Calculator") {
            return std::make_shared<FakeTool>(
                name, answers(u"Result: 4.0"_s), u"{\"expression\": \"Expression (string, required)\"}"_s);
        }
        return nullptr;
    };
}

} // namespace

class ReActChatAgentTest : public AgentFixture
{
protected:
    Collected ask(ReActChatAgent& agent, const QString& query, const QString& brain, std::vector<AgentTurn> turns,
        std::shared_ptr<StatusRecorder> sink)
    {
        auto response = async_test::awaitResult(agent.processQueryWithHistory(query, brain, std::move(turns), sink));
        return async_test::awaitResult(collect(std::move(response)));
    }
};

TEST_F(ReActChatAgentTest, AFollowUpAnsweredFromTheConversationBuildsNoLoop)
{
    script({ chatReply(
        u"Sure: {\"needsMoreTools\": false, \"finalAnswer\": \"As said, it is blue.\", \"reasoning\": \"r\"}"_s) });
    auto provider = this->provider();
    ReActChatAgent agent(provider, u"default"_s, onlyCalculator(), nullptr);
    auto sink = std::make_shared<StatusRecorder>();
    const Collected answer = ask(agent, u"What colour again?"_s, u"default"_s,
        { AgentTurn { u"What colour?"_s, u"<Thinking>busy</Thinking>Blue."_s, {} } }, sink);
    EXPECT_EQ(answer.pieces, QStringList { u"As said, it is blue."_s });
    EXPECT_EQ(sink->texts,
        (QStringList { u"<Thinking>Analyzing query context...</Thinking>"_s,
            u"<Thinking>Generating response from context...</Thinking>"_s }));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(sentMessages()[0].contains(u"User: What colour?\nAssistant: Blue.\n"_s));
}

TEST_F(ReActChatAgentTest, AnUnusableVerdictRunsTheLoopWithThePreviousPassages)
{
    script({ chatReply(u"not json at all"_s),
        chatReply(u"{\"thought\": \"done\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"From the passages."_s) });
    auto provider = this->provider();
    ReActChatAgent agent(provider, u"default"_s, onlyCalculator(), nullptr);
    auto sink = std::make_shared<StatusRecorder>();
    const Collected answer = ask(
        agent, u"And then?"_s, u"default"_s, { AgentTurn { u"Tell me"_s, u"Told."_s, { u"passage one"_s } } }, sink);
    EXPECT_EQ(answer.pieces, QStringList { u"From the passages."_s });
    EXPECT_TRUE(sink->saw(u"<Thinking>Analyzing your query...</Thinking>"_s));
    EXPECT_TRUE(provider->history().empty());
}

TEST_F(ReActChatAgentTest, AFailedRunEndsTheStreamWithItsErrorAfterOneThinkingText)
{
    server.on("POST", completions, ScriptedResponse::json(R"({"error":{"message":"quota"}})", 429));
    ReActChatAgent agent(provider(), u"default"_s, onlyCalculator(), nullptr);
    auto sink = std::make_shared<StatusRecorder>();
    const Collected answer = ask(agent, u"Hi"_s, u"default"_s, {}, sink);
    EXPECT_TRUE(answer.pieces.isEmpty());
    ASSERT_TRUE(answer.error.has_value());
    EXPECT_EQ(sink->texts.last(), u"<Thinking>"_s + answer.error->message() + u"</Thinking>"_s);
}

TEST_F(ReActChatAgentTest, StepSummaryStandsInForAMissingAnswer)
{
    ReActAgentExecution execution;
    ReActAgentStep one;
    one.thought = u"look"_s;
    one.action = u"WebSearch"_s;
    one.observation = u"first line\nsecond line"_s;
    execution.steps = { one };
    EXPECT_EQ(ReActChatAgent::formatExecutionAsResponse(execution),
        u"I performed the following actions:\n\n1. look\n   - Used WebSearch tool\n   - Result: first line\n\nBased on these actions, I've gathered the information shown above."_s);
    EXPECT_EQ(ReActChatAgent::formatExecutionAsResponse({}),
        u"I performed the following actions:\n\nBased on these actions, I've gathered the information shown above."_s);
}

TEST_F(ReActChatAgentTest, HistoryKeepsTheNewestWholeTurnsWithinTheLimit)
{
    const std::vector<AgentTurn> turns { { QString(40, u'a'), QString(40, u'b'), {} },
        { u"q2"_s + QString(38, u'c'), u"<Thinking>x</Thinking>"_s + QString(40, u'd'), {} },
        { QString(40, u'e'), std::nullopt, {} } };
    const auto history = AgentHistoryManager::prepareAgentHistory(turns, 30, nullptr);
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].role, u"user"_s);
    EXPECT_TRUE(history[0].content.startsWith(u"q2"_s));
    EXPECT_EQ(history[1].content, QString(40, u'd'));
    EXPECT_EQ(history[3].content, QString());
    EXPECT_TRUE(AgentHistoryManager::prepareAgentHistory({}, 4000, nullptr).empty());
}

TEST_F(ReActChatAgentTest, TheToolSetOffersOnlyToolsThisProgramHas)
{
    WebSearchSettings settings;
    ReActChatAgent agent(
        provider(), u"default"_s, AgentToolSet::maker(http, settings, UserGrant { u"q"_s, {} }), nullptr);
    QStringList names;
    for (const auto& tool : agent.getToolsForQuery(u"what is 2+2"_s, CancelToken())) {
        names << tool->name();
    }
    for (const QString& name : names) {
        EXPECT_TRUE(AgentToolSet::availableNames().contains(name)) << name.toStdString();
    }
    EXPECT_TRUE(names.contains(u"Calculator"_s));
}

TEST_F(ReActChatAgentTest, TheDebugLogNeverNamesTheBrain)
{
    DebugLogRecorder recorder;
    setTraceAllowed(u"on"_s);
    auto off = qScopeGuard([] { setTraceAllowed(QString()); });
    script({ chatReply(u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"Nothing to add."_s) });
    ReActChatAgent agent(provider(), u"Payroll Secrets"_s, onlyCalculator(), nullptr);
    ask(agent, u"What changed?"_s, u"Payroll Secrets"_s, {}, std::make_shared<StatusRecorder>());
    ASSERT_FALSE(recorder.lines().empty());
    EXPECT_EQ(recorder.text().find("Payroll"), std::string::npos) << recorder.text();
}
