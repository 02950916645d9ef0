#pragma once

#include "index/document/Document.h"
#include "index/fulltext/ChatCompleter.h"

#include <QList>

#include <optional>

namespace corvane {

/// Lets the chat model thin out retrieval candidates by their context lines (or, for many
/// candidates, by their file names) before reranking. Advisory: whenever it cannot do its work it
/// returns its input unchanged. The model never sees chunk texts.
class ContextFilterService
{
public:
    static constexpr qsizetype sourceFilterThreshold = 50;

    explicit ContextFilterService(
        std::shared_ptr<ChatCompleter> completer, std::chrono::milliseconds timeout = defaultModelStepTimeout);

    /// `targetCount` is about how many candidates the caller wants to keep; `brainName` scopes the
    /// outbound redaction of both request forms, in `conversation`'s numbering of placeholders
    /// (none: a numbering of the request's own).
    QCoro::Task<DocumentList> filterByContext(QString query, DocumentList documents, ModelPreference model,
        std::optional<QString> brainDescription, qint64 targetCount, std::optional<QString> brainName,
        std::optional<QString> conversation = std::nullopt);

    static QString buildPrompt(const QString& query, const QStringList& contexts,
        const std::optional<QString>& brainDescription, qint64 targetCount);
    static QString buildSourcePrompt(
        const QString& query, const QStringList& sources, const std::optional<QString>& brainDescription);
    /// Zero-based positions read from a 1-based JSON integer array; every position when the answer
    /// holds no usable array or no number in range. Sorted ascending.
    static QList<qint64> parseIndicesFromResponse(const QString& response, qint64 documentCount);
    /// The candidate's context, or its file name when it has none.
    static QString contextLine(const Document& document);
    static QString sourceName(const Document& document);

private:
    /// The redaction keys of both request forms: the brain's setting and the conversation's numbering.
    struct Redaction
    {
        std::optional<QString> brainName;
        std::optional<QString> conversation;
    };
    QCoro::Task<DocumentList> filterBySource(QString query, DocumentList documents, ModelPreference model,
        std::optional<QString> brainDescription, Redaction redaction);
    QCoro::Task<QList<qint64>> callLLMForRelevantIndices(
        QString prompt, ModelPreference model, qint64 documentCount, Redaction redaction);

    std::shared_ptr<ChatCompleter> m_completer;
    std::chrono::milliseconds m_timeout;
};

} // namespace corvane
