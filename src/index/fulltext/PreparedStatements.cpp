/*
 * Lends prepared statements by moving them out of the map, so a second use of the same text finds
 * none and prepares its own. The lease's destructor moves the statement back.
 */
#include "index/fulltext/PreparedStatements.h"

namespace corvane {

PreparedStatements::Lease::Lease(PreparedStatements* owner, QString sql, std::unique_ptr<sqlite::Statement> statement)
    : m_owner(owner)
    , m_sql(std::move(sql))
    , m_statement(std::move(statement))
{ }

PreparedStatements::Lease::~Lease()
{
    // A moved-from lease holds no statement and must return nothing.
    if (!m_statement) {
        return;
    }
    // Reset at once: a statement stopped before its last row would keep its read of the file open.
    m_statement->reset();
    // If the map is full or already holds this text, the statement is finalised with the lease.
    if (m_owner && m_owner->m_kept.size() < maxKept) {
        m_owner->m_kept.try_emplace(std::move(m_sql), std::move(m_statement));
    }
}

Result<PreparedStatements::Lease> PreparedStatements::take(sqlite::Database& db, const QString& sql)
{
    if (const auto kept = m_kept.find(sql); kept != m_kept.end()) {
        std::unique_ptr<sqlite::Statement> statement = std::move(kept->second);
        m_kept.erase(kept);
        return Lease(this, sql, std::move(statement));
    }
    Result<sqlite::Statement> prepared = db.prepare(sql);
    if (!prepared) {
        return prepared.error();
    }
    return Lease(this, sql, std::make_unique<sqlite::Statement>(std::move(prepared).value()));
}

} // namespace corvane
