/*
 * Keeps the agent list the builder shows in step with the store. Adding, saving, deleting and
 * moving share one shape: guard the controller with a QPointer, await the store, then emit failed
 * or update m_agents and call refresh. refresh copies m_agents into m_workflow, so the two agree
 * once a change is done. m_expanded names the one open editor, and an agent's draft goes when it
 * is saved, deleted or closed.
 */
#include "workflow/builder/AgentListController.h"

#include "foundation/DebugLog.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QPointer>

#include <algorithm>

namespace corvane {

// These overrides pass on the view model's task without being coroutines themselves, so the model
// must outlive the store and its pending calls.
QCoro::Task<Result<void>> ViewModelAgentListStore::addAgent(Agent agent, QUuid workflowId)
{
    return m_model.addAgent(std::move(agent), workflowId);
}

QCoro::Task<Result<void>> ViewModelAgentListStore::updateAgent(Agent agent, QUuid workflowId)
{
    return m_model.updateAgent(std::move(agent), workflowId);
}

QCoro::Task<Result<void>> ViewModelAgentListStore::removeAgent(QUuid agentId, QUuid workflowId)
{
    return m_model.removeAgent(agentId, workflowId);
}

QCoro::Task<Result<void>> ViewModelAgentListStore::updateOrder(QList<Agent> agents, QUuid workflowId)
{
    return m_model.updateOrder(std::move(agents), workflowId);
}

AgentListController::AgentListController(Workflow workflow, AgentListStore& store, QObject* parent)
    : QObject(parent)
    , m_workflow(std::move(workflow))
    , m_store(store)
    , m_agents(m_workflow.agents)
    , m_refreshKey(QUuid::createUuid())
{
    // A missing order counts as 0, and agents of equal order keep the sequence they came in.
    std::stable_sort(m_agents.begin(), m_agents.end(),
        [](const Agent& a, const Agent& b) { return a.order.value_or(0) < b.order.value_or(0); });
    m_workflow.agents = m_agents;
}

void AgentListController::refresh()
{
    m_workflow.agents = m_agents;
    m_refreshKey = QUuid::createUuid();
    Q_EMIT changed();
}

QCoro::Task<Result<void>> AgentListController::addAgent()
{
    QPointer<AgentListController> self(this);
    Agent agent;
    agent.id = QUuid::createUuid();
    agent.name = QStringLiteral("New Agent");
    // The first agent has no predecessor to read from.
    agent.inputSource = m_agents.isEmpty() ? AgentInputSource::initial : AgentInputSource::previousAgent;
    agent.type = AgentType::defaultType;
    agent.tool = AgentTool::DuzevArizi;
    // After the highest order rather than the count: after a deletion the count can equal an
    // order in use, and two agents of one order would not see each other as earlier.
    qint64 order = 0;
    // Orders 0 and 2, left after deleting 1, give 3, where the count would give 2 again. An empty
    // list gives 0.
    for (const Agent& a : m_agents) {
        order = std::max(order, a.order.value_or(0) + 1);
    }
    agent.order = order;
    agent.brainFilesSource = BrainFilesSource::hardCoded;
    agent.sourcesSelected = QStringList();
    const QUuid workflowId = m_workflow.id;
    auto adding = m_store.addAgent(agent, workflowId);
    Result<void> added = co_await std::move(adding);
    // The controller may be destroyed while the store works; after that, nothing but locals in the
    // coroutine frame may be touched.
    if (!self) {
        co_return added;
    }
    if (!added) {
        print("Error adding agent: ", added.error().domain(), " ", added.error().code());
        Q_EMIT failed(QStringLiteral("The agent was not added"), added.error());
        co_return added;
    }
    m_agents.append(agent);
    refresh();
    co_return added;
}

QCoro::Task<Result<void>> AgentListController::saveAgent(Agent edited)
{
    QPointer<AgentListController> self(this);
    auto saving = m_store.updateAgent(edited, m_workflow.id);
    Result<void> saved = co_await std::move(saving);
    if (!self) {
        co_return saved;
    }
    if (!saved) {
        print("Error saving agent: ", saved.error().domain(), " ", saved.error().code());
        Q_EMIT failed(QStringLiteral("The agent was not saved"), saved.error());
        co_return saved;
    }
    // Searched after the await, since the list may have changed meanwhile and an earlier iterator
    // would be stale. An agent no longer listed is appended.
    auto existing
        = std::find_if(m_agents.begin(), m_agents.end(), [&edited](const Agent& a) { return a.id == edited.id; });
    if (existing != m_agents.end()) {
        *existing = edited;
    } else {
        m_agents.append(edited);
    }
    // Dropped only after a successful save, so a failed one leaves the typed text in place.
    m_drafts.remove(edited.id);
    if (m_expanded == edited.id) {
        m_expanded.reset();
    }
    refresh();
    co_return saved;
}

QCoro::Task<Result<void>> AgentListController::deleteAgent(QUuid agentId)
{
    QPointer<AgentListController> self(this);
    auto removing = m_store.removeAgent(agentId, m_workflow.id);
    Result<void> removed = co_await std::move(removing);
    if (!self) {
        co_return removed;
    }
    if (!removed) {
        print("Error deleting agent: ", removed.error().domain(), " ", removed.error().code());
        Q_EMIT failed(QStringLiteral("The agent was not deleted"), removed.error());
        co_return removed;
    }
    // Leaves gaps in the orders: addAgent copes with them and move closes them.
    m_agents.removeIf([&agentId](const Agent& a) { return a.id == agentId; });
    m_drafts.remove(agentId);
    if (m_expanded == agentId) {
        m_expanded.reset();
    }
    refresh();
    co_return removed;
}

// Unlike the other changes, this shows the new order at once and rolls it back if the store fails.
// With A B C D, fromRows {0, 2} and toRow 3, moved is A C, rest is B D, insertAt falls from 3 to
// 1, and the result is B A C D.
QCoro::Task<Result<void>> AgentListController::move(QList<int> fromRows, int toRow)
{
    QPointer<AgentListController> self(this);
    const QList<Agent> before = m_agents;
    // std::unique drops only neighbouring duplicates, hence the sort.
    std::sort(fromRows.begin(), fromRows.end());
    fromRows.erase(std::unique(fromRows.begin(), fromRows.end()), fromRows.end());
    fromRows.removeIf([&before](int row) { return row < 0 || row >= before.size(); });
    toRow = std::clamp(toRow, 0, int(before.size()));
    QList<Agent> moved;
    QList<Agent> rest;
    int insertAt = toRow;
    for (int row = 0; row < before.size(); ++row) {
        if (fromRows.contains(row)) {
            moved.append(before.at(row));
            // insertAt is a position in rest, which lacks each moved row that stood above the
            // target.
            if (row < toRow) {
                --insertAt;
            }
        } else {
            rest.append(before.at(row));
        }
    }
    QList<Agent> after = rest;
    for (int i = 0; i < moved.size(); ++i) {
        after.insert(insertAt + i, moved.at(i));
    }
    for (int i = 0; i < after.size(); ++i) {
        after[i].order = i;
    }
    m_agents = after;
    Q_EMIT changed();
    auto ordering = m_store.updateOrder(after, m_workflow.id);
    Result<void> ordered = co_await std::move(ordering);
    if (!self) {
        co_return ordered;
    }
    if (!ordered) {
        print("Error moving agents: ", ordered.error().domain(), " ", ordered.error().code());
        // The snapshot carries the old order values too. It is restored before failed is emitted,
        // so a slot already sees the old list.
        m_agents = before;
        refresh();
        Q_EMIT failed(QStringLiteral("The new order was not saved"), ordered.error());
        co_return ordered;
    }
    refresh();
    co_return ordered;
}

void AgentListController::toggleExpand(const QUuid& agentId)
{
    if (m_expanded == agentId) {
        collapse();
        return;
    }
    // One editor is open at a time; opening another discards the first one's draft.
    if (m_expanded) {
        m_drafts.remove(*m_expanded);
    }
    m_expanded = agentId;
    Q_EMIT changed();
}

void AgentListController::collapse()
{
    if (m_expanded) {
        m_drafts.remove(*m_expanded);
    }
    m_expanded.reset();
    Q_EMIT changed();
}

std::optional<AgentEditorState> AgentListController::draft(const QUuid& agentId) const
{
    auto found = m_drafts.constFind(agentId);
    if (found == m_drafts.constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// Replaces an earlier draft of the same agent and emits nothing.
void AgentListController::keepDraft(const AgentEditorState& state)
{
    m_drafts.insert(state.agent.id, state);
}

void AgentListController::setWorkflowTexts(const QString& name, const QString& description)
{
    m_workflow.name = name;
    m_workflow.description = description;
    Q_EMIT changed();
}

} // namespace corvane

#include "moc_AgentListController.cpp"
