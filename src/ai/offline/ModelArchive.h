#pragma once

#include "foundation/Result.h"

#include <QString>

namespace corvane {

inline const QString downloadManagerErrorDomain = QStringLiteral("DownloadManager");

/// Unpacks a downloaded model archive into `folder`, streaming each entry to disk. Refuses the
/// whole archive, before writing anything, when an entry would land outside `folder` (an absolute
/// name, "..", a backslash or a drive letter) or is a symbolic link. "__MACOSX" metadata is
/// skipped. Blocking: run it off the GUI thread.
Result<void> extractModelArchive(const QString& archivePath, const QString& folder);

/// The SHA-256 of a file as lower-case hex. Blocking.
Result<QString> fileSha256(const QString& path);

} // namespace corvane
