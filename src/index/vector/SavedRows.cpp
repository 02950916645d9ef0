/*
 * Keeps the vector rows of a saved index file readable through an open descriptor while rows are
 * removed in memory only. The rows kept are a list of ranges, each tying a run of current row
 * numbers to the place in the file where it starts, so a removal splits ranges and leaves the file
 * alone. Reading, copying and digesting walk those ranges, so they see the current numbering. The
 * size and modification time noted at construction let later calls tell whether the file still
 * holds the same bytes.
 */
#include "index/vector/SavedRows.h"

#include "foundation/FileBytes.h"
#include "index/vector/StreamDigest.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

namespace corvane {

namespace {

using fileBytes::readAt;
using fileBytes::writeAt;

/// FAISS's header of a flat L2 file, before its rows.
constexpr off_t headerBytes = 45;
/// The most a read through memory holds at a time.
constexpr size_t bufferBytes = size_t(1) << 20;

/// Copies through memory where the kernel cannot copy between the two files itself.
bool copyThroughMemory(int from, off_t fromOffset, int to, off_t toOffset, size_t bytes)
{
    const auto buffer = std::make_unique_for_overwrite<char[]>(std::min(bytes, bufferBytes));
    while (bytes > 0) {
        const size_t step = std::min(bytes, bufferBytes);
        if (!readAt(from, buffer.get(), step, fromOffset) || !writeAt(to, buffer.get(), step, toOffset)) {
            return false;
        }
        fromOffset += off_t(step);
        toOffset += off_t(step);
        bytes -= step;
    }
    return true;
}

// Lets the kernel move the bytes, a part at a time, since one call may copy fewer than asked.
bool copyRange(int from, off_t fromOffset, int to, off_t toOffset, size_t bytes)
{
    while (bytes > 0) {
        const ssize_t copied = ::copy_file_range(from, &fromOffset, to, &toOffset, bytes, 0);
        if (copied < 0 && errno == EINTR) {
            continue;
        }
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
            // The kernel has already advanced both offsets and `bytes` counts only what is left,
            // so the fallback goes on after the part copied.
            return copyThroughMemory(from, fromOffset, to, toOffset, bytes);
        }
        if (copied <= 0) {
            // Zero means the source ended before the range did; that sets no errno, so one is
            // given here.
            if (copied == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes -= size_t(copied);
    }
    return true;
}

struct Version
{
    off_t size;
    qint64 modifiedNs;
};

std::optional<Version> versionOf(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    // Not the change time: renaming the file into place changes that, and renaming keeps its bytes.
    return Version { info.st_size, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec };
}

} // namespace

// Takes over the descriptor, which the destructor closes.
SavedRows::SavedRows(int fd, int dimension, qint64 rows)
    : m_fd(fd)
    , m_rowBytes(qint64(dimension) * qint64(sizeof(float)))
    , m_count(rows)
{
    if (const std::optional<Version> version = versionOf(fd)) {
        m_size = version->size;
        m_modifiedNs = version->modifiedNs;
    } else {
        // No file has this size, so `unchanged()` answers false for a descriptor that could not be
        // examined.
        m_size = -1;
    }
    if (rows > 0) {
        m_ranges.push_back(Range { 0, 0, rows });
    }
}

SavedRows::~SavedRows()
{
    release();
}

SavedRows::SavedRows(SavedRows&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_rowBytes(other.m_rowBytes)
    , m_size(other.m_size)
    , m_modifiedNs(other.m_modifiedNs)
    , m_count(std::exchange(other.m_count, 0))
    , m_ranges(std::move(other.m_ranges))
{
    // A moved-from vector has no promised content; clearing it leaves `other` with no rows, in
    // line with its count of 0.
    other.m_ranges.clear();
}

SavedRows& SavedRows::operator=(SavedRows&& other) noexcept
{
    // Without this check a self-assignment would close its own descriptor.
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_rowBytes = other.m_rowBytes;
        m_size = other.m_size;
        m_modifiedNs = other.m_modifiedNs;
        m_count = std::exchange(other.m_count, 0);
        m_ranges = std::move(other.m_ranges);
        other.m_ranges.clear();
    }
    return *this;
}

void SavedRows::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

off_t SavedRows::offsetOf(qint64 fileRow) const
{
    return headerBytes + off_t(fileRow * m_rowBytes);
}

// `rows` are current row numbers in ascending order; numbers past the last row change nothing. Of
// ten rows, removing 3, 4 and 8 leaves file rows 0-2, 5-7 and 9, now numbered 0-2, 3-5 and 6.
void SavedRows::remove(const std::vector<qint64>& rows)
{
    std::vector<Range> kept;
    // Each removed row splits at most one range in two, so this is room enough.
    kept.reserve(m_ranges.size() + rows.size());
    auto removed = rows.cbegin();
    qint64 row = 0;
    for (const Range& range : m_ranges) {
        qint64 from = range.row;
        const qint64 end = range.row + range.rows;
        while (from < end) {
            // The rows up to the next removed one, or to this range's end, stay together.
            const qint64 stop = removed != rows.cend() && *removed < end ? *removed : end;
            if (stop > from) {
                kept.push_back(Range { range.fileRow + (from - range.row), row, stop - from });
                row += stop - from;
            }
            from = stop;
            if (from < end && removed != rows.cend() && *removed == from) {
                ++removed;
                ++from;
            }
        }
    }
    m_ranges = std::move(kept);
    m_count = row;
}

// With no descriptor there is no file that could differ, so the answer is true.
bool SavedRows::unchanged() const
{
    if (m_fd < 0) {
        return true;
    }
    const std::optional<Version> version = versionOf(m_fd);
    return version && version->size == m_size && version->modifiedNs == m_modifiedNs;
}

// True only if no row was dropped and `path` still names the very file held open.
bool SavedRows::isWholeFileAt(const QString& path) const
{
    // The size check also catches removed tail rows, which leave a single range starting at file
    // row 0.
    if (m_fd < 0 || !unchanged() || m_size != offsetOf(m_count)) {
        return false;
    }
    if (m_ranges.empty() ? m_count != 0 : m_ranges.size() != 1 || m_ranges.front().fileRow != 0) {
        return false;
    }
    struct stat held
    {
    };
    struct stat named
    {
    };
    return ::fstat(m_fd, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino && named.st_size == m_size;
}

// Accepts a new modification time after a change made by the program itself. A different size is
// not accepted, so `unchanged()` then stays false.
void SavedRows::keepAfterOwnChange()
{
    if (const std::optional<Version> version = m_fd >= 0 ? versionOf(m_fd) : std::nullopt;
        version && version->size == m_size) {
        m_modifiedNs = version->modifiedNs;
    }
}

bool SavedRows::read(qint64 row, float* into) const
{
    // Finds the first range starting after `row`; the one before it holds the row. With ranges
    // starting at rows 0, 3 and 6, row 4 lies in the second, one row past its start.
    const auto range = std::upper_bound(
        m_ranges.cbegin(), m_ranges.cend(), row, [](qint64 wanted, const Range& r) { return wanted < r.row; });
    if (range == m_ranges.cbegin() || row < 0 || row >= m_count) {
        return false;
    }
    const Range& holding = *std::prev(range);
    return readAt(m_fd, into, size_t(m_rowBytes), offsetOf(holding.fileRow + (row - holding.row)));
}

// Writes the rows without gaps from `offset` on and no header. On failure, part of them may
// already be written.
bool SavedRows::copyTo(int to, off_t offset) const
{
    for (const Range& range : m_ranges) {
        const size_t bytes = size_t(range.rows * m_rowBytes);
        if (!copyRange(m_fd, offsetOf(range.fileRow), to, offset, bytes)) {
            return false;
        }
        offset += off_t(bytes);
    }
    return true;
}

// Feeds the same bytes in the same order as `copyTo` writes them. After a failure the digest
// already holds the earlier steps.
bool SavedRows::digestInto(StreamDigest& digest) const
{
    std::unique_ptr<char[]> buffer;
    for (const Range& range : m_ranges) {
        off_t at = offsetOf(range.fileRow);
        for (size_t left = size_t(range.rows * m_rowBytes); left > 0;) {
            const size_t step = std::min(left, bufferBytes);
            if (!buffer) {
                buffer = std::make_unique_for_overwrite<char[]>(bufferBytes);
            }
            if (!readAt(m_fd, buffer.get(), step, at)) {
                return false;
            }
            digest.add(buffer.get(), step);
            at += off_t(step);
            left -= step;
        }
    }
    return true;
}

} // namespace corvane
