// bench-deps: corvane_brain
// One file added to a 100,000-chunk brain (dimension 384) the way a user's "add file" runs it:
// `indexBrain` takes the lock and opens the brain, indexes the file, then saves the brain's three
// files and lets go. The brain is read and written on workers; what the GUI thread feels is
// measured with a 1 ms timer on it: its longest stretch between two ticks is how long the window
// could not answer.
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/ParserLimits.h"
#include "index/document/DocumentManager.h"
#include "index/fulltext/BM25.h"
#include "index/vector/VectorIndex.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParseScheduler.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <random>

namespace {

using namespace corvane;

constexpr qsizetype chunkCount = 100000;
constexpr int dimension = 384;

/// Vectors of the brain's width, answered at once, so only the program's own work is measured.
class InstantEmbedder : public Embedder
{
public:
    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference, int) override
    {
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("m"), { std::nullopt, texts.size() } };
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QList<double> vector(dimension, double(i % 7) / 7.0);
            response.data.append({ QStringLiteral("embedding"), i, vector });
        }
        co_return response;
    }
};

/// A brain folder of `chunkCount` chunks of about 500 characters, as indexing leaves it.
void makeBrain(const QString& folder)
{
    QDir().mkpath(folder);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    DocumentList chunks;
    chunks.reserve(chunkCount);
    std::vector<QList<float>> vectors;
    vectors.reserve(size_t(chunkCount));
    const QString filler = QStringLiteral("retrieval of the brain index paragraph writing chunk ").repeated(9);
    for (qsizetype i = 0; i < chunkCount; ++i) {
        Document chunk;
        chunk.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        chunk.content.page_content = QStringLiteral("Note %1: ").arg(i) + filler;
        chunk.content.metadata.source = QStringLiteral("/notes/file%1.txt").arg(i / 20);
        chunk.position = i % 20;
        chunk.md5 = chunkMd5(chunk.content.page_content);
        chunks.append(std::move(chunk));
        QList<float> vector(dimension);
        for (float& v : vector) {
            v = uniform(rng);
        }
        vectors.push_back(std::move(vector));
    }
    DocumentManager store(folder + QStringLiteral("/index.json"));
    store.addDocuments(chunks);
    (void)store.save();
    auto writer = *WriteVectorWrapper::open(folder + QStringLiteral("/index.faiss"), dimension);
    (void)writer->addVectors(vectors);
    (void)writer->writeIndexToFile();
    BM25 fullText;
    (void)fullText.initialize(folder);
    for (qsizetype s = 0; s < chunkCount; s += 1000) {
        (void)fullText.insertDocuments(chunks.mid(s, 1000));
    }
}

QCoro::Task<void> keepResult(QCoro::Task<Result<IndexingReport>> task, std::optional<Result<IndexingReport>>* out)
{
    out->emplace(co_await std::move(task));
}

void AddOneFileToALargeBrain(benchmark::State& state)
{
    QTemporaryDir root;
    const QString brains = root.filePath(QStringLiteral("brains"));
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("bench-embedder") };
    makeBrain(brains + QStringLiteral("/big_faiss_index_corvane"));
    auto embedder = std::make_shared<InstantEmbedder>();
    auto sessions = std::make_shared<IndexingSessions>(brains, [embedder](const ModelPreference&) { return embedder; });
    // The first opening stamps a brain written before stamps; every run then opens a stamped one.
    (void)sessions->needsRebuild(QStringLiteral("big"), model);
    auto scheduler = std::make_shared<ParseScheduler>();
    indexing::applyParserLimits(*scheduler, QThread::idealThreadCount());
    ParserServices parserServices;
    parserServices.scheduler = scheduler;
    IndexingRunServices services;
    services.hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
    services.parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));

    double longestGap = 0;
    double runSeconds = 0;
    int run = 0;
    for (auto _ : state) {
        const QString note = root.filePath(QStringLiteral("note%1.txt").arg(run++));
        QFile file(note);
        (void)file.open(QIODevice::WriteOnly);
        file.write("A new note about the quarterly roadmap and the search project.\n");
        file.close();
        auto graph = std::make_shared<BrainFileGraph>();
        auto entry = BrainFileHub::getAllLocalFiles(note, {});
        const QUuid leaf = BrainFileHub::addLocalRows(*graph, **entry, {});
        IndexingRequest request { QStringLiteral("big"), QStringLiteral("big"), model };

        QElapsedTimer sinceTick;
        QElapsedTimer clock;
        double gap = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        std::optional<Result<IndexingReport>> report;
        clock.start();
        sinceTick.start();
        ticks.start();
        QCoro::waitFor(keepResult(indexBrain(services, request, graph, { leaf }), &report));
        ticks.stop();
        runSeconds += double(clock.nsecsElapsed()) / 1e9;
        longestGap = std::max(longestGap, gap);
        if (!report || !*report || (*report)->indexed != 1) {
            state.SkipWithError("the file was not indexed");
        }
    }
    // The same timer with nothing to do: what the machine's load alone costs the GUI thread.
    {
        QElapsedTimer sinceTick;
        double idleGap = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            idleGap = std::max(idleGap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QEventLoop idle;
        QTimer::singleShot(int(runSeconds * 1000 / double(state.iterations())), &idle, &QEventLoop::quit);
        sinceTick.start();
        ticks.start();
        idle.exec();
        state.counters["gui_longest_idle_gap_ms"] = idleGap;
    }
    state.counters["run_s"] = runSeconds / double(state.iterations());
    state.counters["gui_longest_busy_ms"] = longestGap;
}
BENCHMARK(AddOneFileToALargeBrain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
