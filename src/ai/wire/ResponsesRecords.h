#pragma once

#include "ai/wire/ChatRecords.h"
#include "ai/wire/ReplyRecords.h"

#include <optional>
#include <variant>
#include <vector>

namespace corvane::wire {

struct ResponsesInputContentBlock
{
    static inline const QString inputTextType = QStringLiteral("input_text");
    static inline const QString outputTextType = QStringLiteral("output_text");

    QString type = inputTextType;
    QString text;

    nlohmann::ordered_json toJson() const;
    static ResponsesInputContentBlock fromJson(const JsonReader& reader);
};

struct ResponsesInputMessage
{
    /// A bare string or a list of blocks; one JSON value on the wire.
    using ResponsesInputContent = std::variant<QString, std::vector<ResponsesInputContentBlock>>;

    QString role;
    ResponsesInputContent content;

    /// Assistant text becomes "output_text", everything else "input_text"; blocks without text
    /// (tool calls and results) are skipped, and a message left with none sends its plain content.
    static ResponsesInputMessage from(const Message& message);

    nlohmann::ordered_json toJson() const;
    static ResponsesInputMessage fromJson(const JsonReader& reader);
};

struct ResponsesRequest
{
    using InputType = std::variant<QString, std::vector<ResponsesInputMessage>>;

    QString model;
    std::optional<double> temperature;
    InputType input;
    bool stream = false;
    std::optional<qint64> max_output_tokens;

    nlohmann::ordered_json toJson() const;
    QByteArray encode() const;
    static Result<ResponsesRequest> decode(const QByteArray& json);
};

// Reply side. Read with the services' key conversion: fields whose names hold an inner underscore
// (`created_at`, `output_text`, `sequence_number`, …) can never match a converted key and stay empty.

struct ContentItem
{
    std::optional<QString> type;
    std::optional<QString> text;
    std::optional<QString> output_text;
};

struct OutputItem
{
    std::optional<QString> id;
    std::optional<QString> type;
    std::optional<QString> role;
    std::optional<std::vector<ContentItem>> content;
    std::optional<QString> status;
};

struct ResponsesAPIResponse
{
    std::optional<QString> id;
    std::optional<QString> object;
    std::optional<QString> model;
    std::optional<std::vector<OutputItem>> output;
    std::optional<Usage> usage;
    std::optional<QString> created_at;
    std::optional<QString> output_text;

    static ResponsesAPIResponse fromJson(const JsonReader& reader);
    static Result<ResponsesAPIResponse> decode(const QByteArray& json, KeyStyle style = KeyStyle::ConvertFromSnakeCase);
};

struct ResponsesStreamEvent
{
    QString type;
    std::optional<qint64> sequence_number;
    std::optional<QString> delta;
    std::optional<ResponsesAPIResponse> response;
    std::optional<qint64> output_index;
    std::optional<qint64> content_index;

    static Result<ResponsesStreamEvent> decode(const QByteArray& json, KeyStyle style = KeyStyle::ConvertFromSnakeCase);
};

} // namespace corvane::wire
