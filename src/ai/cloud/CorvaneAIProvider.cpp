/*
 * Talks to the maker's service in the chat-completions dialect, with requests that are signed as
 * well as keyed. For a tool request the base class first calls setHeaders, then toolRequestBody,
 * and then signs and sends the body; a refused body may be replaced and signed again. The reply is
 * searched for tool calls first and for plain text only when there are none. Ordinary chat bodies
 * come from the provider base and are rewritten here only when the history holds tool turns.
 */
#include "ai/cloud/CorvaneAIProvider.h"

#include "ai/cloud/RequestSigning.h"
#include "ai/cloud/ToolTurns.h"
#include "ai/tools/ToolDialects.h"
#include "ai/wire/JsonReader.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "platform/Clock.h"

namespace corvane {

using nlohmann::json;
using nlohmann::ordered_json;
using wire::Message;
using wire::toQString;
using wire::toStd;

namespace corvane_detail {

const QString corvaneProviderName = QStringLiteral("Corvane");
// Upper bound on the window taken from the catalogue: 128000 is cut to 40000, while 16000 stays as
// it is.
constexpr qint64 largestContextWindow = 40000;

// The match is case-sensitive and finds a part anywhere in the text, so the caller lower-cases the
// text first.
bool mentionsAny(const QString& text, std::initializer_list<const char*> parts)
{
    return std::any_of(
        parts.begin(), parts.end(), [&](const char* part) { return text.contains(QLatin1String(part)); });
}

/// The messages of an encoded chat-completions body with the tool turns in that dialect's form.
Result<QByteArray> withChatCompletionsToolTurns(const QByteArray& encoded)
{
    // The body is parsed twice: this copy reports malformed input and feeds the message reader,
    // while the ordered one below keeps the members in the order they were written.
    Result<json> parsed = wire::parseJson(encoded);
    if (!parsed) {
        return parsed.error();
    }
    return wire::decodeGuarded([&] {
        ordered_json body = ordered_json::parse(encoded.constData(), encoded.constData() + encoded.size());
        std::vector<Message> messages;
        const json& list = (*parsed)["messages"];
        for (const json& message : list) {
            messages.push_back(Message::fromJson(wire::JsonReader::of(message, wire::KeyStyle::AsWritten)));
        }
        ordered_json out = ordered_json::array();
        for (const Message& message : toolTurns::keepingWholeExchanges(std::move(messages))) {
            out.push_back(toolTurns::chatCompletionsMessage(message));
        }
        // Assigning to the existing key leaves it at its place among the members.
        body["messages"] = std::move(out);
        return wire::compactJson(body);
    });
}

} // namespace corvane_detail

using namespace corvane_detail;

CorvaneAIProvider::CorvaneAIProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase)
    : CloudProvider(std::move(environment), std::move(options), std::move(apiBase))
{ }

std::shared_ptr<BaseAIProvider> CorvaneAIProvider::clone() const
{
    return std::shared_ptr<CorvaneAIProvider>(new CorvaneAIProvider(*this));
}

QString CorvaneAIProvider::getEndpoint() const
{
    return apiUrl(chatPath).toString(QUrl::FullyEncoded);
}

QCoro::Task<void> CorvaneAIProvider::setHeaders()
{
    // An empty or refused key leaves out both key headers without failing here. The signature
    // headers cannot be set at this point, since the body they cover is not built yet.
    HttpRequest& request = requestInPreparation();
    request.setHeader("Content-Type", "application/json");
    if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
        request.setHeader("Authorization", "Bearer " + key->toUtf8());
        request.setHeader("x-api-key", key->toUtf8());
    }
    co_return;
}

// Must run after the body is final, because the signature covers its exact bytes. Without a body
// nothing is added.
void CorvaneAIProvider::applyRequestSignature()
{
    HttpRequest& request = requestInPreparation();
    if (request.body.isEmpty()) {
        return;
    }
    const ProviderEnvironment* env = environment().get();
    const SecretString key = env && env->makerSigningKey ? env->makerSigningKey() : SecretString();
    if (key.isEmpty()) {
        print("⚠️ Corvane requests go unsigned: no signing key is configured");
        return;
    }
    // A non-empty key proves that env is not null, so it is used unchecked from here on.
    const QString uniqueKey = env->keyValueStore ? env->keyValueStore->stringValue(uniqueKeyEntry) : QString();
    const QDateTime now = env->clock ? env->clock->now() : QDateTime::currentDateTimeUtc();
    // The same timestamp and unique key go into the signature and into the headers, so they are
    // read once. A moment 1.5 seconds after the epoch is sent as 1500.
    const qint64 timestamp = now.toMSecsSinceEpoch();
    request.setHeader("x-timestamp", QByteArray::number(timestamp));
    request.setHeader(
        "x-signature", requestSigning::signature(uniqueKey, timestamp, request.body, key.reveal().toUtf8()));
    request.setHeader("x-unique-key", uniqueKey.toUtf8());
}

int CorvaneAIProvider::getMaxtokenFor(const QString& name) const
{
    const std::optional<int> window = catalogueContextWindow(corvaneProviderName, name);
    return window ? std::min(*window, int(largestContextWindow)) : 4096;
}

Result<QByteArray> CorvaneAIProvider::jsonBody(const QString& text, bool stream, std::size_t dropOldest)
{
    Result<QByteArray> body = BaseAIProvider::jsonBody(text, stream, dropOldest);
    // Only a conversation that went through a tool exchange has blocks of that kind to rewrite.
    if (!body || !body->contains("\"tool_")) {
        return body;
    }
    return withChatCompletionsToolTurns(*body);
}

// Asks no server: the lists come from the catalogue, and the answer is true even when they are
// empty.
QCoro::Task<bool> CorvaneAIProvider::setup(ProviderMeta)
{
    takeCatalogueLists(corvaneProviderName);
    co_return true;
}

bool CorvaneAIProvider::supportsToolCalling() const
{
    // The answer follows the current model: "GPT-4o" is lowered and matches "gpt-4", while
    // "o1-mini" matches nothing and gets false.
    return mentionsAny(model().toLower(), { "claude", "gpt-4", "gpt-3.5", "gemini", "mistral", "llama" });
}

std::vector<json> CorvaneAIProvider::buildToolsArray(const std::vector<ToolDefinition>& tools) const
{
    return ToolFormatHelper::buildOpenAIFormat(tools);
}

Result<std::vector<ToolCallResult>> CorvaneAIProvider::parseToolCalls(const QByteArray& data) const
{
    return ToolResponseParser::parseOpenAIResponse(data);
}

Result<QByteArray> CorvaneAIProvider::toolRequestBody(
    std::vector<Message> messages, const std::vector<ToolDefinition>& tools) const
{
    // The first message must be the system message, so the list may not be empty. It is written
    // separately and removed before the remaining turns are converted.
    ordered_json list = ordered_json::array();
    list.push_back(ordered_json { { "role", "system" }, { "content", toStd(messages.front().content) } });
    messages.erase(messages.begin());
    for (const Message& message : toolTurns::keepingWholeExchanges(std::move(messages))) {
        list.push_back(toolTurns::chatCompletionsMessage(message));
    }
    ordered_json body;
    body["model"] = toStd(model());
    body["messages"] = std::move(list);
    // The tools are built as plain json, so they pass through text to become the ordered type used
    // for the body.
    body["tools"] = ordered_json::parse(json(buildToolsArray(tools)).dump());
    body["tool_choice"] = "auto";
    body["stream"] = false;
    const QString lowered = model().toLower();
    // Models with "o1" or "o3" anywhere in the name are sent no temperature.
    if (!lowered.contains(u"o1") && !lowered.contains(u"o3")) {
        body["temperature"] = temperature();
    }
    body[useMaxCompletionTokens(model()) ? "max_completion_tokens" : "max_tokens"] = getMaxtokenFor(model());
    return wire::compactJson(body);
}

std::optional<QByteArray> CorvaneAIProvider::retriedToolRequestBody(
    const QByteArray& body, const HttpResponse& response, int attempt) const
{
    // At most two replacements follow the first body. If "max_tokens" is refused at attempt 0, the
    // limit is renamed; if that is refused at attempt 1, it is removed; at attempt 2 the response
    // stands, whatever it is.
    if (response.status != 400 || attempt > 1) {
        return std::nullopt;
    }
    const QByteArray reason = response.body;
    if (!reason.contains("max_tokens") && !reason.contains("max_completion_tokens")) {
        return std::nullopt;
    }
    ordered_json next = ordered_json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (next.is_discarded()) {
        return std::nullopt;
    }
    // The name is read from the refused body, not derived from the model, because after one retry
    // the body no longer carries the original name.
    const char* sent = next.contains("max_completion_tokens") ? "max_completion_tokens" : "max_tokens";
    const char* other = qstrcmp(sent, "max_tokens") == 0 ? "max_completion_tokens" : "max_tokens";
    if (attempt == 0) {
        print(QStringLiteral("CorvaneAI Tool Calling: '") + QLatin1String(sent)
            + QStringLiteral("' rejected, retrying with '") + QLatin1String(other) + QStringLiteral("'"));
        next.erase(sent);
        next[other] = getMaxtokenFor(model());
    } else {
        print(QStringLiteral("CorvaneAI Tool Calling: '") + QLatin1String(sent)
            + QStringLiteral("' also rejected, retrying without token limit"));
        next.erase("max_tokens");
        next.erase("max_completion_tokens");
    }
    return wire::compactJson(next);
}

std::optional<QString> CorvaneAIProvider::directToolReply(const QByteArray& body) const
{
    Result<json> parsed = wire::parseJson(body);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const json& reply = *parsed;
    auto choices = reply.find("choices");
    if (choices == reply.end() || !choices->is_array() || choices->empty() || !(*choices)[0].is_object()) {
        return std::nullopt;
    }
    auto message = (*choices)[0].find("message");
    if (message == (*choices)[0].end() || !message->is_object()) {
        return std::nullopt;
    }
    auto content = message->find("content");
    // Content may be null or absent, which gives nothing; an empty string is still returned as a
    // reply.
    if (content == message->end() || !content->is_string()) {
        return std::nullopt;
    }
    return toQString(content->get<std::string>());
}

} // namespace corvane
