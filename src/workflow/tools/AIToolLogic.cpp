#include "workflow/tools/AIToolLogic.h"

#include "redaction/ProgramText.h"

namespace corvane {

QString AIToolLogic::systemText(const Agent& agent)
{
    // Other sources put the instructions in front of the input already; an `initial` agent's input is
    // the user's text alone, so its instructions go to the model as the system message.
    if (agent.inputSource == AgentInputSource::initial && !agent.instructions.trimmed().isEmpty()) {
        return instructionsSystemText(agent);
    }
    return neutralSystem;
}

QCoro::Task<Result<ToolResult>> AIToolLogic::execute(ToolCall call)
{
    if (call.agent.actions.isEmpty()) {
        co_return ToolResult { QStringLiteral("No action found"), {}, {} };
    }
    const qint64 maxWords = configInt(firstConfiguration(call.agent), QStringLiteral("maxWords")).value_or(2000);
    // A shipped workflow's instructions are the program's words, also where the user added to them:
    // they leave as written while what the user wrote around them is redacted.
    const QString input = call.agent.inputSource == AgentInputSource::initial
        ? call.input
        : programText::oursWherever(call.input, programWordsOf(call.agent));
    auto asking = executeAI(systemText(call.agent), QString(), input, QString(), maxWords, call.token);
    co_return co_await std::move(asking);
}

} // namespace corvane
