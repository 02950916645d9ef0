#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace corvane {

/// One chunk store file as a save wrote it, held open: the texts the store lets go of once they are
/// saved are read back from these very bytes, whatever file has taken its name since (a later save,
/// another process's, a settled cut save). Reads are positional, so readers on several threads
/// share it.
class SavedChunkFile
{
public:
    /// Opens the file at `path`, whose elements must not change in place while it is held: the
    /// store's saves either write a new file and rename it over the old one or add their rows after
    /// the last element (`FileTail`).
    static Result<std::shared_ptr<const SavedChunkFile>> open(const QString& path);

    ~SavedChunkFile();
    SavedChunkFile(const SavedChunkFile&) = delete;
    SavedChunkFile& operator=(const SavedChunkFile&) = delete;

    /// Appends the `length` bytes at `offset` to `out`; fails when the file no longer holds them.
    Result<void> appendTo(QByteArray& out, qint64 offset, qint64 length) const;
    /// Whether `path` names this very file and it is `size` bytes long.
    bool isFileAt(const QString& path, qint64 size) const;

private:
    explicit SavedChunkFile(int descriptor)
        : m_descriptor(descriptor)
    { }

    int m_descriptor = -1;
};

} // namespace corvane
