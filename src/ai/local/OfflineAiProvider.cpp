/*
 * Speaks Ollama's own JSON dialect for chat, streamed lines and tool calls, on top of the base's
 * address and model-list handling. A tool exchange takes two calls in order: sendMessageWithTools
 * asks the model and remembers a requested call as the pending turn, then sendToolResult rebuilds
 * the conversation around that turn and returns the final answer. Both go through postToolRequest,
 * and both record only the user's text and the final answer in the history. Text is redacted on
 * its way out and restored on its way back to the caller. Embedding models and their widths are
 * recognised by name.
 */
#include "ai/local/OfflineAiProvider.h"

#include "ai/tools/ToolDialects.h"
#include "foundation/DebugLog.h"

#include <QUuid>

namespace corvane {

namespace {

// Compared with lower-cased model names, so an entry has to be in lower case to match at all.
const QStringList embeddingFragments {
    QStringLiteral("multilingual-e5-large"),
    QStringLiteral("mxbai-embed-large"),
    QStringLiteral("bge-m3"),
    QStringLiteral("snowflake-arctic-embed"),
    QStringLiteral("all-minilm"),
    QStringLiteral("bge-large"),
    QStringLiteral("paraphrase-multilingual"),
    QStringLiteral("snowflake-arctic-embed2"),
    QStringLiteral("granite-embedding"),
    QStringLiteral("nomic-embed-text"),
    // Only the embedding line of the family: its chat models ("qwen3:8b") make no embeddings.
    QStringLiteral("qwen3-embedding"),
};

// Returned as it stands when the root is Fireworks, without consulting the fetched model list.
const QStringList fireworksEmbeddingModels {
    QStringLiteral("nomic-ai/nomic-embed-text-v1.5"),
    QStringLiteral("nomic-ai/nomic-embed-text-v1"),
    QStringLiteral("WhereIsAI/UAE-Large-V1"),
    QStringLiteral("thenlper/gte-large"),
    QStringLiteral("thenlper/gte-base"),
};

AppError toolRequestFailed()
{
    return AppError(ollamaToolCallingErrorDomain, -1, QStringLiteral("Ollama tool calling request failed"));
}

// Made fresh at each conversion, so reading the same reply twice gives its calls different ids.
// sendToolResult does not look at the id; it goes by the pending turn.
QString newCallId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

ToolCallResult toolCallResult(const wire::OllamaToolCall& call)
{
    return ToolCallResult { newCallId(), call.function.name, QString::fromUtf8(call.function.argumentsJson()),
        std::nullopt };
}

/// Ollama reports a failure as an object with an "error" member, also inside a stream.
std::optional<AppError> serverError(const QByteArray& line)
{
    // Text that is not a JSON object, or has no "error" member, yields nothing, so a caller can
    // try this on any reply. {"error":"model not found"} gives that text, while an error that is
    // itself an object is shown as compact JSON.
    Result<nlohmann::json> parsed = wire::parseJson(line);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const auto error = parsed->find("error");
    if (error == parsed->end()) {
        return std::nullopt;
    }
    const QString text = error->is_string() ? wire::toQString(error->get<std::string>())
                                            : QString::fromUtf8(wire::compactJson(*error));
    return textError(QStringLiteral("The local model server reported an error: ") + text);
}

} // namespace

OfflineAiProvider::OfflineAiProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QString baseUrl)
    : LocalServerProvider(std::move(environment), std::move(options),
        ServerTraits { defaultRoot, true, QStringLiteral("Ollama: "),
            QStringLiteral("Error in loading your custom AI, Please check the API endpoint") },
        std::move(baseUrl))
{ }

BaseAIProvider::Options OfflineAiProvider::defaults()
{
    return serverDefaults();
}

std::shared_ptr<BaseAIProvider> OfflineAiProvider::clone() const
{
    auto copy = std::shared_ptr<OfflineAiProvider>(new OfflineAiProvider(*this));
    // A tool turn belongs to the conversation it was asked in.
    copy->m_pendingToolTurn.reset();
    return copy;
}

bool OfflineAiProvider::isSmallOfflineModel(const QString& model)
{
    const QString name = model.toLower();
    for (const char* family : { "tinyllama", "phi-2", "gemma:2b" }) {
        if (name.contains(QLatin1String(family))) {
            return true;
        }
    }
    // "13b" and "11b" contain "3b" and "1b": a size counts only where it starts.
    static const QRegularExpression sizeTag(QStringLiteral("(^|[^0-9.])(1b|3b|0\\.5b|0\\.6b)($|[^0-9a-z])"));
    // The dot is excluded too, so "1.3b" is not taken for "3b". "qwen2.5:0.5b-instruct" matches,
    // since ":" comes before the size and "-" after it; "1bit" does not, because a letter follows.
    return sizeTag.match(name).hasMatch();
}

Result<QByteArray> OfflineAiProvider::jsonBody(const QString& text, bool stream, std::size_t dropOldest)
{
    print("JSON BODY", model());
    const QString actual = getModelMatch(model());
    // The matched name is stored, so the adapter's selected model changes along with the request.
    if (actual != model()) {
        setModel(actual);
    }
    print("Chat model actual LM", actual);
    const std::vector<wire::Message> messages = redactedForSending(generateMessages(text, true, dropOldest));
    const bool small = isSmallOfflineModel(actual);
    // Small models get the stronger penalty against repeating themselves: "gemma:2b" is sent 1.5
    // and "llama3:8b" 1.1.
    const double penalty = small ? 1.5 : 1.1;
    print(QStringLiteral("   🔄 Repeat penalty: ") + QString::number(penalty) + QStringLiteral(" (small model: ")
        + (small ? QStringLiteral("true") : QStringLiteral("false")) + u')');
    // Ordered JSON writes the members in the order they are added here; the plain type would sort
    // them by name.
    nlohmann::ordered_json body;
    body["model"] = wire::toStd(actual);
    body["messages"] = nlohmann::ordered_json::array();
    for (const wire::Message& message : messages) {
        body["messages"].push_back(message.toJson());
    }
    body["stream"] = stream;
    body["options"] = { { "temperature", temperature() }, { "repeat_penalty", penalty }, { "num_predict", 4096 } };
    return wire::compactJson(body);
}

// Reads one line of the stream. A blank line means nothing has happened yet. A line that cannot be
// decoded ends in an error only if the server reported one; otherwise it yields no text and no
// end, and reading can go on.
IncomingContent OfflineAiProvider::getIncomingContent(const QByteArray& line) const
{
    if (line.trimmed().isEmpty()) {
        return {};
    }
    Result<wire::OllamaResponse> decoded = wire::OllamaResponse::decode(line);
    if (!decoded) {
        IncomingContent content;
        content.error = serverError(line);
        return content;
    }
    IncomingContent content;
    if (decoded->message.content && !decoded->message.content->isEmpty()) {
        content.piece = *decoded->message.content;
    }
    // A line without "done" does not end the stream. Text and the end mark may come on the same
    // line, and both are passed on.
    content.ended = decoded->done.value_or(false);
    return content;
}

Result<QString> OfflineAiProvider::getMessage(const QByteArray& data) const
{
    // Looked for first, so the user sees the server's own words and not a complaint about a
    // missing field. A reply without content counts as an empty answer, not as a failure.
    if (std::optional<AppError> error = serverError(data)) {
        return *error;
    }
    Result<wire::OllamaResponse> decoded = wire::OllamaResponse::decode(data);
    if (!decoded) {
        return decoded.error();
    }
    return decoded->message.content.value_or(QString());
}

QStringList OfflineAiProvider::getEmbeddingModels() const
{
    if (isFireworksRoot(rootUrl())) {
        return fireworksEmbeddingModels;
    }
    QStringList found;
    for (const QString& name : models()) {
        // Lower-cased for the comparison only. The list returns the server's own spelling, which
        // is the name a request has to use.
        const QString lowered = name.toLower();
        if (std::any_of(embeddingFragments.begin(), embeddingFragments.end(),
                [&](const QString& fragment) { return lowered.contains(fragment); })) {
            found << name;
        }
    }
    return found;
}

int OfflineAiProvider::namedEmbeddingDimension(const QString& model) const
{
    struct Row
    {
        std::initializer_list<const char*> fragments;
        int dimension;
    };
    // The server's names carry the size after a colon ("qwen3-embedding:8b"), some copies after a
    // dash; both are read. Row 1 before row 2: "snowflake-arctic-embed2" contains the other name.
    static const Row rows[] = {
        { { "multilingual-e5-large", "mxbai-embed-large", "bge-m3", "snowflake-arctic-embed2", "bge-large" }, 1024 },
        { { "snowflake-arctic-embed", "paraphrase-multilingual", "nomic-embed-text" }, 768 },
        { { "all-minilm", "granite-embedding" }, 384 },
        { { "qwen3-embedding-8b", "qwen3-embedding:8b" }, 4096 },
        { { "qwen3-embedding-4b", "qwen3-embedding:4b" }, 2560 },
        { { "qwen3-embedding-0.6b", "qwen3-embedding:0.6b" }, 1024 },
    };
    // The first matching row decides. "snowflake-arctic-embed2:latest" stops at row 1 with 1024;
    // tested against row 2 first, it would give 768. A new fragment that contains an existing one
    // must therefore go above it.
    const QString lowered = model.toLower();
    for (const Row& row : rows) {
        for (const char* fragment : row.fragments) {
            if (lowered.contains(QLatin1String(fragment))) {
                return row.dimension;
            }
        }
    }
    // A name that fits no row gets this width until a probe has measured the real one.
    return 768;
}

// ---- tool calling ----

std::vector<nlohmann::json> OfflineAiProvider::buildToolsArray(const std::vector<ToolDefinition>& tools) const
{
    return ToolFormatHelper::buildOpenAIFormat(tools);
}

// Returns all calls in the reply, in the server's order, and an empty list when the model asked
// for none. sendMessageWithTools does not use this; it takes just the first call.
Result<std::vector<ToolCallResult>> OfflineAiProvider::parseToolCalls(const QByteArray& data) const
{
    Result<wire::OllamaToolCallingResponse> decoded = wire::OllamaToolCallingResponse::decode(data);
    if (!decoded) {
        return decoded.error();
    }
    std::vector<ToolCallResult> calls;
    for (const wire::OllamaToolCall& call : decoded->message.tool_calls) {
        calls.push_back(toolCallResult(call));
    }
    return calls;
}

// Rebuilds the whole conversation for each tool request: system message, history, then the user's
// text. Each message is flattened to a plain string, so this list carries a role and one text per
// entry.
nlohmann::json OfflineAiProvider::toolRequestMessages(
    const QString& userText, const std::optional<QString>& systemPrompt)
{
    std::vector<wire::Message> messages = generateMessages(userText, true);
    // The caller's prompt stands in for the provider's own: one system message, not two. The
    // history and the user's parts of that prompt leave redacted when the server is elsewhere.
    if (systemPrompt) {
        // Overwrites the first message, which relies on generateMessages putting the system
        // message there; with another order a turn of the conversation would be lost. It happens
        // before the redaction so that the caller's prompt is covered as well.
        messages.front() = wire::Message(QStringLiteral("system"), *systemPrompt);
    }
    messages = redactedForSending(std::move(messages));
    nlohmann::json list = nlohmann::json::array();
    for (const wire::Message& message : messages) {
        list.push_back({ { "role", wire::toStd(message.role) }, { "content", wire::toStd(message.flattenedText()) } });
    }
    return list;
}

// Sends the matched model name without storing it, unlike jsonBody, so a tool request leaves the
// selected model as it was.
nlohmann::json OfflineAiProvider::toolRequestBody(nlohmann::json messages) const
{
    // Tool turns are never streamed and take no repeat penalty.
    return { { "model", wire::toStd(getModelMatch(model())) }, { "messages", std::move(messages) }, { "stream", false },
        { "options", { { "temperature", temperature() }, { "num_predict", 4096 } } } };
}

// Takes the adapter as a shared_ptr by value, which keeps it alive in the coroutine's frame until
// the server has answered. The model-list fetch makes the opposite choice and lets the adapter go.
QCoro::Task<Result<wire::OllamaToolCallingResponse>> OfflineAiProvider::postToolRequest(
    std::shared_ptr<OfflineAiProvider> self, nlohmann::json body)
{
    const QUrl url(self->getEndpoint(), QUrl::StrictMode);
    std::weak_ptr<HttpClient> http = self->environment() ? self->environment()->http : std::weak_ptr<HttpClient>();
    if (!url.isValid() || url.host().isEmpty() || http.expired()) {
        print(QStringLiteral("Invalid URL for Offline AI tool calling"));
        co_return textError(QStringLiteral("The address saved for Offline AI is not a valid web address. Check it in "
                                           "Preferences."));
    }
    HttpRequest request = HttpRequest::post(url, wire::compactJson(body));
    request.timeout = std::chrono::seconds(60);
    request.urlFromOutside = true;
    auto sending = sendThrough(http, request);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return response.error();
    }
    // Any other status gives one general error, and the body is not read.
    if (response->status != 200) {
        print(QStringLiteral("Ollama tool calling status ") + QString::number(response->status));
        co_return toolRequestFailed();
    }
    co_return wire::OllamaToolCallingResponse::decode(response->body);
}

QCoro::Task<Result<ToolCallResponse>> OfflineAiProvider::sendMessageWithTools(
    QString message, std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt)
{
    auto self = std::static_pointer_cast<OfflineAiProvider>(shared_from_this());
    // Cleared before the request goes out, so after a failed or plain-text reply no older call is
    // left for sendToolResult to answer.
    m_pendingToolTurn.reset();
    // Redacted once here and kept in this form, so the request, the pending turn and the history
    // share the same text.
    const QString userText = redactOutboundTextIfNeeded(message, QStringLiteral("toolCalling"));
    nlohmann::json body = toolRequestBody(toolRequestMessages(userText, systemPrompt));
    body["tools"] = buildToolsArray(tools);
    auto posting = postToolRequest(self, std::move(body));
    Result<wire::OllamaToolCallingResponse> reply = co_await std::move(posting);
    if (!reply) {
        co_return reply.error();
    }
    if (!reply->message.tool_calls.empty()) {
        // One call is handled per turn. If the model asks for several, the first is kept and
        // returned, and the others are dropped.
        const wire::OllamaToolCall& call = reply->message.tool_calls.front();
        self->m_pendingToolTurn = PendingToolTurn { userText, systemPrompt, call };
        co_return ToolCallResponse { toolCallResult(call), std::nullopt };
    }
    const QString answer = reply->message.content.value_or(QString());
    // An empty answer is left out of the history. A recorded one is stored as the server sent it,
    // while the caller receives the text with the redacted parts restored.
    if (!answer.isEmpty()) {
        self->appendToHistoryList(userText, answer);
    }
    co_return ToolCallResponse { std::nullopt, self->deAnonymizeIfNeeded(answer, QStringLiteral("toolCalling")) };
}

// The first two arguments are ignored: the pending turn alone decides which call the content
// answers, so at most one call can be open at a time.
QCoro::Task<Result<QString>> OfflineAiProvider::sendToolResult(QString, QString, QString content)
{
    auto self = std::static_pointer_cast<OfflineAiProvider>(shared_from_this());
    if (!m_pendingToolTurn) {
        co_return textError(QStringLiteral("No tool call is waiting for its result."));
    }
    // A copy, because the member can be cleared or replaced while the request is under way and the
    // user's text is needed again after it.
    const PendingToolTurn turn = *m_pendingToolTurn;
    nlohmann::json messages = toolRequestMessages(turn.userText, turn.systemPrompt);
    // The model sees its own call before the result, as the dialect expects.
    messages.push_back({ { "role", "assistant" }, { "content", "" },
        { "tool_calls",
            nlohmann::json::array({ { { "function",
                { { "name", wire::toStd(turn.call.function.name) },
                    { "arguments", turn.call.function.arguments } } } } }) } });
    messages.push_back({ { "role", "tool" }, { "content", wire::toStd(redactForToolCalling(content)) } });
    // This body has no "tools" member, so the model is offered no further calls, and its reply is
    // read for its text alone.
    auto posting = postToolRequest(self, toolRequestBody(std::move(messages)));
    Result<wire::OllamaToolCallingResponse> reply = co_await std::move(posting);
    // On failure the pending turn stays, so the same result can be sent again. It is cleared only
    // once a reply has been decoded.
    if (!reply) {
        co_return reply.error();
    }
    self->m_pendingToolTurn.reset();
    const QString answer = reply->message.content.value_or(QString());
    if (!answer.isEmpty()) {
        self->appendToHistoryList(turn.userText, answer);
    }
    co_return self->deAnonymizeIfNeeded(answer, QStringLiteral("toolCalling"));
}

} // namespace corvane
