#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace corvane {

/// The rows a save adds to the end of a chunk store file that an earlier save wrote, kept in a file
/// of their own beside it until the save is decided, then written into the store file in place.
/// The store file's bytes before the place they go to never change, so a save cut before its
/// decision leaves the file as it was, and one cut while the rows go in is completed by writing
/// the same bytes to the same place again: the file is then as the save left it, never a mix.
/// A save of a large brain writes its new rows instead of the whole file.
class ChunkFileTail
{
public:
    /// How many bytes before the place the rows go to are kept in the tail to check that the store
    /// file is still the one the rows were staged for.
    static constexpr qint64 guardLength = 64;

    /// Where the tail of the store file at `storePath` is staged: beside it, named after it.
    static QString pathFor(const QString& storePath) { return storePath + QStringLiteral(".tail.next"); }

    /// Writes the tail file at `tailPath` (complete under its name or not there): the bytes
    /// `payload` writes go at offset `at` of `storePath`, whose size must be `at` plus the one
    /// byte they replace. The room they need in the store file is set aside now, so that a full
    /// disk fails the save before its decision instead of after it.
    static Result<void> stage(const QString& tailPath, const QString& storePath, qint64 at,
        const std::function<Result<void>(QIODevice&)>& payload);

    /// Writes a staged tail into the store file, has the disk hold it and removes the tail file.
    /// Doing it again after a cut part-way gives the same file. Refused, with both files left as
    /// they are, when the store file no longer holds the bytes the tail was staged after.
    static Result<void> apply(const QString& tailPath, const QString& storePath);
};

} // namespace corvane
