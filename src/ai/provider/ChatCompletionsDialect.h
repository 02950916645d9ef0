#pragma once

#include "ai/provider/RequestDialect.h"

namespace corvane {

/// The chat-completions dialect: "messages" in, server-sent "data:" chunks with a delta each out,
/// ended by "[DONE]" or a finish reason.
class ChatCompletionsDialect final : public RequestDialect
{
public:
    Result<QByteArray> encodeBody(const wire::Request& request) const override;
    IncomingContent decodeLine(const QByteArray& line) const override;
    /// The first choice's text of a whole reply; empty when the reply has no choice.
    Result<QString> decodeReply(const QByteArray& data) const;
    /// The service's own word that the conversation is too long for the model. Only this may
    /// shorten a request: a generic "must be less than" (a temperature out of range, say) is a
    /// different failure.
    static bool isContextOverflow(int status, const QString& errorText);
};

} // namespace corvane
