/*
 * Builds one model request from the saved guidance of the chosen tone and the step's input. The
 * agent's first action supplies the tone and the word limit, and a missing action or tone ends the
 * step before the model is asked.
 */
#include "workflow/tools/ToneToolLogic.h"

namespace corvane {

QCoro::Task<Result<ToolResult>> ToneToolLogic::execute(ToolCall call)
{
    if (call.agent.actions.isEmpty()) {
        co_return agentError(AgentErrorKind::invalidConfiguration, QStringLiteral("No actions found in the agent."));
    }
    const JSONDictionary configuration = call.agent.actions.first().configuration;
    // Only a missing setting falls back to 2000; a configured number is passed on as it is.
    const qint64 maxWords = configInt(configuration, QStringLiteral("maxWords")).value_or(2000);
    const QString tone = configString(configuration, QStringLiteral("modeSelected")).value_or(QString());
    if (tone.isEmpty()) {
        co_return agentError(AgentErrorKind::invalidConfiguration, QStringLiteral("No tone selected."));
    }
    // A tone nobody saved gives no guidance: the model then sees the input alone.
    const QString guidance = m_services.toneGuidance ? m_services.toneGuidance(tone) : QString();
    auto asking = executeAI(
        systemMessage, guidance + QStringLiteral("\n\n# Input\n"), call.input, QString(), maxWords, call.token);
    co_return co_await std::move(asking);
}

} // namespace corvane
