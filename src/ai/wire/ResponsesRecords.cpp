/*
 * Writes requests for a responses-style service and reads requests, replies and stream events from
 * JSON. Outgoing, ResponsesInputMessage::from reshapes chat messages, and encode nests the toJson
 * methods into compact text. Incoming, the decode methods hand a reader function to
 * decodeTopLevel, which parses the bytes and runs it on the top-level object. Requests are read
 * with keys as written, replies and events with the caller's key style. Fields that hold either a
 * string or a list share readStringOrList, which turns element failures into one mismatch for the
 * field.
 */
#include "ai/wire/ResponsesRecords.h"

namespace corvane::wire {

nlohmann::ordered_json ResponsesInputContentBlock::toJson() const
{
    nlohmann::ordered_json out;
    out["type"] = toStd(type);
    out["text"] = toStd(text);
    return out;
}

ResponsesInputContentBlock ResponsesInputContentBlock::fromJson(const JsonReader& reader)
{
    return ResponsesInputContentBlock { reader.requiredString("type"), reader.requiredString("text") };
}

ResponsesInputMessage ResponsesInputMessage::from(const Message& message)
{
    const QString blockType = message.role == QLatin1String("assistant") ? ResponsesInputContentBlock::outputTextType
                                                                         : ResponsesInputContentBlock::inputTextType;
    std::vector<ResponsesInputContentBlock> blocks;
    if (message.contentChildren) {
        for (const ContentBlock& child : *message.contentChildren) {
            // Tests for presence, not length: an empty text still makes a block. An assistant
            // message holding the text "Hi" and a tool call without text yields one output_text
            // block, "Hi".
            if (child.text) {
                blocks.push_back(ResponsesInputContentBlock { blockType, *child.text });
            }
        }
    }
    // Reached when there are no children or none has text; the content then takes the string form,
    // which toJson writes as a bare string.
    if (blocks.empty()) {
        return ResponsesInputMessage { message.role, message.content };
    }
    return ResponsesInputMessage { message.role, std::move(blocks) };
}

nlohmann::ordered_json ResponsesInputMessage::toJson() const
{
    nlohmann::ordered_json out;
    out["role"] = toStd(role);
    if (const QString* text = std::get_if<QString>(&content)) {
        out["content"] = toStd(*text);
    } else {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // The variant has two alternatives, so a failed get_if means the list is held and get<1>
        // matches it.
        for (const ResponsesInputContentBlock& block : std::get<1>(content)) {
            list.push_back(block.toJson());
        }
        out["content"] = std::move(list);
    }
    return out;
}

namespace {
// Shared shape of the two string-or-list unions: a string, else an array of records, else the
// union's own type-mismatch message.
template<typename Item>
std::variant<QString, std::vector<Item>> readStringOrList(
    const JsonReader& reader, const char* field, const QString& expected)
{
    const nlohmann::json* value = reader.find(field);
    // Missing and null both count as a missing key, while a value of another kind is a type
    // mismatch below. The code relies on fail not returning, since value is dereferenced next.
    if (!value || value->is_null()) {
        reader.fail(KeyNotFound, QStringLiteral("No value associated with key"), field);
    }
    if (value->is_string()) {
        return toQString(value->get_ref<const std::string&>());
    }
    if (value->is_array()) {
        // A bad element discards the items read so far and falls through to the mismatch on the
        // field. This nests: a block without "text" fails "content", which in turn fails "input",
        // so the request reports the "input" mismatch.
        try {
            std::vector<Item> items;
            for (std::size_t i = 0; i < value->size(); ++i) {
                items.push_back(Item::fromJson(reader.element((*value)[i], field, i)));
            }
            return items;
        } catch (const DecodeFailure&) { }
    }
    reader.fail(TypeMismatch, expected, field);
}
} // namespace

ResponsesInputMessage ResponsesInputMessage::fromJson(const JsonReader& reader)
{
    ResponsesInputMessage message;
    message.role = reader.requiredString("role");
    message.content = readStringOrList<ResponsesInputContentBlock>(
        reader, "content", QStringLiteral("Expected String or [ResponsesInputContentBlock]"));
    return message;
}

nlohmann::ordered_json ResponsesRequest::toJson() const
{
    nlohmann::ordered_json out;
    out["model"] = toStd(model);
    // An unset temperature leaves the key out instead of sending null, whereas "stream" is written
    // even when false.
    if (temperature) {
        out["temperature"] = *temperature;
    }
    if (const QString* text = std::get_if<QString>(&input)) {
        out["input"] = toStd(*text);
    } else {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const ResponsesInputMessage& message : std::get<1>(input)) {
            list.push_back(message.toJson());
        }
        out["input"] = std::move(list);
    }
    out["stream"] = stream;
    if (max_output_tokens) {
        out["max_output_tokens"] = *max_output_tokens;
    }
    return out;
}

QByteArray ResponsesRequest::encode() const
{
    return compactJson(toJson());
}

namespace {
ResponsesRequest readResponsesRequest(const JsonReader& reader)
{
    ResponsesRequest request;
    request.model = reader.requiredString("model");
    request.temperature = reader.optionalDouble("temperature");
    request.input = readStringOrList<ResponsesInputMessage>(
        reader, "input", QStringLiteral("Expected String or [ResponsesInputMessage]"));
    // "stream" has to be present in the JSON; the record's default of false serves requests built
    // in code.
    request.stream = reader.requiredBool("stream");
    request.max_output_tokens = reader.optionalInt("max_output_tokens");
    return request;
}

ContentItem readContentItem(const JsonReader& reader)
{
    return ContentItem { reader.optionalString("type"), reader.optionalString("text"),
        reader.optionalString("output_text") };
}

OutputItem readOutputItem(const JsonReader& reader)
{
    OutputItem item;
    item.id = reader.optionalString("id");
    item.type = reader.optionalString("type");
    item.role = reader.optionalString("role");
    // A missing "content" stays unset, while an empty array becomes an empty list, so the two
    // remain distinguishable.
    if (const nlohmann::json* content = reader.optionalArray("content")) {
        std::vector<ContentItem> items;
        for (std::size_t i = 0; i < content->size(); ++i) {
            items.push_back(readContentItem(reader.element((*content)[i], "content", i)));
        }
        item.content = std::move(items);
    }
    item.status = reader.optionalString("status");
    return item;
}

ResponsesStreamEvent readStreamEvent(const JsonReader& reader)
{
    ResponsesStreamEvent event;
    // The type is the one field an event must have; a text delta and an event carrying a whole
    // response both decode, with the fields they lack left unset.
    event.type = reader.requiredString("type");
    event.sequence_number = reader.optionalInt("sequence_number");
    event.delta = reader.optionalString("delta");
    if (std::optional<JsonReader> response = reader.optionalObject("response")) {
        event.response = ResponsesAPIResponse::fromJson(*response);
    }
    event.output_index = reader.optionalInt("output_index");
    event.content_index = reader.optionalInt("content_index");
    return event;
}
} // namespace

Result<ResponsesRequest> ResponsesRequest::decode(const QByteArray& json)
{
    // Keys stay as written because toJson writes "max_output_tokens"; converted to camelCase it
    // would not match, and since the field is optional, the limit would be lost without an error.
    return decodeTopLevel<ResponsesRequest>(json, KeyStyle::AsWritten, &readResponsesRequest);
}

// Also reads the response nested in a stream event, where a value of the wrong type fails the
// whole event.
ResponsesAPIResponse ResponsesAPIResponse::fromJson(const JsonReader& reader)
{
    ResponsesAPIResponse response;
    response.id = reader.optionalString("id");
    response.object = reader.optionalString("object");
    response.model = reader.optionalString("model");
    if (const nlohmann::json* output = reader.optionalArray("output")) {
        std::vector<OutputItem> items;
        for (std::size_t i = 0; i < output->size(); ++i) {
            items.push_back(readOutputItem(reader.element((*output)[i], "output", i)));
        }
        response.output = std::move(items);
    }
    if (std::optional<JsonReader> usage = reader.optionalObject("usage")) {
        response.usage = Usage::fromJson(*usage);
    }
    response.created_at = reader.optionalString("created_at");
    response.output_text = reader.optionalString("output_text");
    return response;
}

Result<ResponsesAPIResponse> ResponsesAPIResponse::decode(const QByteArray& json, KeyStyle style)
{
    return decodeTopLevel<ResponsesAPIResponse>(json, style, &ResponsesAPIResponse::fromJson);
}

Result<ResponsesStreamEvent> ResponsesStreamEvent::decode(const QByteArray& json, KeyStyle style)
{
    return decodeTopLevel<ResponsesStreamEvent>(json, style, &readStreamEvent);
}

} // namespace corvane::wire
