#pragma once

#include "ai/wire/JsonReader.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace corvane::wire {

/// Prompt-cache marker of a content block. A marker without a type is written as {}.
struct CacheControl
{
    std::optional<QString> type;

    static CacheControl ephemeral() { return CacheControl { QStringLiteral("ephemeral") }; }
};

/// One typed piece of message content: text (optionally cache-marked), a tool use or a tool result.
/// The record is flat: every present field is written and every listed member read, whatever `type` says.
struct ContentBlock
{
    QString type;
    std::optional<QString> text;
    std::optional<CacheControl> cache_control;
    std::optional<QString> id;
    std::optional<QString> name;
    /// UTF-8 JSON text of the tool input; written as a nested "input" object only when it is one.
    std::optional<QByteArray> inputData;
    std::optional<QString> tool_use_id;
    std::optional<bool> is_error;
    std::optional<QString> content;

    ContentBlock() = default;
    ContentBlock(QString type, std::optional<QString> text, std::optional<CacheControl> cacheControl = std::nullopt);
    static ContentBlock toolUse(QString toolUseId, QString name, std::optional<QByteArray> inputData);
    static ContentBlock toolResult(QString toolUseId, QString content, bool isError);

    bool isToolUse() const { return type == QLatin1String("tool_use"); }
    bool isToolResult() const { return type == QLatin1String("tool_result"); }
    /// The tool input as a JSON object; absent when missing, not JSON, or not an object.
    std::optional<nlohmann::json> inputDictionary() const;
    /// The tool input as text; absent when missing or not valid UTF-8.
    std::optional<QString> inputJSON() const;

    nlohmann::ordered_json toJson() const;
    /// Throws `DecodeFailure`.
    static ContentBlock fromJson(const JsonReader& reader);
};

/// One conversation turn. `content` is stored: only the block constructor and decoding fill it from
/// the blocks, so a later change of `contentChildren` leaves it as it was.
struct Message
{
    QString role;
    QString content;
    std::optional<std::vector<ContentBlock>> contentChildren;

    Message() = default;
    Message(QString role, QString content);
    Message(QString role, std::vector<ContentBlock> children);

    /// The block texts joined by single spaces, or `content` when that is empty or there are no blocks.
    QString flattenedText() const;

    nlohmann::ordered_json toJson() const;
    /// Throws `DecodeFailure` when "role" is missing or not a string; an unreadable "content" gives
    /// empty text rather than a failure.
    static Message fromJson(const JsonReader& reader);
    static Result<Message> decode(const QByteArray& json, KeyStyle style = KeyStyle::AsWritten);
};

/// Texts of blocks that have one, joined by single spaces.
QString joinedBlockText(const std::vector<ContentBlock>& blocks);
/// The `content` strings of the messages joined by single spaces (blocks are not consulted).
QString joinedContent(const std::vector<Message>& messages);

struct ReasoningConfig
{
    std::optional<QString> effort;
    std::optional<bool> exclude;
    std::optional<bool> enabled;
};

struct UsageConfig
{
    bool include = false;
};

struct ExtraBody
{
    UsageConfig usage;
};

/// The body of a chat-completions request. Absent optionals are left out, never written as null.
struct Request
{
    QString model;
    std::optional<double> temperature;
    std::optional<QString> system;
    std::vector<Message> messages;
    bool stream = false;
    std::optional<qint64> max_tokens;
    std::optional<qint64> max_completion_tokens;
    std::optional<ReasoningConfig> reasoning;
    std::optional<ExtraBody> extraBody;

    nlohmann::ordered_json toJson() const;
    QByteArray encode() const;
};

} // namespace corvane::wire
