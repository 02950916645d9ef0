#pragma once

#include "ai/tools/ToolTypes.h"
#include "ai/wire/ChatRecords.h"
#include "foundation/HttpClient.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class OpenAIProvider;

/// The OpenAI adapter's native tool calling: a question offered with tools, then the result of the call the model
/// chose, both on the chat-completions endpoint and in the conversation of the provider that owns the turn. It keeps
/// the tools and the system text of the last tool request, under which the answer to that call's result is asked.
///
/// The coroutines hold the provider for as long as they run; the state they read and write is the provider's own
/// turn, so a copy of the provider carries on where the copied one stood.
class OpenAIToolTurn
{
public:
    /// One non-streamed request offering the tools; see `OpenAIProvider::sendMessageWithTools`.
    static QCoro::Task<Result<ToolCallResponse>> ask(std::shared_ptr<OpenAIProvider> self, QString message,
        std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt);
    /// The result of the call the conversation ends with; see `OpenAIProvider::sendToolResult`.
    static QCoro::Task<Result<QString>> answerResult(
        std::shared_ptr<OpenAIProvider> self, QString toolCallId, QString content);

    /// The messages in the service's tool-calling form: a call goes out with "tool_calls" only when its result
    /// follows it, a result with "tool_call_id" only when its call precedes it; others become plain text.
    static nlohmann::json wireMessages(const std::vector<wire::Message>& messages);

private:
    static nlohmann::json requestBody(const OpenAIProvider& provider, nlohmann::json messages,
        const std::vector<nlohmann::json>& tools, const QString& toolChoice);
    static HttpRequest request(const OpenAIProvider& provider);
    /// Up to three requests when the service refuses the token-limit member.
    static QCoro::Task<Result<HttpResponse>> postWithTokenRetry(
        std::shared_ptr<OpenAIProvider> self, HttpRequest request, nlohmann::json body);

    std::vector<nlohmann::json> m_lastTools;
    std::optional<QString> m_lastSystemPrompt;
};

} // namespace corvane
