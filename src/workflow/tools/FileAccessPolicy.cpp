/*
 * Decides which paths may be read or written and creates new files without replacing old ones. The
 * two checks return a canonical path on success, and callers should go on with that path, not the
 * one they passed in. Refusals carry code 1, a missing file code 2 and failed writes code 3, all
 * in one error domain. writeNewFile does no checking of its own, so its folder has to come from
 * checkWriteFolder.
 */
#include "workflow/tools/FileAccessPolicy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvane {

namespace file_access_detail {

AppError refused(const QString& message)
{
    return AppError(fileAccessErrorDomain, 1, message);
}

// Expects a canonical path: a leftover ".." also starts with a dot and would count as hidden.
// "/home/a/.config/x" is hidden because of its third part.
bool hasHiddenPart(const QString& canonical)
{
    const QStringList parts = canonical.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part.startsWith(u'.')) {
            return true;
        }
    }
    return false;
}

// Cleaning drops a trailing slash, so "/a/docs/" gives "docs"; "/" and an empty path have no last
// part and give "the file".
QString shownName(const QString& path)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? QStringLiteral("the file") : name;
}

} // namespace file_access_detail

using namespace file_access_detail;

FileAccessPolicy::FileAccessPolicy(qint64 maxReadBytes)
    : m_maxReadBytes(maxReadBytes)
{ }

Result<QString> FileAccessPolicy::checkRead(
    const QString& path, PathOrigin origin, const QList<QUrl>& droppedFiles, bool trusted) const
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    bool allowed = false;
    switch (origin) {
    case PathOrigin::agentOutput:
        return refused(QStringLiteral("Refused to read ") + shownName(path)
            + QStringLiteral(": paths from agent output are not read"));
    case PathOrigin::droppedFile:
    case PathOrigin::configuration:
        for (const QUrl& dropped : droppedFiles) {
            // Links are resolved on both sides, so two routes to one file match. A missing file
            // has an empty canonical path; without the first test, two missing files would count
            // as the same.
            if (!canonical.isEmpty() && QFileInfo(dropped.toLocalFile()).canonicalFilePath() == canonical) {
                allowed = true;
            }
        }
        // A relative path would depend on the working directory of the process, so trust covers
        // absolute ones only.
        if (origin == PathOrigin::configuration && trusted && info.isAbsolute()) {
            allowed = true;
        }
        break;
    }
    if (!allowed) {
        return refused(
            QStringLiteral("Refused to read ") + shownName(path) + QStringLiteral(": not a file given to this run"));
    }
    // Asked after permission, so a refusal does not tell whether the file exists.
    if (!info.exists()) {
        return AppError(fileAccessErrorDomain, 2, QStringLiteral("File does not exist: ") + shownName(path));
    }
    if (info.isFile() && info.size() > m_maxReadBytes) {
        return refused(
            QStringLiteral("Refused to read ") + shownName(path) + QStringLiteral(": the file is too large"));
    }
    return canonical;
}

Result<QString> FileAccessPolicy::checkWriteFolder(const QString& folder, bool trusted) const
{
    if (folder.trimmed().isEmpty()) {
        return refused(QStringLiteral("No folder is set to write into"));
    }
    if (!trusted) {
        return refused(QStringLiteral("This workflow may not write files until you confirm it"));
    }
    const QFileInfo info(folder);
    if (!info.isAbsolute()) {
        return refused(QStringLiteral("The folder to write into must be a full path"));
    }
    if (!info.isDir()) {
        return refused(QStringLiteral("The folder does not exist: ") + shownName(folder));
    }
    // Resolved before the hidden test, so a link is judged by the folder it leads to.
    const QString canonical = info.canonicalFilePath();
    if (hasHiddenPart(canonical)) {
        return refused(QStringLiteral("Refused to write into a hidden folder: ") + shownName(folder));
    }
    return canonical;
}

Result<QString> FileAccessPolicy::writeNewFile(
    const QString& folder, const QString& baseName, const QString& suffix, const QByteArray& bytes)
{
    const QDir dir(folder);
    for (int n = 0; n < 10000; ++n) {
        const QString name = baseName + (n == 0 ? QString() : QStringLiteral("_%1").arg(n)) + suffix;
        const QString path = dir.filePath(name);
        QFile reservation(path);
        // NewOnly fails when the name exists, so two writes in one second get two files.
        if (!reservation.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // A taken name moves on to "_1", then "_2", up to "_9999"; any other failure, such as
            // a missing permission, ends the search.
            if (QFileInfo::exists(path)) {
                continue;
            }
            return AppError(fileAccessErrorDomain, 3,
                QStringLiteral("Could not create ") + shownName(path) + QStringLiteral(": ")
                    + reservation.errorString());
        }
        // The empty file keeps the name taken while QSaveFile writes beside it and swaps the
        // content in on commit.
        reservation.close();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            const QString reason = file.errorString();
            // Removes the empty placeholder, so a failed write does not leave a file behind.
            QFile::remove(path);
            return AppError(fileAccessErrorDomain, 3,
                QStringLiteral("Could not write ") + shownName(path) + QStringLiteral(": ") + reason);
        }
        return path;
    }
    return AppError(fileAccessErrorDomain, 3, QStringLiteral("No free file name in ") + shownName(folder));
}

} // namespace corvane
