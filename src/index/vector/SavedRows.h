#pragma once

#include <QString>
#include <QtGlobal>

#include <sys/types.h>

#include <vector>

namespace corvane {

class StreamDigest;

/// The rows of a flat L2 index file this process read or wrote, left in the file rather than in
/// memory: the file is held open, so a later save that renames another copy over its name still
/// finds these bytes, and a save copies them into the next file inside the kernel. Rows removed
/// since are skipped; the file itself is never changed.
class SavedRows
{
public:
    SavedRows() = default;
    /// Takes over `fd`, open on a complete flat L2 file of `rows` rows of `dimension` floats.
    SavedRows(int fd, int dimension, qint64 rows);
    ~SavedRows();
    SavedRows(SavedRows&& other) noexcept;
    SavedRows& operator=(SavedRows&& other) noexcept;
    SavedRows(const SavedRows&) = delete;
    SavedRows& operator=(const SavedRows&) = delete;

    qint64 count() const { return m_count; }

    /// Removes `rows` (ascending, no repeats, each below `count()`); later rows move down.
    void remove(const std::vector<qint64>& rows);

    /// False when the file was changed since it was taken over: its rows are not the ones saved.
    bool unchanged() const;
    /// Whether `path` names the file the rows were taken from, unchanged, holding these very rows
    /// in order and no others (none removed since): new rows can follow them there.
    bool isWholeFileAt(const QString& path) const;
    /// This process set room aside in the file after the rows, which counts as a change of the
    /// file (its modification time) though no byte of it changed: it stays the file of these rows.
    void keepAfterOwnChange();
    /// Reads one row; false on a read error.
    bool read(qint64 row, float* into) const;
    /// Writes every row, in order, into `to` from `offset` on; false with errno set on a failure.
    bool copyTo(int to, off_t offset) const;
    /// Adds every row's bytes, in order, to `digest`; false on a read error.
    bool digestInto(StreamDigest& digest) const;

private:
    struct Range
    {
        /// The first row's place in the file, and where it stands among the rows kept.
        qint64 fileRow;
        qint64 row;
        qint64 rows;
    };

    off_t offsetOf(qint64 fileRow) const;
    void release();

    int m_fd = -1;
    qint64 m_rowBytes = 0;
    off_t m_size = 0;
    qint64 m_modifiedNs = 0;
    qint64 m_count = 0;
    std::vector<Range> m_ranges;
};

} // namespace corvane
