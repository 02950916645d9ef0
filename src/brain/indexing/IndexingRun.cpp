#include "brain/indexing/IndexingRun.h"

#include "brain/BrainFileHub.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/ChangeDetection.h"
#include "brain/indexing/FileCollection.h"
#include "brain/indexing/FileTypeRules.h"
#include "brain/indexing/IndexFailures.h"
#include "brain/indexing/IndexingRunState.h"
#include "foundation/DebugLog.h"
#include "foundation/MainThread.h"
#include "foundation/TaskLanes.h"
#include "foundation/Tasks.h"
#include "foundation/Timeout.h"
#include "foundation/UsageLog.h"
#include "ingest/PdfReader.h"
#include "store/BrainFileOperations.h"
#include "store/IntegrationTokens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QThread>

namespace corvane {

using namespace indexing;
using namespace indexingrun_detail;

void IndexingTimings::record(IndexingPhase phase, Clock::time_point start, Clock::time_point end)
{
    std::lock_guard lock(m_mutex);
    m_intervals[phase].emplace_back(start, end);
}

std::chrono::nanoseconds IndexingTimings::busy(IndexingPhase phase) const
{
    std::vector<Interval> intervals;
    {
        std::lock_guard lock(m_mutex);
        auto found = m_intervals.find(phase);
        if (found != m_intervals.end()) {
            intervals = found->second;
        }
    }
    return unionOf(std::move(intervals));
}

std::chrono::nanoseconds IndexingTimings::unionOf(std::vector<Interval> intervals)
{
    std::sort(intervals.begin(), intervals.end());
    std::chrono::nanoseconds total { 0 };
    std::optional<Interval> current;
    for (const Interval& interval : intervals) {
        if (current && interval.first <= current->second) {
            current->second = std::max(current->second, interval.second);
            continue;
        }
        if (current) {
            total += current->second - current->first;
        }
        current = interval;
    }
    if (current) {
        total += current->second - current->first;
    }
    return total;
}

namespace indexingrun_triage {

/// Times one step while it lives, when the run keeps timings.
class PhaseTimer
{
public:
    PhaseTimer(std::shared_ptr<IndexingTimings> timings, IndexingPhase phase)
        : m_timings(std::move(timings))
        , m_phase(phase)
        , m_start(IndexingTimings::Clock::now())
    { }
    ~PhaseTimer()
    {
        if (m_timings) {
            m_timings->record(m_phase, m_start, IndexingTimings::Clock::now());
        }
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    std::shared_ptr<IndexingTimings> m_timings;
    IndexingPhase m_phase;
    IndexingTimings::Clock::time_point m_start;
};

/// Shared by one triage call and everything it starts: once the deadline has passed, nothing
/// started by the call writes a record or starts an indexing call any more.
struct Batch
{
    bool ended = false;
    /// Cancelled with `ended`: an indexing call still waiting for its vectors then commits nothing,
    /// since its files are already marked as not indexed.
    CancelToken stop;
    /// The batch's place among the batches triaged side by side: its chunks go into the brain
    /// after those of the batches before it. None for a batch triaged on its own.
    std::shared_ptr<TurnOrder::Place> turn;
    /// Hears the run's pause on the batch's thread, for as long as the batch lives.
    QObject here;
};

const QString failedToParse = QStringLiteral("Failed to parse file content.");
const QString passwordText
    = QStringLiteral("This PDF is password-protected, and the password you entered may be incorrect.");
const QString lockedText = QStringLiteral("This PDF is locked with a password. Add it again to enter its password.");
const QString timedOutText = QStringLiteral("Indexing this file took too long; it was not indexed.");

void reportStage(const IndexingRun::State& state, const QUuid& key, FileIndexingStage stage)
{
    if (state.services.fileProgress) {
        const BrainFiles& row = state.graph->row(key);
        const bool failed = stage == FileIndexingStage::indexingDone && statusOf(row) != FileLoadedType::Indexed;
        state.services.fileProgress(
            state.graph->path(key), row.urlTitle, stage, failed ? row.error.value_or(QString()) : QString());
    }
}

void reportStage(const IndexingRun::State& state, const QList<QUuid>& keys, FileIndexingStage stage)
{
    for (const QUuid& key : keys) {
        reportStage(state, key, stage);
    }
}

/// Whether `path` is one of the clean `roots` or lies under one. The path and each folder above it
/// are looked up, so a user who chose thousands of files costs each file its depth, not the
/// length of the choice.
bool isAtOrUnder(const QString& path, const QSet<QString>& roots)
{
    QString at = QDir::cleanPath(path);
    while (!roots.contains(at)) {
        const qsizetype slash = at.lastIndexOf(u'/');
        if (slash < 0 || at.size() == 1) {
            return false;
        }
        at.truncate(std::max<qsizetype>(slash, 1));
    }
    return true;
}

const QSet<QString>& askPasswordsUnder(IndexingRun::State& state)
{
    if (!state.askPasswordsUnder) {
        QSet<QString> roots;
        roots.reserve(state.request.askPasswordsFor.size());
        for (const QString& root : std::as_const(state.request.askPasswordsFor)) {
            roots.insert(QDir::cleanPath(root));
        }
        state.askPasswordsUnder = std::move(roots);
    }
    return *state.askPasswordsUnder;
}

void settle(BrainFiles& row, FileLoadedType status, std::optional<QString> error)
{
    setStatus(row, status);
    row.error = std::move(error);
    row.progressStatus = 1.0;
}

std::optional<IntegrationType> integrationOf(const BrainFileGraph& graph, const QUuid& key)
{
    return integrationTypeFromRaw(graph.integrationType(key));
}

FileMetadata metadataFor(const BrainFileGraph& graph, const QUuid& key, const QString& content)
{
    const BrainFiles& row = graph.row(key);
    const QString path = row.path.value_or(QString());
    FileMetadata metadata { path, content };
    metadata.urlTitle = row.urlTitle;
    metadata.urlDescription = row.urlDescription;
    metadata.fileType = brainFileTypeFromRaw(row.type.value_or(QString())).value_or(BrainFileType::File);
    metadata.integrationType = integrationOf(graph, key);
    metadata.fileName = path.mid(path.lastIndexOf(u'/') + 1);
    return metadata;
}

/// When a group was handed to the parsers, and what each of its files' modification time was then.
struct ReadMoment
{
    QDateTime at;
    QHash<QString, QDateTime> modified;
};

/// The moment a group is read, taken just before the parsers open its files.
QCoro::Task<ReadMoment> takeReadMoment(QStringList paths)
{
    auto looking = offload([paths] {
        ReadMoment moment { QDateTime::currentDateTimeUtc(), {} };
        for (const QString& path : paths) {
            moment.modified.insert(path, QFileInfo(path).lastModified());
        }
        return moment;
    });
    co_return co_await std::move(looking);
}

/// How far before the read the next run's modification-time check starts trusting a file: the
/// kernel stamps a write with a clock that lags the one read here by up to a tick, and some volumes
/// keep times to two seconds, so a save just after the read may carry a time just before it.
constexpr qint64 readTimeSlackMs = 2000;

struct FileFacts
{
    QUuid key;
    QString path;
    /// The file's modification time as its group was handed to the parsers.
    QDateTime modifiedAtRead;
    std::optional<QByteArray> md5;
    qint32 sizeKiB = 0;
    /// The file's modification time once its digest was taken.
    QDateTime modifiedAfterDigest;
};

/// Whether the next run compares a file by its digest and size: files on disk, not pages,
/// connected-source items or notes.
bool isMeasured(const BrainFileGraph& graph, const QUuid& key)
{
    const QString type = graph.row(key).type.value_or(QString());
    return type != brainfile::typeWebURL && type != brainfile::typeIntegrations && !isNotePath(graph.path(key));
}

/// A file's digest and size, as read from the disk. Any thread.
FileFacts measure(FileFacts facts)
{
    Result<QByteArray> digest = computeMD5Sync(facts.path, hashLimitsFor(facts.path));
    if (digest) {
        facts.md5 = *digest;
    } else {
        print("MD5 failed with code ", digest.error().code());
    }
    // Read after the digest, so a save at any time between the parse and the digest shows.
    facts.modifiedAfterDigest = QFileInfo(facts.path).lastModified();
    facts.sizeKiB = calculateTotalFileSizeInKB({ facts.path });
    return facts;
}

/// After a successful index call: the final state of each file, with what the next run compares
/// against (digest and update time for files, measured with the files' parse; the page date for
/// pages). The update time is the time of the read, not of this record: a file saved while its
/// group was being embedded is newer than its record, so the next run looks at it again.
QCoro::Task<void> recordIndexed(std::shared_ptr<IndexingRun::State> state, QList<QUuid> keys,
    QHash<QUuid, FileFacts> measured, QDateTime readAt, std::shared_ptr<Batch> batch)
{
    BrainFileGraph& graph = *state->graph;
    QList<QUuid> pages;
    const QDateTime trusted = readAt.addMSecs(-readTimeSlackMs);
    for (const QUuid& key : std::as_const(keys)) {
        BrainFiles& row = graph.edit(key);
        row.updateTime = trusted;
        if (const auto found = measured.constFind(key); found != measured.cend()) {
            row.md5Data = found->md5;
            row.fileSize = found->sizeKiB;
            // Its picture is drawn apart, once the file is indexed: an office document's takes
            // the start of an office suite, which no file should wait for.
            if (state->previews) {
                state->previews->add(key, found->path);
            }
            // Saved between the parse and the digest: the digest may be of text that was never
            // indexed, so none is kept, and the time is put before the save so the next run
            // reaches the digest at all.
            if (found->modifiedAfterDigest != found->modifiedAtRead) {
                row.md5Data.reset();
                if (found->modifiedAfterDigest.isValid()) {
                    row.updateTime = std::min(trusted, found->modifiedAfterDigest.addMSecs(-1));
                }
            }
        }
        if (row.type == brainfile::typeIntegrations) {
            row.fileSize = 0;
        } else if (row.type == brainfile::typeWebURL) {
            pages.append(key);
        }
    }
    for (const QUuid& key : std::as_const(pages)) {
        std::shared_ptr<SourceChangeChecks> checks = state->services.checks;
        auto asking = atHome(*state, [checks, path = graph.path(key)] { return checks->pageModifiedDate(path); });
        const std::optional<QDateTime> date = co_await std::move(asking);
        if (batch->ended) {
            co_return;
        }
        graph.edit(key).timeStamp = date;
    }
}

/// One file of a parsed group, as read on the GUI thread for the workers.
struct FileWork
{
    QUuid key;
    QString path;
    /// For a file that parsed: what it is cut from.
    std::optional<FileMetadata> metadata;
    /// Whether its digest, size and preview are taken.
    bool measured = false;
    /// For a measured file, what `FileFacts::modifiedAtRead` says.
    QDateTime modifiedAtRead;
};

/// What the workers made of one `FileWork`.
struct PreparedFile
{
    QString normal;
    DocumentList chunks;
    std::optional<FileFacts> facts;
};

/// Interprets one parsed group and indexes what parsed: failures are marked (never indexed), the
/// rest go to the brain's session in one call, replacing what each file had there.
/// Writes the run's rows as they stand (see `IndexingRunServices::listRows`); a listing that fails
/// stops the run, since what it saved next would be passages no row lists.
void listRows(IndexingRun::State& state)
{
    if (!state.services.listRows || state.stopped) {
        return;
    }
    if (Result<void> listed = state.services.listRows(*state.graph); !listed) {
        print("The run's rows could not be listed: ", listed.error());
        state.stopped = listed.error();
        return;
    }
    int indexed = 0;
    for (const QUuid& key : std::as_const(state.report->toIndex)) {
        if (state.graph->contains(key) && statusOf(state.graph->row(key)) == FileLoadedType::Indexed) {
            ++indexed;
        }
    }
    state.listedIndexed = indexed;
}

/// Whether the run is to start no more batches: a save of its brain failed, or the listing of its rows.
bool stopsHere(IndexingRun::State& state)
{
    const std::shared_ptr<IndexingSessions> sessions = state.services.hub->services().sessions;
    if (!state.stopped && sessions) {
        state.stopped = sessions->saveFailure(state.lease->safeName(), state.lease->preference());
    }
    return state.stopped.has_value();
}

QCoro::Task<void> indexGroup(std::shared_ptr<IndexingRun::State> state, QList<QUuid> keys, ParserResult parsed,
    ReadMoment read, std::shared_ptr<Batch> batch)
{
    if (batch->ended) {
        co_return;
    }
    BrainFileGraph& graph = *state->graph;
    // What each file needs from the disk and the processor before its record is written is done in
    // one hand-over, on every core: its normal form (links resolved), and for a file that parsed,
    // its chunks and the digest, size and preview the next run compares against. A file found to
    // be listed twice only wastes its own share of that.
    std::shared_ptr<BaseParser> parser = parsed.parser;
    QList<FileWork> work;
    work.reserve(keys.size());
    for (const QUuid& key : std::as_const(keys)) {
        FileWork file { key, graph.path(key) };
        if (const auto found = parsed.texts.constFind(file.path); parser && found != parsed.texts.cend()) {
            if (found->parsed()) {
                file.metadata = metadataFor(graph, key, found->text);
                file.measured = isMeasured(graph, key);
                file.modifiedAtRead = read.modified.value(file.path);
            }
        }
        work.append(std::move(file));
    }
    std::shared_ptr<IndexingTimings> timings = state->services.timings;
    auto preparing = offloadEach(work, [parser, timings](const FileWork& file) {
        PreparedFile prepared { BrainFileHub::normalizePath(file.path) };
        if (file.metadata) {
            PhaseTimer timer(timings, IndexingPhase::Index);
            prepared.chunks = IndexingSessions::cutFile(*file.metadata,
                [&parser](const FileMetadata& metadata) { return parser->split_text_with_metadata(metadata); });
        }
        if (file.measured) {
            PhaseTimer timer(timings, IndexingPhase::Record);
            prepared.facts = measure(FileFacts { file.key, file.path, file.modifiedAtRead });
        }
        return prepared;
    });
    QList<PreparedFile> prepared = co_await std::move(preparing);
    if (batch->ended) {
        co_return;
    }
    QStringList paths;
    paths.reserve(keys.size());
    for (const FileWork& file : std::as_const(work)) {
        paths.append(file.path);
    }
    QSet<QString> seen;
    QHash<QUuid, QUuid> duplicates;
    QHash<QString, QUuid> firstByPath;
    QList<QUuid> updated;
    QList<QUuid> others;
    // A file whose text was cut at the cap is indexed, and its row says what was left out.
    QHash<QUuid, QString> notices;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QUuid& key = keys[i];
        const QString& path = paths[i];
        const QString& normal = prepared[i].normal;
        if (seen.contains(normal)) {
            trackLog(QStringLiteral("Brain.Indexing.DuplicateFileSkipped"),
                { { QStringLiteral("fileType"), QStringLiteral("textImage") } });
            duplicates.insert(key, firstByPath.value(normal));
            continue;
        }
        seen.insert(normal);
        firstByPath.insert(normal, key);
        const ParseOutcome outcome = parsed.texts.value(path, ParseOutcome::failed(failedToParse));
        if (outcome.parsed()) {
            (statusOf(graph.row(key)) == FileLoadedType::UpdatedIndex ? updated : others).append(key);
            if (!outcome.notice.isEmpty()) {
                notices.insert(key, outcome.notice);
            }
        } else if (outcome.reason == QStringView(pdfLockedReason)
            || outcome.reason == QStringView(pdfWrongPasswordReason)) {
            // Only a password the user typed can be incorrect; a PDF no one was asked about is locked.
            const bool asked = outcome.reason == QStringView(pdfWrongPasswordReason);
            settle(graph.edit(key), FileLoadedType::NotIndexed, asked ? passwordText : lockedText);
            reportStage(*state, key, FileIndexingStage::indexingDone);
        } else {
            print("Failed to parse file content.");
            settle(
                graph.edit(key), FileLoadedType::NotIndexed, outcome.reason.isEmpty() ? failedToParse : outcome.reason);
            reportStage(*state, key, FileIndexingStage::indexingDone);
        }
    }
    const QList<QUuid> toIndex = updated + others;
    if (!toIndex.isEmpty()) {
        QHash<QUuid, qsizetype> at;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            at.insert(keys[i], i);
        }
        QStringList indexed;
        QMap<QString, DocumentList> bySource;
        QHash<QUuid, FileFacts> measured;
        for (const QUuid& key : toIndex) {
            PreparedFile& file = prepared[at.value(key)];
            indexed.append(paths[at.value(key)]);
            if (!file.chunks.isEmpty()) {
                bySource.insert(paths[at.value(key)], std::move(file.chunks));
            }
            if (file.facts) {
                measured.insert(key, std::move(*file.facts));
            }
        }
        std::optional<PhaseTimer> timer(std::in_place, state->services.timings, IndexingPhase::Index);
        auto indexing = state->services.hub->services().sessions->indexCut(state->lease->safeName(),
            state->lease->preference(), indexed, std::move(bySource), batch->stop, batch->turn);
        const IndexBatchResult result = co_await std::move(indexing);
        timer.reset();
        if (batch->ended) {
            co_return;
        }
        if (!result.error.isEmpty()) {
            // The detail may name the files or quote the service: the event carries its kind.
            trackLog(QStringLiteral("Brain.Indexing.Error"),
                { { QStringLiteral("kind"), indexFailureKind(result.error) },
                    { QStringLiteral("detailsLength"), UsageValue::lengthOf(result.error) },
                    { QStringLiteral("model"),
                        QString(state->lease->preference().model + u' ' + state->lease->preference().provider) } });
            for (const QUuid& key : toIndex) {
                settle(graph.edit(key), FileLoadedType::BackEndIssue, result.error);
            }
            // Reported once settled, so each row comes with the reason it was not indexed.
            reportStage(*state, toIndex, FileIndexingStage::indexingDone);
        } else {
            for (const QUuid& key : toIndex) {
                settle(graph.edit(key), FileLoadedType::Indexed, notices.value(key));
            }
            reportStage(*state, toIndex, FileIndexingStage::indexingDone);
            auto recording = recordIndexed(state, toIndex, std::move(measured), read.at, batch);
            co_await std::move(recording);
            if (result.checkpointed && !batch->ended) {
                listRows(*state);
            }
        }
    }
    if (batch->ended) {
        co_return;
    }
    // A file listed twice shares the outcome of its first listing.
    for (auto it = duplicates.cbegin(); it != duplicates.cend(); ++it) {
        const BrainFiles first = graph.row(it.value());
        BrainFiles& row = graph.edit(it.key());
        row.isLoaded = first.isLoaded;
        row.error = first.error;
        row.progressStatus = 1.0;
        reportStage(*state, it.key(), FileIndexingStage::indexingDone);
    }
}

/// Each local file below a top folder of the brain, with that folder: the folder the user chose,
/// whose listing let its links lead only inside it.
FileFolders filesUnderFolders(const BrainFileGraph& graph, const QList<QUuid>& roots)
{
    FileFolders folders;
    QSet<QUuid> seen;
    // (row, the top folder above it; empty above the first real folder)
    QList<std::pair<QUuid, QString>> pending;
    for (const QUuid& root : roots) {
        pending.append({ root, QString() });
    }
    while (!pending.isEmpty()) {
        const auto [key, top] = pending.takeLast();
        if (!graph.contains(key) || seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        const QString path = graph.path(key);
        const std::optional<QList<QUuid>> children = graph.children(key);
        const bool local = path.startsWith(u'/') && graph.integrationType(key).isEmpty();
        if (!children) {
            if (local && !top.isEmpty()) {
                folders.insert(path, top);
            }
            continue;
        }
        const QString below = top.isEmpty() && local ? path : top;
        for (const QUuid& child : *children) {
            pending.append({ child, below });
        }
    }
    return folders;
}

QCoro::Task<void> parseAndIndex(std::shared_ptr<IndexingRun::State> state, QList<QUuid> keys, UploadType type,
    std::optional<QString> title, std::shared_ptr<Batch> batch)
{
    QStringList paths;
    for (const QUuid& key : std::as_const(keys)) {
        paths.append(state->graph->path(key));
    }
    // The PDFs the user has just added are read where a password can be asked; the rest of the
    // batch is read without a question.
    QStringList asked;
    QStringList quiet;
    for (const QString& path : std::as_const(paths)) {
        const bool handAdded = formatOf(path) == FileFormat::Pdf && isAtOrUnder(path, askPasswordsUnder(*state));
        (handAdded ? asked : quiet).append(path);
    }
    auto reading = takeReadMoment(paths);
    ReadMoment read = co_await std::move(reading);
    if (batch->ended) {
        co_return;
    }
    std::optional<PhaseTimer> timer(std::in_place, state->services.timings, IndexingPhase::Parse);
    ParserResult parsed;
    std::shared_ptr<ParserCaller> parsers = state->services.parsers;
    if (!quiet.isEmpty()) {
        // The document parsers need nothing of the GUI thread but their alerts and web reader,
        // which they ask there themselves.
        auto parsing = parsers->process(quiet, type, title, ParseMode::Background, state->folders);
        parsed = co_await std::move(parsing);
    }
    if (!asked.isEmpty()) {
        auto parsing = parsers->process(asked, type, title, ParseMode::Interactive, state->folders);
        ParserResult answered = co_await std::move(parsing);
        parsed.texts.insert(answered.texts);
        if (!parsed.parser) {
            parsed.parser = std::move(answered.parser);
        }
    }
    timer.reset();
    auto indexing = indexGroup(state, keys, std::move(parsed), std::move(read), batch);
    co_await std::move(indexing);
}

QCoro::Task<void> parseIntegrationItems(
    std::shared_ptr<IndexingRun::State> state, QUuid integration, QList<QUuid> keys, std::shared_ptr<Batch> batch)
{
    BrainFileGraph& graph = *state->graph;
    QList<IntegrationUploadInfo> infos;
    for (const QUuid& key : std::as_const(keys)) {
        IntegrationUploadInfo info;
        info.filePath = graph.path(key);
        info.integrationType = integrationOf(graph, key);
        info.integrationID = integration.toString(QUuid::WithoutBraces);
        info.integrationName = graph.row(key).urlTitle;
        info.brain.name = state->request.brainName;
        if (const QUuid brainId(state->request.brainId); !brainId.isNull()) {
            info.brain.id = brainId;
        }
        infos.append(info);
    }
    SecretString token;
    if (std::shared_ptr<IntegrationCredentials> credentials = state->services.credentials) {
        auto reading = atHome(*state, [credentials, integration] { return credentials->token(integration); });
        token = co_await std::move(reading);
    }
    // The items' own change checks ask the source what changed since this moment.
    ReadMoment read { QDateTime::currentDateTimeUtc(), {} };
    std::optional<PhaseTimer> timer(std::in_place, state->services.timings, IndexingPhase::Parse);
    std::shared_ptr<ParserCaller> parsers = state->services.parsers;
    auto parsing = atHome(*state, [parsers, infos, token] { return parsers->process(infos, token); });
    ParserResult parsed = co_await std::move(parsing);
    timer.reset();
    auto indexing = indexGroup(state, keys, std::move(parsed), std::move(read), batch);
    co_await std::move(indexing);
}

/// Takes the chunks of files that are gone out of the brain; the session's brain is saved with all
/// three of its files.
QCoro::Task<void> removeGone(std::shared_ptr<IndexingRun::State> state, QList<QUuid> keys, std::shared_ptr<Batch> batch)
{
    BrainFileGraph& graph = *state->graph;
    QStringList paths;
    for (const QUuid& key : std::as_const(keys)) {
        paths.append(graph.path(key));
    }
    std::shared_ptr<IndexingSessions> sessions = state->services.hub->services().sessions;
    const QString brain = state->lease->safeName();
    const ModelPreference preference = state->lease->preference();
    auto removing
        = offload([sessions, brain, preference, paths] { return sessions->removeOldDocs(brain, preference, paths); });
    const Result<qsizetype> removed = co_await std::move(removing);
    if (batch->ended) {
        co_return;
    }
    for (const QUuid& key : std::as_const(keys)) {
        BrainFiles& row = graph.edit(key);
        if (!removed) {
            // The chunks are still there: the file stays marked for removal and is tried again.
            row.error = removed.error().message();
            continue;
        }
        row.md5Data.reset();
        if (row.canSync) {
            settle(row, FileLoadedType::DeletedInAutoSync, QStringLiteral("File is deleted in AutoSync"));
        } else {
            settle(row, FileLoadedType::NotIndexed, goneFileText);
        }
        ++state->report->removed;
    }
}

QCoro::Task<void> parseWebLinks(
    std::shared_ptr<IndexingRun::State> state, QList<QUuid> keys, std::shared_ptr<Batch> batch)
{
    // At most three pages are fetched, parsed and indexed at a time.
    auto working = forEachLimited(keys, 3, [state, batch](QUuid key) {
        return parseAndIndex(state, { key }, UploadType::WebURL, state->graph->row(key).urlTitle, batch);
    });
    co_await std::move(working);
}

} // namespace indexingrun_triage

using namespace indexingrun_triage;

IndexingRun::IndexingRun(IndexingRunServices services, std::shared_ptr<IndexingLease> lease,
    std::shared_ptr<BrainFileGraph> graph, IndexingRequest request)
    : m_state(std::make_shared<State>())
    , m_report(std::make_shared<IndexingReport>())
    , m_collection(std::make_shared<FileCollection>(m_state))
{
    m_state->services = std::move(services);
    m_state->lease = std::move(lease);
    m_state->graph = std::move(graph);
    m_state->request = std::move(request);
    m_state->report = m_report;
    // The run's hold on the lock is stopped by a pause; its pictures stop with it.
    if (m_state->services.previews && m_state->services.hub) {
        m_state->previews
            = m_state->services.previews->begin(m_state->request.brainId, m_state->services.hub->pausing());
    }
    if (isMainThread()) {
        m_state->home = QCoreApplication::instance();
    }
}

namespace indexingrun_triage {

QCoro::Task<QList<QUuid>> triage(
    std::shared_ptr<IndexingRun::State> state, QList<QUuid> batchKeys, std::shared_ptr<TurnOrder::Place> turn)
{
    BrainFileGraph& graph = *state->graph;
    const bool autoSync = state->request.type == IndexingType::AutoSync;
    QMap<UploadType, QList<QUuid>> groups;
    QMap<QUuid, QList<QUuid>> integrationGroups;
    QList<QUuid> gone;
    QList<QUuid> pending;
    for (const QUuid& key : std::as_const(batchKeys)) {
        if (!graph.contains(key)) {
            continue;
        }
        const BrainFiles& row = graph.row(key);
        const QString path = row.path.value_or(QString());
        if (!row.id) {
            print("Warning: BrainFile without ID found, skipping");
            continue;
        }
        const FileLoadedType status = statusOf(row);
        if (status == FileLoadedType::YetToDeleteInAutoSync) {
            gone.append(key);
            continue;
        }
        const bool isIntegration = row.type == brainfile::typeIntegrations && row.externalIntegration;
        const UploadType type = getFileType(path, isIntegration);
        if (type == UploadType::Integration && !row.isFile && !isSupportedFile(path)) {
            settle(graph.edit(key), FileLoadedType::Indexed, row.error);
            continue;
        }
        if (type == UploadType::WebURL && status == FileLoadedType::NoTranscription) {
            graph.edit(key).progressStatus = 1.0;
            continue;
        }
        if (type == UploadType::TextAudio) {
            const QString model = state->services.speechModel ? state->services.speechModel() : QString();
            if (model.isEmpty()) {
                if (!autoSync) {
                    trackLog(QStringLiteral("Brain.Indexing.WhisperAudioModel.Error"),
                        { { QStringLiteral("info"), QStringLiteral("WhisperAudioModel is empty") } });
                }
                settle(graph.edit(key), FileLoadedType::DownloadWhisperModel, row.error);
                continue;
            }
            if (autoSync) {
                // Audio is not transcribed during automatic sync; it keeps its state (never
                // "indexed" without a transcript) until a run by the user reaches it.
                graph.edit(key).progressStatus = 1.0;
                continue;
            }
        }
        const bool parseable = isSupportedFile(path) || (type == UploadType::Integration && row.isFile);
        if (parseable && status == FileLoadedType::Indexed) {
            graph.edit(key).progressStatus = 1.0;
            continue;
        }
        if (!parseable) {
            const QString extension = lowerExtension(path);
            trackLog(QStringLiteral("Brain.Indexing.File.unSupported"), { { QStringLiteral("info"), extension } });
            settle(graph.edit(key), FileLoadedType::UnSupported,
                QStringLiteral("File Extension .") + extension
                    + QStringLiteral(" is not supported by Corvane. Please convert it to a supported format."));
            continue;
        }
        graph.edit(key).progressStatus = 0.0;
        pending.append(key);
        if (type == UploadType::Integration) {
            integrationGroups[*row.externalIntegration].append(key);
        } else {
            groups[type].append(key);
        }
    }
    if (pending.isEmpty() && gone.isEmpty()) {
        print("Triage completed");
        co_return batchKeys;
    }
    reportStage(*state, pending, FileIndexingStage::beginIndexing);
    auto batch = std::make_shared<Batch>();
    batch->turn = std::move(turn);
    if (batch->turn) {
        // A batch that runs ahead to make its texts ready while the one before it waits for its
        // vectors has sent nothing yet: a pause then stops it as it stops the batches not started,
        // so what leaves after a pause is what was already on its way.
        state->services.hub->pausing().onCancel(&batch->here, [held = std::weak_ptr<Batch>(batch)] {
            const std::shared_ptr<Batch> ahead = held.lock();
            if (ahead && !ahead->turn->hasReached(VectorStore::Asking)) {
                ahead->ended = true;
                ahead->stop.cancel();
            }
        });
    }
    // Each group, and each web page, is indexed by a call of its own, all in the batch's place: with
    // more than one, the next batch makes its texts ready and sends them only once the whole batch
    // has, so no call of this one comes after it.
    const qsizetype calls = groups.size() - (groups.contains(UploadType::WebURL) ? 1 : 0)
        + groups.value(UploadType::WebURL).size() + integrationGroups.size();
    if (batch->turn && calls > 1) {
        batch->turn->holdStepsToTheEnd();
    }
    std::vector<QCoro::Task<void>> work;
    if (!gone.isEmpty()) {
        work.push_back(removeGone(state, gone, batch));
    }
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (it.key() == UploadType::WebURL) {
            work.push_back(parseWebLinks(state, it.value(), batch));
        } else {
            work.push_back(parseAndIndex(state, it.value(), it.key(), std::nullopt, batch));
        }
    }
    for (auto it = integrationGroups.cbegin(); it != integrationGroups.cend(); ++it) {
        work.push_back(parseIntegrationItems(state, it.key(), it.value(), batch));
    }
    auto joining = withTimeout(joinAll(std::move(work)), state->request.batchDeadline, batch->stop);
    try {
        co_await std::move(joining);
    } catch (const AppException& timedOut) {
        batch->ended = true;
        batch->stop.cancel();
        print("Parsing timed out; the batch is completed without the files still running");
        trackLog(QStringLiteral("Brain.Indexing.Timeout"),
            { { QStringLiteral("brainID"), state->request.brainId },
                { QStringLiteral("fileCount"), QString::number(pending.size()) } });
        for (const QUuid& key : std::as_const(pending)) {
            if (graph.row(key).progressStatus < 1.0) {
                settle(graph.edit(key), FileLoadedType::NotIndexed, timedOutText);
                reportStage(*state, key, FileIndexingStage::indexingDone);
            }
        }
    }
    co_return batchKeys;
}

/// One batch of a run, in its place among the batches triaged side by side; the place is given
/// back once the batch ends, whatever still runs of it after its deadline.
QCoro::Task<void> triageInTurn(std::shared_ptr<IndexingRun::State> state, std::shared_ptr<TurnOrder> line,
    std::shared_ptr<bool> paused, QList<QUuid> batchKeys)
{
    // Taken before the first wait, so places follow the order the batches start in.
    std::shared_ptr<TurnOrder::Place> turn = line->take();
    if (stopsHere(*state)) {
        co_return;
    }
    if (*paused || state->services.hub->isPaused()) {
        if (!std::exchange(*paused, true)) {
            print("Indexing paused");
        }
        co_return;
    }
    auto triaging = triage(state, std::move(batchKeys), turn);
    co_await std::move(triaging);
    turn->giveBack();
}

} // namespace indexingrun_triage

namespace indexingrun_triage {

/// Keeps the run with its frame, for a run started on another thread than the one that made it.
QCoro::Task<IndexingReport> runInPlace(IndexingRun run, QList<QUuid> roots)
{
    auto running = run.run(std::move(roots));
    co_return co_await std::move(running);
}

} // namespace indexingrun_triage

QCoro::Task<IndexingRun::Collection> IndexingRun::getAllValidFiles(
    QList<QUuid> roots, QStringList updatedFilePath, CollectionProgress progress, std::function<bool()> cancelled)
{
    return m_collection->collect(
        std::move(roots), std::move(updatedFilePath), std::move(progress), std::move(cancelled));
}

QCoro::Task<bool> IndexingRun::processIndividualFile(QUuid file)
{
    return m_collection->examine(file);
}

QCoro::Task<QList<QUuid>> IndexingRun::preIndex(QList<QUuid> batchKeys)
{
    return triage(m_state, std::move(batchKeys), nullptr);
}

QCoro::Task<IndexingReport> IndexingRun::run(QList<QUuid> roots)
{
    std::shared_ptr<State> state = m_state;
    std::optional<PhaseTimer> timer(std::in_place, state->services.timings, IndexingPhase::Collect);
    auto collecting = getAllValidFiles(roots);
    const Collection collection = co_await std::move(collecting);
    timer.reset();
    state->folders = filesUnderFolders(*state->graph, roots);
    state->report->filtered = collection.filtered;
    state->report->toIndex = collection.toIndex;
    for (const QUuid& key : collection.toIndex) {
        // Files on their way out of the index are removed, not indexed: they are not shown.
        if (state->graph->contains(key) && statusOf(state->graph->row(key)) != FileLoadedType::YetToDeleteInAutoSync) {
            reportStage(*state, key, FileIndexingStage::queued);
        }
    }
    // Every file whose passages a save may hold is listed before the first is embedded.
    listRows(*state);
    const int size = std::max(1, state->request.batchSize);
    QList<QList<QUuid>> batches;
    for (qsizetype start = 0; start < collection.toIndex.size(); start += size) {
        batches.append(collection.toIndex.mid(start, size));
    }
    // Batches of small files each make one short request: side by side they keep the pacer's
    // places busy instead of waiting on one round trip after another. A server of the user's own
    // answers one request at a time, so its batches ask one after another; the next batch is read,
    // cut and made ready to send (redacted) meanwhile, in the batches' order, so that it is
    // sent the moment the server answers.
    const bool oneRequestAtATime = embedsOneRequestAtATime(state->lease->preference());
    const int atOnce = oneRequestAtATime ? 2 : state->request.batchesAtOnce;
    auto line = std::make_shared<TurnOrder>(oneRequestAtATime ? VectorStore::batchSteps : 0);
    auto paused = std::make_shared<bool>(false);
    auto triaging = forEachLimited(batches, atOnce,
        [state, line, paused](QList<QUuid> keys) { return triageInTurn(state, line, paused, std::move(keys)); });
    co_await std::move(triaging);
    // The lists show a row's state from its summary mark, so every file this run finished carries
    // the mark of how it ended; without it an indexed page reads as half done.
    for (const QUuid& key : collection.toIndex) {
        if (state->graph->contains(key) && state->graph->row(key).progressStatus == 1.0) {
            BrainFiles& row = state->graph->edit(key);
            row.isFullyLoadedAsync
                = fileLoadedStatusText(statusOf(row) == FileLoadedType::Indexed ? FileLoadedStatus::fullyIndexed
                                                                                : FileLoadedStatus::notIndexed);
        }
    }
    IndexingReport& report = *state->report;
    report.skipped = state->examined - int(collection.toIndex.size());
    for (const QUuid& key : collection.toIndex) {
        const BrainFiles& row = state->graph->row(key);
        if (statusOf(row) == FileLoadedType::Indexed) {
            ++report.indexed;
            report.indexedPages += isWebURL(row.path.value_or(QString())) ? 1 : 0;
        }
    }
    report.failed = int(collection.toIndex.size()) - report.indexed - report.removed;
    report.chunks = state->services.hub->services().sessions->sessionChunkCount(
        state->lease->safeName(), state->lease->preference());
    co_return report;
}

std::optional<AppError> IndexingRun::stoppedBy() const
{
    return m_state->stopped;
}

int IndexingRun::listedIndexed() const
{
    return m_state->listedIndexed;
}

std::shared_ptr<FilePreviews::Run> IndexingRun::previews() const
{
    return m_state->previews;
}

Result<qsizetype> checkAndRemoveOldDocs(
    IndexingSessions& sessions, const QStringList& paths, const QString& safeName, const ModelPreference& preference)
{
    QStringList gone;
    for (const QString& path : paths) {
        if (!path.startsWith(u"https://") && !path.startsWith(u"http://") && !isNotePath(path)
            && !QFileInfo::exists(path)) {
            gone.append(path);
        }
    }
    if (gone.isEmpty()) {
        return qsizetype(0);
    }
    Result<qsizetype> removed = sessions.removeOldDocs(safeName, preference, gone);
    print("All old docs removal operations completed");
    return removed;
}

QString keptFilesWords(int kept, int total)
{
    if (total <= 0) {
        return QStringLiteral("No file was added.");
    }
    if (kept <= 0) {
        return total == 1 ? QStringLiteral("The file was not added.")
                          : QStringLiteral("None of the %1 files was added.").arg(total);
    }
    if (kept >= total) {
        return total == 1 ? QStringLiteral("The file was kept.") : QStringLiteral("All %1 files were kept.").arg(total);
    }
    const int rest = total - kept;
    return QStringLiteral("%1 of the %2 files %3 kept in the brain; the other %4 %5 not added.")
        .arg(kept)
        .arg(total)
        .arg(kept == 1 ? QStringLiteral("was") : QStringLiteral("were"))
        .arg(rest)
        .arg(rest == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

QCoro::Task<Result<IndexingReport>> indexBrain(
    IndexingRunServices services, IndexingRequest request, std::shared_ptr<BrainFileGraph> graph, QList<QUuid> roots)
{
    // The brain's files are read and written on workers: a large brain takes a second or more
    // either way, and the window must stay live meanwhile.
    auto taking = services.hub->acquireLockOffThread(request.brainId, request.brainName, request.embedding.model,
        request.embedding.provider, request.type == IndexingType::AutoSync);
    Result<IndexingLease> taken = co_await std::move(taking);
    if (!taken) {
        co_return taken.error();
    }
    // Held by the run; whatever ends the run (an error included) releases the lock with the lease.
    auto lease = std::make_shared<IndexingLease>(std::move(*taken));
    auto running = indexBrainUnderLease(services, request, graph, roots, lease);
    co_return co_await std::move(running);
}

QCoro::Task<Result<IndexingReport>> indexBrainUnderLease(IndexingRunServices services, IndexingRequest request,
    std::shared_ptr<BrainFileGraph> graph, QList<QUuid> roots, std::shared_ptr<IndexingLease> lease,
    std::function<Result<void>()> whileHeld)
{
    if (!lease || !lease->isHeld()) {
        co_return AppError(indexingErrorDomain, int(IndexingError::RunEnded), QStringLiteral("The lock is not held."));
    }
    trackLog(QStringLiteral("Indexing.Start"));
    std::optional<IndexingRun> run(std::in_place, services, lease, graph, request);
    // The run's steps resume on the hub's thread: hundreds of batches each resume several times,
    // and on the window's thread that was a fifth of its time. Only their progress (at the menu's
    // bounded rate) and the report come back here; the rows are this run's alone until then.
    QPointer<QObject> worker = services.hub->runThread();
    auto running = runOnThreadOf(worker.data(), [run = *run, roots] { return runInPlace(run, roots); });
    IndexingReport report = co_await std::move(running);
    const std::shared_ptr<FilePreviews::Run> previews = run->previews();
    std::optional<AppError> stopped = run->stoppedBy();
    if (const std::shared_ptr<IndexingSessions> sessions = services.hub->services().sessions; !stopped && sessions) {
        // A save that failed in the run's last batch stopped nothing, but it is still this run's.
        stopped = sessions->saveFailure(lease->safeName(), lease->preference());
    }
    const bool listed = bool(services.listRows);
    const int listedIndexed = run->listedIndexed();
    const int meant = std::max(0, int(report.toIndex.size()) - report.removed);
    // This thread is done with the rows: the write that follows may hold the last of them and let
    // them go on its worker.
    run.reset();
    graph.reset();
    lease->recordOutcome(report.indexed, report.failed);
    std::optional<PhaseTimer> timer(std::in_place, services.timings, IndexingPhase::Save);
    auto saving = lease->releaseOffThread(std::move(whileHeld));
    Result<void> saved = co_await std::move(saving);
    timer.reset();
    if (previews) {
        // The pictures belong to the rows just written; rows that were not have none to take.
        saved ? previews->saved() : previews->drop();
    }
    if (!saved || stopped) {
        const AppError& cause = !saved ? saved.error() : *stopped;
        if (!listed) {
            co_return cause;
        }
        // The rows the user sees are those of the last listing when the end's save failed, and all
        // of the run's when only an earlier one did.
        const int kept = saved ? report.indexed : listedIndexed;
        co_return AppError(indexingErrorDomain, int(IndexingError::SaveFailed),
            saveFailureCause(cause) + QStringLiteral(". ") + keptFilesWords(kept, meant));
    }
    trackLog(QStringLiteral("Indexing.End"));
    co_return report;
}

} // namespace corvane
