/*
 * Holds the record of one workflow run with the executions of its agents, plus the conversions
 * between the two statuses and their stored text.
 */
#pragma once

#include "workflow/WorkflowExecution.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

namespace corvane {

// The enumerator's number is its index in the raw text table of WorkflowRun.cpp: completed is 1
// and is stored as "completed".
enum class WorkflowRunStatus
{
    inProgress,
    completed,
    failed,
    cancelled,
};

enum class AgentExecutionStatus
{
    pending,
    running,
    completed,
    failed,
    skipped,
};

QString rawValue(WorkflowRunStatus status);
QString rawValue(AgentExecutionStatus status);
// A text that matches no status gives none, which the run storage then reads as failed.
std::optional<WorkflowRunStatus> workflowRunStatusFromRaw(const QString& raw);
std::optional<AgentExecutionStatus> agentExecutionStatusFromRaw(const QString& raw);

struct AgentExecution
{
    QUuid id;
    QUuid workflowRunId;
    QUuid agentId;
    QString agentName;
    qint64 executionOrder = 0;
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    QString input;
    QString output;
    AgentExecutionStatus status = AgentExecutionStatus::pending;
    TokenUsage tokenUsage;
    std::optional<QString> error;
};

struct WorkflowRun
{
    QUuid id;
    QUuid workflowId;
    QDateTime startTime;
    std::optional<QDateTime> endTime;
    WorkflowRunStatus status = WorkflowRunStatus::inProgress;
    QString initialInput;
    QList<AgentExecution> agentExecutions;
};

} // namespace corvane
