#pragma once

#include "ai/wire/JsonReader.h"
#include "ai/wire/ReplyRecords.h"

#include <optional>
#include <vector>

namespace corvane::wire {

/// One NDJSON line of a local model server's streamed chat reply, or its whole reply body.
/// Read with key conversion; `created_at` is filled from "created_at" itself.
struct OllamaResponse
{
    std::optional<QString> model;
    std::optional<QString> created_at;
    StreamMessage message;
    std::optional<bool> done;
    std::optional<qint64> totalDuration;
    std::optional<qint64> loadDuration;
    std::optional<qint64> promptEvalCount;
    std::optional<qint64> promptEvalDuration;
    std::optional<qint64> evalCount;
    std::optional<qint64> evalDuration;

    static Result<OllamaResponse> decode(const QByteArray& json);
};

/// Tool-call arguments as the model wrote them: names unchanged, values keeping their JSON kind.
/// Lists and objects are kept (tool schemas declare array parameters, and dropping them would run
/// the tool without them); only nulls are left out.
struct OllamaFunctionCall
{
    QString name;
    nlohmann::json arguments = nlohmann::json::object();

    /// The arguments as compact JSON text, "{}" when there are none.
    QByteArray argumentsJson() const;
};

struct OllamaToolCall
{
    OllamaFunctionCall function;
};

struct OllamaToolMessage
{
    std::optional<QString> role;
    std::optional<QString> content;
    std::vector<OllamaToolCall> tool_calls;
};

/// The reply to a request that offered tools. Read without key conversion.
struct OllamaToolCallingResponse
{
    std::optional<QString> model;
    OllamaToolMessage message;
    std::optional<bool> done;

    static Result<OllamaToolCallingResponse> decode(const QByteArray& json);
};

} // namespace corvane::wire
