#pragma once

#include "foundation/CancelToken.h"
#include "index/vector/HybridRetrieval.h"
#include "rag/RAGConfig.h"
#include "rag/RAGProgress.h"
#include "rag/RagCalls.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class ReRankService;

/// What the pipeline asks of a brain's stores.
class BrainSearchBackend
{
public:
    virtual ~BrainSearchBackend() = default;
    /// One query over the brain's vector and full-text indexes. Finds nothing rather than failing;
    /// throws only the cancellation of `token`.
    virtual QCoro::Task<DocumentList> searchWithQuery(RetrievalRequest request, CancelToken token) = 0;
    /// The chunks widened into contiguous segments within the budget; possibly empty.
    virtual QCoro::Task<DocumentList> applyRSE(
        QString indexFolder, DocumentList documents, QStringList filterFilePaths, qint64 allowedTokens)
        = 0;
};

/// One question put to one brain, with everything the run needs captured when it starts.
struct RAGRunRequest
{
    /// The brain's safe name: the progress panel's brain, and the redaction scope when no id is known.
    QString uniqueName;
    /// The brain's id: the redaction scope, so a brain named "default" follows its own policy.
    std::optional<QUuid> brainId;
    /// The brain's index folder, from its record.
    QString indexFolder;
    QString question;
    /// The model the brain's chunks were embedded with.
    ModelPreference modelPreference;
    ModelPreference chatModelPref;
    std::optional<QString> brainDescription;
    std::optional<QString> brainName;
    QStringList filterFilePaths;
    qint64 allowedTokens = 0;
    std::shared_ptr<RAGProgressDelegate> progressDelegate;
    QStringList recentUserQuestions;
    bool skipEntityDetection = false;
    /// The conversation asking; see `BrainContextRequest::redactionContextId`.
    std::optional<QString> redactionContextId;
    /// Told when a search could not embed its question (it answered from full-text hits alone).
    std::function<void(const AppError& error)> meaningSearchFailed;
};

/// Milliseconds spent in each stage of one run.
struct RAGStageTimes
{
    qint64 analysis = 0;
    qint64 search = 0;
    qint64 deduplication = 0;
    qint64 ranking = 0;
    qint64 segments = 0;
    qint64 total = 0;
};

struct RAGResult
{
    DocumentList documents;
    AnalyzedQueryType queryType = AnalyzedQueryType::unknown;
    /// Each search query used, the question first.
    QStringList searchQueries;
    RAGStageTimes times;

    bool isSynthesisQuery() const { return queryType == AnalyzedQueryType::synthesis; }
};

struct RAGPipelineServices
{
    std::shared_ptr<BrainSearchBackend> search;
    /// The providers of the query analysis.
    ProviderSource providers;
    std::shared_ptr<ReRankService> reranker;
    /// The user's data-sensitivity level is "highly confidential".
    std::function<bool()> highlyConfidential;
    /// Makes sure an on-device chat model is loaded (asking the user); absent: no such model here.
    std::function<QCoro::Task<bool>(QString modelId)> ensureOfflineModelLoaded;
    std::chrono::milliseconds searchLimit { std::chrono::seconds(60) };
    std::chrono::milliseconds modelLimit = modelCallLimit;
};

/// Turns one question about one brain into the ranked chunks an answer is grounded on: analysis,
/// one search per query, deduplication, ranking, a boost for a file the question names, segment
/// extraction and the final cut, each step reported to the request's progress delegate.
///
/// Runs on the GUI thread; the searches' file and index work runs on worker threads. A run
/// throws only when it is cancelled or a bound runs out, and its progress always ends: with
/// `ragPipelineDidComplete` or, when it stops early, `ragPipelineDidFail`.
class RAGPipeline
{
public:
    RAGPipeline(RAGConfig config, RAGPipelineServices services);

    QCoro::Task<RAGResult> executeWithMetadata(RAGRunRequest request, CancelToken token = CancelToken());

    const RAGConfig& config() const { return m_config; }

private:
    RAGConfig m_config;
    RAGPipelineServices m_services;
};

/// The model the query analysis runs on: the chat model, except for the maker's service, where a
/// small fixed model does the work (a privacy-minded one for highly confidential users).
ModelPreference analysisModelFor(const ModelPreference& chatModelPref, bool highlyConfidential);

} // namespace corvane
