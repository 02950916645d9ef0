#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Reads files into text and writes the agent's input into new files, within the file policy.
class FileSystemToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// "a,,b," gives "a" and "b"; pieces are not trimmed.
    static QStringList splitPaths(const QString& text);
};

} // namespace corvane
