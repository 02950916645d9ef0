#include "workflow/tools/AgentToolLogic.h"

#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/ProviderRedactor.h"
#include "foundation/TextStream.h"
#include "redaction/BrainDirectory.h"
#include "redaction/ProgramText.h"
#include "workflow/builder/WorkflowLibraryCatalogue.h"

namespace corvane {

ProviderModelCall::ProviderModelCall(const std::shared_ptr<BaseAIProvider>& chatProvider)
    : m_runProvider(chatProvider ? chatProvider->copyWithFreshHistory() : nullptr)
{
    // The run is one conversation: each request's fresh copy would otherwise number its
    // placeholders anew, and a person a brain search named PERSON_1 could be PERSON_2 to the step
    // that reads its passages. A run from a chat already carries the chat's scope, kept as it is.
    if (m_runProvider) {
        m_runProvider->setRedactionContextId(m_runProvider->conversationScope());
    }
}

void ProviderModelCall::setRedactionBrain(const QString& key)
{
    // Each request's copy keeps it.
    if (m_runProvider) {
        m_runProvider->setRedactionBrainId(key);
    }
}

std::optional<QString> ProviderModelCall::conversationScope() const
{
    return m_runProvider ? std::optional<QString>(m_runProvider->conversationScope()) : std::nullopt;
}

QString sendingScopeOf(const WorkflowContext& context)
{
    const ActiveBrain brain = context.sendsUnder.value_or(ActiveBrain(context.activeBrain, context.activeBrainId));
    return redactionScopeOf(brain.name, brain.id);
}

ActiveBrain strictestBrain(const ActiveBrain& run, const QList<ActiveBrain>& read, const ProviderRedactor* redaction)
{
    if (!redaction || read.isEmpty()) {
        return run;
    }
    const auto redacts = [redaction](const ActiveBrain& brain) {
        return redaction->effectivePolicy(redactionScopeOf(brain.name, brain.id)).enabled;
    };
    if (redacts(run)) {
        return run;
    }
    for (const ActiveBrain& brain : read) {
        if (redacts(brain)) {
            return brain;
        }
    }
    return run;
}

QCoro::Task<Result<ModelReply>> ProviderModelCall::complete(QString system, QString prompt, CancelToken token)
{
    if (!m_runProvider) {
        co_return agentToolError(
            AgentToolErrorKind::toolUnavailable, QStringLiteral("No model is set up for workflows"));
    }
    // A copy per request: the system text set here is gone with it, so no agent's system message
    // stays behind for the next one.
    std::shared_ptr<BaseAIProvider> request = m_runProvider->copyWithFreshHistory();
    if (!system.isEmpty()) {
        request->updateSystemMsg(system);
    }
    try {
        auto sending = request->sendAgentStream(prompt, true, 0.2, system);
        TextStream stream = co_await std::move(sending);
        auto collecting = collectText(std::move(stream));
        // The next agent, the files a run writes and the user read the names, not the placeholders;
        // what goes out again is redacted again in the same scope.
        QString answer = request->deAnonymizeIfNeeded(co_await std::move(collecting), QStringLiteral("workflow"));
        if (token.isCancelled()) {
            co_return agentError(AgentErrorKind::processingError, QStringLiteral("The run was cancelled"));
        }
        // The services' stream replies carry no usage, so the counts are the provider's estimates.
        TokenUsage usage { request->calculateTokenCount(system) + request->calculateTokenCount(prompt),
            request->calculateTokenCount(answer) };
        co_return ModelReply { std::move(answer), usage };
    } catch (const AppException& e) {
        co_return e.error();
    }
}

QStringList AgentToolLogic::programWordsOf(const Agent& agent)
{
    QStringList words = shippedInstructionTexts();
    if (agent.libraryInstructions && !agent.libraryInstructions->trimmed().isEmpty()) {
        words.append(*agent.libraryInstructions);
    }
    return words;
}

QString AgentToolLogic::instructionsSystemText(const Agent& agent)
{
    if (agent.instructions.trimmed().isEmpty()) {
        return {};
    }
    // The instructions are the user's and are redacted as the input is: the neutral text in front
    // marks the message as holding the program's words, so only the rest of it is scanned, and the
    // answer is restored in the same scope. Unmarked, a system message is taken for the program's
    // and leaves as written.
    return programText::ours(neutralSystem + QStringLiteral("\n\n"))
        + programText::oursWherever(agent.instructions, programWordsOf(agent));
}

std::optional<QString> AgentToolLogic::configString(const JSONDictionary& configuration, const QString& key)
{
    auto it = configuration.find(key);
    return it == configuration.end() ? std::nullopt : it->second.stringValue();
}

std::optional<qint64> AgentToolLogic::configInt(const JSONDictionary& configuration, const QString& key)
{
    auto it = configuration.find(key);
    return it == configuration.end() ? std::nullopt : it->second.intValue();
}

std::optional<double> AgentToolLogic::configNumber(const JSONDictionary& configuration, const QString& key)
{
    auto it = configuration.find(key);
    return it == configuration.end() ? std::nullopt : it->second.doubleValue();
}

JSONDictionary AgentToolLogic::firstConfiguration(const Agent& agent)
{
    return agent.actions.isEmpty() ? JSONDictionary() : agent.actions.first().configuration;
}

QList<AgentAction> AgentToolLogic::sortedActions(const Agent& agent)
{
    QList<AgentAction> actions = agent.actions;
    std::stable_sort(actions.begin(), actions.end(),
        [](const AgentAction& a, const AgentAction& b) { return a.executionOrder < b.executionOrder; });
    return actions;
}

QString AgentToolLogic::cutToWords(const QString& text, qint64 maxWords)
{
    const QStringList words = text.split(u' ');
    const qint64 limit = std::max<qint64>(maxWords, 0);
    if (limit >= words.size()) {
        return text;
    }
    return words.mid(0, qsizetype(limit)).join(u' ') + QStringLiteral("...");
}

QCoro::Task<Result<ToolResult>> AgentToolLogic::executeAI(
    QString system, QString before, QString input, QString after, qint64 maxWords, CancelToken token)
{
    if (!m_services.model) {
        co_return agentToolError(
            AgentToolErrorKind::toolUnavailable, QStringLiteral("No model is set up for workflows"));
    }
    const QString prompt = before + cutToWords(input, maxWords) + after;
    auto asking = m_services.model->complete(system, prompt, token);
    Result<ModelReply> reply = co_await std::move(asking);
    if (!reply) {
        co_return reply.error();
    }
    co_return ToolResult { reply->text, reply->usage, {} };
}

UnavailableToolLogic::UnavailableToolLogic(ToolServices services, QString toolName, QString reason)
    : AgentToolLogic(std::move(services))
    , m_toolName(std::move(toolName))
    , m_reason(std::move(reason))
{ }

QCoro::Task<Result<ToolResult>> UnavailableToolLogic::execute(ToolCall)
{
    co_return agentToolError(AgentToolErrorKind::toolUnavailable, m_reason);
}

std::optional<BrainConfigType> brainConfigTypeFromRaw(const QString& raw)
{
    if (raw == u"Use Active") {
        return BrainConfigType::useInput;
    }
    if (raw == u"Select Manual") {
        return BrainConfigType::selectManual;
    }
    return std::nullopt;
}

std::optional<BrainFilesConfigType> brainFilesConfigTypeFromRaw(const QString& raw)
{
    if (raw == u"Use Active") {
        return BrainFilesConfigType::useInput;
    }
    if (raw == u"Select File") {
        return BrainFilesConfigType::selectFile;
    }
    return std::nullopt;
}

} // namespace corvane
