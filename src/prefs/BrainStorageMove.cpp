#include "prefs/BrainStorageMove.h"

#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace corvane::brainStorage {

namespace brain_storage_detail {

AppError fileError(const QString& what)
{
    return AppError(brainStorageErrorDomain, int(BrainStorageError::fileSystem), what);
}

QDir::Filters everything()
{
    return QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}

// Relative path → size of every file below `root` (the root itself when it is a file).
std::optional<QMap<QString, qint64>> fileSizes(const QString& root)
{
    QMap<QString, qint64> sizes;
    const QFileInfo info(root);
    if (!info.exists() && !info.isSymLink()) {
        return std::nullopt;
    }
    if (!info.isDir() || info.isSymLink()) {
        sizes.insert(QString(), info.size());
        return sizes;
    }
    QDirIterator it(root, everything(), QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        sizes.insert(base.relativeFilePath(entry.filePath()), entry.isDir() && !entry.isSymLink() ? -1 : entry.size());
    }
    return sizes;
}

bool removeAll(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        return QDir(path).removeRecursively();
    }
    return QFile::remove(path);
}

bool copyAll(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isSymLink()) {
        return QFile::link(info.symLinkTarget(), to);
    }
    if (!info.isDir()) {
        return QFile::copy(from, to);
    }
    if (!makePrivateFolder(to)) {
        return false;
    }
    const QStringList names = QDir(from).entryList(everything(), QDir::Name);
    for (const QString& name : names) {
        if (!copyAll(QDir(from).filePath(name), QDir(to).filePath(name))) {
            return false;
        }
    }
    return true;
}

bool taken(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString asideName(const QDir& folder, const QString& name)
{
    for (int n = 1;; ++n) {
        const QString candidate = name + QStringLiteral(" (kept %1)").arg(n);
        if (!taken(folder.filePath(candidate))) {
            return candidate;
        }
    }
}

// An entry already called "<name>.moving" may be the user's own (or a brain of that name): it is
// never reused or deleted, the copy takes the next free name instead.
QString partialPath(const QString& to)
{
    QString candidate = to + QStringLiteral(".moving");
    for (int n = 2; taken(candidate); ++n) {
        candidate = to + QStringLiteral(".moving %1").arg(n);
    }
    return candidate;
}

// Puts the entries that moved back where they came from, newest first, then gives the set-aside
// entries their names again. What cannot go back stays listed in the report.
void putBack(const QDir& source, const QDir& destination, const EntryMove& move, BrainStorageMoveReport& report)
{
    QStringList stillMoved;
    for (qsizetype i = report.moved.size() - 1; i >= 0; --i) {
        const QString& name = report.moved.at(i);
        const QString home = source.filePath(name);
        if (taken(home) || !move(destination.filePath(name), home)) {
            stillMoved.prepend(name);
        }
    }
    report.moved = stillMoved;
    QList<std::pair<QString, QString>> stillAside;
    for (const std::pair<QString, QString>& entry : std::as_const(report.setAside)) {
        const QString original = destination.filePath(entry.first);
        if (taken(original) || !QDir().rename(destination.filePath(entry.second), original)) {
            stillAside.append(entry);
        }
    }
    report.setAside = stillAside;
    if (!report.moved.isEmpty() || !report.setAside.isEmpty()) {
        print("Brain storage: entries of a failed move could not all be put back: ", report.moved.size(), " moved, ",
            report.setAside.size(), " set aside");
    }
}

} // namespace brain_storage_detail

Result<void> copyThenRemove(const QString& from, const QString& to)
{
    using namespace brain_storage_detail;
    const std::optional<QMap<QString, qint64>> before = fileSizes(from);
    if (!before) {
        return fileError(QStringLiteral("An entry to move has gone."));
    }
    // Copied under a temporary name first, so a half copy never stands under the real name.
    const QString partial = partialPath(to);
    if (!copyAll(from, partial)) {
        removeAll(partial);
        return fileError(QStringLiteral("An entry could not be copied to the new place."));
    }
    if (fileSizes(partial) != before) {
        removeAll(partial);
        return fileError(QStringLiteral("A copied entry does not match its original."));
    }
    if (!QDir().rename(partial, to)) {
        removeAll(partial);
        return fileError(QStringLiteral("A copied entry could not be put in place."));
    }
    if (!removeAll(from)) {
        // Both places hold it now; the copy is whole, so the move counts and nothing is lost.
        print("Brain storage: the source of a copied entry could not be removed");
    }
    return {};
}

Result<void> moveEntry(const QString& from, const QString& to)
{
    if (QDir().rename(from, to)) {
        return {};
    }
    return copyThenRemove(from, to);
}

BrainStorageMoveReport moveFolderEntries(const QString& from, const QString& to, const EntryMove& move)
{
    using namespace brain_storage_detail;
    BrainStorageMoveReport report;
    const QDir source(from);
    const QDir destination(to);
    if (!source.exists()) {
        report.failure = fileError(QStringLiteral("The brains folder to move from cannot be read."));
        return report;
    }
    if (!QFileInfo(to).isDir() && !makePrivateFolder(to)) {
        report.failure = fileError(QStringLiteral("The brains folder to move to cannot be made."));
        return report;
    }
    const QStringList names = source.entryList(everything(), QDir::Name);
    for (const QString& name : names) {
        const QString target = destination.filePath(name);
        if (taken(target)) {
            const QString aside = asideName(destination, name);
            if (!QDir().rename(target, destination.filePath(aside))) {
                report.failure = fileError(QStringLiteral("An entry already at the new place could not be set aside."));
                report.failedEntry = name;
                putBack(source, destination, move, report);
                return report;
            }
            report.setAside.append({ name, aside });
        }
        if (Result<void> moved = move(source.filePath(name), target); !moved) {
            report.failure = moved.error();
            report.failedEntry = name;
            putBack(source, destination, move, report);
            return report;
        }
        report.moved.append(name);
    }
    return report;
}

bool isDirectoryNotEmpty(const QString& path)
{
    const QDir folder(path);
    if (!folder.exists()) {
        print("Error reading directory contents: ", QStringLiteral("the folder cannot be read"));
        return false;
    }
    return !folder.entryList(brain_storage_detail::everything()).isEmpty();
}

} // namespace corvane::brainStorage
