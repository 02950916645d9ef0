#pragma once

#include "ai/cloud/CloudProvider.h"

namespace corvane {

/// The Anthropic Messages API: the system prompt travels beside the messages, replies stream as
/// server-sent events, tools are called natively. The key is checked by listing the models.
class ClaudeAIProvider final : public CloudProvider
{
public:
    static QUrl publicApiBase() { return QUrl(QStringLiteral("https://api.anthropic.com")); }
    static inline const QByteArray apiVersion = "2023-06-01";
    /// Every request asks for at most this many tokens of answer, whatever the model's window.
    static constexpr int maxAnswerTokens = 4096;

    ClaudeAIProvider(
        std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase = publicApiBase());

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::claude; }

    QString getEndpoint() const override;
    QCoro::Task<void> setHeaders() override;
    /// The model's context window from the catalogue; 4096 when it has none.
    int getMaxtokenFor(const QString& model) const override;
    Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0) override;
    /// Text deltas are pieces, "message_stop" ends the answer, an "error" event (the service was
    /// overloaded, say) ends it as that error.
    IncomingContent getIncomingContent(const QByteArray& line) const override;
    /// The text of the first content block; empty when that block has none (a tool call).
    Result<QString> getMessage(const QByteArray& data) const override;

    /// Lists the service's models with the saved key: true when the service answered with a list;
    /// otherwise the catalogue's lists stand in and the answer is false.
    QCoro::Task<bool> setup(ProviderMeta meta) override;

    bool supportsToolCalling() const override { return true; }
    std::vector<nlohmann::json> buildToolsArray(const std::vector<ToolDefinition>& tools) const override;
    Result<std::vector<ToolCallResult>> parseToolCalls(const QByteArray& data) const override;

protected:
    Result<QByteArray> toolRequestBody(
        std::vector<wire::Message> messages, const std::vector<ToolDefinition>& tools) const override;
    std::optional<QString> directToolReply(const QByteArray& body) const override;

private:
    ClaudeAIProvider(const ClaudeAIProvider& other) = default;
};

} // namespace corvane
