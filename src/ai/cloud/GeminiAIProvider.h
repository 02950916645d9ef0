#pragma once

#include "ai/cloud/CloudProvider.h"

namespace corvane {

/// Google's Gemini API (version "v1beta"). The key travels in the "x-goog-api-key" header, never in
/// an address, so no log or error text that names an address can carry it. Streams are requested
/// as server-sent events and every event is read as the JSON reply it is. The model lists come from
/// the catalogue; the service's own list only proves that the key works.
class GeminiAIProvider final : public CloudProvider
{
public:
    static QUrl publicApiBase() { return QUrl(QStringLiteral("https://generativelanguage.googleapis.com")); }
    static inline const QString modelVersion = QStringLiteral("v1beta");

    GeminiAIProvider(
        std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase = publicApiBase());

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::gemini; }

    /// ":streamGenerateContent?alt=sse" while a stream is being sent, ":generateContent" otherwise;
    /// empty when the model id cannot be one path segment.
    QString getEndpoint() const override;
    QCoro::Task<void> setHeaders() override;
    /// The catalogue's context window; 2048 when it has none.
    int getMaxtokenFor(const QString& model) const override;
    /// "contents": the history as "user" and "model" turns, then one user turn of the system
    /// prompt, a blank line and the text.
    Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0) override;
    /// One event: the text parts of its first candidate are the piece; a finish reason ends the
    /// answer, as an error when the service stopped it (safety, recitation, …); an "error" member
    /// or a blocked prompt ends it as that error.
    IncomingContent getIncomingContent(const QByteArray& line) const override;
    Result<QString> getMessage(const QByteArray& data) const override;

    /// Checks the key against the service's model list: true when the service accepts it, even
    /// while the catalogue has no Gemini models yet (the lists then stay empty until it has).
    QCoro::Task<bool> setup(ProviderMeta meta) override;

    bool supportsToolCalling() const override { return true; }
    std::vector<nlohmann::json> buildToolsArray(const std::vector<ToolDefinition>& tools) const override;
    Result<std::vector<ToolCallResult>> parseToolCalls(const QByteArray& data) const override;

protected:
    QUrl toolRequestUrl() const override { return endpointFor(false); }
    Result<QByteArray> toolRequestBody(
        std::vector<wire::Message> messages, const std::vector<ToolDefinition>& tools) const override;
    std::optional<QString> directToolReply(const QByteArray& body) const override;

private:
    GeminiAIProvider(const GeminiAIProvider& other) = default;
    QUrl endpointFor(bool stream) const;
};

} // namespace corvane
