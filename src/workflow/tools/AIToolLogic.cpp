#include "workflow/tools/AIToolLogic.h"

namespace corvane {

QString AIToolLogic::systemText(const Agent& agent)
{
    // Other sources put the instructions in front of the input already; an `initial` agent's input is
    // the user's text alone, so its instructions go to the model as the system message.
    if (agent.inputSource == AgentInputSource::initial && !agent.instructions.trimmed().isEmpty()) {
        return agent.instructions;
    }
    return neutralSystem;
}

QCoro::Task<Result<ToolResult>> AIToolLogic::execute(ToolCall call)
{
    if (call.agent.actions.isEmpty()) {
        co_return ToolResult { QStringLiteral("No action found"), {}, {} };
    }
    const qint64 maxWords = configInt(firstConfiguration(call.agent), QStringLiteral("maxWords")).value_or(2000);
    auto asking = executeAI(systemText(call.agent), QString(), call.input, QString(), maxWords, call.token);
    co_return co_await std::move(asking);
}

} // namespace corvane
