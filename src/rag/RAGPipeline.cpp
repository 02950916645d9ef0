/*
 * Carries one question through analysis, one search per resulting query, deduplication, ranking,
 * the boost for a named file, segment extraction and the final cut. runPipeline does this as a
 * coroutine on its own copies of configuration, services and request, and tells the progress
 * delegate about the steps through ProgressReport. When there is a single query and its ranking
 * needs no service, StepsAfterSearch does the middle steps inside the search, and runPipeline only
 * reads its results and reports them. Both routes have to apply the same steps in the same order,
 * so a change to one belongs in the other too. Failures and cancellations inside the run are
 * reported to the delegate and then rethrown.
 */
#include "rag/RAGPipeline.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "index/segments/RelevantSegmentExtractor.h"
#include "rag/QueryTypes.h"
#include "rag/ReRankService.h"
#include "rag/ResultRefinement.h"
#include "rag/RetrievalQueryAnalyzer.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <concepts>

namespace corvane {

namespace {

/// A model that answers on this computer: waiting for it is no wait for a service.
bool onThisComputer(const ModelPreference& model)
{
    return modelPreference::isOfflineAI(model) || modelPreference::isCorvaneOffline(model);
}

} // namespace

ModelPreference analysisModelFor(const ModelPreference& chatModelPref, bool highlyConfidential)
{
    // The confidentiality flag matters only past this check. Any other choice comes back
    // unchanged; here the provider is kept and only the model name is replaced by one of the two
    // below.
    if (!modelPreference::isCorvane(chatModelPref)) {
        return chatModelPref;
    }
    return ModelPreference { chatModelPref.provider,
        highlyConfidential ? QStringLiteral("qwen/qwen3-next-80b-a3b-instruct")
                           : QStringLiteral("google/gemini-2.5-flash-lite") };
}

RAGPipeline::RAGPipeline(RAGConfig config, RAGPipelineServices services)
    : m_config(std::move(config))
    , m_services(std::move(services))
{ }

namespace {

/// The run's link to the progress panel. Whatever ends the run (its last step, a cancellation, a
/// bound running out), the panel hears that it ended, exactly once.
class ProgressReport
{
public:
    explicit ProgressReport(std::shared_ptr<RAGProgressDelegate> delegate)
        : m_delegate(std::move(delegate))
    { }
    // A copy would have an m_ended of its own, and its destructor would tell the panel about a
    // second end.
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;
    ~ProgressReport()
    {
        // Reached without complete() or fail() when an exception leaves the run outside its try
        // block, for example while the offline model is loading.
        if (m_delegate && !m_ended) {
            m_delegate->ragPipelineDidFail(QStringLiteral("The search stopped before it was complete."));
        }
    }

    void start(const QString& brain) const
    {
        if (m_delegate) {
            m_delegate->ragPipelineDidStart(brain);
        }
    }
    void started(RAGStepType step) const
    {
        if (m_delegate) {
            m_delegate->ragPipelineStepStarted(step);
        }
    }
    void completed(RAGStepType step, std::optional<RAGStepDetails> details = std::nullopt) const
    {
        if (m_delegate) {
            m_delegate->ragPipelineStepCompleted(step, details);
        }
    }
    bool listening() const { return m_delegate != nullptr; }
    void waitsForService(bool waiting) const
    {
        if (m_delegate) {
            m_delegate->ragPipelineWaitsForService(waiting);
        }
    }
    /// With the details' making: the passages' previews are made only for a delegate to show.
    template<std::invocable Details> void completed(RAGStepType step, const Details& details) const
    {
        // The callable runs inside this call or not at all, so callers may capture their locals by
        // reference.
        if (m_delegate) {
            m_delegate->ragPipelineStepCompleted(step, details());
        }
    }
    void skipped(RAGStepType step, const QString& reason) const
    {
        if (m_delegate) {
            m_delegate->ragPipelineStepSkipped(step, reason);
        }
    }
    void complete()
    {
        // Keeps the destructor from reporting a failure after a run that ended well. Setting this
        // flag is also why complete() and fail() are not const while the step reports are.
        m_ended = true;
        if (m_delegate) {
            m_delegate->ragPipelineDidComplete();
        }
    }
    void fail(const QString& reason)
    {
        m_ended = true;
        if (m_delegate) {
            m_delegate->ragPipelineDidFail(reason);
        }
    }

private:
    std::shared_ptr<RAGProgressDelegate> m_delegate;
    bool m_ended = false;
};

/// The time a helper request of the run takes, told as a wait for the service while it lasts
/// (whatever ends it: an answer, a failure, a cancel); nothing for a model on this computer.
class ServiceWait
{
public:
    // With `asksService` false the pointer stays null, and neither the constructor nor the
    // destructor tells the panel anything. Call sites can therefore create the object
    // unconditionally and put the decision into the argument.
    ServiceWait(const ProgressReport& progress, bool asksService)
        : m_progress(asksService ? &progress : nullptr)
    {
        if (m_progress) {
            m_progress->waitsForService(true);
        }
    }
    // The true and the false are sent as a pair; a copy would send a second false, possibly while
    // the request is still running.
    ServiceWait(const ServiceWait&) = delete;
    ServiceWait& operator=(const ServiceWait&) = delete;
    ~ServiceWait()
    {
        if (m_progress) {
            m_progress->waitsForService(false);
        }
    }

private:
    // Borrowed, so the report must outlive the wait. In runPipeline it does, being declared before
    // any wait.
    const ProgressReport* m_progress;
};

QString failureReason(std::exception_ptr failure)
{
    // Asked first because a cancellation can itself be an AppException, as the one thrown after
    // applyRSE is; the branch below would then show its message instead of "Stopped".
    if (isCancellation(failure)) {
        return QStringLiteral("Stopped");
    }
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& e) {
        // Only an AppException brings a text meant to be shown. Any other exception falls through
        // to the general sentence.
        return e.error().message();
    } catch (...) { }
    return QStringLiteral("The search failed.");
}

/// The pipeline's detailed lines, written only while the configuration asks for them. Takes the
/// line's making, not the line: with logging off, as for most users, no question pays for formatting
/// numbers and joining texts nobody reads.
struct VerboseLog
{
    bool enabled = true;
    template<typename Line> void operator()(const Line& line) const
    {
        if (enabled) {
            print(QString(line()));
        }
    }
};

// Returns the milliseconds since the timer was last started and starts it again, so successive
// laps add up without overlap. Work done between two laps counts towards the later one.
qint64 lap(QElapsedTimer& timer)
{
    return timer.restart();
}

/// The ranking by the retrieval's scores alone: the first `topK`, best first, ties in their order.
DocumentList byExistingScores(DocumentList documents, int topK)
{
    // A strict comparison, as the sort requires. Equal scores count as neither better nor worse,
    // so 0.9, 0.7, 0.7 passes as sorted, and with a `topK` of 2 the first of the two 0.7 entries
    // is the one kept.
    const auto better = [](const Document& a, const Document& b) {
        return a.absoluteScore > b.absoluteScore;
    };
    // A list that comes ranked (the deduplicated search, as a rule) gives its first `topK` without a
    // copy of the rest.
    if (std::is_sorted(documents.cbegin(), documents.cend(), better)) {
        return documents.size() > topK ? documents.first(topK) : documents;
    }
    std::stable_sort(documents.begin(), documents.end(), better);
    if (documents.size() > topK) {
        documents.resize(topK);
    }
    return documents;
}

/// The boost for a file the question names; nothing when it names none.
std::optional<BoostOutcome> boostNamedFile(
    const DocumentList& ranked, const std::optional<QString>& reference, RankedBy rankedBy)
{
    // An empty name counts as none. The caller sees three cases: no value here, an outcome without
    // matching paths when the name fits no file, and an outcome with paths.
    if (!reference || reference->isEmpty()) {
        return std::nullopt;
    }
    return applyFileReferenceBoost(ranked, *reference, 0.5f, rankedBy);
}

/// Segments are built and ordered by the score the list was ranked by.
void scoreForSegments(DocumentList& ranked, RankedBy rankedBy)
{
    // Overwrites the retrieval's score with the one the ranking used. It has to come after the
    // boost, which is still told by `rankedBy` which score orders the list.
    for (Document& document : ranked) {
        document.absoluteScore = rankScore(document, rankedBy);
    }
}

/// The steps from deduplication to the segments for a search ranked by its scores alone, done on
/// the search's worker; each step's result is kept for the run's progress report.
struct StepsAfterSearch
{
    // Set as the very last act of run(). While it is false, because the search never called back
    // or a step threw, runPipeline ignores the other fields and does the steps itself.
    bool ran = false;
    DocumentList deduplicated;
    DocumentList ranked;
    RankedBy rankedBy = RankedBy::absoluteScore;
    std::optional<BoostOutcome> boosted;
    /// The boosted list scored for the segments, and the segments made of it (possibly none).
    DocumentList scored;
    DocumentList widened;
    RAGStageTimes times;

    // Mirrors the later stages of runPipeline and needs no service. `topK` is twice the target
    // count, `chunks` is the store the search has read, and `throughReranker` may be true only
    // when the reranker ranks by retrieval scores for the chat model, which the caller checks.
    void run(const DocumentList& found, const std::shared_ptr<const DocumentManager>& chunks, bool throughReranker,
        int topK, const std::optional<QString>& reference, const QStringList& filterFilePaths, qint64 allowedTokens)
    {
        QElapsedTimer clock;
        clock.start();
        deduplicated = deduplicateDocuments(found);
        times.deduplication = lap(clock);
        if (throughReranker) {
            // What the reranker answers when it asks no service.
            ranked = ReRankService::retrievalOrderInRerankRange(deduplicated, topK);
            rankedBy = RankedBy::relevanceScore;
        } else {
            ranked = byExistingScores(deduplicated, topK);
        }
        times.ranking = lap(clock);
        boosted = boostNamedFile(ranked, reference, rankedBy);
        // A separate list, because the next step rewrites its scores. `ranked` keeps the scores
        // from the ranking, and the reranking card's previews are made from it.
        scored = boosted ? boosted->documents : ranked;
        if (!scored.isEmpty()) {
            scoreForSegments(scored, rankedBy);
            // Without a loaded store nothing is widened and `widened` stays empty. runPipeline
            // takes an empty list as a sign to go on with the scored hits.
            if (chunks->loadState() == DocumentManager::LoadState::Loaded) {
                RelevantSegmentExtractor extractor(chunks, allowedTokens);
                widened = extractor.extractRelevantSegments(scored, 0.6f, filterFilePaths);
            }
        }
        times.segments = lap(clock);
        ran = true;
    }
};

// The parameters are values on purpose: the coroutine resumes after the calling expression has
// ended, when references to the caller's objects could dangle. Local references such as `chat`
// point into these copies, which live as long as the coroutine's frame.
QCoro::Task<RAGResult> runPipeline(
    RAGConfig config, RAGPipelineServices services, RAGRunRequest request, CancelToken token)
{
    QElapsedTimer total;
    total.start();
    // Restarted by each lap, while `total` runs through. It starts before the offline model is
    // awaited, so that wait is counted in times.analysis.
    QElapsedTimer stage;
    stage.start();
    RAGResult result;
    ProgressReport progress(request.progressDelegate);
    const VerboseLog verboseLog { config.verboseLogging };
    verboseLog([&]() -> QString {
        return QStringLiteral("🚀 RAG Pipeline starting (") + QString::number(request.question.size())
            + QStringLiteral(" characters)");
    });
    verboseLog([&]() -> QString { return QStringLiteral("   Config: ") + config.description(); });

    const ModelPreference& chat = request.chatModelPref;
    // Looks at the chat model, whereas `offline` further down looks at the brain's model; the two
    // may differ. Without a loader callback the run goes straight on.
    if ((modelPreference::isOfflineAI(chat) || modelPreference::isCorvaneOffline(chat))
        && services.ensureOfflineModelLoaded) {
        print(QStringLiteral("⏳ Waiting for offline model '") + chat.model + QStringLiteral("' to load..."));
        auto loading = services.ensureOfflineModelLoaded(chat.model);
        const bool loaded = co_await std::move(loading);
        // A model that fails to load is no error to the caller: the run ends as complete with no
        // documents and no search made.
        if (!loaded) {
            print("❌ Offline model failed to load - returning empty results");
            progress.complete();
            co_return result;
        }
        print("✅ Offline model loaded, continuing pipeline");
    }

    try {
        progress.start(request.uniqueName);
        const ModelPreference& brainModel = request.modelPreference;
        const bool offline = modelPreference::isOfflineAI(brainModel) || modelPreference::isCorvaneOffline(brainModel);
        bool expansion = config.enableQueryExpansion;
        bool reranking = config.enableReranking;
        bool segments = config.enableRSE;
        // Comes before the offline check, so a brain that searches by words alone keeps reranking
        // off, which the other branch would turn on.
        if (modelPreference::isBM25Only(brainModel)) {
            expansion = reranking = segments = false;
            print("📄 BM25-only brain - skipping query expansion, reranking, and RSE");
        } else if (offline) {
            // Overrides the configuration in both directions: a run with fast() still reranks for
            // an offline brain, and one with the defaults still extracts no segments. `expansion`
            // is left as configured.
            reranking = true;
            segments = false;
            print("📴 Offline model - enabling classification and LLM reranking");
        }

        // ---- analysis ----
        progress.started(RAGStepType::queryClassification);
        RetrievalQueryAnalyzer::AnalysisResult analysis
            = RetrievalQueryAnalyzer::AnalysisResult::defaultResult(request.question);
        // These two numbers hold only when smart chunking is off. Otherwise the analyzer's result
        // replaces the whole object, counts included.
        analysis.targetChunks = 10;
        analysis.candidateChunks = 50;
        if (!config.enableSmartChunking) {
            progress.completed(RAGStepType::queryClassification,
                RAGStepDetails::queryClassification(QStringLiteral("General query"), 10));
            progress.skipped(RAGStepType::queryExpansion, QStringLiteral("Disabled"));
        } else {
            const QString systemPrompt = expansion
                ? QStringLiteral(
                    "You are a query analysis assistant that classifies queries and generates search expansions.")
                : QStringLiteral("You are a query analysis assistant that classifies queries.");
            // Stays null when there is no provider factory or when making one fails. Neither ends
            // the run: the analyzer is handed the null pointer, and no wait for a service is
            // shown.
            std::shared_ptr<BaseAIProvider> provider;
            if (services.providers) {
                // A missing callback counts as not confidential.
                const bool confidential = services.highlyConfidential && services.highlyConfidential();
                auto making = services.providers(analysisModelFor(chat, confidential), systemPrompt, 0.5);
                Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
                if (made) {
                    provider = *made;
                    // The question leaves with placeholders when the brain's redaction policy is on.
                    provider->setRedactionBrainId(request.brainId && !request.brainId->isNull()
                            ? request.brainId->toString(QUuid::WithoutBraces)
                            : request.uniqueName);
                    provider->setSkipRedaction(false);
                    if (request.redactionContextId) {
                        // In the conversation's scope: its people keep the numbers the answer
                        // request gives them, instead of being numbered afresh for each search.
                        provider->setRedactionContextId(request.redactionContextId);
                    }
                } else {
                    print(QStringLiteral("Query analysis has no provider: ") + made.error().describe());
                }
            }
            // False in one case only: an offline brain with expansion off. A brain that is not
            // offline still has its question classified when expansion is off.
            const bool enabled = expansion || !offline;
            RetrievalQueryAnalyzer analyzer(provider, enabled, services.modelLimit);
            // Without expansion the analyzer is asked for 0 variants and gets no earlier
            // questions.
            const int expansions = expansion ? int(config.queryExpansionVariations) : 0;
            auto analysing = analyzer.analyze(request.question, request.brainDescription, request.brainName, expansions,
                expansion ? request.recentUserQuestions : QStringList(), token);
            {
                // The inner block ends this wait as soon as the answer is there or the request
                // throws, before the results are logged and reported.
                const ServiceWait waiting(progress, provider && enabled && !onThisComputer(chat));
                analysis = co_await std::move(analysing);
            }
            // Holds the search to the question itself, whatever list the analyzer returned. This
            // also makes the query count 1, one of the conditions for the follow-up on the
            // search's worker.
            if (!expansion) {
                analysis.expandedQueries = QStringList { request.question };
            }
            verboseLog([&]() -> QString {
                return QStringLiteral("🎯 Query analyzed: type=") + analyzedQueryType::displayName(analysis.queryType)
                    + QStringLiteral(", confidence=") + QString::number(analysis.confidence);
            });
            verboseLog([&]() -> QString {
                return QStringLiteral("   Target chunks: ") + QString::number(analysis.targetChunks)
                    + QStringLiteral(", Candidates: ") + QString::number(analysis.candidateChunks);
            });
            progress.completed(RAGStepType::queryClassification,
                RAGStepDetails::queryClassification(
                    analyzedQueryType::displayName(analysis.queryType), analysis.targetChunks));
            // The question takes the first place in the list, so only a second entry is a real
            // expansion. With three queries the card shows the last two, by mid(1).
            if (expansion && analysis.expandedQueries.size() >= 2) {
                progress.completed(RAGStepType::queryExpansion,
                    RAGStepDetails::queryExpansion(request.question, analysis.expandedQueries.mid(1)));
            } else if (expansion) {
                progress.skipped(RAGStepType::queryExpansion, QStringLiteral("No expansions needed"));
            } else {
                progress.skipped(RAGStepType::queryExpansion,
                    offline ? QStringLiteral("Offline mode") : QStringLiteral("Expansion disabled"));
            }
        }
        result.queryType = analysis.queryType;
        result.searchQueries = analysis.expandedQueries;
        result.times.analysis = lap(stage);

        // ---- one search per query, one after another ----
        const int doubleTarget = 2 * analysis.targetChunks;
        const bool throughReranker = reranking && services.reranker;
        const qsizetype queryCount = analysis.expandedQueries.size();
        // A single search ranked by its scores alone needs no service between it and the segments:
        // the steps up to them run on the search's own worker, with the chunk store it read, so the
        // question goes to a worker and back once.
        std::shared_ptr<StepsAfterSearch> followUp;
        // With two or more queries the hits must be merged before they can be ranked, which no
        // single search can do. The order of the tests matters as well: the reranker is
        // dereferenced only once `throughReranker` has shown that it exists.
        if (segments && queryCount == 1 && (!throughReranker || services.reranker->ranksByRetrievalScore(chat))) {
            followUp = std::make_shared<StepsAfterSearch>();
        }
        progress.started(RAGStepType::hybridSearch);
        DocumentList candidates;
        for (qsizetype i = 0; i < queryCount; ++i) {
            verboseLog([&]() -> QString {
                return QStringLiteral("🔍 Searching (") + QString::number(i + 1) + u'/' + QString::number(queryCount)
                    + u')';
            });
            // Built afresh for each query, because the request is moved into the search below.
            RetrievalRequest search;
            search.folder = request.indexFolder;
            search.brainName = request.uniqueName;
            search.brainId = request.brainId;
            search.question = analysis.expandedQueries[i];
            search.modelPreference = brainModel;
            search.chatModelPref = chat;
            search.top_k = analysis.candidateChunks;
            search.filterFilePaths = request.filterFilePaths;
            // Ranking waits until the hits of all queries have been merged and deduplicated.
            search.reRank = false;
            search.useBM25 = config.enableBM25;
            search.distanceThreshold = config.defaultDistanceThreshold;
            search.allowedTokens = 0;
            search.queryType = analysis.queryType;
            search.skipEntityDetection = request.skipEntityDetection;
            search.redactionContextId = request.redactionContextId;
            search.meaningSearchFailed = request.meaningSearchFailed;
            // The segment stage below merges hits once, after ranking.
            search.extractSegments = false;
            if (followUp) {
                // Everything is captured by value, and the shared pointer keeps the steps' storage
                // alive, so a worker that outlasts this run (after a cancellation or an expired
                // bound) does not write into a destroyed frame.
                search.afterSearch
                    = [followUp, throughReranker, doubleTarget, reference = analysis.referencedFileName,
                          filter = request.filterFilePaths, budget = request.allowedTokens](
                          const DocumentList& found, const std::shared_ptr<const DocumentManager>& chunks) {
                          followUp->run(found, chunks, throughReranker, doubleTarget, reference, filter, budget);
                      };
            }
            auto searching = services.search->searchWithQuery(std::move(search), token);
            // The bound applies to each search on its own, so three queries may take up to three
            // times searchLimit. A search that throws ends the run, and the hits gathered before
            // it are dropped.
            auto bounded = guarded(std::move(searching), services.searchLimit, token);
            candidates += co_await std::move(bounded);
        }
        // Filled by the search's worker, which ended before its search returned.
        const bool followedUp = followUp && followUp->ran;
        verboseLog([&]() -> QString {
            return QStringLiteral("📦 Total documents from all queries: ") + QString::number(candidates.size());
        });
        progress.completed(RAGStepType::hybridSearch, [&] {
            return RAGStepDetails::hybridSearch(int(candidates.size()), int(queryCount), previewsOf(candidates, 10));
        });
        result.times.search = lap(stage);
        // The steps on the worker ran within the search's lap. Taking them out keeps them from
        // being counted twice: a lap of 900 ms with steps of 20, 10 and 70 ms leaves 800 ms for
        // the search.
        if (followedUp) {
            result.times.search -= followUp->times.deduplication + followUp->times.ranking + followUp->times.segments;
        }

        // ---- deduplication ----
        progress.started(RAGStepType::deduplication);
        const DocumentList deduplicated = followedUp ? followUp->deduplicated : deduplicateDocuments(candidates);
        verboseLog([&]() -> QString {
            return QStringLiteral("📦 After deduplication: ") + QString::number(deduplicated.size())
                + QStringLiteral(" chunks");
        });
        progress.completed(RAGStepType::deduplication,
            RAGStepDetails::deduplication(int(candidates.size()), int(deduplicated.size())));
        result.times.deduplication = followedUp ? followUp->times.deduplication : lap(stage);

        // ---- ranking ----
        DocumentList ranked;
        RankedBy rankedBy = RankedBy::absoluteScore;
        if (throughReranker) {
            print("Reranking in rag pipeline");
            progress.started(RAGStepType::reranking);
            // Taken before the ranking so that the card can show both orders, and left empty when
            // nobody listens.
            const QList<RAGDocumentPreview> before
                = progress.listening() ? previewsOf(deduplicated, 5) : QList<RAGDocumentPreview>();
            if (followedUp) {
                ranked = followUp->ranked;
                rankedBy = followUp->rankedBy;
                progress.completed(RAGStepType::reranking,
                    [&] { return RAGStepDetails::reranking(before, previewsOf(ranked, 5), ReRankService::modelName); });
            } else {
                RerankQuery query;
                query.request.query = request.question;
                query.request.chunks = deduplicated;
                query.request.modelPreference = brainModel;
                query.request.chatModelPref = chat;
                query.request.brainDescription = request.brainDescription;
                query.request.brainName = request.uniqueName;
                query.request.topK = doubleTarget;
                query.request.redactionContextId = request.redactionContextId;
                query.queryType = analysis.queryType;
                // Only reranking is allowed to fail without ending the run, since the retrieval's
                // own order can stand in for it.
                try {
                    auto ranking = services.reranker->rerankWithOutcome(std::move(query), token);
                    // Lies five seconds beyond modelLimit, so a reranker that keeps to modelLimit
                    // itself can still hand over its fallback: a limit of 30 seconds gives 35
                    // here.
                    auto bounded = guarded(std::move(ranking), services.modelLimit + std::chrono::seconds(5), token);
                    // An optional, so that reset() can end the wait as soon as the answer arrives.
                    // If the await throws, unwinding ends it before the handler below runs.
                    std::optional<ServiceWait> waiting(std::in_place, progress, !offline && !onThisComputer(chat));
                    RerankOutcome outcome = co_await std::move(bounded);
                    waiting.reset();
                    ranked = std::move(outcome.documents);
                    // The list keeps the order of the score it was ranked by, so a later boost cannot undo it.
                    rankedBy
                        = outcome.path == RerankPath::fellBack ? RankedBy::absoluteScore : RankedBy::relevanceScore;
                    progress.completed(RAGStepType::reranking, [&] {
                        return RAGStepDetails::reranking(before, previewsOf(ranked, 5), ReRankService::modelName);
                    });
                } catch (const AppException& e) {
                    // A cancellation must not turn into a fallback, or a stopped run would go on
                    // to the segments. It goes to the outer handler, as does anything that is not
                    // an AppException.
                    if (isRagError(e.error(), RagError::Cancelled)) {
                        throw;
                    }
                    print(QStringLiteral("⚠️ Reranking failed: ") + e.error().describe()
                        + QStringLiteral(". Using original ranking."));
                    // The whole deduplicated list in its own order, not shortened to
                    // `doubleTarget`. `rankedBy` still has its first value, absoluteScore, which
                    // is what the boost and the segments then go by.
                    ranked = deduplicated;
                    progress.completed(RAGStepType::reranking);
                }
            }
            verboseLog([&]() -> QString {
                return QStringLiteral("✨ Reranked: ") + QString::number(deduplicated.size()) + QStringLiteral(" → ")
                    + QString::number(ranked.size()) + QStringLiteral(" chunks");
            });
        } else {
            print("Sort by existing scores");
            ranked = followedUp ? followUp->ranked : byExistingScores(deduplicated, doubleTarget);
            progress.skipped(RAGStepType::reranking,
                offline ? QStringLiteral("Offline mode") : QStringLiteral("Not beneficial for query type"));
        }
        result.times.ranking = followedUp ? followUp->times.ranking : lap(stage);

        // ---- file reference, target count ----
        const std::optional<BoostOutcome> boosted
            = followedUp ? followUp->boosted : boostNamedFile(ranked, analysis.referencedFileName, rankedBy);
        // Only a name that matched a file changes the list here; a boost without matching paths is
        // merely logged.
        if (boosted && !boosted->matchingPaths.isEmpty()) {
            ranked = boosted->documents;
            verboseLog([&]() -> QString {
                return QStringLiteral("📎 File reference matched ") + QString::number(boosted->matchingPaths.size())
                    + QStringLiteral(" file(s)");
            });
        } else if (boosted) {
            verboseLog([&]() -> QString { return QStringLiteral("📎 File reference did not match any files"); });
        }
        const int target = effectiveTargetCount(analysis.targetChunks, request.filterFilePaths.size(),
            analysis.queryType, analysis.isSingleDocumentQuery || (boosted && boosted->isSingleMatch));

        print(QStringLiteral("effectiveTargetCount"), target);

        // ---- segments, then the final cut ----
        if (segments && !ranked.isEmpty()) {
            print("RSE running");
            progress.started(RAGStepType::rse);
            DocumentList widened;
            if (followedUp) {
                // This list already has the scores that scoreForSegments would set in the other
                // branch, so both branches leave `ranked` in the same state.
                ranked = followUp->scored;
                widened = followUp->widened;
            } else {
                scoreForSegments(ranked, rankedBy);
                auto widening = services.search->applyRSE(
                    request.indexFolder, ranked, request.filterFilePaths, request.allowedTokens);
                widened = co_await std::move(widening);
                // applyRSE takes no token, so a cancellation during it shows only here. Without
                // this check a stopped run would still finish and report success.
                if (token.isCancelled()) {
                    throw AppException(ragError(RagError::Cancelled));
                }
            }
            verboseLog([&]() -> QString {
                return QStringLiteral("📄 RSE processed: ") + QString::number(ranked.size()) + QStringLiteral(" → ")
                    + QString::number(widened.size()) + QStringLiteral(" chunks");
            });
            // An empty result means that nothing could be widened, not that nothing was found: 20
            // ranked hits stay 20 hits for the final cut.
            if (!widened.isEmpty()) {
                ranked = std::move(widened);
            }
            // The card counts what the answer is given: the final cut's passages, not the widened
            // list it is cut from.
            result.documents = finalSelection(ranked, target, request.filterFilePaths);
            progress.completed(RAGStepType::rse, RAGStepDetails::finalSelection(int(result.documents.size())));
        } else {
            progress.skipped(RAGStepType::rse, offline ? QStringLiteral("Offline mode") : QStringLiteral("Disabled"));
            // The same cut as after the segments, so `target` and the file filter apply whether or
            // not extraction ran.
            result.documents = finalSelection(ranked, target, request.filterFilePaths);
        }
        result.times.segments = followedUp ? followUp->times.segments : lap(stage);

        // Read before the completion is reported and logged, so neither counts; the wait for an
        // offline model at the start does. The division gives seconds: 1250 ms becomes 1.25.
        result.times.total = total.elapsed();
        const double seconds = result.times.total / 1000.0;
        verboseLog([&]() -> QString {
            return QStringLiteral("✅ RAG Pipeline complete: ") + QString::number(result.documents.size())
                + QStringLiteral(" chunks in ") + QString::number(seconds, 'f', 2) + u's';
        });
        progress.complete();
        // Counts and kinds only: the question never goes into an event.
        trackLog(QStringLiteral("RAG.Pipeline.Complete"),
            { { QStringLiteral("queryType"), analyzedQueryType::rawValue(result.queryType) },
                { QStringLiteral("inputQueryLength"), qint64(request.question.size()) },
                { QStringLiteral("expandedQueries"), qint64(queryCount) },
                { QStringLiteral("totalCandidates"), qint64(candidates.size()) },
                { QStringLiteral("dedupedCount"), qint64(deduplicated.size()) },
                { QStringLiteral("finalCount"), qint64(result.documents.size()) },
                { QStringLiteral("duration"), seconds }, { QStringLiteral("usedReranking"), reranking },
                { QStringLiteral("usedExpansion"), expansion } });
    } catch (...) {
        // Cancellations pass through here too and are reported as "Stopped". The rethrow hands the
        // caller the original exception, and the report's destructor then stays silent because
        // fail() has marked the end.
        progress.fail(failureReason(std::current_exception()));
        throw;
    }
    co_return result;
}

} // namespace

// Not a coroutine itself: it hands the copies to runPipeline and returns that task. A QCoro::Task
// starts at once, so the run has already reached its first suspension when this returns.
QCoro::Task<RAGResult> RAGPipeline::executeWithMetadata(RAGRunRequest request, CancelToken token)
{
    // Copies: the run must not depend on this object staying alive.
    return runPipeline(m_config, m_services, std::move(request), std::move(token));
}

} // namespace corvane
