#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "foundation/TurnOrder.h"
#include "index/document/DocumentManager.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/embeddings/EmbeddingRecords.h"
#include "index/vector/BrainFolderLock.h"
#include "index/vector/BrainStamp.h"
#include "index/vector/VectorIndex.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace corvane {

/// The error domain of the brain vector store.
inline const QString vectorStoreErrorDomain = QStringLiteral("VectorStore");

enum class VectorStoreError : int
{
    /// The folder's files disagree or could not be read; they are kept as they are and the brain
    /// must be indexed again. Nothing is added to or saved over such a brain.
    NeedsReindex = 902,
    /// The embeddings answer left a text without a vector, or gave one of the wrong size.
    IncompleteEmbeddings = 903,
    NotInitialized = 901,
    FullTextFailed = 904,
    /// The caller gave up on the change before it was made.
    Cancelled = 905,
};

/// Turns chunk texts into vectors; the brain's embeddings client in the program, a fake in tests.
class Embedder
{
public:
    virtual ~Embedder() = default;
    virtual QCoro::Task<Result<EmbeddingResponse>> embedBatch(
        QStringList texts, ModelPreference preference, int dimension)
        = 0;
};

/// What one `addDocumentsBatch` did.
struct AddOutcome
{
    int added = 0;
    int removedStale = 0;
    qint64 tokens = 0;
    /// Sources given with no chunk: their stored chunks were kept (an empty parse is no reason to
    /// forget a file).
    QStringList keptEmptySources;
};

/// The chunks of one embedding pass that got their vectors, `chunks[i]` with `vectors[i]`: batch
/// by batch in the order of the chunks given, retried batches last.
struct EmbeddedPass
{
    DocumentList chunks;
    std::vector<QList<float>> vectors;
    qint64 tokens = 0;
};

/// Whether the preference's embedding requests go one after another: a server of the user's own
/// (Custom AI, Offline AI) answers one at a time.
bool embedsOneRequestAtATime(const ModelPreference& preference);

/// Embeds `chunks` in batches (30; 10 for a local server, one at a time; 100 for the contextual
/// model), each paced by `pacer` unless the model runs on this machine. Cloud batches overlap. A
/// time-out or refused connection gets one retry pass; a full disk stops the pass with the
/// storage-full message; any other failure, or an answer that leaves a text without a usable
/// vector, fails the whole pass. All or nothing: a failed pass returns no vectors. `texts`, when
/// given one per chunk, are the chunks' `embeddingTextFor` made beforehand (on a worker).
QCoro::Task<Result<EmbeddedPass>> embedPass(DocumentList chunks, std::shared_ptr<Embedder> embedder,
    ModelPreference preference, int dimension, std::shared_ptr<EmbeddingRateLimiterManager> pacer, bool cloudStorage,
    QStringList texts = {});

/// What to tell the user when the disk holding the brains is full: the cloud folder's message when
/// the brains live in it, else the local one.
QString getMemoryErrorMessages(bool cloudStorage);
/// Whether an error says the storage is full.
bool isStorageFullError(const AppError& error);
/// Why a save of a brain failed, as a sentence without its end: "Your disk is full" for a full disk
/// and a file-size limit's own words; the error's message for any other failure.
QString saveFailureCause(const AppError& error);

/// The text sent for a chunk: its context and text, capped at 2,500 characters (then "...") and
/// 3,600 words.
QString embeddingTextFor(const Document& chunk);

/// One brain's index folder: the vector index "index.faiss", the chunk store "index.json" and the
/// full-text store "docs.sqlite", changed together so that row r of the index is always the vector
/// of chunk r.
///
/// Every change holds the store's lock for its whole bookkeeping (row numbers are found and used
/// under the same lock); embedding runs outside it. Thread-safe; coroutines resume on the caller's
/// thread.
class BM25;

class VectorStore
{
public:
    static inline const QString indexFileName = QStringLiteral("index.faiss");
    static constexpr int defaultDimension = 1536;
    static constexpr int maxBM25BatchSize = 1000;

    /// The steps of `addDocumentsBatch` that calls sharing a line of `batchSteps` steps take in the
    /// line's order.
    enum BatchStep
    {
        /// The fresh texts are made what the requests carry (`Options::sentTexts`): in order, so that
        /// what is handed out in that making (placeholders) follows the calls' order.
        MakingTexts = 0,
        /// The embedding requests: one call's after another's.
        Asking = 1,
    };
    static constexpr int batchSteps = 2;

    struct Options
    {
        ModelPreference preference;
        /// The dimension the caller knows for this brain; -1 when none.
        int existingDimension = -1;
        /// Full-text-only brains keep no vectors.
        bool skipFAISS = false;
        WriteVectorWrapper::OpenOptions openOptions {};
        /// Paces the embedding requests; a store made without one paces itself alone.
        std::shared_ptr<EmbeddingRateLimiterManager> pacer;
        /// The brains folder is the cloud one (the storage-full message names it).
        bool cloudStorage = false;
        /// What the embedding requests carry for the fresh chunks' texts (the brain's redaction, in
        /// the program), made once the batch is planned; the stored chunks keep their own text. A
        /// failure fails the call with nothing sent. Absent: the texts as they are.
        std::function<QCoro::Task<Result<QStringList>>(QStringList texts)> sentTexts;
    };

    /// Opens the folder's stores. Never fails: a folder whose files disagree (row counts differ,
    /// a file unreadable) opens in the needs-re-index state with its files untouched.
    static std::shared_ptr<VectorStore> open(QString folder, Options options);

    ~VectorStore();

    const QString& path() const { return m_folder; }
    const ModelPreference& preference() const { return m_options.preference; }
    bool skipsVectors() const { return m_options.skipFAISS; }
    /// Why the brain must be indexed again; nothing when its files agree.
    std::optional<AppError> needsReindex() const;
    /// The writer's dimension, or -1 without a writer.
    int getBrainDimension() const;
    qsizetype chunkCount() const;
    qint64 vectorCount() const;
    DocumentList documents() const;
    int pendingFullTextCount() const;

    /// Indexes each source's chunks: keeps the chunks whose text is already stored, embeds the new
    /// ones (`embedPass`) and only then removes the source's stale rows and appends the new rows,
    /// all under one lock. A failed pass fails the call with nothing changed. Chunks with empty
    /// text are dropped. A call whose `stop` is cancelled by the time its vectors arrive changes
    /// nothing either: whoever cancelled it has told the files' records they were not indexed.
    /// With a `turn`, the rows go in only once every earlier place in its line is given back, so
    /// calls embedding side by side keep the order they started in; a call that embeds nothing
    /// plans only once its turn has come, and commits on the same worker. A line that keeps the
    /// `BatchStep`s also has the calls make their texts ready and send them in its order, each step
    /// as soon as the earlier calls are past it: a call makes its texts ready while the one before it
    /// waits for its vectors, and its requests go only once that one's were answered. A call whose
    /// `stop` is cancelled before its requests go sends nothing. The commit runs on a worker; the
    /// caller keeps the store alive until the call returns.
    QCoro::Task<Result<AddOutcome>> addDocumentsBatch(QMap<QString, DocumentList> documentsBySource,
        std::shared_ptr<Embedder> embedder, bool skipEmbeddings = false, CancelToken stop = CancelToken(),
        std::shared_ptr<TurnOrder::Place> turn = nullptr);

    /// Removes every chunk of the sources from the three stores: at once from the index and the
    /// chunk store in memory, and from the full-text store at the next save, which writes all three.
    /// Returns the rows removed.
    Result<qsizetype> deleteSources(const QStringList& sources);

    /// Saves all or nothing: the pending full-text deletions and rows (slices of 1,000) go into one
    /// transaction of "docs.sqlite"; "index.faiss", "index.json" and the stamp are written beside
    /// their files; the transaction's commit decides the save, and only then are the copies put in
    /// place. A failure or a cut before the commit leaves every file as the last save left it, and
    /// what is pending stays pending for the next save; a cut after it is completed by the next
    /// opening. A full disk is reported with the storage-full message, naming what was not saved.
    Result<void> saveLocal();

    /// Releases the writer without saving; a later change fails. Harmless when repeated.
    void close();

    /// The writes of one save, in their order.
    enum class SaveStep
    {
        /// The new generation is recorded in "docs.sqlite" before anything else changes.
        Generation,
        FullText,
        Vectors,
        Chunks,
        /// The stamp of the save, written beside "index.stamp".
        Stamp,
        /// "docs.sqlite" committed: the save is decided, its copies not yet in place.
        Committed,
    };
    /// Test seam: called after each write of `saveLocal`; returning false stops the save there, as
    /// a crash would.
    std::function<bool(SaveStep)> afterSaveStep;
    /// Test seam: called before each write of `saveLocal`; an error returned fails that write as
    /// the file call would have (a full disk).
    std::function<std::optional<AppError>(SaveStep)> failSaveStep;
    /// What a save makes sure the disk holds and when its files move.
    enum class SaveEvent
    {
        /// The named file, or the folder's names (".") reached the disk.
        Synced,
        /// "docs.sqlite" committed the save.
        Committed,
        /// The named file's staged copy was put in place.
        Placed,
    };
    /// Test seam: told of each of these in the order the save does them.
    std::function<void(SaveEvent, const QString& name)> saveEvents;

    /// Completes or undoes a save of `folder` that was cut short: when "docs.sqlite" committed the
    /// generation of the staged stamp, the staged copies are put in place (the stamp last);
    /// otherwise they are removed. Nothing to do without staged copies. While a save of the folder
    /// runs, in this process or another, it waits for that save to end, or with `waitForSave` false
    /// leaves its copies to it and returns at once: only the save that holds the folder's saving
    /// lock settles copies, and a save's process that ended gave its lock up.
    static Result<void> settleCutSave(const QString& folder, bool waitForSave = true);
    /// Held by a reader of a brain folder while it reads the folder's files together: a save puts
    /// its files in place before or after, never half-way through, whichever process runs it.
    struct FolderReading
    {
        std::shared_ptr<std::shared_mutex> locks;
        std::shared_lock<std::shared_mutex> here;
        /// The folder's lock file, for the saves of other processes; none for a folder not made
        /// yet or one where the lock file cannot be made.
        std::optional<BrainFolderLock> elsewhere;
    };
    /// Waits until no save of `folder` is putting its files in place, then keeps saves from doing
    /// so until the reading is let go.
    static FolderReading readingFolder(const QString& folder);

    /// The stamp the files were checked against at opening or written by the last save; nothing
    /// for a brain never saved.
    std::optional<BrainStamp> stamp() const;
    /// "<provider>/<model>", as stamps name the model whose vectors an index holds.
    static QString stampModel(const ModelPreference& preference);

private:
    VectorStore(QString folder, Options options);
    /// The chunks worth keeping per source, and those of them whose text is not stored yet.
    struct BatchPlan
    {
        QMap<QString, DocumentList> chunksBySource;
        DocumentList fresh;
        /// What is sent for each fresh chunk, made with the plan when the brain embeds.
        QStringList freshTexts;
        QStringList keptEmptySources;
    };
    Result<BatchPlan> planBatch(const QMap<QString, DocumentList>& documentsBySource) const;
    QCoro::Task<Result<EmbeddedPass>> embedPlanned(
        DocumentList fresh, QStringList texts, std::shared_ptr<Embedder> embedder, bool skipEmbeddings);
    /// Replaces the planned sources' stale rows with the embedded chunks, under one lock.
    Result<AddOutcome> commitBatch(const BatchPlan& plan, EmbeddedPass embedded);
    Result<void> ensureWritable() const;
    Result<void> ensureDimension(int dimension);
    Result<void> insertPendingFullText(BM25& fullText);
    /// Why "docs.sqlite" disagrees with the chunk store; nothing when they agree.
    std::optional<AppError> checkFullText() const;
    /// Why the files disagree with the stamp of the last complete save. A brain saved before stamps
    /// existed has passed the row-count checks by now and is stamped here, once.
    std::optional<AppError> checkStamp();
    /// The stamp of the files as they are now in memory, with `generation`.
    BrainStamp stampNow(const QString& generation) const;
    /// Once the index's new rows a decided save staged are in its file, has the writer read them there.
    void settleVectorTail();
    /// Stamps the files as they are now with `generation`.
    Result<void> writeStamp(const QString& generation);
    Result<void> writeAll();
    std::shared_ptr<EmbeddingRateLimiterManager> pacer() const;

    QString m_folder;
    Options m_options;
    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<DocumentManager> m_chunks;
    /// Carries what the ids' Digest has taken in from one save to the next.
    mutable CarriedIdsDigest m_idsDigest;
    std::shared_ptr<WriteVectorWrapper> m_writer;
    std::optional<AppError> m_reindex;
    std::optional<BrainStamp> m_stamp;
    /// A decided save staged the index's new rows to go into its file, and the writer still holds
    /// them as unsaved until they are there.
    bool m_vectorTailPending = false;
    DocumentList m_pendingFullText;
    QStringList m_pendingFullTextSourceDeletes;
    QStringList m_pendingFullTextIdDeletes;
    bool m_closed = false;
};

} // namespace corvane
