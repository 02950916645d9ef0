/*
 * Runs the SQLite workflow and run storages against a new store file in each test. Results are
 * checked in two ways: through the storage's own reads, and through raw row counts taken over
 * another connection, which also find children that no read would reach any more. The recurring
 * rules are that a write happens whole or not at all, that a row is found only through its real
 * parent, and that refusals carry a stable code or message. Tests on the fixture share its file,
 * its storage and its counter of change notices; the run storage test makes its own file.
 */
#include "workflow/WorkflowStorage.h"
#include "workflow/WorkflowRunStorage.h"

#include "WorkflowTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::workflow_test;

namespace workflow_workflow_storage_test {

class WorkflowStorageTest : public ::testing::Test
{
protected:
    // The order of the members matters. The storage opens the path of this file and its callback
    // writes to the counter, so both must exist before it; on the way out the storage goes first
    // and the temporary folder is removed after it.
    WorkflowStoreFile file;
    int changes = 0;
    // Counts change notices. One successful create must raise it by one, and a refused one must
    // leave it as it was.
    SqliteWorkflowStorage storage { file.path, [this] {
                                       ++changes;
                                   } };
};

// An agent without an order shows up as -1, which no expected list contains, so a lost number
// fails the comparison instead of passing for 0.
QList<qint64> orders(const QList<Agent>& agents)
{
    QList<qint64> out;
    for (const Agent& a : agents) {
        out.append(a.order.value_or(-1));
    }
    return out;
}

} // namespace workflow_workflow_storage_test

using namespace workflow_workflow_storage_test;

TEST_F(WorkflowStorageTest, CreateNumbersAgentsByPositionAndReadsThemBack)
{
    // The given orders 5, 2 and 9 would sort the agents as b, a, c. On creation the position in
    // the list wins: a, b and c get 0, 1 and 2, and the given numbers are dropped.
    const Workflow w = makeWorkflow(QStringLiteral("W"),
        { makeAgent(QStringLiteral("a"), 5), makeAgent(QStringLiteral("b"), 2), makeAgent(QStringLiteral("c"), 9) });
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    EXPECT_EQ(changes, 1);
    auto read = storage.getWorkflow(w.id);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(orders(read->agents), (QList<qint64> { 0, 1, 2 }));
    EXPECT_EQ(read->agents[0].name, QStringLiteral("a"));
    EXPECT_EQ(read->agents[2].name, QStringLiteral("c"));
    EXPECT_EQ(read->brainName, QStringLiteral("Notes"));
    // Reading a workflow brings its actions and filters along; the one filter is the one
    // makeAction adds.
    EXPECT_EQ(read->agents[0].actions[0].filters.size(), 1);
}

TEST_F(WorkflowStorageTest, ADuplicateIdIsRefusedAndStoresNothing)
{
    const Workflow w = makeWorkflow(QStringLiteral("W"), { makeAgent(QStringLiteral("a")) });
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    // The copy keeps the id but has another agent. Had anything been written before the refusal,
    // the agent table would hold two rows instead of one.
    Workflow copy = w;
    copy.agents = { makeAgent(QStringLiteral("other")) };
    auto again = storage.createWorkflow(copy);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().domain(), workflowStorageErrorDomain);
    // 409 is the code for an id that is already taken; the run storage uses the same one.
    EXPECT_EQ(again.error().code(), 409);
    EXPECT_EQ(file.count(QStringLiteral("workflow")), 1);
    EXPECT_EQ(file.count(QStringLiteral("workflow_agent")), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(WorkflowStorageTest, ConfigurationKindsAndSelectionsSurviveTheStore)
{
    Agent agent = makeAgent(QStringLiteral("a"));
    // The comma and space inside the first name would split it in two if the selection were stored
    // as a comma-separated text.
    agent.sourcesSelected = QStringList { QStringLiteral("report, final.pdf"), QStringLiteral("b.txt") };
    // Covers booleans, integers, doubles, null and nesting. The entry e is the delicate one:
    // stored as 3 instead of 3.0 it would come back as an Int, and the comparison below would
    // fail.
    auto config = configurationFromText(
        QStringLiteral(R"({"t":true,"i":1,"d":1.5,"e":3.0,"n":null,"a":[1,"a"],"o":{"b":false}})"));
    agent.actions[0].configuration = config;
    const Workflow w = makeWorkflow(QStringLiteral("W"), { agent });
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    auto read = storage.getWorkflow(w.id);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->agents[0].sourcesSelected, agent.sourcesSelected);
    EXPECT_EQ(read->agents[0].actions[0].configuration, config);
    EXPECT_EQ(read->agents[0].actions[0].configuration.at(QStringLiteral("e")).kind(), JSONValue::Kind::Double);
}

TEST_F(WorkflowStorageTest, OrdersOutsideSixteenBitsAreRefusedBeforeWriting)
{
    const Workflow w = makeWorkflow(QStringLiteral("W"), { makeAgent(QStringLiteral("a")) });
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    // Orders have to fit in a signed 16-bit number, from -32768 to 32767, and this is one above
    // the upper end.
    Agent tooFar = makeAgent(QStringLiteral("b"), 32768);
    EXPECT_EQ(storage.addAgent(tooFar, w.id).error().code(), 400);
    Agent badAction = makeAgent(QStringLiteral("c"), 1);
    // The agent's own order is fine here; the bad one, one below the lower end, sits in its
    // action. The check must therefore look at the children before the agent is written.
    badAction.actions[0].executionOrder = -32769;
    EXPECT_FALSE(storage.addAgent(badAction, w.id).ok());
    Agent edge = makeAgent(QStringLiteral("d"), -32768);
    EXPECT_TRUE(storage.addAgent(edge, w.id).ok());
    // The agent made with the workflow plus the one at the lower edge. Neither refused agent left
    // a row.
    EXPECT_EQ(file.count(QStringLiteral("workflow_agent")), 2);
}

TEST_F(WorkflowStorageTest, DeletingCascadesToEveryChild)
{
    const Workflow w
        = makeWorkflow(QStringLiteral("W"), { makeAgent(QStringLiteral("a")), makeAgent(QStringLiteral("b")) });
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    ASSERT_TRUE(storage.deleteWorkflow(w.id).ok());
    // Counted in the tables directly: once the workflow is gone, no read through the storage would
    // reach a child left behind.
    for (const char* table : { "workflow", "workflow_agent", "workflow_action", "workflow_filter" }) {
        EXPECT_EQ(file.count(QString::fromUtf8(table)), 0) << table;
    }
    // Deleting twice is an error and not a silent success.
    EXPECT_EQ(storage.deleteWorkflow(w.id).error().message(), QStringLiteral("Workflow not found"));
    // A missing workflow is reported with 400 here, while removeAction reports a missing action
    // with 404, so a caller cannot test for one common code.
    EXPECT_EQ(storage.getWorkflow(w.id).error().code(), 400);
}

TEST_F(WorkflowStorageTest, AFailureInsideUpdateAgentKeepsTheOldActions)
{
    Workflow w = makeWorkflow(QStringLiteral("W"), { makeAgent(QStringLiteral("a")) });
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    // The store refuses the second new action half-way through the replacement.
    file.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON workflow_action WHEN NEW.name = 'boom'"
                             " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // By the time "boom" is refused, the new name and the action "fine" may already have been
    // written. All of it has to be undone together, which only works if the agent and its actions
    // change in one transaction.
    Agent edited = w.agents[0];
    edited.name = QStringLiteral("renamed");
    edited.actions = { makeAction(QStringLiteral("fine"), 0), makeAction(QStringLiteral("boom"), 1) };
    EXPECT_FALSE(storage.updateAgent(edited, w.id).ok());
    auto read = storage.getWorkflow(w.id);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->agents[0].name, QStringLiteral("a"));
    ASSERT_EQ(read->agents[0].actions.size(), 1);
    // The same id as before shows that the old action itself is still there, not a new one of the
    // same name.
    EXPECT_EQ(read->agents[0].actions[0].id, w.agents[0].actions[0].id);
    // The old action's filter. The filter that came with "fine" must be gone too, or the count
    // would be two.
    EXPECT_EQ(file.count(QStringLiteral("workflow_filter")), 1);
}

TEST_F(WorkflowStorageTest, UpdateAgentReplacesActionsKeepingTheirIds)
{
    Workflow w = makeWorkflow(QStringLiteral("W"), { makeAgent(QStringLiteral("a")) });
    // Now two actions with one filter each. The edit drops the second action and clears the
    // filters of the first, so no filter row may remain.
    w.agents[0].actions.append(makeAction(QStringLiteral("second"), 1));
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    Agent edited = w.agents[0];
    edited.actions.removeLast();
    edited.actions[0].filters.clear();
    // Clearing an optional field must overwrite the stored value; skipping empty fields on update
    // would leave the old tool in place.
    edited.tool.reset();
    ASSERT_TRUE(storage.updateAgent(edited, w.id).ok());
    auto read = storage.getWorkflow(w.id);
    ASSERT_EQ(read->agents[0].actions.size(), 1);
    // Actions are replaced as a set, but an action that stays keeps the id it came with, so
    // references to it remain good.
    EXPECT_EQ(read->agents[0].actions[0].id, w.agents[0].actions[0].id);
    EXPECT_FALSE(read->agents[0].tool.has_value());
    EXPECT_EQ(file.count(QStringLiteral("workflow_filter")), 0);

    const Workflow other = makeWorkflow(QStringLiteral("Other"), {});
    ASSERT_TRUE(storage.createWorkflow(other).ok());
    // The agent exists, but under the first workflow. An update has to match both ids, otherwise
    // an agent could be changed through a workflow that doesn't own it.
    EXPECT_EQ(storage.updateAgent(edited, other.id).error().message(), QStringLiteral("Agent not found in workflow"));
    EXPECT_TRUE(storage.addAction(makeAction(QStringLiteral("any"), 3), edited.id).ok());
}

TEST_F(WorkflowStorageTest, AgentAndActionOperationsFindOnlyTheirOwnRows)
{
    Workflow w = makeWorkflow(QStringLiteral("W"),
        { makeAgent(QStringLiteral("a")), makeAgent(QStringLiteral("b")), makeAgent(QStringLiteral("c")) });
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    ASSERT_TRUE(storage.removeAgent(w.agents[1].id, w.id).ok());
    // Removing the middle agent leaves a gap: the others keep 0 and 2 and are not renumbered, so
    // an order is no index into the list.
    EXPECT_EQ(orders(*storage.getAgents(w.id)), (QList<qint64> { 0, 2 }));
    EXPECT_EQ(storage.removeAgent(w.agents[1].id, w.id).error().message(), QStringLiteral("Agent not found"));
    // The agent is there, but the workflow is looked up first, so an unknown workflow decides the
    // message.
    EXPECT_EQ(storage.removeAgent(w.agents[0].id, QUuid::createUuid()).error().message(),
        QStringLiteral("Workflow not found"));

    AgentAction action = w.agents[0].actions[0];
    action.name = QStringLiteral("renamed");
    // The filters are given as x with order 2 and y with order 1. They come back sorted by order,
    // so y is first.
    action.filters = { makeFilter(QStringLiteral("x"), 2), makeFilter(QStringLiteral("y"), 1) };
    ASSERT_TRUE(storage.updateAction(action, w.agents[0].id).ok());
    auto read = storage.getWorkflow(w.id);
    EXPECT_EQ(read->agents[0].actions[0].name, QStringLiteral("renamed"));
    EXPECT_EQ(read->agents[0].actions[0].filters[0].name, QStringLiteral("y"));
    // The action belongs to the first agent. Asking through the third one must report it as not
    // found, both for the update and for the removal.
    EXPECT_EQ(storage.updateAction(action, w.agents[2].id).error().message(), QStringLiteral("Action not found"));
    EXPECT_EQ(storage.removeAction(action.id, w.agents[2].id).error().code(), 404);
    ASSERT_TRUE(storage.removeAction(action.id, w.agents[0].id).ok());
    // Three agents start with one filter each, which makes 3. Removing b leaves 2, the update
    // gives a's action two filters instead of one, so 3, and removing that action leaves the one
    // filter of c.
    EXPECT_EQ(file.count(QStringLiteral("workflow_filter")), 1);
}

TEST_F(WorkflowStorageTest, ListsAreNewestFirstAndKeepEachWorkflowsBrain)
{
    // Both are created straight after one another, so newest-first must hold for rows made at
    // nearly the same moment.
    ASSERT_TRUE(storage.createWorkflow(makeWorkflow(QStringLiteral("old"), {}, QStringLiteral("A"))).ok());
    ASSERT_TRUE(storage.createWorkflow(makeWorkflow(QStringLiteral("new"), {}, QStringLiteral("B"))).ok());
    auto all = storage.getAllWorkflows();
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all->size(), 2);
    EXPECT_EQ(all->at(0).name, QStringLiteral("new"));
    // Each row of the list must carry its own brain name, and not one name for the whole list.
    EXPECT_EQ(all->at(0).brainName, QStringLiteral("B"));
    EXPECT_EQ(all->at(1).brainName, QStringLiteral("A"));
}

TEST_F(WorkflowStorageTest, ReorderIsOneTransactionOverEveryAgent)
{
    Workflow w = makeWorkflow(QStringLiteral("W"),
        { makeAgent(QStringLiteral("a")), makeAgent(QStringLiteral("b")), makeAgent(QStringLiteral("c")) });
    ASSERT_TRUE(storage.createWorkflow(w).ok());
    // The position in the list becomes the order: c gets 0, a gets 1 and b gets 2. Every agent of
    // the workflow has to be named in it.
    ASSERT_TRUE(storage.reorderAgents(w.id, { w.agents[2].id, w.agents[0].id, w.agents[1].id }).ok());
    auto read = storage.getAgents(w.id);
    EXPECT_EQ(read->at(0).name, QStringLiteral("c"));
    EXPECT_EQ(orders(*read), (QList<qint64> { 0, 1, 2 }));
    // A list that misses an agent changes nothing.
    EXPECT_EQ(storage.reorderAgents(w.id, { w.agents[1].id, w.agents[0].id }).error().code(), 400);
    // The short list would have put b first; c still leads, so nothing of it was applied.
    EXPECT_EQ(storage.getAgents(w.id)->at(0).name, QStringLiteral("c"));
}

TEST_F(WorkflowStorageTest, TrustIsStoredPerWorkflow)
{
    const Workflow imported = makeWorkflow(QStringLiteral("I"), {});
    // The second argument stores the workflow as not trusted. The flag is then read and changed by
    // the workflow's id through calls of its own.
    ASSERT_TRUE(storage.createWorkflow(imported, false).ok());
    EXPECT_FALSE(*storage.isTrusted(imported.id));
    ASSERT_TRUE(storage.setTrusted(imported.id, true).ok());
    EXPECT_TRUE(*storage.isTrusted(imported.id));
}

TEST(WorkflowRunStorageTest, RunsAndExecutionsAreRecordedAndCompleted)
{
    WorkflowStoreFile file;
    SqliteWorkflowRunStorage runs(file.path);
    // A fixed instant in UTC, so the times compared below depend neither on the clock nor on the
    // time zone of the machine.
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    const WorkflowRun run { QUuid::createUuid(), QUuid::createUuid(), start, std::nullopt,
        WorkflowRunStatus::inProgress, QStringLiteral("input"), {} };
    ASSERT_TRUE(runs.createRun(run).ok());
    // A run can be created once; the same id again is refused with 409. Saving an execution again,
    // further down, is allowed.
    EXPECT_EQ(runs.createRun(run).error().code(), 409);
    for (int i = 0; i < 3; ++i) {
        AgentExecution e;
        e.id = QUuid::createUuid();
        e.workflowRunId = run.id;
        e.agentId = QUuid::createUuid();
        e.agentName = QStringLiteral("agent %1").arg(i);
        e.executionOrder = i;
        e.startTime = start;
        e.endTime = start.addSecs(1);
        // Only the third execution fails and has an error text, so a stored text, a missing one
        // and both statuses are read back.
        e.status = i == 2 ? AgentExecutionStatus::failed : AgentExecutionStatus::completed;
        e.error = i == 2 ? std::optional(QStringLiteral("broke")) : std::nullopt;
        e.tokenUsage = { 120, 30 };
        ASSERT_TRUE(runs.saveAgentExecution(e).ok());
        // Saves the same id a second time with an output. This must update the row: the run later
        // has three executions, not four, and the third holds the new output.
        if (i == 2) {
            e.output = QStringLiteral("saved again");
            ASSERT_TRUE(runs.saveAgentExecution(e).ok());
        }
    }
    // Its run was never created, so it is refused with 404 and not stored without a parent.
    AgentExecution orphan;
    orphan.id = QUuid::createUuid();
    orphan.workflowRunId = QUuid::createUuid();
    auto missing = runs.saveAgentExecution(orphan);
    EXPECT_EQ(missing.error().domain(), workflowRunStorageErrorDomain);
    EXPECT_EQ(missing.error().code(), 404);
    EXPECT_EQ(missing.error().message(), QStringLiteral("WorkflowRun not found"));

    ASSERT_TRUE(runs.completeRun(run.id, start.addSecs(5), WorkflowRunStatus::completed).ok());
    auto read = runs.getRun(run.id);
    // Two questions in one: ok() says that the lookup worked, has_value() that a run was found.
    // The double dereference below needs both.
    ASSERT_TRUE(read.ok() && read->has_value());
    const WorkflowRun& stored = **read;
    EXPECT_EQ(stored.workflowId, run.workflowId);
    EXPECT_EQ(stored.status, WorkflowRunStatus::completed);
    EXPECT_EQ(stored.endTime, start.addSecs(5));
    ASSERT_EQ(stored.agentExecutions.size(), 3);
    // The parts are stored as given at saving, and the total is again 120 + 30 = 150.
    EXPECT_EQ(stored.agentExecutions[0].tokenUsage.totalTokens(), 150);
    EXPECT_EQ(stored.agentExecutions[0].agentName, QStringLiteral("agent 0"));
    EXPECT_FALSE(stored.agentExecutions[0].error.has_value());
    EXPECT_EQ(stored.agentExecutions[2].status, AgentExecutionStatus::failed);
    EXPECT_EQ(stored.agentExecutions[2].output, QStringLiteral("saved again"));
    EXPECT_EQ(runs.getRunsForWorkflow(run.workflowId)->size(), 1);
    EXPECT_EQ(runs.completeRun(QUuid::createUuid(), start, WorkflowRunStatus::failed).error().code(), 404);
    // Looking up an unknown run succeeds with an empty value, whereas completing one fails with
    // 404.
    EXPECT_FALSE(runs.getRun(QUuid::createUuid())->has_value());
}
