/*
 * Turns the JSON of a chat service's replies, whole or streamed, into typed records. A decode
 * method hands its matching fromJson to decodeTopLevel, which parses the bytes and runs it under a
 * guard, so a failed read comes back as an error Result. The fromJson methods have no guard of
 * their own: they nest freely, and one bad field abandons the whole record.
 */
#include "ai/wire/ReplyRecords.h"

namespace corvane::wire {

ErrorRootResponse ErrorRootResponse::fromJson(const JsonReader& reader)
{
    const JsonReader error = reader.requiredObject("error");
    return ErrorRootResponse { ErrorResponse { error.requiredString("message"), error.optionalString("type") } };
}

Result<ErrorRootResponse> ErrorRootResponse::decode(const QByteArray& json, KeyStyle style)
{
    return decodeTopLevel<ErrorRootResponse>(json, style, &ErrorRootResponse::fromJson);
}

Usage Usage::fromJson(const JsonReader& reader)
{
    // Absent values stay unset, so a caller can tell "not reported" from 0; an empty object still
    // gives a Usage.
    Usage usage;
    usage.promptTokens = reader.optionalInt("promptTokens");
    usage.completionTokens = reader.optionalInt("completionTokens");
    usage.totalTokens = reader.optionalInt("totalTokens");
    usage.cost = reader.optionalDouble("cost");
    usage.isByok = reader.optionalBool("isByok");
    return usage;
}

CompletionResponse CompletionResponse::fromJson(const JsonReader& reader)
{
    CompletionResponse response;
    const nlohmann::json& choices = reader.requiredArray("choices");
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const JsonReader choice = reader.element(choices[i], "choices", i);
        // One choice without a message object fails the whole reply, including the choices already
        // read.
        response.choices.push_back(
            Choice { Message::fromJson(choice.requiredObject("message")), choice.optionalString("finishReason") });
    }
    if (std::optional<JsonReader> usage = reader.optionalObject("usage")) {
        response.usage = Usage::fromJson(*usage);
    }
    return response;
}

Result<CompletionResponse> CompletionResponse::decode(const QByteArray& json, KeyStyle style)
{
    return decodeTopLevel<CompletionResponse>(json, style, &CompletionResponse::fromJson);
}

StreamMessage StreamMessage::fromJson(const JsonReader& reader)
{
    return StreamMessage { reader.optionalString("role"), reader.optionalString("content") };
}

StreamCompletionResponse StreamCompletionResponse::fromJson(const JsonReader& reader)
{
    StreamCompletionResponse response;
    // The array must be present but may be empty, so a chunk with "choices": [] and a "usage"
    // object still delivers its usage.
    const nlohmann::json& choices = reader.requiredArray("choices");
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const JsonReader choice = reader.element(choices[i], "choices", i);
        StreamChoice item;
        item.finishReason = choice.optionalString("finishReason");
        // "delta" is required even when the chunk carries just a finish reason; an empty object
        // passes and leaves role and content unset.
        item.delta = StreamMessage::fromJson(choice.requiredObject("delta"));
        response.choices.push_back(std::move(item));
    }
    if (std::optional<JsonReader> usage = reader.optionalObject("usage")) {
        response.usage = Usage::fromJson(*usage);
    }
    return response;
}

Result<StreamCompletionResponse> StreamCompletionResponse::decode(const QByteArray& json, KeyStyle style)
{
    return decodeTopLevel<StreamCompletionResponse>(json, style, &StreamCompletionResponse::fromJson);
}

} // namespace corvane::wire
