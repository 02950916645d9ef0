#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Rewrites the input in the style of one of the user's writing tones.
class ToneToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    static inline const QString systemMessage
        = QStringLiteral("You are text style assisant, who can rewrite a text style using given set of examples.");
};

} // namespace corvane
