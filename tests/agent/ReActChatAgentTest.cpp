/*
 * Checks ReActChatAgent, which wraps the tool loop in a conversation and hands its answer out as a
 * stream. With earlier turns present, the agent first asks the model whether the conversation
 * already holds the answer; if not, the loop chooses tools and a last request words the reply.
 * Most tests script these replies, send a query through the fixture's helper, and compare the
 * streamed pieces, the status texts and the request bodies. Others skip the run and look directly
 * at the offered tools, the trimmed history or the fallback summary. The redaction tests follow
 * names both ways: placeholders out, real names back.
 */
#include "AgentTestSupport.h"

#include "agent/AgentToolSet.h"
#include "agent/ReActChatAgent.h"
#include "ai/wire/ChatRecords.h"
#include "testing/DebugLogRecorder.h"

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace agent_re_act_chat_agent_test {

// What a fully read stream left behind. Both fields can be filled, since a stream may fail after
// it has already delivered some pieces.
struct Collected
{
    QStringList pieces;
    std::optional<AppError> error;
};

// Reads the stream to its end and turns a thrown AppException into a value the tests can compare.
// The response is taken by value, so the coroutine's frame owns the stream for as long as it is
// being read.
QCoro::Task<Collected> collect(ReActChatResponse response)
{
    Collected out;
    // Both awaits stand inside the try, because a run can fail before the first piece as well as
    // between two pieces. Pieces gathered before the failure are kept.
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

// Gives a tool for the name Calculator and null for any other, so an agent built with it has at
// most this one tool, whatever names it asks for. The tool is a fake with a fixed result.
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

} // namespace agent_re_act_chat_agent_test

using namespace agent_re_act_chat_agent_test;

class ReActChatAgentTest : public AgentFixture
{
protected:
    // Waits twice: first for the response object, then for its stream to be read to the end.
    // Requests and status texts are complete enough to check only after the second wait. The sink
    // is shared, so the test can read it afterwards.
    Collected ask(ReActChatAgent& agent, const QString& query, const QString& brain, std::vector<AgentTurn> turns,
        std::shared_ptr<StatusRecorder> sink)
    {
        auto response = async_test::awaitResult(agent.processQueryWithHistory(query, brain, std::move(turns), sink));
        return async_test::awaitResult(collect(std::move(response)));
    }
};

// One request settles the question: the model says no more tools are needed and supplies the
// answer itself. The JSON stands behind the word "Sure:", so the verdict must be found inside
// surrounding prose.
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
    // The list is compared as a whole, so any status from the tool loop would fail the test.
    EXPECT_EQ(sink->texts,
        (QStringList { u"<Thinking>Analyzing query context...</Thinking>"_s,
            u"<Thinking>Generating response from context...</Thinking>"_s }));
    EXPECT_EQ(server.requests().size(), 1u);
    // The earlier answer was stored with its thinking block. The model must be shown "Blue."
    // alone.
    EXPECT_TRUE(sentMessages()[0].contains(u"User: What colour?\nAssistant: Blue.\n"_s));
}

// A verdict that cannot be parsed must not end the chat, so the agent falls back to the full loop.
// The three replies are the broken verdict, a choice of no tool, and the final answer.
TEST_F(ReActChatAgentTest, AnUnusableVerdictRunsTheLoopWithThePreviousPassages)
{
    script({ chatReply(u"not json at all"_s),
        chatReply(u"{\"thought\": \"done\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"From the passages."_s) });
    auto provider = this->provider();
    ReActChatAgent agent(provider, u"default"_s, onlyCalculator(), nullptr);
    auto sink = std::make_shared<StatusRecorder>();
    // The third field of the turn holds the passages found for the earlier question, which the new
    // run starts from.
    const Collected answer = ask(
        agent, u"And then?"_s, u"default"_s, { AgentTurn { u"Tell me"_s, u"Told."_s, { u"passage one"_s } } }, sink);
    EXPECT_EQ(answer.pieces, QStringList { u"From the passages."_s });
    EXPECT_TRUE(sink->saw(u"<Thinking>Analyzing your query...</Thinking>"_s));
    // The caller's provider must come out without the turns of this run, or they would leak into
    // whatever it is used for next.
    EXPECT_TRUE(provider->history().empty());
}

// The server answers with status 429, so no piece is delivered and the error ends the stream. The
// user still sees the reason, since the last status text wraps the same message.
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

// Without a final answer the steps are listed instead. An observation of several lines is cut to
// its first, so "second line" does not appear in the expected text. An execution with no steps
// gives the heading and the closing sentence with nothing between them.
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

// Each question is 40 characters long ("q2" plus 38 letters), and so is each answer once the
// thinking block is removed. The two newest turns hold 120 characters and fit the limit of 30; the
// oldest would bring the sum to 200 and is dropped as a whole, not cut.
TEST_F(ReActChatAgentTest, HistoryKeepsTheNewestWholeTurnsWithinTheLimit)
{
    const std::vector<AgentTurn> turns { { QString(40, u'a'), QString(40, u'b'), {} },
        { u"q2"_s + QString(38, u'c'), u"<Thinking>x</Thinking>"_s + QString(40, u'd'), {} },
        { QString(40, u'e'), std::nullopt, {} } };
    const auto history = AgentHistoryManager::prepareAgentHistory(turns, 30, nullptr);
    // Two turns make four messages, question and answer in alternation. The newest turn has no
    // answer yet and still gets its second message, with empty text, so the pairs stay aligned.
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[0].role, u"user"_s);
    EXPECT_TRUE(history[0].content.startsWith(u"q2"_s));
    EXPECT_EQ(history[1].content, QString(40, u'd'));
    EXPECT_EQ(history[3].content, QString());
    EXPECT_TRUE(AgentHistoryManager::prepareAgentHistory({}, 4000, nullptr).empty());
}

// Uses the real tool maker in place of a fake one, so a name the agent asks for but the program
// cannot build must drop out of the list.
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
    // The loop above would pass on an empty list, so this check proves that tools were offered at
    // all.
    EXPECT_TRUE(names.contains(u"Calculator"_s));
}

// The chat without a brain is told by the missing brain id, never by the name: a brain the user
// named "default" gets a brain's tools, the chat without one the tools that look across brains.
TEST_F(ReActChatAgentTest, ABrainNamedDefaultIsOfferedABrainsTools)
{
    // Builds a tool for whatever name it is given, so the names in the list reflect the agent's
    // own selection and not a gap in the maker.
    const AgentToolMaker everyTool = [](const QString& name, CancelToken) -> std::shared_ptr<ReActTool> {
        return std::make_shared<FakeTool>(name, answers(u"ok"_s));
    };
    const QUuid id = QUuid::fromString(u"{0f5e2a41-7b7c-4f0e-8a51-3c9d2e6b1a77}"_s);
    // The first two rows share the name "default" and differ by the id alone, so they pass
    // together only if the id decides. The third row shows that an ordinary name with an id
    // behaves like the second.
    const struct
    {
        const char* brain;
        std::optional<QUuid> id;
        bool generalChat;
    } cases[] = {
        { "default", std::nullopt, true },
        { "default", id, false },
        { "Work", id, false },
    };
    // Runs the table with the last constructor argument on and off, since the rule must hold for
    // both ways of selecting tools.
    for (const bool smart : { true, false }) {
        for (const auto& c : cases) {
            ReActChatAgent agent(provider(), QString::fromUtf8(c.brain), everyTool, nullptr, 10, smart);
            // Must come before getToolsForQuery, which reads the id to tell a brain from the
            // general chat.
            agent.setSelectedBrainId(c.id);
            QStringList names;
            for (const auto& tool : agent.getToolsForQuery(u"what does it say about apples"_s, CancelToken())) {
                names << tool->name();
            }
            const std::string where = std::string(c.brain) + (c.id ? " with id" : "") + (smart ? " smart" : " all");
            EXPECT_EQ(names.contains(u"BrainList"_s), c.generalChat) << where;
            EXPECT_EQ(names.contains(u"FileReader"_s), c.generalChat) << where;
            // Searching is useful with or without a chosen brain, so this tool is expected in
            // every row.
            EXPECT_TRUE(names.contains(u"BrainSearch"_s)) << where;
        }
    }
}

// A run in a brain named "default" is told it works in that brain and answers under the brain's
// own instructions; the chat without a brain is told to choose by the question and has none.
TEST_F(ReActChatAgentTest, ARunInABrainNamedDefaultUsesThatBrainsGuidanceAndInstructions)
{
    auto services = std::make_shared<ReActAgentServices>();
    QStringList asked;
    // Records each name it is asked for, which later shows not just what was sent but whether the
    // instructions were looked up at all. The list is captured by reference and is declared in the
    // test body, so it lives through both passes.
    services->customInstructions = [&asked](const QString& safeName) -> std::optional<QString> {
        asked << safeName;
        return u"Always answer in French."_s;
    };
    const QUuid id = QUuid::fromString(u"{0f5e2a41-7b7c-4f0e-8a51-3c9d2e6b1a77}"_s);
    for (const std::optional<QUuid>& brainId : { std::optional<QUuid>(), std::optional<QUuid>(id) }) {
        SCOPED_TRACE(brainId ? "brain named default" : "general chat");
        // A server of its own for each pass, so the bodies gathered below belong to this pass
        // alone.
        ScriptedServer local;
        // The first reply chooses no tool; the other three are plain text for whatever requests
        // follow.
        for (int i = 0; i < 4; ++i) {
            local.on("POST", completions,
                ScriptedResponse::json(
                    chatReply(i == 0 ? u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s
                                     : u"Nothing to add."_s)));
        }
        BaseAIProvider::Options options;
        options.apiKey = u"sk-test"_s;
        options.model = u"gpt-4o"_s;
        options.modelPreference = ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), options.model };
        auto textProvider
            = std::make_shared<TestProvider>(environment, options, AIProviderEnum::openAI, local.url(completions));
        // The services object and its list are shared by both passes, so names from the one before
        // must be removed.
        asked.clear();
        ReActChatAgent agent(textProvider, u"default"_s, onlyCalculator(), services);
        agent.setSelectedBrainId(brainId);
        const Collected answer = ask(agent, u"What is in it?"_s, u"default"_s, {}, std::make_shared<StatusRecorder>());
        ASSERT_FALSE(answer.error) << answer.error->describe().toStdString();
        QString sent;
        // The bodies are joined because the guidance and the instructions may stand in different
        // requests. The check is whether they were sent at all.
        for (const RecordedRequest& request : local.requests()) {
            sent += QString::fromUtf8(request.body);
        }
        EXPECT_EQ(sent.contains(u"Brain Mode: Default"_s), !brainId);
        EXPECT_EQ(sent.contains(u"Always answer in French."_s), brainId.has_value());
        // With a brain the instructions are looked up exactly once, under the name "default"; in
        // the general chat there must be no lookup, even though the name is the same.
        EXPECT_EQ(asked, brainId ? QStringList { u"default"_s } : QStringList {});
    }
}

// The brain's name goes in twice, through the constructor and through the query, and must not
// reach the log by either way.
TEST_F(ReActChatAgentTest, TheDebugLogNeverNamesTheBrain)
{
    DebugLogRecorder recorder;
    setTraceAllowed(u"on"_s);
    // Restores the setting on every exit, including the early return of a failed ASSERT, so that
    // later tests do not run with tracing on.
    auto off = qScopeGuard([] { setTraceAllowed(QString()); });
    script({ chatReply(u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"Nothing to add."_s) });
    ReActChatAgent agent(provider(), u"Payroll Secrets"_s, onlyCalculator(), nullptr);
    ask(agent, u"What changed?"_s, u"Payroll Secrets"_s, {}, std::make_shared<StatusRecorder>());
    // An empty log would pass the next check without proving anything, so some output is required
    // first.
    ASSERT_FALSE(recorder.lines().empty());
    EXPECT_EQ(recorder.text().find("Payroll"), std::string::npos) << recorder.text();
}

// The previous question rides in the tool-selection system text. On every road it leaves redacted
// in the conversation's scope, while the program's own words (tool names the detector might take
// for names) leave as written and the marks that tell the two apart never leave at all.
// One agent over a conversation of its own (no thread names its scope): each turn's copy redacts in
// the conversation's scope, so the second turn's placeholders go on from the first's and each answer
// names the right person.
TEST_F(ReActChatAgentTest, EachTurnOfAConversationNamesTheRightPerson)
{
    // The final answers in the order of the turns. They are shared with the handler, which takes
    // one away each time. The second names PERSON_2 before PERSON_1, so restoring names by their
    // order in the text would mix the two people up.
    auto finals = std::make_shared<QStringList>(QStringList {
        u"PERSON_1 keeps the lighthouse."_s, u"PERSON_2 rows the boat; PERSON_1 keeps the lighthouse."_s });
    server.respond("POST", completions, [finals](const RecordedRequest& request) {
        const QString body = QString::fromUtf8(request.body);
        // Replies are chosen by what the request asks and not by their order, because the two
        // turns need a different number of requests. This field name appears in the question
        // whether the conversation already answers; the one below appears in the tool choice.
        if (body.contains(u"needsMoreTools"_s)) {
            return ScriptedResponse::json(
                chatReply(u"{\"needsMoreTools\": true, \"finalAnswer\": null, \"reasoning\": \"r\"}"_s));
        }
        if (body.contains(u"needsFinalAnswer"_s)) {
            return ScriptedResponse::json(
                chatReply(u"{\"thought\": \"done\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s));
        }
        // Taking from an empty list is not allowed, so a request beyond the two expected gets
        // "none", which then fails the text comparison.
        return ScriptedResponse::json(chatReply(finals->isEmpty() ? u"none"_s : finals->takeFirst()));
    });
    auto provider = this->provider();
    ReActChatAgent agent(provider, u"default"_s, onlyCalculator(), nullptr);
    const Collected first = ask(agent, u"Is the keeper Alice?"_s, u"default"_s, {}, std::make_shared<StatusRecorder>());
    ASSERT_FALSE(first.error) << first.error->describe().toStdString();
    EXPECT_EQ(first.pieces.join(QString()), u"Alice keeps the lighthouse."_s);
    // The earlier turn is passed with the real name, as the user saw it. Alice must get PERSON_1
    // again and Bob the next number, PERSON_2; a fresh count for the new question could give Bob
    // the first.
    const Collected second = ask(agent, u"And does Bob row the boat?"_s, u"default"_s,
        { AgentTurn { u"Is the keeper Alice?"_s, u"Alice keeps the lighthouse."_s, {} } },
        std::make_shared<StatusRecorder>());
    ASSERT_FALSE(second.error) << second.error->describe().toStdString();
    EXPECT_EQ(second.pieces.join(QString()), u"Bob rows the boat; Alice keeps the lighthouse."_s);
    // Covers both turns and each kind of request: real names may appear in the answers shown to
    // the user but not in anything sent.
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_FALSE(request.body.contains("Alice") || request.body.contains("Bob")) << request.body.toStdString();
    }
}

TEST_F(ReActChatAgentTest, ThePreviousQuestionLeavesRedactedAndTheProgramsWordsAsWritten)
{
    // "identities" stands for a name the conversation replaces that the placeholder instruction uses too.
    redactor.names = { u"Alice"_s, u"Bob"_s, u"BrainList"_s, u"WebSearch"_s, u"identities"_s };
    // One way of talking to the model, with the replies it takes. The number of replies doubles as
    // the number of requests expected.
    struct Road
    {
        const char* name;
        bool native;
        std::vector<QByteArray> replies;
    };
    // The text road needs a separate request for the tool choice. On the native road a reply
    // without a tool call is already the answer, so two replies suffice.
    const Road roads[] = {
        { "text", false,
            { chatReply(u"{\"needsMoreTools\": true, \"finalAnswer\": null, \"reasoning\": \"r\"}"_s),
                chatReply(u"{\"thought\": \"done\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
                chatReply(u"PERSON_1 works at the bakery."_s) } },
        { "native", true,
            { chatReply(u"{\"needsMoreTools\": true, \"finalAnswer\": null, \"reasoning\": \"r\"}"_s),
                chatReply(u"PERSON_1 works at the bakery."_s) } },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ScriptedServer local;
        for (const QByteArray& reply : road.replies) {
            local.on("POST", completions, ScriptedResponse::json(reply));
        }
        BaseAIProvider::Options options;
        options.apiKey = u"sk-test"_s;
        options.model = u"gpt-4o"_s;
        options.modelPreference = ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), options.model };
        // The casts give both branches of the conditional the same type, which it needs. The
        // native provider gets the bare server address, the text provider the full address of the
        // endpoint.
        std::shared_ptr<BaseAIProvider> provider = road.native
            ? std::static_pointer_cast<BaseAIProvider>(
                std::make_shared<OpenAIProvider>(environment, options, local.url(QString())))
            : std::static_pointer_cast<BaseAIProvider>(
                std::make_shared<TestProvider>(environment, options, AIProviderEnum::openAI, local.url(completions)));
        provider->setRedactionContextId(u"thread-1"_s);
        ReActChatAgent agent(provider, u"default"_s, onlyCalculator(), nullptr);
        // The reply speaks of PERSON_1, so Alice from the earlier question must hold the first
        // number even though the new question names Bob.
        const Collected answer = ask(agent, u"And Bob?"_s, u"default"_s,
            { AgentTurn { u"Where does Alice work?"_s, u"At the bakery."_s, {} } }, std::make_shared<StatusRecorder>());
        ASSERT_FALSE(answer.error) << answer.error->describe().toStdString();
        EXPECT_EQ(answer.pieces.join(QString()), u"Alice works at the bakery."_s);

        const std::vector<RecordedRequest> sent = local.requests();
        // Shows that no scripted reply was left over and no further request was made.
        ASSERT_EQ(sent.size(), road.replies.size());
        // The checks on the system text run only for a request that carries the earlier question.
        // Without this flag they could all be skipped unnoticed.
        bool carriedPreviousQuestion = false;
        for (const RecordedRequest& request : sent) {
            const QString body = QString::fromUtf8(request.body);
            EXPECT_FALSE(body.contains(u"Alice"_s)) << body.toStdString();
            EXPECT_FALSE(body.contains(u"Bob"_s)) << body.toStdString();
            // U+FDD0 and U+FDD1 are Unicode noncharacters, reserved for use inside a program, so
            // ordinary text should not contain them.
            EXPECT_FALSE(body.contains(QChar(0xFDD0)) || body.contains(QChar(0xFDD1))) << "a mark left the machine";
            const nlohmann::json messages = nlohmann::json::parse(request.body.toStdString())["messages"];
            const QString system = QString::fromStdString(messages[0]["content"].get<std::string>());
            if (system.contains(u"Previous question: Where does PERSON_1 work?"_s)) {
                carriedPreviousQuestion = true;
                // BrainList is among the names to replace, yet here it belongs to the program's
                // instructions and must stay as it is.
                EXPECT_TRUE(system.contains(u"Use BrainList/BrainSearch"_s)) << system.toStdString();
                EXPECT_TRUE(system.contains(u"typed placeholders"_s)) << "the model is told what placeholders are";
                // The same holds for "identities". Matching the end of the text also shows that
                // nothing was added after the instruction.
                EXPECT_TRUE(
                    system.endsWith(u"Do not attempt to guess or infer the real identities behind placeholders."_s))
                    << "the instruction is the program's and leaves as written: " << system.toStdString();
            }
        }
        EXPECT_TRUE(carriedPreviousQuestion);
    }
}

// The on-device engines answer without a network, so a tool that needs one is never offered to them;
// a server of the user's own (LM Studio) is reached over the network and keeps them.
TEST_F(ReActChatAgentTest, InternetToolsAreOfferedByTheProviderKind)
{
    const struct
    {
        AIProviderEnum kind;
        bool offline;
    } cases[] = {
        { AIProviderEnum::offlineAI, true },
        { AIProviderEnum::corvaneOffline, true },
        { AIProviderEnum::lmStudio, false },
        { AIProviderEnum::openAI, false },
    };
    // Makes a tool for any name, so a missing internet tool can only be the agent's decision.
    const AgentToolMaker everyTool = [](const QString& name, CancelToken) -> std::shared_ptr<ReActTool> {
        return std::make_shared<FakeTool>(name, answers(u"done"_s), u"{}"_s);
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(aiProvider::rawValue(row.kind).toStdString());
        ReActChatAgent agent(provider(row.kind), u"default"_s, everyTool, nullptr, 10, false);
        EXPECT_EQ(agent.isOfflineProvider(), row.offline);
        QStringList offered;
        for (const auto& tool : agent.getToolsForQuery(u"What is the weather in Lyon?"_s, CancelToken())) {
            offered << tool->name();
        }
        // An offline provider with no tools at all would pass the loop below, so a tool that needs
        // no network must be present first.
        ASSERT_TRUE(offered.contains(u"Calculator"_s)) << offered.join(u", ").toStdString();
        // The internet tools are offered or withheld as a group, so each is checked against the
        // same flag.
        for (const QString& internet : ReActChatAgent::internetTools) {
            EXPECT_EQ(offered.contains(internet), !row.offline) << internet.toStdString();
        }
    }
}
