#include "foundation/KeyValueStore.h"

#include <algorithm>

#include "foundation/BoolReadRules.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

namespace corvane {

namespace key_value_detail {

// Settings are small; anything near this is not a settings file.
constexpr qint64 maxFileSize = 32 * 1024 * 1024;

// Compares two snapshots key by key, counting kinds (1 and 1.0 differ).
QStringList differingKeys(const QVariantMap& before, const QVariantMap& after)
{
    QStringList keys;
    for (auto it = before.begin(); it != before.end(); ++it) {
        auto other = after.constFind(it.key());
        if (other == after.constEnd() || !sameSetting(it.value(), other.value())) {
            keys.append(it.key());
        }
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key())) {
            keys.append(it.key());
        }
    }
    keys.sort();
    return keys;
}

} // namespace key_value_detail

KeyValueStore::KeyValueStore(QString path, QObject* parent)
    : QObject(parent)
    , m_path(std::move(path))
{ }

KeyValueStore::~KeyValueStore()
{
    finishWrites();
}

void KeyValueStore::finishWrites()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_writerWakes.notify_all();
    if (m_writer.joinable()) {
        m_writer.join();
    }
}

void KeyValueStore::writeForGuards()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_writerWakes.wait(lock, [this] { return m_writeAsked || m_ending; });
        if (m_writeAsked) {
            // Whatever is held now goes in one write; a save in between (another thread's change,
            // a guard that wrote as it ended) has taken it along already and leaves nothing.
            m_writeAsked = false;
            if (m_deferDepth == 0 && !m_heldKeys.isEmpty()) {
                // Whoever asks for the outcome meanwhile waits for this write, not only for its start.
                m_writerSaving = true;
                m_lastSave = saveLocked(lock);
                m_writerSaving = false;
            }
            m_writerWakes.notify_all();
            continue;
        }
        return;
    }
}

std::optional<KeyValueStore::FileStamp> KeyValueStore::stampOfFile() const
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileStamp { quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
        qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
        qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec };
}

bool KeyValueStore::fileAsLastSeen() const
{
    std::lock_guard lock(m_mutex);
    return fileAsLastSeenLocked();
}

std::optional<bool> KeyValueStore::fileAsLastSeenUnlessBusy() const
{
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock() || !m_writing.empty()) {
        return std::nullopt;
    }
    return fileAsLastSeenLocked();
}

bool KeyValueStore::fileAsLastSeenLocked() const
{
    const std::optional<FileStamp> now = stampOfFile();
    return now && now == m_lastSeen;
}

void KeyValueStore::load()
{
    std::lock_guard lock(m_mutex);
    const std::optional<FileStamp> before = stampOfFile();
    auto bytes = readFile(m_path, key_value_detail::maxFileSize);
    if (!bytes) {
        if (bytes.error().code() != static_cast<int>(FileError::NotFound)) {
            moveAsideLocked(bytes.error().message());
        }
        return;
    }
    auto values = decodeSettings(*bytes);
    if (!values) {
        moveAsideLocked(values.error().message());
        return;
    }
    m_values = std::move(*values);
    m_lastWritten = std::move(*bytes);
    // A file changed while it was read may hold more than what was read: it is read again next time.
    m_lastSeen = before && before == stampOfFile() ? before : std::nullopt;
}

void KeyValueStore::moveAsideLocked(const QString& reason)
{
    // Kept rather than overwritten: the user may want what was in it, and we may want to learn
    // how it broke.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n) {
        aside = m_path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
    }
    m_lastSeen.reset();
    const bool moved = QFile::rename(m_path, aside);
    print("Settings file unreadable, starting empty", reason, moved ? "kept aside" : "could not be moved aside");
}

void KeyValueStore::setDefaults(const QVariantMap& defaults)
{
    QVariantMap normalized;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (auto value = normalizedSetting(it.value())) {
            normalized.insert(it.key(), *value);
        } else {
            print("Default setting of an unsupported type ignored", it.key());
        }
    }
    std::lock_guard lock(m_mutex);
    m_defaults.insert(normalized);
}

std::optional<QVariant> KeyValueStore::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_values.constFind(key); it != m_values.constEnd()) {
        return *it;
    }
    if (auto it = m_defaults.constFind(key); it != m_defaults.constEnd()) {
        return *it;
    }
    return std::nullopt;
}

bool KeyValueStore::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QStringList KeyValueStore::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_values.keys();
}

bool KeyValueStore::setValue(const QString& key, const QVariant& value)
{
    auto normalized = normalizedSetting(value);
    if (!normalized) {
        print("Setting of an unsupported type refused", key, value.metaType().name());
        return false;
    }
    {
        std::unique_lock lock(m_mutex);
        auto it = m_values.constFind(key);
        if (it != m_values.constEnd() && sameSetting(*it, *normalized)) {
            return true;
        }
        m_values.insert(key, *normalized);
        saveOrDeferLocked(key, lock);
    }
    Q_EMIT changed(key);
    return true;
}

void KeyValueStore::remove(const QString& key)
{
    {
        std::unique_lock lock(m_mutex);
        if (m_values.remove(key) == 0) {
            return;
        }
        saveOrDeferLocked(key, lock);
    }
    Q_EMIT changed(key);
}

Result<void> KeyValueStore::lastSaveResult() const
{
    std::unique_lock lock(m_mutex);
    m_writerWakes.wait(lock, [this] { return !m_writeAsked && !m_writerSaving; });
    return m_lastSave;
}

void KeyValueStore::saveOrDeferLocked(const QString& key, std::unique_lock<std::mutex>& lock)
{
    m_unsaved.insert(key, ++m_changeCount);
    if (m_deferDepth > 0 && m_deferringThread == std::this_thread::get_id()) {
        m_heldKeys.insert(key);
        return;
    }
    m_lastSave = saveLocked(lock);
}

KeyValueStore::SaveTogether::SaveTogether(KeyValueStore& store, Write write)
    : m_store(store)
    , m_write(write)
{
    std::lock_guard lock(m_store.m_mutex);
    if (m_store.m_deferDepth == 0) {
        m_store.m_deferringThread = std::this_thread::get_id();
    } else if (m_store.m_deferringThread != std::this_thread::get_id()) {
        return;
    }
    ++m_store.m_deferDepth;
    m_defers = true;
}

KeyValueStore::SaveTogether::~SaveTogether()
{
    if (!m_defers) {
        return;
    }
    std::unique_lock lock(m_store.m_mutex);
    if (--m_store.m_deferDepth > 0 || m_store.m_heldKeys.isEmpty()) {
        return;
    }
    if (m_write == Write::AsItEnds || m_store.m_ending) {
        m_store.m_lastSave = m_store.saveLocked(lock);
        return;
    }
    m_store.m_writeAsked = true;
    if (!m_store.m_writer.joinable()) {
        m_store.m_writer = std::thread([store = &m_store] { store->writeForGuards(); });
    }
    m_store.m_writerWakes.notify_all();
}

Result<void> KeyValueStore::saveLocked(std::unique_lock<std::mutex>& lock)
{
    // Whatever was held back goes with this write.
    m_heldKeys.clear();
    QByteArray bytes = encodeSettings(m_values);
    const quint64 serial = ++m_takenSerial;
    const quint64 carries = m_changeCount;
    m_writing.push_back(bytes);
    const auto landed = [this, &bytes] {
        if (auto it = std::find(m_writing.begin(), m_writing.end(), bytes); it != m_writing.end()) {
            m_writing.erase(it);
        }
    };
    // The flush of a busy disk takes seconds: readers, and the GUI thread above all, must not
    // wait for it. The disk lock keeps the files in the order their contents were taken.
    lock.unlock();
    std::unique_lock disk(m_diskMutex);
    if (m_landedSerial > serial) {
        // A later save, taken after this one, is on disk already with these changes in it.
        disk.unlock();
        lock.lock();
        landed();
        return m_lastSave;
    }
    Result<void> saved = writeFileAtomically(m_path, bytes, privateFilePermissions);
    // Another process replacing the file between our rename and this look would pass for us
    // only with the very same size; such a race loses one of the two writes either way.
    const std::optional<FileStamp> written = saved ? stampOfFile() : std::nullopt;
    lock.lock();
    landed();
    m_landedSerial = serial;
    if (saved) {
        m_lastSeen = written && written->size == bytes.size() ? written : std::nullopt;
        m_lastWritten = std::move(bytes);
        for (auto it = m_unsaved.begin(); it != m_unsaved.end();) {
            it = it.value() <= carries ? m_unsaved.erase(it) : std::next(it);
        }
    } else {
        print("Settings not saved", saved.error());
    }
    return saved;
}

QStringList KeyValueStore::reloadChangedKeys()
{
    std::lock_guard lock(m_mutex);
    return reloadChangedKeysLocked();
}

std::optional<QStringList> KeyValueStore::reloadChangedKeysUnlessBusy()
{
    std::unique_lock lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock() || !m_writing.empty()) {
        return std::nullopt;
    }
    return reloadChangedKeysLocked();
}

QStringList KeyValueStore::reloadChangedKeysLocked()
{
    // Asked at each step of a run and after each of our own writes: a file nobody touched since is
    // not read again.
    const std::optional<FileStamp> before = stampOfFile();
    if (before && before == m_lastSeen) {
        return {};
    }
    auto bytes = readFile(m_path, key_value_detail::maxFileSize);
    const std::optional<FileStamp> read = before && before == stampOfFile() ? before : std::nullopt;
    QVariantMap incoming;
    if (bytes) {
        if (*bytes == m_lastWritten) {
            m_lastSeen = read;
            return {};
        }
        if (std::find(m_writing.begin(), m_writing.end(), *bytes) != m_writing.end()) {
            // Ours, landed a moment before its save notes it: that save records the file.
            return {};
        }
        auto values = decodeSettings(*bytes);
        if (!values) {
            // Ours are kept and will be written over it with the next change.
            moveAsideLocked(values.error().message());
            m_lastWritten.clear();
            return {};
        }
        incoming = std::move(*values);
    } else if (bytes.error().code() != static_cast<int>(FileError::NotFound)) {
        print("Settings file unreadable, keeping the values held", bytes.error());
        return {};
    }
    // Changes held back by a `SaveTogether`, or on their way to the disk, are newer than the file:
    // they stay, and go over it with the other process's values when they are written.
    for (auto change = m_unsaved.cbegin(); change != m_unsaved.cend(); ++change) {
        const QString& held = change.key();
        if (auto ours = m_values.constFind(held); ours != m_values.constEnd()) {
            incoming.insert(held, *ours);
        } else {
            incoming.remove(held);
        }
    }
    const QStringList keys = key_value_detail::differingKeys(m_values, incoming);
    m_values = std::move(incoming);
    m_lastWritten = bytes ? *bytes : QByteArray();
    m_lastSeen = bytes ? read : std::nullopt;
    return keys;
}

bool plainBoolValue(const KeyValueStore& store, const QString& key)
{
    const std::optional<QVariant> stored = store.value(key);
    if (!stored) {
        return false;
    }
    switch (stored->typeId()) {
    case QMetaType::Bool:
        return stored->toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return stored->toDouble() != 0;
    case QMetaType::QString: {
        const QString text = stored->toString().trimmed();
        static const QStringList yes { QStringLiteral("yes"), QStringLiteral("true"), QStringLiteral("y"),
            QStringLiteral("t") };
        if (yes.contains(text, Qt::CaseInsensitive)) {
            return true;
        }
        bool number = false;
        const qlonglong parsed = text.toLongLong(&number);
        return number && parsed != 0;
    }
    default:
        return false;
    }
}

} // namespace corvane

#include "moc_KeyValueStore.cpp"
