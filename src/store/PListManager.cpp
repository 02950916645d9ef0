/*
 * Keeps a list of per-file entries inside an in-memory dictionary and mirrors that dictionary to
 * one file. Changes work on a copy of the list, which is put back under its key before the whole
 * dictionary is written. Buffering changes memory only, so a flush must follow for it to reach the
 * disk.
 */
#include "store/PListManager.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/SettingsValue.h"
#include "foundation/UsageLog.h"

#include <QDir>
#include <QStandardPaths>

namespace corvane {

namespace {
const QString plistModificationsKey = QStringLiteral("FileModifications");
const QString plistFileNameKey = QStringLiteral("fileName");
// The list holds a few entries per indexed file; anything far larger is not ours.
constexpr qint64 plistMaxBytes = 256 * 1024 * 1024;

// Only a value stored as a string counts; a number under the key is not converted and gives
// nullopt.
std::optional<QString> plistItemName(const QVariantMap& item)
{
    auto it = item.constFind(plistFileNameKey);
    if (it == item.constEnd() || it->typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return it->toString();
}

// Linear search that returns -1 when nothing matches. An entry without a text name yields nullopt,
// which equals no name, so it is passed over.
qsizetype plistFirstIndexOf(const QVariantList& entries, const QString& name)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (plistItemName(entries[i].toMap()) == name) {
            return i;
        }
    }
    return -1;
}
} // namespace

PListManager::PListManager(QString folder)
    : m_filePath(QDir(folder).filePath(fileName))
{ }

// Qt builds this path from the organization and application names, so those must be set before the
// default folder is asked for.
QString PListManager::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Result<void> PListManager::failed(const AppError& error)
{
    trackLog(QStringLiteral("PListError"), { { QStringLiteral("info"), error.message() } });
    return error;
}

Result<void> PListManager::read()
{
    print(LoggedPath(m_filePath));
    auto bytes = readFile(m_filePath, plistMaxBytes);
    if (!bytes) {
        print(bytes.error().message());
        return failed(bytes.error());
    }
    auto root = decodeSettings(*bytes);
    // This counts as success, and no "PListError" is reported for it.
    if (!root) {
        // Settings decoding only accepts an object root; anything else is "not a dictionary".
        print(QStringLiteral("No dict****"));
        return {};
    }
    // Replaces the whole dictionary, so entries buffered but not yet flushed are dropped.
    plistDictionary = *root;
    return {};
}

// All or nothing: a single entry that is not a map makes the whole list read as empty, so callers
// can treat each element as a map.
QVariantList PListManager::currentEntries() const
{
    const QVariant value = plistDictionary.value(plistModificationsKey);
    if (value.typeId() != QMetaType::QVariantList) {
        return {};
    }
    const QVariantList list = value.toList();
    for (const QVariant& entry : list) {
        if (entry.typeId() != QMetaType::QVariantMap) {
            return {};
        }
    }
    return list;
}

void PListManager::buffer(const QList<QVariantMap>& items)
{
    print(QStringLiteral("Update modifications"));
    QVariantList entries = currentEntries();
    for (const QVariantMap& item : items) {
        const auto name = plistItemName(item);
        if (!name) {
            continue;
        }
        // The search covers entries appended earlier in the same call. With items a, b, a, the
        // third replaces the first, leaving a (newest) and b.
        const qsizetype index = plistFirstIndexOf(entries, *name);
        if (index >= 0) {
            print(QStringLiteral("Updating mdate"));
            entries[index] = item;
        } else {
            entries.append(item);
        }
    }
    plistDictionary.insert(plistModificationsKey, entries);
}

// If the write fails, the merged entries stay in memory and a later flush writes them.
Result<void> PListManager::update(const QList<QVariantMap>& items)
{
    buffer(items);
    return flush();
}

Result<void> PListManager::remove(const QList<QVariantMap>& items)
{
    print(QStringLiteral("remove modifications"));
    QVariantList entries = currentEntries();
    for (const QVariantMap& item : items) {
        if (const auto name = plistItemName(item)) {
            const qsizetype index = plistFirstIndexOf(entries, *name);
            if (index >= 0) {
                // Takes out one entry per item: with entries a, b, a, removing a once leaves b, a.
                entries.removeAt(index);
            }
        }
    }
    // Runs even when nothing matched, so the key exists and the file is written after every call.
    plistDictionary.insert(plistModificationsKey, entries);
    return flush();
}

Result<void> PListManager::flush()
{
    if (auto written = writeFileAtomically(m_filePath, encodeSettings(plistDictionary)); !written) {
        return failed(written.error());
    }
    return {};
}

} // namespace corvane
