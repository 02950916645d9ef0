/*
 * Looks up and stores row ids under one mutex, with one entry per store that counts only while its
 * stamp and generation both match the key. A caller can run find, read the ids left unset, then
 * pass the rows to keep.
 */
#include "index/fulltext/KeptRowIds.h"

namespace corvane {

qsizetype KeptRowIds::find(const Key& key, const std::vector<qint64>& rows, std::vector<std::optional<QString>>& ids)
{
    const QMutexLocker locked(&m_lock);
    const auto store = m_stores.constFind(key.store);
    if (store == m_stores.cend() || store->stamp != key.stamp || store->generation != key.generation) {
        return 0;
    }
    qsizetype found = 0;
    for (size_t i = 0; i < rows.size() && i < ids.size(); ++i) {
        const auto id = store->ids.constFind(rows[i]);
        if (id != store->ids.cend()) {
            ids[i] = *id;
            ++found;
        }
    }
    return found;
}

void KeptRowIds::keep(const Key& key, const std::vector<qint64>& rows, const std::vector<std::optional<QString>>& ids)
{
    const QMutexLocker locked(&m_lock);
    // A seventeenth store empties the whole map; a store already present never triggers this.
    if (!m_stores.contains(key.store) && m_stores.size() >= stores) {
        m_stores.clear();
    }
    Store& store = m_stores[key.store];
    if (store.stamp != key.stamp || store.generation != key.generation) {
        store = Store { key.stamp, key.generation, {} };
    }
    // A full store takes no more rows until its state changes or the map is cleared.
    for (size_t i = 0; i < rows.size() && i < ids.size() && store.ids.size() < rowsPerStore; ++i) {
        if (ids[i]) {
            store.ids.insert(rows[i], *ids[i]);
        }
    }
}

void KeptRowIds::clear()
{
    const QMutexLocker locked(&m_lock);
    m_stores.clear();
}

} // namespace corvane
