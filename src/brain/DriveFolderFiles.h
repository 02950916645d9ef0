#pragma once

#include "brain/BrainFileGraph.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane {

/// A Drive file as it is picked into a brain.
struct DriveFilePick
{
    QString id;
    QString name;
    QString mimeType;
};

/// A Drive folder the user picked, with what is known of its content.
struct DriveFolderPick
{
    QString id;
    QString name;
    QList<DriveFolderPick> children;
    QList<DriveFilePick> files;
    /// Whether it may hold sub-folders; a folder listed from its parent is not known to be empty,
    /// so it counts as possibly holding some until it is opened.
    bool hasChildren = true;
    /// The files known in the folder and below it.
    int count() const
    {
        int total = int(files.size());
        for (const DriveFolderPick& child : children) {
            total += child.count();
        }
        return total;
    }
};

/// Drive folders and files as rows of a brain: links on the Drive web host, not their content,
/// which the run reads through the connection.
namespace drivefiles {

inline const QString webHost = QStringLiteral("drive.google.com");

/// "https://drive.google.com/drive/folders/<id>".
QString folderLink(const QString& folderId);
/// "https://drive.google.com/file/d/<id>/view".
QString fileLink(const QString& fileId);
/// The folder id of a folder link (up to a "?"), or nothing.
std::optional<QString> folderIdOfLink(const QString& path);
/// The extension a Drive MIME type stands for, for the brain's ignore patterns; empty when unknown.
QString extensionOfMimeType(const QString& mimeType);
/// Whether one of the brain's ignore patterns names the file.
bool isIgnored(const DriveFilePick& file, const QStringList& patterns);

struct RowOptions
{
    QUuid integration;
    /// The brain's auto-sync, given to folder rows; file rows always follow their folder.
    bool folderCanSync = false;
    QStringList ignorePatterns;
    QDateTime now = QDateTime::currentDateTimeUtc();
};

/// What building the rows found.
struct Added
{
    QList<QUuid> roots;
    int duplicateFolders = 0;
    int duplicateFiles = 0;
    int ignoredFiles = 0;
};

/// One folder row per picked folder with rows for everything below it; a folder or file met twice
/// (a folder picked with one of its own sub-folders, a file in two folders, a link differing only
/// by a trailing "/" or query) gets one row, where the walk meets it first. Links the graph holds
/// already are skipped too, so adding a folder again never doubles it. Depth is capped at 50.
Added addRows(BrainFileGraph& graph, const QList<DriveFolderPick>& folders, const RowOptions& options);

} // namespace drivefiles
} // namespace corvane
