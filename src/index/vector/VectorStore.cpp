#include "index/vector/VectorStore.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/FileTail.h"
#include "foundation/Graphemes.h"
#include "foundation/HttpClient.h"
#include "foundation/PrivateFiles.h"
#include "foundation/Tasks.h"
#include "index/embeddings/EmbeddingRoute.h"
#include "index/embeddings/OpenAIAPI.h"
#include "index/fulltext/BM25.h"
#include "index/vector/BrainFolderLock.h"

#include <algorithm>

#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace corvane {

namespace vectorstore_detail {

constexpr qsizetype charCap = 2500;
constexpr qsizetype wordCap = 3600;

AppError storeError(VectorStoreError code, QString message)
{
    return AppError(vectorStoreErrorDomain, int(code), std::move(message));
}

/// Failures worth one more try: the server was slow, unreachable or asked us to slow down.
bool isTransient(const AppError& error)
{
    return isHttpError(error, HttpError::Timeout) || isHttpError(error, HttpError::Network)
        || (error.domain() == embeddingApiErrorDomain && error.code() == 429);
}

/// Places each vector by the `index` of its text; fails when any text has none or a size is off.
Result<std::vector<QList<float>>> placeVectors(const EmbeddingResponse& response, qsizetype texts)
{
    std::vector<QList<float>> placed(static_cast<size_t>(texts));
    std::vector<bool> seen(static_cast<size_t>(texts), false);
    for (const EmbeddingData& data : response.data) {
        if (data.index < 0 || data.index >= texts || seen[size_t(data.index)]) {
            return storeError(VectorStoreError::IncompleteEmbeddings,
                QStringLiteral("The embeddings answer named a text that was not sent."));
        }
        seen[size_t(data.index)] = true;
        // Sized once and filled in one pass: an element-wise append costs the awaiting (GUI) thread
        // more than the rest of the batch's bookkeeping.
        QList<float>& vector = placed[size_t(data.index)];
        vector.resize(data.embedding.size());
        std::transform(
            data.embedding.cbegin(), data.embedding.cend(), vector.begin(), [](double value) { return float(value); });
    }
    const qsizetype dimension = placed.empty() ? 0 : placed.front().size();
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!seen[i] || placed[i].isEmpty() || placed[i].size() != dimension) {
            return storeError(VectorStoreError::IncompleteEmbeddings,
                QStringLiteral("The embeddings answer left %1 of %2 texts without a usable vector.")
                    .arg(std::count(seen.begin(), seen.end(), false) + (seen[i] ? 1 : 0))
                    .arg(texts));
        }
    }
    return placed;
}

/// What the batches of one embedding pass share. They all resume on the caller's thread, so plain
/// fields suffice.
struct PassState
{
    /// Set by a storage-full failure: batches not yet sent are skipped.
    bool stop = false;
    std::optional<AppError> error;
};

struct BatchReply
{
    qsizetype start = 0;
    qsizetype count = 0;
    bool sent = false;
    bool retry = false;
    std::vector<QList<float>> vectors;
    qint64 tokens = 0;
};

/// One batch: paced by the limiter (the on-device runtime excepted), embedded, its vectors placed
/// by their `index`. A failure is recorded in the pass: on the first pass a time-out or refused
/// connection asks for a retry, a full disk stops the pass, anything else fails it (the latest
/// such failure wins); on the retry pass the first failure wins.
QCoro::Task<BatchReply> embedOneBatch(std::shared_ptr<Embedder> embedder,
    std::shared_ptr<EmbeddingRateLimiterManager> pacer, std::shared_ptr<PassState> pass, QStringList texts,
    ModelPreference preference, int dimension, qsizetype start, bool firstPass, bool cloudStorage)
{
    BatchReply reply;
    reply.start = start;
    reply.count = texts.size();
    const bool paced = !modelPreference::isCorvaneOffline(preference);
    if (firstPass && pass->stop) {
        co_return reply;
    }
    if (paced) {
        auto waiting = pacer->waitForEmbeddingRequest(preference);
        co_await waiting;
    }
    // Every admitted request gives its place back, whatever happens to it.
    auto finish = qScopeGuard([&] {
        if (paced) {
            pacer->finishEmbeddingRequest();
        }
    });
    // The disk may have filled up while this batch waited for its turn.
    if (firstPass && pass->stop) {
        co_return reply;
    }
    reply.sent = true;
    auto embedding = embedder->embedBatch(texts, preference, dimension);
    Result<EmbeddingResponse> response = co_await embedding;
    Result<std::vector<QList<float>>> placed
        = response ? placeVectors(*response, reply.count) : Result<std::vector<QList<float>>>(response.error());
    if (placed) {
        reply.tokens = response->usage.total_tokens;
        reply.vectors = std::move(*placed);
        co_return reply;
    }
    const AppError& error = placed.error();
    print(QStringLiteral("Error getting embeddings for batch starting at %1: ").arg(start), error);
    if (!firstPass) {
        if (!pass->error) {
            pass->error = error;
        }
    } else if (isStorageFullError(error)) {
        pass->stop = true;
        pass->error = AppError(error.domain(), error.code(), getMemoryErrorMessages(cloudStorage));
    } else if (isTransient(error)) {
        reply.retry = true;
    } else {
        pass->error = error;
    }
    co_return reply;
}

/// Runs the batches of one pass: all at once for cloud services (the pacer decides when each
/// goes), one after another for a local server.
QCoro::Task<std::vector<BatchReply>> runBatches(std::shared_ptr<Embedder> embedder,
    std::shared_ptr<EmbeddingRateLimiterManager> pacer, std::shared_ptr<PassState> pass, QList<QStringList> texts,
    QList<qsizetype> starts, ModelPreference preference, int dimension, bool firstPass, bool cloudStorage)
{
    std::vector<BatchReply> replies;
    if (embedsOneRequestAtATime(preference)) {
        for (qsizetype i = 0; i < texts.size(); ++i) {
            auto batch = embedOneBatch(
                embedder, pacer, pass, texts[i], preference, dimension, starts[i], firstPass, cloudStorage);
            replies.push_back(co_await batch);
        }
        co_return replies;
    }
    std::vector<QCoro::Task<BatchReply>> running;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        running.push_back(
            embedOneBatch(embedder, pacer, pass, texts[i], preference, dimension, starts[i], firstPass, cloudStorage));
    }
    for (QCoro::Task<BatchReply>& batch : running) {
        replies.push_back(co_await batch);
    }
    co_return replies;
}

/// A call's steps in its line (`VectorStore::BatchStep`), given back at the latest when the call
/// ends; without a line every step is reached at once.
class HeldSteps
{
public:
    explicit HeldSteps(std::shared_ptr<TurnOrder::Place> turn)
        : m_turn(std::move(turn))
    { }
    ~HeldSteps() { giveBack(); }
    HeldSteps(const HeldSteps&) = delete;
    HeldSteps& operator=(const HeldSteps&) = delete;

    QCoro::Task<void> reached(int step)
    {
        if (!m_turn) {
            co_return;
        }
        auto waiting = m_turn->reached(step);
        co_await std::move(waiting);
    }
    void giveBack(int step)
    {
        if (m_turn) {
            m_turn->giveBack(step);
        }
    }
    /// Every step, not the place itself: the call's rows still go in in its turn.
    void giveBack()
    {
        giveBack(VectorStore::MakingTexts);
        giveBack(VectorStore::Asking);
    }

private:
    std::shared_ptr<TurnOrder::Place> m_turn;
};

} // namespace vectorstore_detail

using namespace vectorstore_detail;

QString getMemoryErrorMessages(bool cloudStorage)
{
    if (cloudStorage) {
        return QStringLiteral("Your cloud folder might have reached its capacity.\n"
                              "Please clear some space and attempt the operation again.\n\n"
                              "Alternatively, you can turn off \"Store Brain in the cloud folder\" and use the "
                              "local storage; this option is available under the Privacy tab in Corvane "
                              "preferences.");
    }
    return QStringLiteral(
        "Your local storage appears to be full. Kindly clear some space and attempt the operation again.");
}

bool isStorageFullError(const AppError& error)
{
    // SQLite's own code for a full disk, whatever words its message carries (extended codes keep
    // the primary code in the low byte).
    constexpr int sqliteFull = 13;
    if (error.domain() == QStringLiteral("sqlite") && (error.code() & 0xff) == sqliteFull) {
        return true;
    }
    const QString text = error.message().toLower();
    // The first is how the service layer reports a full disk on the design's platform; the others
    // are how this system's file calls report it (ENOSPC, EDQUOT).
    return text.contains(u"cannot allocate memory") || text.contains(u"no space left on device")
        || text.contains(u"disk quota exceeded");
}

bool embedsOneRequestAtATime(const ModelPreference& preference)
{
    return modelPreference::isCustomAI(preference) || modelPreference::isOfflineAI(preference);
}

QCoro::Task<Result<EmbeddedPass>> embedPass(DocumentList chunks, std::shared_ptr<Embedder> embedder,
    ModelPreference preference, int dimension, std::shared_ptr<EmbeddingRateLimiterManager> pacer, bool cloudStorage,
    QStringList texts)
{
    EmbeddedPass result;
    if (chunks.isEmpty()) {
        co_return result;
    }
    int batchSize = 30;
    if (modelPreference::isCustomAI(preference) || modelPreference::isOfflineAI(preference)) {
        print("Using batch size 10 for local AI or custom AI");
        batchSize = 10;
    }
    if (modelPreference::isContextual(preference)) {
        print("Using batch size 100 for contextual embeddings");
        batchSize = 100;
    }
    auto pass = std::make_shared<PassState>();
    const bool made = texts.size() == chunks.size();
    // Chunks whose sent texts are the same are asked for once: a file that repeats one passage (a
    // sheet with one text in every cell) costs one request for it, not one per copy.
    QStringList distinct;
    QHash<QString, qsizetype> distinctIndex;
    // The chunks of each distinct text, in their order.
    std::vector<QList<qsizetype>> chunksOfText;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        QString text = made ? texts[i] : embeddingTextFor(chunks[i]);
        const auto found = distinctIndex.constFind(text);
        if (found != distinctIndex.cend()) {
            chunksOfText[size_t(*found)].append(i);
            continue;
        }
        distinctIndex.insert(text, distinct.size());
        distinct.append(std::move(text));
        chunksOfText.push_back({ i });
    }
    QList<QStringList> batches;
    QList<qsizetype> starts;
    for (qsizetype start = 0; start < distinct.size(); start += batchSize) {
        QStringList batch = distinct.mid(start, batchSize);
        print(QStringLiteral("📦 Processing batch %1 with %2 documents").arg(batches.size()).arg(batch.size()));
        batches.append(batch);
        starts.append(start);
    }
    for (int round = 0; round < 2 && !batches.isEmpty(); ++round) {
        const bool firstPass = round == 0;
        if (!firstPass) {
            print(QStringLiteral("Retrying %1 failed batches once").arg(batches.size()));
        }
        auto running
            = runBatches(embedder, pacer, pass, batches, starts, preference, dimension, firstPass, cloudStorage);
        std::vector<BatchReply> replies = co_await running;
        QList<QStringList> retryTexts;
        QList<qsizetype> retryStarts;
        for (size_t i = 0; i < replies.size(); ++i) {
            BatchReply& reply = replies[i];
            if (reply.retry) {
                retryTexts.append(batches[qsizetype(i)]);
                retryStarts.append(reply.start);
                continue;
            }
            if (!reply.sent || reply.vectors.empty()) {
                continue;
            }
            result.tokens += reply.tokens;
            for (qsizetype j = 0; j < reply.count; ++j) {
                for (qsizetype chunk : std::as_const(chunksOfText[size_t(reply.start + j)])) {
                    result.chunks.append(chunks[chunk]);
                    result.vectors.push_back(reply.vectors[size_t(j)]);
                }
            }
        }
        if (pass->error) {
            co_return *pass->error;
        }
        // A stopped pass never gets here: the stop comes with its error.
        batches = retryTexts;
        starts = retryStarts;
    }
    co_return result;
}

QString embeddingTextFor(const Document& chunk)
{
    QString text = chunk.contextText().isEmpty() ? chunk.text() : chunk.contextText() + u'\n' + chunk.text();
    if (graphemeCount(text) > charCap) {
        print("Text is too long, protecting it to 1.5k chars");
        text = graphemeChunks(text, charCap).first() + QStringLiteral("...");
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    if (words.size() > wordCap) {
        text = words.mid(0, wordCap).join(u' ') + QStringLiteral("...");
    }
    return text;
}

namespace {

/// The brain's files hold the user's documents: like their settings, only the user may read them.
/// Each save holds its folder and files to it, the ones it did not write (the full-text database's
/// journal among them) included.
void keepToOwner(const QString& folder)
{
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        QFile::setPermissions(file.filePath(), privateFilePermissions);
    }
}

} // namespace

std::shared_ptr<VectorStore> VectorStore::open(QString folder, Options options)
{
    return std::shared_ptr<VectorStore>(new VectorStore(std::move(folder), std::move(options)));
}

VectorStore::VectorStore(QString folder, Options options)
    : m_folder(std::move(folder))
    , m_options(std::move(options))
{
    if (!m_options.pacer) {
        m_options.pacer = std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options {});
    }
    while (m_folder.endsWith(u'/') && m_folder.size() > 1) {
        m_folder.chop(1);
    }
    // A save cut short is completed or undone before any file is read, so what is read below is
    // one complete save, never a mix of two.
    if (Result<void> settled = settleCutSave(m_folder); !settled) {
        print("Could not settle the brain's last save: ", settled.error());
    }
    // The chunk store and the vector index are read at the same time: each takes about as long.
    std::optional<Result<std::shared_ptr<WriteVectorWrapper>>> writer;
    std::thread vectors;
    int dimension = defaultDimension;
    const QString indexPath = m_folder + u'/' + indexFileName;
    if (!m_options.skipFAISS) {
        if (const int known = embeddingRoute::embedModelDimension(m_options.preference); known > 0) {
            dimension = known;
        }
        if (m_options.existingDimension != -1) {
            dimension = m_options.existingDimension;
        }
        auto openIndex = [&writer, &indexPath, dimension, options = m_options.openOptions] {
            writer = WriteVectorWrapper::open(indexPath, dimension, options);
        };
        try {
            vectors = std::thread(openIndex);
        } catch (const std::system_error&) {
            openIndex();
        }
    }
    auto joinVectors = qScopeGuard([&vectors] {
        if (vectors.joinable()) {
            vectors.join();
        }
    });
    m_chunks = std::make_unique<DocumentManager>(m_folder + u'/' + DocumentManager::fileName);
    // The full-text database is made here, at the brain's opening: it and its folder are the
    // user's alone from the start, not only from the first save on.
    if (QFileInfo(m_folder).isDir()) {
        keepToOwner(m_folder);
    }
    joinVectors.dismiss();
    if (vectors.joinable()) {
        vectors.join();
    }
    if (m_chunks->loadState() == DocumentManager::LoadState::Unreadable) {
        m_reindex = storeError(
            VectorStoreError::NeedsReindex, QStringLiteral("The chunk store of this brain could not be read."));
    }
    if (!m_reindex) {
        m_reindex = checkFullText();
    }
    if (m_options.skipFAISS) {
        print("BM25-only mode: Skipping FAISS index initialization");
    } else if (!*writer) {
        print("Failed to open index: ", writer->error());
        m_reindex = writer->error();
    } else {
        m_writer = **writer;
        // Row r of the index must be the vector of chunk r: a count that differs means a save was
        // cut short or a file was replaced, and no row can be trusted any more.
        if (!m_reindex && m_writer->count() != m_chunks->size() && (QFile::exists(indexPath) || m_chunks->size() > 0)) {
            m_reindex = storeError(VectorStoreError::NeedsReindex,
                QStringLiteral(
                    "The vector index holds %1 rows but the chunk store %2; the brain needs to be indexed again.")
                    .arg(m_writer->count())
                    .arg(m_chunks->size()));
        }
    }
    if (!m_reindex) {
        m_reindex = checkStamp();
    }
}

VectorStore::~VectorStore()
{
    close();
}

std::optional<BrainStamp> VectorStore::stamp() const
{
    std::lock_guard lock(m_mutex);
    return m_stamp;
}

QString VectorStore::stampModel(const ModelPreference& preference)
{
    return preference.provider + u'/' + preference.model;
}

std::optional<AppError> VectorStore::needsReindex() const
{
    std::lock_guard lock(m_mutex);
    return m_reindex;
}

int VectorStore::getBrainDimension() const
{
    std::lock_guard lock(m_mutex);
    return m_writer ? m_writer->getDimension() : -1;
}

qsizetype VectorStore::chunkCount() const
{
    std::lock_guard lock(m_mutex);
    return m_chunks->size();
}

qint64 VectorStore::vectorCount() const
{
    std::lock_guard lock(m_mutex);
    return m_writer ? m_writer->count() : -1;
}

DocumentList VectorStore::documents() const
{
    std::lock_guard lock(m_mutex);
    return m_chunks->documents();
}

int VectorStore::pendingFullTextCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_pendingFullText.size());
}

void VectorStore::close()
{
    std::lock_guard lock(m_mutex);
    if (m_writer) {
        m_writer->close();
        m_writer.reset();
    }
    m_closed = true;
}

Result<void> VectorStore::ensureWritable() const
{
    if (m_reindex) {
        return *m_reindex;
    }
    if (m_closed) {
        return storeError(VectorStoreError::NotInitialized, QStringLiteral("Index is not initialized"));
    }
    if (!m_options.skipFAISS && !m_writer) {
        return storeError(VectorStoreError::NotInitialized, QStringLiteral("Index is not initialized"));
    }
    return {};
}

Result<void> VectorStore::ensureDimension(int dimension)
{
    // A brand-new index takes the dimension of the vectors the model actually returns; a table of
    // model dimensions cannot know every model a user may run.
    if (!m_writer || m_writer->getDimension() == dimension || m_writer->count() > 0
        || QFile::exists(m_writer->path())) {
        return {};
    }
    auto writer = WriteVectorWrapper::open(m_writer->path(), dimension, m_options.openOptions);
    if (!writer) {
        return writer.error();
    }
    m_writer->close();
    m_writer = *writer;
    return {};
}

namespace {

DocumentList nonEmptyChunks(const DocumentList& chunks)
{
    DocumentList kept;
    for (const Document& chunk : chunks) {
        if (!chunk.text().trimmed().isEmpty()) {
            kept.append(chunk);
        }
    }
    return kept;
}

} // namespace

Result<VectorStore::BatchPlan> VectorStore::planBatch(const QMap<QString, DocumentList>& documentsBySource) const
{
    std::lock_guard lock(m_mutex);
    if (Result<void> writable = ensureWritable(); !writable) {
        return writable.error();
    }
    BatchPlan plan;
    for (auto it = documentsBySource.cbegin(); it != documentsBySource.cend(); ++it) {
        DocumentList chunks = nonEmptyChunks(it.value());
        if (chunks.isEmpty()) {
            plan.keptEmptySources.append(it.key());
            continue;
        }
        plan.fresh.append(m_chunks->returnNonDuplicateDocs(chunks, it.key()));
        plan.chunksBySource.insert(it.key(), std::move(chunks));
    }
    return plan;
}

QCoro::Task<Result<EmbeddedPass>> VectorStore::embedPlanned(
    DocumentList fresh, QStringList texts, std::shared_ptr<Embedder> embedder, bool skipEmbeddings)
{
    if (m_options.skipFAISS || skipEmbeddings || fresh.isEmpty()) {
        co_return EmbeddedPass { std::move(fresh), {}, 0 };
    }
    if (!embedder) {
        co_return storeError(VectorStoreError::NotInitialized, QStringLiteral("No embeddings client for this brain."));
    }
    auto embedding
        = embedPass(fresh, embedder, m_options.preference, getBrainDimension(), pacer(), m_options.cloudStorage, texts);
    co_return co_await std::move(embedding);
}

Result<AddOutcome> VectorStore::commitBatch(const BatchPlan& plan, EmbeddedPass embedded)
{
    AddOutcome outcome;
    outcome.keptEmptySources = plan.keptEmptySources;
    outcome.tokens = embedded.tokens;
    const std::vector<QList<float>>& vectors = embedded.vectors;
    std::lock_guard lock(m_mutex);
    if (Result<void> writable = ensureWritable(); !writable) {
        return writable.error();
    }
    if (m_writer && !vectors.empty()) {
        if (Result<void> sized = ensureDimension(int(vectors.front().size())); !sized) {
            return sized.error();
        }
    }
    // Rows are found under this lock, not while planning: another call may have changed the
    // store while this one waited for its vectors.
    QList<qint64> staleRows;
    for (auto it = plan.chunksBySource.cbegin(); it != plan.chunksBySource.cend(); ++it) {
        staleRows.append(m_chunks->returnDeletedDocsPosition(it.value(), it.key()));
    }
    if (m_writer) {
        if (!vectors.empty()) {
            // Checked before anything changes, so a refused vector leaves both sides as they were.
            for (const QList<float>& vector : vectors) {
                if (vector.size() != m_writer->getDimension()) {
                    return storeError(VectorStoreError::IncompleteEmbeddings,
                        QStringLiteral("Dimension mismatch: got %1, want %2")
                            .arg(vector.size())
                            .arg(m_writer->getDimension()));
                }
            }
        }
        Result<qint64> removed = m_writer->deleteVector(staleRows);
        if (!removed) {
            return removed.error();
        }
        if (Result<void> appended = m_writer->addVectors(vectors); !appended) {
            // The stale rows are already gone from the index; take them out of the chunk store too
            // so that the two stay aligned.
            m_chunks->deleteIndexes(staleRows);
            return appended.error();
        }
    }
    QStringList staleIds;
    for (qint64 row : staleRows) {
        if (row >= 0 && row < m_chunks->size()) {
            staleIds.append(m_chunks->rowId(row));
        }
    }
    outcome.removedStale = int(m_chunks->deleteIndexes(staleRows));
    if (!staleIds.isEmpty()) {
        const QSet<QString> stale(staleIds.cbegin(), staleIds.cend());
        m_pendingFullText.erase(std::remove_if(m_pendingFullText.begin(), m_pendingFullText.end(),
                                    [&](const Document& d) { return stale.contains(d.id); }),
            m_pendingFullText.end());
        // Staged like the other two files: "docs.sqlite" changes only when the save writes them all.
        m_pendingFullTextIdDeletes.append(staleIds);
    }
    DocumentList added;
    for (Document chunk : embedded.chunks) {
        if (chunk.md5.isEmpty()) {
            chunk.md5 = chunkMd5(chunk.text());
        }
        added.append(std::move(chunk));
    }
    m_chunks->addDocuments(added);
    m_pendingFullText.append(added);
    outcome.added = int(added.size());
    return outcome;
}

QCoro::Task<Result<AddOutcome>> VectorStore::addDocumentsBatch(QMap<QString, DocumentList> documentsBySource,
    std::shared_ptr<Embedder> embedder, bool skipEmbeddings, CancelToken stop, std::shared_ptr<TurnOrder::Place> turn)
{
    // Which chunks are new is looked up in the chunk store under its lock: on a worker, so the
    // window stays live while another batch of a large brain is being committed.
    // The texts sent for the fresh chunks are made there too: counting a long chunk's graphemes and
    // words is work the window would otherwise do for every chunk of the run.
    const bool embeds = !m_options.skipFAISS && !skipEmbeddings;
    if (!embeds) {
        // Nothing is awaited between planning and committing: once the call's turn has come, both
        // are one hand-over to a worker instead of two.
        if (turn) {
            auto waiting = turn->reached();
            co_await std::move(waiting);
        }
        auto adding = offload([this, documentsBySource, stop]() -> Result<AddOutcome> {
            Result<BatchPlan> plan = planBatch(documentsBySource);
            if (!plan) {
                return plan.error();
            }
            if (stop.isCancelled()) {
                return storeError(VectorStoreError::Cancelled, QStringLiteral("The indexing call was stopped."));
            }
            DocumentList fresh = plan->fresh;
            return commitBatch(*plan, EmbeddedPass { std::move(fresh), {}, 0 });
        });
        co_return co_await std::move(adding);
    }
    auto planning = offload([this, documentsBySource, embeds]() -> Result<BatchPlan> {
        Result<BatchPlan> plan = planBatch(documentsBySource);
        if (plan && embeds) {
            plan->freshTexts.reserve(plan->fresh.size());
            for (const Document& chunk : std::as_const(plan->fresh)) {
                plan->freshTexts.append(embeddingTextFor(chunk));
            }
        }
        return plan;
    });
    // Given back however the call ends, so that a failed or stopped call holds no later one up.
    HeldSteps steps(turn);
    Result<BatchPlan> plan = co_await std::move(planning);
    if (!plan) {
        co_return plan.error();
    }
    if (plan->fresh.isEmpty()) {
        // Nothing to make ready or to ask for: the later calls need not wait for this one.
        steps.giveBack();
    }
    if (m_options.sentTexts && !plan->freshTexts.isEmpty()) {
        auto queueing = steps.reached(MakingTexts);
        co_await std::move(queueing);
        if (stop.isCancelled()) {
            co_return storeError(VectorStoreError::Cancelled, QStringLiteral("The indexing call was stopped."));
        }
        auto making = m_options.sentTexts(std::move(plan->freshTexts));
        Result<QStringList> sent = co_await std::move(making);
        steps.giveBack(MakingTexts);
        if (!sent) {
            co_return sent.error();
        }
        plan->freshTexts = std::move(*sent);
    }
    steps.giveBack(MakingTexts);
    {
        auto queueing = steps.reached(Asking);
        co_await std::move(queueing);
    }
    if (stop.isCancelled() && !plan->fresh.isEmpty()) {
        co_return storeError(VectorStoreError::Cancelled, QStringLiteral("The indexing call was stopped."));
    }
    auto embedding = embedPlanned(plan->fresh, plan->freshTexts, std::move(embedder), skipEmbeddings);
    Result<EmbeddedPass> embedded = co_await std::move(embedding);
    steps.giveBack();
    if (!embedded) {
        co_return embedded.error();
    }
    if (turn) {
        auto waiting = turn->reached();
        co_await std::move(waiting);
    }
    // Appending to a large brain may move the whole vector index and chunk list in memory: done on
    // a worker (under the store's lock), so the window stays live.
    auto committing = offload(
        [this, planned = std::move(*plan), pass = std::move(*embedded), stop]() mutable -> Result<AddOutcome> {
            if (stop.isCancelled()) {
                return storeError(VectorStoreError::Cancelled, QStringLiteral("The indexing call was stopped."));
            }
            return commitBatch(planned, std::move(pass));
        });
    co_return co_await std::move(committing);
}

Result<qsizetype> VectorStore::deleteSources(const QStringList& sources)
{
    std::lock_guard lock(m_mutex);
    if (m_reindex) {
        return *m_reindex;
    }
    QList<qint64> rows;
    for (const QString& source : sources) {
        rows.append(m_chunks->findIndexesWithMatchingSource(source));
    }
    if (m_writer) {
        Result<qint64> removed = m_writer->deleteVector(rows);
        if (!removed) {
            return removed.error();
        }
    } else if (!m_options.skipFAISS) {
        return storeError(VectorStoreError::NotInitialized, QStringLiteral("Index is not initialized"));
    }
    const qsizetype removed = m_chunks->deleteIndexes(rows);
    m_pendingFullText.erase(std::remove_if(m_pendingFullText.begin(), m_pendingFullText.end(),
                                [&](const Document& d) { return sources.contains(d.source()); }),
        m_pendingFullText.end());
    // Written by the next save together with the index and the chunk store; until then the three
    // files on disk still agree with each other.
    for (const QString& source : sources) {
        if (!m_pendingFullTextSourceDeletes.contains(source)) {
            m_pendingFullTextSourceDeletes.append(source);
        }
    }
    return removed;
}

std::optional<AppError> VectorStore::checkFullText() const
{
    const QString database = m_folder + u'/' + BM25::databaseFileName;
    if (!QFile::exists(database)) {
        if (m_chunks->size() == 0) {
            return std::nullopt;
        }
        return storeError(VectorStoreError::NeedsReindex,
            QStringLiteral("The full-text store of this brain is missing; the brain needs to be indexed again."));
    }
    BM25 fullText;
    if (Result<void> opened = fullText.initialize(m_folder); !opened) {
        return storeError(
            VectorStoreError::NeedsReindex, QStringLiteral("The full-text store of this brain could not be read."));
    }
    const qint64 rows = fullText.getDocumentCount();
    if (rows != m_chunks->size()) {
        return storeError(VectorStoreError::NeedsReindex,
            QStringLiteral(
                "The full-text store holds %1 rows but the chunk store %2; the brain needs to be indexed again.")
                .arg(rows)
                .arg(m_chunks->size()));
    }
    return std::nullopt;
}

Result<void> VectorStore::insertPendingFullText(BM25& fullText)
{
    // Nothing pending is let go here: this runs inside the save's transaction, and until that
    // commits a failure rolls every row back, so the next save must write all of it again.
    // Deletions first: a source removed and indexed again in one session keeps its new rows.
    if (!m_pendingFullTextSourceDeletes.isEmpty()) {
        if (Result<int> deleted = fullText.deleteBySource(m_pendingFullTextSourceDeletes); !deleted) {
            return deleted.error();
        }
    }
    if (!m_pendingFullTextIdDeletes.isEmpty()) {
        if (Result<int> deleted = fullText.deleteByIds(m_pendingFullTextIdDeletes); !deleted) {
            return deleted.error();
        }
    }
    for (qsizetype start = 0; start < m_pendingFullText.size(); start += maxBM25BatchSize) {
        Result<InsertOutcome> inserted = fullText.insertDocuments(m_pendingFullText.mid(start, maxBM25BatchSize));
        if (!inserted) {
            return inserted.error();
        }
    }
    return {};
}

std::shared_ptr<EmbeddingRateLimiterManager> VectorStore::pacer() const
{
    return m_options.pacer;
}

namespace {

QString stagedPath(const QString& folder, const QString& name)
{
    return folder + u'/' + name + BrainStamp::stagedSuffix;
}

/// What a save adds to the brain's file `name` in place, when it writes only that.
QString stagedTailPath(const QString& folder, const QString& name)
{
    return FileTail::pathFor(folder + u'/' + name);
}

/// The files a save writes beside their own, in the order they are put in place: the stamp last,
/// since the folder agrees with its stamp only once the others are there.
QStringList stagedNames()
{
    return { VectorStore::indexFileName, DocumentManager::fileName };
}

bool anyStagedFile(const QString& folder)
{
    for (const QString& name : stagedNames()) {
        if (QFile::exists(stagedPath(folder, name)) || QFile::exists(stagedTailPath(folder, name))) {
            return true;
        }
    }
    return QFile::exists(folder + u'/' + BrainStamp::stagedFileName);
}

void removeStagedFiles(const QString& folder)
{
    for (const QString& name : stagedNames()) {
        QFile::remove(stagedPath(folder, name));
        QFile::remove(stagedTailPath(folder, name));
    }
    QFile::remove(folder + u'/' + BrainStamp::stagedFileName);
}

/// Has the disk hold what was written to `path` (a file or a folder's names) before it returns.
Result<void> syncToDisk(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return AppError(fileErrorDomain, int(FileError::WriteFailed),
            QStringLiteral("A file of the brain could not be written to the disk: ") + qt_error_string(errno));
    }
    const int synced = ::fsync(descriptor);
    const int error = errno;
    ::close(descriptor);
    if (synced != 0) {
        return AppError(fileErrorDomain, int(FileError::WriteFailed),
            QStringLiteral("A file of the brain could not be written to the disk: ") + qt_error_string(error));
    }
    return {};
}

using SaveEvents = std::function<void(VectorStore::SaveEvent, const QString& name)>;

/// The full-text store syncs its log only now and then, not at each commit: the commit that
/// decides a save is made sure of before the files it decides move, or a power cut could leave
/// the files a save ahead of it.
Result<void> syncDecision(const QString& folder, const SaveEvents& told = {})
{
    const QStringList names = { BM25::databaseFileName + QStringLiteral("-wal"), BM25::databaseFileName };
    for (const QString& name : names) {
        if (!QFile::exists(folder + u'/' + name)) {
            continue;
        }
        if (Result<void> synced = syncToDisk(folder + u'/' + name); !synced) {
            return synced;
        }
        if (told) {
            told(VectorStore::SaveEvent::Synced, name);
        }
    }
    return {};
}

Result<void> placeStagedFiles(const QString& folder, const SaveEvents& told = {})
{
    auto place = [&](const QString& staged, const QString& name) -> Result<void> {
        if (!QFile::exists(staged)) {
            return {};
        }
        const QByteArray from = QFile::encodeName(staged);
        const QByteArray to = QFile::encodeName(folder + u'/' + name);
        if (std::rename(from.constData(), to.constData()) != 0) {
            return AppError(fileErrorDomain, int(FileError::WriteFailed),
                QStringLiteral("A file of the brain could not be put in place: ") + qt_error_string(errno));
        }
        if (told) {
            told(VectorStore::SaveEvent::Placed, name);
        }
        return {};
    };
    for (const QString& name : stagedNames()) {
        if (Result<void> placed = place(stagedPath(folder, name), name); !placed) {
            return placed;
        }
        // A save that wrote only what it adds to the file puts that in where a copy would be renamed.
        if (const QString tail = stagedTailPath(folder, name); QFile::exists(tail)) {
            if (Result<void> applied = FileTail::apply(tail, folder + u'/' + name); !applied) {
                return applied;
            }
            if (told) {
                told(VectorStore::SaveEvent::Placed, name);
            }
        }
    }
    if (Result<void> placed = place(folder + u'/' + BrainStamp::stagedFileName, BrainStamp::fileName); !placed) {
        return placed;
    }
    // The names the folder holds now are those of the decided save, after a power cut as well.
    if (Result<void> synced = syncToDisk(folder); !synced) {
        return synced;
    }
    if (told) {
        told(VectorStore::SaveEvent::Synced, QStringLiteral("."));
    }
    return {};
}

/// How many files `chunks` come from.
qsizetype filesAmong(const DocumentList& chunks)
{
    QSet<QString> sources;
    for (const Document& chunk : chunks) {
        sources.insert(chunk.source());
    }
    return sources.size();
}

} // namespace

namespace {

/// The locks of one brain folder in this process.
struct BrainFolderLocks
{
    std::shared_mutex files;
    /// Held by a save from its first write to its last, so that settling a cut save never removes
    /// the copies of one still being made.
    std::mutex saving;
};

std::shared_ptr<BrainFolderLocks> locksOfFolder(const QString& folder)
{
    static std::mutex guard;
    static QHash<QString, std::weak_ptr<BrainFolderLocks>> locks;
    const QString key = QDir::cleanPath(folder);
    std::lock_guard lock(guard);
    std::shared_ptr<BrainFolderLocks> held = locks.value(key).lock();
    if (!held) {
        held = std::make_shared<BrainFolderLocks>();
        locks.insert(key, held);
    }
    return held;
}

/// The folder's lock of `purpose` for `mode`, here and for every other process. A folder whose
/// lock file cannot be made is read as before, guarded in this process only.
std::optional<BrainFolderLock> lockOtherProcessesOut(
    const QString& folder, BrainFolderLock::Purpose purpose, BrainFolderLock::Mode mode)
{
    Result<BrainFolderLock> taken = BrainFolderLock::acquire(folder, purpose, mode);
    if (!taken) {
        print("The brain's files are guarded in this process only: ", taken.error());
        return std::nullopt;
    }
    return std::move(*taken);
}

/// `settleCutSave` for a caller that holds the folder's saving lock, here and in the folder.
Result<void> settleWhileSaving(const QString& folder)
{
    if (!anyStagedFile(folder)) {
        return {};
    }
    std::shared_ptr<BrainFolderLocks> locks = locksOfFolder(folder);
    std::unique_lock exclusive(locks->files);
    std::optional<BrainFolderLock> alone
        = lockOtherProcessesOut(folder, BrainFolderLock::Purpose::Files, BrainFolderLock::Mode::Exclusive);
    Result<std::optional<BrainStamp>> staged = BrainStamp::read(folder, BrainStamp::stagedFileName);
    if (!staged || !*staged) {
        // The commit comes only once the stamp is written whole: without one nothing was decided.
        removeStagedFiles(folder);
        return {};
    }
    std::optional<QString> committed;
    if (QFile::exists(folder + u'/' + BM25::databaseFileName)) {
        BM25 fullText;
        if (Result<void> opened = fullText.initialize(folder); !opened) {
            // Neither completed nor undone: the next opening tries again.
            return opened;
        }
        Result<std::optional<QString>> generation = fullText.generation();
        if (!generation) {
            return generation.error();
        }
        committed = *generation;
    }
    if (committed == std::optional<QString>((*staged)->generation)) {
        print("Completing the brain's last save, cut after it was decided");
        if (Result<void> synced = syncDecision(folder); !synced) {
            return synced;
        }
        return placeStagedFiles(folder);
    }
    print("Undoing the brain's last save, cut before it was decided");
    removeStagedFiles(folder);
    return {};
}

} // namespace

VectorStore::FolderReading VectorStore::readingFolder(const QString& folder)
{
    FolderReading reading;
    std::shared_ptr<BrainFolderLocks> locks = locksOfFolder(folder);
    reading.locks = std::shared_ptr<std::shared_mutex>(locks, &locks->files);
    reading.here = std::shared_lock(*reading.locks);
    if (QFileInfo(folder).isDir()) {
        reading.elsewhere
            = lockOtherProcessesOut(folder, BrainFolderLock::Purpose::Files, BrainFolderLock::Mode::Shared);
    }
    return reading;
}

Result<void> VectorStore::settleCutSave(const QString& folder, bool waitForSave)
{
    if (!anyStagedFile(folder)) {
        return {};
    }
    std::shared_ptr<BrainFolderLocks> locks = locksOfFolder(folder);
    std::unique_lock saving(locks->saving, std::defer_lock);
    if (waitForSave) {
        saving.lock();
    } else if (!saving.try_lock()) {
        // The copies are those of a save running now, which puts them in place itself.
        return {};
    }
    // A save of another process may be running as well: only the one that holds the folder's
    // saving lock may complete or undo copies, and a save that ended without settling its own has
    // let the lock go with its process.
    std::optional<BrainFolderLock> alone;
    if (waitForSave) {
        alone = lockOtherProcessesOut(folder, BrainFolderLock::Purpose::Saving, BrainFolderLock::Mode::Exclusive);
    } else {
        Result<std::optional<BrainFolderLock>> free
            = BrainFolderLock::tryAcquire(folder, BrainFolderLock::Purpose::Saving, BrainFolderLock::Mode::Exclusive);
        if (free && !*free) {
            return {};
        }
        if (free) {
            alone = std::move(*free);
        } else {
            print("The brain's files are guarded in this process only: ", free.error());
        }
    }
    return settleWhileSaving(folder);
}

namespace {

const QString diskFullCause = QStringLiteral("Your disk is full");
const QString fileSizeLimitCause = QStringLiteral("A file of the brain reached the largest size this system allows it");

} // namespace

QString saveFailureCause(const AppError& error)
{
    const QString& message = error.message();
    for (const QString& cause : { diskFullCause, fileSizeLimitCause }) {
        if (message.startsWith(cause)) {
            return cause;
        }
    }
    QString said = message.trimmed();
    while (said.endsWith(u'.')) {
        said.chop(1);
    }
    return said;
}

Result<void> VectorStore::saveLocal()
{
    qsizetype unsavedFiles = 0;
    {
        std::lock_guard lock(m_mutex);
        unsavedFiles = filesAmong(m_pendingFullText);
    }
    Result<void> saved = writeAll();
#if defined(__GLIBC__)
    // A save lets go of what the run held for it (the unsaved rows' texts, the staged copies), freed
    // on many workers' arenas that malloc would otherwise keep as the process's own: given back,
    // what a long run holds stays what it needs instead of creeping up save after save.
    malloc_trim(0);
#endif
    if (!saved) {
        const bool full = isStorageFullError(saved.error());
        // A limit on one file's size (set for this process) stops a save just as a full disk does.
        const bool tooLarge = !full && saved.error().message().toLower().contains(u"file too large");
        if (full || tooLarge) {
            print("Failed to save the brain: ", saved.error());
            const QString cause = full ? diskFullCause : fileSizeLimitCause;
            const QString what = unsavedFiles > 0
                ? QStringLiteral("%1: %2 %3 not added to the brain, which keeps what it held before.")
                      .arg(cause)
                      .arg(unsavedFiles)
                      .arg(unsavedFiles == 1 ? QStringLiteral("file was") : QStringLiteral("files were"))
                : QStringLiteral("%1: the brain's changes were not saved; it keeps what it held before.").arg(cause);
            return AppError(saved.error().domain(), saved.error().code(),
                full ? what + QStringLiteral("\n\n") + getMemoryErrorMessages(m_options.cloudStorage) : what);
        }
    }
    return saved;
}

Result<void> VectorStore::writeAll()
{
    std::lock_guard lock(m_mutex);
    if (m_reindex) {
        return *m_reindex;
    }
    if (!makePrivateFolder(m_folder)) {
        return storeError(VectorStoreError::NotInitialized, QStringLiteral("The brain folder could not be created."));
    }
    std::shared_ptr<BrainFolderLocks> locks = locksOfFolder(m_folder);
    std::lock_guard saving(locks->saving);
    // Held from the first write to the last, so that no other process takes this save's copies for
    // those of a save cut short and undoes them.
    std::optional<BrainFolderLock> savingHere
        = lockOtherProcessesOut(m_folder, BrainFolderLock::Purpose::Saving, BrainFolderLock::Mode::Exclusive);
    // An earlier save of this session that was decided but could not put its files in place is
    // completed first; one that failed before its commit has left copies that are removed.
    if (Result<void> settled = settleWhileSaving(m_folder); !settled) {
        return settled;
    }
    settleVectorTail();
    auto stopped = [this](SaveStep step) {
        return afterSaveStep && !afterSaveStep(step);
    };
    auto failed = [this](SaveStep step) -> std::optional<AppError> {
        return failSaveStep ? failSaveStep(step) : std::nullopt;
    };
    const AppError stop = storeError(VectorStoreError::NotInitialized, QStringLiteral("The save was stopped."));
    // However this save ends before its commit, no copy of it stays beside the brain's files.
    auto unstage = qScopeGuard([this] { removeStagedFiles(m_folder); });
    const QString generation = QUuid::createUuid().toString(QUuid::WithoutBraces);
    BM25 fullText;
    if (Result<void> opened = fullText.initialize(m_folder); !opened) {
        return opened;
    }
    // Every change of "docs.sqlite" in this save is one transaction, left open until the other
    // files are written beside theirs: a save cut or failed before the commit is rolled back whole.
    Result<sqlite::Transaction> transaction = fullText.beginTransaction();
    if (!transaction) {
        return transaction.error();
    }
    if (std::optional<AppError> fault = failed(SaveStep::Generation)) {
        return *fault;
    }
    if (Result<void> begun = fullText.setGeneration(generation); !begun) {
        return begun;
    }
    if (stopped(SaveStep::Generation)) {
        return stop;
    }
    if (std::optional<AppError> fault = failed(SaveStep::FullText)) {
        return *fault;
    }
    if (Result<void> written = insertPendingFullText(fullText); !written) {
        return written;
    }
    if (stopped(SaveStep::FullText)) {
        return stop;
    }
    bool vectorsAppended = false;
    if (m_writer) {
        if (std::optional<AppError> fault = failed(SaveStep::Vectors)) {
            return *fault;
        }
        Result<bool> appended = m_writer->stageAppend(stagedTailPath(m_folder, indexFileName));
        if (!appended) {
            return appended.error();
        }
        vectorsAppended = *appended;
        if (!vectorsAppended) {
            if (Result<void> written = m_writer->writeIndexToFile(stagedPath(m_folder, indexFileName)); !written) {
                return written;
            }
        }
    }
    if (stopped(SaveStep::Vectors)) {
        return stop;
    }
    const bool chunksChanged = m_chunks->isDirty();
    if (chunksChanged) {
        if (std::optional<AppError> fault = failed(SaveStep::Chunks)) {
            return *fault;
        }
        Result<bool> appended = m_chunks->stageAppend(stagedTailPath(m_folder, DocumentManager::fileName));
        if (!appended) {
            return appended.error();
        }
        if (!*appended) {
            if (Result<void> written = m_chunks->saveTo(stagedPath(m_folder, DocumentManager::fileName)); !written) {
                return written;
            }
        }
    }
    if (stopped(SaveStep::Chunks)) {
        return stop;
    }
    if (std::optional<AppError> fault = failed(SaveStep::Stamp)) {
        return *fault;
    }
    BrainStamp stamp = stampNow(generation);
    if (Result<void> staged = stamp.write(m_folder, BrainStamp::stagedFileName); !staged) {
        return staged;
    }
    if (stopped(SaveStep::Stamp)) {
        return stop;
    }
    // Readers of the folder see the last save or this one, never its files half in place.
    std::unique_lock exclusive(locks->files);
    std::optional<BrainFolderLock> alone
        = lockOtherProcessesOut(m_folder, BrainFolderLock::Purpose::Files, BrainFolderLock::Mode::Exclusive);
    auto tell = [this](SaveEvent event, const QString& name) {
        if (saveEvents) {
            saveEvents(event, name);
        }
    };
    // The copies' names are on the disk before the commit that decides them: a power cut after
    // the commit must find them there to complete the save.
    if (Result<void> synced = syncToDisk(m_folder); !synced) {
        return synced;
    }
    tell(SaveEvent::Synced, QStringLiteral("."));
    if (std::optional<AppError> fault = failed(SaveStep::Committed)) {
        return *fault;
    }
    if (Result<void> committed = transaction->commit(); !committed) {
        return committed;
    }
    // Decided: from here on the copies are completed, now or by the next opening.
    unstage.dismiss();
    tell(SaveEvent::Committed, BM25::databaseFileName);
    if (Result<void> synced = syncDecision(m_folder, saveEvents); !synced) {
        // Left staged: the next opening finds the commit and completes the save.
        return synced;
    }
    m_pendingFullText.clear();
    m_pendingFullTextSourceDeletes.clear();
    m_pendingFullTextIdDeletes.clear();
    m_stamp = stamp;
    m_vectorTailPending = vectorsAppended;
    if (stopped(SaveStep::Committed)) {
        return stop;
    }
    if (Result<void> placed = placeStagedFiles(m_folder, saveEvents); !placed) {
        return placed;
    }
    settleVectorTail();
    keepToOwner(m_folder);
    if (chunksChanged) {
        m_chunks->markSaved();
    }
    return {};
}

void VectorStore::settleVectorTail()
{
    if (!m_vectorTailPending || !m_writer || QFile::exists(stagedTailPath(m_folder, indexFileName))) {
        return;
    }
    m_vectorTailPending = false;
    if (Result<void> settled = m_writer->settleAppended(); !settled) {
        print("The vector index keeps its new rows in memory: ", settled.error());
    }
}

BrainStamp VectorStore::stampNow(const QString& generation) const
{
    BrainStamp stamp;
    stamp.generation = generation;
    stamp.chunks = m_chunks->size();
    stamp.chunkIdsDigest = m_idsDigest.of(*m_chunks);
    if (m_writer) {
        stamp.vectors = m_writer->count();
        stamp.dimension = m_writer->getDimension();
        stamp.vectorsDigest = m_writer->contentDigest().value_or(QString());
    }
    stamp.model = stampModel(m_options.preference);
    return stamp;
}

Result<void> VectorStore::writeStamp(const QString& generation)
{
    BrainStamp stamp = stampNow(generation);
    if (Result<void> written = stamp.write(m_folder); !written) {
        return written;
    }
    m_stamp = std::move(stamp);
    return {};
}

std::optional<AppError> VectorStore::checkStamp()
{
    auto disagree = [](const QString& what) {
        return storeError(VectorStoreError::NeedsReindex,
            QStringLiteral("The files of this brain disagree (%1); the brain needs to be indexed again.").arg(what));
    };
    Result<std::optional<BrainStamp>> read = BrainStamp::read(m_folder);
    if (!read) {
        return disagree(QStringLiteral("unreadable stamp"));
    }
    const QString database = m_folder + u'/' + BM25::databaseFileName;
    if (!*read) {
        const bool anyFile = QFile::exists(database) || QFile::exists(m_folder + u'/' + DocumentManager::fileName)
            || QFile::exists(m_folder + u'/' + indexFileName);
        if (!anyFile) {
            return std::nullopt;
        }
        // Saved before stamps existed: the row counts agreed above, which is all such a brain can
        // tell. From now on the stamp decides.
        const QString generation = QUuid::createUuid().toString(QUuid::WithoutBraces);
        BM25 fullText;
        Result<void> stamped = fullText.initialize(m_folder);
        if (stamped) {
            stamped = fullText.setGeneration(generation);
        }
        if (stamped) {
            stamped = writeStamp(generation);
        }
        if (!stamped) {
            print("Could not stamp the brain's files: ", stamped.error());
        }
        return std::nullopt;
    }
    const BrainStamp& stamp = **read;
    if (!QFile::exists(database)) {
        return disagree(QStringLiteral("full-text store missing"));
    }
    BM25 fullText;
    Result<std::optional<QString>> generation = fullText.initialize(m_folder)
        ? fullText.generation()
        : Result<std::optional<QString>>(disagree(QStringLiteral("full-text store unreadable")));
    if (!generation || *generation != std::optional<QString>(stamp.generation)) {
        return disagree(QStringLiteral("generation"));
    }
    if (stamp.chunks != m_chunks->size() || stamp.chunkIdsDigest != m_idsDigest.of(*m_chunks)) {
        return disagree(QStringLiteral("chunk store"));
    }
    // A brain that kept no vectors (full-text only) and is now opened with a writer has none yet.
    const bool keptNoVectors = stamp.vectors < 0 && m_writer && m_writer->count() == 0;
    if (m_writer && !keptNoVectors) {
        if (stamp.vectors != m_writer->count() || stamp.dimension != m_writer->getDimension()
            || std::optional<QString>(stamp.vectorsDigest) != m_writer->contentDigest()) {
            return disagree(QStringLiteral("vector index"));
        }
    }
    m_stamp = stamp;
    return std::nullopt;
}

} // namespace corvane
