#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace corvane {

namespace sqlite {
class Database;
}

/// Every row's chunk id in a full-text store, by row id, as one save left them: a question's best
/// rows find their ids here instead of looking each up in the store. Ids are held as the store's
/// bytes, packed, about a dozen bytes a row.
class RowIds
{
public:
    /// The ids of `db`'s rows as its current read sees them; nothing when the store's row ids leave
    /// wide gaps (kept by row id, they would cost more than the rows) or cannot be read.
    static std::shared_ptr<const RowIds> read(sqlite::Database& db);

    /// The id of the row; nothing for a row the store did not hold.
    std::optional<QString> of(qint64 row) const;

private:
    qint64 m_firstRow = 0;
    /// Where each row's id begins and ends in `m_text`; -1 for a row the store did not hold.
    std::vector<qint32> m_begins;
    std::vector<qint32> m_ends;
    QByteArray m_text;
};

} // namespace corvane
