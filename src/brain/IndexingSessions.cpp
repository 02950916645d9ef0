#include "brain/IndexingSessions.h"

#include "brain/indexing/IndexingHub.h"
#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"
#include "foundation/TaskLanes.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "index/embeddings/EmbeddingRoute.h"
#include "index/split/TextSplitter.h"
#include "ingest/MarkdownSplitter.h"
#include "ingest/PdfSectionSplitter.h"
#include "platform/AllocatorPolicy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace corvane {

namespace indexingsessions_detail {

/// Counts a running call for as long as it lives.
struct RunningCall
{
    explicit RunningCall(std::atomic<int>& counter)
        : counter(counter)
    {
        ++counter;
    }
    ~RunningCall() { --counter; }
    std::atomic<int>& counter;
};

} // namespace indexingsessions_detail

using namespace indexingsessions_detail;

namespace {

DocumentList splitWith(const FileMetadata& file, const TextCut& cut)
{
    RecursiveCharacterTextSplitter splitter(cut.chunkSize, 0);
    DocumentList chunks;
    const QStringList pieces = splitter._split_text(file.content, cut.separators);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        Document chunk;
        chunk.id = newChunkId();
        chunk.content.page_content = pieces[i];
        chunk.content.metadata.source = file.path;
        chunk.content.metadata.context = QString();
        chunk.md5 = chunkMd5(pieces[i]);
        chunk.position = i;
        chunks.append(std::move(chunk));
    }
    return chunks;
}

} // namespace

DocumentList defaultSplit(const FileMetadata& file)
{
    return splitWith(file, TextCut { 500, RecursiveCharacterTextSplitter::defaultSeparators() });
}

DocumentList formatSplit(const FileMetadata& file)
{
    const FileFormat format = formatOf(file.path);
    if (format == FileFormat::Pdf) {
        const QFileInfo info(file.path);
        return splitPdfTextWithMetadata(file.content,
            PdfSplitSource { file.path, sourceIdentifier(file.path), info.fileName(), info.suffix().toLower() });
    }
    if (format == FileFormat::Csv) {
        return splitCsvRows(file);
    }
    if (!textIsMarkdown(format)) {
        return splitWith(file, textCutFor(file.path));
    }
    return markdownSplit(file);
}

DocumentList splitCsvRows(const FileMetadata& file)
{
    const QString context = u'[' + file.sourceIdentifier() + u']';
    const QStringList blocks = file.content.split(QStringLiteral("\n\n"));
    DocumentList chunks;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString row = blocks[i].trimmed();
        if (row.isEmpty()) {
            continue;
        }
        Document chunk;
        chunk.id = newChunkId();
        chunk.content.page_content = row;
        chunk.content.metadata.source = file.path;
        chunk.content.metadata.context = context;
        chunk.md5 = chunkMd5(row);
        chunk.position = i;
        chunks.append(std::move(chunk));
    }
    return chunks;
}

DocumentList markdownSplit(const FileMetadata& file)
{
    // Markdown files and web pages (which parse to Markdown) are cut along their headings, each
    // chunk carrying the headings it sits under.
    DocumentList chunks;
    for (const MarkdownChunk& piece : splitMarkdown(file.content, file.path)) {
        Document chunk;
        chunk.id = newChunkId();
        chunk.content.page_content = piece.text;
        chunk.content.metadata.source = file.path;
        chunk.content.metadata.context = piece.context;
        chunk.md5 = chunkMd5(piece.text);
        chunk.position = piece.position;
        chunks.append(std::move(chunk));
    }
    return chunks;
}

IndexingSessions::IndexingSessions(
    QString brainsDirectory, EmbedderFactory embedders, std::shared_ptr<EmbeddingRateLimiterManager> pacer)
    : m_brainsDirectory(std::move(brainsDirectory))
    , m_embedders(std::move(embedders))
    , m_pacer(pacer ? std::move(pacer)
                    : std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options {}))
{ }

QString IndexingSessions::brainFolder(const QString& folderName) const
{
    return m_brainsDirectory + u'/' + folderName + QStringLiteral("_faiss_index_corvane");
}

QString IndexingSessions::sessionKey(const QString& folderName, const ModelPreference& preference)
{
    return folderName + u'_' + preference.provider + u'_' + preference.model;
}

VectorStore::Options IndexingSessions::optionsFor(
    const QString& folderName, const ModelPreference& preference, const QString& redactionScope)
{
    VectorStore::Options options;
    options.preference = preference;
    // A brain's index keeps the width it was built with, whatever its model would give today.
    options.existingDimension = modelPreference::isBM25Only(preference) ? -1 : brainDimension(folderName, preference);
    options.skipFAISS = modelPreference::isBM25Only(preference);
    options.pacer = m_pacer;
    if (m_sentTexts) {
        options.sentTexts = [sentTexts = m_sentTexts, scope = redactionScope.isEmpty() ? folderName : redactionScope,
                                preference](QStringList texts) {
            return sentTexts(std::move(texts), scope, preference);
        };
    }
    return options;
}

std::shared_ptr<IndexingSessions::Session> IndexingSessions::session(const QString& key) const
{
    std::shared_lock lock(m_mutex);
    return m_sessions.value(key);
}

bool IndexingSessions::hasSession(const QString& folderName, const ModelPreference& preference) const
{
    return session(sessionKey(folderName, preference)) != nullptr;
}

qsizetype IndexingSessions::sessionChunkCount(const QString& folderName, const ModelPreference& preference) const
{
    std::shared_ptr<Session> current = session(sessionKey(folderName, preference));
    return current ? current->store->chunkCount() : -1;
}

std::optional<AppError> IndexingSessions::openChecked(const QString& folderName, const ModelPreference& preference,
    std::shared_ptr<VectorStore>& store, const QString& redactionScope)
{
    store = VectorStore::open(brainFolder(folderName), optionsFor(folderName, preference, redactionScope));
    std::optional<AppError> broken = store->needsReindex();
    // Two models of one width would otherwise mix their vectors in one index without a complaint.
    if (const std::optional<BrainStamp> stamp = store->stamp(); !broken && stamp && stamp->vectors > 0
        && !modelPreference::isBM25Only(preference) && stamp->model != VectorStore::stampModel(preference)) {
        broken = AppError(vectorStoreErrorDomain, int(VectorStoreError::NeedsReindex),
            QStringLiteral("The vectors of this brain were made by another model; the brain needs to be indexed "
                           "again."));
    }
    if (broken) {
        std::unique_lock lock(m_mutex);
        m_broken[folderName].insert(VectorStore::stampModel(preference));
    }
    return broken;
}

Result<BrainFolderLock> IndexingSessions::takeWriter(const QString& folder)
{
    makePrivateFolder(folder);
    Result<std::optional<BrainFolderLock>> taken
        = BrainFolderLock::tryAcquire(folder, BrainFolderLock::Purpose::Writing, BrainFolderLock::Mode::Exclusive);
    if (!taken) {
        return taken.error();
    }
    if (!taken->has_value()) {
        // Refused at once rather than waiting: the other run may take hours, and the user who
        // started this one hears why nothing happens.
        const QString holder = BrainFolderLock::holderOf(folder);
        return AppError(indexingErrorDomain, int(IndexingError::HeldElsewhere),
            QStringLiteral("Another program is adding to this brain (%1); try again once it has finished.")
                .arg(holder.isEmpty() ? QStringLiteral("a program") : holder));
    }
    (*taken)->describeHolder(
        QStringLiteral("%1, process %2")
            .arg(QCoreApplication::applicationName().isEmpty() ? QStringLiteral("a program")
                                                               : QCoreApplication::applicationName())
            .arg(QCoreApplication::applicationPid()));
    return std::move(**taken);
}

Result<void> IndexingSessions::startSession(
    const QString& folderName, const ModelPreference& preference, const QString& redactionScope)
{
    if (m_sentTexts && m_prepareSending && !modelPreference::isBM25Only(preference)) {
        m_prepareSending(redactionScope.isEmpty() ? folderName : redactionScope, preference);
    }
    auto fresh = std::make_shared<Session>();
    Result<BrainFolderLock> writer = takeWriter(brainFolder(folderName));
    if (!writer) {
        return writer.error();
    }
    fresh->writer.emplace(std::move(*writer));
    if (std::optional<AppError> broken = openChecked(folderName, preference, fresh->store, redactionScope)) {
        return *broken;
    }
    std::unique_lock lock(m_mutex);
    m_sessions.insert(sessionKey(folderName, preference), fresh);
    return {};
}

void IndexingSessions::abandonSessions()
{
    QHash<QString, std::shared_ptr<Session>> abandoned;
    {
        std::unique_lock lock(m_mutex);
        abandoned.swap(m_sessions);
        for (const std::shared_ptr<Session>& session : std::as_const(abandoned)) {
            session->abandoned = true;
            // Only this session's writing waited on it; its store's own saves take their locks apart.
            session->writer.reset();
        }
    }
    if (!abandoned.isEmpty()) {
        trackLog(QStringLiteral("Indexing.AbandonSessions"), { { QStringLiteral("sessions"), abandoned.size() } });
    }
}

Result<void> IndexingSessions::endSession(const QString& folderName, const ModelPreference& preference)
{
    std::shared_ptr<Session> ended;
    {
        std::unique_lock lock(m_mutex);
        ended = m_sessions.take(sessionKey(folderName, preference));
    }
    if (!ended) {
        return {};
    }
    Result<void> saved = ended->store->saveLocal();
    trackLog(QStringLiteral("Indexing.EndSession"), { { QStringLiteral("saved"), saved.ok() } });
    return saved;
}

DocumentList IndexingSessions::cutFile(const FileMetadata& file, const Splitter& splitter)
{
    DocumentList chunks;
    // A failed parse never reaches here (callers tell failures by the parse outcome); whatever
    // text a file holds, even one that reads like an error message, is its content.
    if (file.content.trimmed().isEmpty()) {
        trackLog(QStringLiteral("Brain.Indexing.EmptyContent"));
        return chunks;
    }
    for (const Document& chunk : splitter(file)) {
        if (!chunk.text().isEmpty()) {
            chunks.append(chunk);
        }
    }
    return chunks;
}

QCoro::Task<IndexBatchResult> IndexingSessions::indexBatch(QString folderName, ModelPreference preference,
    QList<FileMetadata> files, Splitter splitter, CancelToken stop, std::shared_ptr<TurnOrder::Place> turn)
{
    RunningCall running(m_running);
    QStringList keys;
    for (const FileMetadata& file : files) {
        keys.append(file.path);
    }
    if (!session(sessionKey(folderName, preference))) {
        auto refusing = indexCut(folderName, preference, keys, {});
        co_return co_await std::move(refusing);
    }
    // The files are cut on as many workers as there are cores, so a batch of large texts keeps
    // every core busy while a batch of many small ones costs the window a few hand-overs, not one
    // per file.
    auto cutting = offloadEach(files, [splitter](const FileMetadata& file) { return cutFile(file, splitter); });
    QList<DocumentList> cut = co_await std::move(cutting);
    QMap<QString, DocumentList> bySource;
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (!cut[i].isEmpty()) {
            bySource.insert(files[i].path, std::move(cut[i]));
        }
    }
    auto indexing = indexCut(folderName, preference, keys, std::move(bySource), stop, std::move(turn));
    co_return co_await std::move(indexing);
}

qint64 IndexingSessions::unsavedBytes(const Document& chunk, int dimension)
{
    // The chunk store holds the row whole and the full-text store's queue a copy sharing its strings.
    const qsizetype characters = chunk.text().size() + chunk.contextText().size() + chunk.id.size() + chunk.md5.size();
    return qint64(characters) * qint64(sizeof(QChar)) + 2 * qint64(sizeof(Document))
        + qint64(std::max(dimension, 0)) * qint64(sizeof(float));
}

QCoro::Task<IndexBatchResult> IndexingSessions::indexCut(QString folderName, ModelPreference preference,
    QStringList keys, QMap<QString, DocumentList> bySource, CancelToken stop, std::shared_ptr<TurnOrder::Place> turn)
{
    RunningCall running(m_running);
    IndexBatchResult result;
    result.keys = keys;
    const QString key = sessionKey(folderName, preference);
    std::shared_ptr<Session> current = session(key);
    if (!current) {
        // A call outside a session would have to guess which store to write to; refuse instead.
        result.error = QStringLiteral("No indexing session is running for this brain.");
        co_return result;
    }
    if (std::optional<AppError> failed = saveFailure(folderName, preference)) {
        result.error = failed->message();
        co_return result;
    }
    std::shared_ptr<VectorStore> store = current->store;
    std::shared_ptr<Embedder> embedder = m_embedders ? m_embedders(preference) : nullptr;
    auto adding = store->addDocumentsBatch(bySource, embedder, store->skipsVectors(), stop, std::move(turn));
    Result<AddOutcome> added = co_await adding;
    if (!added) {
        result.error = added.error().message();
    } else {
        result.tokens = added->tokens;
        const int dimension = store->skipsVectors() ? 0 : store->getBrainDimension();
        qint64 bytes = 0;
        for (const DocumentList& chunks : std::as_const(bySource)) {
            for (const Document& chunk : chunks) {
                bytes += unsavedBytes(chunk, dimension);
            }
        }
        using Clock = std::chrono::steady_clock;
        bool save = false;
        bool abandoned = false;
        {
            std::unique_lock lock(m_mutex);
            current->unsavedBytes += bytes;
            current->filesSinceSave += keys.size();
            const Clock::duration since = Clock::now() - current->lastSaved;
            const bool flush = current->unsavedBytes >= m_flushBytes;
            const bool due = current->filesSinceSave >= m_checkpoints.files || since >= m_checkpoints.interval;
            const bool spared = since >= current->lastSaveTook * m_checkpoints.savingShare;
            if (current->abandoned) {
                // The brain's lock is gone with the program that held it: a save now could write
                // over what a later run has put in.
                abandoned = true;
            } else if (!current->saving && (flush || (due && spared))) {
                current->saving = true;
                current->unsavedBytes = 0;
                current->filesSinceSave = 0;
                save = true;
            }
        }
        if (abandoned) {
            result.error = QStringLiteral("The program ended before these files could be added.");
        }
        if (save) {
            // The session goes on after a save: chunks added later are saved by the next one or
            // by its end. What this one saves is whole files, as each call's rows go in together.
            trackLog(QStringLiteral("Indexing.Docs.Flush"));
            const Clock::time_point started = Clock::now();
            auto saving = offload([store] {
                Result<void> saved = store->saveLocal();
                // A save's buffers and the batches before it are freed by now, in the heaps of
                // the workers that made them.
                handBackFreedMemory();
                return saved;
            });
            Result<void> saved = co_await std::move(saving);
            {
                std::unique_lock lock(m_mutex);
                current->saving = false;
                current->lastSaved = Clock::now();
                current->lastSaveTook = current->lastSaved - started;
                if (!saved) {
                    current->saveFailure = saved.error();
                }
            }
            if (!saved) {
                result.error = saved.error().message();
            } else {
                result.checkpointed = true;
            }
        }
    }
    co_return result;
}

QCoro::Task<IndexBatchResult> IndexingSessions::indexFiles(QString folderName, ModelPreference preference,
    QStringList paths, std::shared_ptr<ParserDispatch> parsers, ParseMode mode)
{
    auto parsing = parsers->parseFiles(paths, mode, WebAddressOrigin::usersOwn);
    const QList<ParsedFile> parsed = co_await std::move(parsing);
    QList<FileMetadata> files;
    QHash<QString, QString> failed;
    for (const ParsedFile& file : parsed) {
        if (file.outcome.parsed()) {
            files.append({ file.path, file.outcome.text });
        } else {
            // The reason is ours (never the file's text), so it may go to the usage log by kind.
            trackLog(QStringLiteral("Brain.Indexing.Error.Parse"),
                { { QStringLiteral("kind"), describeKind(file.outcome.kind) } });
            failed.insert(file.path, file.outcome.reason);
        }
    }
    IndexBatchResult result;
    if (!files.isEmpty()) {
        auto indexing = indexBatch(folderName, preference, files, formatSplit);
        result = co_await std::move(indexing);
    }
    for (const QString& path : std::as_const(paths)) {
        if (!result.keys.contains(path)) {
            result.keys.append(path);
        }
    }
    result.failed = failed;
    co_return result;
}

Result<qsizetype> IndexingSessions::removeOldDocs(
    const QString& folderName, const ModelPreference& preference, const QStringList& sources)
{
    std::shared_ptr<VectorStore> store;
    if (std::shared_ptr<Session> current = session(sessionKey(folderName, preference))) {
        store = current->store;
    } else if (std::optional<AppError> broken = openChecked(folderName, preference, store)) {
        // Saving a brain whose files disagree would stamp them as one again.
        return *broken;
    }
    Result<qsizetype> removed = store->deleteSources(sources);
    if (!removed) {
        return removed;
    }
    if (Result<void> saved = store->saveLocal(); !saved) {
        return saved.error();
    }
    return removed;
}

std::optional<AppError> IndexingSessions::saveFailure(
    const QString& folderName, const ModelPreference& preference) const
{
    const std::shared_ptr<Session> current = session(sessionKey(folderName, preference));
    std::shared_lock lock(m_mutex);
    return current ? current->saveFailure : std::nullopt;
}

Result<void> IndexingSessions::dropIndex(const QString& folderName)
{
    std::unique_lock lock(m_mutex);
    if (!m_sessions.isEmpty()) {
        return AppError(QStringLiteral("Indexing"), 2,
            QStringLiteral("Brain is currently updating, please wait for it to complete."));
    }
    const QString folder = brainFolder(folderName);
    // A name with a separator would reach a folder outside the brains folder.
    if (folderName.isEmpty() || folderName.contains(u'/') || folderName.contains(u'\\')) {
        return AppError(QStringLiteral("Indexing"), 1, QStringLiteral("The brain has no index folder of its own."));
    }
    m_dimensions.remove(folderName);
    m_broken.remove(folderName);
    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively()) {
        return AppError(
            QStringLiteral("Indexing"), 3, QStringLiteral("The old index of this brain could not be deleted."));
    }
    return {};
}

bool IndexingSessions::needsRebuild(const QString& folderName, const ModelPreference& preference)
{
    {
        std::shared_lock lock(m_mutex);
        if (m_broken.value(folderName).contains(VectorStore::stampModel(preference))) {
            return true;
        }
        if (m_sessions.contains(sessionKey(folderName, preference))) {
            return false;
        }
    }
    // Opened the way a run opens it, so the answer is the one the next run would meet.
    std::shared_ptr<VectorStore> store;
    const bool broken = openChecked(folderName, preference, store).has_value();
    store->close();
    return broken;
}

std::optional<int> IndexingSessions::knownBrainDimension(const QString& folderName, const ModelPreference& preference)
{
    if (const int fixed = embeddingRoute::embedModelDimension(preference); fixed > 0) {
        return fixed;
    }
    // A running session's store knows its width before its first save; it is asked, never reopened,
    // so its unsaved vectors stay.
    if (std::shared_ptr<Session> current = session(sessionKey(folderName, preference))) {
        if (const int dimension = current->store->getBrainDimension(); dimension > 0) {
            return dimension;
        }
    }
    // A width is remembered only while its file is there: a brain deleted and made again under the
    // same name starts with its new model's width, not the old brain's.
    if (!QFileInfo::exists(brainFolder(folderName) + u'/' + VectorStore::indexFileName)) {
        std::unique_lock lock(m_mutex);
        m_dimensions.remove(folderName);
        return -1;
    }
    std::shared_lock lock(m_mutex);
    const auto remembered = m_dimensions.constFind(folderName);
    if (remembered != m_dimensions.cend() && remembered->model == VectorStore::stampModel(preference)) {
        return remembered->width;
    }
    return std::nullopt;
}

int IndexingSessions::brainDimension(const QString& folderName, const ModelPreference& preference)
{
    if (const std::optional<int> known = knownBrainDimension(folderName, preference)) {
        return *known;
    }
    int dimension = -1;
    if (std::optional<IndexFileInfo> info
        = ReadIndex::inspect(brainFolder(folderName) + u'/' + VectorStore::indexFileName)) {
        dimension = info->dimension;
    }
    std::unique_lock lock(m_mutex);
    if (dimension > 0) {
        m_dimensions.insert(folderName, RememberedWidth { VectorStore::stampModel(preference), dimension });
    } else {
        m_dimensions.remove(folderName);
    }
    return dimension;
}

} // namespace corvane
