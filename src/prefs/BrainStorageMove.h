#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvane {

inline const QString brainStorageErrorDomain = QStringLiteral("brainStorage");

enum class BrainStorageError
{
    /// The cloud folder cannot be reached.
    noCloudFolder = 1,
    /// Another move, or an indexing run, holds the brain folders.
    busy = 2,
    /// An entry could not be listed, set aside, copied or moved.
    fileSystem = 3,
};

/// What a move did. Entries are the top-level names of the brains folder.
struct BrainStorageMoveReport
{
    /// The entries now at the destination. After a failure: only those that could not be put back.
    QStringList moved;
    /// Destination entries of the same name, renamed to keep them: (old name, name now). After a
    /// failure: only those that could not be given their name again.
    QList<std::pair<QString, QString>> setAside;
    /// The first failure; the entries after it were not tried and stay at the source.
    std::optional<AppError> failure;
    QString failedEntry;

    bool succeeded() const { return !failure; }
};

namespace brainStorage {

/// Moves one entry (a file or a whole folder) to a path that does not exist yet: renamed when both
/// sit on one file system; otherwise copied, checked (every file's size) and only then deleted at
/// the source. The copy is made under a free "<to>.moving" name first; an entry already there is
/// never touched. A failure leaves the source whole and nothing at `to`.
using EntryMove = std::function<Result<void>(const QString& from, const QString& to)>;
Result<void> moveEntry(const QString& from, const QString& to);

/// The copy-check-delete road of `moveEntry`, taken across file systems.
Result<void> copyThenRemove(const QString& from, const QString& to);

/// Moves every entry of folder `from` (hidden ones included) into folder `to`, in name order. An
/// entry of the same name at the destination is never removed: it is renamed aside first
/// ("<name> (kept 1)", …). Stops at the first failure and puts back what it had moved and set aside,
/// so the folder in use keeps every brain.
/// Blocking file work: run it off the GUI thread.
BrainStorageMoveReport moveFolderEntries(const QString& from, const QString& to, const EntryMove& move = &moveEntry);

/// Whether the folder lists at least one entry, hidden ones included; false when it cannot be read.
bool isDirectoryNotEmpty(const QString& path);

} // namespace brainStorage
} // namespace corvane
