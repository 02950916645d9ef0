#include "ai/wire/ChatRecords.h"

#include "foundation/DebugLog.h"

namespace corvane::wire {

ContentBlock::ContentBlock(QString type, std::optional<QString> text, std::optional<CacheControl> cacheControl)
    : type(std::move(type))
    , text(std::move(text))
    , cache_control(std::move(cacheControl))
{ }

ContentBlock ContentBlock::toolUse(QString toolUseId, QString name, std::optional<QByteArray> inputData)
{
    ContentBlock block(QStringLiteral("tool_use"), std::nullopt);
    block.id = std::move(toolUseId);
    block.name = std::move(name);
    block.inputData = std::move(inputData);
    return block;
}

ContentBlock ContentBlock::toolResult(QString toolUseId, QString content, bool isError)
{
    ContentBlock block(QStringLiteral("tool_result"), std::nullopt);
    block.tool_use_id = std::move(toolUseId);
    block.content = std::move(content);
    block.is_error = isError;
    return block;
}

std::optional<nlohmann::json> ContentBlock::inputDictionary() const
{
    if (!inputData) {
        return std::nullopt;
    }
    Result<nlohmann::json> parsed = parseJson(*inputData);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    return std::move(parsed).value();
}

std::optional<QString> ContentBlock::inputJSON() const
{
    if (!inputData) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(*inputData);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

nlohmann::ordered_json ContentBlock::toJson() const
{
    nlohmann::ordered_json out;
    out["type"] = toStd(type);
    if (text) {
        out["text"] = toStd(*text);
    }
    if (cache_control) {
        nlohmann::ordered_json marker = nlohmann::ordered_json::object();
        if (cache_control->type) {
            marker["type"] = toStd(*cache_control->type);
        }
        out["cache_control"] = std::move(marker);
    }
    if (id) {
        out["id"] = toStd(*id);
    }
    if (name) {
        out["name"] = toStd(*name);
    }
    if (std::optional<nlohmann::json> input = inputDictionary()) {
        // Re-parse as ordered so the tool's own member order reaches the wire unchanged.
        out["input"] = nlohmann::ordered_json::parse(input->dump());
    }
    if (tool_use_id) {
        out["tool_use_id"] = toStd(*tool_use_id);
    }
    if (is_error) {
        out["is_error"] = *is_error;
    }
    if (content) {
        out["content"] = toStd(*content);
    }
    return out;
}

ContentBlock ContentBlock::fromJson(const JsonReader& reader)
{
    ContentBlock block;
    block.type = reader.requiredString("type");
    block.text = reader.optionalString("text");
    if (std::optional<JsonReader> marker = reader.optionalObject("cache_control")) {
        block.cache_control = CacheControl { marker->optionalString("type") };
    }
    block.id = reader.optionalString("id");
    block.name = reader.optionalString("name");
    block.tool_use_id = reader.optionalString("tool_use_id");
    block.is_error = reader.optionalBool("is_error");
    block.content = reader.optionalString("content");
    // A tool input that is not an object is dropped rather than failing the block.
    if (const nlohmann::json* input = reader.find("input"); input && input->is_object()) {
        block.inputData = compactJson(*input);
    }
    return block;
}

Message::Message(QString role, QString content)
    : role(std::move(role))
    , content(std::move(content))
{ }

Message::Message(QString role, std::vector<ContentBlock> children)
    : role(std::move(role))
    , content(joinedBlockText(children))
    , contentChildren(std::move(children))
{ }

QString joinedBlockText(const std::vector<ContentBlock>& blocks)
{
    QStringList texts;
    for (const ContentBlock& block : blocks) {
        if (block.text) {
            texts << *block.text;
        }
    }
    return texts.join(u' ');
}

QString joinedContent(const std::vector<Message>& messages)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(messages.size()));
    for (const Message& message : messages) {
        texts << message.content;
    }
    return texts.join(u' ');
}

QString Message::flattenedText() const
{
    if (contentChildren && !contentChildren->empty()) {
        QString joined = joinedBlockText(*contentChildren);
        if (!joined.isEmpty()) {
            return joined;
        }
    }
    return content;
}

nlohmann::ordered_json Message::toJson() const
{
    nlohmann::ordered_json out;
    out["role"] = toStd(role);
    if (contentChildren) {
        nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
        for (const ContentBlock& block : *contentChildren) {
            blocks.push_back(block.toJson());
        }
        out["content"] = std::move(blocks);
    } else {
        out["content"] = toStd(content);
    }
    return out;
}

Message Message::fromJson(const JsonReader& reader)
{
    Message message;
    message.role = reader.requiredString("role");
    const nlohmann::json* content = reader.find("content");
    if (content && content->is_string()) {
        message.content = toQString(content->get_ref<const std::string&>());
        print("Decoding content as a string");
    } else if (content && content->is_array()) {
        try {
            std::vector<ContentBlock> blocks;
            blocks.reserve(content->size());
            for (std::size_t i = 0; i < content->size(); ++i) {
                blocks.push_back(ContentBlock::fromJson(reader.element((*content)[i], "content", i)));
            }
            message.content = joinedBlockText(blocks);
            message.contentChildren = std::move(blocks);
            print("Decoding content as an array of blocks");
        } catch (const DecodeFailure& failure) {
            // One unreadable block empties the message instead of failing it; say so, since in a
            // reply this reaches the user as an empty answer.
            print("⚠️ Message content blocks unreadable, content left empty:", failure.error().message());
        }
    }
    return message;
}

Result<Message> Message::decode(const QByteArray& json, KeyStyle style)
{
    Result<nlohmann::json> parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    return decodeGuarded([&] { return Message::fromJson(JsonReader::of(*parsed, style)); });
}

nlohmann::ordered_json Request::toJson() const
{
    nlohmann::ordered_json out;
    out["model"] = toStd(model);
    if (temperature) {
        out["temperature"] = *temperature;
    }
    if (system) {
        out["system"] = toStd(*system);
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Message& message : messages) {
        list.push_back(message.toJson());
    }
    out["messages"] = std::move(list);
    out["stream"] = stream;
    if (reasoning) {
        nlohmann::ordered_json block = nlohmann::ordered_json::object();
        if (reasoning->effort) {
            block["effort"] = toStd(*reasoning->effort);
        }
        if (reasoning->exclude) {
            block["exclude"] = *reasoning->exclude;
        }
        if (reasoning->enabled) {
            block["enabled"] = *reasoning->enabled;
        }
        out["reasoning"] = std::move(block);
    }
    if (max_tokens) {
        out["max_tokens"] = *max_tokens;
    }
    if (max_completion_tokens) {
        out["max_completion_tokens"] = *max_completion_tokens;
    }
    if (extraBody) {
        out["extra_body"] = { { "usage", { { "include", extraBody->usage.include } } } };
    }
    return out;
}

QByteArray Request::encode() const
{
    return compactJson(toJson());
}

} // namespace corvane::wire
