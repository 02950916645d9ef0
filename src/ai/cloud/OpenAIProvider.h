#pragma once

#include "ai/cloud/OpenAICompatibleProvider.h"
#include "ai/cloud/OpenAIToolTurn.h"

namespace corvane {

/// The OpenAI adapter: chat completions, or the Responses endpoint for the models that are served
/// there, the key check through the model list, and native tool calling (always on the
/// chat-completions endpoint).
///
/// Tool turns live in the conversation as an assistant message carrying the call (a tool-use block
/// with the call id, name and arguments) followed by a "tool" message carrying the result (a
/// tool-result block with the same id). Tool requests send them in the service's form: the
/// assistant's "tool_calls" and the tool message's "tool_call_id". Plain chat sends, which cannot
/// carry them, see both as text.
class OpenAIProvider : public OpenAICompatibleProvider
{
public:
    static inline const QUrl publicRoot = QUrl(QStringLiteral("https://api.openai.com"));
    static CompatibleService service(QUrl root = publicRoot);

    /// `chatAddress`: the chat address configured for the service, used as given; else the root's.
    OpenAIProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl root = publicRoot,
        std::optional<QUrl> chatAddress = std::nullopt);

    std::shared_ptr<BaseAIProvider> clone() const override;

    /// "/v1/responses" when `usesResponsesAPI()`, else "/v1/chat/completions".
    QString getEndpoint() const override;
    QUrl chatCompletionsUrl() const { return endpoint(); }
    QUrl responsesUrl() const { return cloudService::under(root(), QStringLiteral("/v1/responses")); }

    /// The model id (lowercased) holds "o1-pro", "o3", "o4", "o5" or "gpt-5".
    bool usesResponsesAPI() const override;
    bool isSearchPreviewModel() const override;
    /// The catalogue's context window for the model, else 128000.
    int getMaxtokenFor(const QString& model) const override;
    /// The catalogue's output limit for the model, else 16384.
    int getMaxOutputTokens(const QString& model) const;

    /// Offers the chat models among the listed ones by the adapter's rules, always with
    /// "gpt-3.5-turbo" first ("gpt-3.5-turbo-instruct" is offered, but not for chat).
    void processModels(const nlohmann::json& modelsData) override;
    /// The model lists a model-list reply's "data" gives, without touching any adapter.
    static ModelTables::Lists listsFrom(const nlohmann::json& modelsData);
    /// True when the listed id is left out (audio, realtime, research and other non-chat models).
    static bool shouldFilterModel(const QString& id);

    /// A whole reply of either dialect: the Responses reply's first message text when it has one,
    /// else the chat-completions reply's first choice.
    Result<QString> getMessage(const QByteArray& data) const override;
    std::vector<wire::Message> generateMessages(
        const QString& text, bool stream = true, std::size_t dropOldest = 0) const override;

    // ---- native tool calling ----
    /// False for the o1-preview and o1-mini models, which take no tools.
    bool supportsToolCalling() const override;
    /// One non-streamed chat-completions request offering the tools. The question and the first
    /// call the model chose join the conversation; a direct answer does not. Up to three requests
    /// when the service refuses the token-limit member.
    QCoro::Task<Result<ToolCallResponse>> sendMessageWithTools(
        QString message, std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt) override;
    /// Answers the call the conversation ends with: its result goes out (redacted) as the tool
    /// message of that call, and the model's answer comes back and joins the conversation. A result
    /// for any other call is refused without a request; a failed exchange leaves the conversation
    /// as it was, so no unanswered tool message stays in it.
    QCoro::Task<Result<QString>> sendToolResult(QString toolCallId, QString toolName, QString content) override;
    std::vector<nlohmann::json> buildToolsArray(const std::vector<ToolDefinition>& tools) const override;
    Result<std::vector<ToolCallResult>> parseToolCalls(const QByteArray& data) const override;

    /// The smallest of half the context window, the output limit and 4096.
    int toolTokenLimit() const;

protected:
    OpenAIProvider(const OpenAIProvider& other) = default;
    std::optional<nlohmann::json> listOf(const nlohmann::json& reply) const override;

private:
    // The turn reads the conversation and redacts the way this provider's own sends do.
    friend class OpenAIToolTurn;
    OpenAIToolTurn m_toolTurn;
};

} // namespace corvane
