#pragma once

#include "workflow/WorkflowExecution.h"

namespace corvane {

/// The run's initial input: every mention "@<name>" of the workflow removed (the name taken
/// literally and case-sensitively, and only where no word character follows), then spaces and
/// tabs trimmed from both ends. Line breaks stay.
QString removeWorkflowMention(const QString& input, const QString& workflowName);

/// The input text of an agent, chosen by its input source and tool.
QString determineInput(const Agent& agent, const WorkflowContext& context);

/// The search query of a brain agent: its first action's "brainSearchQuery" string, with
/// references and "{{input}}" resolved; empty when there is none.
QString getBrainSearchText(const Agent& agent, const WorkflowContext& context);

/// Replaces "{{agent:<id>:<name>}}" references by the outputs of agents that ran earlier (by id,
/// else by name, the older output winning), then "{{input}}" by the initial input. References
/// that name no earlier output stay as written.
QString resolveAgentReferences(const QString& text, const WorkflowContext& context);

} // namespace corvane
