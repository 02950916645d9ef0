#pragma once

#include "ai/local/LocalServerProvider.h"
#include "ai/wire/OllamaRecords.h"

namespace corvane {

inline const QString ollamaToolCallingErrorDomain = QStringLiteral("OllamaToolCalling");

/// The user's own Ollama-style model server ("Offline AI"): chat at "/api/chat" with one JSON
/// record per line, ended by a record that says "done"; model list and embeddings at the
/// OpenAI-style paths. Answers tool requests natively.
///
/// A stream that stops before its "done" record, or a record that carries an "error", ends the
/// answer as failed, never as a finished answer with the text so far.
class OfflineAiProvider : public LocalServerProvider
{
public:
    static inline const QString defaultRoot = QStringLiteral("http://localhost:11434");

    explicit OfflineAiProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options = defaults(),
        QString baseUrl = QString());
    static Options defaults();

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::offlineAI; }
    QString getEndpoint() const override { return rootUrl() + QStringLiteral("/api/chat"); }

    Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0) override;
    IncomingContent getIncomingContent(const QByteArray& line) const override;
    Result<QString> getMessage(const QByteArray& data) const override;

    QStringList getEmbeddingModels() const override;
    /// A size tag ("1b", "3b", "0.5b", …) standing alone in the name, or one of the known small
    /// model families: they repeat themselves unless penalised harder.
    static bool isSmallOfflineModel(const QString& model);

    // ---- tool calling ----
    bool supportsToolCalling() const override { return true; }
    /// Offers the tools with the conversation. A tool call is remembered until its result is sent;
    /// a direct answer ends the turn in the history.
    QCoro::Task<Result<ToolCallResponse>> sendMessageWithTools(
        QString message, std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt) override;
    /// Sends the result of the remembered call and returns the model's answer; the history then
    /// holds the user's question and that answer (the tool's output is never a user turn).
    QCoro::Task<Result<QString>> sendToolResult(QString toolCallId, QString toolName, QString content) override;
    std::vector<nlohmann::json> buildToolsArray(const std::vector<ToolDefinition>& tools) const override;
    Result<std::vector<ToolCallResult>> parseToolCalls(const QByteArray& data) const override;

protected:
    int namedEmbeddingDimension(const QString& model) const override;

private:
    OfflineAiProvider(const OfflineAiProvider& other) = default;

    /// The tool turn between the call and its result.
    struct PendingToolTurn
    {
        QString userText;
        std::optional<QString> systemPrompt;
        wire::OllamaToolCall call;
    };

    nlohmann::json toolRequestBody(nlohmann::json messages) const;
    nlohmann::json toolRequestMessages(const QString& userText, const std::optional<QString>& systemPrompt);
    static QCoro::Task<Result<wire::OllamaToolCallingResponse>> postToolRequest(
        std::shared_ptr<OfflineAiProvider> self, nlohmann::json body);

    std::optional<PendingToolTurn> m_pendingToolTurn;
};

} // namespace corvane
