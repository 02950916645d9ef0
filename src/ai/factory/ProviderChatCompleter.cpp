/*
 * Answers single chat requests through a newly made provider adapter, and ranks text chunks by the
 * scores they already carry. A completion asks the factory for an adapter, sets its redaction
 * options, sends the prompt and returns the reply, with failures to make the adapter and
 * cancellation leaving as AppException. The reranker is independent of that path and calls no
 * service.
 */
#include "ai/factory/ProviderChatCompleter.h"

#include "ai/factory/AIProviderFactory.h"
#include "foundation/DebugLog.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace provider_completer_detail {

void throwIfCancelled(const CancelToken& cancel)
{
    if (cancel.isCancelled()) {
        throw AppException(AppError(providerErrorDomain, 2, QStringLiteral("The request was cancelled.")));
    }
}

// A free coroutine that takes everything by value: its frame owns a reference to the factory, so a
// running request does not depend on the completer still existing.
QCoro::Task<QString> completeWith(
    std::shared_ptr<const AIProviderFactory> factory, CompletionRequest request, CancelToken cancel)
{
    throwIfCancelled(cancel);
    auto making = factory->createAIProvider(request.model, request.systemPrompt, request.temperature);
    Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
    if (!made) {
        throw AppException(made.error());
    }
    std::shared_ptr<BaseAIProvider> provider = std::move(made).value();
    // The redaction settings have to be in place before sendMessage, which is given the prompt.
    provider->setRedactionBrainId(request.redactionBrainId);
    if (request.redactionContextId) {
        provider->setRedactionContextId(request.redactionContextId);
    }
    provider->setSkipRedaction(request.skipRedaction);
    // Making the adapter may have taken a while, so a request cancelled meanwhile stops before
    // anything is sent.
    throwIfCancelled(cancel);
    auto sending = provider->sendMessage(std::move(request.prompt));
    QString reply = co_await std::move(sending);
    // A reply that arrives after cancellation is discarded.
    throwIfCancelled(cancel);
    co_return reply;
}

} // namespace provider_completer_detail

ProviderChatCompleter::ProviderChatCompleter(std::shared_ptr<const AIProviderFactory> factory)
    : m_factory(std::move(factory))
{ }

QCoro::Task<QString> ProviderChatCompleter::complete(CompletionRequest request, CancelToken cancel)
{
    return provider_completer_detail::completeWith(m_factory, std::move(request), std::move(cancel));
}

QCoro::Task<DocumentList> ScoreBasedReranker::rerank(RerankRequest request)
{
    DocumentList chunks = std::move(request.chunks);
    // A negative topK keeps every chunk and zero keeps none. The cut follows input order, before
    // scores are compared.
    if (request.topK >= 0 && chunks.size() > request.topK) {
        chunks.resize(request.topK);
    }
    co_return normalizeScoresToRerankRange(std::move(chunks));
}

DocumentList ScoreBasedReranker::normalizeScoresToRerankRange(DocumentList chunks)
{
    if (chunks.isEmpty()) {
        return chunks;
    }
    // Magnitudes are compared, so negative scores rank by their distance from zero.
    float low = std::abs(chunks.first().relevanceScore);
    float high = low;
    for (const Document& chunk : chunks) {
        low = std::min(low, std::abs(chunk.relevanceScore));
        high = std::max(high, std::abs(chunk.relevanceScore));
    }
    const float range = high - low;
    for (Document& chunk : chunks) {
        const float magnitude = std::abs(chunk.relevanceScore);
        // Scores -8, -2 and -5 give low 2 and range 6, and so become 0.8, 0.2 and 0.5. When all
        // magnitudes are equal, a single chunk included, the range is zero and each gets 0.5
        // instead of a division by zero.
        const float normalised = range > 0 ? (magnitude - low) / range * 0.6f + 0.2f : 0.5f;
        print(QStringLiteral("   Normalized BM25: ") + QString::asprintf("%.2f", magnitude) + QStringLiteral(" → ")
            + QString::asprintf("%.2f", normalised));
        chunk.relevanceScore = normalised;
        chunk.absoluteScore = normalised;
    }
    std::stable_sort(chunks.begin(), chunks.end(),
        [](const Document& a, const Document& b) { return a.relevanceScore > b.relevanceScore; });
    return chunks;
}

} // namespace corvane
