/*
 * Speaks Anthropic's Messages API: it builds plain and tool request bodies, reads streamed and
 * whole replies, and checks a key by listing the models. Both body builders expect the system
 * prompt as the first message and move it into a field of its own. Streamed replies arrive line by
 * line in getIncomingContent, whole ones go to getMessage, and replies to tool requests to
 * parseToolCalls and directToolReply. setup fills the model lists from the service, or from the
 * catalogue when the service gives no usable list.
 */
#include "ai/cloud/ClaudeAIProvider.h"

#include "ai/cloud/ToolTurns.h"
#include "ai/tools/ToolDialects.h"
#include "ai/wire/JsonReader.h"
#include "foundation/DebugLog.h"

namespace corvane {

using nlohmann::json;
using wire::Message;
using wire::toQString;
using wire::toStd;

namespace claude_detail {

// The name under which the catalogue is asked, both for context windows and for the fallback model
// lists.
const QString claudeProviderName = QStringLiteral("Claude");

/// The model list of one page; every entry must have all four members or the list is refused.
std::optional<QStringList> modelIds(const QByteArray& body)
{
    Result<json> parsed = wire::parseJson(body);
    if (!parsed) {
        print("Error decoding response: ", parsed.error().message());
        return std::nullopt;
    }
    Result<QStringList> ids = wire::decodeGuarded([&] {
        const wire::JsonReader reader = wire::JsonReader::of(*parsed, wire::KeyStyle::AsWritten);
        // Only the presence and type of this member matter; its value is not used, and no further
        // page is requested.
        reader.requiredBool("has_more");
        QStringList out;
        const json& data = reader.requiredArray("data");
        for (std::size_t i = 0; i < data.size(); ++i) {
            const wire::JsonReader entry = reader.element(data[i], "data", i);
            // These three are read for the check alone; the id is what is kept.
            entry.requiredString("created_at");
            entry.requiredString("display_name");
            entry.requiredString("type");
            out << entry.requiredString("id");
        }
        return out;
    });
    if (!ids) {
        print("Error decoding response: ", ids.error().message());
        return std::nullopt;
    }
    return *ids;
}

json messagesJson(const std::vector<Message>& messages)
{
    json out = json::array();
    for (const Message& message : toolTurns::keepingWholeExchanges(messages)) {
        // The round trip through text gives plain json values, whatever JSON type toJson returns.
        out.push_back(json::parse(message.toJson().dump()));
    }
    return out;
}

} // namespace claude_detail

using namespace claude_detail;

ClaudeAIProvider::ClaudeAIProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase)
    : CloudProvider(std::move(environment), std::move(options), std::move(apiBase))
{ }

std::shared_ptr<BaseAIProvider> ClaudeAIProvider::clone() const
{
    return std::shared_ptr<ClaudeAIProvider>(new ClaudeAIProvider(*this));
}

QString ClaudeAIProvider::getEndpoint() const
{
    return apiUrl(QStringLiteral("/v1/messages")).toString(QUrl::FullyEncoded);
}

QCoro::Task<void> ClaudeAIProvider::setHeaders()
{
    HttpRequest& request = requestInPreparation();
    request.setHeader("anthropic-version", apiVersion);
    request.setHeader("content-type", "application/json");
    // A refused key (one holding a line break) is left out here; the send reports it.
    if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
        request.setHeader("x-api-key", key->toUtf8());
    }
    co_return;
}

int ClaudeAIProvider::getMaxtokenFor(const QString& name) const
{
    const std::optional<int> window = catalogueContextWindow(claudeProviderName, name);
    // A model the catalogue does not know gets 4096.
    return window ? *window : 4096;
}

// Relies on outboundMessages returning at least one message with the system prompt first; an empty
// list would make front() undefined.
Result<QByteArray> ClaudeAIProvider::jsonBody(const QString& text, bool stream, std::size_t dropOldest)
{
    std::vector<Message> messages = outboundMessages(text, stream, dropOldest);
    wire::Request request;
    request.model = model();
    // The system text has to be copied out before the erase below removes its message, and the
    // erase has to come before the exchanges are filtered, so that the filter sees conversation
    // turns only.
    request.temperature = temperature();
    // The service takes the system prompt beside the messages, never as one of them.
    request.system = messages.front().content;
    messages.erase(messages.begin());
    request.messages = toolTurns::keepingWholeExchanges(std::move(messages));
    request.stream = stream;
    request.max_tokens = maxAnswerTokens;
    print("Claude request", model(), int(request.messages.size()), QStringLiteral("messages"));
    return request.encode();
}

// Turns one line of the event stream into a piece of text, an error, the end mark or nothing. An
// empty result means "go on", which is how "event:" lines, blank lines and events without text
// pass through.
IncomingContent ClaudeAIProvider::getIncomingContent(const QByteArray& line) const
{
    if (!line.startsWith("data: ")) {
        return {};
    }
    // Six is the length of "data: ", so only the JSON after it is parsed.
    Result<json> event = wire::parseJson(line.mid(6));
    // Not every parse failure is an error: isUnreadableEventData decides, and data it does not
    // flag is skipped below like any other line without content.
    if (!event && isUnreadableEventData(line.mid(6))) {
        print("⚠️ Claude stream event unreadable");
        return IncomingContent { std::nullopt, unreadablePieceError() };
    }
    if (!event || !event->is_object()) {
        return {};
    }
    const std::string type = event->value("type", std::string());
    if (type == "error") {
        // Stays in place when the event carries no error object or the object has no message.
        QString message = QStringLiteral("The service reported an error");
        if (auto error = event->find("error"); error != event->end() && error->is_object()) {
            message = toQString(error->value("message", toStd(message)));
        }
        print("Claude stream error event");
        return IncomingContent { std::nullopt, textError(QStringLiteral("Claude: ") + message) };
    }
    // The third member marks the answer as finished; no text comes with it.
    if (type == "message_stop") {
        return IncomingContent { std::nullopt, std::nullopt, true };
    }
    // A delta {"type":"text_delta","text":"Hi"} yields "Hi". Deltas without a "text" string, such
    // as pieces of tool input, yield nothing.
    if (auto delta = event->find("delta"); delta != event->end() && delta->is_object()) {
        if (auto text = delta->find("text"); text != delta->end() && text->is_string()) {
            return IncomingContent { toQString(text->get<std::string>()) };
        }
    }
    return {};
}

// Reads the first content block only. An empty content array or a first block without text gives
// an empty string, whereas a missing content array is an error.
Result<QString> ClaudeAIProvider::getMessage(const QByteArray& data) const
{
    Result<json> parsed = wire::parseJson(data);
    if (!parsed) {
        return parsed.error();
    }
    return wire::decodeGuarded([&] {
        const wire::JsonReader reader = wire::JsonReader::of(*parsed, wire::KeyStyle::ConvertFromSnakeCase);
        const json& content = reader.requiredArray("content");
        if (content.empty()) {
            return QString();
        }
        return reader.element(content[0], "content", 0).optionalString("text").value_or(QString());
    });
}

// Tries the key from meta against the model listing and does not store it. True means the service
// returned a readable list; every other outcome ends with the catalogue's lists and false.
QCoro::Task<bool> ClaudeAIProvider::setup(ProviderMeta meta)
{
    // Keeps the object alive across the await below.
    const std::shared_ptr<BaseAIProvider> self = shared_from_this();
    setModelLists({}, {});
    // A key pasted with a line end is sent trimmed; one with a break inside is never sent.
    const QString key = meta.apiKey.trimmed();
    if (!key.contains(u'\n') && !key.contains(u'\r') && environment() && environment()->hasHttp()) {
        HttpRequest request = HttpRequest::get(apiUrl(QStringLiteral("/v1/models")));
        request.timeout = std::chrono::seconds(60);
        request.setHeader("x-api-key", key.toUtf8());
        request.setHeader("anthropic-version", apiVersion);
        auto sending = environment()->send(request);
        Result<HttpResponse> response = co_await std::move(sending);
        // Records whether a reply came at all, so a rejected key with status 401 still counts as
        // answered.
        noteSetupAnswered(bool(response));
        if (response && response->status == 200 && !response->body.isEmpty()) {
            if (std::optional<QStringList> ids = modelIds(response->body)) {
                // The same ids serve as both lists, since no split by kind is made here.
                setModelLists(*ids, *ids);
                co_return true;
            }
        }
    }
    takeCatalogueLists(claudeProviderName);
    co_return false;
}

std::vector<json> ClaudeAIProvider::buildToolsArray(const std::vector<ToolDefinition>& tools) const
{
    return ToolFormatHelper::buildClaudeFormat(tools);
}

Result<std::vector<ToolCallResult>> ClaudeAIProvider::parseToolCalls(const QByteArray& data) const
{
    return ToolResponseParser::parseClaudeResponse(data);
}

// Needs the system prompt as first message, like jsonBody. The vector is taken by value, so
// removing that message leaves the caller's copy whole.
Result<QByteArray> ClaudeAIProvider::toolRequestBody(
    std::vector<Message> messages, const std::vector<ToolDefinition>& tools) const
{
    const QString system = messages.front().content;
    messages.erase(messages.begin());
    json body = json::object();
    body["model"] = toStd(model());
    body["system"] = toStd(system);
    body["messages"] = messagesJson(messages);
    body["tools"] = buildToolsArray(tools);
    body["max_tokens"] = maxAnswerTokens;
    // The reply must come as one JSON document, because parseToolCalls and directToolReply read a
    // complete body.
    body["stream"] = false;
    return wire::compactJson(body);
}

// Looks for the first text block wherever it stands: for a tool_use block followed by the text
// "Done" it returns "Done", where getMessage would see only the first block. Nullopt means no text
// block was found or the body was unreadable; an empty text is returned as an empty string.
std::optional<QString> ClaudeAIProvider::directToolReply(const QByteArray& body) const
{
    Result<json> parsed = wire::parseJson(body);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    auto content = parsed->find("content");
    if (content == parsed->end() || !content->is_array()) {
        return std::nullopt;
    }
    for (const json& block : *content) {
        if (block.is_object() && block.value("type", std::string()) == "text") {
            if (auto text = block.find("text"); text != block.end() && text->is_string()) {
                return toQString(text->get<std::string>());
            }
        }
    }
    return std::nullopt;
}

} // namespace corvane
