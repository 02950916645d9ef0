#pragma once

#include "foundation/KeyValueStore.h"

class QFileSystemWatcher;
class QTimer;

namespace corvane {

/// The values that follow the user between machines (per-feature model choices, the user's
/// unique key, run-once flags). Here the store is one local JSON file that other processes may
/// change too; see `KeyValueStore` for reads, writes and thread safety.
///
/// The file is watched: when another process changes it, the store adopts the file's values
/// and announces the keys that differ. Lives on the thread that creates it (the watcher does).
class SyncedKeyValueStore : public KeyValueStore
{
    Q_OBJECT

public:
    explicit SyncedKeyValueStore(const QString& path = defaultPath(), QObject* parent = nullptr);
    ~SyncedKeyValueStore() override;

    /// "synced-values.json" in the application's data folder.
    static QString defaultPath();

    /// Adopts outside changes now rather than when the watcher reports them; returns whether the
    /// last save succeeded.
    bool synchronize();

Q_SIGNALS:
    /// Keys whose values another process set, changed or removed (each is also announced with
    /// `changed`).
    void externalChange(const QStringList& keys);

private:
    void watch();
    /// `wait`: for a save on another thread to land; without it, a store held by one is looked
    /// at again shortly instead.
    void adoptOutsideChanges(bool wait);

    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_coalesce = nullptr;
    QTimer* m_retry = nullptr;
};

} // namespace corvane
