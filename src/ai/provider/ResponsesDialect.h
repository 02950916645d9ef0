#pragma once

#include "ai/provider/RequestDialect.h"

#include <nlohmann/json.hpp>

namespace corvane {

/// A streamed answer the service ended before it was complete; `reason` is the service's word for
/// why ("max_output_tokens", "content_filter"), empty when it gave none.
inline AppError incompleteAnswerError(const QString& reason)
{
    return AppError(providerErrorDomain, 2,
        reason.isEmpty() ? QStringLiteral("The AI service stopped before the answer was complete.")
                         : QStringLiteral("The AI service stopped before the answer was complete (%1).").arg(reason));
}

/// OpenAI's Responses dialect ("/responses"): the messages go as "input", the reply streams typed
/// events ("response.output_text.delta" … "response.completed").
class ResponsesDialect final : public RequestDialect
{
public:
    /// Model, input and stream flag only: the Responses endpoint takes none of the chat settings.
    Result<QByteArray> encodeBody(const wire::Request& request) const override;
    IncomingContent decodeLine(const QByteArray& line) const override;
    /// The service's reason a response object ended incomplete; empty when it gives none.
    static QString incompleteReason(const nlohmann::json& response);
};

} // namespace corvane
