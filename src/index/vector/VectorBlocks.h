#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace corvane {

class StreamDigest;

/// Rows of `dimension` floats kept in blocks of a fixed size, in row order. Growing takes one more
/// block, never a copy of the rows already held: a contiguous array that doubles holds up to three
/// times its rows at the moment it moves them, and a brain's vectors are most of an indexing run's
/// memory.
class VectorBlocks
{
public:
    /// About this many bytes per block: small beside any brain worth indexing, large enough that
    /// writing or digesting a block costs far more than finding it.
    static constexpr qint64 blockBytes = qint64(1) << 20;

    explicit VectorBlocks(int dimension);

    int dimension() const { return m_dimension; }
    qint64 count() const { return m_count; }
    qint64 rowsPerBlock() const { return m_rowsPerBlock; }
    qint64 rowBytes() const { return qint64(m_dimension) * qint64(sizeof(float)); }

    /// Appends `rows` rows from `values` (row-major). All or none: room for every row is taken
    /// before any is copied, so a failed allocation (std::bad_alloc) leaves the rows as they were.
    void append(const float* values, qint64 rows);
    /// Room for `rows` more rows at the end, returned as the runs to fill in order; `commit` then
    /// counts them. For readers that fill rows straight from a file.
    std::vector<std::pair<float*, qint64>> reserveTail(qint64 rows);
    void commit(qint64 rows);
    /// Removes `rows` (ascending, no repeats, each below `count()`); later rows move down to close
    /// the gaps, and blocks left empty are freed.
    void remove(const std::vector<qint64>& rows);

    const float* row(qint64 index) const;

    /// Calls `visit(const float* first, qint64 rows)` for each contiguous run of rows from `from` to
    /// the end, in row order.
    template<typename Visit> void forEachRun(qint64 from, Visit&& visit) const
    {
        while (from < m_count) {
            const qint64 block = from / m_rowsPerBlock;
            const qint64 offset = from % m_rowsPerBlock;
            const qint64 rows = std::min(m_count - from, m_rowsPerBlock - offset);
            visit(static_cast<const float*>(m_blocks[size_t(block)].get()) + offset * m_dimension, rows);
            from += rows;
        }
    }

    /// Adds every row's bytes, in order, to `digest`.
    void digestInto(StreamDigest& digest) const;

private:
    float* rowAt(qint64 index);
    void ensureRoom(qint64 rows);
    void releaseUnused();

    int m_dimension;
    qint64 m_rowsPerBlock;
    qint64 m_count = 0;
    std::vector<std::unique_ptr<float[]>> m_blocks;
};

} // namespace corvane
