/*
 * Answers one chat turn, either straight from the conversation or through a ReActAgent run with
 * tools. processQueryWithHistory is the entry: it may ask a classifier whether earlier turns
 * suffice, otherwise it picks tools, builds an agent on a copy of the provider and awaits it. Its
 * result, or an AppException caught around the run, becomes a stream that is already finished when
 * the caller receives it. m_cancel and m_currentAgent are shared with stop(), which can end a run
 * while it is awaited.
 */
#include "agent/ReActChatAgent.h"

#include "agent/ReActAgent.h"
#include "agent/ReActPromptTemplates.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/tools/QueryClassifiers.h"
#include "ai/tools/ToolIntentMatcher.h"
#include "foundation/DebugLog.h"
#include "store/BrainRecords.h"
#include "text/FileUtilities.h"
#include "text/ThinkingUpdate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace chat_agent_detail {

// A null sink counts as success, so callers need no check of their own. A failed Result is turned
// into an AppException, which makes a status failure take the same path as a failed model request.
QCoro::Task<void> sendOrThrow(std::shared_ptr<StatusSink> sink, QString text)
{
    if (!sink) {
        co_return;
    }
    auto updating = sink->update(std::move(text));
    Result<void> sent = co_await std::move(updating);
    if (!sent.ok()) {
        throw AppException(sent.error());
    }
}

// Wraps a known outcome as a stream. The error wins: when it is set, no answer text is sent. With
// neither value the reader gets one empty string and then a normal end.
TextStream finishedStream(std::optional<QString> answer, std::optional<AppError> error)
{
    TextStreamPair pair = openTextStream();
    if (error) {
        pair.writer.fail(*error);
    } else {
        pair.writer.send(answer.value_or(QString()));
        pair.writer.finish();
    }
    // The stream is a member of pair, and a member is not moved implicitly on return, hence the
    // explicit move.
    return std::move(pair.stream);
}

} // namespace chat_agent_detail

using namespace chat_agent_detail;

// Null services are replaced by default ones, so m_services can be dereferenced later without a
// check.
ReActChatAgent::ReActChatAgent(std::shared_ptr<BaseAIProvider> aiProvider, QString selectedBrain,
    AgentToolMaker makeTool, std::shared_ptr<const ReActAgentServices> services, int maxIterations,
    bool useSmartToolFiltering)
    : m_aiProvider(std::move(aiProvider))
    , m_selectedBrain(std::move(selectedBrain))
    , m_makeTool(std::move(makeTool))
    , m_services(services ? std::move(services) : std::make_shared<const ReActAgentServices>())
    , m_maxIterations(maxIterations)
    , m_useSmartToolFiltering(useSmartToolFiltering)
{ }

// Defined here, where ReActAgent.h is included, because destroying m_currentAgent needs the
// complete type.
ReActChatAgent::~ReActChatAgent() = default;

// Without a provider the answer is false, so getToolsForQuery then keeps the internet tools.
bool ReActChatAgent::isOfflineProvider() const
{
    if (!m_aiProvider) {
        return false;
    }
    const AIProviderEnum kind = m_aiProvider->kind();
    return kind == AIProviderEnum::offlineAI || kind == AIProviderEnum::corvaneOffline;
}

// Turns tool names into tools, in the order of the names. A name is dropped when the provider is
// offline and the tool needs the internet, or when the maker is unset or returns null, so the list
// may be shorter than the names or empty. Only the offline drops are counted in the log.
QList<std::shared_ptr<ReActTool>> ReActChatAgent::getToolsForQuery(const QString& query, CancelToken cancel) const
{
    const QStringList names = m_useSmartToolFiltering
        ? ToolIntentMatcher::filteredToolNames(query, { m_selectedBrain, m_selectedBrainId })
        : ToolIntentMatcher::allToolNames({ m_selectedBrain, m_selectedBrainId });
    const bool offline = isOfflineProvider();
    QList<std::shared_ptr<ReActTool>> tools;
    int removed = 0;
    for (const QString& name : names) {
        if (offline && internetTools.contains(name)) {
            ++removed;
            continue;
        }
        if (auto tool = m_makeTool ? m_makeTool(name, cancel) : nullptr) {
            tools << tool;
        }
    }
    if (removed > 0) {
        print(u"📴 Offline mode: filtered out internet tools ("_s + QString::number(removed) + u" removed), "_s
            + QString::number(tools.size()) + u" tools available"_s);
    }
    return tools;
}

void ReActChatAgent::stop()
{
    print(u"🛑 ReActChatAgent stop requested"_s);
    // The token is cancelled even when no agent exists yet. A stop during the follow-up
    // classification thus still reaches the run started later, since that run and its tools are
    // handed m_cancel.
    m_cancel.cancel();
    if (m_currentAgent) {
        m_currentAgent->stop();
    }
}

// Stands in for the final answer when a run ended without one. Without steps only the opening and
// closing sentences remain.
QString ReActChatAgent::formatExecutionAsResponse(const ReActAgentExecution& execution)
{
    // Covers the Unicode line breaks as well as \n and \r. An observation "3 files\r\na.txt" is
    // cut at the \r and gives "3 files"; one that begins with a break gives an empty result.
    static const QRegularExpression lineBreak(u"[\\n\\r\\x{2028}\\x{2029}\\x{85}\\x0B\\x0C]"_s);
    QString out = u"I performed the following actions:\n\n"_s;
    int number = 0;
    for (const ReActAgentStep& step : execution.steps) {
        const QString firstLine = step.observation.section(lineBreak, 0, 0);
        out += QString::number(++number) + u". "_s + step.thought + u"\n"_s;
        out += u"   - Used "_s + step.action + u" tool\n"_s;
        out += u"   - Result: "_s + firstLine + u"\n\n"_s;
    }
    return out + u"Based on these actions, I've gathered the information shown above."_s;
}

// Returns a decision only when the model replied and the reply parsed and validated. Empty
// history, an AppException from the request, an unreadable reply and an invalid decision all give
// nullopt, which the caller takes as "run the full agent" and not as an error.
QCoro::Task<std::optional<FollowUpDecision>> ReActChatAgent::classifyAndAnswerFollowUp(QString query,
    std::vector<AgentTurn> conversationHistory, QString selectedBrain, std::shared_ptr<StatusSink> statusUpdate)
{
    if (conversationHistory.empty()) {
        print(u"No conversation history, skipping follow-up classification"_s);
        co_return std::nullopt;
    }
    print(u"Running follow-up classifier for a query of "_s + QString::number(query.size()) + u" characters"_s);
    auto reporting = sendOrThrow(statusUpdate, u"<Thinking>Analyzing query context...</Thinking>"_s);
    co_await std::move(reporting);
    // The system message is set on this copy, and the earlier turns travel inside the prompt as
    // rows.
    auto classifier = m_aiProvider->copyWithFreshHistory();
    classifier->updateSystemMsg(ReActPromptTemplates::followUpClassifierSystemPrompt());
    std::vector<Exchange> rows;
    for (const AgentTurn& turn : conversationHistory) {
        rows.push_back({ turn.sendText, turn.responseText });
    }
    QString reply;
    // Only the model request is guarded. The status above is sent outside this block, so a failing
    // sink there throws to the caller instead of falling back.
    try {
        auto asking = classifier->sendMessage(
            ReActPromptTemplates::followUpClassifierPrompt(query, rows, { selectedBrain, m_selectedBrainId }));
        reply = co_await std::move(asking);
    } catch (const AppException& e) {
        print(u"Error running classifier: "_s + e.error().message() + u", falling back to full agent"_s);
        co_return std::nullopt;
    }
    auto decision = FollowUpClassifierParser::parseDecision(reply);
    if (!decision) {
        print(u"Failed to parse classifier response, falling back to full agent"_s);
        co_return std::nullopt;
    }
    if (!FollowUpClassifierParser::validateDecision(*decision)) {
        print(u"Invalid classifier decision, falling back to full agent"_s);
        co_return std::nullopt;
    }
    print(u"✅ Classifier decision: needsMoreTools="_s + (decision->needsMoreTools ? u"true"_s : u"false"_s));
    co_return decision;
}

QCoro::Task<ReActChatResponse> ReActChatAgent::processQueryWithHistory(QString query, QString selectedBrain,
    std::vector<AgentTurn> conversationHistory, std::shared_ptr<StatusSink> statusUpdate)
{
    // The cleaned name, not the argument, goes to the classifier, the brain check and the agent's
    // options.
    const QString brain = removeSpecialCharsFromString(selectedBrain);
    const bool offline = isOfflineProvider();
    print(u"📴 [ReActChatAgent] processQueryWithHistory START - isOffline="_s + (offline ? u"true"_s : u"false"_s)
        + u", historyCount="_s + QString::number(conversationHistory.size()));

    // Decides two things below: whether the agent must call a tool in its first iteration, and
    // whether old passages are withheld. It stays false when the classifier gave no decision, or
    // on a first message without a brain.
    bool force = false;
    if (!conversationHistory.empty() && !offline) {
        auto classifying = classifyAndAnswerFollowUp(query, conversationHistory, brain, statusUpdate);
        auto decision = co_await std::move(classifying);
        if (!decision) {
            print(u"⚠️ Classifier failed or returned nil, proceeding with full ReAct agent"_s);
        } else if (!decision->needsMoreTools && decision->finalAnswer && !decision->finalAnswer->isEmpty()) {
            // Reached only with a non-empty answer. A decision that needs no tools but brings no
            // text goes to the last branch and forces a tool call.
            print(u"✅ Answering from conversation history (no tools needed)"_s);
            auto reporting = sendOrThrow(statusUpdate, u"<Thinking>Generating response from context...</Thinking>"_s);
            co_await std::move(reporting);
            // No agent ran, so there are neither artifacts nor a redaction summary to hand over.
            co_return ReActChatResponse { finishedStream(*decision->finalAnswer, std::nullopt), std::nullopt,
                std::nullopt };
        } else {
            print(u"⚙️ Tools needed, proceeding with full ReAct agent"_s);
            force = true;
        }
    } else if (!conversationHistory.empty()) {
        print(u"📴 [ReActChatAgent] Skipping follow-up classifier for offline model, always using tools"_s);
        force = true;
    } else if (!brain.isEmpty() && !ActiveBrain(brain, m_selectedBrainId).isNone()) {
        print(u"🧠 First message on a brain — forcing BrainSearch"_s);
        force = true;
    }

    print(u"Executing full ReAct agent with tool selection..."_s);
    // Kept in a local because the redaction summary is read from this provider at the end, after
    // the agent has been reset.
    auto agentProvider = m_aiProvider->copyWithConversationHistory(
        AgentHistoryManager::prepareAgentHistory(conversationHistory, 4000, nullptr));
    // The question alone: the turn's text also carries the passages it was answered with, which the
    // history already holds and which would crowd the instructions.
    const QString prevQuestion = conversationHistory.empty() ? QString()
        : conversationHistory.back().question.isEmpty()      ? conversationHistory.back().sendText
                                                             : conversationHistory.back().question;
    // Filled only when force is false and the last turn has passages, which in practice means the
    // classifier gave no decision. Passages of older turns are not added here.
    QString conversationContext;
    if (force) {
        print(u"🔄 Skipping old context - classifier requires fresh tools for new topic"_s);
    } else if (!conversationHistory.empty() && !conversationHistory.back().contexts.isEmpty()) {
        const QStringList& contexts = conversationHistory.back().contexts;
        // The passages keep their files' paths for the references; the model is told the names.
        conversationContext = u"PREVIOUS BRAIN CONTENT:\n"_s + withSourceFileNamesOnly(contexts.join(u"\n\n---\n\n"_s));
        print(u"📚 Including "_s + QString::number(contexts.size()) + u" contexts from conversation history"_s);
    }
    const QList<std::shared_ptr<ReActTool>> tools = getToolsForQuery(query, m_cancel);

    ReActAgent::Options options;
    options.maxIterations = m_maxIterations;
    options.selectedBrain = brain;
    options.selectedBrainId = m_selectedBrainId;
    options.prevQuestion = prevQuestion;
    options.isOfflineProvider = offline;
    // Held as a member so that stop() can reach it, and because the agent must outlive the awaited
    // run. It gets its own copy of the services.
    m_currentAgent = std::make_unique<ReActAgent>(tools, agentProvider, options, *m_services);

    std::optional<ReActAgentExecution> execution;
    std::optional<AppError> error;
    try {
        auto reporting = sendOrThrow(statusUpdate, u"<Thinking>Analyzing your query...</Thinking>"_s);
        co_await std::move(reporting);
        auto running = m_currentAgent->run(query, conversationContext, force, statusUpdate, m_cancel);
        execution = co_await std::move(running);
        print(u"Execution artifacts count: "_s + QString::number(execution->artifacts.size()));
    } catch (const AppException& e) {
        // Kept instead of rethrown, so the clean-up below still runs and the caller receives the
        // failure through the stream. A status that fails inside this block ends up here too,
        // before the agent has started.
        error = e.error();
    }
    if (error && statusUpdate) {
        try {
            // An error may quote a server's reply: it must not open or close a block of its own.
            auto updating = statusUpdate->update(thinkingPlainBlock(error->message()));
            co_await std::move(updating);
        } catch (...) {
            // The answer's error already carries the message.
        }
    }
    std::optional<QString> answer;
    if (!error && !execution) {
        error = reActToolError(u"No execution result"_s);
    } else if (execution) {
        // Only a missing final answer is replaced by the list of actions; one that is present but
        // empty is passed on as it is.
        answer = execution->finalAnswer ? *execution->finalAnswer : formatExecutionAsResponse(*execution);
    }
    std::optional<QVariantMap> artifacts;
    // An empty map is reported as no artifacts, so the caller has one case to test.
    if (execution && !execution->artifacts.isEmpty()) {
        artifacts = execution->artifacts;
    }
    // Runs after a finished run and after a caught error alike.
    m_aiProvider->deleteHistoryList();
    // From here on stop() finds no agent and only cancels the token.
    m_currentAgent.reset();
    co_return ReActChatResponse { finishedStream(answer, error), artifacts, agentProvider->lastRedactionSummary() };
}

} // namespace corvane::agent
