#pragma once

#include "brain/NotesSource.h"
#include "foundation/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::BrainFileHub {

/// Whether a brain's ignore list keeps `path` out. Patterns: "*.ext" (extension), "dir/*" (a folder
/// of that name, matched on whole path components), "**/x" (the pattern without "**" anywhere in the
/// path), an absolute path (that folder and everything below it, on whole path components),
/// anything else (a fragment of the path). The list may also hold `path` itself.
bool isIgnored(const QString& path, const QStringList& patterns);

/// One file or folder found on disk, with its children in listing order.
struct LocalEntry
{
    QString path;
    /// The note's name, for notes of a notes-app folder.
    std::optional<QString> title;
    bool isFile = false;
    QList<LocalEntry> children;
};

/// The rows a path yields: itself and, for a folder, everything below it that is neither hidden,
/// an archive ("zip", "rar", "dmg") nor ignored. ".epub" folders count as files. For "zoom"
/// integrations only transcripts (".txt") are files, and meeting folders are narrowed as the
/// recordings folder lays them out. Symbolic links are followed, but a folder already on the
/// walk's path is not entered again, so link cycles end. Folders of an "appleNotes" integration
/// are read from `notes` (notes are files; without a source such a folder has no children).
/// Folders of other integrations that are not on disk (drives, Notion) give a folder without
/// children. Nothing when the path is ignored or a rejected file; an error when a folder cannot
/// be listed (a disk folder that is gone included) or the notes app cannot be asked.
Result<std::optional<LocalEntry>> getAllLocalFiles(const QString& path, const QStringList& ignoredFiles,
    const QString& integrationType = QString(), NotesSource* notes = nullptr);

/// The form under which two paths are compared: for addresses the scheme, host and path; for
/// files the path with links resolved, lower-cased only where the file system ignores case.
QString normalizePath(const QString& path, bool caseInsensitiveFileSystem = false);

} // namespace corvane::BrainFileHub
