#pragma once

#include "foundation/Result.h"
#include "workflow/WorkflowModel.h"
#include "workflow/builder/AgentEditorState.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <optional>

namespace corvane {

class WorkflowViewModel;

/// Where the agent list stores its edits; the builder's view model in the program.
class AgentListStore
{
public:
    virtual ~AgentListStore() = default;
    virtual QCoro::Task<Result<void>> addAgent(Agent agent, QUuid workflowId) = 0;
    virtual QCoro::Task<Result<void>> updateAgent(Agent agent, QUuid workflowId) = 0;
    virtual QCoro::Task<Result<void>> removeAgent(QUuid agentId, QUuid workflowId) = 0;
    /// Stores the positions of `agents` as their orders, all or none.
    virtual QCoro::Task<Result<void>> updateOrder(QList<Agent> agents, QUuid workflowId) = 0;
};

/// The list's store over the builder's view model.
class ViewModelAgentListStore final : public AgentListStore
{
public:
    explicit ViewModelAgentListStore(WorkflowViewModel& model)
        : m_model(model)
    { }
    QCoro::Task<Result<void>> addAgent(Agent agent, QUuid workflowId) override;
    QCoro::Task<Result<void>> updateAgent(Agent agent, QUuid workflowId) override;
    QCoro::Task<Result<void>> removeAgent(QUuid agentId, QUuid workflowId) override;
    QCoro::Task<Result<void>> updateOrder(QList<Agent> agents, QUuid workflowId) override;

private:
    WorkflowViewModel& m_model;
};

/// The agents of the workflow the builder shows: their order on screen, which one is open in the
/// editor, and the editors' unsaved drafts. Each change goes to the store first and shows only
/// once stored; a failure leaves the list as it was and is announced by `failed`. A new refresh
/// key asks the view to rebuild its rows; drafts are kept here, above it, so rebuilding never
/// loses what was typed in an open editor. GUI thread.
class AgentListController : public QObject
{
    Q_OBJECT
public:
    AgentListController(Workflow workflow, AgentListStore& store, QObject* parent = nullptr);

    const Workflow& workflow() const { return m_workflow; }
    /// The agents in display order.
    const QList<Agent>& agents() const { return m_agents; }
    const std::optional<QUuid>& expandedAgentId() const { return m_expanded; }
    const QUuid& refreshKey() const { return m_refreshKey; }

    /// Appends "New Agent", numbered after the highest order in the list.
    QCoro::Task<Result<void>> addAgent();
    /// Stores the edited agent; on success the editor closes and its draft goes.
    QCoro::Task<Result<void>> saveAgent(Agent edited);
    /// Removes the agent once the store has removed it.
    QCoro::Task<Result<void>> deleteAgent(QUuid agentId);
    /// Moves the agents at `fromRows` to before the row `toRow` (the end when it is the count),
    /// numbering all agents by position; a failure puts the old order back.
    QCoro::Task<Result<void>> move(QList<int> fromRows, int toRow);

    void toggleExpand(const QUuid& agentId);
    /// Closes the editor; its draft goes with it.
    void collapse();

    /// The draft of an agent's open editor, if it has one.
    std::optional<AgentEditorState> draft(const QUuid& agentId) const;
    void keepDraft(const AgentEditorState& state);

    /// The workflow's new texts, once the store holds them.
    void setWorkflowTexts(const QString& name, const QString& description);

Q_SIGNALS:
    /// The rows must be rebuilt (new refresh key) or restyled (expansion changed).
    void changed();
    /// A store failure the user must hear of; the list is as before the attempt.
    void failed(const QString& title, const AppError& error);

private:
    void refresh();

    Workflow m_workflow;
    AgentListStore& m_store;
    QList<Agent> m_agents;
    std::optional<QUuid> m_expanded;
    QUuid m_refreshKey;
    QHash<QUuid, AgentEditorState> m_drafts;
};

} // namespace corvane
