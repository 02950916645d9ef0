#pragma once

#include "brain/BrainFileGraph.h"
#include "brain/indexing/DocumentParsers.h"
#include "brain/indexing/FilePreviews.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "brain/indexing/SourceChangeChecks.h"
#include "foundation/SecretString.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace corvane {

class FileCollection;
class IntegrationCredentials;
class IndexingSessions;

/// The steps of a run whose time is worth knowing.
enum class IndexingPhase
{
    Collect,
    Parse,
    /// Splitting, embedding and adding to the brain's session.
    Index,
    /// Hashes, sizes and previews of indexed files.
    Record,
    Remove,
    /// Writing the brain's three files.
    Save,
};

/// Where a run spent its time: the intervals of each step (several may overlap). Thread-safe.
class IndexingTimings
{
public:
    using Clock = std::chrono::steady_clock;
    using Interval = std::pair<Clock::time_point, Clock::time_point>;

    void record(IndexingPhase phase, Clock::time_point start, Clock::time_point end);
    /// The wall time during which at least one interval of the phase was running.
    std::chrono::nanoseconds busy(IndexingPhase phase) const;
    static std::chrono::nanoseconds unionOf(std::vector<Interval> intervals);

private:
    mutable std::mutex m_mutex;
    std::map<IndexingPhase, std::vector<Interval>> m_intervals;
};

/// How far one file of a run has got: found indexable, its batch started, its batch's index call
/// returned (whatever the outcome).
enum class FileIndexingStage
{
    queued,
    beginIndexing,
    indexingDone,
};

/// Told about each file a run takes up, on the thread that runs the run's steps; a file done without
/// being indexed comes with the reason its row keeps, empty otherwise.
using FileIndexingReporter = std::function<void(
    const QString& path, const std::optional<QString>& displayName, FileIndexingStage stage, const QString& failure)>;

/// Everything a run reads besides its brain's rows.
struct IndexingRunServices
{
    std::shared_ptr<IndexingHub> hub;
    std::shared_ptr<ParserCaller> parsers;
    std::shared_ptr<SourceChangeChecks> checks = std::make_shared<SourceChangeChecks>();
    /// Tokens of connected sources; without it every source is asked without a token.
    std::shared_ptr<IntegrationCredentials> credentials;
    /// Draws the pictures of the files a run indexed, after the run has saved them and without
    /// holding it up; none leaves previews as they were.
    std::shared_ptr<FilePreviews> previews;
    /// The speech-to-text model the user chose ("WhisperAudioModel"); empty when none.
    std::function<QString()> speechModel;
    /// Receives the time of each step; none in the program.
    std::shared_ptr<IndexingTimings> timings;
    /// Hears how far each file has got; none: nobody is told.
    FileIndexingReporter fileProgress;
    /// Writes the run's rows as they stand, on the thread the run's steps resume on: once before
    /// anything is embedded, so that every file whose passages a save may hold is listed, and after
    /// each save the brain makes while the run goes on, so that the files it holds are listed as
    /// indexed. None: the rows are written only once the run has ended.
    std::function<Result<void>(BrainFileGraph& graph)> listRows;
};

/// What a run was asked to do; captured when it starts.
struct IndexingRequest
{
    QString brainId;
    QString brainName;
    ModelPreference embedding;
    indexing::IndexingType type = indexing::IndexingType::Manual;
    /// Files handed to the triage at a time (10; 25 for full-text-only brains).
    int batchSize = 10;
    /// Batches triaged side by side (as many as the pacer lets requests run at once); their chunks
    /// go into the brain in the order of the batches.
    int batchesAtOnce = 4;
    /// How long the parsing and indexing of one batch may take; late results are dropped.
    std::chrono::milliseconds batchDeadline { std::chrono::seconds(6000) };
    /// The files and folders the user added by hand with this request. A locked PDF at or under
    /// one of them is asked for its password (once, in this run); any other locked PDF is only
    /// reported locked, since no one is there to answer.
    QStringList askPasswordsFor;
};

/// What a run did, in counts of files.
struct IndexingReport
{
    /// Examined and found unchanged.
    int skipped = 0;
    int indexed = 0;
    /// Of `indexed`, the web pages: the run's end names what it read, a page is no file.
    int indexedPages = 0;
    int failed = 0;
    /// Removed from the index because they are gone.
    int removed = 0;
    /// Chunks in the brain once the run's work is in (saved by the lease's release).
    qsizetype chunks = -1;
    /// Examined top-level rows, and the files that were (re)indexed or removed.
    QList<QUuid> filtered;
    QList<QUuid> toIndex;
};

/// Progress of a collection walk: a fraction and a message.
using CollectionProgress = std::function<void(double fraction, const QString& message)>;

/// One indexing run over one brain's rows, under a lease of the hub's lock. Every row is read and
/// written through `graph` on the thread the run's steps resume on (the hub's run thread under
/// `indexBrainUnderLease`), which has the rows to itself until the run ends; the heavy steps
/// (hashing, parsing, embedding, writing) run off it, and the parsers, change checks and tokens are
/// asked on the thread that made the run. Nothing is saved to the object store here: the caller
/// commits `graph`.
class IndexingRun
{
public:
    IndexingRun(IndexingRunServices services, std::shared_ptr<IndexingLease> lease,
        std::shared_ptr<BrainFileGraph> graph, IndexingRequest request);

    /// Walks the rows under `roots` and examines every file: the examined top-level rows, and the
    /// files (any depth) that must be parsed again or removed.
    struct Collection
    {
        QList<QUuid> filtered;
        QList<QUuid> toIndex;
    };
    QCoro::Task<Collection> getAllValidFiles(QList<QUuid> roots, QStringList updatedFilePath = {},
        CollectionProgress progress = {}, std::function<bool()> cancelled = {});

    /// Decides for one file whether it must be parsed again and writes its state; true when it must.
    QCoro::Task<bool> processIndividualFile(QUuid file);

    /// Parses and indexes one batch: files that need no parsing are settled at once, the rest are
    /// parsed by group, indexed, and their outcome written. After the batch deadline, what is still
    /// running is dropped (marked failed, nothing written later). The batch's rows.
    QCoro::Task<QList<QUuid>> preIndex(QList<QUuid> batch);

    /// The whole road: collection, then the triage of the batches, several side by side. Counts of
    /// what happened.
    QCoro::Task<IndexingReport> run(QList<QUuid> roots);

    const IndexingReport& report() const { return *m_report; }
    /// Why the run stopped before its end: a save of the brain, or the listing of what it saved,
    /// failed. None for a run that went its whole way.
    std::optional<AppError> stoppedBy() const;
    /// The files of this run listed as indexed by the last listing of its rows.
    int listedIndexed() const;
    /// The pictures of the files this run indexed; none without a drawer.
    std::shared_ptr<FilePreviews::Run> previews() const;

    /// The run's shared state (for its own steps).
    struct State;

private:
    std::shared_ptr<State> m_state;
    std::shared_ptr<IndexingReport> m_report;
    std::shared_ptr<FileCollection> m_collection;
};

/// Takes out of the brain the chunks of the listed files that no longer exist on disk (web
/// addresses and notes are never judged gone), through the brain's session when one runs; the
/// brain's three files are saved together. How many chunks went.
Result<qsizetype> checkAndRemoveOldDocs(
    IndexingSessions& sessions, const QStringList& paths, const QString& safeName, const ModelPreference& preference);

/// What a run cut short kept, as the user reads it: "100 of the 500 files were kept in the brain;
/// the other 400 were not added."
QString keptFilesWords(int kept, int total);

/// The whole run for the brain controller: takes the lock for the brain (refused while another
/// brain is indexed), runs, and releases the lock on every path, saving the brain's three files
/// together. The rows' new states are in `graph` for the caller to commit.
QCoro::Task<Result<IndexingReport>> indexBrain(
    IndexingRunServices services, IndexingRequest request, std::shared_ptr<BrainFileGraph> graph, QList<QUuid> roots);
/// `indexBrain` for a caller that took the lock itself (and may have changed the rows under it
/// first): the run, then the lease's release with the save of the brain's three files. `whileHeld`
/// runs on the saving worker after the files are saved and before the lock is freed, so what it
/// writes (the rows of the run) is never seen out of step with them by the next holder; it must
/// not touch the GUI thread's objects, and its failure fails the run.
QCoro::Task<Result<IndexingReport>> indexBrainUnderLease(IndexingRunServices services, IndexingRequest request,
    std::shared_ptr<BrainFileGraph> graph, QList<QUuid> roots, std::shared_ptr<IndexingLease> lease,
    std::function<Result<void>()> whileHeld = {});

} // namespace corvane
