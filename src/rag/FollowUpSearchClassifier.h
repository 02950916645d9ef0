#pragma once

#include "foundation/CancelToken.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

class BaseAIProvider;

/// Decides whether a follow-up question in a brain chat needs a fresh search, with one model
/// call. Whenever anything goes wrong the answer is "new search". Works on a fresh copy of the
/// caller's provider, so the chat's history is never touched.
class FollowUpSearchClassifier
{
public:
    struct ClassificationResult
    {
        bool needsNewSearch = true;
        std::optional<QString> reasoning;
        float confidence = 0.9f;

        static ClassificationResult newSearchNeeded(std::optional<QString> reasoning, float confidence = 0.9f);
        static ClassificationResult reuseContext(std::optional<QString> reasoning, float confidence = 0.9f);
    };

    /// Throws only the cancellation of `token`.
    static QCoro::Task<ClassificationResult> classify(QString newQuery, QStringList recentUserQuestions,
        std::shared_ptr<BaseAIProvider> aiProvider, CancelToken token = CancelToken());

    static QString buildClassificationPrompt(const QString& newQuery, const QStringList& recentUserQuestions);
    /// Nothing when the reply holds no usable verdict.
    static std::optional<ClassificationResult> parseResponse(const QString& reply);
};

} // namespace corvane
