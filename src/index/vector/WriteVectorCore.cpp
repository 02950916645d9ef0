#include "index/vector/WriteVectorCore.h"

#include "foundation/FileBytes.h"
#include "index/vector/FlatIndexFile.h"

#include <faiss/IndexFlat.h>

#include <fcntl.h>

#include <algorithm>

namespace corvane::detail {

using fileBytes::writeAt;

WriteVectorCore::WriteVectorCore(QString path, int dimension)
    : path(std::move(path))
    , dimension(dimension)
{ }

bool WriteVectorCore::load(std::FILE* file)
{
    const int fd = ::fileno(file);
    if (const std::optional<FlatIndexHeader> header = FlatIndexFile::header(fd)) {
        const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (kept < 0) {
            return false;
        }
        dimension = header->dimension;
        trained = header->trained;
        saved = SavedRows(kept, header->dimension, header->rows);
        savedDigest.reset();
        added = std::make_unique<VectorBlocks>(header->dimension);
        return true;
    }
    std::unique_ptr<faiss::IndexFlatL2> index = FlatIndexFile::load(file);
    if (!index) {
        return false;
    }
    dimension = int(index->d);
    trained = index->is_trained;
    added = std::make_unique<VectorBlocks>(int(index->d));
    added->append(index->get_xb(), qint64(index->ntotal));
    return true;
}

bool WriteVectorCore::rowAt(qint64 row, float* into) const
{
    if (row < saved.count()) {
        return saved.unchanged() && saved.read(row, into);
    }
    const float* values = added->row(row - saved.count());
    std::copy(values, values + dimension, into);
    return true;
}

std::optional<QString> WriteVectorCore::digest()
{
    if (!saved.unchanged()) {
        return std::nullopt;
    }
    if (!savedDigest) {
        StreamDigest digest;
        if (!saved.digestInto(digest)) {
            return std::nullopt;
        }
        savedDigest = digest;
    }
    StreamDigest digest = *savedDigest;
    added->digestInto(digest);
    return digest.hex();
}

void WriteVectorCore::remove(const std::vector<qint64>& rows)
{
    const qint64 savedRows = saved.count();
    const auto firstAdded = std::lower_bound(rows.begin(), rows.end(), savedRows);
    std::vector<qint64> addedRows;
    addedRows.reserve(size_t(rows.end() - firstAdded));
    for (auto row = firstAdded; row != rows.end(); ++row) {
        addedRows.push_back(*row - savedRows);
    }
    if (firstAdded != rows.begin()) {
        saved.remove(std::vector<qint64>(rows.begin(), firstAdded));
        savedDigest.reset();
    }
    added->remove(addedRows);
}

bool WriteVectorCore::writeTo(int fd) const
{
    const auto header = FlatIndexHeader { qint32(dimension), count(), trained }.bytes();
    if (!writeAt(fd, header.data(), header.size(), 0) || !saved.copyTo(fd, off_t(FlatIndexHeader::size))) {
        return false;
    }
    off_t offset = off_t(FlatIndexHeader::size + saved.count() * added->rowBytes());
    bool written = true;
    added->forEachRun(0, [&](const float* first, qint64 rows) {
        const size_t bytes = size_t(rows * added->rowBytes());
        written = written && writeAt(fd, first, bytes, offset);
        offset += off_t(bytes);
    });
    return written;
}

std::optional<FileTail::Placement> WriteVectorCore::appendPlacement(const QString& path) const
{
    if (!saved.isWholeFileAt(path)) {
        return std::nullopt;
    }
    const auto header = FlatIndexHeader { qint32(dimension), count(), trained }.bytes();
    const qint64 size = FlatIndexHeader::size + saved.count() * added->rowBytes();
    return FileTail::Placement { size, size,
        QByteArray(reinterpret_cast<const char*>(header.data()), qsizetype(header.size())) };
}

bool WriteVectorCore::writeAddedTo(QIODevice& device) const
{
    bool written = true;
    added->forEachRun(0, [&](const float* first, qint64 rows) {
        const qint64 bytes = rows * added->rowBytes();
        written = written && device.write(reinterpret_cast<const char*>(first), bytes) == bytes;
    });
    return written;
}

void WriteVectorCore::settleInto(int fd)
{
    std::optional<StreamDigest> digest = savedDigest;
    if (digest) {
        added->digestInto(*digest);
    }
    saved = SavedRows(fd, dimension, count());
    savedDigest = digest;
    added = std::make_unique<VectorBlocks>(dimension);
}

} // namespace corvane::detail
