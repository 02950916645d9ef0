#pragma once

#include "ai/cloud/CompatibleChatProvider.h"
#include "ai/cloud/ModelListCheck.h"

namespace corvane {

/// The Perplexity adapter. Its body carries Perplexity's search options and always asks for a
/// whole reply ("stream": false), which the streamed path reads as one piece. A reasoning model's
/// thinking, everything up to the first "</think>", is cut from streamed text. Model lists and
/// token limits come from the model catalogue; the key is not checked with the service.
class PerplexityAIProvider : public CompatibleChatProvider
{
public:
    static inline const QUrl publicRoot = QUrl(QStringLiteral("https://api.perplexity.ai"));
    static inline const QString chatPath = QStringLiteral("/chat/completions");

    /// `chatAddress`: the address configured for the service, used as given; else the root's.
    PerplexityAIProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options,
        QUrl root = publicRoot, std::optional<QUrl> chatAddress = std::nullopt);

    std::shared_ptr<BaseAIProvider> clone() const override;

    QStringList availableModels() const override { return m_tables.lists().models; }
    QStringList availableChatModels() const override { return m_tables.lists().chatModels; }
    /// Refills the lists from the catalogue; true when it lists models and chat models.
    QCoro::Task<bool> setup(ProviderMeta meta) override;
    /// The catalogue's limit for the model, else 4096.
    int getMaxtokenFor(const QString& model) const override;
    QCoro::Task<void> setHeaders() override;
    Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0) override;
    /// A reply line: a whole reply, or a "data: " chunk, gives its first choice's text (the
    /// delta's when it has one) after any thinking; an error the service sends ends the answer
    /// as a failure, never as its text.
    IncomingContent getIncomingContent(const QByteArray& line) const override;

    /// The text after the first "</think>", trimmed; the text unchanged when there is none.
    static QString withoutThinking(const QString& content);

private:
    PerplexityAIProvider(const PerplexityAIProvider& other) = default;
    void fillFromCatalogue();

    ModelTables m_tables;
};

} // namespace corvane
