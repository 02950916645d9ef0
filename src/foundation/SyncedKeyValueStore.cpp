#include "foundation/SyncedKeyValueStore.h"

#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>

namespace corvane {

namespace {

// Short beside a save on a flushing disk, long beside the look itself.
constexpr std::chrono::milliseconds retryInterval(10);

} // namespace

SyncedKeyValueStore::SyncedKeyValueStore(const QString& path, QObject* parent)
    : KeyValueStore(path, parent)
    , m_watcher(new QFileSystemWatcher(this))
    , m_coalesce(new QTimer(this))
    , m_retry(new QTimer(this))
{
    load();
    // A replace by rename (how every careful writer saves) ends a watch on the file itself, so
    // the folder is watched as well and the file's watch renewed after each event.
    m_coalesce->setSingleShot(true);
    m_coalesce->setInterval(0);
    // The watcher wakes the GUI thread, which must not sit behind another thread's save while the
    // disk flushes: while another thread holds the store, the look is tried again shortly.
    const auto look = [this] {
        adoptOutsideChanges(false);
    };
    connect(m_coalesce, &QTimer::timeout, this, look);
    m_retry->setSingleShot(true);
    m_retry->setInterval(retryInterval);
    connect(m_retry, &QTimer::timeout, this, look);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, m_coalesce, qOverload<>(&QTimer::start));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_coalesce, qOverload<>(&QTimer::start));
    watch();
}

SyncedKeyValueStore::~SyncedKeyValueStore() = default;

QString SyncedKeyValueStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/synced-values.json");
}

void SyncedKeyValueStore::watch()
{
    const QString folder = QFileInfo(path()).absolutePath();
    makePrivateFolder(folder);
    if (!m_watcher->directories().contains(folder)) {
        m_watcher->addPath(folder);
    }
    if (QFileInfo::exists(path()) && !m_watcher->files().contains(path())) {
        m_watcher->addPath(path());
    }
}

void SyncedKeyValueStore::adoptOutsideChanges(bool wait)
{
    // Our own writes wake the watcher too, and a run asks at each step: a file as we last saw it,
    // still watched, has nothing to adopt.
    const std::optional<bool> asLastSeen = wait ? std::optional(fileAsLastSeen()) : fileAsLastSeenUnlessBusy();
    if (!asLastSeen) {
        m_retry->start();
        return;
    }
    if (*asLastSeen && m_watcher->files().contains(path())) {
        return;
    }
    watch();
    const std::optional<QStringList> reloaded
        = wait ? std::optional(reloadChangedKeys()) : reloadChangedKeysUnlessBusy();
    if (!reloaded) {
        m_retry->start();
        return;
    }
    const QStringList& keys = *reloaded;
    if (keys.isEmpty()) {
        return;
    }
    QPointer<SyncedKeyValueStore> self(this);
    for (const QString& key : keys) {
        Q_EMIT changed(key);
        if (!self) {
            return;
        }
    }
    Q_EMIT externalChange(keys);
}

bool SyncedKeyValueStore::synchronize()
{
    adoptOutsideChanges(true);
    return lastSaveResult().ok();
}

} // namespace corvane

#include "moc_SyncedKeyValueStore.cpp"
