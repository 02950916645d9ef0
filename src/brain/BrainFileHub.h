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

/// An entry of a chosen folder that the walk left out, and why, in words for the user.
struct SkippedEntry
{
    QString path;
    QString reason;

    bool operator==(const SkippedEntry&) const = default;
};

/// One file or folder found on disk, with its children in listing order.
struct LocalEntry
{
    QString path;
    /// The note's name, for notes of a notes-app folder.
    std::optional<QString> title;
    bool isFile = false;
    QList<LocalEntry> children;
    /// On the entry of the chosen path only: what was left out anywhere below it, in walk order.
    QList<SkippedEntry> skipped;
};

/// Why an entry below a chosen folder was left out.
inline constexpr char16_t linkOutsideReason[] = u"it is a link to a place outside the chosen folder";
inline constexpr char16_t linkDanglingReason[] = u"it is a link to something that no longer exists";
inline constexpr char16_t linkLoopReason[] = u"it is a link that leads round in a circle";
inline constexpr char16_t linkBackReason[] = u"it is a link back to a folder it lies in";
inline constexpr char16_t unlistableReason[] = u"the folder could not be read";
inline constexpr char16_t specialFileReason[] = u"it is neither a file nor a folder";

/// One sentence naming the skipped entries by their names (never their whole paths), each with its
/// reason; the first few named, the rest counted. Empty for an empty list.
QString describeSkipped(const QList<SkippedEntry>& skipped);
/// How many entries `describeSkipped` names; the others it only counts.
inline constexpr qsizetype namedSkipped = 3;
/// Every skipped entry, one a line with its reason, for the user to read whole: each by its path
/// from the chosen path it lies under (the chosen folder's name first), else by its whole path.
QString listSkipped(const QList<SkippedEntry>& skipped, const QStringList& chosen);

/// The rows a path yields: itself and, for a folder, everything below it that is neither hidden,
/// an archive ("zip", "rar", "dmg") nor ignored. ".epub" folders count as files. For "zoom"
/// integrations only transcripts (".txt") are files, and meeting folders are narrowed as the
/// recordings folder lays them out. A symbolic link below the chosen path is followed only where
/// it leads to something inside the chosen folder (the path as its links resolve); a link that
/// leads outside, to nothing, round in a circle or back to a folder on the walk's path is left
/// out, and so are entries that are neither files nor folders and folders that cannot be listed:
/// each is named in the chosen entry's `skipped`, and the rest of the walk goes on. Folders of an "appleNotes"
/// integration are read from `notes` (notes are files; without a source such a folder has no children). Folders of
/// other integrations that are not on disk (drives, Notion) give a folder without children. Nothing when the path is
/// ignored or a rejected file; an error when the chosen folder itself cannot be listed (a disk folder that is gone
/// included) or the notes app cannot be asked.
Result<std::optional<LocalEntry>> getAllLocalFiles(const QString& path, const QStringList& ignoredFiles,
    const QString& integrationType = QString(), NotesSource* notes = nullptr);

/// The form under which two paths are compared: for addresses the scheme, host and path; for
/// files the path with links resolved, lower-cased only where the file system ignores case.
QString normalizePath(const QString& path, bool caseInsensitiveFileSystem = false);

} // namespace corvane::BrainFileHub
