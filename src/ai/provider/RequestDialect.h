#pragma once

#include "ai/wire/ChatRecords.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

/// Error texts of the sends: "Bad Response: 502", "Invalid response", … (the description is the text).
inline const QString providerErrorDomain = QStringLiteral("AIProvider");
inline AppError textError(const QString& text)
{
    return AppError(providerErrorDomain, 1, text);
}

/// What one event line of a streamed reply carries: a text piece, an error the service reported
/// inside the stream, the service's word that the answer is complete, or nothing.
struct IncomingContent
{
    std::optional<QString> piece;
    std::optional<AppError> error;
    /// The dialect's end of an answer ("[DONE]", a finish reason, "response.completed"). An adapter
    /// whose service has an end marker of its own reports it here: a stream that stops without one
    /// was cut, and fails instead of passing for a whole answer.
    bool ended = false;
};

/// How a request is written and its streamed reply read: the chat-completions dialect most
/// services speak, or OpenAI's Responses dialect. Stateless, so one object serves any number of
/// sends and copies.
class RequestDialect
{
public:
    virtual ~RequestDialect() = default;
    /// The body of `request`; a dialect leaves out the settings its service does not take.
    virtual Result<QByteArray> encodeBody(const wire::Request& request) const = 0;
    /// One line of the reply's event stream.
    virtual IncomingContent decodeLine(const QByteArray& line) const = 0;
};

} // namespace corvane
