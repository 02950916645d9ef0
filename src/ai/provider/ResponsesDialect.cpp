#include "ai/provider/ResponsesDialect.h"

#include "ai/wire/ResponsesRecords.h"
#include "foundation/DebugLog.h"

namespace corvane {

Result<QByteArray> ResponsesDialect::encodeBody(const wire::Request& request) const
{
    wire::ResponsesRequest body;
    body.model = request.model;
    std::vector<wire::ResponsesInputMessage> input;
    input.reserve(request.messages.size());
    for (const wire::Message& message : request.messages) {
        input.push_back(wire::ResponsesInputMessage::from(message));
    }
    body.input = std::move(input);
    body.stream = request.stream;
    return body.encode();
}

IncomingContent ResponsesDialect::decodeLine(const QByteArray& line) const
{
    if (!line.startsWith("data: ")) {
        return {};
    }
    const QByteArray payload = line.mid(6).trimmed();
    if (payload.isEmpty()) {
        return {};
    }
    if (payload == "[DONE]") {
        return IncomingContent { std::nullopt, std::nullopt, true };
    }
    // A failure the service reports inside the stream ends the answer as a failure, never as its text.
    auto failure = [](const nlohmann::json& object) -> IncomingContent {
        const nlohmann::json* message = nullptr;
        if (object.contains("message") && object["message"].is_string()) {
            message = &object["message"];
        } else if (object.contains("error") && object["error"].is_object() && object["error"].contains("message")
            && object["error"]["message"].is_string()) {
            message = &object["error"]["message"];
        }
        const QString text = message ? QString::fromStdString(message->get<std::string>())
                                     : QStringLiteral("The AI service reported an error.");
        return IncomingContent { std::nullopt, textError(text) };
    };
    Result<wire::ResponsesStreamEvent> event = wire::ResponsesStreamEvent::decode(payload);
    const nlohmann::json object = nlohmann::json::parse(payload.constBegin(), payload.constEnd(), nullptr, false);
    if (event) {
        if (event->type == u"response.output_text.delta" && event->delta) {
            return IncomingContent { event->delta, std::nullopt };
        }
        if (event->type == u"response.completed") {
            return IncomingContent { std::nullopt, std::nullopt, true };
        }
        if (event->type == u"response.incomplete") {
            // The service stopped the answer early (its output limit, a content filter): what
            // arrived is not the whole answer, so it must not pass for one.
            const QString reason = object.contains("response") ? incompleteReason(object["response"]) : QString();
            print(QStringLiteral("[OpenAI Responses API] Response incomplete: ") + reason);
            return IncomingContent { std::nullopt, incompleteAnswerError(reason), true };
        }
        if (event->type == u"error") {
            print("[OpenAI Responses API] Error event received");
            return failure(object);
        }
        if (event->type == u"response.failed" && object.contains("response") && object["response"].is_object()) {
            print("[OpenAI Responses API] Response failed");
            return failure(object["response"]);
        }
        return {};
    }
    if (object.is_object() && object.contains("error") && object["error"].is_object()) {
        print("[OpenAI Responses API] Error event received");
        return failure(object);
    }
    if (object.is_discarded()) {
        print("[OpenAI Responses API] Unreadable event");
        return IncomingContent { std::nullopt, unreadablePieceError() };
    }
    return {};
}

QString ResponsesDialect::incompleteReason(const nlohmann::json& response)
{
    if (!response.is_object() || !response.contains("incomplete_details")) {
        return {};
    }
    const nlohmann::json& details = response["incomplete_details"];
    if (!details.is_object() || !details.contains("reason") || !details["reason"].is_string()) {
        return {};
    }
    return QString::fromStdString(details["reason"].get<std::string>());
}

} // namespace corvane
