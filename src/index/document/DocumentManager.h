#pragma once

#include "foundation/Result.h"
#include "index/document/ChunkRows.h"
#include "index/document/Document.h"
#include "index/document/SavedChunkFile.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

/// Lower-case hexadecimal MD5 of the text's UTF-8 bytes: the key of duplicate detection.
QString chunkMd5(const QString& text);

/// A new chunk's id: a UUID in upper-case hexadecimal groups of 8, 4, 4, 4 and 12 digits. Its first
/// 48 bits are the time in milliseconds and the next 12 count within it (the version 7 layout), the
/// last 62 are random: ids made later sort after earlier ones, so that a save's chunks land at the
/// end of the full-text store's id index instead of on pages all over it.
QString newChunkId();

/// A brain's chunk store "index.json": element r is the chunk whose vector is row r of the brain's
/// "index.faiss". Loaded once at creation, written only by `save`, `saveTo` and `stageAppend`.
/// A store made from a list instead of a file lives in memory only (the segment extractors' tests
/// use one).
///
/// Once a save has put rows in the file, the store lets go of their texts and contexts (most of what
/// a row weighs) and reads them back from the file that save wrote when they are asked for, so an
/// indexing run holds the texts of its unsaved rows only. The next save copies the saved rows'
/// bytes from that file instead of writing them again.
///
/// A row the file holds keeps only what lookups need, in compact form (`ChunkRows`), so what the
/// store holds of a saved row is a few dozen bytes whatever its texts; the rows not saved yet are
/// held whole. Ids, sources and hashes are kept in Unicode NFC so that canonically equivalent texts compare
/// equal. The rows of each source and of each id are kept in indexes beside the list, so what a
/// file's indexing or a question's full-text hits ask of the store costs the same whatever the
/// brain's size. Not synchronised: one owner, one
/// thread at a time.
class DocumentManager
{
public:
    /// What loading found.
    enum class LoadState
    {
        /// No file: an empty store, as for a new brain.
        Missing,
        Loaded,
        /// A file that could not be read or parsed as a chunk list. The store is empty and must not
        /// be saved over the file: its rows would no longer match the vector index.
        Unreadable,
    };

    static inline const QString fileName = QStringLiteral("index.json");
    /// Largest "index.json" that is read.
    static constexpr qint64 maxFileBytes = qint64(4) * 1024 * 1024 * 1024;

    /// An empty store with no file.
    DocumentManager() = default;
    /// Loads the chunk list at `path`; see `loadState()` for what was found.
    explicit DocumentManager(QString path);
    /// A store of `documents` with no file behind it.
    explicit DocumentManager(DocumentList documents);
    virtual ~DocumentManager() = default;

    const QString& path() const { return m_path; }
    LoadState loadState() const { return m_loadState; }
    /// Elements that were not a readable chunk. Each keeps its row as an empty placeholder, so the
    /// rows after it still match the vector index.
    int damagedRows() const { return m_damagedRows; }
    bool isDirty() const { return m_dirty; }
    /// Changes each time rows are taken out, and differs between any two stores (one moved into
    /// another's place gets its own): while it and `size()` are what they were, the rows read then
    /// are still the first rows, in their order.
    quint64 rowsKeptSince() const { return m_keptRows.value; }

    /// Every row with its texts.
    DocumentList documents() const;
    /// The row as the store holds it: id, source and position, and its hash and texts only while it
    /// is not saved (or carries what the file does not keep).
    Document heldRow(qint64 row) const;
    /// The row's id, without reading its texts.
    QString rowId(qint64 row) const { return m_rows.id(row); }
    qsizetype size() const { return m_rows.size(); }
    /// Writes the file (temporary copy, flushed, renamed into place) when there are changes.
    /// Refuses to write over a file that could not be loaded, or when the store has no file.
    Result<void> save();
    /// Writes every row, flushed to disk, to `path` instead of the store's own file, which stays as
    /// it was; the store still counts as changed until `markSaved`.
    Result<void> saveTo(const QString& path) const;
    /// Stages the rows added since the store's last save to be written after the last element of its
    /// own file (`FileTail`, at `tailPath`), when that file is still the one the store saved
    /// last and no row was taken out since: a brain that only gained rows writes those instead of
    /// every row. False, with nothing written, when the rows must be written whole (`saveTo`). The
    /// store still counts as changed until the tail is applied and `markSaved` called.
    Result<bool> stageAppend(const QString& tailPath) const;
    /// The rows are now what the store's own file holds (a copy written by `saveTo` was put there,
    /// or the tail staged by `stageAppend` written into it).
    /// The texts that copy holds are let go of; a copy written before the rows last changed leaves
    /// the store changed.
    void markSaved();

    /// Appends after the last row; the caller appends the vectors in the same order.
    void addDocuments(const DocumentList& documents);
    /// Removes the listed rows from the highest down, so that the survivors close up exactly as the
    /// vector index closes up after removing the same rows. Repeats and rows beyond the end are
    /// skipped. Returns the number removed.
    qsizetype deleteIndexes(QList<qint64> indexes);

    std::optional<Document> document(qint64 index) const;
    /// Asks the processor for what copying the held rows among `rows` reads, all at once: rows read
    /// one after another right after a scan of other memory wait on each of their pieces in turn.
    /// Changes nothing; numbers out of range are passed over.
    void prefetchRows(std::span<const qint64> rows) const;
    DocumentList getDocsByID(const QStringList& ids) const;
    /// The one row holding `id`, as `getDocsByID` finds it; nothing when no row does, or when the
    /// store's ids repeat and only `getDocsByID` tells which rows hold it.
    std::optional<qint64> uniqueRowOf(const QString& id) const;
    bool idsRepeat() const { return m_rows.idsRepeat(); }
    /// Each source's chunks ordered by position (stable); a source without chunks maps to an empty list.
    QMap<QString, DocumentList> getDocuments(const QStringList& paths) const;
    /// The chunks of every source, each source's in the order of its rows; made when asked, so that
    /// a store nobody asks holds its rows once.
    QMap<QString, DocumentList> getAllDocuments() const;

    QList<qint64> findIndexesWithMatchingSource(const QString& source) const;
    QStringList findIdsWithMatchingSource(const QString& source) const;
    /// The new chunks whose text is not already stored for that source, in their order.
    DocumentList returnNonDuplicateDocs(const DocumentList& newDocs, const QString& source) const;
    /// The rows of the source's stored chunks whose text is in none of the new chunks, ascending.
    QList<qint64> returnDeletedDocsPosition(const DocumentList& newDocs, const QString& source) const;

    DocumentList findDocumentsByPosition(qint64 position, const QString& path) const;
    std::optional<Document> findFirstDocumentByPosition(qint64 position, const QString& path) const;
    /// The chunks with start <= position <= end, of `path` or of every source when none is given,
    /// in row order. Virtual so that a test can watch what the segment extractors ask for.
    virtual DocumentList findDocumentsInPositionRange(
        qint64 start, qint64 end, const std::optional<QString>& path) const;

    /// The file's bytes for `documents`, in the stored layout.
    static QByteArray serialize(const DocumentList& documents);

private:
    /// Where a saved row's element lies in `m_savedFile`. Every row of a saved store has one, so it
    /// takes 8 bytes: an element of up to 32 MiB, starting in the first 128 GiB of the file.
    class SavedSpan
    {
    public:
        static constexpr qint64 maxOffset = (qint64(1) << 37) - 1;
        static constexpr qint64 maxLength = (qint64(1) << 25) - 1;

        /// Not saved: the row holds its texts.
        SavedSpan() = default;
        /// Nothing when the element lies beyond what a span holds.
        static std::optional<SavedSpan> of(qint64 offset, qint64 length, bool contextAbsent)
        {
            if (offset < 0 || offset > maxOffset || length < 0 || length > maxLength) {
                return std::nullopt;
            }
            SavedSpan span;
            span.m_bits = quint64(offset) << offsetShift | quint64(length) << lengthShift
                | (contextAbsent ? contextAbsentBit : 0) | savedBit;
            return span;
        }

        bool isSaved() const { return (m_bits & savedBit) != 0; }
        qint64 offset() const { return qint64(m_bits >> offsetShift); }
        qint64 length() const { return qint64((m_bits >> lengthShift) & quint64(maxLength)); }
        /// The row was added without a context (the file writes it as "").
        bool contextAbsent() const { return (m_bits & contextAbsentBit) != 0; }

    private:
        static constexpr quint64 savedBit = 1;
        static constexpr quint64 contextAbsentBit = 2;
        static constexpr int lengthShift = 2;
        static constexpr int offsetShift = 27;

        quint64 m_bits = 0;
    };
    static_assert(sizeof(SavedSpan) == 8);
    /// What the last `saveTo` or `stageAppend` wrote, for `markSaved` to take on.
    struct WrittenCopy
    {
        std::shared_ptr<const SavedChunkFile> file;
        /// The rows from `firstRow` on; those before it lie where the last save left them.
        BlockArray<SavedSpan> spans;
        qsizetype firstRow = 0;
        quint64 changes = 0;
        /// The file's length once written.
        qint64 bytes = 0;
    };

    /// The row with its texts, read back when they were let go of.
    Document withTexts(qint64 row) const;
    /// The text, context and hash of a saved row's element; nothing when it cannot be read back.
    std::optional<Document> savedElement(qint64 row) const;
    /// Appends the element of row `row`, which holds its texts, to `out`, where it starts at
    /// offset `at` of the file, and records where it lies in `span` when it reads back whole.
    /// Returns its length.
    qint64 appendHeldElement(QByteArray& out, qsizetype row, qint64 at, SavedSpan& span) const;
    /// The row's text hash, held or read back from its element.
    QString md5Of(qint64 row) const;
    void load();
    /// Appends a loaded row; a row that was not a readable chunk keeps its place as an empty one.
    void addLoaded(std::optional<Document> document);
    /// Appends one normalised row and records it under its source.
    void appendRow(Document document);
    /// The source's rows, ascending.
    QList<qint64> rowsOf(const QString& normalizedSource) const;

    QString m_path;
    ChunkRows m_rows;
    /// One per row: the whole row while it is not saved (or carries what the file does not keep),
    /// else none.
    BlockArray<std::unique_ptr<Document>> m_held;
    LoadState m_loadState = LoadState::Missing;
    int m_damagedRows = 0;
    bool m_dirty = false;
    /// One per row once a save let texts go; empty while every row holds its texts.
    BlockArray<SavedSpan> m_spans;
    std::shared_ptr<const SavedChunkFile> m_savedFile;
    /// What `m_savedFile` held once its last save was in: its length, its rows, and `m_keptRows`
    /// then, so that rows taken out since tell that the file's rows are no longer the first rows.
    qint64 m_savedBytes = 0;
    qsizetype m_savedRows = 0;
    quint64 m_savedKept = 0;
    mutable std::optional<WrittenCopy> m_written;
    /// Counts the changes of the rows, so that a copy written before one is not taken for the rows.
    quint64 m_changes = 0;
    /// Set from one count for every store, so that no two stores share a value, copies included.
    struct KeptRows
    {
        static quint64 next();
        KeptRows() = default;
        KeptRows(const KeptRows&) { }
        KeptRows& operator=(const KeptRows&)
        {
            value = next();
            return *this;
        }
        quint64 value = next();
    };
    KeptRows m_keptRows;
};

} // namespace corvane
