/*
 * Builds the two turns of a tool exchange, recognises them by role and content blocks, and encodes
 * them for chat completions. callTurn and resultTurn write both the blocks and a readable note;
 * the other functions find the blocks again through firstBlock. chatCompletionsMessage looks at a
 * single message and cannot tell whether its partner is there, so a list has to go through
 * keepingWholeExchanges first.
 */
#include "ai/cloud/ToolTurns.h"

#include "ai/wire/JsonReader.h"

namespace corvane {

using wire::ContentBlock;
using wire::Message;
using wire::toStd;

namespace toolTurns {

namespace {

// The pointer leads into the message's own blocks, so it holds only while the message lives and
// its blocks stay unchanged. Null means no blocks at all or none that passes the test.
const ContentBlock* firstBlock(const Message& message, bool (ContentBlock::*test)() const)
{
    if (!message.contentChildren) {
        return nullptr;
    }
    for (const ContentBlock& block : *message.contentChildren) {
        if ((block.*test)()) {
            return &block;
        }
    }
    return nullptr;
}

// Only role and note are handed on; the blocks stay behind.
Message asNote(const Message& message)
{
    return Message(message.role, message.content);
}

} // namespace

Message callTurn(const ToolCallResult& call)
{
    std::vector<ContentBlock> blocks;
    if (call.thought && !call.thought->isEmpty()) {
        blocks.emplace_back(QStringLiteral("text"), *call.thought);
    }
    blocks.push_back(ContentBlock::toolUse(call.toolCallId, call.toolName, call.arguments.toUtf8()));
    Message turn(QStringLiteral("assistant"), std::move(blocks));
    turn.content = QStringLiteral("[Tool call: ") + call.toolName + QStringLiteral("]");
    return turn;
}

Message resultTurn(const QString& toolCallId, const QString& toolName, const QString& content)
{
    Message turn(
        QStringLiteral("user"), std::vector<ContentBlock> { ContentBlock::toolResult(toolCallId, content, false) });
    turn.content = QStringLiteral("[Tool result for ") + toolName + QStringLiteral("]: ") + content;
    return turn;
}

bool isCallTurn(const Message& message)
{
    // The role counts as well: a tool-use block in a user message does not make a call turn.
    return message.role == u"assistant" && firstBlock(message, &ContentBlock::isToolUse);
}

bool isResultTurn(const Message& message)
{
    return message.role == u"user" && firstBlock(message, &ContentBlock::isToolResult);
}

QString callIdOf(const Message& message)
{
    if (const ContentBlock* call = firstBlock(message, &ContentBlock::isToolUse)) {
        return call->id.value_or(QString());
    }
    if (const ContentBlock* result = firstBlock(message, &ContentBlock::isToolResult)) {
        return result->tool_use_id.value_or(QString());
    }
    return {};
}

std::vector<Message> keepingWholeExchanges(std::vector<Message> messages)
{
    // Pairs are marked first and rewritten afterwards, so the pairing tests see the original
    // blocks. With call A, result A, call B and a plain question, the first two keep their blocks
    // and call B becomes its note. Two empty ids never make a pair.
    std::vector<bool> whole(messages.size(), false);
    // Writing i + 1 < size keeps an empty list out of the loop; size - 1 would wrap around to a
    // huge unsigned number.
    for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
        if (isCallTurn(messages[i]) && isResultTurn(messages[i + 1]) && !callIdOf(messages[i]).isEmpty()
            && callIdOf(messages[i]) == callIdOf(messages[i + 1])) {
            whole[i] = whole[i + 1] = true;
        }
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (!whole[i] && (isCallTurn(messages[i]) || isResultTurn(messages[i]))) {
            messages[i] = asNote(messages[i]);
        }
    }
    return messages;
}

nlohmann::ordered_json chatCompletionsMessage(const Message& message)
{
    if (isCallTurn(message)) {
        const ContentBlock* call = firstBlock(message, &ContentBlock::isToolUse);
        QString text;
        for (const ContentBlock& block : *message.contentChildren) {
            if (block.type == u"text" && block.text) {
                text += *block.text;
            }
        }
        nlohmann::ordered_json out;
        out["role"] = "assistant";
        // A call without any thought sends null here, not an empty string.
        out["content"] = text.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(toStd(text));
        // The arguments travel as a string that contains JSON, "{}" when the block gives none.
        // Only the first tool-use block is encoded.
        out["tool_calls"] = nlohmann::ordered_json::array({ {
            { "id", toStd(call->id.value_or(QString())) },
            { "type", "function" },
            { "function",
                { { "name", toStd(call->name.value_or(QString())) },
                    { "arguments", toStd(call->inputJSON().value_or(QStringLiteral("{}"))) } } },
        } });
        return out;
    }
    if (isResultTurn(message)) {
        const ContentBlock* result = firstBlock(message, &ContentBlock::isToolResult);
        return nlohmann::ordered_json {
            { "role", "tool" },
            { "tool_call_id", toStd(result->tool_use_id.value_or(QString())) },
            { "content", toStd(result->content.value_or(QString())) },
        };
    }
    return message.toJson();
}

} // namespace toolTurns

} // namespace corvane
