#pragma once

#include "store/Entities.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

/// Bookmarks of files and folders the user picked, stored with their brain files so that they can
/// be found again in later sessions. Linux grants no per-file access scopes, so a bookmark records
/// the file's absolute path and its identity on disk (device and inode); resolving it checks that
/// the path still names something readable. Stateless; any thread.
namespace BookMarkHub {

/// Nothing for an empty path.
std::optional<QByteArray> createBookMark(const QString& path);
/// The bookmarked path when it is there and readable; nothing (logged) for data that is no
/// bookmark or a path that can no longer be read. A path that now names another file (replaced
/// since the bookmark was made) still resolves: the user's choice was the path.
std::optional<QString> getBookMark(const QByteArray& data);
/// Ends access begun by `getBookMark`; nothing to end on Linux.
inline void stopAccessingSecurityScopedResource(const QString&)
{ }

} // namespace BookMarkHub

/// The summary of a folder or brain that the brain controller publishes for its file views.
struct FolderInfoModel
{
    QString childName;
    QString folderSize;
    QString createdDate;
    QString lastUpdatedDate;
    QList<BrainFiles> recentFiles;
    QList<BrainFiles> unindexedFiles;
    int totalFile = 0;
    int totalParentFolder = 0;
    bool isBrainInfo = false;
};

} // namespace corvane
