#include "foundation/SyncedKeyValueStore.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QTimer>

namespace corvane {

SyncedKeyValueStore::SyncedKeyValueStore(const QString& path, QObject* parent)
    : KeyValueStore(path, parent)
    , m_watcher(new QFileSystemWatcher(this))
    , m_coalesce(new QTimer(this))
{
    load();
    // A replace by rename (how every careful writer saves) ends a watch on the file itself, so
    // the folder is watched as well and the file's watch renewed after each event.
    m_coalesce->setSingleShot(true);
    m_coalesce->setInterval(0);
    connect(m_coalesce, &QTimer::timeout, this, &SyncedKeyValueStore::adoptOutsideChanges);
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
    QDir().mkpath(folder);
    if (!m_watcher->directories().contains(folder)) {
        m_watcher->addPath(folder);
    }
    if (QFileInfo::exists(path()) && !m_watcher->files().contains(path())) {
        m_watcher->addPath(path());
    }
}

void SyncedKeyValueStore::adoptOutsideChanges()
{
    // Our own writes wake the watcher too, and a run asks at each step: a file as we last saw it,
    // still watched, has nothing to adopt.
    if (fileAsLastSeen() && m_watcher->files().contains(path())) {
        return;
    }
    watch();
    const QStringList keys = reloadChangedKeys();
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
    adoptOutsideChanges();
    return lastSaveResult().ok();
}

} // namespace corvane

#include "moc_SyncedKeyValueStore.cpp"
