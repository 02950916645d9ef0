#pragma once

#include "foundation/CancelToken.h"
#include "index/fulltext/QueryAnalysis.h"
#include "rag/RagCalls.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane {

/// Gives a search query one of five labels by asking a model for one word. Never fails: every
/// problem ends in `unknown`. Calls share nothing, so several may run at once.
class QueryClassifier
{
public:
    /// `defaultChatModel` answers when a call names no model (the chat feature's stored choice).
    QueryClassifier(ProviderSource providers, std::function<ModelPreference()> defaultChatModel);

    /// `brainName` scopes the redaction of the query (the brain's id where a brain is concerned, as
    /// `redactionScopeOf` gives it): it leaves with placeholders when that brain's policy is on,
    /// numbered as the other requests of `conversation` number them (none: afresh). Throws only
    /// the cancellation of `token`.
    QCoro::Task<QueryType> classify(QString query, std::optional<ModelPreference> modelPreference,
        std::optional<QString> brainName, CancelToken token = CancelToken(),
        std::optional<QString> conversation = std::nullopt);

    static const QString& systemPrompt();
    static bool isSmallModel(const ModelPreference& preference);
    static QString buildClassificationPrompt(const QString& query, const ModelPreference& preference);
    static std::optional<QueryType> parseClassificationResponse(const QString& reply);

private:
    ProviderSource m_providers;
    std::function<ModelPreference()> m_defaultChatModel;
};

} // namespace corvane
