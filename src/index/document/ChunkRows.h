#pragma once

#include "index/document/BlockArray.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace corvane {

/// What a chunk store's lookups need of each row (its id, text hash, source and position), in a
/// few dozen bytes a row: an id in the layout `newChunkId` writes and a hash in lower-case
/// hexadecimal are kept as their 16 bytes, a source as its place in a table of the distinct
/// sources. Anything else (an id or hash written by hand or by another program) is kept as it was
/// given, so every row reads back exactly the strings it was given. The rows of each source and of
/// each id are indexed. Not synchronised.
class ChunkRows
{
public:
    qsizetype size() const { return qsizetype(m_rows.size()); }
    void reserve(qsizetype rows) { m_rows.reserve(size_t(rows)); }
    /// Appends a row of already normalised strings.
    void append(const QString& id, const QString& md5, const QString& source, qint64 position);
    /// Keeps the rows whose `gone` is false, in their order, and indexes them again.
    void keepRows(const std::vector<bool>& gone);

    QString id(qint64 row) const;
    QString md5(qint64 row) const;
    const QString& source(qint64 row) const { return m_sources[m_rows[size_t(row)].source]; }
    qint64 position(qint64 row) const { return m_rows[size_t(row)].position; }

    /// The source's rows, ascending; empty for a source without rows.
    const QList<qint64>& rowsOf(const QString& source) const;
    /// The first row with the id.
    std::optional<qint64> rowOf(const QString& id) const;
    /// Whether some id is on more than one row.
    bool idsRepeat() const { return m_idsRepeat; }

private:
    using Key = std::array<quint8, 16>;
    struct Row
    {
        /// The id's bytes, or (an odd id) its place in `m_odd`.
        Key id {};
        Key md5 {};
        qint64 position = 0;
        quint32 source = 0;
        bool oddId = false;
        bool oddMd5 = false;
    };

    Row packed(const QString& id, const QString& md5, const QString& source, qint64 position);
    quint32 sourceIndex(const QString& source);
    quint32 oddIndex(const QString& text);
    const QString& odd(const Key& key) const;
    /// Where `row`'s id goes in the id table, or where it is found.
    size_t slotOf(const Row& row, size_t hash) const;
    void indexId(qint64 row);
    void rehash(size_t slots);

    BlockArray<Row> m_rows;
    std::vector<QString> m_sources;
    QHash<QString, quint32> m_sourceIndexes;
    std::vector<QList<qint64>> m_rowsOfSource;
    std::vector<QString> m_odd;
    /// Open addressing over the rows' ids: a row number, or -1 for a free slot. At most half full.
    std::vector<qint32> m_idSlots;
    bool m_idsRepeat = false;
};

} // namespace corvane
