/*
 * Prepares what the classifiers need and hands on their verdicts, and measures a message against
 * its model's limit. The two coroutines take their arguments by value, so these live in the
 * coroutine's own frame while it is suspended, whatever the caller does with its copies.
 */
#include "chat/ChatClassification.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "index/segments/TokenEstimate.h"
#include "rag/FollowUpSearchClassifier.h"

namespace corvane::chat {

QCoro::Task<UnifiedClassificationResult> classifyChatMessage(QString query, QList<MessageRow> history,
    QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider)
{
    if (history.isEmpty()) {
        auto classifying = UnifiedQueryClassifier::classifyFirstMessage(
            std::move(query), std::move(selectedBrain), std::move(provider), isOfflineProvider);
        co_return co_await std::move(classifying);
    }
    // The earlier rows go through exchangesForModel first; the classifier gets its result, not the
    // rows themselves.
    auto classifying = UnifiedQueryClassifier::classifyFollowUp(
        std::move(query), exchangesForModel(history), std::move(selectedBrain), std::move(provider), isOfflineProvider);
    co_return co_await std::move(classifying);
}

QCoro::Task<bool> followUpNeedsSearch(
    QString query, QStringList recentQuestions, std::shared_ptr<BaseAIProvider> provider)
{
    auto classifying
        = FollowUpSearchClassifier::classify(std::move(query), std::move(recentQuestions), std::move(provider));
    const FollowUpSearchClassifier::ClassificationResult verdict = co_await std::move(classifying);
    print(QStringLiteral("🔄 Follow-up classification: needsNewSearch=")
        + (verdict.needsNewSearch ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", confidence=")
        + QString::number(verdict.confidence));
    // Only the yes or no reaches the caller; the confidence is logged and decides nothing here.
    co_return verdict.needsNewSearch;
}

bool isMessageSizeExceeded(const BaseAIProvider* provider, const QString& text, const ModelPreference& model)
{
    if (!modelPreference::isCorvane(model) || !provider) {
        return false;
    }
    const int tokens = estimateTokenCount(text, nullptr);
    // A message exactly at the limit still passes: with a limit of 8000, 8000 tokens are accepted
    // and 8001 are not.
    const bool exceeded = provider->getMaxtokenFor(model.model) < tokens;
    if (exceeded) {
        print(QStringLiteral("Token count exceeded"), tokens);
    }
    return exceeded;
}

} // namespace corvane::chat
