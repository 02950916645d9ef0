#pragma once

#include "workflow/WorkflowModel.h"

#include <QUuid>

namespace corvane::test {

/// One step of a workflow made for a test: `tool` doing `type` at `order`, on what the step before
/// it gave.
inline Agent workflowStep(AgentTool tool, ActionType type, qint64 order, JSONDictionary configuration = {})
{
    Agent agent;
    agent.id = QUuid::createUuid();
    agent.name = QStringLiteral("Step %1").arg(order);
    agent.tool = tool;
    agent.order = order;
    agent.inputSource = AgentInputSource::previousAgent;
    AgentAction action;
    action.id = QUuid::createUuid();
    action.type = type;
    action.configuration = std::move(configuration);
    agent.actions = { action };
    return agent;
}

} // namespace corvane::test
