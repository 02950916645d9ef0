#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace corvane {

/// Items in order, kept in blocks of a fixed count. Growing takes one more block and never moves
/// what is held: a contiguous array that doubles holds up to three times its items at the moment it
/// moves them, and a chunk store's per-row tables grow with every chunk a run adds, so that moment
/// would be the run's peak.
template<typename T> class BlockArray
{
public:
    /// Small beside a brain's rows, so that a store of a few chunks takes little more than it holds.
    static constexpr size_t blockItems = 1024;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    T& operator[](size_t index) { return m_blocks[index / blockItems][index % blockItems]; }
    const T& operator[](size_t index) const { return m_blocks[index / blockItems][index % blockItems]; }
    T& back() { return (*this)[m_size - 1]; }
    const T& back() const { return (*this)[m_size - 1]; }

    /// Takes the blocks `items` will need, so that appending that many allocates nothing more.
    void reserve(size_t items)
    {
        while (m_blocks.size() * blockItems < items) {
            m_blocks.push_back(std::make_unique<T[]>(blockItems));
        }
    }
    void push_back(T item)
    {
        reserve(m_size + 1);
        (*this)[m_size] = std::move(item);
        ++m_size;
    }
    /// Grows with default items, or drops the items past `items` and the blocks left empty.
    void resize(size_t items)
    {
        reserve(items);
        for (size_t index = items; index < m_size; ++index) {
            (*this)[index] = T();
        }
        m_size = items;
        m_blocks.resize((items + blockItems - 1) / blockItems);
    }

private:
    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
};

} // namespace corvane
