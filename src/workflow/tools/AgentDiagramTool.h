#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Has the workflow's model turn the input into Mermaid diagram code of the kinds the agent's
/// actions name, and hands the code back behind the marker the chat draws diagrams from.
class AgentDiagramTool : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// The system prompt of a diagram kind, with its example; none for other action kinds.
    static std::optional<QString> systemPrompt(ActionType type);

    static inline const QString closingInstruction = QStringLiteral(
        "IMPORTANT: Respond ONLY with the Mermaid diagram code. \nUse only the provided information to generate "
        "the diagram.\nDo not include any explanations, prefix, or suffix.\nStart directly with the diagram type.");
};

} // namespace corvane
