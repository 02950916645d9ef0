#pragma once

#include "foundation/Result.h"
#include "foundation/Sqlite.h"

#include <QString>

#include <memory>
#include <unordered_map>

namespace corvane {

/// The statements of one connection kept prepared between the questions that run them: preparing a
/// full-text question's statements took a good part of a short question. A statement is lent to one
/// use at a time and reset when the use ends, so that no kept statement holds a read of the file
/// open between questions; two uses of the same text at once each get their own.
class PreparedStatements
{
public:
    /// One use of a statement; gives it back, reset, when it ends. Must end before its statements
    /// are cleared.
    class Lease
    {
    public:
        Lease(PreparedStatements* owner, QString sql, std::unique_ptr<sqlite::Statement> statement);
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        sqlite::Statement& operator*() const { return *m_statement; }
        sqlite::Statement* operator->() const { return m_statement.get(); }

    private:
        PreparedStatements* m_owner;
        QString m_sql;
        std::unique_ptr<sqlite::Statement> m_statement;
    };

    /// `sql` prepared on `db`, kept from an earlier use when there is one.
    Result<Lease> take(sqlite::Database& db, const QString& sql);
    /// Finalises every kept statement: before the connection closes or its tables go.
    void clear() { m_kept.clear(); }
    size_t size() const { return m_kept.size(); }

private:
    /// More texts than a question runs are statements built around a changing list of values.
    static constexpr size_t maxKept = 16;

    std::unordered_map<QString, std::unique_ptr<sqlite::Statement>> m_kept;
};

} // namespace corvane
