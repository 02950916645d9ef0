#include "index/document/ChunkStoreCache.h"

#include <QFile>

#include <sys/stat.h>

#include <atomic>
#include <list>
#include <mutex>
#include <optional>

namespace corvane::chunkStoreCache {

namespace {

struct FileVersion
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0;
    bool operator==(const FileVersion&) const = default;
};

std::optional<FileVersion> versionOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return FileVersion { info.st_dev, info.st_ino, info.st_size,
        qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec };
}

struct Entry
{
    QString path;
    FileVersion version;
    std::shared_ptr<const DocumentManager> store;
};

std::mutex cacheMutex;
std::list<Entry> entries;
std::atomic<qint64> loads { 0 };

} // namespace

std::shared_ptr<const DocumentManager> load(const QString& path)
{
    const std::optional<FileVersion> before = versionOf(path);
    if (before) {
        std::lock_guard lock(cacheMutex);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->path == path && it->version == *before) {
                entries.splice(entries.begin(), entries, it);
                return entries.front().store;
            }
        }
    }
    auto store = std::make_shared<const DocumentManager>(path);
    ++loads;
    // Kept only when the file did not change while it was read: otherwise the version would name
    // bytes the store does not hold.
    const std::optional<FileVersion> after = versionOf(path);
    if (before && after && *before == *after && store->loadState() == DocumentManager::LoadState::Loaded) {
        std::lock_guard lock(cacheMutex);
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
