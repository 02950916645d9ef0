#pragma once

#include "foundation/Result.h"
#include "foundation/SettingsValue.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantMap>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace corvane {

/// Typed values under string keys, kept in one JSON file that is rewritten atomically on every
/// change (settings are few and small; a change is on disk when the call returns).
/// The shared part of `UserDefaults` and `SyncedKeyValueStore`.
///
/// Thread safety: every read and write may come from any thread. `changed` is emitted on the
/// thread that made the change, after the change is visible to readers.
class KeyValueStore : public QObject
{
    Q_OBJECT

public:
    ~KeyValueStore() override;

    const QString& path() const { return m_path; }

    /// The stored value, else the registered default, else nothing.
    std::optional<QVariant> value(const QString& key) const;
    /// A typed read telling "absent" from "wrong type"; see `readSetting` for the types.
    template<typename T> ReadResult<T> read(const QString& key) const { return readSetting<T>(value(key)); }

    /// Convenience reads: the value, or `fallback` when it is absent or of another kind.
    bool boolValue(const QString& key, bool fallback = false) const { return read<bool>(key).valueOr(fallback); }
    int intValue(const QString& key, int fallback = 0) const { return read<int>(key).valueOr(fallback); }
    qint64 integerValue(const QString& key, qint64 fallback = 0) const { return read<qint64>(key).valueOr(fallback); }
    double doubleValue(const QString& key, double fallback = 0) const { return read<double>(key).valueOr(fallback); }
    QString stringValue(const QString& key, const QString& fallback = {}) const
    {
        return read<QString>(key).valueOr(fallback);
    }
    QDateTime dateValue(const QString& key) const { return read<QDateTime>(key).valueOr({}); }
    QByteArray dataValue(const QString& key) const { return read<QByteArray>(key).valueOr({}); }
    QVariantList arrayValue(const QString& key) const { return read<QVariantList>(key).valueOr({}); }
    QVariantMap dictionaryValue(const QString& key) const { return read<QVariantMap>(key).valueOr({}); }
    QStringList stringListValue(const QString& key) const { return read<QStringList>(key).valueOr({}); }

    /// True only for values stored under `key`, not for registered defaults.
    bool contains(const QString& key) const;
    /// The keys of stored values.
    QStringList keys() const;

    /// Stores `value` (see `normalizedSetting` for what can be stored) and saves the file.
    /// Returns false, and stores nothing, for a value that cannot be stored. A value equal in
    /// kind and content to the stored one changes nothing and announces nothing.
    bool setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    /// The outcome of the last save; a failed save keeps the values in memory and is retried
    /// with the next change.
    Result<void> lastSaveResult() const;

    /// While one lives, the changes its thread makes are saved together in one write of the file
    /// when the outermost one ends; they are read and announced at once as usual. Several keys
    /// that change for one event then cost the disk (and a GUI thread that makes them) one write.
    /// Changes from other threads save as before, carrying these with them; a second thread's
    /// guard while one is open defers nothing.
    class SaveTogether
    {
    public:
        enum class Write
        {
            /// As the outermost guard ends, on its thread.
            AsItEnds,
            /// On the store's own writer thread, right after the outermost guard ends: for
            /// bookkeeping on the GUI thread that no other reader of the file needs that instant.
            /// `lastSaveResult` and the store's end wait for it.
            OnTheWriter,
        };
        explicit SaveTogether(KeyValueStore& store, Write write = Write::AsItEnds);
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;

    private:
        KeyValueStore& m_store;
        Write m_write;
        bool m_defers = false;
    };

Q_SIGNALS:
    /// A stored value was set, changed or removed.
    void changed(const QString& key);

protected:
    KeyValueStore(QString path, QObject* parent);

    /// Reads the file; a file that cannot be read is moved aside (its name gets
    /// ".corrupt-<UTC time>") and the store starts empty.
    void load();
    void setDefaults(const QVariantMap& defaults);

    /// Reads the file again and adopts what another process wrote; returns the keys whose values
    /// differ from what was held. Our own last write is recognised and ignored; a file still as
    /// this store last read or wrote it is not read at all.
    QStringList reloadChangedKeys();
    /// As `reloadChangedKeys`, or nothing at all while another thread holds the store or one of
    /// our saves is on its way to the disk (asked again a moment later, it finds the file as that
    /// save left it, without reading it).
    std::optional<QStringList> reloadChangedKeysUnlessBusy();
    /// Whether the file is, by its identity, size and times, the one this store last read or
    /// wrote; a missing file, or one never seen, is not.
    bool fileAsLastSeen() const;
    /// As `fileAsLastSeen`, or nothing while another thread holds the store or a save of ours is
    /// on its way to the disk.
    std::optional<bool> fileAsLastSeenUnlessBusy() const;

    /// Lets the writer thread finish what guards asked of it and end. A store whose file's folder
    /// goes with it calls this before the folder goes.
    void finishWrites();

private:
    /// What tells one version of the file from another without reading it: a replace gives a new
    /// inode, an edit in place new times or a new size.
    struct FileStamp
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        qint64 changedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    std::optional<FileStamp> stampOfFile() const;
    bool fileAsLastSeenLocked() const;
    QStringList reloadChangedKeysLocked();
    /// Writes the values as they are now. `lock` holds `m_mutex` on the way in and out, but not
    /// while the file goes to the disk: a reader on the GUI thread never waits for a flush.
    Result<void> saveLocked(std::unique_lock<std::mutex>& lock);
    /// Saves the change of `key` now, unless the calling thread holds a `SaveTogether`.
    void saveOrDeferLocked(const QString& key, std::unique_lock<std::mutex>& lock);
    void moveAsideLocked(const QString& reason);

    const QString m_path;
    mutable std::mutex m_mutex;
    /// Taken by one save at a time, before `m_mutex` and never while holding it, so that files
    /// land in the order their contents were taken.
    std::mutex m_diskMutex;
    /// Numbers the contents taken for saving; the last one on disk. A save whose contents a later
    /// one has already written over writes nothing.
    quint64 m_takenSerial = 0;
    quint64 m_landedSerial = 0;
    /// Counts changes; for each key changed since the file last took it, the count of its latest
    /// change. Those values are newer than the file, whatever a reload reads from it meanwhile.
    quint64 m_changeCount = 0;
    QHash<QString, quint64> m_unsaved;
    QVariantMap m_values;
    QVariantMap m_defaults;
    QByteArray m_lastWritten;
    /// The contents of the saves on their way to the disk. Once a save's rename lands, the watcher
    /// may look before the save has noted it: a file holding one of these is our own.
    std::vector<QByteArray> m_writing;
    /// The file as it was when its content was `m_lastWritten`; none when that is not known.
    std::optional<FileStamp> m_lastSeen;
    Result<void> m_lastSave;
    std::thread::id m_deferringThread;
    int m_deferDepth = 0;
    /// Changed under a `SaveTogether` and not yet written.
    QSet<QString> m_heldKeys;
    /// The store's writer thread, started by the first `Write::OnTheWriter` guard: writes what
    /// such guards held back, under the same lock as every other save, so files land in order.
    void writeForGuards();
    std::thread m_writer;
    mutable std::condition_variable m_writerWakes;
    bool m_writeAsked = false;
    /// The writer is saving what it was asked for, outside the lock.
    bool m_writerSaving = false;
    bool m_ending = false;
};

} // namespace corvane
