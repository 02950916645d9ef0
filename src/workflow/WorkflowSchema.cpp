/*
 * Defines the workflow tables and the code that checks, writes and reads the tree of workflow,
 * agents, actions and filters in them. Writing goes from parent to child, because child rows refer
 * to their parent's row. Reading goes the other way: filters are loaded first, then actions and
 * agents, each level picking up its children from a hash keyed by the parent's id text. The
 * functions work on the caller's connection and begin no transaction, so a caller that needs a
 * tree stored whole must hold one around the calls. The checkOrders functions are meant to run
 * before the inserts, since the inserts do not check the range themselves.
 */
#include "workflow/WorkflowSchema.h"

#include <limits>

namespace corvane {

namespace workflow_schema {

// Deleting a workflow takes its agents, actions and filters along through the cascades, provided
// foreign keys are enforced on the connection. workflow_run.workflow_id deliberately carries no
// REFERENCES clause, so runs stay when their workflow is deleted; the executions go only with
// their run.
const QString workflowTablesV1 = QStringLiteral(R"sql(
CREATE TABLE workflow (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  description TEXT NOT NULL,
  brain_name TEXT NOT NULL,
  trusted INTEGER NOT NULL DEFAULT 1,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE workflow_agent (
  id TEXT PRIMARY KEY NOT NULL,
  workflow_id TEXT NOT NULL REFERENCES workflow(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  description TEXT NOT NULL,
  instructions TEXT NOT NULL,
  input_source TEXT NOT NULL,
  type TEXT,
  tool TEXT,
  ord INTEGER NOT NULL CHECK (ord BETWEEN -32768 AND 32767),
  brain_files_source TEXT,
  sources_selected TEXT,
  updated_at INTEGER NOT NULL
);
CREATE INDEX workflow_agent_workflow ON workflow_agent(workflow_id);
CREATE TABLE workflow_action (
  id TEXT PRIMARY KEY NOT NULL,
  agent_id TEXT NOT NULL REFERENCES workflow_agent(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  type TEXT NOT NULL,
  description TEXT NOT NULL,
  execution_order INTEGER NOT NULL CHECK (execution_order BETWEEN -32768 AND 32767),
  configuration TEXT
);
CREATE INDEX workflow_action_agent ON workflow_action(agent_id);
CREATE TABLE workflow_filter (
  id TEXT PRIMARY KEY NOT NULL,
  action_id TEXT NOT NULL REFERENCES workflow_action(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  type TEXT NOT NULL,
  condition TEXT NOT NULL,
  value TEXT NOT NULL,
  execution_order INTEGER NOT NULL CHECK (execution_order BETWEEN -32768 AND 32767)
);
CREATE INDEX workflow_filter_action ON workflow_filter(action_id);
CREATE TABLE workflow_run (
  id TEXT PRIMARY KEY NOT NULL,
  workflow_id TEXT NOT NULL,
  start_time INTEGER NOT NULL,
  end_time INTEGER,
  status TEXT NOT NULL,
  initial_input TEXT NOT NULL
);
CREATE INDEX workflow_run_workflow ON workflow_run(workflow_id);
CREATE TABLE workflow_agent_execution (
  id TEXT PRIMARY KEY NOT NULL,
  run_id TEXT NOT NULL REFERENCES workflow_run(id) ON DELETE CASCADE,
  agent_id TEXT NOT NULL,
  agent_name TEXT NOT NULL,
  execution_order INTEGER NOT NULL,
  start_time INTEGER NOT NULL,
  end_time INTEGER,
  input TEXT NOT NULL,
  output TEXT NOT NULL,
  status TEXT NOT NULL,
  prompt_tokens INTEGER NOT NULL,
  completion_tokens INTEGER NOT NULL,
  error TEXT
);
CREATE INDEX workflow_agent_execution_run ON workflow_agent_execution(run_id);
)sql");

// Has no default, so agents stored before this step hold NULL and read back with no library
// instructions. The column must not be added to the first step as well, or running both would fail
// on a duplicate column.
const QString libraryInstructionsV2
    = QStringLiteral("ALTER TABLE workflow_agent ADD COLUMN library_instructions TEXT;");

// Mirrors the CHECK constraints on the order columns, -32768 to 32767, and has to change together
// with them: 32767 passes and 32768 does not.
bool orderFits(qint64 order)
{
    return order >= std::numeric_limits<qint16>::min() && order <= std::numeric_limits<qint16>::max();
}

// Gives the same error for a workflow's agent count and for an order at any level, so it does not
// tell which item was out of range.
AppError orderError()
{
    return AppError(QStringLiteral("WorkflowStorage"), 400, QStringLiteral("Order out of range"));
}

// Stops at the first order that does not fit. The overloads for agents and workflows build on this
// one, so a check at the top reaches down to the filters.
std::optional<AppError> checkOrders(const AgentAction& action)
{
    if (!orderFits(action.executionOrder)) {
        return orderError();
    }
    for (const AgentFilter& filter : action.filters) {
        if (!orderFits(filter.executionOrder)) {
            return orderError();
        }
    }
    return std::nullopt;
}

// An agent without an order passes, because insertAgent gets the position to store as a separate
// argument.
std::optional<AppError> checkOrders(const Agent& agent)
{
    if (agent.order && !orderFits(*agent.order)) {
        return orderError();
    }
    for (const AgentAction& action : agent.actions) {
        if (auto e = checkOrders(action)) {
            return e;
        }
    }
    return std::nullopt;
}

// The last position is the count less one: 32768 agents end at 32767 and fit, while 32769 do not.
// An empty workflow gives -1, which is in range too.
std::optional<AppError> checkOrders(const Workflow& workflow)
{
    // Creation numbers agents by position, so only the count has to fit.
    if (!orderFits(workflow.agents.size() - 1)) {
        return orderError();
    }
    for (Agent agent : workflow.agents) {
        // The agent's own order is left out of the check because its position replaces it. The
        // loop variable is a copy, so the caller's workflow keeps its orders.
        agent.order.reset();
        if (auto e = checkOrders(agent)) {
            return e;
        }
    }
    return std::nullopt;
}

// The same form is used for primary keys, parent references and query parameters. Reading matches
// children to parents by this text, so a second form would leave children without a parent.
QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// `sources` must hold a value; insertAgent binds NULL itself when there is none. An empty list is
// written as an empty array, which keeps "nothing selected" apart from "no selection stored".
QString sourcesText(const std::optional<QStringList>& sources)
{
    Json array = Json::array();
    for (const QString& s : *sources) {
        array.push_back(toStd(s));
    }
    return writeJsonString(array);
}

// NULL gives none, but text that does not parse or is not an array gives an empty list. Items that
// are not strings, or are empty, are dropped: ["a", 3, ""] reads as just "a".
std::optional<QStringList> sourcesFromText(const QString& text, bool isNull)
{
    if (isNull) {
        return std::nullopt;
    }
    QStringList out;
    auto parsed = parseJson(text);
    if (!parsed || !parsed->is_array()) {
        return out;
    }
    for (const Json& item : *parsed) {
        if (item.is_string() && !item.get<std::string>().empty()) {
            out.append(fromStd(item.get<std::string>()));
        }
    }
    return out;
}

Result<void> insertFilter(sqlite::Database& db, const AgentFilter& filter, const QUuid& actionId)
{
    auto insert = db.prepare(QStringLiteral("INSERT INTO workflow_filter (id, action_id, name, type, condition, value,"
                                            " execution_order) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    if (!insert) {
        return insert.error();
    }
    insert->bind(1, idText(filter.id))
        .bind(2, idText(actionId))
        .bind(3, filter.name)
        .bind(4, rawValue(filter.type))
        .bind(5, filter.condition)
        .bind(6, filter.value)
        .bind(7, filter.executionOrder);
    return insert->run();
}

// Writes the action's row and then its filters. A failure returns at once and leaves the rows
// already written to the caller's transaction.
Result<void> insertAction(sqlite::Database& db, const AgentAction& action, const QUuid& agentId)
{
    auto insert = db.prepare(QStringLiteral("INSERT INTO workflow_action (id, agent_id, name, type, description,"
                                            " execution_order, configuration) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    if (!insert) {
        return insert.error();
    }
    insert->bind(1, idText(action.id))
        .bind(2, idText(agentId))
        .bind(3, action.name)
        .bind(4, rawValue(action.type))
        .bind(5, action.description)
        .bind(6, action.executionOrder);
    // A configuration that cannot be written is stored as none and reads back empty.
    if (auto configuration = JSONValue::writeConfiguration(action.configuration)) {
        insert->bind(7, *configuration);
    } else {
        insert->bindNull(7);
    }
    if (auto ran = insert->run(); !ran) {
        return ran;
    }
    // The filters refer to the action's id, so its row has to be in the table by now.
    for (const AgentFilter& filter : action.filters) {
        if (auto ran = insertFilter(db, filter, action.id); !ran) {
            return ran;
        }
    }
    return {};
}

// Stores `order`, not agent.order, and `now` as the time of the update. The workflow's row has to
// exist already, since workflow_id refers to it.
Result<void> insertAgent(sqlite::Database& db, const Agent& agent, const QUuid& workflowId, qint64 order, qint64 now)
{
    auto insert = db.prepare(QStringLiteral(
        "INSERT INTO workflow_agent (id, workflow_id, name, description, instructions, input_source, type, tool, ord,"
        " brain_files_source, sources_selected, updated_at, library_instructions)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!insert) {
        return insert.error();
    }
    sqlite::Statement& q = *insert;
    q.bind(1, idText(agent.id))
        .bind(2, idText(workflowId))
        .bind(3, agent.name)
        .bind(4, agent.description)
        .bind(5, agent.instructions)
        .bind(6, rawValue(agent.inputSource));
    // The optional fields are stored as NULL when unset, so reading can tell an unset field from
    // one with a value.
    agent.type ? q.bind(7, rawValue(*agent.type)) : q.bindNull(7);
    agent.tool ? q.bind(8, rawValue(*agent.tool)) : q.bindNull(8);
    q.bind(9, order);
    agent.brainFilesSource ? q.bind(10, rawValue(*agent.brainFilesSource)) : q.bindNull(10);
    agent.sourcesSelected ? q.bind(11, sourcesText(agent.sourcesSelected)) : q.bindNull(11);
    q.bind(12, now);
    agent.libraryInstructions ? q.bind(13, *agent.libraryInstructions) : q.bindNull(13);
    if (auto ran = q.run(); !ran) {
        return ran;
    }
    for (const AgentAction& action : agent.actions) {
        if (auto ran = insertAction(db, action, agent.id); !ran) {
            return ran;
        }
    }
    return {};
}

/// Rows of one child table grouped by their parent's id, in the order the query gave them.
template<typename Row, typename Read>
Result<QHash<QString, QList<Row>>> readChildren(
    sqlite::Database& db, const QString& sql, const QString& parameter, Read read)
{
    auto query = db.prepare(sql);
    if (!query) {
        return query.error();
    }
    // An empty parameter means that the SQL has no placeholder, as when the agents of all
    // workflows are read.
    if (!parameter.isEmpty()) {
        query->bind(1, parameter);
    }
    QHash<QString, QList<Row>> grouped;
    while (true) {
        auto row = query->step();
        if (!row) {
            return row.error();
        }
        if (!*row) {
            break;
        }
        // Column 0 of the query must be the parent's id; `read` takes the row's own fields from
        // column 1 on. A parent without children gets no entry, and looking it up with value()
        // gives an empty list.
        grouped[query->text(0)].append(read(*query));
    }
    return grouped;
}

// Takes three queries however many agents there are, instead of one for each agent and action.
// `where` is added to all three, so it may name only the alias `a`, which the joins provide in
// each. With `byWorkflow` set, the agents go there and the returned list is empty. With null,
// `parameter` must be the workflow's id text, because it is also the key of the final lookup.
Result<QList<Agent>> readAgentRows(
    sqlite::Database& db, const QString& where, const QString& parameter, QHash<QString, QList<Agent>>* byWorkflow)
{
    auto filters = readChildren<AgentFilter>(db,
        QStringLiteral(
            "SELECT f.action_id, f.id, f.name, f.type, f.condition, f.value, f.execution_order FROM workflow_filter f"
            " JOIN workflow_action c ON c.id = f.action_id JOIN workflow_agent a ON a.id = c.agent_id ")
            + where + QStringLiteral(" ORDER BY f.execution_order, f.rowid"),
        parameter, [](sqlite::Statement& q) {
            // A filter type that is not recognized reads as text, so one unknown value does not
            // make the whole workflow unreadable.
            return AgentFilter { QUuid::fromString(q.text(1)), q.text(2),
                fromRawValue<FilterType>(q.text(3)).value_or(FilterType::text), q.text(4), q.text(5), q.int64(6) };
        });
    if (!filters) {
        return filters.error();
    }
    auto actions = readChildren<AgentAction>(db,
        QStringLiteral("SELECT c.agent_id, c.id, c.name, c.type, c.description, c.execution_order, c.configuration"
                       " FROM workflow_action c JOIN workflow_agent a ON a.id = c.agent_id ")
            + where + QStringLiteral(" ORDER BY c.execution_order, c.rowid"),
        parameter, [&filters](sqlite::Statement& q) {
            // The values follow the field order of AgentAction, where configuration comes before
            // executionOrder; hence column 6 is read ahead of column 5.
            AgentAction action { QUuid::fromString(q.text(1)), q.text(2),
                fromRawValue<ActionType>(q.text(3)).value_or(ActionType::process), q.text(4),
                q.isNull(6) ? JSONDictionary() : configurationFromText(q.text(6)), q.int64(5), {} };
            // The key is the id text as stored. The filters must be fully loaded before this query
            // runs, since the lambda reads them through a reference.
            action.filters = filters->value(q.text(1));
            return action;
        });
    if (!actions) {
        return actions.error();
    }
    auto agents = readChildren<Agent>(db,
        QStringLiteral(
            "SELECT a.workflow_id, a.id, a.name, a.description, a.instructions, a.input_source, a.type, a.tool,"
            " a.ord, a.brain_files_source, a.sources_selected, a.library_instructions FROM workflow_agent a ")
            + where + QStringLiteral(" ORDER BY a.ord, a.rowid"),
        parameter, [&actions](sqlite::Statement& q) {
            Agent agent;
            agent.id = QUuid::fromString(q.text(1));
            agent.name = q.text(2);
            agent.description = q.text(3);
            agent.instructions = q.text(4);
            // An unknown input source falls back to initial. The optional fields below become none
            // instead, both for NULL and for a text that matches no case.
            agent.inputSource = fromRawValue<AgentInputSource>(q.text(5)).value_or(AgentInputSource::initial);
            agent.type = q.isNull(6) ? std::nullopt : fromRawValue<AgentType>(q.text(6));
            agent.tool = q.isNull(7) ? std::nullopt : fromRawValue<AgentTool>(q.text(7));
            // The column is never NULL, so an agent read from the database has an order even if it
            // was handed to insertAgent without one.
            agent.order = q.int64(8);
            agent.brainFilesSource = q.isNull(9) ? std::nullopt : fromRawValue<BrainFilesSource>(q.text(9));
            agent.sourcesSelected = sourcesFromText(q.text(10), q.isNull(10));
            agent.actions = actions->value(q.text(1));
            agent.libraryInstructions = q.isNull(11) ? std::nullopt : std::optional<QString>(q.text(11));
            return agent;
        });
    if (!agents) {
        return agents.error();
    }
    if (byWorkflow) {
        *byWorkflow = std::move(*agents);
        return QList<Agent>();
    }
    return agents->value(parameter);
}

// A workflow that has no agents, or does not exist, gives an empty list and no error.
Result<QList<Agent>> readAgents(sqlite::Database& db, const QUuid& workflowId)
{
    return readAgentRows(db, QStringLiteral("WHERE a.workflow_id = ?"), idText(workflowId), nullptr);
}

// Reads one workflow or all of them, the most recently created first. An unknown id gives an empty
// list. The agents are loaded beforehand in one pass, so building each workflow only takes a
// lookup in the hash.
Result<QList<Workflow>> readWorkflows(sqlite::Database& db, const std::optional<QUuid>& only)
{
    const QString where = only ? QStringLiteral("WHERE a.workflow_id = ?") : QString();
    const QString parameter = only ? idText(*only) : QString();
    QHash<QString, QList<Agent>> agents;
    if (auto read = readAgentRows(db, where, parameter, &agents); !read) {
        return read.error();
    }
    auto query = db.prepare(QStringLiteral("SELECT id, name, description, brain_name FROM workflow ")
        + (only ? QStringLiteral("WHERE id = ? ") : QString())
        + QStringLiteral("ORDER BY created_at DESC, rowid DESC"));
    if (!query) {
        return query.error();
    }
    if (only) {
        query->bind(1, parameter);
    }
    QList<Workflow> workflows;
    while (true) {
        auto row = query->step();
        if (!row) {
            return row.error();
        }
        if (!*row) {
            break;
        }
        // The agents come before the brain name in Workflow, which is why column 3 is passed last.
        // A workflow without agents finds no entry and gets an empty list.
        workflows.append(Workflow { QUuid::fromString(query->text(0)), query->text(1), query->text(2),
            agents.value(query->text(0)), query->text(3) });
    }
    return workflows;
}

} // namespace workflow_schema

// The order of the steps matters: the second alters workflow_agent, which the first creates. The
// part also carries the two run tables that WorkflowRunStorage.cpp works on.
SchemaPart workflowSchemaPart()
{
    return SchemaPart { QStringLiteral("workflow"),
        { { workflow_schema::workflowTablesV1 }, { workflow_schema::libraryInstructionsV2 } } };
}

} // namespace corvane
