#pragma once

#include "foundation/FileTail.h"
#include "index/vector/SavedRows.h"
#include "index/vector/StreamDigest.h"
#include "index/vector/VectorBlocks.h"

#include <QIODevice>
#include <QString>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::detail {

/// The writer proper: the rows and the file they belong to. The rows of the last file read or
/// written stay in that file; only the rows added since are held in memory, so a brain's index
/// costs memory for what one save adds, whatever its size.
class WriteVectorCore
{
public:
    WriteVectorCore(QString path, int dimension);

    qint64 count() const { return saved.count() + added->count(); }

    /// Takes over the rows of a flat L2 file: the common file stays where it is, read when its
    /// rows are; anything else FAISS reads as a flat L2 index is taken into memory row by row, rare
    /// enough that holding it twice for the moment does not matter. False when the file is not a
    /// complete flat L2 index.
    bool load(std::FILE* file);

    bool rowAt(qint64 row, float* into) const;
    /// Nothing when the saved rows cannot be read, or their file was changed since.
    std::optional<QString> digest();
    /// `rows` ascending, without repeats, each below `count()`.
    void remove(const std::vector<qint64>& rows);
    /// Writes the rows as FAISS writes a flat L2 index; false with errno set on a failure.
    bool writeTo(int fd) const;
    /// The file `fd` reads now holds every row: from here on the rows are read from it.
    void settleInto(int fd);
    /// Where the rows added since the last save go in the file at `path`, with the header that
    /// then counts every row, when that file holds exactly the saved rows; nothing when every row
    /// must be written (`writeTo`).
    std::optional<FileTail::Placement> appendPlacement(const QString& path) const;
    /// Writes the rows added since the last save, in order; false on a failed write.
    bool writeAddedTo(QIODevice& device) const;

    QString path;
    int dimension;
    SavedRows saved;
    /// The digest of the saved rows, kept while they stay as they are.
    std::optional<StreamDigest> savedDigest;
    std::unique_ptr<VectorBlocks> added;
    /// As the file read said: written back the same, so an unchanged index saves the same bytes.
    bool trained = true;
};

} // namespace corvane::detail
