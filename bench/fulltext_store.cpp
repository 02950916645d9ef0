// bench-deps: corvane_index
// The full-text store: insert throughput of chunk text, and the latency of a ranked question over
// a large store next to a bare FTS5 MATCH … ORDER BY bm25 on the same table.
// Size: CORVANE_BENCH_FULLTEXT_MB (default 256) megabytes of chunk text.

#include "foundation/Sqlite.h"
#include "index/document/DocumentManager.h"
#include "index/fulltext/BM25.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

using namespace corvane;

namespace {

// A Zipf-like vocabulary, so that term frequencies look like prose: a few words everywhere,
// most words rare.
class TextMaker
{
public:
    explicit TextMaker(unsigned seed)
        : m_random(seed)
    {
        std::mt19937 words(42);
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        for (int i = 0; i < 30000; ++i) {
            QString word;
            const int length = 3 + int(words() % 8);
            for (int c = 0; c < length; ++c) {
                word.append(letters.at(int(words() % 26)));
            }
            m_vocabulary.append(word);
            m_weights.push_back(1.0 / std::pow(double(i + 1), 1.05));
        }
        m_pick = std::discrete_distribution<int>(m_weights.begin(), m_weights.end());
    }

    const QString& word() { return m_vocabulary.at(m_pick(m_random)); }
    const QString& vocabulary(int i) const { return m_vocabulary.at(i); }

    QString chunk(int bytes)
    {
        QString text;
        text.reserve(bytes + 16);
        while (text.size() < bytes) {
            text.append(word());
            text.append(u' ');
        }
        return text;
    }

private:
    std::mt19937 m_random;
    QStringList m_vocabulary;
    std::vector<double> m_weights;
    std::discrete_distribution<int> m_pick;
};

constexpr int chunkBytes = 1000;
constexpr int batchSize = 1000;

qint64 corpusBytes()
{
    const qint64 mb = qEnvironmentVariableIntValue("CORVANE_BENCH_FULLTEXT_MB");
    return (mb > 0 ? mb : 256) * 1024 * 1024;
}

DocumentList makeBatch(TextMaker& maker, int batch)
{
    DocumentList documents;
    documents.reserve(batchSize);
    for (int i = 0; i < batchSize; ++i) {
        Document d;
        d.id = QStringLiteral("b%1-%2").arg(batch).arg(i);
        d.content.page_content = maker.chunk(chunkBytes);
        d.content.metadata.source = QStringLiteral("/brain/file%1.md").arg(batch % 97);
        d.content.metadata.context = QStringLiteral("[file%1.md] > Section %2").arg(batch % 97).arg(i % 13);
        d.position = i;
        documents.append(d);
    }
    return documents;
}

constexpr int insertBatches = 64;

// The batches both insert benchmarks write, made once so that they write the same rows.
const std::vector<DocumentList>& insertCorpus()
{
    static const std::vector<DocumentList> batches = [] {
        TextMaker maker(1);
        std::vector<DocumentList> made;
        for (int batch = 0; batch < insertBatches; ++batch) {
            made.push_back(makeBatch(maker, batch));
        }
        return made;
    }();
    return batches;
}

qint64 textBytes(const DocumentList& documents)
{
    qint64 bytes = 0;
    for (const Document& d : documents) {
        bytes += d.text().toUtf8().size();
    }
    return bytes;
}

// Inserting one batch of 1000 chunks (~1 MB of text) per iteration into a growing store.
void BM_InsertChunks(benchmark::State& state)
{
    QTemporaryDir folder;
    BM25 store;
    if (!store.initialize(folder.path()).ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::vector<DocumentList>& corpus = insertCorpus();
    size_t batch = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const DocumentList& documents = corpus[batch++ % corpus.size()];
        if (!store.insertDocuments(documents).ok()) {
            state.SkipWithError("insert failed");
            return;
        }
        state.PauseTiming();
        bytes += textBytes(documents);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_InsertChunks)->Unit(benchmark::kMillisecond)->Iterations(insertBatches)->UseRealTime();

// The anchor of the insert figure: the same rows inserted by plain SQLite calls into a plain FTS5
// table of the same columns and tokenizer, on a connection with SQLite's defaults (WAL, as the store
// uses it): one transaction and one prepared statement per batch, text handed over as UTF-8 made
// before the clock runs.
void BM_BareFts5Insert(benchmark::State& state)
{
    QTemporaryDir folder;
    auto db = sqlite::Database::open(QDir(folder.path()).filePath(QStringLiteral("bare.sqlite")));
    if (!db.ok()
        || !db->exec(QStringLiteral("CREATE VIRTUAL TABLE bare USING fts5(content, context, source, "
                                    "tokenize='unicode61')"))
                .ok()) {
        state.SkipWithError("cannot create the table");
        return;
    }
    sqlite3* handle = db->handle();
    struct Row
    {
        QByteArray content, context, source;
    };
    std::vector<std::vector<Row>> rows;
    for (const DocumentList& documents : insertCorpus()) {
        std::vector<Row>& batch = rows.emplace_back();
        for (const Document& d : documents) {
            batch.push_back({ d.text().toUtf8(), d.contextText().toUtf8(), d.source().toUtf8() });
        }
    }
    size_t batch = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::vector<Row>& batchRows = rows[batch % rows.size()];
        sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(
            handle, "INSERT INTO bare (content, context, source) VALUES (?, ?, ?)", -1, &statement, nullptr);
        for (const Row& row : batchRows) {
            sqlite3_bind_text(statement, 1, row.content.constData(), int(row.content.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 2, row.context.constData(), int(row.context.size()), SQLITE_STATIC);
            sqlite3_bind_text(statement, 3, row.source.constData(), int(row.source.size()), SQLITE_STATIC);
            if (sqlite3_step(statement) != SQLITE_DONE) {
                state.SkipWithError("insert failed");
            }
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        if (sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("commit failed");
            return;
        }
        state.PauseTiming();
        bytes += textBytes(insertCorpus()[batch++ % rows.size()]);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_BareFts5Insert)->Unit(benchmark::kMillisecond)->Iterations(insertBatches)->UseRealTime();

// What a chunk costs to insert once the store already holds many: `state.range(0)` thousand chunks
// are written first, then the clock runs over saves shaped as the brain's: the store opened, five
// batches inserted (in one transaction when `state.range(2)` is 1, as the brain's save holds one;
// else one per batch), the store closed (which folds the log into the file). Ids: with
// `state.range(1)` 0 random, as brains indexed before were given, which write the id index all over;
// with 1 as the splitters make them now. The figure to compare across sizes is the time per save; a
// plain FTS5 table of the same rows stays nearly flat.
void BM_InsertChunksIntoAStoreOf(benchmark::State& state)
{
    constexpr int batchesPerSave = 5;
    const bool orderedIds = state.range(1) == 1;
    const bool oneTransaction = state.range(2) == 1;
    QTemporaryDir folder;
    TextMaker maker(7);
    auto idBatch = [&maker, orderedIds](int batch) {
        DocumentList documents = makeBatch(maker, batch);
        for (Document& d : documents) {
            d.id = orderedIds ? newChunkId() : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        }
        return documents;
    };
    const int filled = int(state.range(0));
    {
        BM25 store;
        if (!store.initialize(folder.path()).ok()) {
            state.SkipWithError("cannot open the store");
            return;
        }
        for (int batch = 0; batch < filled; ++batch) {
            if (!store.insertDocuments(idBatch(batch)).ok()) {
                state.SkipWithError("filling the store failed");
                return;
            }
        }
    }
    int batch = filled;
    for (auto _ : state) {
        state.PauseTiming();
        QList<DocumentList> saves;
        for (int i = 0; i < batchesPerSave; ++i) {
            saves.append(idBatch(batch++));
        }
        state.ResumeTiming();
        BM25 store;
        if (!store.initialize(folder.path()).ok()) {
            state.SkipWithError("cannot open the store");
            return;
        }
        std::optional<sqlite::Transaction> transaction;
        if (oneTransaction) {
            Result<sqlite::Transaction> begun = store.beginTransaction();
            if (!begun) {
                state.SkipWithError("cannot begin the save");
                return;
            }
            transaction.emplace(std::move(begun).value());
        }
        for (const DocumentList& documents : std::as_const(saves)) {
            if (!store.insertDocuments(documents).ok()) {
                state.SkipWithError("insert failed");
                return;
            }
        }
        if (transaction && !transaction->commit().ok()) {
            state.SkipWithError("commit failed");
            return;
        }
    }
    state.counters["chunks_before"] = double(filled) * batchSize;
    state.counters["chunks_per_save"] = double(batchesPerSave) * batchSize;
}
BENCHMARK(BM_InsertChunksIntoAStoreOf)
    ->ArgNames({ "thousands", "ordered_ids", "one_transaction" })
    ->ArgsProduct({ { 40, 120, 400 }, { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6)
    ->UseRealTime();

QStringList questions();

// One large store shared by the query benchmarks.
struct LargeStore
{
    QTemporaryDir folder;
    double insertSeconds = 0;
    qint64 textBytes = 0;

    LargeStore()
    {
        BM25 store;
        if (!store.initialize(folder.path()).ok()) {
            return;
        }
        TextMaker maker(2);
        const auto start = std::chrono::steady_clock::now();
        for (int batch = 0; textBytes < corpusBytes(); ++batch) {
            const DocumentList documents = makeBatch(maker, batch);
            for (const Document& d : documents) {
                textBytes += d.text().toUtf8().size();
            }
            if (!store.insertDocuments(documents).ok()) {
                return;
            }
        }
        insertSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Every query benchmark starts from the same state: the log folded into the file, and the
        // pages the questions read already in the page cache.
        auto db = sqlite::Database::open(QDir(folder.path()).filePath(BM25::databaseFileName));
        if (db.ok()) {
            (void)db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
        for (const QString& question : questions()) {
            (void)store.bm25Query(question, {}, 100, true);
        }
    }

    static LargeStore& instance()
    {
        static LargeStore store;
        return store;
    }
};

// Two-word questions of mid-frequency words: common enough to match many chunks, so that the
// ranking and not the lookup dominates, as in real questions.
QStringList questions()
{
    TextMaker maker(3);
    std::mt19937 random(9);
    QStringList list;
    for (int i = 0; i < 200; ++i) {
        list.append(maker.vocabulary(20 + int(random() % 400)) + u' ' + maker.vocabulary(20 + int(random() % 400)));
    }
    return list;
}

void reportLatencies(benchmark::State& state, std::vector<double> latencies)
{
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        return;
    }
    auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1, size_t(q * double(latencies.size())))];
    };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    LargeStore& large = LargeStore::instance();
    state.counters["store_MB"] = double(large.textBytes) / (1024.0 * 1024.0);
    state.counters["build_MB_per_s"] = double(large.textBytes) / (1024.0 * 1024.0) / large.insertSeconds;
}

void BM_Bm25Query(benchmark::State& state)
{
    LargeStore& large = LargeStore::instance();
    BM25 store;
    if (!store.initialize(large.folder.path()).ok()) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const QStringList list = questions();
    std::vector<double> latencies;
    qsizetype i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store.bm25Query(list.at(i++ % list.size()), {}, 100, true));
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatencies(state, latencies);
}
BENCHMARK(BM_Bm25Query)->Unit(benchmark::kMillisecond)->Iterations(400);

// Runs the questions as one plain statement each, on a connection of its own.
void measureBareStatement(
    benchmark::State& state, const QString& sql, const std::function<QString(const QString&)>& match)
{
    LargeStore& large = LargeStore::instance();
    auto db = sqlite::Database::open(QDir(large.folder.path()).filePath(BM25::databaseFileName));
    if (!db.ok()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const QStringList list = questions();
    std::vector<double> latencies;
    qsizetype i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto statement = db->prepare(sql);
        statement->bind(1, match(list.at(i++ % list.size())));
        int rows = 0;
        while (*statement->step()) {
            benchmark::DoNotOptimize(statement->text(1));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
        latencies.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatencies(state, latencies);
}

// The same questions as a bare statement on the same table: the floor the store is measured against.
void BM_BareFts5Match(benchmark::State& state)
{
    measureBareStatement(state,
        QStringLiteral("SELECT d.id, d.content, d.context, d.source, d.position, bm25(documents_fts) FROM "
                       "documents_fts JOIN documents d ON documents_fts.rowid = d.rowid WHERE documents_fts MATCH ? "
                       "ORDER BY bm25(documents_fts) LIMIT 100"),
        [](const QString& question) { return question; });
}
BENCHMARK(BM_BareFts5Match)->Unit(benchmark::kMillisecond)->Iterations(400);

// The same statement with the match text and order the store builds for these questions (terms
// limited to the text and context columns, equal ranks in row order): what is left between this
// and BM_Bm25Query is the store's own work, and between this and BM_BareFts5Match the question's.
void BM_BareFts5StoreQuery(benchmark::State& state)
{
    measureBareStatement(state,
        QStringLiteral("SELECT d.id, d.content, d.context, d.source, d.position, bm25(documents_fts) FROM "
                       "documents_fts JOIN documents d ON documents_fts.rowid = d.rowid WHERE documents_fts MATCH ? "
                       "ORDER BY bm25(documents_fts), d.rowid LIMIT 100"),
        [](const QString& question) -> QString { return QStringLiteral("{content context}: (") + question + u')'; });
}
BENCHMARK(BM_BareFts5StoreQuery)->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
