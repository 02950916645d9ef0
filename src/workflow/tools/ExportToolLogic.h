#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Writes the input into one file per action (PDF, Markdown, plain text or a presentation). The
/// written files become the agent's file artifacts; the text lists only the exports that failed.
class ExportToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// The export format of an action kind ("pdf", "md", "txt", "keynote") and the name failure
    /// lines give it; none for kinds that are no export.
    static std::optional<std::pair<QString, QString>> exportFormat(ActionType type);
};

} // namespace corvane
