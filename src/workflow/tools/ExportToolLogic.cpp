/*
 * Runs the agent's actions one after another, each as its own export of the same input, so no
 * action sees another's result. The execute method asks exportFormat for the format, awaits the
 * export, and sorts the outcome into a file artifact or a failure line. One copy of the export
 * environment, with its brain set before the loop, serves all actions. An unsupported action kind
 * ends the call with an error, while a failed export lets the next action run.
 */
#include "workflow/tools/ExportToolLogic.h"

#include "foundation/DebugLog.h"

namespace corvane {

std::optional<std::pair<chat::ExportType, QString>> ExportToolLogic::exportFormat(ActionType type)
{
    switch (type) {
    case ActionType::pdf:
        return std::pair { chat::ExportType::pdf, QStringLiteral("PDF") };
    case ActionType::md:
        return std::pair { chat::ExportType::md, QStringLiteral("MD") };
    case ActionType::txt:
        return std::pair { chat::ExportType::txt, QStringLiteral("TXT") };
    case ActionType::keynote:
        return std::pair { chat::ExportType::keynote, QStringLiteral("Keynote") };
    default:
        return std::nullopt;
    }
}

QCoro::Task<Result<ToolResult>> ExportToolLogic::execute(ToolCall call)
{
    QStringList failures;
    OutputMetadata metadata;
    chat::ExportEnvironment exports = m_services.exports;
    // The step's input may carry the text of any brain the run has read: a rewrite of it is redacted
    // under the strictest of their settings, which the run works out.
    exports.brain = call.context.sendsUnder.value_or(ActiveBrain(call.context.activeBrain, call.context.activeBrainId));
    for (const AgentAction& action : call.agent.actions) {
        const std::optional<std::pair<chat::ExportType, QString>> format = exportFormat(action.type);
        if (!format) {
            co_return agentError(AgentErrorKind::unsupportedAction,
                QStringLiteral("Action type ") + actionCaseName(action.type)
                    + QStringLiteral(" not supported by ExportTool"));
        }
        const QString instruction
            = configString(action.configuration, QStringLiteral("instruction")).value_or(QString());
        auto exporting = chat::exportOnce(format->first, exports, call.input, instruction, call.token);
        const Result<QString> written = co_await std::move(exporting);
        if (written) {
            metadata.fileArtifacts.append(QUrl::fromLocalFile(*written));
        } else {
            // The error's domain and code go to the log alone; the returned text names just the
            // format.
            print(QStringLiteral("Workflow export failed: ") + written.error().domain() + u' '
                + QString::number(written.error().code()));
            failures.append(QStringLiteral("\nExport failed for ") + format->second + u'.');
        }
    }
    // Each line already starts with a line break, so two failures are parted by an empty line.
    // Without failures the text is empty.
    co_return ToolResult { failures.join(u'\n'), {}, metadata };
}

} // namespace corvane
