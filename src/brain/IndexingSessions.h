#pragma once

#include "brain/indexing/FileMetadata.h"
#include "foundation/Result.h"
#include "index/vector/BrainDimensions.h"
#include "index/vector/BrainFolderLock.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParserDispatch.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <shared_mutex>

namespace corvane {

/// The chunks of a parsed file: the parsers' default cut (500 characters, no overlap), each chunk
/// with a fresh id, its text's MD5 and its position in the file.
DocumentList defaultSplit(const FileMetadata& file);
/// The chunks of a parsed file cut the way its format asks: Markdown and PDFs along their headings
/// (with the headings as context; PDFs by their own paragraph rules), source code along its language's structure (750
/// characters), everything else as `defaultSplit`.
DocumentList formatSplit(const FileMetadata& file);
/// The chunks of a Markdown text cut along its headings, each with the headings it sits under.
DocumentList markdownSplit(const FileMetadata& file);
/// The chunks of a CSV file's parsed text (one block per data row, see `csvToText`): each row a
/// chunk of its own, never cut and never joined with its neighbours, so a question about one row
/// finds that row whole.
DocumentList splitCsvRows(const FileMetadata& file);

/// What one indexing call reports.
struct IndexBatchResult
{
    QStringList keys;
    /// Empty on success.
    QString error;
    qint64 tokens = 0;
    /// Files that were not indexed because parsing them failed or was refused, with the reason.
    QHash<QString, QString> failed;
    /// This call saved the brain: what the session holds so far is on the disk.
    bool checkpointed = false;
};

/// The indexing sessions of the pipeline, one brain store each, plus the per-brain dimension cache.
///
/// A session holds its brain's store from `startSession` to `endSession`; every operation names the
/// brain it is for and works on that brain's store only. Maps are guarded by a shared mutex; the
/// stores guard themselves.
class IndexingSessions : public BrainDimensions
{
public:
    /// What the chunks a session gathers may weigh before everything is saved, however recently
    /// the last save ran: until saved, a chunk's texts, ids and vector are held in memory, so this
    /// bounds what a run holds of its folder whatever the folder's size and the model's width
    /// (about 22,000 chunks of 500 characters without vectors, 11,000 with 384 dimensions).
    static constexpr qint64 defaultFlushBytes = qint64(32) << 20;
    /// What a chunk weighs until it is saved, with vectors of `dimension` floats (none below 1):
    /// its texts and ids as the chunk store and the full-text store's queue hold them, and its vector.
    static qint64 unsavedBytes(const Document& chunk, int dimension);

    using EmbedderFactory = std::function<std::shared_ptr<Embedder>(const ModelPreference&)>;
    using Splitter = std::function<DocumentList(const FileMetadata&)>;

    /// `pacer` paces the embedding requests of every session; one of their own when absent.
    IndexingSessions(QString brainsDirectory, EmbedderFactory embedders,
        std::shared_ptr<EmbeddingRateLimiterManager> pacer = nullptr);

    /// The index folder of a brain: "<folder name>_faiss_index_corvane" in the brains directory.
    QString brainFolder(const QString& folderName) const;
    /// "<folder name>_<provider>_<model>".
    static QString sessionKey(const QString& folderName, const ModelPreference& preference);

    /// What an embedding request of a brain carries for its chunks' texts: the texts as they may
    /// leave under the redaction setting `scope` keys (`redactionScopeOf`). Set before the first
    /// session. Absent: the texts as they are. `prepare` is told of every session of a brain with
    /// vectors as it opens (on the opening's thread, and must return at once), so whatever making the
    /// texts first waits for can be made while the run reads its first files.
    using SentTexts
        = std::function<QCoro::Task<Result<QStringList>>(QStringList texts, QString scope, ModelPreference model)>;
    using PrepareSending = std::function<void(const QString& scope, const ModelPreference& model)>;
    void setSentTexts(SentTexts sentTexts, PrepareSending prepare = {})
    {
        m_sentTexts = std::move(sentTexts);
        m_prepareSending = std::move(prepare);
    }

    /// Opens the brain's store for indexing (reloading it from disk), the one run on it across every
    /// process until `endSession`. Fails, naming the other, while another run (here or in another
    /// program) has it open; fails when the brain's files disagree, or hold vectors of a model other than `preference`,
    /// and it must be indexed again from scratch. The chunks' texts leave under the redaction setting `redactionScope`
    /// keys (empty: the folder name's).
    Result<void> startSession(
        const QString& folderName, const ModelPreference& preference, const QString& redactionScope = QString());
    /// Saves everything the session added and releases its store.
    Result<void> endSession(const QString& folderName, const ModelPreference& preference);
    bool hasSession(const QString& folderName, const ModelPreference& preference) const;
    /// Lets go of every session without saving what it added since its last save, and of its
    /// brain's lock, for a program whose composition is going: a run waiting on a reply may outlive
    /// it, and would otherwise keep every later run, here or in another program, from its brain.
    /// What such a run does afterwards is never saved.
    void abandonSessions();
    /// The chunks of the session's brain, saved or not; -1 without a session.
    qsizetype sessionChunkCount(const QString& folderName, const ModelPreference& preference) const;

    /// Splits and indexes one batch of parsed files into the session's brain. Files whose parse
    /// gave no text keep what was indexed before; any text is content, whatever it reads like
    /// (failed parses are told by their outcome and never given here). Always reports every key.
    /// Once `stop` is cancelled, the batch's chunks are no longer committed. With a `turn`, the
    /// chunks go into the brain once every earlier place in its line is given back.
    QCoro::Task<IndexBatchResult> indexBatch(QString folderName, ModelPreference preference, QList<FileMetadata> files,
        Splitter splitter = defaultSplit, CancelToken stop = CancelToken(),
        std::shared_ptr<TurnOrder::Place> turn = nullptr);

    /// One file cut as `indexBatch` cuts it: the splitter's chunks that hold text; none (and the
    /// empty-content event) for a file without text. Any thread.
    static DocumentList cutFile(const FileMetadata& file, const Splitter& splitter);
    /// Indexes chunks already cut by `cutFile`, by source, as `indexBatch` indexes what it cuts;
    /// `keys` are the batch's files, all reported. For a caller that cuts on its own workers
    /// alongside other work for the same files.
    QCoro::Task<IndexBatchResult> indexCut(QString folderName, ModelPreference preference, QStringList keys,
        QMap<QString, DocumentList> bySource, CancelToken stop = CancelToken(),
        std::shared_ptr<TurnOrder::Place> turn = nullptr);

    /// Parses the files through `parsers` (each under its format's limit, off the GUI thread) and
    /// indexes those that gave text with `formatSplit`. The others are reported in `failed` and keep
    /// what was indexed before. GUI thread.
    QCoro::Task<IndexBatchResult> indexFiles(QString folderName, ModelPreference preference, QStringList paths,
        std::shared_ptr<ParserDispatch> parsers, ParseMode mode = ParseMode::Background);

    /// Removes the sources' chunks from that brain and saves: through its session when one runs,
    /// else through a store opened for this call (refused, nothing written, when the brain's files
    /// disagree). Never touches another brain. Any thread.
    Result<qsizetype> removeOldDocs(
        const QString& folderName, const ModelPreference& preference, const QStringList& sources);

    /// Deletes the brain's index folder and forgets its cached dimension, so the next run embeds
    /// everything again with the brain's current model. Refused while any session runs: a run
    /// would write its store back over the deletion.
    Result<void> dropIndex(const QString& folderName);

    /// Whether the brain's files disagree (or hold another model's vectors) so that only a rebuild
    /// (`dropIndex`, then a full run) can help. Opens the brain's store when no session has it and
    /// the answer is not known yet: call it off the GUI thread.
    bool needsRebuild(const QString& folderName, const ModelPreference& preference);

    /// The brain's vector dimension: the model's own when it has a fixed one; else the open
    /// session's, else the file's, cached per brain. Opens and closes no store, so a run's open
    /// store keeps its unsaved vectors. Any thread.
    int brainDimension(const QString& folderName, const ModelPreference& preference) override;
    /// The same answer while it needs no read of the index file: a fixed width, a session's, or
    /// the width remembered for the brain under this very model. Any thread.
    std::optional<int> knownBrainDimension(const QString& folderName, const ModelPreference& preference) override;

    /// Lets a test reach the flush without indexing 32 MiB of chunks.
    void setFlushBytes(qint64 bytes) { m_flushBytes = bytes; }

    /// When a session saves its brain while it runs, so that a run cut short (a kill, a crash, a
    /// power cut) keeps the files it finished and the next run embeds only the rest: once `files`
    /// files have gone into the brain since its last save, or `interval` has passed. A large brain takes a
    /// while to save, so a save waits until the run has gone on for `savingShare` times as long as
    /// the last one took: saving takes no more than about a tenth of a run.
    struct Checkpoints
    {
        qsizetype files = 50;
        std::chrono::milliseconds interval { std::chrono::seconds(20) };
        int savingShare = 9;
    };
    void setCheckpoints(Checkpoints checkpoints)
    {
        std::unique_lock lock(m_mutex);
        m_checkpoints = checkpoints;
    }

    /// True while any indexing call runs.
    bool isProcessing() const { return m_running.load() > 0; }

    /// Why a save of the session's brain failed while it ran; none while every save went through.
    /// Once one has failed, the session's later calls are refused before anything is embedded: what
    /// they would send could not be kept either.
    std::optional<AppError> saveFailure(const QString& folderName, const ModelPreference& preference) const;

private:
    struct Session
    {
        std::shared_ptr<VectorStore> store;
        /// What the chunks given since the last save weigh (`unsavedBytes`).
        qint64 unsavedBytes = 0;
        /// Files gone into the store since it was opened or last saved.
        qsizetype filesSinceSave = 0;
        std::chrono::steady_clock::time_point lastSaved = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration lastSaveTook {};
        /// A checkpoint of the session is being written; no second one starts meanwhile.
        bool saving = false;
        /// Keeps every other run, in any process, from the brain until the session ends.
        std::optional<BrainFolderLock> writer;
        /// Why a checkpoint of the session could not be written.
        std::optional<AppError> saveFailure;
        /// Let go by `abandonSessions`: its brain may be another run's by now.
        bool abandoned = false;
    };
    std::shared_ptr<Session> session(const QString& key) const;
    /// The brain's lock for one run, taken at once or refused in words naming its holder.
    static Result<BrainFolderLock> takeWriter(const QString& folder);
    /// Opens the brain's store into `store`; why it cannot be indexed into, if it cannot.
    std::optional<AppError> openChecked(const QString& folderName, const ModelPreference& preference,
        std::shared_ptr<VectorStore>& store, const QString& redactionScope = QString());
    VectorStore::Options optionsFor(
        const QString& folderName, const ModelPreference& preference, const QString& redactionScope);

    QString m_brainsDirectory;
    EmbedderFactory m_embedders;
    SentTexts m_sentTexts;
    PrepareSending m_prepareSending;
    std::shared_ptr<EmbeddingRateLimiterManager> m_pacer;
    mutable std::shared_mutex m_mutex;
    QHash<QString, std::shared_ptr<Session>> m_sessions;
    /// A brain's stored width as read from its index, with the model (`VectorStore::stampModel`) it
    /// was read for: a brain given another model is read again, whatever its folder held before.
    struct RememberedWidth
    {
        QString model;
        int width = -1;
    };
    QHash<QString, RememberedWidth> m_dimensions;
    /// Per brain, the models (`VectorStore::stampModel`) its store was found to need a rebuild for,
    /// until its index is dropped.
    QHash<QString, QSet<QString>> m_broken;
    std::atomic<int> m_running { 0 };
    qint64 m_flushBytes = defaultFlushBytes;
    Checkpoints m_checkpoints;
};

} // namespace corvane
