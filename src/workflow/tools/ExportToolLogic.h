#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Writes the input into one file per action (PDF, Markdown, plain text or a presentation) with
/// the chat export's exporter of that format, rewritten by the action's instruction when it has one.
/// The written files become the agent's file artifacts; the text lists only the exports that failed.
class ExportToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// The export format of an action kind and the name failure lines give it; none for kinds that
    /// are no export.
    static std::optional<std::pair<chat::ExportType, QString>> exportFormat(ActionType type);
};

} // namespace corvane
