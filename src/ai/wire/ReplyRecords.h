#pragma once

#include "ai/wire/ChatRecords.h"
#include "ai/wire/JsonReader.h"
#include "foundation/Result.h"

#include <optional>
#include <vector>

namespace corvane::wire {

// Records of what a chat-completions service answers. All are decoded strictly: a required field
// missing or null, or any present value of the wrong JSON type (even in an optional field), fails the
// whole record. Service replies are read with snake_case keys converted to camelCase.

struct ErrorResponse
{
    QString message;
    std::optional<QString> type;
};

struct ErrorRootResponse
{
    ErrorResponse error;

    static ErrorRootResponse fromJson(const JsonReader& reader);
    static Result<ErrorRootResponse> decode(const QByteArray& json, KeyStyle style = KeyStyle::ConvertFromSnakeCase);
};

struct Usage
{
    std::optional<qint64> promptTokens;
    std::optional<qint64> completionTokens;
    std::optional<qint64> totalTokens;
    std::optional<double> cost;
    std::optional<bool> isByok;

    static Usage fromJson(const JsonReader& reader);
};

struct Choice
{
    Message message;
    std::optional<QString> finishReason;
};

struct CompletionResponse
{
    std::vector<Choice> choices;
    std::optional<Usage> usage;

    static CompletionResponse fromJson(const JsonReader& reader);
    static Result<CompletionResponse> decode(const QByteArray& json, KeyStyle style = KeyStyle::ConvertFromSnakeCase);
};

struct StreamMessage
{
    std::optional<QString> role;
    std::optional<QString> content;

    static StreamMessage fromJson(const JsonReader& reader);
};

struct StreamChoice
{
    std::optional<QString> finishReason;
    StreamMessage delta;
};

struct StreamCompletionResponse
{
    std::vector<StreamChoice> choices;
    std::optional<Usage> usage;

    static StreamCompletionResponse fromJson(const JsonReader& reader);
    static Result<StreamCompletionResponse> decode(
        const QByteArray& json, KeyStyle style = KeyStyle::ConvertFromSnakeCase);
};

/// Parses `json` and runs `read` on its top-level object, as one strict decode.
template<typename T> Result<T> decodeTopLevel(const QByteArray& json, KeyStyle style, T (*read)(const JsonReader&))
{
    Result<nlohmann::json> parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    return decodeGuarded([&] { return read(JsonReader::of(*parsed, style)); });
}

} // namespace corvane::wire
