/*
 * Runs a tool call as two requests on the chat-completions endpoint. ask() sends the question with
 * the tools and stores the question and the chosen call in the conversation; answerResult() then
 * sends the tool's result and stores the model's answer. Both build the message list with
 * wireMessages(), the body with requestBody(), and post through postWithTokenRetry(). The system
 * prompt and tools of the last ask() are kept in the provider's m_toolTurn, so the second request
 * repeats them. Text is redacted before it leaves, and placeholders are restored in what the
 * caller gets.
 */
#include "ai/cloud/OpenAIToolTurn.h"

#include "ai/cloud/OpenAIProvider.h"
#include "ai/tools/ToolDialects.h"
#include "foundation/DebugLog.h"

namespace corvane {

namespace open_ai_tool_detail {

using tjson = nlohmann::json;

std::string toStdText(const QString& text)
{
    return text.toStdString();
}

// Returns the first block of the wanted kind, or null. The pointer leads into the message's own
// blocks, so it must not outlive the message or a change to them.
const wire::ContentBlock* blockOf(const wire::Message& message, bool toolUse)
{
    if (!message.contentChildren) {
        return nullptr;
    }
    for (const wire::ContentBlock& block : *message.contentChildren) {
        if (toolUse ? block.isToolUse() : block.isToolResult()) {
            return &block;
        }
    }
    return nullptr;
}

/// The call id of an assistant tool-call message, or of a tool message's result.
std::optional<QString> callIdOf(const wire::Message& message)
{
    if (message.role == u"assistant") {
        if (const wire::ContentBlock* use = blockOf(message, true)) {
            return use->id;
        }
    } else if (message.role == u"tool") {
        if (const wire::ContentBlock* result = blockOf(message, false)) {
            return result->tool_use_id;
        }
    }
    return std::nullopt;
}

QString bodyText(const QByteArray& body)
{
    // Invalid UTF-8 decodes to replacement characters; the service's text is ASCII in practice.
    return QString::fromUtf8(body);
}

// Tells a 400 about the token limit from any other 400, so that unrelated errors are not retried.
bool namesTokenField(const QByteArray& body)
{
    const QString text = bodyText(body);
    return text.contains(u"max_tokens") || text.contains(u"max_completion_tokens");
}

// Removes the result only while it is still the last message and has the same call id, so nothing
// added after it can be taken out by mistake.
void withdrawToolResult(ConversationHistory& history, quint64 generation, const QString& toolCallId)
{
    history.editIfGeneration(generation, [&](std::vector<wire::Message>& messages) {
        if (!messages.empty() && messages.back().role == u"tool" && callIdOf(messages.back()) == toolCallId) {
            messages.pop_back();
            return true;
        }
        return false;
    });
}

} // namespace open_ai_tool_detail

using namespace open_ai_tool_detail;

// Writes a call and its result in tool form only when they stand next to each other with the same
// id; both branches test the same pair, so they agree. Assistant call A followed by tool result A
// becomes "tool_calls" and "tool_call_id". Call A followed by a user message goes out as its text,
// and a result with no matching call before it becomes a user message.
nlohmann::json OpenAIToolTurn::wireMessages(const std::vector<wire::Message>& messages)
{
    tjson out = tjson::array();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const wire::Message& message = messages[i];
        const std::optional<QString> id = callIdOf(message);
        if (message.role == u"assistant" && id) {
            const bool answered
                = i + 1 < messages.size() && messages[i + 1].role == u"tool" && callIdOf(messages[i + 1]) == id;
            if (answered) {
                // Cannot be null here: callIdOf() found the id in this same block.
                const wire::ContentBlock* use = blockOf(message, true);
                tjson call { { "id", toStdText(*id) }, { "type", "function" },
                    { "function",
                        { { "name", toStdText(use->name.value_or(QString())) },
                            { "arguments", toStdText(use->inputJSON().value_or(QStringLiteral("{}"))) } } } };
                out.push_back(tjson {
                    { "role", "assistant" }, { "content", nullptr }, { "tool_calls", tjson::array({ call }) } });
                continue;
            }
            out.push_back(tjson { { "role", "assistant" }, { "content", toStdText(message.content) } });
            continue;
        }
        if (message.role == u"tool") {
            const bool answers = id && i > 0 && messages[i - 1].role == u"assistant" && callIdOf(messages[i - 1]) == id;
            if (answers) {
                out.push_back(tjson { { "role", "tool" }, { "tool_call_id", toStdText(*id) },
                    { "content", toStdText(message.content) } });
            } else {
                out.push_back(tjson {
                    { "role", "user" }, { "content", toStdText(QStringLiteral("[Tool result] ") + message.content) } });
            }
            continue;
        }
        out.push_back(tjson { { "role", toStdText(message.role) }, { "content", toStdText(message.content) } });
    }
    return out;
}

// The choice is sent only along with tools, as it has no meaning without them. The limit goes
// under a single name, which postWithTokenRetry() relies on when it swaps or drops it.
nlohmann::json OpenAIToolTurn::requestBody(const OpenAIProvider& provider, nlohmann::json messages,
    const std::vector<nlohmann::json>& tools, const QString& toolChoice)
{
    tjson body;
    body["model"] = toStdText(provider.model());
    body["messages"] = std::move(messages);
    if (!tools.empty()) {
        body["tools"] = tools;
        body["tool_choice"] = toStdText(toolChoice);
    }
    body["stream"] = false;
    // Temperature is left out for reasoning and search-preview models.
    if (!BaseAIProvider::isReasoningModel(provider.model()) && !provider.isSearchPreviewModel()) {
        body["temperature"] = provider.temperature();
    }
    body[BaseAIProvider::useMaxCompletionTokens(provider.model()) ? "max_completion_tokens" : "max_tokens"]
        = provider.toolTokenLimit();
    return body;
}

// Uses chatCompletionsUrl() and not getEndpoint(), so a model such as "gpt-5", whose plain chats
// go to the Responses address, still makes its tool calls here.
HttpRequest OpenAIToolTurn::request(const OpenAIProvider& provider)
{
    HttpRequest request = HttpRequest::post(provider.chatCompletionsUrl(), {});
    request.timeout = std::chrono::seconds(60);
    request.setHeader("User-Agent", "Corvane");
    return request;
}

// Posts the body up to three times. If "max_completion_tokens": 4096 is refused, the second try
// sends "max_tokens": 4096 and the third sends no limit; the third reply is final whatever it
// says. A transport error, or a 400 that names neither member, ends the loop at once.
QCoro::Task<Result<HttpResponse>> OpenAIToolTurn::postWithTokenRetry(
    std::shared_ptr<OpenAIProvider> self, HttpRequest request, nlohmann::json body)
{
    Result<QString> key = self->getAPIKey();
    if (!key) {
        co_return key.error();
    }
    // An empty key is not an error: the request goes out without an Authorization header.
    if (!key->isEmpty()) {
        request.setHeader("Authorization", "Bearer " + key->toUtf8());
    }
    std::weak_ptr<HttpClient> http = self->environment() ? self->environment()->http : std::weak_ptr<HttpClient>();
    if (http.expired()) {
        co_return toolCallingError::networkError(AppError(QStringLiteral("Invalid response"), -1, QString()));
    }
    // The services differ on the name of the limit: one refusal switches names, a second drops it.
    for (int attempt = 1;; ++attempt) {
        // The body is written out anew for each attempt, since a refusal changes it.
        request.body = QByteArray::fromStdString(body.dump());
        auto sending = sendThrough(http, request);
        Result<HttpResponse> reply = co_await std::move(sending);
        if (!reply) {
            co_return reply.error();
        }
        if (attempt < 3 && reply->status == 400 && namesTokenField(reply->body)) {
            const char* sent = body.contains("max_completion_tokens") ? "max_completion_tokens" : "max_tokens";
            // The string_view makes this compare the text; comparing two const char* would compare
            // addresses.
            const char* other = std::string_view(sent) == "max_tokens" ? "max_completion_tokens" : "max_tokens";
            // Copied before the erase, which destroys the value inside the body.
            const tjson limit = body[sent];
            body.erase(sent);
            if (attempt == 1) {
                print(QStringLiteral("OpenAI Tool Calling: '") + QLatin1String(sent)
                    + QStringLiteral("' rejected, retrying with '") + QLatin1String(other) + u'\'');
                body[other] = limit;
            } else {
                print(QStringLiteral("OpenAI Tool Calling: '") + QLatin1String(sent)
                    + QStringLiteral("' also rejected, retrying without token limit"));
            }
            continue;
        }
        if (!reply->isSuccess()) {
            const QString text = reply->body.isEmpty() ? QStringLiteral("Unknown error") : bodyText(reply->body);
            // The service's text may repeat the user's request: only its length is logged.
            print(QStringLiteral("OpenAI Tool Calling Error (") + QString::number(reply->status) + QStringLiteral("): ")
                + QString::number(text.size()) + QStringLiteral(" characters"));
            co_return toolCallingError::httpFailure(reply->status, text);
        }
        co_return reply;
    }
}

// The conversation is changed only once a call has been parsed, so a failed request or a direct
// answer leaves it as it was. The question is redacted first and added after the history, then the
// whole list is redacted before sending.
QCoro::Task<Result<ToolCallResponse>> OpenAIToolTurn::ask(std::shared_ptr<OpenAIProvider> self, QString message,
    std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt)
{
    // Tool requests leave redacted like every chat request: the question in the conversation's
    // scope, then the whole list in the same scope.
    auto redacting = BaseAIProvider::redactedOutbound(self, message, QStringLiteral("toolCalling"));
    const QString sentText = co_await std::move(redacting);
    QString system = systemPrompt ? *systemPrompt : self->getSystemMessage().content;
    // Placeholders in this question or in earlier turns need the instruction that explains them.
    if ((sentText != message || ConversationRedaction::hasPlaceholderInstruction(self->systemMessage().content))
        && !ConversationRedaction::hasPlaceholderInstruction(system)) {
        system = ConversationRedaction::withPlaceholderInstruction(system);
    }
    // Stored with the placeholder instruction already added, so answerResult() sends the same
    // text.
    self->m_toolTurn.m_lastSystemPrompt = system;
    std::vector<wire::Message> messages { wire::Message(QStringLiteral("system"), system) };
    for (wire::Message& past : self->history()) {
        messages.push_back(std::move(past));
    }
    messages.emplace_back(QStringLiteral("user"), sentText);
    auto redactingHistory = BaseAIProvider::redactAhead(self, messages);
    co_await std::move(redactingHistory);
    messages = self->redactedForSending(std::move(messages));

    // Kept in wire form for answerResult(), which has no tool definitions of its own.
    self->m_toolTurn.m_lastTools = self->buildToolsArray(tools);
    const nlohmann::json body
        = requestBody(*self, wireMessages(messages), self->m_toolTurn.m_lastTools, QStringLiteral("auto"));
    auto posting = postWithTokenRetry(self, request(*self), body);
    Result<HttpResponse> reply = co_await std::move(posting);
    if (!reply) {
        co_return reply.error();
    }
    Result<std::vector<ToolCallResult>> calls = self->parseToolCalls(reply->body);
    if (!calls) {
        co_return calls.error();
    }
    if (!calls->empty()) {
        // Only the first call is answered, so only it joins the conversation: a call left without
        // its result would make every later tool request invalid.
        ToolCallResult call = calls->front();
        // Taken before the arguments are restored below: the conversation keeps them as the model
        // sent them, placeholders included, while the caller gets the real values.
        const QByteArray arguments = call.arguments.toUtf8();
        wire::Message assistant(QStringLiteral("assistant"),
            std::vector<wire::ContentBlock> { wire::ContentBlock::toolUse(call.toolCallId, call.toolName, arguments) });
        // This text stands in for the call wherever the block cannot be sent: in plain chats, and
        // in tool requests while the call has no result.
        assistant.content = QStringLiteral("[Tool call: ") + call.toolName + u']';
        // The question and the call go in together, so the conversation never holds one without
        // the other.
        self->conversation().pushExchange(wire::Message(QStringLiteral("user"), sentText), std::move(assistant));
        call.arguments = self->deAnonymizeIfNeeded(call.arguments, QStringLiteral("toolCalling"));
        co_return ToolCallResponse { std::move(call), std::nullopt };
    }
    const nlohmann::json root = nlohmann::json::parse(reply->body.constBegin(), reply->body.constEnd(), nullptr, false);
    if (root.is_discarded()) {
        co_return toolCallingError::parsingFailed(QStringLiteral("Invalid OpenAI response structure"));
    }
    const nlohmann::json* content = nullptr;
    // Each level is checked before it is entered, because a const JSON value must not be indexed
    // by a missing key or position.
    if (root.is_object() && root.contains("choices") && root["choices"].is_array() && !root["choices"].empty()
        && root["choices"][0].is_object() && root["choices"][0].contains("message")
        && root["choices"][0]["message"].is_object() && root["choices"][0]["message"].contains("content")
        && root["choices"][0]["message"]["content"].is_string()) {
        content = &root["choices"][0]["message"]["content"];
    }
    // Valid JSON without text, such as a null "content", is not an error: the caller gets a
    // response with neither a call nor an answer.
    if (!content) {
        co_return ToolCallResponse {};
    }
    const QString text = QString::fromStdString(content->get<std::string>());
    print(QStringLiteral("OpenAI Tool Calling: No tool called, captured direct response (")
        + QString::number(text.size()) + QStringLiteral(" chars)"));
    co_return ToolCallResponse { std::nullopt, self->deAnonymizeIfNeeded(text, QStringLiteral("toolCalling")) };
}

// Stores the result, sends the conversation with it, then either adds the answer or takes the
// result out again. The result has to be stored first, because the request is built from the
// history.
QCoro::Task<Result<QString>> OpenAIToolTurn::answerResult(
    std::shared_ptr<OpenAIProvider> self, QString toolCallId, QString content)
{
    const std::vector<wire::Message> before = self->history();
    // The call must be the last message. Once it has been answered, the conversation ends with
    // something else, so a second result for the same id is refused.
    if (before.empty() || before.back().role != u"assistant" || callIdOf(before.back()) != toolCallId) {
        co_return toolCallingError::invalidResponse(
            QStringLiteral("the conversation has no tool call waiting for this result"));
    }
    auto redacting = BaseAIProvider::redactedForToolCalling(self, content);
    const QString redacted = co_await std::move(redacting);
    wire::Message tool(QStringLiteral("tool"),
        std::vector<wire::ContentBlock> { wire::ContentBlock::toolResult(toolCallId, redacted, false) });
    // The block holds the id that pairs the result with its call; this text is what wireMessages()
    // and generateMessages() send.
    tool.content = redacted;
    self->conversation().push(tool);
    // Read before the waits below, so that the withdrawal and the stored answer are both tied to
    // this generation and not to one that arises while the request is out.
    const quint64 generation = self->historyGeneration();
    // The answer to a tool's result is written under the same instructions as the call.
    std::vector<wire::Message> messages { self->m_toolTurn.m_lastSystemPrompt
            ? wire::Message(QStringLiteral("system"), *self->m_toolTurn.m_lastSystemPrompt)
            : self->getSystemMessage() };
    for (wire::Message& past : self->history()) {
        messages.push_back(std::move(past));
    }
    auto redactingHistory = BaseAIProvider::redactAhead(self, messages);
    co_await std::move(redactingHistory);
    messages = self->redactedForSending(std::move(messages));
    // "none" keeps the tools declared but tells the model not to call one, so the reply should be
    // text that getMessage() can read.
    const nlohmann::json body
        = requestBody(*self, wireMessages(messages), self->m_toolTurn.m_lastTools, QStringLiteral("none"));
    auto posting = postWithTokenRetry(self, request(*self), body);
    Result<HttpResponse> reply = co_await std::move(posting);
    // The base's reader is named outright to bypass OpenAIProvider's override, which would try the
    // Responses form first for models such as "gpt-5"; this reply comes from chat completions.
    Result<QString> answer
        = reply ? self->CompatibleChatProvider::getMessage(reply->body) : Result<QString>(reply.error());
    // An empty answer is turned into an error so that it takes the withdrawal path below and is
    // not stored as a blank turn.
    if (answer && answer->isEmpty()) {
        answer = toolCallingError::invalidResponse(QStringLiteral("the model sent no answer to the tool result"));
    }
    if (!answer) {
        // The result answers the call that ends the conversation; it is taken out again, so a
        // retry (or the next question) never meets a tool message on its own.
        withdrawToolResult(self->conversation(), generation, toolCallId);
        co_return answer.error();
    }
    const QString restored = self->deAnonymizeIfNeeded(*answer, QStringLiteral("toolResult"));
    // The restored text is what gets stored; later tool requests redact the whole list again
    // before it leaves.
    self->conversation().editIfGeneration(generation, [&](std::vector<wire::Message>& messages) {
        messages.emplace_back(QStringLiteral("assistant"), restored);
        return true;
    });
    co_return restored;
}

} // namespace corvane
