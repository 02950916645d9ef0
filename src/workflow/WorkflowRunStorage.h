#pragma once

#include "foundation/Result.h"
#include "workflow/WorkflowRun.h"

namespace corvane {

inline const QString workflowRunStorageErrorDomain = QStringLiteral("WorkflowRunStorage");

/// The record of workflow runs. Each operation is one transaction; safe from any thread.
class WorkflowRunStorage
{
public:
    virtual ~WorkflowRunStorage() = default;
    /// Stores the run as given; an id already stored is refused (409).
    virtual Result<void> createRun(const WorkflowRun& run) = 0;
    /// Stores the execution under its run (404 "WorkflowRun not found" when there is none). Saving
    /// an execution again under the same id replaces it, so a retry never leaves two.
    virtual Result<void> saveAgentExecution(const AgentExecution& execution) = 0;
    virtual Result<void> completeRun(const QUuid& runId, const QDateTime& endTime, WorkflowRunStatus status) = 0;
    virtual Result<std::optional<WorkflowRun>> getRun(const QUuid& runId) = 0;
    /// Newest first.
    virtual Result<QList<WorkflowRun>> getRunsForWorkflow(const QUuid& workflowId) = 0;
};

class SqliteWorkflowRunStorage : public WorkflowRunStorage
{
public:
    explicit SqliteWorkflowRunStorage(QString databasePath);

    Result<void> createRun(const WorkflowRun& run) override;
    Result<void> saveAgentExecution(const AgentExecution& execution) override;
    Result<void> completeRun(const QUuid& runId, const QDateTime& endTime, WorkflowRunStatus status) override;
    Result<std::optional<WorkflowRun>> getRun(const QUuid& runId) override;
    Result<QList<WorkflowRun>> getRunsForWorkflow(const QUuid& workflowId) override;

private:
    QString m_path;
};

} // namespace corvane
