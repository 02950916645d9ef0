/*
 * Stores workflows with their agents and actions in SQLite, opening a new connection for each
 * call. Writes share one helper that opens the file, begins a transaction, runs a lambda and
 * commits only if the lambda succeeded. Lookups at the start of the lambdas catch a missing,
 * duplicate or mismatched row before the first change is made, and order ranges are checked
 * earlier still, before the file is opened. Creating, renaming or deleting a workflow calls the
 * change callback once the commit has succeeded; changes to agents, actions or the trusted flag do
 * not.
 */
#include "workflow/WorkflowStorage.h"

#include "foundation/DebugLog.h"
#include "foundation/Sqlite.h"
#include "workflow/WorkflowSchema.h"

#include <QDateTime>
#include <QSet>

namespace corvane {

namespace workflow_storage_detail {

using workflow_schema::idText;

// Stamps this storage's own domain on an error, which lets callers tell a refusal made here from a
// store failure that is passed through with its own domain.
AppError storageError(int code, const QString& message)
{
    return AppError(workflowStorageErrorDomain, code, message);
}

// Milliseconds since the Unix epoch in UTC, the unit of the `created_at` and `updated_at` columns.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

/// Runs `body` inside one write transaction on a connection of its own; nothing of a failed body
/// stays behind, because the transaction rolls back when it is not committed.
template<typename Body> Result<void> inTransaction(const QString& path, Body body)
{
    auto db = sqlite::Database::open(path);
    if (!db) {
        return db.error();
    }
    // The transaction is declared after the connection, so it is destroyed first and can still
    // roll back while the connection is open. Keep this order.
    auto transaction = sqlite::Transaction::begin(*db);
    if (!transaction) {
        return transaction.error();
    }
    // Returning here skips the commit, so even statements of the body that succeeded are undone,
    // and the caller gets the body's own error.
    if (Result<void> done = body(*db); !done) {
        return done;
    }
    // A commit can fail too; its result is the result of the whole operation, so success is
    // reported only for changes that are stored.
    return transaction->commit();
}

/// Whether a row matches `sql` (which selects 1 with the given text parameters).
Result<bool> rowExists(sqlite::Database& db, const QString& sql, const QStringList& parameters)
{
    auto query = db.prepare(sql);
    if (!query) {
        return query.error();
    }
    for (int i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1 while the list starts at 0, hence `i + 1`.
        query->bind(i + 1, parameters.at(i));
    }
    return query->step();
}

// Runs one statement that returns no rows. The parameters are variants, so texts, numbers and
// booleans can be mixed; they must be listed in the order of the question marks.
Result<void> runWith(sqlite::Database& db, const QString& sql, const QVariantList& parameters)
{
    auto statement = db.prepare(sql);
    if (!statement) {
        return statement.error();
    }
    for (int i = 0; i < parameters.size(); ++i) {
        statement->bind(i + 1, parameters.at(i));
    }
    return statement->run();
}

// Turns a missing row into a 404 with `message`. The check is needed because an UPDATE or DELETE
// that matches no row is not an error in SQL, so an unknown id would otherwise look like success.
Result<void> requireRow(sqlite::Database& db, const QString& sql, const QStringList& parameters, const QString& message)
{
    auto found = rowExists(db, sql, parameters);
    if (!found) {
        return found.error();
    }
    if (!*found) {
        return storageError(404, message);
    }
    return {};
}

const QString workflowById = QStringLiteral("SELECT 1 FROM workflow WHERE id = ?");
// The child's id comes first and its parent's second, here and in `actionOfAgent`. Both are texts,
// so swapped parameters would compile and simply find nothing.
const QString agentInWorkflow = QStringLiteral("SELECT 1 FROM workflow_agent WHERE id = ? AND workflow_id = ?");
const QString agentById = QStringLiteral("SELECT 1 FROM workflow_agent WHERE id = ?");
const QString actionOfAgent = QStringLiteral("SELECT 1 FROM workflow_action WHERE id = ? AND agent_id = ?");

} // namespace workflow_storage_detail

using namespace workflow_storage_detail;

// Only keeps the path and the callback; the file is first opened by an operation. The callback may
// be empty, so it is tested before each call, as calling an empty `std::function` throws.
SqliteWorkflowStorage::SqliteWorkflowStorage(QString databasePath, std::function<void()> onChanged)
    : m_path(std::move(databasePath))
    , m_onChanged(std::move(onChanged))
{ }

Result<void> SqliteWorkflowStorage::createWorkflow(const Workflow& workflow, bool trusted)
{
    if (auto bad = workflow_schema::checkOrders(workflow)) {
        return *bad;
    }
    auto done = inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        // Looked up in the same transaction as the insert, so a duplicate id gets the 409 below
        // instead of a constraint error from the store.
        auto exists = rowExists(db, workflowById, { idText(workflow.id) });
        if (!exists) {
            return exists.error();
        }
        if (*exists) {
            return storageError(409, QStringLiteral("Workflow already exists"));
        }
        // Read once, so the workflow's two timestamps are equal and its agents are given the same
        // moment.
        const qint64 now = nowMs();
        auto inserted = runWith(db,
            QStringLiteral("INSERT INTO workflow (id, name, description, brain_name, trusted, created_at, updated_at)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { idText(workflow.id), workflow.name, workflow.description, workflow.brainName, trusted, now, now });
        if (!inserted) {
            return inserted;
        }
        // The workflow row is already in place, as the agents refer to it. The list position is
        // passed as the order, not the agent's own `order`: agents holding orders 5 and 2 at
        // positions 0 and 1 are stored as 0 and 1.
        for (qsizetype i = 0; i < workflow.agents.size(); ++i) {
            if (auto r = workflow_schema::insertAgent(db, workflow.agents.at(i), workflow.id, i, now); !r) {
                return r;
            }
        }
        return {};
    });
    // Called after the helper has returned, so the change is committed and a callback that reads
    // the storage sees it.
    if (done && m_onChanged) {
        m_onChanged();
    }
    return done;
}

Result<void> SqliteWorkflowStorage::updateWorkflow(const QUuid& id, const QString& name, const QString& description)
{
    auto done = inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        // The check and the update share one transaction, so the row cannot vanish between them.
        if (auto found = requireRow(db, workflowById, { idText(id) }, QStringLiteral("Workflow not found")); !found) {
            return found;
        }
        return runWith(db, QStringLiteral("UPDATE workflow SET name = ?, description = ?, updated_at = ? WHERE id = ?"),
            { name, description, nowMs(), idText(id) });
    });
    if (done) {
        print(QStringLiteral("Workflow updated"));
        if (m_onChanged) {
            m_onChanged();
        }
    }
    return done;
}

Result<void> SqliteWorkflowStorage::deleteWorkflow(const QUuid& id)
{
    auto done = inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        if (auto found = requireRow(db, workflowById, { idText(id) }, QStringLiteral("Workflow not found")); !found) {
            return found;
        }
        // Agents, actions and filters go with it through the schema's cascades.
        return runWith(db, QStringLiteral("DELETE FROM workflow WHERE id = ?"), { idText(id) });
    });
    if (done && m_onChanged) {
        m_onChanged();
    }
    return done;
}

Result<Workflow> SqliteWorkflowStorage::getWorkflow(const QUuid& id)
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    auto read = workflow_schema::readWorkflows(*db, id);
    if (!read) {
        return read.error();
    }
    // An unknown id is not a read error but an empty list. It must be caught before `first()`,
    // which needs at least one element, and it gives 400 here where the write operations give 404.
    if (read->isEmpty()) {
        return storageError(400, QStringLiteral("Invalid workflow data"));
    }
    return read->first();
}

Result<QList<Workflow>> SqliteWorkflowStorage::getAllWorkflows()
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    // One read transaction, so the four table reads see the same state.
    if (auto begun = db->exec(QStringLiteral("BEGIN")); !begun) {
        return begun.error();
    }
    // The result is held instead of returned at once, so the transaction is ended whether or not
    // the read succeeded.
    auto read = workflow_schema::readWorkflows(*db, std::nullopt);
    (void)db->exec(QStringLiteral("COMMIT"));
    return read;
}

Result<void> SqliteWorkflowStorage::addAgent(const Agent& agent, const QUuid& workflowId)
{
    if (auto bad = workflow_schema::checkOrders(agent)) {
        return *bad;
    }
    return inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        if (auto found = requireRow(db, workflowById, { idText(workflowId) }, QStringLiteral("Workflow not found"));
            !found) {
            return found;
        }
        // Unlike `createWorkflow`, this uses the agent's own order; an agent without one is stored
        // with order 0.
        return workflow_schema::insertAgent(db, agent, workflowId, agent.order.value_or(0), nowMs());
    });
}

Result<void> SqliteWorkflowStorage::updateAgent(const Agent& agent, const QUuid& workflowId)
{
    if (auto bad = workflow_schema::checkOrders(agent)) {
        return *bad;
    }
    return inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        // Requires the agent to belong to this workflow. Without that, the delete and insert below
        // would move an agent of another workflow into this one.
        if (auto found = requireRow(db, agentInWorkflow, { idText(agent.id), idText(workflowId) },
                QStringLiteral("Agent not found in workflow"));
            !found) {
            return found;
        }
        // Deleting the row drops its actions and their filters with it; the agent is written anew
        // with the same id, in the same transaction, so a failure leaves the old one in place.
        if (auto r = runWith(db, QStringLiteral("DELETE FROM workflow_agent WHERE id = ?"), { idText(agent.id) }); !r) {
            return r;
        }
        return workflow_schema::insertAgent(db, agent, workflowId, agent.order.value_or(0), nowMs());
    });
}

Result<void> SqliteWorkflowStorage::removeAgent(const QUuid& agentId, const QUuid& workflowId)
{
    return inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        if (auto found = requireRow(db, workflowById, { idText(workflowId) }, QStringLiteral("Workflow not found"));
            !found) {
            return found;
        }
        // A second check after the workflow's own, so the message tells an unknown workflow from
        // an agent that is not in it. It also makes it enough for the delete to name the agent's
        // id alone.
        if (auto found = requireRow(
                db, agentInWorkflow, { idText(agentId), idText(workflowId) }, QStringLiteral("Agent not found"));
            !found) {
            return found;
        }
        // The orders of the other agents are left as they are: removing the middle one of 0, 1, 2
        // leaves 0 and 2.
        return runWith(db, QStringLiteral("DELETE FROM workflow_agent WHERE id = ?"), { idText(agentId) });
    });
}

// Does not check that the workflow exists, so no 404 is raised here.
Result<QList<Agent>> SqliteWorkflowStorage::getAgents(const QUuid& workflowId)
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    return workflow_schema::readAgents(*db, workflowId);
}

Result<void> SqliteWorkflowStorage::reorderAgents(const QUuid& workflowId, const QList<QUuid>& agentIds)
{
    // The highest order to be written is the count less one: three agents get 0, 1 and 2.
    if (!workflow_schema::orderFits(agentIds.size() - 1)) {
        return storageError(400, QStringLiteral("Order out of range"));
    }
    return inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        auto stored = workflow_schema::readAgents(db, workflowId);
        if (!stored) {
            return stored.error();
        }
        QSet<QUuid> storedIds;
        for (const Agent& agent : *stored) {
            storedIds.insert(agent.id);
        }
        const QSet<QUuid> listed(agentIds.begin(), agentIds.end());
        // Comparing sets finds missing and foreign ids, but a set hides repeats, so the sizes are
        // compared as well. With A, B, C stored, the list C, A fails the first test; A, B, C, C
        // gives an equal set but 4 entries against 3, and fails the second.
        if (listed != storedIds || listed.size() != agentIds.size()) {
            return storageError(400, QStringLiteral("The new order does not list every agent once"));
        }
        for (qsizetype i = 0; i < agentIds.size(); ++i) {
            // The id alone is enough in the WHERE clause, because the test above proved that each
            // listed agent belongs to this workflow.
            auto r = runWith(db, QStringLiteral("UPDATE workflow_agent SET ord = ?, updated_at = ? WHERE id = ?"),
                { qint64(i), nowMs(), idText(agentIds.at(i)) });
            if (!r) {
                return r;
            }
        }
        return {};
    });
}

Result<void> SqliteWorkflowStorage::addAction(const AgentAction& action, const QUuid& agentId)
{
    if (auto bad = workflow_schema::checkOrders(action)) {
        return *bad;
    }
    return inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        if (auto found = requireRow(db, agentById, { idText(agentId) }, QStringLiteral("Agent not found")); !found) {
            return found;
        }
        return workflow_schema::insertAction(db, action, agentId);
    });
}

Result<void> SqliteWorkflowStorage::updateAction(const AgentAction& action, const QUuid& agentId)
{
    if (auto bad = workflow_schema::checkOrders(action)) {
        return *bad;
    }
    return inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        // The action must already belong to this agent, so an update cannot move it from one agent
        // to another.
        if (auto found
            = requireRow(db, actionOfAgent, { idText(action.id), idText(agentId) }, QStringLiteral("Action not found"));
            !found) {
            return found;
        }
        // The old row has to go before the new one is written under the same id. Both steps are in
        // one transaction, so a failed insert brings the old action back.
        if (auto r = runWith(db, QStringLiteral("DELETE FROM workflow_action WHERE id = ?"), { idText(action.id) });
            !r) {
            return r;
        }
        return workflow_schema::insertAction(db, action, agentId);
    });
}

Result<void> SqliteWorkflowStorage::removeAction(const QUuid& actionId, const QUuid& agentId)
{
    return inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        if (auto found
            = requireRow(db, actionOfAgent, { idText(actionId), idText(agentId) }, QStringLiteral("Action not found"));
            !found) {
            return found;
        }
        return runWith(db, QStringLiteral("DELETE FROM workflow_action WHERE id = ?"), { idText(actionId) });
    });
}

Result<bool> SqliteWorkflowStorage::isTrusted(const QUuid& workflowId)
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    auto query = db->prepare(QStringLiteral("SELECT trusted FROM workflow WHERE id = ?"));
    if (!query) {
        return query.error();
    }
    query->bind(1, idText(workflowId));
    auto row = query->step();
    if (!row) {
        return row.error();
    }
    // `step()` gives false when there is no row, and a column can be read only after it gave true.
    // An unknown workflow is thus an error and not merely "not trusted".
    if (!*row) {
        return storageError(404, QStringLiteral("Workflow not found"));
    }
    return query->int64(0) != 0;
}

Result<void> SqliteWorkflowStorage::setTrusted(const QUuid& workflowId, bool trusted)
{
    return inTransaction(m_path, [&](sqlite::Database& db) -> Result<void> {
        if (auto found = requireRow(db, workflowById, { idText(workflowId) }, QStringLiteral("Workflow not found"));
            !found) {
            return found;
        }
        // `updated_at` is left alone, so a change of trust does not count as an edit of the
        // workflow.
        return runWith(
            db, QStringLiteral("UPDATE workflow SET trusted = ? WHERE id = ?"), { trusted, idText(workflowId) });
    });
}

} // namespace corvane
