#include "ai/wire/ChatStreamLine.h"

#include "ai/wire/ReplyRecords.h"

namespace corvane::wire {

ChatStreamLine readChatStreamLine(const QByteArray& line)
{
    if (!line.startsWith("data: ")) {
        return {};
    }
    const QByteArray payload = line.mid(6);
    Result<StreamCompletionResponse> chunk = StreamCompletionResponse::decode(payload);
    if (chunk) {
        if (!chunk->choices.empty() && chunk->choices.front().delta.content) {
            return ChatStreamLine { chunk->choices.front().delta.content, std::nullopt };
        }
        return {};
    }
    if (payload.toLower().contains("error")) {
        Result<ErrorRootResponse> error = ErrorRootResponse::decode(payload);
        return ChatStreamLine { std::nullopt, error ? error->error.message : QString::fromUtf8(payload) };
    }
    return {};
}

} // namespace corvane::wire
