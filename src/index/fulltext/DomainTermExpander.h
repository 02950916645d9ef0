#pragma once

#include "index/fulltext/ChatCompleter.h"
#include "index/fulltext/QueryAnalysis.h"

#include <QStringList>

#include <optional>

namespace corvane {

/// Asks the chat model for five to eight search words of the question's domain. The reply is read
/// leniently, cleaned and capped at eight; when the model is missing, fails, runs out of time or
/// answers in an unusable form, the question's own key terms (at most eight) stand in.
class DomainTermExpander
{
public:
    static constexpr qsizetype maxTerms = 8;

    DomainTermExpander(std::shared_ptr<ChatCompleter> completer, QueryAnalyzer analyzer,
        std::chrono::milliseconds timeout = defaultModelStepTimeout);

    /// `model` is the chat model; `brainName` scopes the outbound redaction, whose placeholders are
    /// numbered as `conversation`'s other requests number them (none: a scope of the request's own).
    QCoro::Task<QStringList> extractDomainTerms(QString query, ModelPreference model,
        std::optional<QString> brainDescription, std::optional<QString> brainName,
        std::optional<QString> conversation = std::nullopt);

    /// The shorter offline form for models running on this machine, the cloud form otherwise.
    static QString buildDomainTermPrompt(
        const QString& query, const std::optional<QString>& brainDescription, bool isOfflineProvider);
    std::optional<QStringList> parseDomainTerms(const QString& reply, const QString& query) const;
    QStringList sanitizeDomainTerms(const QStringList& rawTerms, const QString& query) const;
    /// The fallback: the question's key terms, capped like the model's.
    QStringList keyTermFallback(const QString& query) const;

private:
    std::shared_ptr<ChatCompleter> m_completer;
    QueryAnalyzer m_analyzer;
    std::chrono::milliseconds m_timeout;
};

} // namespace corvane
