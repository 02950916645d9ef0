/*
 * Looks a store up by path and file version in a list guarded by a mutex; on a miss it parses the
 * file with the mutex released, then puts the result at the front of the list.
 */
#include "index/document/ChunkStoreCache.h"

#include "index/document/FileVersion.h"

#include <atomic>
#include <list>
#include <mutex>
#include <optional>

namespace corvane::chunkStoreCache {

namespace {

struct Entry
{
    QString path;
    FileVersion version;
    std::shared_ptr<const DocumentManager> store;
};

std::mutex cacheMutex;
// Most recently used first, with at most one entry for a path; touched only under `cacheMutex`.
std::list<Entry> entries;
std::atomic<qint64> loads { 0 };

} // namespace

std::shared_ptr<const DocumentManager> load(const QString& path)
{
    const std::optional<FileVersion> before = FileVersion::of(path);
    if (before) {
        std::lock_guard lock(cacheMutex);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->path == path && it->version == *before) {
                entries.splice(entries.begin(), entries, it);
                return entries.front().store;
            }
        }
    }
    // Two threads that miss on the same path at once both parse it, and `loads` then rises by two.
    auto store = std::make_shared<const DocumentManager>(path);
    ++loads;
    // Kept only when the file did not change while it was read: otherwise the version would name
    // bytes the store does not hold.
    const std::optional<FileVersion> after = FileVersion::of(path);
    if (before && after && *before == *after && store->loadState() == DocumentManager::LoadState::Loaded) {
        std::lock_guard lock(cacheMutex);
        // Removes the path's older version, or the entry another thread added during this parse.
        entries.remove_if([&](const Entry& entry) { return entry.path == path; });
        entries.push_front(Entry { path, *after, store });
        while (entries.size() > size_t(capacity)) {
            entries.pop_back();
        }
    }
    return store;
}

qint64 fileLoads()
{
    return loads.load();
}

} // namespace corvane::chunkStoreCache
