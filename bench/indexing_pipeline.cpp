// bench-deps: corvane_brain
// Indexing a 1,000-file mixed folder (bench/tools/make_mixed_folder.py) through the pipeline: the
// parsing as the triage runs it (every group of a batch at once), and the whole run into a brain
// with an embeddings client that answers at once, so what is measured is the program's own work.
// The figure with a scripted embeddings server over HTTP comes from bench/tools/index_folder.
#include "ProcessUsage.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/FileTypeRules.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/ParserLimits.h"
#include "ingest/ParseScheduler.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <QCoro/QCoroTask>

namespace {

using namespace corvane;
using bench::cpuSeconds;
using bench::peakKiB;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QProcess script;
        script.start(QStringLiteral("python3"),
            { QStringLiteral(CORVANE_SOURCE_DIR "/bench/tools/make_mixed_folder.py"),
                dir.filePath(QStringLiteral("docs")), QStringLiteral("1000") });
        return script.waitForFinished(300000) && script.exitCode() == 0;
    }();
    if (!made) {
        std::fprintf(stderr, "could not make the mixed folder\n");
        std::abort();
    }
    return dir;
}

QStringList files(qint64* bytes)
{
    QStringList paths;
    *bytes = 0;
    QDirIterator it(folder().filePath(QStringLiteral("docs")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        paths.append(it.next());
        *bytes += it.fileInfo().size();
    }
    paths.sort();
    return paths;
}

/// Vectors derived from each text, answered at once.
class InstantEmbedder : public Embedder
{
public:
    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference, int) override
    {
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("m"), { std::nullopt, texts.size() } };
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QByteArray hash = QCryptographicHash::hash(texts[i].toUtf8(), QCryptographicHash::Md5);
            QList<double> vector;
            for (int d = 0; d < 384; ++d) {
                vector.append(double(quint8(hash[d % 16]) ^ quint8(d)) / 255.0);
            }
            response.data.append({ QStringLiteral("embedding"), i, vector });
        }
        co_return response;
    }
};

QCoro::Task<void> keepResult(QCoro::Task<Result<IndexingReport>> task, std::optional<Result<IndexingReport>>* out)
{
    out->emplace(co_await std::move(task));
}

std::shared_ptr<ParserDispatch> parsers()
{
    auto scheduler = std::make_shared<ParseScheduler>();
    indexing::applyParserLimits(*scheduler, QThread::idealThreadCount());
    ParserServices services;
    services.scheduler = scheduler;
    return std::make_shared<ParserDispatch>(services);
}

QCoro::Task<int> parseAll(std::shared_ptr<ParserCaller> caller, QStringList paths)
{
    QMap<indexing::UploadType, QStringList> groups;
    for (const QString& path : paths) {
        groups[indexing::getFileType(path)].append(path);
    }
    std::vector<QCoro::Task<ParserResult>> running;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        running.push_back(caller->process(it.value(), it.key()));
    }
    int parsed = 0;
    for (QCoro::Task<ParserResult>& task : running) {
        const ParserResult result = co_await std::move(task);
        for (const ParseOutcome& outcome : result.texts) {
            parsed += outcome.parsed() ? 1 : 0;
        }
    }
    co_return parsed;
}

/// Argument 0: the whole folder; 1: its PDFs only; 2: everything but its PDFs.
void ParseMixedFolder(benchmark::State& state)
{
    qint64 bytes = 0;
    QStringList paths = files(&bytes);
    if (state.range(0) != 0) {
        const bool pdfs = state.range(0) == 1;
        paths.removeIf([pdfs](const QString& path) { return path.endsWith(u".pdf") != pdfs; });
        bytes = 0;
        for (const QString& path : std::as_const(paths)) {
            bytes += QFileInfo(path).size();
        }
    }
    auto caller = std::make_shared<ParserCaller>(parsers());
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        const int parsed = QCoro::waitFor(parseAll(caller, paths));
        wall += double(clock.nsecsElapsed()) / 1e9;
        cpu += cpuSeconds() - cpuBefore;
        if (parsed != paths.size()) {
            state.SkipWithError("a file of the folder did not parse");
        }
    }
    state.counters["files_per_s"]
        = benchmark::Counter(double(paths.size()) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB_per_s"]
        = benchmark::Counter(double(bytes) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cores_busy"] = cpu / wall;
    state.counters["cores"] = QThread::idealThreadCount();
}
BENCHMARK(ParseMixedFolder)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void IndexMixedFolder(benchmark::State& state)
{
    qint64 bytes = 0;
    const QStringList paths = files(&bytes);
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("bench-embedder") };
    double cpu = 0;
    double wall = 0;
    std::shared_ptr<IndexingTimings> timings;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir brains;
        auto pacer = std::make_shared<EmbeddingRateLimiterManager>(
            EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() });
        pacer->updateRateLimitFromHeaders(
            model, { { QStringLiteral("x-ratelimit-limit-requests"), QStringLiteral("5000") } });
        auto embedder = std::make_shared<InstantEmbedder>();
        auto sessions = std::make_shared<IndexingSessions>(
            brains.path(), [embedder](const ModelPreference&) { return embedder; }, pacer);
        IndexingRunServices services;
        services.hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        services.parsers = std::make_shared<ParserCaller>(parsers());
        services.timings = timings = std::make_shared<IndexingTimings>();
        auto graph = std::make_shared<BrainFileGraph>();
        auto entry = BrainFileHub::getAllLocalFiles(folder().filePath(QStringLiteral("docs")), {});
        const QUuid root = BrainFileHub::addLocalRows(*graph, **entry, {});
        IndexingRequest request { QStringLiteral("bench"), QStringLiteral("bench"), model };
        request.batchSize = int(state.range(0));
        state.ResumeTiming();
        const double cpuBefore = cpuSeconds();
        QElapsedTimer clock;
        clock.start();
        std::optional<Result<IndexingReport>> report;
        QCoro::waitFor(keepResult(indexBrain(services, request, graph, { root }), &report));
        wall += double(clock.nsecsElapsed()) / 1e9;
        cpu += cpuSeconds() - cpuBefore;
        if (!report || !*report || (*report)->indexed != paths.size()) {
            state.SkipWithError("the folder was not indexed whole");
        }
    }
    state.counters["files_per_s"]
        = benchmark::Counter(double(paths.size()) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["MB_per_s"]
        = benchmark::Counter(double(bytes) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cores_busy"] = cpu / wall;
    const double last = std::chrono::duration<double>(timings->busy(IndexingPhase::Parse)).count();
    state.counters["parse_s_last"] = last;
    state.counters["index_s_last"] = std::chrono::duration<double>(timings->busy(IndexingPhase::Index)).count();
    state.counters["save_s_last"] = std::chrono::duration<double>(timings->busy(IndexingPhase::Save)).count();
    state.counters["peak_rss_MiB"] = double(peakKiB()) / 1024.0;
}
BENCHMARK(IndexMixedFolder)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
