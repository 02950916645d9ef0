#pragma once

#include "foundation/Result.h"
#include "foundation/Sqlite.h"
#include "store/StoreTypes.h"
#include "workflow/WorkflowModel.h"

#include <QUuid>

namespace corvane {

/// The workflow and run tables the main store adds for this domain. Children are deleted with
/// their parents by the schema's cascades, so no operation can leave an orphan behind.
SchemaPart workflowSchemaPart();

namespace workflow_schema {

/// Orders are kept in 16 bits; a value outside is refused before anything is written.
bool orderFits(qint64 order);
/// The first order of an agent, action or filter of `workflow` that does not fit, as an error.
std::optional<AppError> checkOrders(const Workflow& workflow);
std::optional<AppError> checkOrders(const Agent& agent);
std::optional<AppError> checkOrders(const AgentAction& action);

Result<void> insertAgent(sqlite::Database& db, const Agent& agent, const QUuid& workflowId, qint64 order, qint64 now);
Result<void> insertAction(sqlite::Database& db, const AgentAction& action, const QUuid& agentId);
Result<void> insertFilter(sqlite::Database& db, const AgentFilter& filter, const QUuid& actionId);

/// The one reading of stored rows: agents by order, actions and filters by execution order (ties
/// in insertion order), unknown raw values falling back as the exchange form's do.
Result<QList<Workflow>> readWorkflows(sqlite::Database& db, const std::optional<QUuid>& only);
Result<QList<Agent>> readAgents(sqlite::Database& db, const QUuid& workflowId);

QString idText(const QUuid& id);
QString sourcesText(const std::optional<QStringList>& sources);
std::optional<QStringList> sourcesFromText(const QString& text, bool isNull);

} // namespace workflow_schema

} // namespace corvane
