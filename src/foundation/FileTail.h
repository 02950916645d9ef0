#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace corvane {

/// The bytes a save adds to the end of a file an earlier save wrote, kept in a file of their own
/// beside it until the save is decided, then written into the file in place. The file's bytes
/// before the place they go to never change (but for a head the caller names, a header that counts
/// them), so a save cut before its decision leaves the file as it was, and one cut while the bytes
/// go in is completed by writing the same bytes to the same places again: the file is then as the
/// save left it, never a mix. A save of a large store writes what it adds instead of all of it.
class FileTail
{
public:
    /// How many bytes before the place the new bytes go to are kept in the tail, to check that the
    /// file is still the one they were staged for.
    static constexpr qint64 guardLength = 64;

    /// Where the tail of the file at `path` is staged: beside it, named after it.
    static QString pathFor(const QString& path) { return path + QStringLiteral(".tail.next"); }

    struct Placement
    {
        /// Where the new bytes go: the file's size when they follow it, less when they take the
        /// place of its last bytes.
        qint64 at = 0;
        /// The file's size as the tail is staged.
        qint64 size = 0;
        /// Written over the file's first bytes once the new bytes are in; never part of the guard.
        QByteArray head;
    };

    /// Writes the tail file at `tailPath` (complete under its name or not there) with what
    /// `payload` writes, to go into `path` as `placement` says. The room the new bytes need in the
    /// file is set aside now, so that a full disk fails the save before its decision instead of
    /// after it.
    static Result<void> stage(const QString& tailPath, const QString& path, const Placement& placement,
        const std::function<Result<void>(QIODevice&)>& payload);

    /// Writes a staged tail into the file, has the disk hold it and removes the tail file. Doing it
    /// again after a cut part-way gives the same file. Refused, with both files left as they are,
    /// when the file no longer holds the bytes the tail was staged after.
    static Result<void> apply(const QString& tailPath, const QString& path);
};

} // namespace corvane
