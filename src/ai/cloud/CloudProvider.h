#pragma once

#include "ai/provider/BaseAIProvider.h"

#include <QUrl>

namespace corvane {

class DynamicAIVM;

/// What the adapters of the cloud services share beyond the provider base: the service's address,
/// the model lists their set-up fills, and native tool calling, whose exchange (redaction, the
/// request, its failures, the turns it leaves in the conversation) is the same for every service;
/// each service supplies its request body, its reply reading and, where it has one, a retry.
///
/// A tool exchange leaves whole turns in the conversation: the question and the assistant's call,
/// then, once `sendToolResult` has an answer, the result and that answer. A result whose follow-up
/// fails is taken out again, and a call nobody answered leaves only as its note (and is reduced to
/// it when the next tool request starts), so the conversation always stays one the service accepts.
class CloudProvider : public BaseAIProvider
{
public:
    /// `apiBase`: scheme, host and port of the service's API (tests point it at a local server).
    CloudProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase);

    const QUrl& apiBase() const { return m_apiBase; }

    QStringList availableModels() const override { return m_models; }
    QStringList availableChatModels() const override { return m_chatModels; }

    /// As the base, except that an empty text right after a tool result adds no empty user turn:
    /// the result is the user's turn (services refuse empty turns).
    std::vector<wire::Message> generateMessages(
        const QString& text, bool stream = true, std::size_t dropOldest = 0) const override;

    QCoro::Task<Result<ToolCallResponse>> sendMessageWithTools(
        QString message, std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt) override;
    QCoro::Task<Result<QString>> sendToolResult(QString toolCallId, QString toolName, QString content) override;

protected:
    CloudProvider(const CloudProvider& other) = default;

    /// Both lists change together, so a reader never sees one list new and the other old.
    void setModelLists(QStringList models, QStringList chatModels);
    const DynamicAIVM* catalogue() const;
    /// Takes the catalogue's lists of `providerName` (both empty without a catalogue).
    void takeCatalogueLists(const QString& providerName);
    /// The context window the catalogue gives `model` of `providerName`, if it gives one.
    std::optional<int> catalogueContextWindow(const QString& providerName, const QString& model) const;
    /// The service's address with `path` (already encoded) as its path.
    QUrl apiUrl(const QString& path) const;

    /// The body of a tool request from the messages as they leave (the system message first, the
    /// question last, all redacted). The base has no tool dialect.
    virtual Result<QByteArray> toolRequestBody(
        std::vector<wire::Message> messages, const std::vector<ToolDefinition>& tools) const;
    /// Where a tool request goes; the chat endpoint unless the service streams elsewhere.
    virtual QUrl toolRequestUrl() const { return QUrl(getEndpoint(), QUrl::StrictMode); }
    /// A body to send instead after `response` refused `body` (`attempt` counts from 0); nothing
    /// ends the exchange with that response.
    virtual std::optional<QByteArray> retriedToolRequestBody(
        const QByteArray& body, const HttpResponse& response, int attempt) const;
    /// The model's own text in a successful reply that called no tool; nothing when it has none.
    virtual std::optional<QString> directToolReply(const QByteArray& body) const;

private:
    QUrl m_apiBase;
    QStringList m_models;
    QStringList m_chatModels;
};

} // namespace corvane
