#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Answers the agent's input with the run's model.
class AIToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// The system text of an AI agent: the neutral text, followed by its own instructions when its
    /// input does not carry them already (an `initial` agent); the program's words in it are marked.
    static QString systemText(const Agent& agent);
};

} // namespace corvane
