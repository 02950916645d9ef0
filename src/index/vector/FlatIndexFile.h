#pragma once

#include "index/vector/VectorIndex.h"

#include <QtGlobal>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace faiss {
struct IndexFlatL2;
}

namespace corvane {

/// The header of FAISS's flat L2 file: fourcc "IxF2", int32 dimension, int64 rows, two int64
/// fields FAISS ignores, a bool "trained", the int32 metric (1 = L2, which stores no metric
/// argument), then the vectors' byte count / 4; the vectors follow.
struct FlatIndexHeader
{
    static constexpr qint64 size = 45;

    qint32 dimension = 0;
    qint64 rows = 0;
    bool trained = true;

    qint64 vectorBytes() const { return rows * qint64(dimension) * qint64(sizeof(float)); }

    /// The header FAISS writes for such an index, byte for byte.
    std::array<unsigned char, size> bytes() const
    {
        std::array<unsigned char, size> header {};
        // FAISS writes 1 << 20 into both fields it ignores on reading; metric 1 is L2.
        const qint64 ignored = qint64(1) << 20;
        const qint32 metric = 1;
        const quint64 quarterBytes = quint64(vectorBytes()) / 4;
        std::memcpy(header.data(), "IxF2", 4);
        std::memcpy(header.data() + 4, &dimension, sizeof dimension);
        std::memcpy(header.data() + 8, &rows, sizeof rows);
        std::memcpy(header.data() + 16, &ignored, sizeof ignored);
        std::memcpy(header.data() + 24, &ignored, sizeof ignored);
        header[32] = trained ? 1 : 0;
        std::memcpy(header.data() + 33, &metric, sizeof metric);
        std::memcpy(header.data() + 37, &quarterBytes, sizeof quarterBytes);
        return header;
    }
};

/// A brain's "index.faiss" in FAISS's flat L2 layout, read without FAISS where the file is the
/// common kind.
class FlatIndexFile
{
public:
    /// What the first 16 bytes of a flat L2 file say, when the file is long enough to hold it all.
    static std::optional<IndexFileInfo> info(const char* head, qint64 headSize, qint64 fileSize);
    /// The header of a file that is the common flat L2 index and long enough for all its rows;
    /// nothing when it is anything else, so that FAISS judges it.
    static std::optional<FlatIndexHeader> header(int fd);
    /// The index the file holds; nothing when it is not a complete flat L2 index.
    static std::unique_ptr<faiss::IndexFlatL2> load(std::FILE* file);
};

} // namespace corvane
