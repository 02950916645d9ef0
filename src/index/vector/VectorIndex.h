#pragma once

#include "foundation/Result.h"

#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace corvane {

/// The error domain of the vector index writer.
inline const QString writeVectorErrorDomain = QStringLiteral("WriteVectorErrorDomain");

/// Codes of `AppError`s in `writeVectorErrorDomain`.
enum class WriteVectorError : int
{
    AddClosed = 2,
    DimensionMismatch = 3,
    AddFailed = 4,
    WriteClosed = 5,
    WriteFailed = 6,
    DeleteClosed = 7,
    DeleteFailed = 8,
    CreateFailed = 100,
    CreateUnknown = 101,
    /// An index file exists but could not be read: the brain must be indexed again. The file is
    /// left as it is; nothing is ever written over it by this writer.
    Unreadable = 102,
};

/// The k nearest rows of one query: labels are row numbers (-1 where the index has fewer rows than
/// asked for), distances are squared L2 distances, nearest first. Both empty on any failure.
struct SearchResult
{
    QList<qint64> labels;
    QList<float> distances;
    /// The rows of the index that answered (read in the same step as the search, so a file replaced
    /// meanwhile cannot pair one version's rows with another's count); -1 when nothing was read.
    qint64 rowCount = -1;

    bool isEmpty() const { return labels.isEmpty(); }
};

/// What the header of an index file says, checked against the file's size.
struct IndexFileInfo
{
    int dimension = 0;
    qint64 count = 0;
};

/// Reads a brain's "index.faiss" (a flat L2 index in FAISS's own format). Every search answers
/// from the file as it is on disk at that moment; an unchanged file is not read again. Safe from
/// any thread at the same time as a writer of the same file (a writer replaces the file by
/// renaming a complete copy over it).
class ReadIndex
{
public:
    /// Ranks every row: a `k` of its own that the search replaces by the index's row count.
    static constexpr int allRows = -1;

    /// Loads the file and searches the `k` nearest rows to `query` (every row for `allRows`).
    /// Empty lists when the file is missing or damaged, when the query's length is not the index's
    /// dimension, or when k < 1 (other than `allRows`). `threads` and `beside` as for `searchFlatL2`;
    /// `beside` also runs when nothing is searched, and alongside the reading of a file not loaded yet.
    /// `first`, when given, runs on the calling thread before the file is opened (and before
    /// `beside`), while the other threads already scan the index last loaded from `path`; that scan
    /// answers only when the file opened after `first` is still that index, else the file as it is
    /// then is searched.
    static SearchResult searchIndex(const QString& path, const QList<float>& query, int k, int threads = 0,
        const std::function<void()>& beside = {}, const std::function<void()>& first = {});

    /// The dimension and row count from the file's header, without loading the vectors; nothing
    /// when the file is missing, is not a flat L2 index, or is shorter than its header says.
    static std::optional<IndexFileInfo> inspect(const QString& path);

    /// Searches keep the indexes they loaded in memory while their files stay unchanged (same
    /// inode, size and modification time), up to this many bytes of vectors in all; the index
    /// searched last stays whatever its size.
    static constexpr qint64 defaultCacheBudget = qint64(1) << 30;
    static void setCacheBudget(qint64 bytes);
    /// The budget for a machine with this much memory: a quarter of it, never below the default.
    static qint64 cacheBudgetForMemory(qint64 totalMemoryBytes);
    /// How many times a search has read an index file so far.
    static qint64 fileLoads();
    /// Forgets every loaded index, so the next search of each reads its file (benchmarks of a
    /// first question).
    static void dropLoadedIndexes();
};

/// The `k` nearest of `count` rows of `dimension` floats (row-major) to `query`, exactly as FAISS's
/// flat L2 search answers: the same squared distances, equal distances ordered by row, -1 labels
/// where fewer rows than `k` qualify. The rows are split into up to `parts` ranges searched on
/// their own threads (0: one per core the process may use) and the ranges' answers merged; the
/// threads are those the searches keep, or made for this search while another has those.
/// `beside`, when given, is other work done at the same time: by the calling thread before it takes
/// ranges while the search's own threads scan (a thread of its own when the search makes none, or
/// on the calling thread after the scan on one core); it has ended when the search returns, and
/// what it throws is thrown then.
SearchResult searchFlatL2(const float* vectors, qint64 count, int dimension, const float* query, int k, int parts = 0,
    const std::function<void()>& beside = {});

namespace detail {
class WriteVectorCore;
}

/// A brain's vector index held in memory for changes, written back with `writeIndexToFile`.
///
/// Not synchronised: its owner (one brain store) calls it from one strand. `close` may come from
/// anywhere; an operation already running keeps the index alive until it returns. Single-process
/// use only: the file lock keeps two writers from loading or writing at the same moment, but two
/// processes that both hold writers of one brain would each write their own view over the other's.
class WriteVectorWrapper
{
public:
    struct OpenOptions
    {
        /// Pause between attempts to read an existing file that could not be opened or read.
        std::chrono::milliseconds retryDelay { 1000 };
        int attempts = 3;
    };

    /// Opens the index at `path`, or starts an empty one of `dimension` when no file is there
    /// (the file is made by the first write). An existing file's dimension wins over `dimension`.
    /// An existing file that still cannot be read after the attempts fails with `Unreadable`.
    static Result<std::shared_ptr<WriteVectorWrapper>> open(const QString& path, int dimension);
    static Result<std::shared_ptr<WriteVectorWrapper>> open(const QString& path, int dimension, OpenOptions options);

    ~WriteVectorWrapper();

    /// Appends one vector of exactly `getDimension()` values; NaN and infinities are stored as 0.
    Result<void> addVector(const QList<float>& vector);
    /// Appends `vectors` in order, all or none: every vector is checked before any is appended.
    Result<void> addVectors(const std::vector<QList<float>>& vectors);
    /// Removes the listed rows in one pass; later rows move down to close the gaps. Repeats and
    /// rows beyond the index are ignored, as the chunk store ignores them, so both sides stay in
    /// step. Returns the number of rows removed.
    Result<qint64> deleteVector(const QList<qint64>& rows);
    /// Writes the index to a temporary file beside its path, flushes it to disk and renames it into
    /// place; on failure the old file is untouched and no temporary file stays behind.
    Result<void> writeIndexToFile();
    /// Writes the index, flushed to disk, to `path` instead of its own file (which stays as it
    /// was): a save that changes several files readies each copy before any of them is placed.
    Result<void> writeIndexToFile(const QString& path);
    /// Stages the rows added since the last save to go into the index's own file after its rows
    /// (`FileTail`, at `tailPath`), when that file holds exactly the rows saved last (none removed
    /// since, nothing else wrote it): a brain that only gained rows writes those instead of every
    /// row. False, with nothing written, when the index must be written whole (`writeIndexToFile`).
    /// The rows count as not saved until `settleAppended`.
    Result<bool> stageAppend(const QString& tailPath);
    /// The tail `stageAppend` staged is in the index's own file: its rows are read from there.
    Result<void> settleAppended();

    /// The dimension; -1 once closed.
    int getDimension() const;
    /// Rows held; -1 once closed.
    qint64 count() const;
    /// A digest of every stored vector in row order; nothing once closed.
    std::optional<QString> contentDigest() const;
    /// The stored vector of `row`, or nothing when closed or out of range.
    std::optional<QList<float>> vectorAt(qint64 row) const;
    const QString& path() const { return m_path; }

    /// Releases the index without writing it. Final.
    void close();
    bool isClosed() const;

private:
    WriteVectorWrapper(QString path, std::shared_ptr<detail::WriteVectorCore> core);
    std::shared_ptr<detail::WriteVectorCore> handle() const;

    QString m_path;
    mutable std::mutex m_mutex;
    std::shared_ptr<detail::WriteVectorCore> m_handle;
};

} // namespace corvane
