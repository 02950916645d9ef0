/*
 * Keeps workflow runs and their agent executions in two SQLite tables. Each public operation opens
 * the database anew from the stored path, so the object holds no connection or statement between
 * calls. A run is first created, then its executions are saved under it one by one, and
 * completeRun sets its end time and final status. Both lookups go through readRuns, which rebuilds
 * the runs with their executions.
 */
#include "workflow/WorkflowRunStorage.h"

#include "foundation/Sqlite.h"

namespace corvane {

namespace workflow_run_storage_detail {

// Ids are compared as text in the queries, so writes and lookups must share this one form, without
// braces.
QString runIdText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

AppError runError(int code, const QString& message)
{
    return AppError(workflowRunStorageErrorDomain, code, message);
}

// No time becomes a null value for the nullable end_time columns, and timeFrom turns NULL back
// into none. Times are kept as milliseconds since the epoch and come back in UTC, whatever zone
// they were given in.
QVariant timeValue(const std::optional<QDateTime>& time)
{
    return time ? QVariant(time->toMSecsSinceEpoch()) : QVariant();
}

std::optional<QDateTime> timeFrom(sqlite::Statement& q, int column)
{
    if (q.isNull(column)) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(q.int64(column), Qt::UTC);
}

// Reads the runs that `where` selects, newest first; of two runs with the same start time, the one
// inserted later comes first. `where` is pasted into the SQL and must hold exactly one
// placeholder, which takes `parameter`. An error at any row gives up the whole list rather than
// returning part of it.
Result<QList<WorkflowRun>> readRuns(sqlite::Database& db, const QString& where, const QString& parameter)
{
    auto runs = db.prepare(
        QStringLiteral("SELECT id, workflow_id, start_time, end_time, status, initial_input FROM workflow_run ") + where
        + QStringLiteral(" ORDER BY start_time DESC, rowid DESC"));
    auto executions = db.prepare(QStringLiteral(
        "SELECT id, agent_id, agent_name, execution_order, start_time, end_time, input, output, status, prompt_tokens,"
        " completion_tokens, error FROM workflow_agent_execution WHERE run_id = ? ORDER BY execution_order, rowid"));
    if (!runs) {
        return runs.error();
    }
    if (!executions) {
        return executions.error();
    }
    runs->bind(1, parameter);
    QList<WorkflowRun> out;
    while (true) {
        auto row = runs->step();
        if (!row) {
            return row.error();
        }
        if (!*row) {
            break;
        }
        sqlite::Statement& q = *runs;
        // A status text that is not recognized reads as failed, so such a run does not appear to
        // be still in progress.
        WorkflowRun run { QUuid::fromString(q.text(0)), QUuid::fromString(q.text(1)),
            QDateTime::fromMSecsSinceEpoch(q.int64(2), Qt::UTC), timeFrom(q, 3),
            workflowRunStatusFromRaw(q.text(4)).value_or(WorkflowRunStatus::failed), q.text(5), {} };
        // One prepared statement serves every run. SQLite refuses new bindings on a statement that
        // has been stepped until it is reset, so the reset has to come first.
        executions->reset();
        executions->bind(1, q.text(0));
        while (true) {
            auto e = executions->step();
            if (!e) {
                return e.error();
            }
            if (!*e) {
                break;
            }
            sqlite::Statement& x = *executions;
            AgentExecution execution;
            execution.id = QUuid::fromString(x.text(0));
            execution.workflowRunId = run.id;
            execution.agentId = QUuid::fromString(x.text(1));
            execution.agentName = x.text(2);
            execution.executionOrder = x.int64(3);
            execution.startTime = QDateTime::fromMSecsSinceEpoch(x.int64(4), Qt::UTC);
            execution.endTime = timeFrom(x, 5);
            execution.input = x.text(6);
            execution.output = x.text(7);
            execution.status = agentExecutionStatusFromRaw(x.text(8)).value_or(AgentExecutionStatus::failed);
            execution.tokenUsage = { x.int64(9), x.int64(10) };
            if (!x.isNull(11)) {
                execution.error = x.text(11);
            }
            run.agentExecutions.append(std::move(execution));
        }
        out.append(std::move(run));
    }
    return out;
}

} // namespace workflow_run_storage_detail

using namespace workflow_run_storage_detail;

SqliteWorkflowRunStorage::SqliteWorkflowRunStorage(QString databasePath)
    : m_path(std::move(databasePath))
{ }

// Writes the run's own row only; its agentExecutions go in through saveAgentExecution.
Result<void> SqliteWorkflowRunStorage::createRun(const WorkflowRun& run)
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    auto insert = db->prepare(QStringLiteral("INSERT INTO workflow_run (id, workflow_id, start_time, end_time, status,"
                                             " initial_input) VALUES (?, ?, ?, ?, ?, ?)"));
    if (!insert) {
        return insert.error();
    }
    insert->bind(1, runIdText(run.id))
        .bind(2, runIdText(run.workflowId))
        .bind(3, run.startTime.toMSecsSinceEpoch())
        .bind(4, timeValue(run.endTime))
        .bind(5, rawValue(run.status))
        .bind(6, run.initialInput);
    if (auto ran = insert->run(); !ran) {
        // 1555 is SQLite's extended code for a primary key conflict: 19 + 6 * 256. Both forms are
        // tested because a connection may report either the plain or the extended code.
        if (ran.error().code() == 19 /* SQLITE_CONSTRAINT */ || ran.error().code() == 1555) {
            return runError(409, QStringLiteral("WorkflowRun already exists"));
        }
        return ran;
    }
    return {};
}

Result<void> SqliteWorkflowRunStorage::saveAgentExecution(const AgentExecution& execution)
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    // The check for the run and the write share one transaction, and only the last statement
    // commits it. The returns before that leave it uncommitted.
    auto transaction = sqlite::Transaction::begin(*db);
    if (!transaction) {
        return transaction.error();
    }
    auto find = db->prepare(QStringLiteral("SELECT 1 FROM workflow_run WHERE id = ?"));
    if (!find) {
        return find.error();
    }
    find->bind(1, runIdText(execution.workflowRunId));
    auto found = find->step();
    if (!found) {
        return found.error();
    }
    if (!*found) {
        return runError(404, QStringLiteral("WorkflowRun not found"));
    }
    // Replacing deletes the old row and inserts a new one, so nothing is merged: an execution
    // saved without an end time or error loses the earlier one. The row also gets a new rowid. If
    // rows 1 and 2 have the same execution_order, saving the first again makes it row 3, and it
    // then reads after the second.
    auto insert
        = db->prepare(QStringLiteral("INSERT OR REPLACE INTO workflow_agent_execution (id, run_id, agent_id, "
                                     "agent_name, execution_order, start_time,"
                                     " end_time, input, output, status, prompt_tokens, completion_tokens, error)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!insert) {
        return insert.error();
    }
    insert->bind(1, runIdText(execution.id))
        .bind(2, runIdText(execution.workflowRunId))
        .bind(3, runIdText(execution.agentId))
        .bind(4, execution.agentName)
        .bind(5, execution.executionOrder)
        .bind(6, execution.startTime.toMSecsSinceEpoch())
        .bind(7, timeValue(execution.endTime))
        .bind(8, execution.input)
        .bind(9, execution.output)
        .bind(10, rawValue(execution.status))
        .bind(11, execution.tokenUsage.promptTokens)
        .bind(12, execution.tokenUsage.completionTokens)
        .bind(13, execution.error ? QVariant(*execution.error) : QVariant());
    if (auto ran = insert->run(); !ran) {
        return ran;
    }
    return transaction->commit();
}

Result<void> SqliteWorkflowRunStorage::completeRun(
    const QUuid& runId, const QDateTime& endTime, WorkflowRunStatus status)
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    auto update = db->prepare(QStringLiteral("UPDATE workflow_run SET end_time = ?, status = ? WHERE id = ?"));
    if (!update) {
        return update.error();
    }
    update->bind(1, endTime.toMSecsSinceEpoch()).bind(2, rawValue(status)).bind(3, runIdText(runId));
    if (auto ran = update->run(); !ran) {
        return ran;
    }
    // SQLite counts the rows the WHERE clause matched, even when their values stay the same. Zero
    // therefore means that the run does not exist, and completing a run twice with equal values
    // still succeeds.
    if (db->changes() == 0) {
        return runError(404, QStringLiteral("WorkflowRun not found"));
    }
    return {};
}

Result<std::optional<WorkflowRun>> SqliteWorkflowRunStorage::getRun(const QUuid& runId)
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    auto runs = readRuns(*db, QStringLiteral("WHERE id = ?"), runIdText(runId));
    if (!runs) {
        return runs.error();
    }
    // A missing run is an empty result, not an error. The id is the primary key, so there is at
    // most one run to take.
    if (runs->isEmpty()) {
        return std::optional<WorkflowRun>();
    }
    return std::optional<WorkflowRun>(runs->first());
}

Result<QList<WorkflowRun>> SqliteWorkflowRunStorage::getRunsForWorkflow(const QUuid& workflowId)
{
    auto db = sqlite::Database::open(m_path);
    if (!db) {
        return db.error();
    }
    return readRuns(*db, QStringLiteral("WHERE workflow_id = ?"), runIdText(workflowId));
}

} // namespace corvane
