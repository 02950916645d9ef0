/*
 * Translates between the program's request and reply records and the JSON of a chat-completions
 * service. A streamed answer passes through `decodeLine` one line at a time, and each line yields
 * text, an error, an end flag or nothing. No state is kept between lines, so the caller has to
 * join the pieces. A whole reply goes through `decodeReply` instead.
 */
#include "ai/provider/ChatCompletionsDialect.h"

#include "ai/wire/ReplyRecords.h"
#include "foundation/DebugLog.h"

#include <nlohmann/json.hpp>

namespace corvane {

// Tests JSON syntax only: `{"a":1}` is readable here even though it is no completion chunk, while
// a cut-off `{"a":` is not.
bool isUnreadableEventData(const QByteArray& data)
{
    const QByteArray trimmed = data.trimmed();
    return !trimmed.isEmpty() && trimmed != "[DONE]" && !nlohmann::json::accept(trimmed.begin(), trimmed.end());
}

Result<QByteArray> ChatCompletionsDialect::encodeBody(const wire::Request& request) const
{
    return request.encode();
}

IncomingContent ChatCompletionsDialect::decodeLine(const QByteArray& line) const
{
    if (!line.startsWith("data: ")) {
        return {};
    }
    const QByteArray payload = line.mid(6);
    if (payload.trimmed() == "[DONE]") {
        return IncomingContent { std::nullopt, std::nullopt, true };
    }
    Result<wire::StreamCompletionResponse> chunk = wire::StreamCompletionResponse::decode(payload);
    // A chunk that decodes but has no choices matches none of the branches below and yields empty
    // content.
    if (chunk && !chunk->choices.empty()) {
        const wire::StreamChoice& choice = chunk->choices.front();
        return IncomingContent { choice.delta.content, std::nullopt, choice.finishReason.has_value() };
    }
    // Checked before the unreadable test, so an error that is not valid JSON still reaches the
    // user as its raw payload.
    if (!chunk && line.toLower().contains("error")) {
        // An error sent inside a successful stream ends the answer as a failure, never as its text.
        Result<wire::ErrorRootResponse> error = wire::ErrorRootResponse::decode(payload);
        const QString message = error ? error->error.message : QString::fromUtf8(payload);
        return IncomingContent { std::nullopt, textError(message) };
    }
    if (!chunk && isUnreadableEventData(payload)) {
        print("⚠️ Stream chunk unreadable:", chunk.error().message());
        return IncomingContent { std::nullopt, unreadablePieceError() };
    }
    if (!chunk && payload != "[DONE]") {
        // Well-formed JSON of another shape is only logged, and the stream goes on.
        print("⚠️ Stream chunk skipped:", chunk.error().message());
    }
    return {};
}

Result<QString> ChatCompletionsDialect::decodeReply(const QByteArray& data) const
{
    Result<wire::CompletionResponse> reply = wire::CompletionResponse::decode(data);
    if (!reply) {
        return reply.error();
    }
    if (reply->choices.empty()) {
        return QString();
    }
    return reply->choices.front().message.content;
}

bool ChatCompletionsDialect::isContextOverflow(int status, const QString& errorText)
{
    return status == 400 && (errorText.contains(u"This model's maximum") || errorText.contains(u"request is too long"));
}

} // namespace corvane
