#pragma once

#include "brain/DriveFolderFiles.h"
#include "integrations/drive/DriveClient.h"

namespace corvane::drivefolders {

/// The top of a Drive: one folder "My Drive" (id "root") holding the top-level folders and files.
QCoro::Task<Result<DriveFolderPick>> topLevel(DriveClient client);
/// The sub-folders of one folder, without their content.
QCoro::Task<Result<QList<DriveFolderPick>>> subfolders(DriveClient client, QString folderId);
/// The picked folders with everything below them (sub-folders and files), in the order of `ids`;
/// a folder that cannot be read is left out. Fails only when none of them can be read. A folder
/// deeper than `maxDepth` levels or past `maxFolders` folders in all cannot be read, and the walk
/// fails at once when `token` is cancelled: no part of a tree passes for the whole.
QCoro::Task<Result<QList<DriveFolderPick>>> withContent(DriveClient client, QStringList ids, CancelToken token = {});

inline constexpr int maxDepth = 50;
inline constexpr int maxFolders = 2000;

} // namespace corvane::drivefolders
