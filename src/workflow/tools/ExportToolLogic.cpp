#include "workflow/tools/ExportToolLogic.h"

namespace corvane {

std::optional<std::pair<QString, QString>> ExportToolLogic::exportFormat(ActionType type)
{
    switch (type) {
    case ActionType::pdf:
        return std::pair { QStringLiteral("pdf"), QStringLiteral("PDF") };
    case ActionType::md:
        return std::pair { QStringLiteral("md"), QStringLiteral("MD") };
    case ActionType::txt:
        return std::pair { QStringLiteral("txt"), QStringLiteral("TXT") };
    case ActionType::keynote:
        return std::pair { QStringLiteral("keynote"), QStringLiteral("Keynote") };
    default:
        return std::nullopt;
    }
}

QCoro::Task<Result<ToolResult>> ExportToolLogic::execute(ToolCall call)
{
    QStringList failures;
    OutputMetadata metadata;
    for (const AgentAction& action : call.agent.actions) {
        const std::optional<std::pair<QString, QString>> format = exportFormat(action.type);
        if (!format) {
            co_return agentError(AgentErrorKind::unsupportedAction,
                QStringLiteral("Action type ") + actionCaseName(action.type)
                    + QStringLiteral(" not supported by ExportTool"));
        }
        const QString instruction
            = configString(action.configuration, QStringLiteral("instruction")).value_or(QString());
        std::optional<QUrl> written;
        if (m_services.exportText) {
            auto exporting = m_services.exportText(format->first, call.input, instruction);
            written = co_await std::move(exporting);
        }
        if (written) {
            metadata.fileArtifacts.append(*written);
        } else {
            failures.append(QStringLiteral("\nExport failed for ") + format->second + u'.');
        }
    }
    co_return ToolResult { failures.join(u'\n'), {}, metadata };
}

} // namespace corvane
