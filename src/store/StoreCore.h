#pragma once

#include "foundation/Result.h"
#include "foundation/Sqlite.h"
#include "store/ObjectStore.h"

#include <QHash>

#include <atomic>
#include <mutex>

namespace corvane::store_detail {

struct StoreCore
{
    QString filePath;
    QString storeName;
    std::chrono::milliseconds busyTimeout { 5000 };
    std::atomic<ObjectStore::State> state { ObjectStore::State::Unavailable };

    bool isLoaded() const
    {
        const ObjectStore::State now = state.load();
        return now == ObjectStore::State::Loaded || now == ObjectStore::State::Rebuilt;
    }

    /// A connection with the store's options; the file must exist.
    Result<sqlite::Database> openConnection() const;

    /// Tells the store's observers, on the store's thread, what a save changed; dropped once the
    /// store is gone.
    void announce(StoreChanges changes);

    /// How many saves, from any context, have changed `entity` since the store was made, plus
    /// its reopenings: equal counts mean rows read before are still what the store holds.
    quint64 changeCount(const QString& entity) const;
    /// Counted at each announced save, before its announcement goes out.
    void countChanges(const QSet<QString>& entities);
    /// A reopened or rebuilt file may hold anything.
    void countReopening() { m_reopenings.fetch_add(1); }

    /// Set by the store while it lives; the store clears it under the lock before it goes, so a
    /// worker that holds the lock can still post to it.
    void setOwner(ObjectStore* store);

private:
    mutable std::mutex m_countLock;
    QHash<QString, quint64> m_changeCounts;
    std::atomic<quint64> m_reopenings { 0 };
    std::mutex m_ownerLock;
    ObjectStore* m_owner = nullptr;
};

} // namespace corvane::store_detail
