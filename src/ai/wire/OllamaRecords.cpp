#include "ai/wire/OllamaRecords.h"

namespace corvane::wire {

namespace {
OllamaResponse readOllamaResponse(const JsonReader& reader)
{
    OllamaResponse response;
    response.model = reader.optionalString("model");
    // Converted keys never contain an inner underscore, so this field is looked up in the raw object.
    const JsonReader raw(reader.json(), KeyStyle::AsWritten);
    response.created_at = raw.optionalString("created_at");
    response.message = StreamMessage::fromJson(reader.requiredObject("message"));
    response.done = reader.optionalBool("done");
    response.totalDuration = reader.optionalInt("totalDuration");
    response.loadDuration = reader.optionalInt("loadDuration");
    response.promptEvalCount = reader.optionalInt("promptEvalCount");
    response.promptEvalDuration = reader.optionalInt("promptEvalDuration");
    response.evalCount = reader.optionalInt("evalCount");
    response.evalDuration = reader.optionalInt("evalDuration");
    return response;
}

nlohmann::json ollamaArguments(const nlohmann::json* value)
{
    nlohmann::json kept = nlohmann::json::object();
    if (!value || !value->is_object()) {
        return kept;
    }
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (!it.value().is_null()) {
            kept[it.key()] = it.value();
        }
    }
    return kept;
}

OllamaToolCallingResponse readOllamaToolCalling(const JsonReader& reader)
{
    OllamaToolCallingResponse response;
    response.model = reader.optionalString("model");
    response.done = reader.optionalBool("done");
    const JsonReader message = reader.requiredObject("message");
    response.message.role = message.optionalString("role");
    response.message.content = message.optionalString("content");
    if (const nlohmann::json* calls = message.optionalArray("tool_calls")) {
        for (std::size_t i = 0; i < calls->size(); ++i) {
            const JsonReader call = message.element((*calls)[i], "tool_calls", i);
            const JsonReader function = call.requiredObject("function");
            OllamaToolCall item;
            item.function.name = function.requiredString("name");
            // Arguments sent as a JSON string (or a list) leave the call with none, never fail it.
            item.function.arguments = ollamaArguments(function.find("arguments"));
            response.message.tool_calls.push_back(std::move(item));
        }
    }
    return response;
}
} // namespace

QByteArray OllamaFunctionCall::argumentsJson() const
{
    return arguments.empty() ? QByteArrayLiteral("{}") : compactJson(arguments);
}

Result<OllamaResponse> OllamaResponse::decode(const QByteArray& json)
{
    return decodeTopLevel<OllamaResponse>(json, KeyStyle::ConvertFromSnakeCase, &readOllamaResponse);
}

Result<OllamaToolCallingResponse> OllamaToolCallingResponse::decode(const QByteArray& json)
{
    return decodeTopLevel<OllamaToolCallingResponse>(json, KeyStyle::AsWritten, &readOllamaToolCalling);
}

} // namespace corvane::wire
