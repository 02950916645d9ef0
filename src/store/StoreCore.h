#pragma once

#include "foundation/Result.h"
#include "foundation/Sqlite.h"
#include "store/ObjectStore.h"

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

    /// Set by the store while it lives; the store clears it under the lock before it goes, so a
    /// worker that holds the lock can still post to it.
    void setOwner(ObjectStore* store);

private:
    std::mutex m_ownerLock;
    ObjectStore* m_owner = nullptr;
};

} // namespace corvane::store_detail
