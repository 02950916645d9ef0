#pragma once

#include "index/fulltext/ChatCompleter.h"
#include "index/fulltext/ChunkReranker.h"

#include <memory>

namespace corvane {

class AIProviderFactory;

/// The program's completer: each request gets a new adapter from the provider factory for the
/// request's model, so the steps never share a conversation. The request's brain decides
/// redaction: with that brain's policy on, the prompt leaves with placeholders and the reply comes
/// back with the real values.
///
/// A whole send takes no cancel token yet: a cancelled or timed-out request is given up at once,
/// and its exchange winds down under the provider's own time-out.
class ProviderChatCompleter : public ChatCompleter
{
public:
    explicit ProviderChatCompleter(std::shared_ptr<const AIProviderFactory> factory);

    QCoro::Task<QString> complete(CompletionRequest request, CancelToken cancel) override;

private:
    std::shared_ptr<const AIProviderFactory> m_factory;
};

/// Ranks candidates by their own full-text scores: the first `topK` chunks, their scores mapped
/// into 0.2 … 0.8 (the largest magnitude highest) and sorted by them, ties in input order. This is
/// what the retrieval pipeline's ranking does wherever no ranking service is asked.
class ScoreBasedReranker : public ChunkReranker
{
public:
    QCoro::Task<DocumentList> rerank(RerankRequest request) override;

    static DocumentList normalizeScoresToRerankRange(DocumentList chunks);
};

} // namespace corvane
