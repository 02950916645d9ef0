#pragma once

#include "ai/engine/BrainContext.h"
#include "foundation/AppError.h"
#include "foundation/CancelToken.h"
#include "index/segments/TokenEstimate.h"
#include "rag/RAGPipeline.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

struct BrainContextServices
{
    RAGPipelineServices pipeline;
    /// The folder holding every brain's index folder.
    std::function<QString()> brainsDirectory;
    /// Whether this brain's index is being rewritten now (an indexing run holds it).
    std::function<bool(const BrainItemNew& brain)> isIndexing;
    /// Whether an indexing run holds the vector stores.
    std::function<bool()> isVectorStoreBusy;
    /// The web's results for a question, fitted to a token budget; absent: no web search here.
    std::function<QCoro::Task<QString>(QString question, qint64 allowedTokens)> webSearch;
    TokenEstimator estimator = scriptTokenEstimate;
    /// The bound of one whole request.
    std::chrono::milliseconds requestLimit { std::chrono::seconds(180) };
};

/// The one place a feature asks for the context of a question from a brain. Decides whether
/// retrieval may run, sets the token budget from the chat model's context window, runs the
/// retrieval pipeline (the plain hybrid search when the pipeline fails) and formats the chunks.
///
/// Runs on the GUI thread; every request is one coroutine with its own cancel token and bound.
/// A brain that cannot be asked is reported through `BrainContextResult::error`, never answered
/// from an empty context without saying so.
class BrainContextService : public BrainContextSource
{
public:
    static constexpr qint64 maxAllowedTokens = 8000000;
    static inline const QString webSearchBrain = QStringLiteral("websearch");

    explicit BrainContextService(BrainContextServices services);

    /// The request's own token limit, when set, lowers the model's budget.
    QCoro::Task<BrainContextResult> getBrainContextEnhancedWithMetadata(
        BrainContextRequest request, CancelToken token = CancelToken()) override;
    QCoro::Task<QStringList> passagesSharingWordsWith(BrainContextRequest request) override;
    /// How many passages `passagesSharingWordsWith` reads.
    static constexpr int passagesSharingWords = 8;

    /// At most `maxContexts` chunks of the pipeline's answer for `query`, with the defaults and
    /// full-text search on, for callers that format their own context (the agent's search).
    QCoro::Task<DocumentList> searchBrainEnhanced(BrainItemNew brain, QString query, QStringList filterFiles,
        int maxContexts, ModelPreference chatModelPref, CancelToken token = CancelToken());

    /// 55 % of the model's context window, never more than `maxAllowedTokens`.
    static qint64 allowedTokensFor(int contextWindow);
    /// Numbered blocks "Context n:" with title and source, within `allowedTokens` (counted on the
    /// chunks' text). A chunk too large for what is left is skipped and the next ones still get
    /// their chance.
    static QString formatDocsAsContext(const DocumentList& docs, qint64 allowedTokens, const TokenEstimator& estimator);
    /// The index folder a record names, or nothing when it names none.
    static std::optional<QString> indexFolderOf(const BrainItemNew& brain, const QString& brainsDirectory);
    /// Whether the folder holds a brain's index ("index.faiss" or "docs.sqlite").
    static bool hasIndexFiles(const QString& folder);
    /// The configuration of one brain request.
    static RAGConfig configFor(const ModelPreference& chatModel, const ModelPreference& brainModel, bool useBM25);

private:
    std::shared_ptr<const BrainContextServices> m_services;
};

} // namespace corvane
