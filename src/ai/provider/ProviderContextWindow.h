#pragma once

#include "ai/provider/ConversationHistory.h"
#include "ai/provider/HistoryCompactor.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

class BaseAIProvider;

/// How a provider's conversation is kept within the model's context window: its tokens counted in the text's
/// language, and its oldest messages trimmed or summarised, the summary written by a provider chosen for it.
class ProviderContextWindow
{
public:
    explicit ProviderContextWindow(const LanguageIdentifier* language);

    int tokenCount(const QString& text) const { return m_compactor.tokenCount(text); }
    int historyTokens(const QString& systemText, const std::vector<wire::Message>& history) const
    {
        return m_compactor.historyTokens(systemText, history);
    }
    /// Keeps `history`, `provider`'s own, within `suffixLimit` messages (20 when -1) and 80 % of the model's
    /// window; see `BaseAIProvider::checkHistoryContextWithSummarization`.
    QCoro::Task<std::optional<QString>> fit(std::shared_ptr<BaseAIProvider> provider,
        std::shared_ptr<ConversationHistory> history, int suffixLimit, bool summarize) const;

private:
    /// The model that writes `provider`'s summaries: a cheap one for the maker's service, else its own.
    static QString summarizerModel(const BaseAIProvider& provider);
    /// The provider that writes summaries: a cheap model for the maker's service, else a fresh copy of `provider`.
    /// Never `provider` itself.
    static std::shared_ptr<BaseAIProvider> summaryWriter(const BaseAIProvider& provider);

    HistoryCompactor m_compactor;
};

} // namespace corvane
