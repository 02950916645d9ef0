#pragma once

#include "foundation/CancelToken.h"
#include "index/vector/HybridRetrieval.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {

class BaseAIProvider;

/// Looks at a question before a brain is searched: its kind, a few alternative search queries and
/// the document it names, with one model call; keyword rules decide the kind when the call is not
/// made or fails. One call at a time per analyzer.
class RetrievalQueryAnalyzer
{
public:
    struct AnalysisResult
    {
        AnalyzedQueryType queryType = AnalyzedQueryType::unknown;
        int targetChunks = 20;
        int candidateChunks = 50;
        /// The question first, then the alternatives.
        QStringList expandedQueries;
        float confidence = 0.5f;
        std::optional<QString> referencedFileName;
        bool isSingleDocumentQuery = false;

        /// The result of a kind without any model call.
        static AnalysisResult defaultResult(const QString& query, AnalyzedQueryType type = AnalyzedQueryType::unknown);
    };

    /// `provider` is asked as it is: the caller sets its redaction scope.
    /// `limit` bounds the model call; past it the keyword rules decide.
    explicit RetrievalQueryAnalyzer(std::shared_ptr<BaseAIProvider> provider, bool isEnabled = true,
        std::chrono::milliseconds limit = std::chrono::seconds(30));

    /// Never throws except for the cancellation of `token`. `maxExpansions` also caps how many
    /// alternatives are kept, however many the model returns: each one costs a search.
    QCoro::Task<AnalysisResult> analyze(QString query, std::optional<QString> brainDescription,
        std::optional<QString> brainName, int maxExpansions = 3, QStringList recentUserQuestions = {},
        CancelToken token = CancelToken());

    static QString buildAnalysisPrompt(const QString& query, const std::optional<QString>& brainDescription,
        const std::optional<QString>& brainName, int maxExpansions, const QStringList& recentUserQuestions);
    /// Nothing when the reply holds no usable JSON object.
    static std::optional<AnalysisResult> parseAnalysisResponse(
        const QString& reply, const QString& originalQuery, int maxExpansions);
    static AnalyzedQueryType detectTypeByRules(const QString& query);
    static AnalysisResult fallbackAnalysis(const QString& query, std::optional<AnalyzedQueryType> type);

private:
    std::shared_ptr<BaseAIProvider> m_provider;
    bool m_enabled;
    std::chrono::milliseconds m_limit;
};

} // namespace corvane
