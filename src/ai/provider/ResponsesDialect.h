#pragma once

#include "ai/provider/RequestDialect.h"

namespace corvane {

/// OpenAI's Responses dialect ("/responses"): the messages go as "input", the reply streams typed
/// events ("response.output_text.delta" … "response.completed").
class ResponsesDialect final : public RequestDialect
{
public:
    /// Model, input and stream flag only: the Responses endpoint takes none of the chat settings.
    Result<QByteArray> encodeBody(const wire::Request& request) const override;
    IncomingContent decodeLine(const QByteArray& line) const override;
};

} // namespace corvane
