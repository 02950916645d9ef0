#pragma once

#include "foundation/Result.h"
#include "workflow/WorkflowModel.h"

#include <QUuid>

#include <functional>

namespace corvane {

inline const QString workflowStorageErrorDomain = QStringLiteral("WorkflowStorage");

/// Where workflows are kept. Every operation is one transaction: it is stored whole or not at all.
/// Errors of its own are of the domain "WorkflowStorage" (400, 404, 409); store failures pass
/// through. Implementations are safe to call from any thread.
class WorkflowStorage
{
public:
    virtual ~WorkflowStorage() = default;

    /// Stores the workflow with its agents numbered by position. An id already stored is refused
    /// (409 "Workflow already exists"). `trusted` is false for workflows that came from outside
    /// (files the user imported), which run only after the user confirmed what they touch.
    virtual Result<void> createWorkflow(const Workflow& workflow, bool trusted = true) = 0;
    virtual Result<void> updateWorkflow(const QUuid& id, const QString& name, const QString& description) = 0;
    virtual Result<void> deleteWorkflow(const QUuid& id) = 0;
    /// 400 "Invalid workflow data" when no such workflow is stored.
    virtual Result<Workflow> getWorkflow(const QUuid& id) = 0;
    /// Newest first, each with the brain it was stored with.
    virtual Result<QList<Workflow>> getAllWorkflows() = 0;

    virtual Result<void> addAgent(const Agent& agent, const QUuid& workflowId) = 0;
    /// Replaces the agent's fields and its actions wholesale (action ids kept).
    virtual Result<void> updateAgent(const Agent& agent, const QUuid& workflowId) = 0;
    virtual Result<void> removeAgent(const QUuid& agentId, const QUuid& workflowId) = 0;
    virtual Result<QList<Agent>> getAgents(const QUuid& workflowId) = 0;
    /// Gives the agents the orders 0..n-1 in the order listed, in one transaction. Every agent of
    /// the workflow must be listed exactly once (400 otherwise).
    virtual Result<void> reorderAgents(const QUuid& workflowId, const QList<QUuid>& agentIds) = 0;

    virtual Result<void> addAction(const AgentAction& action, const QUuid& agentId) = 0;
    virtual Result<void> updateAction(const AgentAction& action, const QUuid& agentId) = 0;
    virtual Result<void> removeAction(const QUuid& actionId, const QUuid& agentId) = 0;

    virtual Result<bool> isTrusted(const QUuid& workflowId) = 0;
    virtual Result<void> setTrusted(const QUuid& workflowId, bool trusted) = 0;
};

/// The workflow tables in the main store's file (see `workflowSchemaPart`). Each call opens its own
/// connection, so any thread may call; `onChanged` is called after a commit that created, deleted
/// or renamed a workflow, on the calling thread.
class SqliteWorkflowStorage : public WorkflowStorage
{
public:
    explicit SqliteWorkflowStorage(QString databasePath, std::function<void()> onChanged = {});

    Result<void> createWorkflow(const Workflow& workflow, bool trusted = true) override;
    Result<void> updateWorkflow(const QUuid& id, const QString& name, const QString& description) override;
    Result<void> deleteWorkflow(const QUuid& id) override;
    Result<Workflow> getWorkflow(const QUuid& id) override;
    Result<QList<Workflow>> getAllWorkflows() override;
    Result<void> addAgent(const Agent& agent, const QUuid& workflowId) override;
    Result<void> updateAgent(const Agent& agent, const QUuid& workflowId) override;
    Result<void> removeAgent(const QUuid& agentId, const QUuid& workflowId) override;
    Result<QList<Agent>> getAgents(const QUuid& workflowId) override;
    Result<void> reorderAgents(const QUuid& workflowId, const QList<QUuid>& agentIds) override;
    Result<void> addAction(const AgentAction& action, const QUuid& agentId) override;
    Result<void> updateAction(const AgentAction& action, const QUuid& agentId) override;
    Result<void> removeAction(const QUuid& actionId, const QUuid& agentId) override;
    Result<bool> isTrusted(const QUuid& workflowId) override;
    Result<void> setTrusted(const QUuid& workflowId, bool trusted) override;

    const QString& databasePath() const { return m_path; }

private:
    QString m_path;
    std::function<void()> m_onChanged;
};

} // namespace corvane
