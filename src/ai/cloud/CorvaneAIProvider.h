#pragma once

#include "ai/cloud/CloudProvider.h"

namespace corvane {

/// The maker's own AI service: the chat-completions dialect at one endpoint, the user's
/// maker-service access key, and a signature over every body (`applyRequestSignature()`). Its
/// model lists come from the catalogue; any connection counts as valid.
class CorvaneAIProvider final : public CloudProvider
{
public:
    static QUrl publicApiBase() { return QUrl(QStringLiteral("https://ai.corvane.app")); }
    static inline const QString chatPath = QStringLiteral("/ai/chat-new-26");
    /// The entry of the synced store that holds the user's unique key.
    static inline const QString uniqueKeyEntry = QStringLiteral("userUniqueKey");
    /// The setting that holds the key the service checks signatures with (configured per
    /// installation, never in the repository).
    static inline const QString signingKeySetting = QStringLiteral("corvaneServiceSigningKey");

    CorvaneAIProvider(
        std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase = publicApiBase());

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::corvane; }

    QString getEndpoint() const override;
    QCoro::Task<void> setHeaders() override;
    /// Adds "x-timestamp", "x-signature" and "x-unique-key" over the stored request's body. A
    /// request without a body, or a program without a signing key, goes out unsigned.
    void applyRequestSignature() override;
    /// The catalogue's context window, at most 40,000; 4,096 for a model it does not list.
    int getMaxtokenFor(const QString& model) const override;
    Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0) override;
    QCoro::Task<bool> setup(ProviderMeta meta) override;

    bool supportsToolCalling() const override;
    std::vector<nlohmann::json> buildToolsArray(const std::vector<ToolDefinition>& tools) const override;
    Result<std::vector<ToolCallResult>> parseToolCalls(const QByteArray& data) const override;

protected:
    Result<QByteArray> toolRequestBody(
        std::vector<wire::Message> messages, const std::vector<ToolDefinition>& tools) const override;
    /// A 400 that names the token-limit field: once with the other field name, then without a limit.
    std::optional<QByteArray> retriedToolRequestBody(
        const QByteArray& body, const HttpResponse& response, int attempt) const override;
    std::optional<QString> directToolReply(const QByteArray& body) const override;

private:
    CorvaneAIProvider(const CorvaneAIProvider& other) = default;
};

} // namespace corvane
