/*
 * Keeps the adds under way in a JSON file that is read afresh on each call, with no copy held in
 * memory. begin and end read the list, change it and store the result while holding the mutex, so
 * threads sharing one object cannot lose each other's changes. read and write take no lock
 * themselves and rely on their callers for it; the mutex is not recursive, so neither may call a
 * public method that locks.
 */
#include "brain/InterruptedAdds.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"

#include <QDir>
#include <QFile>

namespace corvane {

namespace {

// A few thousand chosen folders and files at most; anything larger is not a record of this program.
constexpr qint64 largestRecord = qint64(16) << 20;

} // namespace

InterruptedAdds::InterruptedAdds(const QString& folder)
    : m_path(QDir(folder).filePath(fileName))
{ }

Result<QUuid> InterruptedAdds::begin(const QUuid& brain, const QString& brainName, const QStringList& paths)
{
    std::lock_guard lock(m_mutex);
    QList<Add> adds = read();
    Add add { QUuid::createUuid(), brain, brainName, paths };
    adds.append(add);
    // The id is handed out only once the list is written; after a failed write the caller gets the
    // error and has no id to end.
    if (Result<void> written = write(adds); !written) {
        return written.error();
    }
    return add.id;
}

Result<void> InterruptedAdds::end(const QUuid& id)
{
    std::lock_guard lock(m_mutex);
    QList<Add> adds = read();
    // Nothing removed means nothing to store, so an unknown id succeeds without writing.
    if (adds.removeIf([&id](const Add& add) { return add.id == id; }) == 0) {
        return {};
    }
    // Ending the last add removes the file rather than leaving an empty array; a file already gone
    // counts as success.
    if (adds.isEmpty()) {
        if (QFile::exists(m_path) && !QFile::remove(m_path)) {
            return AppError(fileErrorDomain, int(FileError::WriteFailed),
                QStringLiteral("The record of the adds under way could not be removed."));
        }
        return {};
    }
    return write(adds);
}

QList<InterruptedAdds::Add> InterruptedAdds::list() const
{
    std::lock_guard lock(m_mutex);
    return read();
}

QList<InterruptedAdds::Add> InterruptedAdds::read() const
{
    Result<QByteArray> bytes = readFile(m_path, largestRecord);
    if (!bytes) {
        // A missing file is the normal state with no add under way, so it passes silently. Other
        // failures, such as a file over the size limit, are logged, and they too give an empty
        // list.
        if (!(bytes.error().domain() == fileErrorDomain && bytes.error().code() == int(FileError::NotFound))) {
            print("The record of interrupted adds could not be read: ", bytes.error());
        }
        return {};
    }
    Result<Json> json = parseJson(*bytes);
    if (!json || !json->is_array()) {
        print("The record of interrupted adds is damaged; it is set aside");
        return {};
    }
    QList<Add> adds;
    for (const Json& entry : *json) {
        // The type checks come before the conversions below, which would throw on a value of
        // another type. A bad entry is skipped and the others are still read; brainName is not
        // required.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string() || !entry.contains("brain")
            || !entry["brain"].is_string() || !entry.contains("paths") || !entry["paths"].is_array()) {
            continue;
        }
        Add add;
        add.id = QUuid::fromString(fromStd(entry["id"].get<std::string>()));
        add.brain = QUuid::fromString(fromStd(entry["brain"].get<std::string>()));
        if (entry.contains("brainName") && entry["brainName"].is_string()) {
            add.brainName = fromStd(entry["brainName"].get<std::string>());
        }
        for (const Json& path : entry["paths"]) {
            if (path.is_string()) {
                add.paths.append(fromStd(path.get<std::string>()));
            }
        }
        // Text that is no valid UUID parses to a null id and is dropped here, as is an entry left
        // without paths. Non-string paths were skipped above, so ["a", 5] is kept with "a" alone.
        if (!add.id.isNull() && !add.brain.isNull() && !add.paths.isEmpty()) {
            adds.append(add);
        }
    }
    return adds;
}

// Replaces the whole file with the given list. Array order is list order, and since begin appends,
// the oldest add stays first.
Result<void> InterruptedAdds::write(const QList<Add>& adds) const
{
    Json json = Json::array();
    for (const Add& add : adds) {
        Json entry = Json::object();
        entry["id"] = toStd(add.id.toString(QUuid::WithoutBraces));
        entry["brain"] = toStd(add.brain.toString(QUuid::WithoutBraces));
        entry["brainName"] = toStd(add.brainName);
        Json paths = Json::array();
        for (const QString& path : add.paths) {
            paths.push_back(toStd(path));
        }
        entry["paths"] = std::move(paths);
        json.push_back(std::move(entry));
    }
    // The paths the user chose are theirs alone to read.
    return writeFileAtomically(m_path, writeJson(json), privateFilePermissions);
}

} // namespace corvane
