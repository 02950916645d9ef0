/*
 * Drives the agent's run loop with scripted model replies and fake tools. In text mode an
 * iteration that uses a tool takes two requests, one to select the tool and one for its
 * parameters; the tool then runs and its observation is added to the steps. A selection that asks
 * for the final answer, or the iteration limit, leads to one last request that writes the answer.
 * Replies are used up in the order they are queued, so a script is also the expected course of the
 * run, and the number of requests shows where it ended.
 */
#include "AgentTestSupport.h"

#include "agent/tools/ReActCalculatorTool.h"

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace agent_re_act_agent_loop_test {

// Builds the model's reply to a selection prompt. The thought is fixed to 'step', which later
// shows up in the prompt as '- WebSearch: step'. The tool 'none' with final set ends the loop,
// while a real tool with final set still runs before the answer is written.
QByteArray selectionReply(const char* tool, bool final = false)
{
    return chatReply(u"{\"thought\": \"step\", \"tool\": \""_s + QString::fromUtf8(tool)
        + u"\", \"needsFinalAnswer\": "_s + (final ? u"true"_s : u"false"_s) + u"}"_s);
}

// Turns native tool calling off, so the selection and the parameters arrive as text from separate
// requests. Tests for the offline rules start from these options and set isOfflineProvider
// themselves.
ReActAgent::Options textOptions(int maxIterations = 5, QString brain = u"default"_s)
{
    ReActAgent::Options options;
    options.maxIterations = maxIterations;
    options.selectedBrain = std::move(brain);
    options.useNativeToolCalling = false;
    return options;
}

} // namespace agent_re_act_agent_loop_test

using namespace agent_re_act_agent_loop_test;

class ReActAgentLoop : public AgentFixture
{
};

TEST_F(ReActAgentLoop, TextRoadRunsToolsStepByStepThenAnswers)
{
    auto lookup = std::make_shared<FakeTool>(
        u"WebSearch"_s, answers(u"Web Search Results for tides\nResult 1\nTitle: Tides\nContent: High at noon."_s));
    // The replies are: select, parameters, select, parameters, finish, answer. The indexes into
    // the sent messages below follow from this: 0, 2 and 4 are selections, 1 and 3 ask for
    // parameters, and 5 asks for the answer.
    script({ selectionReply("WebSearch"), chatReply(u"{\"query\": \"tides today\"}"_s), selectionReply("Calculator"),
        chatReply(u"{\"expression\": \"12 + 1\"}"_s), selectionReply("none", true),
        chatReply(u"High tide is at 13:00."_s) });
    auto provider = this->provider();
    // Put in before the run, to show that removing the agent's own exchanges leaves earlier
    // conversation alone.
    provider->appendToHistoryList(u"earlier question"_s, u"earlier answer"_s);
    ReActAgent agent({ lookup, std::make_shared<ReActCalculatorTool>() }, provider, textOptions());
    auto sink = std::make_shared<StatusRecorder>();

    auto outcome = runAgent(agent, u"When is high tide plus one hour?"_s, sink);
    ASSERT_FALSE(outcome.failed()) << outcome.appError().describe().toStdString();
    const ReActAgentExecution& execution = *outcome.value;
    EXPECT_EQ(execution.finalAnswer, u"High tide is at 13:00."_s);
    ASSERT_EQ(execution.steps.size(), 2);
    EXPECT_EQ(execution.steps[0].action, u"WebSearch"_s);
    EXPECT_EQ(execution.steps[0].input, u"{\"query\": \"tides today\"}"_s);
    // The calculator writes whole results with one decimal, so 12 + 1 is observed as 13.0.
    EXPECT_EQ(execution.steps[1].observation, u"Result: 13.0"_s);
    EXPECT_TRUE(execution.endTime.has_value());
    EXPECT_EQ(lookup->inputs, QStringList { u"{\"query\": \"tides today\"}"_s });
    EXPECT_TRUE(std::holds_alternative<state::Completed>(agent.currentState()));

    const QStringList sent = sentMessages();
    ASSERT_EQ(sent.size(), 6);
    EXPECT_TRUE(sent[0].startsWith(u"User Question: When is high tide plus one hour?"_s));
    // The prompt counts down with the loop: 5 iterations are left in the first selection and 4 in
    // the next.
    EXPECT_TRUE(sent[0].endsWith(u"You have a max of 5 iterations left to answer the question."_s));
    // The second selection shows what was done, in short.
    EXPECT_TRUE(sent[2].contains(u"You have a max of 4 iterations left"_s));
    EXPECT_TRUE(sent[2].contains(u"\nPrevious actions:\n- WebSearch: step\n  → ✅ Retrieved"_s));
    EXPECT_TRUE(sent[5].startsWith(u"Based on the following information gathered"_s));
    EXPECT_TRUE(sink->saw(u"Preparing final response..."_s));
    EXPECT_TRUE(sink->saw(u"Analyzing requirements for WebSearch..."_s));
    // The agent's own exchanges are gone from the conversation; only the final one remains after it.
    const auto history = provider->history();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[0].content, u"earlier question"_s);
}

TEST_F(ReActAgentLoop, BadRepliesAreRecovered)
{
    // The selection below also omits needsFinalAnswer. The loop reads that as false, so it runs
    // the tool and then asks for another selection instead of going straight to the answer.
    auto calculator = std::make_shared<ReActCalculatorTool>();
    // Prose and fences around the selection, chatter around the parameters.
    script({ chatReply(u"Sure!\n```json\n{\"thought\": \"math\", \"tool\": \"Calculator\"}\n```"_s),
        chatReply(u"Here you go: {\"expression\": \"6 * 7\"} hope it helps"_s), selectionReply("none", true),
        chatReply(u"It is 42."_s) });
    ReActAgent agent({ calculator }, provider(), textOptions());
    auto outcome = runAgent(agent, u"What is six times seven?"_s);
    ASSERT_FALSE(outcome.failed());
    ASSERT_EQ(outcome.value->steps.size(), 1);
    EXPECT_EQ(outcome.value->steps[0].observation, u"Result: 42.0"_s);
    EXPECT_EQ(outcome.value->finalAnswer, u"It is 42."_s);
}

TEST_F(ReActAgentLoop, AnUnreadableSelectionBecomesTheAnswerWithoutFurtherRequests)
{
    // The reply contains no JSON to decode, so its text is taken as the final answer. One reply is
    // enough, as neither parameters nor a separate answer are requested.
    script({ chatReply(u"I think the answer is plainly 42"_s) });
    ReActAgent agent({ std::make_shared<ReActCalculatorTool>() }, provider(), textOptions());
    auto outcome = runAgent(agent, u"What is six times seven?"_s);
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->finalAnswer, u"I think the answer is plainly 42"_s);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ReActAgentLoop, ASelectionThatEchoesThePromptIsNeverTheAnswer)
{
    // This reply has no JSON either, but it repeats the selection prompt. Taking it as the answer
    // would show the user the agent's own instructions, so it is dropped and a proper answer is
    // requested.
    script({ chatReply(u"User Question: What is six times seven?\n\nAvailable tools:\n- Calculator: math\n\n"
                       "Select the most appropriate tool to help answer this question"_s),
        chatReply(u"It is 42."_s) });
    ReActAgent agent({ std::make_shared<ReActCalculatorTool>() }, provider(), textOptions());
    auto outcome = runAgent(agent, u"What is six times seven?"_s);
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->finalAnswer, u"It is 42."_s);
    EXPECT_EQ(server.requests().size(), 2u);
    // The second request is the answer prompt and not another attempt at the selection.
    EXPECT_TRUE(sentMessages().at(1).startsWith(u"Based on the following information gathered"_s));
}

TEST_F(ReActAgentLoop, TheIterationLimitEndsWithAnAnswerFromWhatWasGathered)
{
    auto lookup = std::make_shared<FakeTool>(u"WebSearch"_s, answers(u"nothing new"_s));
    // Neither selection asks to finish, so the limit of 2 ends the loop. Two iterations with two
    // requests each and one for the answer make the 5 requests checked below.
    script({ selectionReply("WebSearch"), chatReply(u"{\"query\": \"a\"}"_s), selectionReply("WebSearch"),
        chatReply(u"{\"query\": \"b\"}"_s), chatReply(u"Best effort answer."_s) });
    ReActAgent agent({ lookup }, provider(), textOptions(2));
    auto sink = std::make_shared<StatusRecorder>();
    auto outcome = runAgent(agent, u"Keep looking"_s, sink);
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->steps.size(), 2);
    EXPECT_EQ(lookup->inputs.size(), 2);
    EXPECT_EQ(outcome.value->finalAnswer, u"Best effort answer."_s);
    // Leaving the loop through the limit must announce the final answer once, not a second time.
    EXPECT_EQ(sink->texts.filter(u"Preparing final response..."_s).size(), 1);
    EXPECT_EQ(server.requests().size(), 5u);
}

TEST_F(ReActAgentLoop, ZeroIterationsGoStraightToTheAnswer)
{
    script({ chatReply(u"Direct."_s) });
    // With a limit of 0 no selection is requested, so the single scripted reply serves the answer
    // prompt.
    ReActAgent agent({}, provider(), textOptions(0));
    auto outcome = runAgent(agent, u"Hi"_s);
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->finalAnswer, u"Direct."_s);
    EXPECT_TRUE(outcome.value->steps.isEmpty());
}

TEST_F(ReActAgentLoop, StopDuringAToolKeepsTheStepThenEndsStopped)
{
    auto lookup = std::make_shared<FakeTool>(u"WebSearch"_s, answers(u"found it"_s));
    script({ selectionReply("WebSearch"), chatReply(u"{\"query\": \"x\"}"_s) });
    ReActAgent agent({ lookup }, provider(), textOptions());
    // Set once the agent exists, because the hook calls back into it. The stop arrives after the
    // parameters were received and while the tool is being run.
    lookup->beforeRun = [&agent] {
        agent.stop();
    };
    auto sink = std::make_shared<StatusRecorder>();
    auto outcome = runAgent(agent, u"Find x"_s, sink);
    // A stop by the user is not an error: the outcome succeeds and carries the fixed stopped text
    // as its answer.
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->finalAnswer, stoppedByUserAnswer);
    ASSERT_EQ(outcome.value->steps.size(), 1);
    // The tool was allowed to finish, so its result is kept even though the run ends right after
    // it.
    EXPECT_EQ(outcome.value->steps[0].observation, u"found it"_s);
    EXPECT_TRUE(sink->saw(u"Stopped by user"_s));
    EXPECT_FALSE(sink->saw(u"Analysis complete"_s)) << "a stopped run is not closed as an analysis";
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ReActAgentLoop, AStopDuringAToolThatEndsTheRunSendsNoFinalAnswerRequest)
{
    auto exporter = std::make_shared<FakeTool>(u"Export"_s, answers(u"Saved to notes.txt"_s));
    // The selection names a tool and asks for the final answer, so the request after the tool
    // would be the last one. The third reply is there to stay unused: if the cancel were missed,
    // its text would come back in place of the stopped answer.
    script({ selectionReply("Export", true), chatReply(u"{\"query\": \"notes\"}"_s),
        chatReply(u"Your notes are saved."_s) });
    CancelToken cancel;
    ReActAgent agent({ exporter }, provider(), textOptions());
    // The lambda holds a copy of the token, and cancelling the copy also cancels the one given to
    // the run below.
    exporter->beforeRun = [cancel]() mutable {
        cancel.cancel();
    };
    auto outcome = runAgent(agent, u"Export my notes"_s, nullptr, false, cancel);
    ASSERT_FALSE(outcome.failed()) << outcome.appError().describe().toStdString();
    EXPECT_EQ(outcome.value->finalAnswer, stoppedByUserAnswer);
    // The selection and the parameters; nothing is sent after the cancel.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ReActAgentLoop, ACancelledTokenStopsBeforeAnyRequest)
{
    CancelToken cancel;
    // Cancelled before the run begins. No reply is scripted, as the loop has to look at the token
    // before its first request.
    cancel.cancel();
    ReActAgent agent({}, provider(), textOptions());
    auto outcome = runAgent(agent, u"Anything"_s, nullptr, false, cancel);
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->finalAnswer, stoppedByUserAnswer);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ReActAgentLoop, WithoutTheTwoStepApproachTheRunFailsAtOnce)
{
    auto options = textOptions();
    // This switch is refused with an error before any work is done, and the agent is left in the
    // Idle state.
    options.useTwoStepApproach = false;
    ReActAgent agent({}, provider(), options);
    auto outcome = runAgent(agent, u"Anything"_s);
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.appError().message(), u"Classic ReAct approach is currently disabled."_s);
    EXPECT_TRUE(std::holds_alternative<state::Idle>(agent.currentState()));
}

TEST_F(ReActAgentLoop, AFailingModelRequestFailsTheRunWithItsError)
{
    // Answers the first selection request with an error. A failing model request ends the run,
    // whereas a failing tool in the next test is something the loop carries on from.
    server.on("POST", completions, ScriptedResponse::json(R"({"error":{"message":"quota"}})", 429));
    ReActAgent agent({}, provider(), textOptions());
    auto outcome = runAgent(agent, u"Anything"_s);
    EXPECT_TRUE(outcome.failed());
}

TEST_F(ReActAgentLoop, AToolThatFailsRunsOnceAndItsErrorIsObserved)
{
    auto exporter = std::make_shared<FakeTool>(
        u"WebFetch"_s, [](const QString&) -> Result<ReActToolResult> { return reActToolError(u"disk full"_s); });
    // After the tool's error the loop returns to the selection step, so the script continues with
    // a finish and an answer. A repeated tool call would show as a second input.
    script({ selectionReply("WebFetch"), chatReply(u"{\"query\": \"2024\"}"_s), selectionReply("none", true),
        chatReply(u"Sorry."_s) });
    ReActAgent agent({ exporter }, provider(), textOptions());
    auto outcome = runAgent(agent, u"Fetch it"_s);
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(exporter->inputs.size(), 1);
    ASSERT_EQ(outcome.value->steps.size(), 1);
    // The error text takes the place of the tool's output, so the model can read what went wrong,
    // and the step has no artifacts.
    EXPECT_EQ(outcome.value->steps[0].observation, u"Error executing tool: disk full"_s);
    EXPECT_FALSE(outcome.value->steps[0].artifacts.has_value());
}

TEST_F(ReActAgentLoop, ASinkThatFailsOrThrowsChangesNothing)
{
    int index = 0;
    // The same run is made with a sink that works, one that returns an error and one that throws.
    // Status messages are a side channel, so the answer and the steps must be equal in the three
    // rounds.
    for (auto mode : { StatusRecorder::Mode::Works, StatusRecorder::Mode::Fails, StatusRecorder::Mode::Throws }) {
        SCOPED_TRACE(int(mode));
        // Gives every round its own path, such as /case1 and /case2, so that the replies queued
        // for one round cannot be used by another.
        const QString path = u"/case"_s + QString::number(++index) + completions;
        for (const QByteArray& reply : { selectionReply("Calculator"), chatReply(u"{\"expression\": \"1 + 1\"}"_s),
                 selectionReply("none", true), chatReply(u"Two."_s) }) {
            server.on("POST", path, ScriptedResponse::json(reply));
        }
        auto provider = this->provider();
        // Points the provider at this round's path before the agent sends anything.
        provider->m_endpoint = server.url(path);
        ReActAgent agent({ std::make_shared<ReActCalculatorTool>() }, provider, textOptions());
        auto sink = std::make_shared<StatusRecorder>(mode);
        auto outcome = runAgent(agent, u"1+1?"_s, sink);
        ASSERT_FALSE(outcome.failed());
        EXPECT_EQ(outcome.value->finalAnswer, u"Two."_s);
        EXPECT_EQ(outcome.value->steps.size(), 1);
        // A sink that failed or threw once is still called for the later messages.
        EXPECT_GE(sink->texts.size(), 5);
    }
}

TEST_F(ReActAgentLoop, ALargeObservationIsCappedSoTheAnswerPromptFits)
{
    QString huge = u"Web Search Results for everything\n"_s;
    // Grows past a million characters, out of numbered entries a little over 230 characters long,
    // so a few thousand results have to be cut down.
    for (int i = 1; huge.size() < 1'000'000; ++i) {
        huge += u"Result "_s + QString::number(i) + u"\nTitle: page\nContent: "_s + QString(200, u'x') + u"\n\n"_s;
    }
    auto lookup = std::make_shared<FakeTool>(u"WebSearch"_s, answers(huge));
    script({ selectionReply("WebSearch"), chatReply(u"{\"query\": \"all\"}"_s), selectionReply("none", true),
        chatReply(u"Done."_s) });
    auto provider = this->provider();
    ReActAgent agent({ lookup }, provider, textOptions());
    auto outcome = runAgent(agent, u"Everything"_s);
    ASSERT_FALSE(outcome.failed());
    const QString& kept = outcome.value->steps[0].observation;
    // The cap has to remove more than half of the text and still keep its beginning, with the
    // heading and the first result.
    EXPECT_LT(kept.size(), huge.size() / 2);
    EXPECT_TRUE(kept.startsWith(u"Web Search Results for everything\nResult 1\n"_s));
    // The last message is the answer prompt, which contains the gathered text. It is measured with
    // the provider's own token count and limit, because a character count would not show whether
    // it fits the context window.
    const int limit = provider->getContextWindowLimit();
    EXPECT_LT(provider->calculateTokenCount(sentMessages().last()), limit);
}

TEST_F(ReActAgentLoop, AnOnDeviceModelThatNeverAnswersTimesOutAndItsLateReplyIsDropped)
{
    auto lookup = std::make_shared<FakeTool>(u"WebSearch"_s, answers(u"facts"_s));
    auto exporter = std::make_shared<FakeTool>(u"Export"_s, answers(u"exported"_s));
    ScriptedResponse slow = ScriptedResponse::json(chatReply(u"{\"query\": \"late\"}"_s));
    // The reply takes 2000 ms against a limit of 200 ms set below, so the timeout comes first by a
    // wide margin.
    slow.delay = std::chrono::milliseconds(2000);
    // Three responses are queued in order, and just the third is delayed. The run therefore gets
    // through earlier work first and has a step to keep when the time runs out.
    server.on("POST", completions, ScriptedResponse::json(toolCall("WebSearch", u"{\"query\": \"facts\"}"_s)));
    server.on("POST", completions, ScriptedResponse::json(toolCall("Export", u"{\"query\": \"x\"}"_s)));
    server.on("POST", completions, slow);
    // Made from the defaults and not from textOptions, which would turn native tool calling off.
    ReActAgent::Options options;
    options.selectedBrain = u"default"_s;
    options.isOfflineProvider = true;
    ReActAgentServices services;
    services.offlineLimit = std::chrono::milliseconds(200);
    ReActAgent agent({ lookup, exporter }, nativeProvider(), options, services);
    auto outcome = runAgent(agent, u"Export the facts"_s);
    ASSERT_TRUE(outcome.failed());
    const AppError error = outcome.appError();
    // Domain and code identify the timeout, so a caller can tell it from other failures without
    // reading the message.
    EXPECT_EQ(error.domain(), u"ReActAgent"_s);
    EXPECT_EQ(error.code(), -100);
    // The tool must not have run, neither at the timeout nor through the late reply.
    EXPECT_TRUE(exporter->inputs.isEmpty());
    // The earlier step stays in the scratchpad.
    EXPECT_EQ(agent.scratchpad().size(), 1);
}

TEST_F(ReActAgentLoop, OfflineRulesRunOneCalculationThenAnswer)
{
    // One reply is enough, because the offline rules take the tool and the expression from the
    // question without asking the model. '25 * 4' goes to the calculator, 100.0 is observed, and
    // the single request writes the answer.
    script({ chatReply(u"It is 100."_s) });
    auto options = textOptions(5);
    options.isOfflineProvider = true;
    auto provider = this->provider();
    ReActAgent agent({ std::make_shared<ReActCalculatorTool>() }, provider, options);
    auto outcome = runAgent(agent, u"What is 25 * 4?"_s);
    ASSERT_FALSE(outcome.failed()) << outcome.appError().describe().toStdString();
    // Five iterations are allowed, yet the run ends after one calculation.
    ASSERT_EQ(outcome.value->steps.size(), 1);
    EXPECT_EQ(outcome.value->steps[0].action, u"Calculator"_s);
    EXPECT_EQ(outcome.value->steps[0].observation, u"Result: 100.0"_s);
    EXPECT_EQ(outcome.value->finalAnswer, u"It is 100."_s);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ReActAgentLoop, OfflineToolFailuresEndTheRun)
{
    // The third argument describes an input named expression, in line with the calculator this
    // fake takes the place of.
    auto broken = std::make_shared<FakeTool>(
        u"Calculator"_s, [](const QString&) -> Result<ReActToolResult> { return reActToolError(u"broken"_s); },
        u"{\"expression\": \"Expression (string, required)\"}"_s);
    auto options = textOptions(5);
    options.isOfflineProvider = true;
    ReActAgent agent({ broken }, provider(), options);
    auto outcome = runAgent(agent, u"What is 25 * 4?"_s);
    // Offline, a tool's error becomes the error of the whole run. In the loop for online models
    // the same kind of error is noted as an observation and the model still answers.
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.appError().message(), u"broken"_s);
    // The tool is tried once, and no answer is requested from the model after the failure.
    EXPECT_EQ(broken->inputs.size(), 1);
    EXPECT_TRUE(server.requests().empty());
}
