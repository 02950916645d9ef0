/*
 * Answers a question by looping: an iteration picks a tool, runs it and appends a step to
 * m_scratchpad, and a closing model request turns the steps into the answer. run creates the state
 * in m_run and hands over to runTwoStep, which sends iterations to native tool calling, text
 * prompts or offline rules. The native and text roads meet in outcomeStage; the offline road
 * records its own steps. The roads share one provider whose history is cut back to the
 * conversation before a new system prompt is set. recordExecution rebuilds the run's record, and a
 * record without a final answer makes runTwoStep ask for one after the loop.
 */
#include "agent/ReActAgent.h"

#include "agent/AgentTextHelpers.h"
#include "agent/ReActPromptTemplates.h"
#include "agent/ReActResponseParser.h"
#include "agent/ReActStreamFormatter.h"
#include "agent/TokenBudgetManager.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/tools/OfflineParameterBuilder.h"
#include "ai/tools/ToolCallingService.h"
#include "ai/tools/ToolIntentMatcher.h"
#include "ai/tools/ToolSchemas.h"
#include "foundation/DebugLog.h"
#include "foundation/Sqlite.h"
#include "foundation/Tasks.h"
#include "foundation/Timeout.h"
#include "foundation/UsageLog.h"
#include "index/document/Document.h"
#include "redaction/ProgramText.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace agent_detail {

// These tools turn earlier results into something new, so their parameters must be written from
// the full observations. The native road asks for them again once the scratchpad holds a step,
// because the first choice was made from a summary.
const QStringList contentConsumingTools { u"Export"_s, u"DiagramGenerator"_s, u"ImageGenerator"_s };
// When one of these ends the run in outcomeStage, its observation is the final answer and no
// closing model request follows.
const QStringList answerCarryingTools { u"DiagramGenerator"_s, u"SupportChat"_s };
// Their text reaches the model only in the final answer's prompt: the iterations see a summary.
const QStringList contentHeavyTools { u"BrainSearch"_s, u"BrainFileReader"_s, u"FileReader"_s, u"WebSearch"_s,
    u"WebFetch"_s };
// Looked for in the question text itself, so whatever puts a file selection into the question must
// use exactly these words; otherwise a large search result withdraws BrainFileReader.
const QString selectionMarker = u"User has selected these brain files"_s;
const QString preparingFinal = u"Preparing final response..."_s;
// The limit is inclusive: 75 chunks keep BrainFileReader available, 76 withdraw it. The log text
// in outcomeStage spells the number out and has to change with it.
constexpr int chunkThreshold = 75;

QString boolText(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

// Goes through the same converter type as native tool calling. The result serves tryFixJSON, which
// needs the schema to repair a model's parameters.
ToolDefinition::JSONSchema schemaOf(const ReActTool& tool)
{
    return JSONSchemaConverter::convert(ToolDescriptor { tool.name(), tool.description(), tool.inputSchema(), {} })
        .inputSchema;
}

/// Whether an unreadable tool choice is the selection prompt repeated back (weak models do this)
/// rather than an answer in prose: it carries the prompt's own headings.
bool echoesSelectionPrompt(const QString& reply)
{
    return reply.contains(u"Available tools:"_s) || reply.contains(u"Select the most appropriate tool"_s)
        || reply.contains(u"iterations left to answer the question"_s);
}
} // namespace agent_detail

using namespace agent_detail;

// State of one run, held in m_run from the start of run until its guard resets it. Methods that
// use m_run without testing it, such as stepId and recordExecution, may only be called in between.
struct ReActAgent::RunState
{
    QString query;
    QString conversationContext;
    // Read by the native road alone, and only in iteration 0.
    bool forceFirst = false;
    // May be null; sendStatus then drops the message and the run goes on.
    std::shared_ptr<StatusSink> sink;
    CancelToken cancel;
    QDateTime startTime = QDateTime::currentDateTimeUtc();
    // Gathered over the whole run by mergeArtifacts and copied into the record by recordExecution,
    // so a change made after that call is missing from the result.
    QVariantMap collectedArtifacts;
    // Replaced as a whole by recordExecution, never edited field by field.
    ReActAgentExecution execution;
    // Counts from 0, while stepId and the log show it from 1.
    int iteration = 0;
    /// The step the thinking panel shows as under way, if any.
    std::optional<QString> openStep;
};

// What the native and text roads hand to outcomeStage once a tool has run or failed.
struct ReActAgent::ToolOutcome
{
    QString toolName;
    QString thought;
    // The parameters as the model gave them, before JSON repair or the added brain name. They
    // become the step's input, so the scratchpad shows the model its own words.
    QString rawParameters;
    Result<ReActToolResult> result = ReActToolResult {};
    // Set on the text road from the model's choice. The native road leaves it empty, since there
    // an action-taking tool ends the run without it.
    std::optional<bool> needsFinalAnswer;
};

// The provider must already hold the conversation when the agent is built, because the history
// length read here marks where the conversation ends.
ReActAgent::ReActAgent(QList<std::shared_ptr<ReActTool>> tools, std::shared_ptr<BaseAIProvider> provider,
    Options options, ReActAgentServices services)
    : m_toolsList(std::move(tools))
    , m_provider(std::move(provider))
    , m_options(std::move(options))
    , m_services(std::move(services))
{
    // The list keeps the order in which tools are offered in prompts; the map finds a tool by the
    // name a model returns. Both must change together, as in withdrawBrainFileReader.
    for (const auto& tool : m_toolsList) {
        m_tools.insert(tool->name(), tool);
    }
    m_budget = std::make_unique<TokenBudgetManager>(m_provider);
    if (m_options.useNativeToolCalling) {
        std::vector<ToolDescriptor> descriptors;
        for (const auto& tool : m_toolsList) {
            descriptors.push_back({ tool->name(), tool->description(), tool->inputSchema(), {} });
        }
        // The service gets its own copy of the descriptors, so a tool withdrawn later must be
        // removed from it as well. It may still report that the provider has no native support,
        // which sends runTwoStep down another road.
        m_toolCallingService = std::make_unique<ToolCallingService>(m_provider, std::move(descriptors));
        print(u"ReActAgent: Native tool calling "_s
            + (m_toolCallingService->usesNativeToolCalling() ? u"enabled"_s : u"fallback mode"_s));
    } else {
        print(u"ReActAgent: Native tool calling disabled"_s);
    }
    // Messages beyond this count are treated as the agent's own and are cut by
    // clearReActInternalMessages. With 6 messages here, the seventh and later ones go.
    m_conversationHistoryCount = m_provider->history().size();
    print(
        u"ReActAgent initialized with "_s + QString::number(m_conversationHistoryCount) + u" conversation messages"_s);
}

ReActAgent::~ReActAgent() = default;

QStringList ReActAgent::toolNames() const
{
    QStringList names;
    for (const auto& tool : m_toolsList) {
        names << tool->name();
    }
    return names;
}

// Sets the flag before ending the stream, so code that resumes because the stream ended already
// sees the stop. run does not clear the flag: an agent once stopped also stops a later run at its
// first check.
void ReActAgent::stop()
{
    print(u"🛑 ReActAgent stop requested"_s);
    m_shouldStop = true;
    m_provider->stopStream();
}

AppError ReActAgent::offlineTimeoutError(std::chrono::milliseconds limit)
{
    // Whole seconds only, as the division drops the rest: a limit of 90500 ms reads "90s".
    return AppError(
        u"ReActAgent"_s, -100, u"Offline model timed out after "_s + QString::number(limit.count() / 1000) + u"s"_s);
}

namespace {

// Marks the errors thrown by refuseAfterStop, so runTwoStep can tell a stop from a real failure
// and end with the stopped answer instead of throwing.
const QString stoppedDomain = u"ReActAgent.Stopped"_s;

bool isStopError(const AppError& error)
{
    return error.domain() == stoppedDomain;
}

} // namespace

// Joins the agent's own flag with the run's token. m_run is tested first because the method may be
// called when no run is active.
bool ReActAgent::stopRequested() const
{
    return m_shouldStop || (m_run && m_run->cancel.isCancelled());
}

// Called right before work that may ask the model. Stopping the stream ends a request under way;
// this check keeps the next one from starting when the stop arrived between two requests.
void ReActAgent::refuseAfterStop() const
{
    if (stopRequested()) {
        throw AppException(AppError(stoppedDomain, 1, stoppedByUserAnswer));
    }
}

// Used for tool selection and parameter requests. An online provider is awaited without a limit
// here; an offline one is raced against offlineLimit and reports a timeout as the agent's own
// error.
QCoro::Task<QString> ReActAgent::sendMessageWithTimeout(QString prompt)
{
    refuseAfterStop();
    // A local owner keeps the provider alive while the coroutine is suspended and for the handler
    // below.
    auto provider = m_provider;
    if (!m_options.isOfflineProvider) {
        auto asking = provider->sendMessage(prompt);
        co_return co_await std::move(asking);
    }
    // The race settles on the timer even when the model never notices the stop; its late reply
    // is dropped by the race.
    CancelToken stopModel;
    stopModel.onCancel(this, [provider] { provider->stopStream(); });
    try {
        auto bounded = withTimeout(provider->sendMessage(prompt), m_services.offlineLimit, stopModel);
        co_return co_await std::move(bounded);
    } catch (const AppException& e) {
        // Only the timer's own error, matched by domain and code, is translated. Failures from the
        // model pass through unchanged, so callers can still tell them apart.
        if (e.error().domain() == timeoutError().domain() && e.error().code() == timeoutErrorCode) {
            throw AppException(offlineTimeoutError(m_services.offlineLimit));
        }
        throw;
    }
}

// Called before a new system prompt is set, so prompts and replies of an earlier request do not
// pile up in the context. With 6 conversation messages and 9 in the history, the last 3 are
// dropped; at 6 or fewer nothing happens.
void ReActAgent::clearReActInternalMessages()
{
    const std::size_t count = m_provider->history().size();
    if (m_conversationHistoryCount < count) {
        print(u"Clearing "_s + QString::number(count - m_conversationHistoryCount)
            + u" ReAct internal messages, preserving "_s + QString::number(m_conversationHistoryCount)
            + u" conversation messages"_s);
        m_provider->truncateHistory(m_conversationHistoryCount);
    }
}

QCoro::Task<void> ReActAgent::sendStep(update::StepStarted step)
{
    // The open step is noted even if no sink is set or the update fails, because runTwoStep relies
    // on it to close the step at the end. A second start in the same iteration carries the same id
    // and leaves one step open.
    if (m_run) {
        m_run->openStep = step.stepId;
    }
    auto reporting = sendStatus(ReActStreamFormatter::formatJSON(step));
    co_await std::move(reporting);
}

QCoro::Task<void> ReActAgent::sendStep(update::StepCompleted step)
{
    // Only the completion of the open step clears it; one with another id leaves the mark alone.
    if (m_run && m_run->openStep == step.stepId) {
        m_run->openStep.reset();
    }
    auto reporting = sendStatus(ReActStreamFormatter::formatJSON(step));
    co_await std::move(reporting);
}

// Progress is a side matter: a missing sink, an error result and an exception all end here, at
// most with a log line, so a status update cannot fail the run.
QCoro::Task<void> ReActAgent::sendStatus(QString text)
{
    if (!m_run || !m_run->sink) {
        co_return;
    }
    // The local copy keeps the sink alive during the await, whatever happens to m_run meanwhile.
    auto sink = m_run->sink;
    try {
        auto updating = sink->update(std::move(text));
        Result<void> sent = co_await std::move(updating);
        if (!sent.ok()) {
            print(u"ReActAgent: status update failed"_s);
        }
    } catch (...) {
        print(u"ReActAgent: status update threw"_s);
    }
}

// Iteration 0 gives "iteration_1". The id stays the same within an iteration, which ties a
// completion to its start.
QString ReActAgent::stepId() const
{
    return u"iteration_"_s + QString::number(m_run->iteration + 1);
}

// Must run before recordExecution, which copies the collected artifacts into the record. A later
// call replaces the earlier words.
void ReActAgent::keepProgramWordsOfAnswer(const QStringList& programWords)
{
    if (!programWords.isEmpty()) {
        m_run->collectedArtifacts.insert(programWordsArtifact, programWords);
    }
}

// Builds a fresh record from the current scratchpad and artifacts, dropping the previous one
// together with its answer. Passing no answer in the middle of a run is therefore what lets
// runTwoStep see that one is still needed.
void ReActAgent::recordExecution(std::optional<QString> finalAnswer, bool ended)
{
    ReActAgentExecution execution;
    execution.query = m_run->query;
    execution.steps = m_scratchpad;
    execution.finalAnswer = std::move(finalAnswer);
    execution.artifacts = m_run->collectedArtifacts;
    execution.startTime = m_run->startTime;
    // Only a finished run gets an end time; interim records leave it empty.
    if (ended) {
        execution.endTime = QDateTime::currentDateTimeUtc();
    }
    m_run->execution = std::move(execution);
}

// The entry point, for one run at a time, since m_run and m_scratchpad belong to the agent and a
// second run would replace them. It throws if the two-step approach is switched off and passes on
// failures that are not a stop.
QCoro::Task<ReActAgentExecution> ReActAgent::run(QString query, QString conversationContext,
    bool forceToolCallOnFirstIteration, std::shared_ptr<StatusSink> statusUpdate, CancelToken cancel)
{
    if (!m_options.useTwoStepApproach) {
        print(u"Classic ReAct approach is currently disabled."_s);
        throw AppException(reActToolError(u"Classic ReAct approach is currently disabled."_s));
    }
    m_run = std::make_unique<RunState>();
    m_run->sink = std::move(statusUpdate);
    m_run->cancel = cancel;
    // Ties the caller's token to stop, so cancelling also ends a stream the model is still sending
    // instead of waiting for the next check.
    cancel.onCancel(this, [this] { stop(); });
    // A failed run leaves no half-built record behind; the scratchpad keeps what was done.
    auto clearRun = qScopeGuard([this] { m_run.reset(); });
    auto running = runTwoStep(std::move(query), std::move(conversationContext), forceToolCallOnFirstIteration);
    co_return co_await std::move(running);
}

// Runs iterations until one ends the loop, the user stops or maxIterations is reached, and then
// makes sure the record has an answer. A stop is a normal result carrying stoppedByUserAnswer;
// other failures are thrown.
QCoro::Task<ReActAgentExecution> ReActAgent::runTwoStep(
    QString query, QString conversationContext, bool forceToolCallOnFirstIteration)
{
    m_scratchpad.clear();
    m_state = state::Thinking {};
    m_run->query = query;
    // An earlier turn's answer may be long; it gets the history's share of the budget, no more.
    m_run->conversationContext = m_budget->truncateToTokens(conversationContext, m_budget->getHistoryBudget());
    m_run->forceFirst = forceToolCallOnFirstIteration;
    m_run->startTime = QDateTime::currentDateTimeUtc();
    // Gives the record its query and start time before any step exists.
    recordExecution(std::nullopt, false);

    const QString& brain = m_options.selectedBrain;
    const ActiveBrain active = activeBrain();
    // The header needs both a chosen brain name and an active brain; a general chat shows none.
    if (!brain.isEmpty() && !active.isNone()) {
        {
            const QString statusText = ReActStreamFormatter::formatJSON(update::HeaderInfo { brain, 0, u"Working"_s });
            auto reporting = sendStatus(statusText);
            co_await std::move(reporting);
        }
    }

    bool ended = false;
    // Running out of iterations is not an error: the loop just ends without an answer and one is
    // generated below from the steps so far.
    for (int iteration = 0; iteration < m_options.maxIterations && !ended; ++iteration) {
        m_run->iteration = iteration;
        const int n = iteration + 1;
        if (m_shouldStop || m_run->cancel.isCancelled()) {
            print(u"🛑 Agent execution stopped at iteration "_s + QString::number(n));
            {
                const QString statusText = ReActStreamFormatter::format(update::Status { u"Stopped by user"_s });
                auto reporting = sendStatus(statusText);
                co_await std::move(reporting);
            }
            // Recording an answer here keeps the code after the loop from asking the model for
            // one.
            recordExecution(stoppedByUserAnswer, true);
            m_state = state::Completed {};
            break;
        }
        print(u"🔄 Iteration "_s + QString::number(n) + u"/"_s + QString::number(m_options.maxIterations));
        {
            auto reporting = sendStep(update::StepStarted { stepId(), u"Forming an answer..."_s });
            co_await std::move(reporting);
        }

        m_state = state::SelectingTool {};
        // Read again in each iteration. Native support goes first, so an offline provider that has
        // it takes the native road, not the rules.
        const bool native = m_toolCallingService && m_toolCallingService->usesNativeToolCalling();
        print(u"📴 [ReActAgent] isOfflineProvider="_s + boolText(m_options.isOfflineProvider) + u", useNative="_s
            + boolText(native) + u", totalTokens="_s + QString::number(m_budget->totalAvailableTokens())
            + u", toolCount="_s + QString::number(m_toolsList.size()) + u", tools=["_s + toolNames().join(u", "_s)
            + u"]"_s);
        QString systemPrompt;
        if (native) {
            systemPrompt = ReActPromptTemplates::nativeToolCallingSystemPrompt(active, m_options.prevQuestion);
        } else if (m_options.isOfflineProvider) {
            systemPrompt = ReActPromptTemplates::offlineToolSelectionSystemPrompt(active, m_toolsList);
        } else {
            systemPrompt = ReActPromptTemplates::toolSelectionSystemPrompt(active, m_options.prevQuestion, QString());
        }
        // The cut comes before the new system prompt and the iteration's requests, so the model
        // sees the conversation without the previous iteration's exchange. Earlier results reach
        // it through the scratchpad instead.
        clearReActInternalMessages();
        m_provider->updateSystemMsg(systemPrompt);

        Next next = Next::Iterate;
        // Holds the error until the handler is left, so that stop and failure are told apart in
        // one place below.
        std::optional<AppError> failure;
        try {
            if (native) {
                auto iterating = nativeIteration(systemPrompt, iteration);
                next = co_await std::move(iterating);
            } else if (!m_options.isOfflineProvider) {
                auto iterating = textIteration(iteration);
                next = co_await std::move(iterating);
            } else {
                auto iterating = offlineIteration(iteration);
                next = co_await std::move(iterating);
            }
        } catch (const AppException& e) {
            failure = e.error();
        }
        // A stop while a tool worked or a reply arrived ends the run here; a failure that the
        // stopped reply caused is the stop's too.
        if (failure && !isStopError(*failure) && !stopRequested()) {
            throw AppException(*failure);
        }
        // Only stops get this far, as real failures were thrown above. Steps finished before the
        // stop stay in the record.
        if (failure) {
            print(u"🛑 Agent execution stopped during iteration "_s + QString::number(n));
            recordExecution(stoppedByUserAnswer, true);
            m_state = state::Completed {};
            break;
        }
        ended = next == Next::EndLoop;
    }

    // Reached when the iterations ran out or the offline road ended the loop without writing an
    // answer, as it does for "none" and for action-taking tools.
    if (!m_run->execution.finalAnswer) {
        {
            const QString statusText = ReActStreamFormatter::format(update::Status { preparingFinal });
            auto reporting = sendStatus(statusText);
            co_await std::move(reporting);
        }
        // Stays empty only when a stop interrupted the generation; the record then gets
        // stoppedByUserAnswer.
        std::optional<QString> answer;
        try {
            auto generating = generateFinalAnswer(m_run->query, m_scratchpad);
            answer = co_await std::move(generating);
        } catch (const AppException& e) {
            if (!isStopError(e.error())) {
                throw;
            }
        }
        // This road too keeps a diagram that a tool drew.
        recordExecution(answer ? postProcessFinalResult(*answer, m_scratchpad) : stoppedByUserAnswer, true);
        m_state = state::Completed {};
    }
    // An answer the model gave without a tool (in prose, directly or after its choice) leaves the
    // iteration's step under way; only a stopped run may end with it so.
    if (m_run->openStep && !stopRequested() && m_run->execution.finalAnswer != stoppedByUserAnswer) {
        auto reporting = sendStep(update::StepCompleted { *m_run->openStep, u"Analysis complete"_s, std::nullopt });
        co_await std::move(reporting);
    }
    co_return m_run->execution;
}

// Shared ending of the native and text roads: generates the answer, records it and ends the loop.
// If generation throws, nothing is recorded and runTwoStep decides whether it was a stop.
QCoro::Task<ReActAgent::Next> ReActAgent::finishWithGeneratedAnswer(bool logIt)
{
    auto generating = generateFinalAnswer(m_run->query, m_scratchpad);
    const QString answer = co_await std::move(generating);
    if (logIt) {
        print(u"Final answer generated: "_s + QString::number(answer.size()) + u" characters"_s);
    }
    recordExecution(postProcessFinalResult(answer, m_scratchpad), true);
    m_state = state::Completed {};
    co_return Next::EndLoop;
}

// One model request both chooses the tool and fills in its parameters, or answers directly. The
// outcome is sorted first into a tool call, a finished answer or a generated one; only a tool call
// goes on to the lower half.
QCoro::Task<ReActAgent::Next> ReActAgent::nativeIteration(QString systemPrompt, int iteration)
{
    // The position is told from 1, so the first of five iterations reads "1 of 5".
    const QString prompt = systemPrompt
        + programText::ours(u"\nITERATION CONTEXT:\n- Current iteration: "_s + QString::number(iteration + 1)
            + u" of "_s + QString::number(m_options.maxIterations)
            + u"\n- If you have enough information to answer, do NOT call a tool - respond directly\n- If more information is needed, select the most appropriate tool"_s);
    std::optional<ToolSelectionResult> selection;
    // Stands outside the try block, so a stop is not logged as a tool calling error.
    refuseAfterStop();
    try {
        auto selecting = m_toolCallingService->selectToolWithParameters(
            m_run->query, prompt, scratchpadStringSummary(m_scratchpad), m_run->conversationContext);
        selection = co_await std::move(selecting);
    } catch (const AppException& e) {
        print(u"Native tool calling error: "_s + e.error().message());
        throw;
    }

    bool toFinal = false;
    QString toolName;
    QString parameters;
    QString thought;
    // No selection at all is treated like "none": the answer is generated from what the scratchpad
    // holds.
    if (!selection) {
        print(u"Native tool calling: No result at all, generating final answer"_s);
        toFinal = true;
    } else if (selection->hasDirectResponse()) {
        // The model wrote its direct response after seeing only a summary of these results, so
        // that response cannot rest on their full text.
        const bool contentHeavy = std::any_of(m_scratchpad.begin(), m_scratchpad.end(),
            [](const ReActAgentStep& step) { return contentHeavyTools.contains(step.action); });
        const bool forced = iteration == 0 && m_run->forceFirst;
        // The search is forced only while nothing has been gathered and a brain is active to be
        // searched; otherwise the direct response goes through the tests below.
        if (forced && m_scratchpad.isEmpty() && !activeBrain().isNone()) {
            print(
                u"⚠️ Native tool calling: Direct response available but classifier requires tools, forcing BrainSearch"_s);
            toolName = u"BrainSearch"_s;
            // The question is written as a JSON string literal, so quotes or line breaks in it
            // cannot break the object around it.
            parameters = u"{\"query\": "_s + jsonStringLiteral(m_run->query) + u"}"_s;
            thought = u"Searching brain for information about: "_s + m_run->query;
        } else if (contentHeavy) {
            print(
                u"⚠️ Native tool calling: Direct response available but content-heavy results (Brain/Web) need full context, using generateFinalAnswer"_s);
            toFinal = true;
        } else {
            print(u"✅ Native tool calling: Using direct response as final answer (saved 1 API call)"_s);
            // The response already in hand becomes the answer, which spares the closing request.
            recordExecution(postProcessFinalResult(*selection->directResponse, m_scratchpad), true);
            m_state = state::Completed {};
            co_return Next::EndLoop;
        }
    } else if (selection->toolName == u"none") {
        print(u"Native tool calling: Tool 'none' selected, generating final answer"_s);
        toFinal = true;
    } else {
        toolName = selection->toolName;
        parameters = selection->parameters;
        thought = selection->thought;
        print(u"Native tool calling selected: "_s + toolName + u" with parameters of "_s
            + QString::number(parameters.size()) + u" characters"_s);
    }
    if (toFinal) {
        {
            const QString statusText = ReActStreamFormatter::format(update::Status { preparingFinal });
            auto reporting = sendStatus(statusText);
            co_await std::move(reporting);
        }
        auto finishing = finishWithGeneratedAnswer(false);
        co_return co_await std::move(finishing);
    }

    // Also fails for a tool that was withdrawn earlier in the run, since lookups use the current
    // map.
    const auto tool = m_tools.value(toolName);
    if (!tool) {
        print(u"Tool '"_s + toolName + u"' not found"_s);
        // The iteration is used up and no step is recorded, so the next one chooses again from the
        // same scratchpad.
        co_return Next::Iterate;
    }
    m_state = state::Acting { toolName };
    const QString display = getToolDisplayName(toolName);
    // With an empty scratchpad there is no earlier content to work in, so the parameters from the
    // selection are kept.
    if (contentConsumingTools.contains(toolName) && !m_scratchpad.isEmpty()) {
        print(u"🔄 Regenerating parameters for content-consuming tool: "_s + toolName);
        {
            const QString statusText
                = ReActStreamFormatter::format(update::Status { u"Preparing content for "_s + display + u"..."_s });
            auto reporting = sendStatus(statusText);
            co_await std::move(reporting);
        }
        // This request needs its own system prompt, so the history is cut first here too.
        clearReActInternalMessages();
        m_provider->updateSystemMsg(ReActPromptTemplates::parameterGenerationSystemPrompt());
        const QString paramPrompt = ReActPromptTemplates::parameterGenerationPrompt(
            m_run->query, toolName, tool->inputSchema(), thought, activeBrain(), QString(), m_scratchpad, false);
        auto asking = sendMessageWithTimeout(paramPrompt);
        const QString reply = co_await std::move(asking);
        // The new parameters replace those of the selection, and the step will record these.
        parameters = ReActResponseParser().parseParameters(reply).parameters;
        print(u"✅ Successfully regenerated parameters with full content"_s);
    }
    if (!display.isEmpty()) {
        {
            const QString statusText = ReActStreamFormatter::format(
                update::ToolExecution { u"Executing "_s + display + u" with parameters: "_s + parameters });
            auto reporting = sendStatus(statusText);
            co_await std::move(reporting);
        }
    }
    // The repaired text goes into a copy; parameters stays as the model wrote it for the step
    // record.
    QString input = parameters;
    // An empty result leaves the input as it is. executeTool checks it again, so input that stays
    // unreadable becomes an error observation.
    if (auto fixed = tryFixJSON(parameters, schemaOf(*tool))) {
        print(u"Native tool calling: Applied JSON fix to parameters"_s);
        input = *fixed;
    }
    // The brain name is added after the repair, so that it goes into the repaired text and is not
    // lost when that text replaces the input.
    if (toolName == u"BrainSearch") {
        input = injectBrainNameIfNeeded(input, m_options.selectedBrain);
    }
    auto executing = executeTool(tool, input);
    Result<ReActToolResult> result = co_await std::move(executing);
    ToolOutcome outcome { toolName, thought, parameters, std::move(result), {} };
    auto finishing = outcomeStage(std::move(outcome), true);
    co_return co_await std::move(finishing);
}

// Uses two model requests: the first picks a tool, the second writes its parameters. A reply that
// is no valid choice ends the run, as an echo or as an answer in prose.
QCoro::Task<ReActAgent::Next> ReActAgent::textIteration(int iteration)
{
    // Tells the model how many iterations remain, this one included: with a maximum of 5,
    // iteration 0 says 5 and iteration 4 says 1.
    const QString selectionPrompt
        = ReActPromptTemplates::toolSelectionPrompt(m_run->query, m_toolsList, m_options.maxIterations - iteration)
        + scratchpadStringSummary(m_scratchpad);
    auto asking = sendMessageWithTimeout(selectionPrompt);
    const QString reply = co_await std::move(asking);
    print(u"Tool selection response: "_s + QString::number(reply.size()) + u" characters"_s);
    const ReActResponseParser parser;
    const auto selection = parser.parseToolSelection(reply);
    if (!selection && echoesSelectionPrompt(reply)) {
        // A model that repeats the instructions back has not answered: the answer is asked for
        // from what the run has, and the echo is never shown as one.
        print(u"Tool selection reply repeats the prompt, generating the answer instead"_s);
        auto finishing = finishWithGeneratedAnswer(true);
        co_return co_await std::move(finishing);
    }
    if (!selection) {
        // The model answered in prose instead of choosing: that prose is the answer.
        recordExecution(reply, true);
        m_state = state::Completed {};
        co_return Next::EndLoop;
    }
    // A missing flag counts as false, so the chosen tool runs and the loop goes on.
    const bool needsFinal = selection->needsFinalAnswer.value_or(false);
    print(u"Tool Selection - Tool: "_s + selection->tool + u", needsFinalAnswer: "_s + boolText(needsFinal));
    const QString display = getToolDisplayName(selection->tool);
    if (selection->tool == u"none") {
        {
            auto reporting = sendStep(update::StepCompleted { stepId(), u"Analysis complete"_s, std::nullopt });
            co_await std::move(reporting);
        }
    } else if (!display.isEmpty()) {
        {
            // Starts the same step id again with a new text, so the "Forming an answer..." step
            // turns into this one and a single completion closes it.
            auto reporting = sendStep(update::StepStarted { stepId(), u"Using "_s + display + u"..."_s });
            co_await std::move(reporting);
        }
    }
    if (needsFinal) {
        // An action such as making something still has to happen before it can be reported. The
        // tool runs first, and the flag travels in the ToolOutcome so that outcomeStage ends the
        // run afterwards.
        if (actionTakingTools.contains(selection->tool)) {
            print(u"⚙️ needsFinalAnswer=true but tool '"_s + selection->tool
                + u"' is action-taking, executing tool first"_s);
        } else {
            print(u"✅ LLM explicitly set needsFinalAnswer=true, generating final answer"_s);
            {
                const QString statusText = ReActStreamFormatter::format(update::Status { preparingFinal });
                auto reporting = sendStatus(statusText);
                co_await std::move(reporting);
            }
            auto finishing = finishWithGeneratedAnswer(true);
            co_return co_await std::move(finishing);
        }
    }
    // Case is ignored here, so "None" also leads to the answer instead of a failed tool lookup.
    if (selection->tool.toLower() == u"none") {
        print(u"Tool selection is 'none', generating final answer"_s);
        {
            const QString statusText = ReActStreamFormatter::format(update::Status { preparingFinal });
            auto reporting = sendStatus(statusText);
            co_await std::move(reporting);
        }
        auto finishing = finishWithGeneratedAnswer(true);
        co_return co_await std::move(finishing);
    }
    const auto tool = m_tools.value(selection->tool);
    if (!tool) {
        print(u"Tool '"_s + selection->tool + u"' not found"_s);
        co_return Next::Iterate;
    }
    m_state = state::GeneratingParameters { selection->tool };
    {
        const QString statusText = ReActStreamFormatter::format(
            update::ParameterGeneration { u"Analyzing requirements for "_s + selection->tool + u"..."_s });
        auto reporting = sendStatus(statusText);
        co_await std::move(reporting);
    }
    // Removes the selection prompt and its reply, so the model does not answer the parameter
    // request with another tool choice. What matters of the choice, its thought, is passed in the
    // prompt.
    clearReActInternalMessages();
    m_provider->updateSystemMsg(ReActPromptTemplates::parameterGenerationSystemPrompt());
    // The last argument is false for content-consuming tools, the same value the native road
    // passes when it writes their parameters again.
    const QString paramPrompt = ReActPromptTemplates::parameterGenerationPrompt(m_run->query, selection->tool,
        tool->inputSchema(), selection->thought, activeBrain(), QString(), m_scratchpad,
        !contentConsumingTools.contains(selection->tool));
    print(u"paramPrompt: "_s + QString::number(paramPrompt.size()) + u" characters"_s);
    auto askingParameters = sendMessageWithTimeout(paramPrompt);
    const QString paramReply = co_await std::move(askingParameters);
    const QString parameters = parser.parseParameters(paramReply).parameters;
    m_state = state::Acting { selection->tool };
    {
        const QString statusText = ReActStreamFormatter::format(
            update::ToolExecution { u"Executing "_s + display + u" with parameters: "_s + parameters });
        auto reporting = sendStatus(statusText);
        co_await std::move(reporting);
    }
    // No repair is tried at this point; executeTool does that when the text cannot be read.
    QString input = parameters;
    if (selection->tool == u"BrainSearch") {
        input = injectBrainNameIfNeeded(input, m_options.selectedBrain);
    }
    auto executing = executeTool(tool, input);
    Result<ReActToolResult> result = co_await std::move(executing);
    ToolOutcome outcome { selection->tool, selection->thought, parameters, std::move(result), needsFinal };
    auto finishing = outcomeStage(std::move(outcome), false);
    co_return co_await std::move(finishing);
}

// Picks the tool by rules instead of a model request and writes its own scratchpad step without
// outcomeStage. Except after SupportChat it leaves the answer to runTwoStep, which generates one
// once the loop has ended.
QCoro::Task<ReActAgent::Next> ReActAgent::offlineIteration(int iteration)
{
    const OfflineToolSelection selection
        = OfflineToolSelector::selectTool(m_run->query, toolNames(), activeBrain(), m_scratchpad);
    print(u"📴 [ReActAgent] Rule-based: tool="_s + selection.tool);
    // Either sign is enough: a named tool is not run when the rules say the answer is due.
    if (selection.tool == u"none" || selection.needsFinalAnswer) {
        print(u"📴 [ReActAgent] Rule-based: no tool needed, generating final answer"_s);
        {
            auto reporting = sendStep(update::StepCompleted { stepId(), u"Analysis complete"_s, std::nullopt });
            co_await std::move(reporting);
        }
        m_state = state::Finalizing {};
        co_return Next::EndLoop;
    }
    const auto tool = m_tools.value(selection.tool);
    if (!tool) {
        print(u"📴 [ReActAgent] Rule-based: tool '"_s + selection.tool + u"' not found in available tools"_s);
        co_return Next::Iterate;
    }
    const QString display = getToolDisplayName(selection.tool);
    {
        auto reporting = sendStep(update::StepStarted { stepId(), u"Using "_s + display + u"..."_s });
        co_await std::move(reporting);
    }
    m_state = state::GeneratingParameters { selection.tool };
    {
        const QString statusText
            = ReActStreamFormatter::format(update::ParameterGeneration { u"Preparing "_s + selection.tool + u"..."_s });
        auto reporting = sendStatus(statusText);
        co_await std::move(reporting);
    }
    OfflineParameterBuilder::QueryClassify classify;
    // The builder expects a function of question and model only. The wrapper adds the provider's
    // brain and conversation scope, captured by value now so that they are fixed for this call.
    if (m_services.classifyQuery) {
        // The question is the conversation's, and leaves redacted under the conversation's brain.
        classify = [inner = m_services.classifyQuery, scope = m_provider->redactionBrainId(),
                       conversation = m_provider->conversationScope()](
                       QString question, std::optional<ModelPreference> model) {
            return inner(std::move(question), std::move(model), scope, conversation);
        };
    } else {
        // Without a classifier any question counts as unknown, so the builder needs no special
        // case for a missing function.
        classify = [](QString, std::optional<ModelPreference>) -> QCoro::Task<QueryType> {
            co_return QueryType::unknown;
        };
    }
    // Building parameters may call the classifier, so a stop is checked first, as before a model
    // request.
    refuseAfterStop();
    auto building = OfflineParameterBuilder::buildParameters(selection.tool, m_run->query, m_options.selectedBrain,
        m_scratchpad, m_provider->getModelPreference(), classify);
    const QString parameters = co_await std::move(building);
    m_state = state::Acting { selection.tool };
    {
        const QString statusText
            = ReActStreamFormatter::format(update::ToolExecution { u"Executing "_s + display + u"..."_s });
        auto reporting = sendStatus(statusText);
        co_await std::move(reporting);
    }
    auto executing = executeTool(tool, parameters);
    Result<ReActToolResult> result = co_await std::move(executing);
    // A failed tool ends the whole run on this road, or becomes a stop if one was requested.
    // outcomeStage instead turns the error into an observation that the model can react to.
    if (!result.ok()) {
        throw AppException(result.error());
    }
    // This road replaces every artifact, the brain context included.
    mergeArtifacts(result->artifacts, false);
    // The token figure is a rough guess of four characters each: 2000 characters are logged as
    // about 500 tokens.
    print(u"📴 [ReActAgent] Tool result: "_s + QString::number(result->content.size()) + u" chars (~"_s
        + QString::number(result->content.size() / 4) + u" tokens)"_s);
    ReActAgentStep step;
    step.thought = selection.thought;
    step.action = selection.tool;
    step.input = parameters;
    // Stored in full, without the shortening that outcomeStage applies; generateFinalAnswer fits
    // it to the budget later.
    step.observation = result->content;
    step.programWords = result->programWords;
    step.artifacts = result->artifacts;
    m_scratchpad.append(step);
    {
        auto reporting
            = sendStep(update::StepCompleted { stepId(), display.isEmpty() ? u"Completed"_s : display + u" complete"_s,
                ReActStreamFormatter::summarizeObservation(step.observation) });
        co_await std::move(reporting);
    }
    // Its text is already the answer. The program words go in first because recordExecution copies
    // the artifacts.
    if (selection.tool == u"SupportChat") {
        keepProgramWordsOfAnswer(step.programWords);
        recordExecution(step.observation, true);
        m_state = state::Completed {};
        co_return Next::EndLoop;
    }
    // The action is done, so no further tool is chosen. The record has no answer yet, which makes
    // runTwoStep generate one from this step.
    if (actionTakingTools.contains(selection.tool)) {
        m_state = state::Finalizing {};
        co_return Next::EndLoop;
    }
    Q_UNUSED(iteration);
    co_return Next::Iterate;
}

// Adds a tool's artifacts to those of the run. A later value replaces an earlier one under the
// same key, except that brain documents are joined when accumulateBrainContext is set.
void ReActAgent::mergeArtifacts(const std::optional<QVariantMap>& artifacts, bool accumulateBrainContext)
{
    if (!artifacts) {
        return;
    }
    QVariantMap& collected = m_run->collectedArtifacts;
    for (auto it = artifacts->begin(); it != artifacts->end(); ++it) {
        // Joining needs a document list on both sides. The first search finds none collected yet
        // and is simply inserted; a second with 2 documents after one with 3 leaves 5, in the
        // order found and with repeats kept.
        if (accumulateBrainContext && it.key() == brainContextArtifact && it.value().canConvert<DocumentList>()
            && collected.value(brainContextArtifact).canConvert<DocumentList>()) {
            DocumentList merged = collected.value(brainContextArtifact).value<DocumentList>();
            merged.append(it.value().value<DocumentList>());
            collected.insert(brainContextArtifact, QVariant::fromValue(merged));
        } else {
            collected.insert(it.key(), it.value());
        }
    }
}

// Takes the tool out of the lookup map, the list shown in prompts and the calling service. If one
// were left out, the model could still be offered a tool that the lookup no longer finds. run does
// not put it back, so it stays withdrawn for the agent's later runs.
void ReActAgent::withdrawBrainFileReader()
{
    const QString name = u"BrainFileReader"_s;
    m_tools.remove(name);
    m_toolsList.removeIf([&](const std::shared_ptr<ReActTool>& tool) { return tool->name() == name; });
    if (m_toolCallingService) {
        m_toolCallingService->removeTools({ name });
    }
}

// Common end of the native and text roads: turns the outcome into an observation, reports it, may
// withdraw BrainFileReader, records the step and decides whether the run ends. The order matters,
// since the final answer is generated from the scratchpad that must already hold this step.
QCoro::Task<ReActAgent::Next> ReActAgent::outcomeStage(ToolOutcome outcome, bool native)
{
    const bool failed = !outcome.result.ok();
    QString observation;
    QStringList programWords;
    std::optional<QVariantMap> artifacts;
    if (failed) {
        // The failure becomes text in the scratchpad, so the model can see it and choose
        // differently in the next iteration. The prefix marks it as an error.
        observation = toolErrorPrefix + outcome.result.error().message();
    } else {
        mergeArtifacts(outcome.result->artifacts, true);
        // One large result must not take the whole share of the final answer.
        observation = m_budget->keepFirstNResults(outcome.result->content, m_budget->getObservationBudget() / 2);
        // The step keeps its own artifacts besides the merged ones, as generateFinalAnswer reads
        // the query type from a single step.
        artifacts = outcome.result->artifacts;
        programWords = outcome.result->programWords;
    }
    const QString& toolName = outcome.toolName;
    print(u"Observation for tool "_s + toolName + u": "_s + QString::number(observation.size()) + u" characters"_s);
    const QString display = getToolDisplayName(toolName);
    {
        auto reporting
            = sendStep(update::StepCompleted { stepId(), display.isEmpty() ? u"Completed"_s : display + u" complete"_s,
                ReActStreamFormatter::summarizeObservation(observation) });
        co_await std::move(reporting);
    }

    if (toolName == u"BrainSearch") {
        // The names come from the observation after it was shortened to the budget, so sources cut
        // off there are neither shown nor counted.
        const QStringList names = brainSearchSourceNames(observation);
        if (!names.isEmpty()) {
            {
                const QString statusText
                    = ReActStreamFormatter::formatJSON(update::DocumentsFound { names, int(names.size()) });
                auto reporting = sendStatus(statusText);
                co_await std::move(reporting);
            }
        }
        // Only the native road limits the reader by size; on the text road it stays available
        // whatever the search found.
        if (native) {
            auto counting = getTotalChunkCount(m_services.brainsDirectory, m_options.selectedBrain, names);
            const int chunks = co_await std::move(counting);
            // An explicit selection outweighs the chunk count, because the user asked for those
            // very files.
            if (m_run->query.contains(selectionMarker)) {
                print(u"📚 User explicitly selected files - keeping BrainFileReader available despite "_s
                    + QString::number(chunks) + u" chunks"_s);
            } else if (chunks <= chunkThreshold) {
                print(u"📚 BrainSearch found "_s + QString::number(chunks)
                    + u" chunks (limit 75) - BrainFileReader stays available"_s);
            } else {
                print(u"📚 BrainSearch found "_s + QString::number(chunks) + u" chunks from "_s
                    + QString::number(names.size())
                    + u" files - disabling BrainFileReader (no explicit file selection)"_s);
                withdrawBrainFileReader();
            }
        }
    }
    // A failed read is known by the wrapper's own error, not by a word that any file may contain.
    const QStringList readNames
        = native && toolName == u"BrainFileReader" && !failed ? contentFromNames(observation) : QStringList();
    // Only a read that brought file text back withdraws the reader: an answer such as "ask for 3
    // files at most" leaves it there for the model's next, smaller request.
    if (!readNames.isEmpty()) {
        const QStringList& names = readNames;
        for (const QString& name : names) {
            m_brainFilesAlreadyRead.insert(name);
        }
        print(u"📄 BrainFileReader read "_s + QString::number(names.size()) + u" file(s) - total tracked: "_s
            + QString::number(m_brainFilesAlreadyRead.size()));
        print(u"📄 Disabling BrainFileReader after successful read to prevent recursive calls"_s);
        withdrawBrainFileReader();
    }

    m_state = state::Observing {};
    ReActAgentStep step;
    step.thought = outcome.thought;
    step.action = toolName;
    step.input = outcome.rawParameters;
    step.observation = observation;
    step.programWords = programWords;
    step.artifacts = artifacts;
    // Must come before recordExecution, which copies the scratchpad, and before the closing
    // answer, which is generated from it.
    m_scratchpad.append(step);
    recordExecution(std::nullopt, false);

    // On the native road an action-taking tool ends the run at once. On the text road it does so
    // only if the model set needsFinalAnswer with its choice; otherwise the loop goes on and may
    // use further tools.
    const bool endsRun = actionTakingTools.contains(toolName) && (native || outcome.needsFinalAnswer.value_or(false));
    if (endsRun) {
        // The observation already is the answer, and rewording it through the model could change
        // or lose it. Other action-taking tools return a result that still has to be put into
        // words.
        if (answerCarryingTools.contains(toolName)) {
            print(u"✅ Native mode: "_s + toolName + u" completed, using observation directly"_s);
            keepProgramWordsOfAnswer(programWords);
            recordExecution(observation, true);
            m_state = state::Completed {};
            co_return Next::EndLoop;
        }
        print(u"✅ Action-taking tool '"_s + toolName + u"' completed, generating final answer"_s);
        {
            const QString statusText = ReActStreamFormatter::format(update::Status { preparingFinal });
            auto reporting = sendStatus(statusText);
            co_await std::move(reporting);
        }
        auto finishing = finishWithGeneratedAnswer(true);
        co_return co_await std::move(finishing);
    }
    co_return Next::Iterate;
}

// Runs a tool with the model's input, repairing it when it cannot be read. Unreadable input gives
// an error result instead of an exception, which outcomeStage can show to the model.
QCoro::Task<Result<ReActToolResult>> ReActAgent::executeTool(std::shared_ptr<ReActTool> tool, QString input)
{
    StatusSink* sink = m_run && m_run->sink ? m_run->sink.get() : nullptr;
    // The tool gets a bare pointer, so this copy keeps the sink alive until the awaited run is
    // over.
    auto sinkOwner = m_run ? m_run->sink : nullptr;
    // Whatever the model wrote is dropped, so a tool without parameters cannot fail on stray text.
    if (tool->takesNoInput()) {
        auto running = tool->run(QString(), sink);
        co_return co_await std::move(running);
    }
    // An empty input has one obvious meaning for this tool, so it becomes a full listing instead
    // of a decoding error.
    if (tool->name() == u"BrainList" && input.trimmed().isEmpty()) {
        input = u"{\"operation\": \"list_all\"}"_s;
    }
    // Decoding is checked before the run so that repair is tried only for input the tool could
    // not read; a tool that ran and failed is not run again.
    auto parsed = parseJson(input);
    // Valid JSON is not enough, as parameters are named fields: a bare array such as [1] or a
    // string counts as unreadable too.
    const bool decodable = parsed.ok() && parsed->is_object();
    if (!decodable) {
        if (auto fixed = tryFixJSON(input, schemaOf(*tool))) {
            auto running = tool->run(*fixed, sink);
            co_return co_await std::move(running);
        }
        trackLog(u"Chat.Agent.Error"_s,
            UsageProperties { { u"info"_s, UsageValue(u"Failed to decode input for "_s + tool->name()) } });
        const QString reason = parsed.ok() ? u"not a JSON object"_s : parsed.error().message();
        // The message carries the reason and the input, so the model can see what to correct in
        // its next choice.
        co_return reActToolError(u"Failed to decode input: "_s + reason + u". Input was: "_s + input);
    }
    auto running = tool->run(input, sink);
    Result<ReActToolResult> first = co_await std::move(running);
    // The input was a JSON object, yet the tool may still reject its fields. Only an error that
    // begins with these words allows a second try, so tools have to keep to this wording; any
    // other failure may come after the tool has acted.
    if (first.ok() || !first.error().message().startsWith(u"Failed to decode input"_s)) {
        co_return first;
    }
    // A repair that changes nothing would only fail the same way, so the tool is run again only
    // with different text, and only once.
    if (auto fixed = tryFixJSON(input, schemaOf(*tool)); fixed && *fixed != input) {
        print(u"executeTool: retrying "_s + tool->name() + u" with repaired input"_s);
        auto running = tool->run(*fixed, sink);
        Result<ReActToolResult> second = co_await std::move(running);
        if (second.ok()) {
            co_return second;
        }
        co_return second;
    }
    trackLog(u"Chat.Agent.Error"_s,
        UsageProperties { { u"info"_s, UsageValue(u"Failed to decode input for "_s + tool->name()) } });
    co_return first;
}

// Gives nothing when the name is blank, no brain is active or no lookup function was supplied. The
// name is cleaned as in getTotalChunkCount, so both look for the brain under the same form.
std::optional<QString> ReActAgent::resolveBrainCustomInstructions() const
{
    const QString name = m_options.selectedBrain.trimmed();
    if (name.isEmpty() || activeBrain().isNone() || !m_services.customInstructions) {
        return std::nullopt;
    }
    return m_services.customInstructions(removeSpecialCharsFromString(name));
}

// Writes the answer from the question and the steps after fitting the observations to the budget.
// It works on copies, so the scratchpad keeps its longer texts for the record.
QCoro::Task<QString> ReActAgent::generateFinalAnswer(QString query, QList<ReActAgentStep> steps)
{
    refuseAfterStop();
    const int budget = m_budget->getObservationBudget();
    const QList<ReActAgentStep> fitted = m_budget->truncateObservationsToFit(steps, budget);
    const auto isBrain = [](const ReActAgentStep& step) {
        return step.action == u"BrainSearch" || step.action == u"BrainFileReader";
    };
    const bool hasBrain = std::any_of(fitted.begin(), fitted.end(), isBrain);
    // For an offline model with nothing found, a fixed sentence is returned without asking, so it
    // has no chance to make up an answer. hasBrain is needed because the test below also holds for
    // a list without any brain step.
    if (hasBrain && m_options.isOfflineProvider) {
        const bool allEmpty = std::all_of(fitted.begin(), fitted.end(), [&](const ReActAgentStep& step) {
            // Steps of other tools are passed over; each brain step has to carry one of the two
            // "nothing found" texts for the list to count as empty.
            return !isBrain(step) || step.observation.contains(u"No results found"_s)
                || step.observation.contains(u"No content found"_s);
        });
        if (allEmpty) {
            print(u"📴 [FinalAnswer] All brain search results empty — returning not-found response for offline model"_s);
            co_return u"I couldn't find any relevant information about this in your brain. Try rephrasing your question or check if the relevant documents are indexed."_s;
        }
    }
    bool synthesis = false;
    for (const ReActAgentStep& step : fitted) {
        if (step.action == u"BrainSearch") {
            // The type is checked first, so a missing or differently typed value leaves the normal
            // answer style in place.
            if (step.artifacts && step.artifacts->value(u"queryType"_s).typeId() == QMetaType::QString) {
                synthesis = step.artifacts->value(u"queryType"_s).toString() == u"synthesis";
            }
            // The first BrainSearch step alone decides the style; later searches are not looked
            // at.
            break;
        }
    }
    clearReActInternalMessages();
    const std::optional<QString> instructions = resolveBrainCustomInstructions();
    const QString system = ReActPromptTemplates::finalAnswerSystemPrompt(hasBrain, synthesis, instructions);
    m_provider->updateSystemMsg(system);
    const QString prompt = ReActPromptTemplates::finalAnswerPrompt(query, fitted, QString());
    print(u"📊 [FinalAnswer] System prompt: "_s + QString::number(system.size()) + u" chars, total prompt: "_s
        + QString::number(prompt.size()) + u" chars, steps: "_s + QString::number(fitted.size()));
    auto provider = m_provider;
    // Sent to the provider directly, so the offline limit of sendMessageWithTimeout does not apply
    // to the final answer.
    auto asking = provider->sendMessage(prompt);
    co_return co_await std::move(asking);
}

// Counts the stored chunks of the given sources so that outcomeStage can compare the sum with
// chunkThreshold. Nothing here throws on a database problem: a store that cannot be opened or read
// counts as 0, which keeps BrainFileReader available.
QCoro::Task<int> ReActAgent::getTotalChunkCount(QString brainsDirectory, QString brainName, QStringList filePaths)
{
    const QString path
        = QDir(brainsDirectory)
              .filePath(brainIndexFolderName(removeSpecialCharsFromString(brainName)) + u"/docs.sqlite"_s);
    if (brainsDirectory.isEmpty() || !QFileInfo::exists(path)) {
        print(u"getTotalChunkCount: no store for the brain"_s);
        // Without a store the number of files stands in for the count: two or more give 100, above
        // the limit of 75, and one or none gives 0, below it.
        co_return filePaths.size() >= 2 ? 100 : 0;
    }
    // The task captures copies of the path and the names and nothing of the agent, so it does not
    // depend on the agent's state while it runs.
    auto counting = offload([path, filePaths]() -> int {
        sqlite::OpenOptions options;
        // Counting must leave the store as it is: it opens read-only, creates no file and asks for
        // no change of journal mode.
        options.readOnly = true;
        options.create = false;
        options.walJournal = false;
        options.foreignKeys = false;
        // A store locked by a writer is waited for at most a second, after which the failure
        // counts as 0 chunks.
        options.busyTimeout = std::chrono::milliseconds(1000);
        auto db = sqlite::Database::open(path, options);
        if (!db.ok()) {
            return 0;
        }
        // One placeholder per name, so three names give "?, ?, ?". The names are bound and not
        // written into the SQL, so a quote in a file name does no harm. An empty list gives "IN
        // ()", which SQLite accepts and which matches no row.
        QStringList marks;
        for (qsizetype i = 0; i < filePaths.size(); ++i) {
            marks << u"?"_s;
        }
        auto statement
            = db->prepare(u"SELECT COUNT(*) FROM documents WHERE source IN ("_s + marks.join(u", "_s) + u")"_s);
        if (!statement.ok()) {
            return 0;
        }
        for (qsizetype i = 0; i < filePaths.size(); ++i) {
            // SQLite numbers its parameters from 1, the list from 0, hence the shift.
            statement->bind(int(i + 1), filePaths[i]);
        }
        auto row = statement->step();
        if (!row.ok() || !*row || statement->isNull(0)) {
            return 0;
        }
        return int(statement->int64(0));
    });
    co_return co_await std::move(counting);
}

} // namespace corvane::agent
