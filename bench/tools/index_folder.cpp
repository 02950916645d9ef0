// bench-deps: corvane_brain corvane_store
// index_folder FOLDER BRAIN_DIR --embeddings-url URL [--model M] [--provider P] [--key KEY] [--batch-size N]
// Indexes a folder into a brain (named after the folder) kept in BRAIN_DIR, the folder `ask_brain`
// asks, through the program's pipeline (the brain-file
// records in the object store, change detection, the document parsers, the embeddings client, the
// vector index, the chunk store and the full-text store) against an OpenAI-compatible embeddings
// server at URL ("<URL>/v1/embeddings"). Prints files indexed, failed, skipped and removed, the
// brain's chunks, time, peak memory and where the time went. Running it again indexes only what
// changed in the folder since.
#include "../ProcessUsage.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/ParserLimits.h"
#include "brain/indexing/StoredBrainIndexing.h"
#include "brain/indexing/WebPageChecks.h"
#include "foundation/HttpClient.h"
#include "foundation/Tasks.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/vector/ClientEmbedder.h"
#include "ingest/ParseScheduler.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace corvane;
using bench::cpuSeconds;
using bench::peakKiB;

namespace {

/// The embeddings client, timing how long the run waits for the service.
class TimedEmbedder : public Embedder
{
public:
    TimedEmbedder(std::shared_ptr<Embedder> inner, std::shared_ptr<std::vector<IndexingTimings::Interval>> waits)
        : m_inner(std::move(inner))
        , m_waits(std::move(waits))
    { }
    QCoro::Task<Result<EmbeddingResponse>> embedBatch(
        QStringList texts, ModelPreference preference, int dimension) override
    {
        const auto start = IndexingTimings::Clock::now();
        auto asking = m_inner->embedBatch(std::move(texts), std::move(preference), dimension);
        Result<EmbeddingResponse> answer = co_await std::move(asking);
        m_waits->emplace_back(start, IndexingTimings::Clock::now());
        co_return answer;
    }

private:
    std::shared_ptr<Embedder> m_inner;
    std::shared_ptr<std::vector<IndexingTimings::Interval>> m_waits;
};

struct Options
{
    QString folder;
    QString brainDir;
    QString url;
    QString model = QStringLiteral("text-embedding-3-small");
    QString provider = QStringLiteral("OpenAI");
    QString key = qEnvironmentVariable("OPENAI_API_KEY", QStringLiteral("not-needed"));
    /// Files handed to the triage at a time; the brain controller's batch when not given.
    int batchSize = IndexingRequest().batchSize;
};

std::optional<Options> parseArguments(const QStringList& arguments)
{
    Options options;
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == u"--embeddings-url" && hasValue) {
            options.url = arguments[++i];
        } else if (argument == u"--model" && hasValue) {
            options.model = arguments[++i];
        } else if (argument == u"--provider" && hasValue) {
            options.provider = arguments[++i];
        } else if (argument == u"--key" && hasValue) {
            options.key = arguments[++i];
        } else if (argument == u"--batch-size" && hasValue) {
            options.batchSize = std::max(1, arguments[++i].toInt());
        } else if (argument.startsWith(u"--")) {
            return std::nullopt;
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() != 2 || options.url.isEmpty()) {
        return std::nullopt;
    }
    options.folder = QFileInfo(positional[0]).absoluteFilePath();
    options.brainDir = QFileInfo(positional[1]).absoluteFilePath();
    while (options.url.endsWith(u'/')) {
        options.url.chop(1);
    }
    return options;
}

double seconds(std::chrono::nanoseconds duration)
{
    return std::chrono::duration<double>(duration).count();
}

qint64 folderBytes(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        bytes += QFileInfo(it.next()).size();
    }
    return bytes;
}

QCoro::Task<int> run(Options options)
{
    QElapsedTimer clock;
    clock.start();
    QDir().mkpath(options.brainDir + QStringLiteral("/brains"));
    ObjectStore store(mainStoreDefinition(), mainStoreProfile(), options.brainDir);
    if (!store.isLoaded()) {
        std::fprintf(stderr, "index_folder: the brain's store could not be opened\n");
        co_return 1;
    }
    StoreContext& context = store.viewContext();
    const QString brainName = QFileInfo(options.folder).fileName();
    FetchRequest byName;
    byName.predicate = Predicate::equals(QStringLiteral("name"), brainName);
    auto found = context.fetch<BrainItemNew>(byName);
    if (!found) {
        std::fprintf(stderr, "index_folder: %s\n", qPrintable(found.error().describe()));
        co_return 1;
    }
    BrainItemNew brain;
    if (found->isEmpty()) {
        brain.name = brainName;
        brain.brainId = QUuid::createUuid();
        context.insert(brain);
    } else {
        brain = found->first();
    }
    if (found->isEmpty()) {
        // The brain's record exists before its first run, as the brain controller's brains do.
        if (Result<void> saved = context.save(); !saved) {
            std::fprintf(stderr, "index_folder: %s\n", qPrintable(saved.error().describe()));
            co_return 1;
        }
    }
    const QString folder = options.folder;
    PrepareRoots prepare = [folder](BrainFileGraph& graph, QList<QUuid> roots) -> QList<QUuid> {
        if (!roots.isEmpty()) {
            // Files added to the folder since the last run join it; the run finds the changed and the gone.
            return BrainFileHub::checkTheFoldersSync(graph, roots, std::nullopt, {});
        }
        auto entry = BrainFileHub::getAllLocalFiles(folder, {});
        if (!entry || !entry->has_value()) {
            return {};
        }
        BrainFileHub::LocalRowOptions rowOptions;
        rowOptions.isAutoSync = true;
        return { BrainFileHub::addLocalRows(graph, **entry, rowOptions) };
    };

    const ModelPreference preference { options.provider, options.model };
    auto http = std::make_shared<HttpClient>();
    // Paced as the program paces: the service's rate-limit headers set the pace.
    auto pacer = std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options {});
    EmbeddingEndpoints endpoints;
    endpoints.rateLimitFeed = [pacer](const ModelPreference& fed, QMap<QString, QString> headers, bool local) {
        pacer->updateRateLimitFromHeaders(fed, headers, local);
    };
    endpoints.openAIBase = QUrl(options.url);
    endpoints.customRoot = options.url;
    endpoints.offlineRoot = options.url;
    const SecretString key(options.key);
    endpoints.providerKey = [key](AIProviderEnum) {
        return key;
    };
    auto waits = std::make_shared<std::vector<IndexingTimings::Interval>>();
    auto embedder = std::make_shared<TimedEmbedder>(
        std::make_shared<ClientEmbedder>(std::make_shared<OpenAIAPI>(http, preference, endpoints)), waits);
    auto sessions = std::make_shared<IndexingSessions>(
        options.brainDir + QStringLiteral("/brains"), [embedder](const ModelPreference&) { return embedder; }, pacer);

    auto scheduler = std::make_shared<ParseScheduler>();
    indexing::applyParserLimits(*scheduler, QThread::idealThreadCount());
    ParserServices parserServices;
    parserServices.scheduler = scheduler;
    IndexingRunServices services;
    services.hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
    auto dispatch = std::make_shared<ParserDispatch>(parserServices);
    services.parsers = std::make_shared<ParserCaller>(dispatch);
    indexing::connectWebParsers(services, dispatch);
    services.timings = std::make_shared<IndexingTimings>();

    IndexingRequest request { brain.brainId.value_or(brain.objectId).toString(QUuid::WithoutBraces), brainName,
        preference };
    request.batchSize = options.batchSize;
    auto indexing = indexStoredBrain(services, request, &store, brain, prepare);
    Result<IndexingReport> report = co_await std::move(indexing);
    if (!report) {
        std::fprintf(stderr, "index_folder: %s\n", qPrintable(report.error().describe()));
        co_return 1;
    }
    const double total = double(clock.nsecsElapsed()) / 1e9;
    const IndexingTimings& t = *services.timings;
    // The index step is the embeddings pass (paced requests and the service's answers) with the
    // in-memory additions; writing is what reaches the disk (the save of the brain's three files,
    // removals).
    const double service = seconds(IndexingTimings::unionOf(*waits));
    const double embeddings = seconds(t.busy(IndexingPhase::Index));
    const double writing = seconds(t.busy(IndexingPhase::Save)) + seconds(t.busy(IndexingPhase::Remove));
    const double parsing = seconds(t.busy(IndexingPhase::Parse));
    const double examining = seconds(t.busy(IndexingPhase::Collect)) + seconds(t.busy(IndexingPhase::Record));
    const double mb = double(folderBytes(options.folder)) / 1e6;
    const int files = report->indexed + report->failed + report->skipped + report->removed;
    std::printf("files_indexed=%d files_failed=%d files_skipped=%d files_removed=%d chunks=%lld\n", report->indexed,
        report->failed, report->skipped, report->removed, qlonglong(report->chunks));
    std::printf("time_s=%.3f cpu_s=%.3f peak_rss_kib=%ld cores=%d folder_mb=%.2f files_per_s=%.1f mb_per_s=%.2f\n",
        total, cpuSeconds(), peakKiB(), QThread::idealThreadCount(), mb, total > 0 ? files / total : 0.0,
        total > 0 ? mb / total : 0.0);
    std::printf(
        "busy_s: parsing=%.3f embeddings=%.3f (service answering %.3f) writing=%.3f examining_and_hashing=%.3f\n",
        parsing, embeddings, service, writing, examining);
    std::printf("share_of_time: parsing=%.0f%% embeddings=%.0f%% writing=%.0f%% (steps overlap)\n",
        100 * parsing / total, 100 * embeddings / total, 100 * writing / total);
    co_return 0;
}

QCoro::Task<void> runAndQuit(Options options, int* exitCode)
{
    auto running = run(std::move(options));
    *exitCode = co_await std::move(running);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parseArguments(app.arguments());
    if (!options) {
        std::fprintf(stderr,
            "usage: index_folder FOLDER BRAIN_DIR --embeddings-url URL [--model M] [--provider P] [--key KEY] "
            "[--batch-size N]\n");
        return 2;
    }
    int exitCode = 1;
    QTimer::singleShot(0, &app, [&] { detach(runAndQuit(*options, &exitCode), QStringLiteral("index_folder")); });
    app.exec();
    return exitCode;
}
