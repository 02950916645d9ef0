// bench-deps: corvane_index faiss
// Splitting, vector index and brain-folder figures: text splitting throughput, appending vectors,
// top-10 search against a bare FAISS search of the same data, and saving/opening a large brain.
#include "index/document/DocumentManager.h"
#include "index/fulltext/BM25.h"
#include "index/split/TextSplitter.h"
#include "index/vector/VectorIndex.h"
#include "index/vector/VectorStore.h"

#include <benchmark/benchmark.h>

#include <faiss/IndexFlat.h>
#include <faiss/index_io.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

namespace {

QString makeText(qsizetype bytes)
{
    static const QStringList words { QStringLiteral("brain"), QStringLiteral("index"), QStringLiteral("vector"),
        QStringLiteral("chunk"), QStringLiteral("the"), QStringLiteral("of"), QStringLiteral("retrieval"),
        QStringLiteral("embedding"), QStringLiteral("paragraph"), QStringLiteral("writing") };
    QString text;
    text.reserve(bytes + 64);
    std::mt19937 rng(7);
    int inSentence = 0;
    int inParagraph = 0;
    while (text.size() < bytes) {
        text += words[rng() % words.size()];
        if (++inSentence == 14) {
            text += QStringLiteral(".\n");
            inSentence = 0;
            if (++inParagraph == 6) {
                text += u'\n';
                inParagraph = 0;
            }
        } else {
            text += u' ';
        }
    }
    return text;
}

std::vector<float> randomVectors(qsizetype count, int dimension)
{
    std::vector<float> values(size_t(count) * size_t(dimension));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (float& v : values) {
        v = uniform(rng);
    }
    return values;
}

std::vector<QList<float>> asLists(const std::vector<float>& flat, int dimension)
{
    std::vector<QList<float>> lists;
    lists.reserve(flat.size() / size_t(dimension));
    for (size_t start = 0; start < flat.size(); start += size_t(dimension)) {
        lists.emplace_back(flat.begin() + qsizetype(start), flat.begin() + qsizetype(start) + dimension);
    }
    return lists;
}

void BM_SplitText(benchmark::State& state)
{
    const qsizetype bytes = state.range(0) * 1024 * 1024;
    const QString text = makeText(bytes);
    corvane::RecursiveCharacterTextSplitter splitter(500, 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(splitter.split_text(text));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_SplitText)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

void BM_AddVectors(benchmark::State& state)
{
    const int dimension = int(state.range(0));
    const qsizetype count = 100000;
    const auto vectors = asLists(randomVectors(count, dimension), dimension);
    QTemporaryDir dir;
    for (auto _ : state) {
        auto writer = *corvane::WriteVectorWrapper::open(dir.filePath(QStringLiteral("index.faiss")), dimension);
        benchmark::DoNotOptimize(writer->addVectors(vectors).ok());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}
BENCHMARK(BM_AddVectors)->Arg(384)->Arg(1536)->Unit(benchmark::kMillisecond)->Iterations(3);

/// Our top-10 search answers from "index.faiss" as it is on disk; the bare call searches an index
/// already in memory. Their ratio is our overhead, with and without the loaded index kept.
struct SearchFixture
{
    explicit SearchFixture(int dimension)
        : dimension(dimension)
        , data(randomVectors(100000, dimension))
        , bare(dimension)
    {
        bare.add(100000, data.data());
        auto writer = *corvane::WriteVectorWrapper::open(dir.filePath(QStringLiteral("index.faiss")), dimension);
        (void)writer->addVectors(asLists(data, dimension));
        (void)writer->writeIndexToFile();
        query = QList<float>(data.begin() + 5 * dimension, data.begin() + 6 * dimension);
    }
    int dimension;
    std::vector<float> data;
    faiss::IndexFlatL2 bare;
    QTemporaryDir dir;
    QList<float> query;
};

/// Questions after the first: the loaded index is kept while the file is unchanged.
void BM_SearchTop10Ours(benchmark::State& state)
{
    SearchFixture fixture(int(state.range(0)));
    const QString path = fixture.dir.filePath(QStringLiteral("index.faiss"));
    benchmark::DoNotOptimize(corvane::ReadIndex::searchIndex(path, fixture.query, 10));
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::ReadIndex::searchIndex(path, fixture.query, 10));
    }
}
BENCHMARK(BM_SearchTop10Ours)->Arg(384)->Arg(1536)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

/// Every question reads the file: a first question, or an index larger than the cache budget.
void BM_SearchTop10OursUncached(benchmark::State& state)
{
    SearchFixture fixture(int(state.range(0)));
    const QString path = fixture.dir.filePath(QStringLiteral("index.faiss"));
    for (auto _ : state) {
        state.PauseTiming();
        corvane::ReadIndex::dropLoadedIndexes();
        state.ResumeTiming();
        benchmark::DoNotOptimize(corvane::ReadIndex::searchIndex(path, fixture.query, 10));
    }
}
BENCHMARK(BM_SearchTop10OursUncached)->Arg(384)->Arg(1536)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SearchTop10Bare(benchmark::State& state)
{
    SearchFixture fixture(int(state.range(0)));
    std::vector<faiss::Index::idx_t> labels(10);
    std::vector<float> distances(10);
    for (auto _ : state) {
        fixture.bare.search(1, fixture.query.constData(), 10, distances.data(), labels.data());
        benchmark::DoNotOptimize(labels.data());
    }
}
BENCHMARK(BM_SearchTop10Bare)->Arg(384)->Arg(1536)->Unit(benchmark::kMillisecond)->Iterations(5);

/// One question over a million rows: FAISS's flat search of one query runs on one core, ours splits
/// the rows over every core. Both answer from the same vectors in memory.
struct MillionRows
{
    static constexpr qint64 rows = 1000000;
    static constexpr int dimension = 384;
    faiss::IndexFlatL2 index { dimension };
    std::vector<float> query;

    MillionRows()
    {
        const std::vector<float> data = randomVectors(rows, dimension);
        index.add(rows, data.data());
        query.assign(data.begin() + 7 * dimension, data.begin() + 8 * dimension);
        query[0] += 0.25f;
    }

    static MillionRows& instance()
    {
        static MillionRows shared;
        return shared;
    }
};

void BM_MillionRowsTop10Bare(benchmark::State& state)
{
    MillionRows& data = MillionRows::instance();
    std::vector<faiss::Index::idx_t> labels(10);
    std::vector<float> distances(10);
    for (auto _ : state) {
        data.index.search(1, data.query.data(), 10, distances.data(), labels.data());
        benchmark::DoNotOptimize(labels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * MillionRows::rows * MillionRows::dimension * 4);
}
BENCHMARK(BM_MillionRowsTop10Bare)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_MillionRowsTop10Ours(benchmark::State& state)
{
    MillionRows& data = MillionRows::instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::searchFlatL2(
            data.index.get_xb(), MillionRows::rows, MillionRows::dimension, data.query.data(), 10));
    }
    state.counters["cores"] = double(std::thread::hardware_concurrency());
    state.SetBytesProcessed(int64_t(state.iterations()) * MillionRows::rows * MillionRows::dimension * 4);
}
BENCHMARK(BM_MillionRowsTop10Ours)->Unit(benchmark::kMillisecond)->Iterations(30)->UseRealTime();

/// A brain of `rows` × 384 vectors (1M: 1.54 GB, beyond the default cache budget) asked twice
/// through the program's search: the first question reads "index.faiss", the questions after it
/// must answer from the index kept in memory. `search_ms` is the same search over the same vectors
/// already in memory; a later question's time (the benchmark's own) should stay within twice it.
void BM_LargeBrainSecondQuestion(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    constexpr int dimension = 384;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.faiss"));
    std::vector<float> data = randomVectors(rows, dimension);
    {
        auto writer = *corvane::WriteVectorWrapper::open(path, dimension);
        constexpr qint64 block = 50000;
        for (qint64 start = 0; start < rows; start += block) {
            const qint64 end = std::min(rows, start + block);
            const std::vector<float> part(data.begin() + start * dimension, data.begin() + end * dimension);
            (void)writer->addVectors(asLists(part, dimension));
        }
        (void)writer->writeIndexToFile();
    }
    const QList<float> query(data.begin() + 7 * dimension, data.begin() + 8 * dimension);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i) {
        benchmark::DoNotOptimize(corvane::searchFlatL2(data.data(), rows, dimension, query.constData(), 10));
    }
    const double searchMs = double(clock.nsecsElapsed()) / 1e6 / 5;
    data = {};
    corvane::ReadIndex::dropLoadedIndexes();
    clock.start();
    benchmark::DoNotOptimize(corvane::ReadIndex::searchIndex(path, query, 10));
    const double firstMs = double(clock.nsecsElapsed()) / 1e6;
    const qint64 loads = corvane::ReadIndex::fileLoads();
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvane::ReadIndex::searchIndex(path, query, 10));
    }
    state.counters["first_question_ms"] = firstMs;
    state.counters["search_ms"] = searchMs;
    state.counters["file_reads_after_first"] = double(corvane::ReadIndex::fileLoads() - loads);
    state.counters["cores"] = double(std::thread::hardware_concurrency());
    corvane::ReadIndex::dropLoadedIndexes();
}
BENCHMARK(BM_LargeBrainSecondQuestion)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

/// The first question after opening a brain: reading "index.faiss" (from the page cache) and
/// searching it; bytes processed are the file's.
void BM_FirstQuestionLoad(benchmark::State& state)
{
    SearchFixture fixture(int(state.range(0)));
    const QString path = fixture.dir.filePath(QStringLiteral("index.faiss"));
    benchmark::DoNotOptimize(corvane::ReadIndex::searchIndex(path, fixture.query, 10));
    for (auto _ : state) {
        state.PauseTiming();
        corvane::ReadIndex::dropLoadedIndexes();
        state.ResumeTiming();
        benchmark::DoNotOptimize(corvane::ReadIndex::searchIndex(path, fixture.query, 10));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
}
BENCHMARK(BM_FirstQuestionLoad)->Arg(384)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

/// FAISS's own reader on the same file, as the first question loaded it before.
void BM_FirstQuestionLoadFaissReader(benchmark::State& state)
{
    SearchFixture fixture(int(state.range(0)));
    const QByteArray path = QFile::encodeName(fixture.dir.filePath(QStringLiteral("index.faiss")));
    for (auto _ : state) {
        std::unique_ptr<faiss::Index> loaded(faiss::read_index(path.constData()));
        benchmark::DoNotOptimize(loaded.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(QFile::decodeName(path)).size());
}
BENCHMARK(BM_FirstQuestionLoadFaissReader)->Arg(384)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

/// A brain's chunks: ~500 characters each, 50 to a source file.
corvane::DocumentList brainChunks(qsizetype count)
{
    const QString text = makeText(count * 500);
    corvane::DocumentList chunks;
    chunks.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        corvane::Document d;
        d.id = QStringLiteral("id-%1").arg(i);
        d.content.page_content = text.mid(i * 500, 500);
        d.content.metadata.source = QStringLiteral("/docs/file%1.txt").arg(i / 50);
        d.content.metadata.context = QString();
        d.md5 = corvane::chunkMd5(d.content.page_content);
        d.position = i % 50;
        chunks.append(std::move(d));
    }
    return chunks;
}

/// A line of /proc/self/status in MiB ("VmHWM": peak resident memory since the last reset,
/// "VmRSS": resident now).
double statusMiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    double kib = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith(field)) {
                kib = line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toDouble();
            }
        }
    }
    return kib / 1024.0;
}

/// Starts a new peak: the figure after the step is its peak above what the process held before.
double resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
    return statusMiB("VmRSS:");
}

/// A 100,000-chunk brain (dimension 384, ~500-character chunks): its full-text rows are written
/// first (as indexing writes them, not part of saving), then its two brain files "index.json" and
/// "index.faiss" are saved, then the brain is opened with the row-count check. Peaks are what
/// saving and opening add to the process's resident memory.
void BM_SaveAndOpenBrain(benchmark::State& state)
{
    const qsizetype count = 100000;
    const int dimension = 384;
    const corvane::DocumentList chunks = brainChunks(count);
    const auto vectors = asLists(randomVectors(count, dimension), dimension);
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("big_faiss_index_corvane"));
        QDir().mkpath(folder);
        double fullTextSeconds = 0;
        double saveSeconds = 0;
        double savePeak = 0;
        {
            corvane::DocumentManager store(folder + QStringLiteral("/index.json"));
            store.addDocuments(chunks);
            auto writer = *corvane::WriteVectorWrapper::open(folder + QStringLiteral("/index.faiss"), dimension);
            (void)writer->addVectors(vectors);
            const auto fullTextStart = std::chrono::steady_clock::now();
            corvane::BM25 fullText;
            (void)fullText.initialize(folder);
            for (qsizetype s = 0; s < count; s += 1000) {
                (void)fullText.insertDocuments(chunks.mid(s, 1000));
            }
            const auto saveStart = std::chrono::steady_clock::now();
            const double held = resetPeak();
            (void)writer->writeIndexToFile();
            (void)store.save();
            const auto saved = std::chrono::steady_clock::now();
            savePeak = statusMiB("VmHWM:") - held;
            fullTextSeconds = std::chrono::duration<double>(saveStart - fullTextStart).count();
            saveSeconds = std::chrono::duration<double>(saved - saveStart).count();
        }
        const double held = resetPeak();
        const auto openStart = std::chrono::steady_clock::now();
        corvane::VectorStore::Options options;
        options.preference = { QStringLiteral("OpenAI"), QStringLiteral("x") };
        options.existingDimension = dimension;
        auto opened = corvane::VectorStore::open(folder, options);
        benchmark::DoNotOptimize(opened->chunkCount());
        const auto done = std::chrono::steady_clock::now();
        state.counters["fulltext_s"] = fullTextSeconds;
        state.counters["save_s"] = saveSeconds;
        state.counters["open_s"] = std::chrono::duration<double>(done - openStart).count();
        state.counters["save_peak_MiB"] = savePeak;
        state.counters["open_peak_MiB"] = statusMiB("VmHWM:") - held;
        state.counters["aligned"] = opened->needsReindex() ? 0 : 1;
    }
}
/// Opening the same 100,000-chunk brain again and again (its files in the page cache).
void BM_OpenBrain(benchmark::State& state)
{
    const qsizetype count = 100000;
    const int dimension = 384;
    QTemporaryDir dir;
    const QString folder = dir.path();
    {
        const corvane::DocumentList chunks = brainChunks(count);
        corvane::DocumentManager store(folder + QStringLiteral("/index.json"));
        store.addDocuments(chunks);
        (void)store.save();
        auto writer = *corvane::WriteVectorWrapper::open(folder + QStringLiteral("/index.faiss"), dimension);
        (void)writer->addVectors(asLists(randomVectors(count, dimension), dimension));
        (void)writer->writeIndexToFile();
    }
    corvane::VectorStore::Options options;
    options.preference = { QStringLiteral("OpenAI"), QStringLiteral("x") };
    options.existingDimension = dimension;
    for (auto _ : state) {
        auto opened = corvane::VectorStore::open(folder, options);
        benchmark::DoNotOptimize(opened->chunkCount());
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenBrain)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();

BENCHMARK(BM_SaveAndOpenBrain)->Unit(benchmark::kSecond)->Iterations(1);

/// The saves an indexing run makes as it goes: a brain of 40,000 rows of 1,024 floats (160 MiB)
/// saved, then each iteration adds the rows of 100 more files (400 rows), writes the index beside
/// its file, digests it for the stamp and renames the copy into place, as a brain's save does.
/// `peak_MiB` is what one such save adds to the process's resident memory at its highest,
/// `held_MiB` what the writer holds after the last.
void BM_CheckpointSave(benchmark::State& state)
{
    constexpr qint64 rows = 40000;
    constexpr qint64 added = 400;
    constexpr int dimension = 1024;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.faiss"));
    const QString staged = path + QStringLiteral(".next");
    const double before = resetPeak();
    auto writer = *corvane::WriteVectorWrapper::open(path, dimension);
    for (qint64 start = 0; start < rows; start += 4000) {
        (void)writer->addVectors(asLists(randomVectors(4000, dimension), dimension));
    }
    (void)writer->writeIndexToFile();
    const auto more = asLists(randomVectors(added, dimension), dimension);
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        (void)writer->addVectors(more);
        const double held = resetPeak();
        state.ResumeTiming();
        const bool written = writer->writeIndexToFile(staged).ok();
        benchmark::DoNotOptimize(writer->contentDigest());
        if (!written || std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0) {
            state.SkipWithError("the index could not be saved");
            return;
        }
        state.PauseTiming();
        peak = std::max(peak, statusMiB("VmHWM:") - held);
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = peak;
    state.counters["held_MiB"] = statusMiB("VmRSS:") - before;
    state.counters["rows"] = double(writer->count());
}
BENCHMARK(BM_CheckpointSave)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
