#include "index/vector/FlatIndexFile.h"

#include "foundation/FileBytes.h"

#include <faiss/IndexFlat.h>
#include <faiss/index_io.h>

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdint>

namespace corvane {

namespace {

using fileBytes::readAt;

void adviseHugePages(void* start, size_t bytes)
{
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(start) + huge - 1) & ~(huge - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(huge - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

/// The common file read with one large read straight into the index's storage: FAISS's own reader
/// goes through small buffered reads and loads at a fraction of the page cache's speed.
std::unique_ptr<faiss::IndexFlatL2> loadPlainFlat(std::FILE* file)
{
    const int fd = ::fileno(file);
    const std::optional<FlatIndexHeader> header = FlatIndexFile::header(fd);
    if (!header) {
        return nullptr;
    }
    const size_t bytes = size_t(header->vectorBytes());
    auto index = std::make_unique<faiss::IndexFlatL2>(header->dimension);
    index->ntotal = header->rows;
    index->is_trained = header->trained;
    // Fresh memory costs a page fault per 4 KiB touched, more than the copy itself: ask for huge
    // pages on the room reserved before the zero-fill of resize() touches it.
    index->codes.reserve(bytes);
    adviseHugePages(index->codes.data(), bytes);
    index->codes.resize(bytes);
    if (!readAt(fd, index->codes.data(), bytes, off_t(FlatIndexHeader::size))) {
        return nullptr;
    }
    return index;
}

} // namespace

std::optional<IndexFileInfo> FlatIndexFile::info(const char* head, qint64 headSize, qint64 fileSize)
{
    if (headSize < 16 || std::memcmp(head, "IxF2", 4) != 0) {
        return std::nullopt;
    }
    qint32 dimension = 0;
    qint64 count = 0;
    std::memcpy(&dimension, head + 4, sizeof dimension);
    std::memcpy(&count, head + 8, sizeof count);
    if (dimension <= 0 || count < 0 || fileSize < FlatIndexHeader::size
        || (fileSize - FlatIndexHeader::size) / qint64(sizeof(float)) / qint64(dimension) < count) {
        return std::nullopt;
    }
    return IndexFileInfo { dimension, count };
}

std::optional<FlatIndexHeader> FlatIndexFile::header(int fd)
{
    unsigned char head[FlatIndexHeader::size];
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !readAt(fd, head, FlatIndexHeader::size, 0) || std::memcmp(head, "IxF2", 4) != 0) {
        return std::nullopt;
    }
    FlatIndexHeader plain;
    qint32 metric = 0;
    quint64 quarterBytes = 0;
    std::memcpy(&plain.dimension, head + 4, sizeof plain.dimension);
    std::memcpy(&plain.rows, head + 8, sizeof plain.rows);
    std::memcpy(&metric, head + 33, sizeof metric);
    std::memcpy(&quarterBytes, head + 37, sizeof quarterBytes);
    const unsigned char trained = head[32];
    if (plain.dimension <= 0 || plain.rows < 0 || metric != int(faiss::METRIC_L2) || trained > 1
        || quarterBytes >= (quint64(1) << 40)) {
        return std::nullopt;
    }
    plain.trained = trained != 0;
    const quint64 bytes = quarterBytes * 4;
    if (bytes != quint64(plain.vectorBytes()) || quint64(status.st_size) < FlatIndexHeader::size + bytes) {
        return std::nullopt;
    }
    return plain;
}

std::unique_ptr<faiss::IndexFlatL2> FlatIndexFile::load(std::FILE* file)
{
    if (auto plain = loadPlainFlat(file)) {
        return plain;
    }
    // FAISS allocates the index and its vectors before it finds a file cut short, and loses both
    // when it throws; a damaged file searched again and again would leak its size every time.
    char head[16];
    struct stat status
    {
    };
    const int fd = ::fileno(file);
    if (::fstat(fd, &status) != 0 || !info(head, ::pread(fd, head, sizeof head, 0), status.st_size)
        || std::fseek(file, 0, SEEK_SET) != 0) {
        return nullptr;
    }
    std::unique_ptr<faiss::Index> loaded(faiss::read_index(file));
    if (!dynamic_cast<faiss::IndexFlatL2*>(loaded.get())) {
        return nullptr;
    }
    return std::unique_ptr<faiss::IndexFlatL2>(static_cast<faiss::IndexFlatL2*>(loaded.release()));
}

} // namespace corvane
