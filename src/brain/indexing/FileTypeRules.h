#pragma once

#include "brain/indexing/IndexingVocabulary.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::indexing {

// A stored brain-file path has one of three shapes: a web address ("https://" or "http://"), a
// note of the notes application (it contains "x-coredata://"), or a file-system path.

/// True when the path starts with "https://" or "http://" and is not blank.
bool isWebURL(const QString& path);
/// True for a path that names a note of the notes application.
bool isNotePath(const QString& path);

/// The triage group of a path: web addresses by their scheme, everything else by its extension
/// compared without regard to case; an item of a connected source is `Integration` whatever its path.
UploadType getFileType(const QString& path, bool isIntegration = false);
/// Notes, and every path whose group is not `UnSupported`.
bool isSupportedFile(const QString& path);
bool isVideoAudioFile(const QString& path);
/// Web addresses and notes count as existing; anything else asks the file system.
bool checkFileOrFolderExists(const QString& path);
/// The last "-"-separated piece of the path, trimmed; nothing when there is none.
std::optional<QString> extractIdentifier(const QString& path);
/// The summed sizes of the files in kibibytes; a file that cannot be read counts 0.
qint32 calculateTotalFileSizeInKB(const QStringList& paths);
/// The lower-cased extension of the last path component; empty when there is none.
QString lowerExtension(const QString& path);

} // namespace corvane::indexing
