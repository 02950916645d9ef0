/*
 * Turns a question about a brain into context text for a chat model: it checks that the brain can
 * be read, derives a token budget from the chat model's window, runs the retrieval pipeline and
 * joins the chunks into one string. The checks come first and return early, with an error or an
 * empty result. A failed pipeline run leads to one plain search, except after a cancel. Requests
 * work through their own shared pointer to the services, and two further entries return chunks or
 * passages without formatting them.
 */
#include "rag/BrainContext.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "index/fulltext/BM25.h"
#include "index/vector/VectorStore.h"
#include "store/BrainRecords.h"

#include <QFileInfo>

#include <cmath>

namespace corvane {

BrainContextService::BrainContextService(BrainContextServices services)
    : m_services(std::make_shared<const BrainContextServices>(std::move(services)))
{ }

qint64 BrainContextService::allowedTokensFor(int contextWindow)
{
    return std::min<qint64>(qint64(std::trunc(double(contextWindow) * 0.55)), maxAllowedTokens);
}

// The order of the chunks decides which of them get the budget first. Only doc.text() is charged;
// labels, titles and source lines come on top, so the finished string can cost more than the total
// kept here.
QString BrainContextService::formatDocsAsContext(
    const DocumentList& docs, qint64 allowedTokens, const TokenEstimator& estimator)
{
    print(QStringLiteral("allowedTokens in formatDocsAsContext"), allowedTokens);
    QString context;
    qint64 used = 0;
    int number = 0;
    for (const Document& doc : docs) {
        // Counted before the size check, so a skipped chunk leaves a gap. With a budget of 100 and
        // costs of 60, 50 and 30, the second would reach 110 and is skipped, the third brings the
        // total to 90, and the labels read 1 and 3.
        ++number;
        // The total must stay strictly below the budget: with 60 of 100 used, a chunk costing 40
        // is left out.
        const qint64 cost = estimator(doc.text());
        // A chunk that does not fit is left out without charging the budget, so one oversized
        // segment cannot crowd out every smaller chunk after it.
        if (used + cost >= allowedTokens) {
            print(QStringLiteral("AI engine corvane enhanced, tokens exceeded"), used + cost);
            continue;
        }
        used += cost;
        context += QStringLiteral("Context ") + QString::number(number) + u':';
        if (doc.content.metadata.context) {
            context += QStringLiteral("Title:") + *doc.content.metadata.context + u'\n';
        }
        context += doc.text();
        if (!doc.source().isEmpty()) {
            context += QStringLiteral("\n\nSource: ") + doc.source();
        }
        context += QStringLiteral("\n\n");
    }
    // Records only the case where chunks were found and none fitted; an empty search result is not
    // counted here.
    if (!docs.isEmpty() && context.isEmpty()) {
        trackLog(QStringLiteral("EmptyContextEnhanced"),
            { { QStringLiteral("docCount"), qint64(docs.size()) },
                { QStringLiteral("allowedTokens"), allowedTokens } });
    }
    return context;
}

std::optional<QString> BrainContextService::indexFolderOf(const BrainItemNew& brain, const QString& brainsDirectory)
{
    // Cleaned again: a record's safe name that somehow held a separator still names one folder
    // inside the brains folder.
    const QString safeName = removeSpecialCharsFromString(brain.safeName.value_or(QString()));
    // An empty brains directory would otherwise give a path directly under the file system root.
    if (safeName.isEmpty() || brainsDirectory.isEmpty()) {
        return std::nullopt;
    }
    return brainsDirectory + u'/' + brainIndexFolderName(safeName);
}

bool BrainContextService::hasIndexFiles(const QString& folder)
{
    return QFileInfo(folder + u'/' + VectorStore::indexFileName).isFile()
        || QFileInfo(folder + QStringLiteral("/docs.sqlite")).isFile();
}

RAGConfig BrainContextService::configFor(
    const ModelPreference& chatModel, const ModelPreference& brainModel, bool useBM25)
{
    RAGConfig config;
    // One match is enough to switch enableRSE off: an offline chat model, or a brain model that is
    // offline or custom. A custom chat model alone leaves it on.
    config.enableRSE = !(modelPreference::isCorvaneOffline(chatModel) || modelPreference::isOfflineAI(chatModel)
        || modelPreference::isOfflineAI(brainModel) || modelPreference::isCustomAI(brainModel));
    config.enableBM25 = useBM25;
    return config;
}

namespace {

using Services = std::shared_ptr<const BrainContextServices>;

BrainContextResult failed(RagError code)
{
    BrainContextResult result;
    result.error = ragError(code);
    return result;
}

// Builds a provider just to ask for the model's window. With no factory, no provider name or a
// failed build the answer is 4096, so the request goes on with a budget of 2252 tokens instead of
// failing.
QCoro::Task<int> contextWindowOf(Services services, ModelPreference model)
{
    if (services->pipeline.providers && !model.provider.isEmpty()) {
        auto making = services->pipeline.providers(model, QStringLiteral("You are a helpful assistant."), 0.5);
        Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
        if (made) {
            co_return (*made)->getMaxtokenFor(model.model);
        }
    }
    co_return 4096;
}

/// The plain hybrid search the enhanced road falls back on, so a failed run still answers.
QCoro::Task<DocumentList> plainRetrieval(Services services, RetrievalRequest request, CancelToken token)
{
    auto searching = services->pipeline.search->searchWithQuery(std::move(request), token);
    auto bounded = guarded(std::move(searching), services->pipeline.searchLimit, token);
    co_return co_await std::move(bounded);
}

QCoro::Task<BrainContextResult> brainContext(Services services, BrainContextRequest request, CancelToken token)
{
    print("🚀 getBrainContextEnhancedWithMetadata");
    // Only used to spot a name made up of spaces and tabs; the comparisons below read the name as
    // it was sent.
    QString trimmedName = request.brainName;
    while (!trimmedName.isEmpty() && (trimmedName.back() == u' ' || trimmedName.back() == u'\t')) {
        trimmedName.chop(1);
    }
    if (request.textSelected.isEmpty() || trimmedName.isEmpty() || request.brainName == u"none") {
        print("No need extract context, as the text is empty");
        co_return BrainContextResult {};
    }

    // Handled before the record check, since a web search needs no brain record. Without a
    // webSearch service the context stays empty.
    if (request.brainName == BrainContextService::webSearchBrain) {
        auto window = contextWindowOf(services, request.modelPref);
        const int contextWindow = co_await std::move(window);
        const qint64 allowed = BrainContextService::allowedTokensFor(contextWindow);
        print(QStringLiteral("allowedTokens"), allowed);
        BrainContextResult result;
        if (services->webSearch) {
            auto searching = services->webSearch(request.textSelected, allowed);
            auto bounded = guarded(std::move(searching), services->requestLimit, token);
            result.context = co_await std::move(bounded);
        }
        co_return result;
    }

    if (!request.brainItem) {
        print("[EnhancedRAG] No brain record for the request");
        co_return failed(RagError::BrainMissing);
    }
    const BrainItemNew& brain = *request.brainItem;
    const QString brainsDirectory = services->brainsDirectory ? services->brainsDirectory() : QString();
    const std::optional<QString> folder = BrainContextService::indexFolderOf(brain, brainsDirectory);
    // Checked before the indexing state, so a brain without index files is reported missing even
    // while a run is building it.
    if (!folder || !BrainContextService::hasIndexFiles(*folder)) {
        print("[EnhancedRAG] Brain has no files, reporting it");
        co_return failed(RagError::BrainMissing);
    }
    // The dereference holds because indexFolderOf returns a folder only for a safeName that is set
    // and not empty after cleaning.
    const QString uniqueName = removeSpecialCharsFromString(*brain.safeName);
    // The record decides, never the name the caller typed.
    const bool indexing = services->isIndexing && services->isIndexing(brain);
    const bool storeBusy = services->isVectorStoreBusy && services->isVectorStoreBusy();
    // Indexing of this very brain stops every request; a busy vector store by itself stops only
    // requests narrowed to certain files.
    if (indexing || (storeBusy && !request.fileName.isEmpty())) {
        print("Brain indexing in progress, reporting it");
        co_return failed(RagError::BrainBusy);
    }

    auto window = contextWindowOf(services, request.modelPref);
    const int contextWindow = co_await std::move(window);
    qint64 allowedTokens = BrainContextService::allowedTokensFor(contextWindow);
    // Can lower the budget but not raise it: a window of 8192 gives 4505, which a limit of 2000
    // cuts to 2000 and a limit of 10000 leaves alone.
    if (request.contextTokenSize > 0) {
        allowedTokens = std::min<qint64>(allowedTokens, request.contextTokenSize);
    }
    print(QStringLiteral("Enhanced RAG - allowedTokens: ") + QString::number(allowedTokens));
    const ModelPreference brainModel { brain.provider.value_or(QString()), brain.model.value_or(QString()) };
    if (modelPreference::isCorvaneOffline(request.modelPref) || modelPreference::isOfflineAI(request.modelPref)) {
        print("🔍 Offline model - using smart chunking with rule-based classification");
    }
    const RAGConfig config = BrainContextService::configFor(request.modelPref, brainModel, brain.useBM25);

    RAGRunRequest run;
    run.uniqueName = uniqueName;
    run.brainId = brain.brainId;
    run.indexFolder = *folder;
    run.question = request.textSelected;
    run.modelPreference = brainModel;
    run.chatModelPref = request.modelPref;
    run.brainDescription = brain.brainDescription;
    run.brainName = brain.name;
    run.filterFilePaths = request.fileName;
    run.allowedTokens = allowedTokens;
    run.progressDelegate = request.progressDelegate;
    run.recentUserQuestions = request.recentUserQuestions;
    run.skipEntityDetection = request.skipEntityDetection;
    run.redactionContextId = request.redactionContextId;
    // Any search of the run that lost its vector half says so once, beside the answer.
    auto meaningFailed = std::make_shared<bool>(false);
    // The callback owns a share of the flag, so its copies in the run and in the fallback search
    // report to the same place, even if one is called after this coroutine has ended.
    run.meaningSearchFailed = [meaningFailed](const AppError&) {
        *meaningFailed = true;
    };

    BrainContextResult result;
    // Carries the error out of the handler, because C++ does not allow co_await inside a catch
    // block and the fallback has to wait.
    std::optional<AppError> runFailure;
    try {
        RAGPipeline pipeline(config, services->pipeline);
        // Passed without std::move, as the fallback still reads run.meaningSearchFailed.
        auto running = pipeline.executeWithMetadata(run, token);
        auto bounded = guarded(std::move(running), services->requestLimit, token);
        RAGResult found = co_await std::move(bounded);
        result.documents = std::move(found.documents);
        result.isSynthesisQuery = found.isSynthesisQuery();
    } catch (const AppException& e) {
        runFailure = e.error();
    }
    if (runFailure) {
        // A cancelled request must not start a second search; other errors caught above go on to
        // the fallback.
        if (isRagError(*runFailure, RagError::Cancelled)) {
            co_return failed(RagError::Cancelled);
        }
        print(QStringLiteral("❌ Enhanced RAG error: ") + runFailure->describe());
        RetrievalRequest plain;
        // The fallback keeps the folder, question, models, file filter and budget of the failed
        // run. Its distance, count and re-ranking settings are fixed here, and useBM25 is off
        // whatever the record says.
        plain.folder = *folder;
        plain.brainName = uniqueName;
        plain.brainId = brain.brainId;
        plain.question = request.textSelected;
        plain.modelPreference = brainModel;
        plain.chatModelPref = request.modelPref;
        plain.filterFilePaths = request.fileName;
        plain.allowedTokens = allowedTokens;
        plain.distanceThreshold = 10.0f;
        plain.top_k = 10;
        plain.reRank = true;
        plain.useBM25 = false;
        plain.skipEntityDetection = request.skipEntityDetection;
        plain.meaningSearchFailed = run.meaningSearchFailed;
        try {
            auto searching = plainRetrieval(services, std::move(plain), token);
            result.documents = co_await std::move(searching);
        } catch (const AppException& e) {
            // The caller gets the error of this second search; the pipeline's own error went only
            // to the log.
            result.error = e.error();
            co_return result;
        }
    }
    result.context = BrainContextService::formatDocsAsContext(result.documents, allowedTokens, services->estimator);
    if (*meaningFailed) {
        result.notice = meaningSearchFailedNotice;
    }
    print(QStringLiteral("📊 RAG completed: isSynthesisQuery=")
        + (result.isSynthesisQuery ? QStringLiteral("true") : QStringLiteral("false")));
    co_return result;
}

// Unlike brainContext, this gives an empty list for a missing index and has no fallback, so
// pipeline errors reach the caller as exceptions.
QCoro::Task<DocumentList> searchBrain(Services services, BrainItemNew brain, QString query, QStringList filterFiles,
    int maxContexts, ModelPreference chatModelPref, CancelToken token)
{
    const QString brainsDirectory = services->brainsDirectory ? services->brainsDirectory() : QString();
    const std::optional<QString> folder = BrainContextService::indexFolderOf(brain, brainsDirectory);
    if (!folder || !BrainContextService::hasIndexFiles(*folder)) {
        co_return DocumentList {};
    }
    const ModelPreference brainModel { brain.provider.value_or(QString()), brain.model.value_or(QString()) };
    RAGConfig config = BrainContextService::configFor(chatModelPref, brainModel, true);
    // A budget of its own: segments are cut to what the caller can hold, not to nothing.
    RAGRunRequest run;
    run.uniqueName = removeSpecialCharsFromString(*brain.safeName);
    run.indexFolder = *folder;
    run.question = query;
    run.modelPreference = brainModel;
    run.chatModelPref = chatModelPref;
    run.brainDescription = brain.brainDescription;
    run.brainName = brain.name;
    run.filterFilePaths = filterFiles;
    run.allowedTokens = BrainContextService::allowedTokensFor(4096);
    RAGPipeline pipeline(config, services->pipeline);
    auto running = pipeline.executeWithMetadata(std::move(run), token);
    auto bounded = guarded(std::move(running), services->requestLimit, token);
    RAGResult found = co_await std::move(bounded);
    // The clamp matters because mid takes a length of -1 as the whole rest of the list; a negative
    // maxContexts gives an empty list instead.
    co_return found.documents.mid(0, std::max(0, maxContexts));
}

} // namespace

QCoro::Task<BrainContextResult> BrainContextService::getBrainContextEnhancedWithMetadata(
    BrainContextRequest request, CancelToken token)
{
    // Hands over a copy of the services pointer and no this, so the request can outlive the
    // service object.
    return brainContext(m_services, std::move(request), std::move(token));
}

// Having nothing to read is not an error here: no record, a blank question, no folder, a running
// index or a store that cannot be taken all give an empty list.
QCoro::Task<QStringList> BrainContextService::passagesSharingWordsWith(BrainContextRequest request)
{
    if (!request.brainItem || request.textSelected.trimmed().isEmpty()) {
        co_return QStringList();
    }
    const std::shared_ptr<const BrainContextServices> services = m_services;
    const QString brainsDirectory = services->brainsDirectory ? services->brainsDirectory() : QString();
    const std::optional<QString> folder = indexFolderOf(*request.brainItem, brainsDirectory);
    // A store an indexing run is rewriting is not read: the search that follows says the brain is busy.
    if (!folder || (services->isIndexing && services->isIndexing(*request.brainItem))) {
        co_return QStringList();
    }
    // The lambda owns copies of its inputs because it runs on a worker thread; the store is also
    // taken and released there.
    auto reading = offload([folder = *folder, question = request.textSelected, sources = request.fileName] {
        QStringList passages;
        std::optional<KeptFullText> kept = KeptFullText::take(folder, KeptFullText::Reading::oneSnapshot);
        if (!kept) {
            return passages;
        }
        // Any of the question's words: a surname the question names alone is the rarest of them, and its
        // passages come first.
        DocumentList found = kept->store().bm25ORQuery(question, sources, passagesSharingWords);
        // Asked only when the OR query found nothing, so the two result lists are never mixed.
        if (found.isEmpty()) {
            found = kept->store().bm25Query(question, sources, passagesSharingWords);
        }
        for (const Document& document : std::as_const(found)) {
            passages << document.content.page_content;
        }
        return passages;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<DocumentList> BrainContextService::searchBrainEnhanced(BrainItemNew brain, QString query,
    QStringList filterFiles, int maxContexts, ModelPreference chatModelPref, CancelToken token)
{
    return searchBrain(m_services, std::move(brain), std::move(query), std::move(filterFiles), maxContexts,
        std::move(chatModelPref), std::move(token));
}

} // namespace corvane
