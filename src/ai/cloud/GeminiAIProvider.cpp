/*
 * Turns the program's messages into Gemini's "contents" turns and reads text, errors and end marks
 * out of Gemini's JSON. Chat bodies come from `jsonBody()` and tool bodies from
 * `toolRequestBody()`; both go through `contentsOf()` and place the system prompt in front of the
 * user's question. Streamed events, whole replies and direct answers to tool requests share
 * `candidateText()`, so thoughts are left out in all three. `endpointFor()` picks the address, and
 * its streaming form has to match the event lines that `getIncomingContent()` expects. `setup()`
 * stands apart: it tests a key and then takes the model lists from the catalogue.
 */
#include "ai/cloud/GeminiAIProvider.h"

#include "ai/cloud/ToolTurns.h"
#include "ai/tools/ToolDialects.h"
#include "ai/wire/JsonReader.h"
#include "ai/wire/ProviderUrl.h"
#include "foundation/DebugLog.h"

namespace corvane {

using nlohmann::json;
using wire::Message;
using wire::toQString;
using wire::toStd;

namespace gemini_detail {

const QString geminiProviderName = QStringLiteral("Gemini");

json textTurn(const char* role, const QString& text)
{
    return json { { "role", role }, { "parts", json::array({ json { { "text", toStd(text) } } }) } };
}

/// The call's arguments as the object the service wants; an unreadable one as {}.
json argumentsOf(const wire::ContentBlock& call)
{
    return call.inputDictionary().value_or(json::object());
}

/// The conversation as Gemini turns. `modelRoleFor` decides which roles speak as the model; whole
/// tool exchanges become a function call and its response.
json contentsOf(const std::vector<Message>& messages, bool (*speaksAsModel)(const QString& role))
{
    json contents = json::array();
    // Carries the function name from a call turn to the result turn after it, because Gemini's
    // "functionResponse" has to name the function and the result is not asked for it here.
    QString lastCallName;
    for (const Message& message : toolTurns::keepingWholeExchanges(messages)) {
        if (toolTurns::isCallTurn(message)) {
            for (const wire::ContentBlock& block : *message.contentChildren) {
                // Only tool-use blocks are sent, each as a model turn of its own; other blocks in
                // a call turn are left out.
                if (block.isToolUse()) {
                    lastCallName = block.name.value_or(QString());
                    contents.push_back(json { { "role", "model" },
                        { "parts",
                            json::array({ json { { "functionCall",
                                { { "name", toStd(lastCallName) }, { "args", argumentsOf(block) } } } } }) } });
                }
            }
            continue;
        }
        if (toolTurns::isResultTurn(message)) {
            // Whole exchanges only: the call right before named the function this answers.
            const wire::ContentBlock& result = message.contentChildren->front();
            // Gemini wants an object as "response", so the plain text is wrapped: the result "12"
            // of a call to "add" becomes {"name": "add", "response": {"content": "12"}}. A result
            // without content is sent as an empty string.
            contents.push_back(json { { "role", "user" },
                { "parts",
                    json::array({ json { { "functionResponse",
                        { { "name", toStd(lastCallName) },
                            { "response", { { "content", toStd(result.content.value_or(QString())) } } } } } } }) } });
            continue;
        }
        contents.push_back(textTurn(speaksAsModel(message.role) ? "model" : "user", message.content));
    }
    return contents;
}

// Used for chat bodies: a role other than "user", "system" included, becomes a model turn.
bool allButUserSpeakAsModel(const QString& role)
{
    return role != u"user";
}

// Used for tool bodies, where the default is the other way round: a role other than "assistant"
// becomes a user turn.
bool assistantSpeaksAsModel(const QString& role)
{
    return role == u"assistant";
}

/// The texts of the first candidate's parts (thoughts left out), or nothing when it has none.
std::optional<QString> candidateText(const json& reply, bool firstPartOnly)
{
    auto candidates = reply.find("candidates");
    if (candidates == reply.end() || !candidates->is_array() || candidates->empty()) {
        return std::nullopt;
    }
    const json& candidate = (*candidates)[0];
    auto content = candidate.find("content");
    if (content == candidate.end() || !content->is_object()) {
        return std::nullopt;
    }
    auto parts = content->find("parts");
    if (parts == content->end() || !parts->is_array()) {
        return std::nullopt;
    }
    // Stays unset until a text part is found, so a reply that holds only a function call gives
    // nothing, while a part with the text "" gives an empty string. `directToolReply()` passes
    // this difference on.
    std::optional<QString> text;
    for (const json& part : *parts) {
        if (!part.is_object() || part.value("thought", false)) {
            continue;
        }
        auto value = part.find("text");
        if (value == part.end() || !value->is_string()) {
            continue;
        }
        // The parts "hm" (a thought), "Hel" and "lo" give "Hello", or "Hel" with `firstPartOnly`:
        // skipped parts do not count as the first.
        text = text.value_or(QString()) + toQString(value->get<std::string>());
        if (firstPartOnly) {
            break;
        }
    }
    return text;
}

} // namespace gemini_detail

using namespace gemini_detail;

GeminiAIProvider::GeminiAIProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase)
    : CloudProvider(std::move(environment), std::move(options), std::move(apiBase))
{ }

std::shared_ptr<BaseAIProvider> GeminiAIProvider::clone() const
{
    // The copy constructor is private, so `std::make_shared` could not call it; a member can use
    // `new`.
    return std::shared_ptr<GeminiAIProvider>(new GeminiAIProvider(*this));
}

QUrl GeminiAIProvider::endpointFor(bool stream) const
{
    Result<QString> segment = providerUrl::encodedPathSegment(model());
    if (!segment) {
        return {};
    }
    // The model segment is already percent-encoded, so it is joined as an encoded path; encoding
    // it again would turn "%20" into "%2520".
    QUrl url = providerUrl::appendingEncodedPath(apiUrl(QString()),
        modelVersion + QStringLiteral("/models/") + *segment
            + (stream ? QStringLiteral(":streamGenerateContent") : QStringLiteral(":generateContent")));
    // With this query Gemini sends "data:" lines, the only ones `getIncomingContent()` reads;
    // without it the stream is one JSON array.
    if (stream) {
        url.setQuery(QStringLiteral("alt=sse"));
    }
    return url;
}

QString GeminiAIProvider::getEndpoint() const
{
    const QUrl url = endpointFor(isStream());
    return url.isEmpty() ? QString() : url.toString(QUrl::FullyEncoded);
}

QCoro::Task<void> GeminiAIProvider::setHeaders()
{
    HttpRequest& request = requestInPreparation();
    request.setHeader("content-type", "application/json");
    // Without a readable, non-empty key the header is left out and the request is still prepared.
    if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
        request.setHeader("x-goog-api-key", key->toUtf8());
    }
    co_return;
}

int GeminiAIProvider::getMaxtokenFor(const QString& name) const
{
    const std::optional<int> window = catalogueContextWindow(geminiProviderName, name);
    return window ? *window : 2048;
}

Result<QByteArray> GeminiAIProvider::jsonBody(const QString& text, bool stream, std::size_t dropOldest)
{
    // The code below relies on the system prompt being the first message. Its text is copied
    // before the erase, which would otherwise shift another message into its place.
    std::vector<Message> messages = outboundMessages(text, stream, dropOldest);
    const QString system = messages.front().content;
    messages.erase(messages.begin());
    // The service has no system role here: the prompt leads the user's new turn. After a tool
    // result there is no new turn; the result is the user's.
    std::optional<Message> question;
    // The new turn is taken off the history so that it is not sent twice. Messages of system "S",
    // user "a", assistant "b" and user "c" become user "a", model "b" and user "S", blank line,
    // "c".
    if (!messages.empty() && !toolTurns::isResultTurn(messages.back())) {
        question = messages.back();
        messages.pop_back();
    }
    json contents = contentsOf(messages, &allButUserSpeakAsModel);
    if (question) {
        contents.push_back(textTurn("user", system + QStringLiteral("\n\n") + question->content));
    }
    return wire::compactJson(json { { "contents", std::move(contents) } });
}

IncomingContent GeminiAIProvider::getIncomingContent(const QByteArray& line) const
{
    // Blank lines and other event fields give an empty result: no piece, no error and no end, so
    // the stream goes on.
    if (!line.startsWith("data:")) {
        return {};
    }
    Result<json> event = wire::parseJson(line.mid(5).trimmed());
    if (!event && isUnreadableEventData(line.mid(5))) {
        print("⚠️ Gemini stream event unreadable");
        return IncomingContent { std::nullopt, unreadablePieceError() };
    }
    if (!event || !event->is_object()) {
        print("⚠️ Gemini stream event skipped: not a JSON object");
        return {};
    }
    // Errors and blocked prompts are handled before the candidates, so such an event never yields
    // a piece. An "error" that is not an object gets the general text.
    if (auto error = event->find("error"); error != event->end()) {
        const QString message = error->is_object() ? toQString(error->value("message", std::string()))
                                                   : QStringLiteral("The service reported an error");
        return IncomingContent { std::nullopt, textError(QStringLiteral("Gemini: ") + message) };
    }
    if (auto feedback = event->find("promptFeedback"); feedback != event->end() && feedback->is_object()) {
        if (auto blocked = feedback->find("blockReason"); blocked != feedback->end() && blocked->is_string()) {
            return IncomingContent { std::nullopt,
                textError(QStringLiteral("Gemini did not answer: the request was blocked (")
                    + toQString(blocked->get<std::string>()) + QStringLiteral(")")) };
        }
    }
    IncomingContent incoming;
    // Every text part of an event is new text, so all are joined here, while `getMessage()` takes
    // the first part of a whole reply.
    incoming.piece = candidateText(*event, false);
    auto candidates = event->find("candidates");
    if (candidates != event->end() && candidates->is_array() && !candidates->empty()) {
        const json& candidate = (*candidates)[0];
        if (auto reason = candidate.find("finishReason"); reason != candidate.end() && reason->is_string()) {
            const std::string why = reason->get<std::string>();
            // The closing event may still carry text: "lo" with "STOP" gives both the piece and
            // the end. "MAX_TOKENS" also counts as a normal end, which keeps an answer cut at the
            // limit.
            if (why == "STOP" || why == "MAX_TOKENS" || why == "FINISH_REASON_UNSPECIFIED") {
                incoming.ended = true;
            } else {
                // For another reason, such as "SAFETY", this event's text is dropped and only the
                // error is reported.
                incoming.piece.reset();
                incoming.error
                    = textError(QStringLiteral("Gemini stopped the answer (") + toQString(why) + QStringLiteral(")"));
            }
        }
    }
    return incoming;
}

Result<QString> GeminiAIProvider::getMessage(const QByteArray& data) const
{
    Result<json> parsed = wire::parseJson(data);
    if (!parsed) {
        return parsed.error();
    }
    if (!parsed->is_object()) {
        return textError(QStringLiteral("Gemini sent a reply that is not a JSON object."));
    }
    // A JSON object without text, such as one with empty "candidates", is an empty message and not
    // an error.
    return candidateText(*parsed, true).value_or(QString());
}

QCoro::Task<bool> GeminiAIProvider::setup(ProviderMeta meta)
{
    // Keeps the provider alive across the wait, since members are used after the reply arrives.
    const std::shared_ptr<BaseAIProvider> self = shared_from_this();
    const QString key = meta.apiKey.trimmed();
    if (key.contains(u'\n') || key.contains(u'\r') || !environment() || !environment()->hasHttp()) {
        co_return false;
    }
    HttpRequest request = HttpRequest::get(apiUrl(QStringLiteral("/") + modelVersion + QStringLiteral("/models")));
    request.timeout = std::chrono::seconds(60);
    request.setHeader("x-goog-api-key", key.toUtf8());
    auto sending = environment()->send(request);
    Result<HttpResponse> response = co_await std::move(sending);
    // Noted before the status is looked at: a refused key still counts as answered, and only a
    // failed request does not.
    noteSetupAnswered(bool(response));
    if (!response) {
        print("API Key validation error: ", response.error().message());
        co_return false;
    }
    if (response->status != 200) {
        print("Invalid API key - HTTP Status: ", response->status);
        co_return false;
    }
    Result<json> parsed = wire::parseJson(response->body);
    if (!parsed) {
        print("JSON parsing error: ", parsed.error().message());
        co_return false;
    }
    auto listed = parsed->is_object() ? parsed->find("models") : parsed->end();
    if (!parsed->is_object() || listed == parsed->end() || !listed->is_array()) {
        print("Invalid response format - no models array found");
        co_return false;
    }
    // Reached only after each check has passed, so a failed one leaves the lists as they were.
    takeCatalogueLists(geminiProviderName);
    co_return true;
}

std::vector<json> GeminiAIProvider::buildToolsArray(const std::vector<ToolDefinition>& tools) const
{
    return ToolFormatHelper::buildGeminiFormat(tools);
}

Result<std::vector<ToolCallResult>> GeminiAIProvider::parseToolCalls(const QByteArray& data) const
{
    return ToolResponseParser::parseGeminiResponse(data);
}

Result<QByteArray> GeminiAIProvider::toolRequestBody(
    std::vector<Message> messages, const std::vector<ToolDefinition>& tools) const
{
    // Needs at least two messages, the system prompt first and the question last. With exactly two
    // the history is empty; with one its range would be invalid.
    const QString system = messages.front().content;
    const QString question = messages.back().content;
    std::vector<Message> history(messages.begin() + 1, messages.end() - 1);
    json contents = contentsOf(history, &assistantSpeaksAsModel);
    contents.push_back(textTurn("user", system + QStringLiteral("\n\n") + question));
    return wire::compactJson(json { { "contents", std::move(contents) }, { "tools", buildToolsArray(tools) } });
}

std::optional<QString> GeminiAIProvider::directToolReply(const QByteArray& body) const
{
    Result<json> parsed = wire::parseJson(body);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    // Nothing here means that the reply holds no text, as when the model answers with a function
    // call alone.
    return candidateText(*parsed, true);
}

} // namespace corvane
