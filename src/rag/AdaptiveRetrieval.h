#pragma once

#include "foundation/CancelToken.h"
#include "foundation/TextStream.h"
#include "rag/BrainContext.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class BaseAIProvider;

enum class QueryComplexityLevel
{
    moderate,
    complex,
};

/// Decides whether one retrieval answers a question or it must be broken into sub-questions.
class QueryComplexityClassifier
{
public:
    virtual ~QueryComplexityClassifier() = default;
    /// Always delivers a verdict; throws only the cancellation of `token`.
    virtual QCoro::Task<QueryComplexityLevel> classify(QString query, CancelToken token) = 0;
};

/// Asks a model for the word MODERATE or COMPLEX, on a copy of the provider with no history so
/// the chat's conversation is neither read nor changed. A failed call counts as moderate: one
/// retrieval is the cheaper answer, and the multi-step road would need the same failing model.
class RAGClassifier : public QueryComplexityClassifier
{
public:
    explicit RAGClassifier(
        std::shared_ptr<BaseAIProvider> api, std::chrono::milliseconds limit = std::chrono::seconds(30));
    QCoro::Task<QueryComplexityLevel> classify(QString query, CancelToken token) override;
    static QString prompt(const QString& query);

private:
    std::shared_ptr<BaseAIProvider> m_api;
    std::chrono::milliseconds m_limit;
};

/// The model calls of multi-step retrieval. Every one-shot call is bounded and fails with an
/// error rather than never answering.
class LLMClient
{
public:
    virtual ~LLMClient() = default;
    virtual QCoro::Task<QString> generateResponse(
        QString question, std::optional<QString> context, QString brainName, CancelToken token)
        = 0;
    virtual QCoro::Task<QString> generateIntermediateAnswer(
        QString subQuestion, QString context, QString brainName, CancelToken token)
        = 0;
    virtual QCoro::Task<QString> generateSubQuery(QString prompt, CancelToken token) = 0;
    /// Never fails: a failed call is "not complete" with "Error: " and the reason.
    virtual QCoro::Task<std::pair<bool, QString>> checkQueryCompletion(QString prompt, CancelToken token) = 0;
    virtual QCoro::Task<QString> synthesizeFinalAnswer(QString prompt, CancelToken token) = 0;
    virtual QCoro::Task<TextStream> generateResponseStream(
        QString question, std::optional<QString> context, QString brainName)
        = 0;
};

/// The model calls over one provider. Each call works on a copy of the provider with an empty
/// history, so the chat's own provider and its conversation stay as they were.
class AdaptiveRAGClient : public LLMClient
{
public:
    AdaptiveRAGClient(
        std::shared_ptr<BaseAIProvider> api, std::chrono::milliseconds limit = std::chrono::seconds(60),
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); });

    QCoro::Task<QString> generateResponse(
        QString question, std::optional<QString> context, QString brainName, CancelToken token) override;
    QCoro::Task<QString> generateIntermediateAnswer(
        QString subQuestion, QString context, QString brainName, CancelToken token) override;
    QCoro::Task<QString> generateSubQuery(QString prompt, CancelToken token) override;
    QCoro::Task<std::pair<bool, QString>> checkQueryCompletion(QString prompt, CancelToken token) override;
    QCoro::Task<QString> synthesizeFinalAnswer(QString prompt, CancelToken token) override;
    QCoro::Task<TextStream> generateResponseStream(
        QString question, std::optional<QString> context, QString brainName) override;

    /// The date lines the web-search brain's prompts carry; empty for any other brain.
    QString dateHeader(const QString& brainName) const;
    QString answerPrompt(
        const QString& question, const std::optional<QString>& context, const QString& brainName) const;

private:
    QCoro::Task<QString> oneShot(QString prompt, CancelToken token);

    std::shared_ptr<BaseAIProvider> m_api;
    std::chrono::milliseconds m_limit;
    std::function<QDateTime()> m_now;
};

/// What one adaptive run reads of the chat session, captured when the run starts.
struct AdaptiveRequest
{
    QString brainName;
    QString question;
};

/// Answers one question about one brain: one retrieval for a moderate question; for a complex one
/// up to five steps of sub-question, retrieval and intermediate answer until a completeness check
/// is satisfied, then the findings (or their synthesis) ground the streamed final answer. Status
/// texts in <Thinking> tags report the progress.
class AdaptiveRAG
{
public:
    static constexpr int maxSteps = 5;

    /// `retrieve` is the brain-context entry for a question of this run.
    AdaptiveRAG(std::shared_ptr<QueryComplexityClassifier> classifier, std::shared_ptr<LLMClient> client,
        std::function<QCoro::Task<BrainContextResult>(QString question, CancelToken token)> retrieve,
        AdaptiveRequest request);

    std::chrono::milliseconds completionCheckLimit { std::chrono::seconds(15) };
    std::chrono::milliseconds multiStepLimit { std::chrono::seconds(600) };

    /// The answer stream. Throws when a retrieval of the single road fails, when the multi-step
    /// work runs past its bound, or on cancellation.
    QCoro::Task<TextStream> processQueryStream(QString query, bool forceSimple,
        std::function<void(const QString&)> statusUpdate, CancelToken token = CancelToken());

    /// Every context retrieved so far, in a context block.
    QString getContexts() const;
    /// The brain's cleaned name, as the prompts and the retrieval see it.
    QString brainName() const;

    static QString formatSubQueryPrompt(const QString& question, const QStringList& findings);
    static QString formatCompletionCheckPrompt(const QString& question, const QStringList& findings);
    static QString formatSynthesisPrompt(const QString& question, const QStringList& findings);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace corvane
