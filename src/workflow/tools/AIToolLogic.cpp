#include "workflow/tools/AIToolLogic.h"

#include "redaction/ProgramText.h"
#include "workflow/builder/WorkflowLibraryCatalogue.h"

namespace corvane {

QString AIToolLogic::systemText(const Agent& agent)
{
    // Other sources put the instructions in front of the input already; an `initial` agent's input is
    // the user's text alone, so its instructions go to the model as the system message. They are the
    // user's and are redacted as a later agent's are: the neutral text in front marks the message as
    // holding the program's words, so only the rest of it is scanned, and the answer is restored in
    // the same scope.
    if (agent.inputSource == AgentInputSource::initial && !agent.instructions.trimmed().isEmpty()) {
        return programText::ours(neutralSystem + QStringLiteral("\n\n"))
            + programText::oursWherever(agent.instructions, shippedInstructionTexts());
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
        : programText::oursWherever(call.input, shippedInstructionTexts());
    auto asking = executeAI(systemText(call.agent), QString(), input, QString(), maxWords, call.token);
    co_return co_await std::move(asking);
}

} // namespace corvane
