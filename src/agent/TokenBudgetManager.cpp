#include "agent/TokenBudgetManager.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"

namespace corvane::agent {

TokenBudgetManager::TokenBudgetManager(std::shared_ptr<const BaseAIProvider> provider)
    : m_countTokens([provider](const QString& text) { return provider->calculateTokenCount(text); })
    , m_contextSize([provider] { return provider->getMaxtokenFor(provider->model()); })
{ }

TokenBudgetManager::TokenBudgetManager(TokenCounter countTokens, ContextSize contextSize)
    : m_countTokens(std::move(countTokens))
    , m_contextSize(std::move(contextSize))
{ }

int TokenBudgetManager::totalAvailableTokens() const
{
    return m_contextSize();
}

int TokenBudgetManager::getObservationBudget() const
{
    return static_cast<int>(totalAvailableTokens() * observationsRatio);
}

int TokenBudgetManager::getHistoryBudget() const
{
    return static_cast<int>(totalAvailableTokens() * queryContextRatio);
}

QList<ReActAgentStep> TokenBudgetManager::truncateObservationsToFit(
    const QList<ReActAgentStep>& steps, int budget) const
{
    QList<ReActAgentStep> result;
    result.reserve(steps.size());
    int remaining = budget;
    for (ReActAgentStep step : steps) {
        const int tokens = m_countTokens(step.observation);
        if (tokens <= remaining) {
            remaining -= tokens;
        } else if (remaining <= 0) {
            step.observation
                = u'[' + step.action + QStringLiteral(" completed - results truncated due to context limit]");
        } else {
            const bool resultList
                = step.action == u"BrainSearch" || step.action == u"WebSearch" || step.action == u"BrainFileReader";
            step.observation = resultList ? keepFirstNResults(step.observation, remaining)
                                          : truncateToTokens(step.observation, remaining);
            print(QStringLiteral("TokenBudgetManager: Truncated ") + step.action + QStringLiteral(" observation from ")
                + QString::number(tokens) + QStringLiteral(" to ~") + QString::number(m_countTokens(step.observation))
                + QStringLiteral(" tokens"));
            remaining = 0;
        }
        result.append(std::move(step));
    }
    return result;
}

QString TokenBudgetManager::truncateToTokens(const QString& text, int maxTokens) const
{
    const int tokens = m_countTokens(text);
    if (maxTokens <= 0 || maxTokens >= tokens) {
        return text;
    }
    const auto target
        = static_cast<qsizetype>(static_cast<double>(maxTokens) / tokens * static_cast<double>(text.size()));
    return text.left(std::max<qsizetype>(target - 50, 50))
        + QStringLiteral("\n[... content truncated to fit context limit]");
}

QString TokenBudgetManager::keepFirstNResults(const QString& text, int maxTokens) const
{
    const QString marker = QStringLiteral("Result ");
    const QStringList pieces = text.split(marker);
    if (pieces.size() < 2) {
        return truncateToTokens(text, maxTokens);
    }
    QString output = pieces.first();
    int total = m_countTokens(output);
    qsizetype kept = 1;
    for (; kept < pieces.size(); ++kept) {
        const QString piece = marker + pieces[kept];
        const int tokens = m_countTokens(piece);
        if (total + tokens > maxTokens) {
            break;
        }
        output += piece;
        total += tokens;
    }
    if (kept < pieces.size()) {
        output
            += QStringLiteral("\n[Truncated: %1 more results omitted to fit context limit]").arg(pieces.size() - kept);
    }
    return output;
}

} // namespace corvane::agent
