#pragma once

#include "ai/tools/ToolTypes.h"
#include "ai/wire/ChatRecords.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace corvane {

/// A native tool exchange kept in a conversation: the assistant turn that called a tool and the
/// user turn that carries its result, each with its readable note as `content` ("[Tool call: X]",
/// "[Tool result for X]: …") and the call itself as content blocks. Each service's encoder turns
/// the blocks into its own wire form; copies and summaries see the notes.
namespace toolTurns {

/// The assistant turn of `call`: the model's thought (when it gave one) and the call with its
/// arguments as the model wrote them.
wire::Message callTurn(const ToolCallResult& call);
/// The user turn that answers the call `toolCallId` with `content`.
wire::Message resultTurn(const QString& toolCallId, const QString& toolName, const QString& content);

bool isCallTurn(const wire::Message& message);
bool isResultTurn(const wire::Message& message);
/// The call id a call turn carries or a result turn answers; empty for other messages.
QString callIdOf(const wire::Message& message);

/// The messages with every tool turn that is not part of a whole exchange (a call not answered
/// by the very next message, a result without its call right before it) reduced to its note.
/// Services refuse a call without its result and a result without its call, so nothing else may
/// leave in block form.
std::vector<wire::Message> keepingWholeExchanges(std::vector<wire::Message> messages);

/// One message in the chat-completions form: a call turn becomes an assistant message with
/// "tool_calls", a result turn a "tool" message with its "tool_call_id", any other message its
/// usual encoding.
nlohmann::ordered_json chatCompletionsMessage(const wire::Message& message);

} // namespace toolTurns

} // namespace corvane
