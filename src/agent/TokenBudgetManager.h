#pragma once

#include "agent/AgentTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::agent {

/// How the model's context is shared out, and the shortening of tool observations so that the
/// final-answer prompt fits. Whole search results are kept rather than one cut in the middle.
class TokenBudgetManager
{
public:
    using TokenCounter = std::function<int(const QString&)>;
    using ContextSize = std::function<int()>;

    /// Counts and context size come from the provider, asked afresh each time (the model may change).
    explicit TokenBudgetManager(std::shared_ptr<const BaseAIProvider> provider);
    TokenBudgetManager(TokenCounter countTokens, ContextSize contextSize);

    static constexpr double systemPromptRatio = 0.05;
    static constexpr double queryContextRatio = 0.10;
    static constexpr double observationsRatio = 0.55;
    static constexpr double responseRatio = 0.30;

    int totalAvailableTokens() const;
    int getObservationBudget() const;
    int getHistoryBudget() const;

    /// Steps in the same order with observations shortened to fit `budget` tokens; once one
    /// observation has been cut, every later non-empty one becomes a placeholder.
    QList<ReActAgentStep> truncateObservationsToFit(const QList<ReActAgentStep>& steps, int budget) const;

    QString truncateToTokens(const QString& text, int maxTokens) const;
    QString keepFirstNResults(const QString& text, int maxTokens) const;

private:
    TokenCounter m_countTokens;
    ContextSize m_contextSize;
};

} // namespace corvane::agent
