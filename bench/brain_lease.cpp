// bench-deps: corvane_brain corvane_store corvane_integrations
// A 100,000-chunk brain (dimension 384) opened and saved the ways a user's actions do it:
// - one file added, as "add file" runs it: `indexBrain` takes the lock and opens the brain, indexes
//   the file, then saves the brain's three files and lets go;
// - one file removed through the brain controller, as the file list's "Delete" runs it: the
//   records leave in one save, then the brain is opened, its chunks taken out and saved;
// - a folder of 5,000 notes added through the brain controller, as "add folder" runs it;
// - that folder brought up to date by auto-sync after some notes came and went.
// The brain is read and written on workers; what the GUI thread feels is measured with a 1 ms
// timer on it: its longest stretch between two ticks is how long the window could not answer
// (on a loaded machine that includes waiting for a core), and the GUI thread's own processor time
// within that stretch is the work it did meanwhile.
#include "HeadlessIndexing.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/BrainViewModel.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/ParserLimits.h"
#include "index/document/DocumentManager.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/fulltext/BM25.h"
#include "index/vector/VectorIndex.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParseScheduler.h"
#include "integrations/autosync/AutoSyncService.h"
#include "integrations/autosync/FolderListing.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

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
#include <QCoro/QCoroTimer>

#include <atomic>
#include <ctime>
#include <random>

namespace {

using namespace corvane;

constexpr qsizetype chunkCount = 100000;
constexpr int dimension = 384;

/// The GUI thread's processor time so far, in milliseconds.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// A 1 ms timer on the GUI thread: the longest stretch between two ticks, and the most processor
/// time the thread spent within one stretch.
class GuiWatch
{
public:
    GuiWatch()
    {
        m_ticks.setInterval(1);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            const double cpu = threadCpuMs();
            longestGapMs = std::max(longestGapMs, double(m_sinceTick.nsecsElapsed()) / 1e6);
            longestCpuMs = std::max(longestCpuMs, cpu - m_cpuAtTick);
            m_sinceTick.restart();
            m_cpuAtTick = cpu;
        });
    }
    void start()
    {
        m_cpuAtTick = threadCpuMs();
        m_sinceTick.start();
        m_ticks.start();
    }
    void stop() { m_ticks.stop(); }

    double longestGapMs = 0;
    double longestCpuMs = 0;

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    double m_cpuAtTick = 0;
};

/// The same timer with nothing to do for `ms`: what the machine's load alone costs the GUI thread.
double idleGapMs(int ms)
{
    GuiWatch watch;
    QEventLoop idle;
    QTimer::singleShot(ms, &idle, &QEventLoop::quit);
    watch.start();
    idle.exec();
    return watch.longestGapMs;
}

/// Vectors of the brain's width, answered at once (so only the program's own work is measured) or
/// after a service's round trip of `latency`. Its first answer tells the pacer the service's limit
/// (3,000 requests a minute), as the program's OpenAI client passes on a reply's
/// "x-ratelimit-limit-requests"; untold, the pacer keeps its starting limit of 100 a minute, and
/// 5,000 one-chunk notes (500 requests) would spend four of their minutes waiting for it.
class InstantEmbedder : public Embedder
{
public:
    explicit InstantEmbedder(std::shared_ptr<EmbeddingRateLimiterManager> pacer, std::chrono::milliseconds latency = {})
        : m_pacer(std::move(pacer))
        , m_latency(latency)
    { }

    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference preference, int) override
    {
        if (!m_told.exchange(true)) {
            m_pacer->updateRateLimitFromHeaders(
                preference, { { QStringLiteral("x-ratelimit-limit-requests"), QStringLiteral("3000") } });
        }
        if (m_latency.count() > 0) {
            auto answering = QCoro::sleepFor(m_latency);
            co_await std::move(answering);
        }
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("m"), { std::nullopt, texts.size() } };
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QList<double> vector(dimension, double(i % 7) / 7.0);
            response.data.append({ QStringLiteral("embedding"), i, vector });
        }
        co_return response;
    }

private:
    std::shared_ptr<EmbeddingRateLimiterManager> m_pacer;
    std::chrono::milliseconds m_latency;
    std::atomic<bool> m_told { false };
};

/// The sessions of the brains folder, with the program's pacer that the embedder feeds.
std::shared_ptr<IndexingSessions> benchSessions(const QString& brains, std::chrono::milliseconds latency = {})
{
    auto pacer = std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options {});
    auto embedder = std::make_shared<InstantEmbedder>(pacer, latency);
    return std::make_shared<IndexingSessions>(
        brains, [embedder](const ModelPreference&) { return embedder; }, pacer);
}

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

/// The indexing services over the brains folder.
IndexingRunServices brainServices(const QString& brains, std::chrono::milliseconds latency = {})
{
    return bench::pipelineServices(benchSessions(brains, latency));
}

/// The indexing services over the brains folder, with the large brain already stamped.
IndexingRunServices largeBrainServices(const QString& brains, const ModelPreference& model)
{
    makeBrain(brains + QStringLiteral("/big_faiss_index_corvane"));
    auto sessions = benchSessions(brains);
    // The first opening stamps a brain written before stamps; every run then opens a stamped one.
    (void)sessions->needsRebuild(QStringLiteral("big"), model);
    auto scheduler = std::make_shared<ParseScheduler>();
    indexing::applyParserLimits(*scheduler, QThread::idealThreadCount());
    ParserServices parserServices;
    parserServices.scheduler = scheduler;
    IndexingRunServices services;
    services.hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
    services.parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
    return services;
}

void report(benchmark::State& state, const GuiWatch& watch, double runSeconds)
{
    state.counters["run_s"] = runSeconds / double(state.iterations());
    state.counters["gui_longest_busy_ms"] = watch.longestGapMs;
    state.counters["gui_longest_cpu_ms"] = watch.longestCpuMs;
    state.counters["gui_longest_idle_gap_ms"] = idleGapMs(int(runSeconds * 1000 / double(state.iterations())));
}

void AddOneFileToALargeBrain(benchmark::State& state)
{
    QTemporaryDir root;
    const QString brains = root.filePath(QStringLiteral("brains"));
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("bench-embedder") };
    IndexingRunServices services = largeBrainServices(brains, model);

    GuiWatch watch;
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

        QElapsedTimer clock;
        std::optional<Result<IndexingReport>> outcome;
        clock.start();
        watch.start();
        QCoro::waitFor(keepResult(indexBrain(services, request, graph, { leaf }), &outcome));
        watch.stop();
        runSeconds += double(clock.nsecsElapsed()) / 1e9;
        if (!outcome || !*outcome || (*outcome)->indexed != 1) {
            state.SkipWithError("the file was not indexed");
        }
    }
    report(state, watch, runSeconds);
}
BENCHMARK(AddOneFileToALargeBrain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void RemoveOneFileFromALargeBrain(benchmark::State& state)
{
    QTemporaryDir root;
    const QString brains = root.filePath(QStringLiteral("brains"));
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("bench-embedder") };
    auto services = std::make_shared<IndexingRunServices>(largeBrainServices(brains, model));
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), root.path() };
    ObjectStore chat { StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, root.path() };
    BrainViewModelServices controllerServices;
    controllerServices.store = &main;
    controllerServices.chatStore = &chat;
    controllerServices.brainsDirectory = brains;
    controllerServices.embeddingModel = model;
    controllerServices.indexing = services;
    BrainViewModel controller(controllerServices);
    controller.addNewBrain();
    BrainItemNew record = *controller.selectedBrain.get();
    record.name = QStringLiteral("big");
    record.safeName = QStringLiteral("big");
    if (!controller.saveBrain(record).ok()) {
        state.SkipWithError("the brain could not be saved");
        return;
    }
    // The brain's records: one folder holding the files whose chunks the brain has, all indexed.
    BrainFileHub::LocalEntry folder { QStringLiteral("/notes"), std::nullopt, false, {} };
    for (qsizetype i = 0; i < chunkCount / 20; ++i) {
        folder.children.append({ QStringLiteral("/notes/file%1.txt").arg(i), std::nullopt, true, {} });
    }
    BrainFileGraph graph;
    const QUuid top = BrainFileHub::addLocalRows(graph, folder, {});
    QList<QUuid> files = *graph.children(top);
    for (const QUuid& key : std::as_const(files)) {
        graph.edit(key).isLoaded = brainfile::indexed;
    }
    StoreContext& context = main.viewContext();
    const QUuid brain = controller.selectedBrain.get()->objectId;
    if (!graph.commit(context, { top }).ok()) {
        state.SkipWithError("the records could not be written");
        return;
    }
    context.setRelated(relationships::brainFiles, brain, QList<QUuid> { top });
    if (!context.save().ok()) {
        state.SkipWithError("the records could not be saved");
        return;
    }

    GuiWatch watch;
    double runSeconds = 0;
    for (auto _ : state) {
        const QUuid doomed = files.takeFirst();
        QElapsedTimer clock;
        clock.start();
        watch.start();
        const Result<void> removed = controller.removals().removeFileRows({ doomed });
        QEventLoop done;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &done, [&] {
            if (!controller.removals().isDeletingFiles.get()) {
                done.quit();
            }
        });
        poll.start(1);
        done.exec();
        watch.stop();
        runSeconds += double(clock.nsecsElapsed()) / 1e9;
        if (!removed || !controller.bannerMessage.get().isEmpty()) {
            state.SkipWithError("the file was not removed");
        }
    }
    report(state, watch, runSeconds);
}
BENCHMARK(RemoveOneFileFromALargeBrain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// A folder of 5,000 notes chosen in the brain window, as "add folder" runs it through the brain
/// controller: the folder is walked, the brain's rows read, every file checked on disk, parsed and
/// embedded, the brain saved and the rows written. The first iteration indexes every note; the
/// later ones find them all unchanged (the rows, the disk checks and the hashes only). Argument:
/// the embedding service's round trip in milliseconds (0: it answers at once).
void IndexAFolderOf5000NotesFromTheBrainWindow(benchmark::State& state)
{
    const std::chrono::milliseconds latency(state.range(0));
    QTemporaryDir root;
    const QString brains = root.filePath(QStringLiteral("brains"));
    const QString folder = root.filePath(QStringLiteral("notes"));
    QDir().mkpath(folder);
    for (int i = 0; i < 5000; ++i) {
        QFile note(QStringLiteral("%1/note%2.txt").arg(folder).arg(i));
        (void)note.open(QIODevice::WriteOnly);
        note.write(QStringLiteral("Note %1 about the roadmap, the search project and its access code %2.\n")
                       .arg(i)
                       .arg(i * 7919 % 100000)
                       .toUtf8());
    }
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("bench-embedder") };
    auto services = std::make_shared<IndexingRunServices>(brainServices(brains, latency));
    // Where the first run's wall time goes: the wall time of each step of the run.
    auto firstTimings = std::make_shared<IndexingTimings>();
    services->timings = firstTimings;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), root.path() };
    ObjectStore chat { StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, root.path() };
    BrainViewModelServices controllerServices;
    controllerServices.store = &main;
    controllerServices.chatStore = &chat;
    controllerServices.brainsDirectory = brains;
    controllerServices.embeddingModel = model;
    controllerServices.indexing = services;
    BrainViewModel controller(controllerServices);
    controller.addNewBrain();
    BrainItemNew record = *controller.selectedBrain.get();
    record.name = QStringLiteral("notes");
    record.safeName = QStringLiteral("notes");
    if (!controller.saveBrain(record).ok()) {
        state.SkipWithError("the brain could not be saved");
        return;
    }

    GuiWatch first;
    GuiWatch again;
    double runSeconds = 0;
    double firstRunSeconds = 0;
    int iteration = 0;
    for (auto _ : state) {
        GuiWatch& watch = iteration == 0 ? first : again;
        QElapsedTimer clock;
        clock.start();
        watch.start();
        const IndexingStartOutcome outcome = QCoro::waitFor(controller.startIndexing({ folder }));
        watch.stop();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        runSeconds += seconds;
        if (iteration++ == 0) {
            firstRunSeconds = seconds;
            services->timings = std::make_shared<IndexingTimings>();
        }
        const std::optional<IndexingReport>& last = controller.lastReport.get();
        if (outcome.kind != IndexingStartOutcome::Kind::Started || !last || last->indexed + last->skipped < 5000) {
            state.SkipWithError("the folder was not indexed");
        }
    }
    state.counters["run_s"] = runSeconds / double(state.iterations());
    state.counters["first_run_s"] = firstRunSeconds;
    const auto seconds = [&firstTimings](IndexingPhase phase) {
        return std::chrono::duration<double>(firstTimings->busy(phase)).count();
    };
    state.counters["first_collect_s"] = seconds(IndexingPhase::Collect);
    state.counters["first_parse_s"] = seconds(IndexingPhase::Parse);
    state.counters["first_embed_s"] = seconds(IndexingPhase::Index);
    state.counters["first_record_s"] = seconds(IndexingPhase::Record);
    state.counters["first_save_s"] = seconds(IndexingPhase::Save);
    state.counters["first_gui_longest_busy_ms"] = first.longestGapMs;
    state.counters["first_gui_longest_cpu_ms"] = first.longestCpuMs;
    state.counters["again_gui_longest_busy_ms"] = again.longestGapMs;
    state.counters["again_gui_longest_cpu_ms"] = again.longestCpuMs;
    state.counters["gui_longest_idle_gap_ms"] = idleGapMs(1000);
}
BENCHMARK(IndexAFolderOf5000NotesFromTheBrainWindow)
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

QCoro::Task<void> keepSyncReport(QCoro::Task<AutoSyncReport> task, std::optional<AutoSyncReport>* out)
{
    out->emplace(co_await std::move(task));
}

/// A brain that follows a folder of 5,000 notes (indexed once through the brain window), brought up
/// to date by auto-sync's "Sync Now" after 25 notes were added and 25 deleted: the brain's rows
/// read, the folder listed, the changes saved, the new notes indexed and the gone ones taken out,
/// the rows written again.
void AutoSyncAFolderOf5000Notes(benchmark::State& state)
{
    QTemporaryDir root;
    const QString brains = root.filePath(QStringLiteral("brains"));
    const QString folder = root.filePath(QStringLiteral("notes"));
    QDir().mkpath(folder);
    const auto writeNote = [&folder](int i) {
        QFile note(QStringLiteral("%1/note%2.txt").arg(folder).arg(i));
        (void)note.open(QIODevice::WriteOnly);
        note.write(QStringLiteral("Note %1 about the roadmap and the search project.\n").arg(i).toUtf8());
    };
    for (int i = 0; i < 5000; ++i) {
        writeNote(i);
    }
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("bench-embedder") };
    auto services = std::make_shared<IndexingRunServices>(brainServices(brains));
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), root.path() };
    ObjectStore chat { StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, root.path() };
    BrainViewModelServices controllerServices;
    controllerServices.store = &main;
    controllerServices.chatStore = &chat;
    controllerServices.brainsDirectory = brains;
    controllerServices.embeddingModel = model;
    controllerServices.indexing = services;
    BrainViewModel controller(controllerServices);
    controller.addNewBrain();
    BrainItemNew record = *controller.selectedBrain.get();
    record.name = QStringLiteral("notes");
    record.safeName = QStringLiteral("notes");
    record.autoSync = true;
    if (!controller.saveBrain(record).ok()) {
        state.SkipWithError("the brain could not be saved");
        return;
    }
    const IndexingStartOutcome indexed = QCoro::waitFor(controller.startIndexing({ folder }));
    const std::optional<IndexingReport>& first = controller.lastReport.get();
    if (indexed.kind != IndexingStartOutcome::Kind::Started || !first || first->indexed < 5000) {
        state.SkipWithError("the folder was not indexed");
        return;
    }
    AutoSyncService sync({ &main, services, std::make_shared<DiskFolderListing>(nullptr), std::chrono::minutes(2) });
    const QUuid brain = controller.selectedBrain.get()->objectId;

    GuiWatch watch;
    double runSeconds = 0;
    int next = 5000;
    int oldest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 25; ++i) {
            writeNote(next++);
            (void)QFile::remove(QStringLiteral("%1/note%2.txt").arg(folder).arg(oldest++));
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        std::optional<AutoSyncReport> synced;
        clock.start();
        watch.start();
        QCoro::waitFor(keepSyncReport(sync.syncFolders(brain), &synced));
        watch.stop();
        runSeconds += double(clock.nsecsElapsed()) / 1e9;
        if (!synced || synced->synced != QList<QUuid> { brain } || synced->changes.added != 25
            || synced->changes.markedGone != 25) {
            state.SkipWithError("the folder was not brought up to date");
        }
    }
    report(state, watch, runSeconds);
}
BENCHMARK(AutoSyncAFolderOf5000Notes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
