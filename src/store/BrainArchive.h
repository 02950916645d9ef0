#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringList>

namespace corvane {

/// The ZIP archive a shared brain travels in: the brain's index files at the archive root, stored
/// without compression. Only the index files are ever packed or unpacked; archives come from other
/// people and are treated as hostile.
namespace brainarchive {

inline const QString errorDomain = QStringLiteral("archive");
enum ErrorCode
{
    CannotWrite = 1,
    CannotRead,
    UnsafeEntry,
    TooLarge,
    InvalidIndex,
    NothingToShare
};

/// The files of a brain folder that travel: vector index, chunk store, full-text store.
const QStringList& indexFileNames();

struct Limits
{
    qint64 maxEntryBytes = qint64(4) * 1024 * 1024 * 1024;
    qint64 maxTotalBytes = qint64(8) * 1024 * 1024 * 1024;
    int maxEntries = 64;
};

/// Packs the index files found in `folder` into `archivePath` (replacing it, atomically).
Result<void> pack(const QString& folder, const QString& archivePath);

/// Unpacks the index files of `archivePath` into the empty folder `target` and checks them.
/// Refuses the whole archive when any entry names a path outside the root (absolute, "..",
/// backslashes), is a link, breaks the size limits or fails its CRC, and when the index files
/// do not read as what they claim to be. Other harmless entries are ignored. On failure `target`
/// may hold partial files: callers unpack into a fresh temporary folder.
Result<void> unpack(const QString& archivePath, const QString& target, const Limits& limits = {});

} // namespace brainarchive

} // namespace corvane
