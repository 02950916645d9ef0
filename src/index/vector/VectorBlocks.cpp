/*
 * Stores rows in equal heap blocks, so a row is found by dividing its index by the rows per block.
 * Appending reserves room, fills it and only then counts the rows; removing shifts later rows down
 * and frees the blocks left over.
 */
#include "index/vector/VectorBlocks.h"

#include "index/vector/StreamDigest.h"

#include <algorithm>
#include <cstring>

namespace corvane {

// Whole rows only: at dimension 768 a row takes 3072 bytes and a block holds 341. A row larger
// than `blockBytes` gets a block to itself.
VectorBlocks::VectorBlocks(int dimension)
    : m_dimension(std::max(dimension, 1))
    , m_rowsPerBlock(std::max<qint64>(1, blockBytes / (qint64(m_dimension) * qint64(sizeof(float)))))
{ }

float* VectorBlocks::rowAt(qint64 index)
{
    return m_blocks[size_t(index / m_rowsPerBlock)].get() + (index % m_rowsPerBlock) * m_dimension;
}

const float* VectorBlocks::row(qint64 index) const
{
    return m_blocks[size_t(index / m_rowsPerBlock)].get() + (index % m_rowsPerBlock) * m_dimension;
}

void VectorBlocks::ensureRoom(qint64 rows)
{
    // Rounded up: 340 rows held and 3 more, at 341 per block, need 2 blocks.
    const qint64 needed = (m_count + rows + m_rowsPerBlock - 1) / m_rowsPerBlock;
    m_blocks.reserve(size_t(needed));
    while (qint64(m_blocks.size()) < needed) {
        m_blocks.push_back(std::make_unique_for_overwrite<float[]>(size_t(m_rowsPerBlock * m_dimension)));
    }
}

std::vector<std::pair<float*, qint64>> VectorBlocks::reserveTail(qint64 rows)
{
    ensureRoom(rows);
    std::vector<std::pair<float*, qint64>> runs;
    // In that same case the runs are 1 row in the first block and 2 in the second.
    for (qint64 at = m_count; at < m_count + rows;) {
        const qint64 run = std::min(m_count + rows - at, m_rowsPerBlock - at % m_rowsPerBlock);
        runs.emplace_back(rowAt(at), run);
        at += run;
    }
    return runs;
}

void VectorBlocks::commit(qint64 rows)
{
    m_count += rows;
}

void VectorBlocks::append(const float* values, qint64 rows)
{
    for (const auto& [into, run] : reserveTail(rows)) {
        std::memcpy(into, values, size_t(run * rowBytes()));
        values += run * m_dimension;
    }
    commit(rows);
}

void VectorBlocks::remove(const std::vector<qint64>& rows)
{
    if (rows.empty()) {
        return;
    }
    // Each kept run between two removed rows moves down as a whole, split only where a block ends
    // on either side.
    qint64 to = rows.front();
    // Removing rows 2 and 5 of 10 moves 3-4 to 2-3, then 6-9 to 4-7, leaving `to` at 8, the new
    // count.
    for (size_t gap = 0; gap < rows.size(); ++gap) {
        qint64 from = rows[gap] + 1;
        const qint64 end = gap + 1 < rows.size() ? rows[gap + 1] : m_count;
        while (from < end) {
            const qint64 run = std::min(
                { end - from, m_rowsPerBlock - from % m_rowsPerBlock, m_rowsPerBlock - to % m_rowsPerBlock });
            // Source and target can overlap within one block, which memcpy does not allow.
            std::memmove(rowAt(to), rowAt(from), size_t(run * rowBytes()));
            from += run;
            to += run;
        }
    }
    m_count = to;
    releaseUnused();
}

void VectorBlocks::releaseUnused()
{
    // Blocks reserved but not yet committed count as unused too, so pointers from `reserveTail`
    // may dangle after a removal.
    const qint64 used = (m_count + m_rowsPerBlock - 1) / m_rowsPerBlock;
    if (qint64(m_blocks.size()) > used) {
        m_blocks.resize(size_t(used));
    }
}

void VectorBlocks::digestInto(StreamDigest& digest) const
{
    forEachRun(0, [&](const float* first, qint64 rows) { digest.add(first, size_t(rows * rowBytes())); });
}

} // namespace corvane
