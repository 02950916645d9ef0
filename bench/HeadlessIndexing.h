#pragma once

// A folder indexed into a brain by the program's pipeline without its window (the brain-file records
// in the object store, change detection, the document parsers, the embeddings client, the vector
// index, the chunk store and the full-text store), against an OpenAI-compatible embeddings server:
// what the window's run is weighed against.
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/ParserLimits.h"
#include "brain/indexing/StoredBrainIndexing.h"
#include "brain/indexing/WebPageChecks.h"
#include "foundation/HttpClient.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/vector/ClientEmbedder.h"
#include "ingest/ParseScheduler.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <QCoro/QCoroTask>

#include <cstdio>
#include <memory>
#include <vector>

namespace corvane::bench {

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

struct HeadlessIndexing
{
    QString folder;
    /// Where the brain (named after the folder) and its store are kept.
    QString brainDir;
    /// The embeddings server's root ("<url>/v1/embeddings").
    QString url;
    QString model = QStringLiteral("text-embedding-3-small");
    QString provider = QStringLiteral("OpenAI");
    QString key = QStringLiteral("not-needed");
    /// Files handed to the triage at a time; the brain controller's batch when not given.
    int batchSize = IndexingRequest().batchSize;
    /// What the embedding requests carry for the chunks' texts, and what is made ready as a session
    /// opens (the program's redaction); the texts as they are when not given.
    IndexingSessions::SentTexts sentTexts;
    IndexingSessions::PrepareSending prepareSending;
};

struct HeadlessRun
{
    IndexingReport report;
    std::shared_ptr<IndexingTimings> timings;
    /// When the run waited for the service.
    std::shared_ptr<std::vector<IndexingTimings::Interval>> waits;
};

/// An indexing run's services over `sessions`: the document parsers limited as the program limits
/// them, web pages read by the web parsers.
inline IndexingRunServices pipelineServices(std::shared_ptr<IndexingSessions> sessions)
{
    auto scheduler = std::make_shared<ParseScheduler>();
    indexing::applyParserLimits(*scheduler, QThread::idealThreadCount());
    ParserServices parserServices;
    parserServices.scheduler = scheduler;
    IndexingRunServices services;
    services.hub = std::make_shared<IndexingHub>(IndexingHubServices { std::move(sessions), nullptr, {} });
    auto dispatch = std::make_shared<ParserDispatch>(parserServices);
    services.parsers = std::make_shared<ParserCaller>(dispatch);
    indexing::connectWebParsers(services, dispatch);
    return services;
}

/// Indexes the folder, or what changed in it since the last run into the same brain.
inline QCoro::Task<Result<HeadlessRun>> indexFolderHeadless(HeadlessIndexing options)
{
    QDir().mkpath(options.brainDir + QStringLiteral("/brains"));
    ObjectStore store(mainStoreDefinition(), mainStoreProfile(), options.brainDir);
    if (!store.isLoaded()) {
        co_return AppError(QStringLiteral("bench"), 1, QStringLiteral("the brain's store could not be opened"));
    }
    StoreContext& context = store.viewContext();
    const QString brainName = QFileInfo(options.folder).fileName();
    FetchRequest byName;
    byName.predicate = Predicate::equals(QStringLiteral("name"), brainName);
    auto found = context.fetch<BrainItemNew>(byName);
    if (!found) {
        co_return found.error();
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
            co_return saved.error();
        }
    }
    const QString folder = options.folder;
    PrepareRoots prepare = [folder](BrainFileGraph& graph, QList<QUuid> roots) -> QList<QUuid> {
        if (!roots.isEmpty()) {
            // Files added to the folder since the last run join it; the run finds the changed and the gone.
            return BrainFileHub::checkTheFoldersSync(graph, roots, std::nullopt, {});
        }
        auto entry = BrainFileHub::getAllLocalFiles(folder, {});
        if (!entry) {
            std::fprintf(stderr, "%s\n", qPrintable(entry.error().message()));
            return {};
        }
        if (!entry->has_value()) {
            return {};
        }
        if (!(*entry)->skipped.isEmpty()) {
            // The sentence names the first few; every one follows, a line each.
            std::fprintf(stderr, "%s\n%s\n", qPrintable(BrainFileHub::describeSkipped((*entry)->skipped)),
                qPrintable(BrainFileHub::listSkipped((*entry)->skipped, { folder })));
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
    if (options.sentTexts) {
        sessions->setSentTexts(options.sentTexts, options.prepareSending);
    }

    IndexingRunServices services = pipelineServices(sessions);
    services.timings = std::make_shared<IndexingTimings>();

    IndexingRequest request { brain.brainId.value_or(brain.objectId).toString(QUuid::WithoutBraces), brainName,
        preference };
    request.batchSize = options.batchSize;
    auto indexing = indexStoredBrain(services, request, &store, brain, prepare);
    Result<IndexingReport> report = co_await std::move(indexing);
    if (!report) {
        co_return report.error();
    }
    co_return HeadlessRun { *report, services.timings, waits };
}

} // namespace corvane::bench
