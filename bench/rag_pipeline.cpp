// bench-deps: corvane_rag corvane_brain
// One question through the answering pipeline on a 100,000-chunk brain, stage by stage, beside a
// bare FAISS search plus a bare FTS5 query of the same brain in the same run. The brain is built
// once with the index's own store and a local hashing embedder (256 dimensions), so no service is
// asked: the question is typed by the keyword rules and ranked by the score-based path.
// RAG_BENCH_BRAIN=<folder> keeps the brain there (built when missing) for ask_brain.
#include "../tests/rag/HashingEmbedder.h"
#include "brain/IndexingSessions.h"
#include "foundation/CancelToken.h"
#include "foundation/Sqlite.h"
#include "foundation/TaskLanes.h"
#include "index/document/ChunkStoreCache.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/fulltext/BM25.h"
#include "index/fulltext/FtsQueryText.h"
#include "index/vector/VectorIndex.h"
#include "platform/AllocatorPolicy.h"
#include "rag/BrainStoreSearch.h"
#include "rag/RAGPipeline.h"
#include "rag/ReRankService.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <vector>

using namespace corvane;

namespace {

constexpr int chunkCount = 100000;
constexpr int chunksPerFile = 100;
// A local server's model: its batches are not paced, so the brain builds quickly.
const ModelPreference embeddingModel { QStringLiteral("Custom AI"), QStringLiteral("nomic-embed-text") };
const ModelPreference chatModel { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o-mini") };
// The first question's every-word query finds nothing ("decide" is in no chunk), so its full-text
// answer is the any-word ranking; 150 chunks hold every word of the second, more than are asked for.
const QString questions[] = { QStringLiteral("what did the harbour committee decide about the lantern repairs"),
    QStringLiteral("what budget has the harbour committee decided for the lantern repairs") };

QStringList vocabulary()
{
    static const QStringList syllables { QStringLiteral("ka"), QStringLiteral("lo"), QStringLiteral("mi"),
        QStringLiteral("ren"), QStringLiteral("sa"), QStringLiteral("tor"), QStringLiteral("vel"), QStringLiteral("an"),
        QStringLiteral("dri"), QStringLiteral("po"), QStringLiteral("que"), QStringLiteral("zu") };
    QStringList words { QStringLiteral("harbour"), QStringLiteral("committee"), QStringLiteral("lantern"),
        QStringLiteral("repairs"), QStringLiteral("decided"), QStringLiteral("budget"), QStringLiteral("the"),
        QStringLiteral("of"), QStringLiteral("and"), QStringLiteral("meeting") };
    std::mt19937 random(7);
    while (words.size() < 6000) {
        QString word;
        const int parts = 2 + int(random() % 3);
        for (int p = 0; p < parts; ++p) {
            word += syllables[random() % syllables.size()];
        }
        words << word;
    }
    return words;
}

QCoro::Task<bool> addAll(
    std::shared_ptr<VectorStore> store, QMap<QString, DocumentList> sources, std::shared_ptr<Embedder> embedder)
{
    auto adding = store->addDocumentsBatch(std::move(sources), std::move(embedder));
    const Result<AddOutcome> added = co_await std::move(adding);
    co_return added.ok();
}

struct Brain
{
    QTemporaryDir temporary;
    QString folder;
};

Brain& brain()
{
    static Brain* made = [] {
        auto* b = new Brain;
        const QString kept = qEnvironmentVariable("RAG_BENCH_BRAIN");
        b->folder = kept.isEmpty() ? b->temporary.filePath(QStringLiteral("bench_faiss_index_corvane")) : kept;
        if (QFileInfo::exists(b->folder + QStringLiteral("/index.json"))) {
            return b;
        }
        const QStringList words = vocabulary();
        std::mt19937 random(11);
        QMap<QString, DocumentList> sources;
        for (int i = 0; i < chunkCount; ++i) {
            QStringList text;
            for (int w = 0; w < 40; ++w) {
                // A Zipf-like pick: common words often, rare words seldom.
                const double u = std::uniform_real_distribution<double>(0, 1)(random);
                text << words[qsizetype(std::pow(u, 3.0) * (words.size() - 1))];
            }
            const QString source = QStringLiteral("/archive/file%1.md").arg(i / chunksPerFile);
            Document d;
            d.id = QStringLiteral("c%1").arg(i);
            d.content.page_content = text.join(u' ') + u'.';
            d.content.metadata.source = source;
            d.position = i % chunksPerFile;
            d.md5 = chunkMd5(d.content.page_content);
            sources[source].append(d);
        }
        QElapsedTimer building;
        building.start();
        VectorStore::Options options;
        // Built as the on-device runtime's brain, whose batches are not paced; the vectors are the
        // same ones the questions are embedded into.
        options.preference = ModelPreference { QStringLiteral("Corvane Offline"), QStringLiteral("hashing") };
        options.pacer = std::make_shared<EmbeddingRateLimiterManager>(
            EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() });
        auto store = VectorStore::open(b->folder, options);
        auto embedder = std::make_shared<test::HashingEmbedder>();
        const bool added = QCoro::waitFor(addAll(store, sources, embedder));
        if (!added || !store->saveLocal().ok()) {
            std::fprintf(stderr, "building the brain failed\n");
            std::abort();
        }
        std::fprintf(stderr, "built a brain of %d chunks in %.1f s\n", chunkCount, building.elapsed() / 1000.0);
        return b;
    }();
    return *made;
}

/// A case run once per question, timed by the wall clock like the others.
void forBothQuestions(benchmark::internal::Benchmark* b)
{
    b->ArgName("question")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
}

/// The program's lookup of stored widths, over the folder the bench brain lies in.
std::shared_ptr<BrainDimensions> brainWidths()
{
    return std::make_shared<IndexingSessions>(
        QFileInfo(brain().folder).absolutePath(), [](const ModelPreference&) { return std::shared_ptr<Embedder>(); });
}

std::shared_ptr<HybridRetrieval> retrieval()
{
    return std::make_shared<HybridRetrieval>(
        std::make_shared<test::HashingEmbedder>(), brainWidths(), [](const AppError&) {});
}

RAGPipelineServices services(std::shared_ptr<HybridRetrieval> searching = retrieval())
{
    RAGPipelineServices s;
    s.search = std::make_shared<BrainStoreSearch>(std::move(searching));
    // No gateway and the ranking setting never set: the score-based ranking, as for a user of another
    // provider who has not turned smart ranking on.
    s.reranker = std::make_shared<ReRankService>(ReRankService::Services {});
    return s;
}

RAGRunRequest request(const QString& question)
{
    RAGRunRequest r;
    r.uniqueName = QStringLiteral("bench");
    r.indexFolder = brain().folder;
    r.question = question;
    r.modelPreference = embeddingModel;
    r.chatModelPref = chatModel;
    r.allowedTokens = 70000;
    return r;
}

void BM_PipelineQuestion(benchmark::State& state)
{
    RAGConfig config;
    config.verboseLogging = false;
    RAGPipeline pipeline(config, services());
    const RAGRunRequest r = request(questions[state.range(0)]);
    RAGStageTimes sum;
    qint64 chunks = 0;
    for (auto _ : state) {
        auto running = pipeline.executeWithMetadata(r);
        const RAGResult result = QCoro::waitFor(std::move(running));
        sum.analysis += result.times.analysis;
        sum.search += result.times.search;
        sum.deduplication += result.times.deduplication;
        sum.ranking += result.times.ranking;
        sum.segments += result.times.segments;
        sum.total += result.times.total;
        chunks = result.documents.size();
    }
    const double n = double(state.iterations());
    state.counters["analysis_ms"] = sum.analysis / n;
    state.counters["search_ms"] = sum.search / n;
    state.counters["dedup_ms"] = sum.deduplication / n;
    state.counters["ranking_ms"] = sum.ranking / n;
    state.counters["segments_ms"] = sum.segments / n;
    state.counters["total_ms"] = sum.total / n;
    state.counters["chunks"] = double(chunks);
}
BENCHMARK(BM_PipelineQuestion)->Apply(forBothQuestions);

/// The question's vector, given ready-made to the bare FAISS search.
QList<float> queryVector(const QString& question)
{
    const QList<double> vector = test::HashingEmbedder::vectorFor(question);
    return QList<float>(vector.begin(), vector.end());
}

/// One bare FAISS search of the bench brain, as many neighbours as the pipeline's search asks for.
SearchResult bareFaiss(const QList<float>& query)
{
    return ReadIndex::searchIndex(brain().folder + QStringLiteral("/index.faiss"), query, 50);
}

/// Times a bare FAISS search and then `fullText` on the same brain, each on a counter of its own;
/// returns what the last `fullText` gave.
template<typename FullText> auto timeBare(benchmark::State& state, const QString& question, FullText fullText)
{
    const QList<float> query = queryVector(question);
    QElapsedTimer clock;
    qint64 faissNs = 0;
    qint64 ftsNs = 0;
    decltype(fullText()) found {};
    for (auto _ : state) {
        clock.start();
        const SearchResult hits = bareFaiss(query);
        faissNs += clock.nsecsElapsed();
        clock.start();
        found = fullText();
        ftsNs += clock.nsecsElapsed();
        benchmark::DoNotOptimize(hits.labels.size() + found.size());
    }
    state.counters["faiss_ms"] = faissNs / 1e6 / double(state.iterations());
    state.counters["fts5_ms"] = ftsNs / 1e6 / double(state.iterations());
    return found;
}

/// Bare FAISS beside the question's every-word query.
void BM_BareFaissPlusFts5(benchmark::State& state)
{
    BM25 fullText;
    if (!fullText.initialize(brain().folder)) {
        state.SkipWithError("no full-text store");
        return;
    }
    const QString question = questions[state.range(0)];
    timeBare(state, question, [&] { return fullText.bm25Query(question, {}, 50, false); });
}
BENCHMARK(BM_BareFaissPlusFts5)->Apply(forBothQuestions);

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + qsizetype(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) {
        return *middle;
    }
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

/// The pipeline's question and the bare FAISS + FTS5 one in turns within one run, which comes first
/// alternating, so that the machine's load, which on a shared machine moves the bare search between
/// about 3.5 and 7 ms from one minute to the next, weighs on both alike. Each side's median round,
/// `ratio` (pipeline median over bare median) and `round_ratio` (the median of each round's own ratio).
void BM_PipelineBesideBare(benchmark::State& state)
{
    BM25 fullText;
    if (!fullText.initialize(brain().folder)) {
        state.SkipWithError("no full-text store");
        return;
    }
    const QString question = questions[state.range(0)];
    const QList<float> query = queryVector(question);
    RAGConfig config;
    config.verboseLogging = false;
    RAGPipeline pipeline(config, services());
    const RAGRunRequest r = request(question);
    std::vector<double> faiss;
    std::vector<double> fts5;
    std::vector<double> bare;
    std::vector<double> asked;
    std::vector<double> rounds;
    QElapsedTimer clock;
    auto askBare = [&] {
        clock.start();
        const SearchResult hits = bareFaiss(query);
        const qint64 searched = clock.nsecsElapsed();
        const qsizetype found = fullText.bm25Query(question, {}, 50, false).size();
        const qint64 ended = clock.nsecsElapsed();
        benchmark::DoNotOptimize(hits.labels.size() + found);
        faiss.push_back(searched / 1e6);
        fts5.push_back((ended - searched) / 1e6);
        bare.push_back(ended / 1e6);
    };
    auto askPipeline = [&] {
        clock.start();
        auto running = pipeline.executeWithMetadata(r);
        benchmark::DoNotOptimize(QCoro::waitFor(std::move(running)).documents.size());
        asked.push_back(clock.nsecsElapsed() / 1e6);
    };
    for (auto _ : state) {
        if (bare.size() % 2 == 0) {
            askBare();
            askPipeline();
        } else {
            askPipeline();
            askBare();
        }
        rounds.push_back(asked.back() / bare.back());
    }
    state.counters["bare_ms"] = median(bare);
    state.counters["faiss_ms"] = median(faiss);
    state.counters["fts5_ms"] = median(fts5);
    state.counters["pipeline_ms"] = median(asked);
    state.counters["ratio"] = median(asked) / median(bare);
    state.counters["round_ratio"] = median(rounds);
    state.counters["rounds"] = double(rounds.size());
}
BENCHMARK(BM_PipelineBesideBare)->Apply(forBothQuestions);

/// Bare FAISS beside the pipeline's own any-word ranking written straight in SQL: the best 100 rows
/// holding any word of the question, by bm25, and their text. `same_rows` is 1 when they are the
/// rows, in the order, that the pipeline's full-text question gives.
void BM_BareFaissPlusAnyWordFts5(benchmark::State& state)
{
    BM25 fullText;
    auto db = sqlite::Database::open(brain().folder + u'/' + BM25::databaseFileName);
    if (!fullText.initialize(brain().folder) || !db) {
        state.SkipWithError("no full-text store");
        return;
    }
    const QString question = questions[0];
    const QString match = fts::contentAndContextOperatorQuery(
        fts::operatorTerms(fullText.replaceStopWords(question), 2), QStringLiteral(" OR "), true);
    const QString sql = QStringLiteral(
        "SELECT d.id, d.content, hit.r FROM (SELECT rowid AS hitRow, bm25(documents_fts) AS r FROM documents_fts "
        "WHERE documents_fts MATCH ? ORDER BY r, rowid LIMIT 100) AS hit JOIN documents d ON d.rowid = hit.hitRow "
        "ORDER BY hit.r, hit.hitRow");
    QStringList pipelineIds;
    for (const Document& hit : fullText.bm25AllThenAnyQuery(question, {}, 100)) {
        pipelineIds.append(hit.id);
    }
    const QStringList found = timeBare(state, question, [&] {
        QStringList ids;
        auto statement = db->prepare(sql);
        statement->bind(1, match);
        while (*statement->step()) {
            ids.append(statement->text(0));
            benchmark::DoNotOptimize(statement->text(1).size());
        }
        return ids;
    });
    state.counters["same_rows"] = found == pipelineIds ? 1 : 0;
}
BENCHMARK(BM_BareFaissPlusAnyWordFts5)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

/// The pipeline's own full-text question alone; `firstAsking`: with no word's row count, postings
/// or row lengths kept from an earlier question.
void askFullText(benchmark::State& state, bool firstAsking)
{
    BM25 fullText;
    if (!fullText.initialize(brain().folder)) {
        state.SkipWithError("no full-text store");
        return;
    }
    const QString question = questions[state.range(0)];
    qint64 hits = 0;
    for (auto _ : state) {
        if (firstAsking) {
            state.PauseTiming();
            BM25::forgetKnownWordCounts();
            state.ResumeTiming();
        }
        hits = fullText.bm25AllThenAnyQuery(question, {}, 100).size();
    }
    state.counters["hits"] = double(hits);
    // The postings kept for every question asked so far in this run, across brains.
    state.counters["postings_kb"] = double(BM25::keptPostingsBytes()) / 1024.0;
}

/// The chunks with every word, then the best of those with some of them, up to the pipeline's 100.
void BM_FullTextAllThenAny(benchmark::State& state)
{
    askFullText(state, false);
}
BENCHMARK(BM_FullTextAllThenAny)->Apply(forBothQuestions);

/// The same question's first asking: every word's row count and postings read from the index, and
/// every row's length.
void BM_FullTextFirstAsking(benchmark::State& state)
{
    askFullText(state, true);
}
BENCHMARK(BM_FullTextFirstAsking)->Apply(forBothQuestions);

/// How late a question's full-text part begins beside its vector search while the search keeps the
/// calling thread's core busy: here a loop that waits for it.
void BM_RunAlongsideSideStart(benchmark::State& state)
{
    for (auto _ : state) {
        std::atomic<bool> began { false };
        runAlongside([&began] { began = true; },
            [&began] {
                while (!began.load()) { }
            });
    }
}
BENCHMARK(BM_RunAlongsideSideStart)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

/// A worker's round trip as the question takes it: handed to the pool, done at once, awaited back
/// on this thread's event loop.
QCoro::Task<int> emptyOffload()
{
    auto working = offload([] { return 1; });
    co_return co_await std::move(working);
}

void BM_OffloadRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(emptyOffload()));
    }
}
BENCHMARK(BM_OffloadRoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

/// The same trip with nothing handed to the pool: what waiting on the event loop costs alone.
QCoro::Task<int> noOffload()
{
    co_return 1;
}

void BM_AwaitWithoutWorker(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCoro::waitFor(noOffload()));
    }
}
BENCHMARK(BM_AwaitWithoutWorker)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();

/// Asks the first question again and again, each time after `forget` (untimed).
template<typename Forget> void askAfresh(benchmark::State& state, Forget forget)
{
    RAGConfig config;
    config.verboseLogging = false;
    const std::shared_ptr<HybridRetrieval> searching = retrieval();
    RAGPipeline pipeline(config, services(searching));
    const RAGRunRequest r = request(questions[0]);
    for (auto _ : state) {
        state.PauseTiming();
        forget(pipeline, r, *searching);
        state.ResumeTiming();
        auto running = pipeline.executeWithMetadata(r);
        benchmark::DoNotOptimize(QCoro::waitFor(std::move(running)).documents.size());
    }
}

/// The first question after the brain's files changed: index and chunk store read from disk.
void BM_PipelineQuestionColdStores(benchmark::State& state)
{
    askAfresh(state, [](RAGPipeline&, const RAGRunRequest&, HybridRetrieval&) {
        ReadIndex::dropLoadedIndexes();
        // Touching the chunk store's file makes the cache read it again.
        const QString json = brain().folder + QStringLiteral("/index.json");
        QFile file(json);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        file.close();
    });
}
BENCHMARK(BM_PipelineQuestionColdStores)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

/// The question's first asking: no word's row count known from an earlier question.
void BM_PipelineQuestionFreshWordCounts(benchmark::State& state)
{
    askAfresh(state, [](RAGPipeline&, const RAGRunRequest&, HybridRetrieval& searching) {
        BM25::forgetKnownWordCounts();
        searching.keptRowIds().clear();
    });
}
BENCHMARK(BM_PipelineQuestionFreshWordCounts)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

/// The question's second and third askings after its words' row counts and postings were forgotten.
void BM_PipelineQuestionLaterAsking(benchmark::State& state)
{
    const auto earlier = int(state.range(0)) - 1;
    askAfresh(state, [earlier](RAGPipeline& pipeline, const RAGRunRequest& r, HybridRetrieval& searching) {
        BM25::forgetKnownWordCounts();
        searching.keptRowIds().clear();
        for (int i = 0; i < earlier; ++i) {
            auto running = pipeline.executeWithMetadata(r);
            benchmark::DoNotOptimize(QCoro::waitFor(std::move(running)).documents.size());
        }
    });
}
BENCHMARK(BM_PipelineQuestionLaterAsking)
    ->ArgName("asking")
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // As the program's composition sets it, for both sides.
    corvane::settleAllocatorPolicy();
    brain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
