/*
 * Loads the row-to-id table in one pass and answers lookups by array index. read returns either a
 * complete table or null, never a partial one, and the result is const, so lookups need no lock.
 */
#include "index/fulltext/RowIds.h"

#include "foundation/Sqlite.h"

#include <limits>

namespace corvane {

std::shared_ptr<const RowIds> RowIds::read(sqlite::Database& db)
{
    auto range = db.prepare(QStringLiteral("SELECT min(rowid), max(rowid), count(*) FROM documents"));
    if (!range) {
        return nullptr;
    }
    // On an empty table min(rowid) is NULL, which also ends here.
    if (auto ranged = range->step(); !ranged || !*ranged || range->isNull(0)) {
        return nullptr;
    }
    const qint64 first = range->int64(0);
    const qint64 span = range->int64(1) - first + 1;
    // Two rows numbered 1 and 5000 span 5000 slots against a limit of 4 * 2 + 1024 = 1032, so no
    // table is built.
    if (span <= 0 || span > 4 * range->int64(2) + 1024) {
        return nullptr;
    }
    auto rows = db.prepare(QStringLiteral("SELECT rowid, id FROM documents ORDER BY rowid"));
    if (!rows) {
        return nullptr;
    }
    auto ids = std::make_shared<RowIds>();
    ids->m_firstRow = first;
    ids->m_begins.assign(size_t(span), -1);
    ids->m_ends.assign(size_t(span), -1);
    while (true) {
        auto row = rows->step();
        if (!row) {
            return nullptr;
        }
        if (!*row) {
            break;
        }
        const qint64 at = rows->int64(0) - first;
        // Rows written between the two reads would lie outside the range counted.
        if (at < 0 || at >= span) {
            return nullptr;
        }
        const QByteArray id = rows->blob(1);
        // Offsets are 32-bit, so the packed text must not outgrow them.
        if (ids->m_text.size() + id.size() > std::numeric_limits<qint32>::max()) {
            return nullptr;
        }
        ids->m_begins[size_t(at)] = qint32(ids->m_text.size());
        ids->m_text += id;
        ids->m_ends[size_t(at)] = qint32(ids->m_text.size());
    }
    ids->m_text.squeeze();
    return ids;
}

std::optional<QString> RowIds::of(qint64 row) const
{
    const qint64 at = row - m_firstRow;
    // An empty id has equal begin and end and yields "", unlike a missing row's -1.
    if (at < 0 || at >= qint64(m_begins.size()) || m_begins[size_t(at)] < 0) {
        return std::nullopt;
    }
    const qint32 begin = m_begins[size_t(at)];
    return QString::fromUtf8(m_text.constData() + begin, m_ends[size_t(at)] - begin);
}

} // namespace corvane
