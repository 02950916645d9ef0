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

/// What a chunk store's lookups need of each row (its id, source and position), in 24 bytes a row:
/// an id in the layout `newChunkId` writes is kept as its 16 bytes, a source as its place in a table
/// of the distinct sources, a position as 32 bits. Anything else (an id written by hand or by
/// another program, a position past 32 bits) is kept aside as it was given, so every row reads back
/// exactly what it was given. A row's text hash is not here: the store reads it from the row's
/// element, on the rare paths that compare hashes. The rows of each source are indexed as runs of
/// consecutive rows (a file's chunks are appended together), and the rows of each id in a table of
/// slots. Not synchronised.
class ChunkRows
{
public:
    /// How many distinct sources a row can name by itself: the rest of the row's last 32 bits are
    /// its flags. Rows of a store with more sources find theirs in a table keyed by row instead.
    static constexpr quint32 maxSourcesInRow = (quint32(1) << 30) - 1;

    /// `sourcesInRow` is below `maxSourcesInRow` only in tests, which reach the rows that find their
    /// source aside without half a billion sources.
    explicit ChunkRows(quint32 sourcesInRow = maxSourcesInRow);

    qsizetype size() const { return qsizetype(m_rows.size()); }
    void reserve(qsizetype rows) { m_rows.reserve(size_t(rows)); }
    /// Appends a row of already normalised strings.
    void append(const QString& id, const QString& source, qint64 position);
    /// Keeps the rows whose `gone` is false, in their order, and indexes them again.
    void keepRows(const std::vector<bool>& gone);

    QString id(qint64 row) const;
    const QString& source(qint64 row) const { return m_sources[sourceOf(row)]; }
    qint64 position(qint64 row) const
    {
        const Row& held = m_rows[size_t(row)];
        return held.has(widePositionFlag) ? m_widePositions[quint32(held.position)] : held.position;
    }

    /// The source's rows, ascending; empty for a source without rows.
    QList<qint64> rowsOf(const QString& source) const;
    /// The first row with the id.
    std::optional<qint64> rowOf(const QString& id) const;
    /// Whether some id is on more than one row.
    bool idsRepeat() const { return m_idsRepeat; }

private:
    using Key = std::array<quint8, 16>;
    static constexpr quint32 oddIdFlag = quint32(1) << 31;
    /// The position is a place in `m_widePositions`.
    static constexpr quint32 widePositionFlag = quint32(1) << 30;
    static constexpr quint32 sourceMask = widePositionFlag - 1;
    /// In a row's source bits: the source is in `m_sourcesAside`.
    static constexpr quint32 sourceAside = sourceMask;
    static_assert(maxSourcesInRow == sourceAside);

    struct Row
    {
        /// The id's bytes, or (an odd id) its place in `m_odd`.
        Key id {};
        qint32 position = 0;
        /// The source's place in `m_sources` (or `sourceAside`) under the flags.
        quint32 sourceAndFlags = 0;

        bool has(quint32 flag) const { return (sourceAndFlags & flag) != 0; }
    };
    static_assert(sizeof(Row) == 24, "a brain's rows are most of what its store holds");

    /// Consecutive rows of one source.
    struct Run
    {
        qint32 first = 0;
        qint32 count = 0;
    };
    struct SourceRows
    {
        /// Nearly every source is one run, which then takes no allocation of its own.
        Run run;
        std::vector<Run> more;
    };

    quint32 sourceOf(qint64 row) const
    {
        const quint32 source = m_rows[size_t(row)].sourceAndFlags & sourceMask;
        return source == sourceAside ? m_sourcesAside.value(qint32(row)) : source;
    }
    Row packed(const QString& id, qint64 position);
    quint32 sourceIndex(const QString& source);
    quint32 oddIndex(const QString& text);
    qint32 positionField(qint64 position, quint32& flags);
    const QString& odd(const Key& key) const;
    /// Appends a packed row of the source and records it in the source's runs.
    void place(Row row, quint32 source);
    /// Where `row`'s id goes in the id table, or where it is found.
    size_t slotOf(const Row& row, size_t hash) const;
    void indexId(qint64 row);
    void rehash(size_t slots);

    quint32 m_sourcesInRow;
    BlockArray<Row> m_rows;
    std::vector<QString> m_sources;
    QHash<QString, quint32> m_sourceIndexes;
    std::vector<SourceRows> m_rowsOfSource;
    /// The sources of the rows past `m_sourcesInRow` sources, by row.
    QHash<qint32, quint32> m_sourcesAside;
    std::vector<QString> m_odd;
    std::vector<qint64> m_widePositions;
    /// Open addressing over the rows' ids: a row number, or -1 for a free slot. At most half full.
    std::vector<qint32> m_idSlots;
    bool m_idsRepeat = false;
};

} // namespace corvane
