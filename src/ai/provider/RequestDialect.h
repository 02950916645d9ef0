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

/// A streamed reply's event whose data could not be read at all: a part of the answer was lost on
/// the way, so what arrived must not pass for the whole answer.
inline AppError unreadablePieceError()
{
    return textError(QStringLiteral("A part of the answer arrived garbled and could not be read, so the answer is "
                                    "incomplete."));
}

/// True for an event's data that is not JSON at all (empty data and the "[DONE]" marker are read).
/// Data that is JSON of another shape is not: services add events of their own, which are skipped.
bool isUnreadableEventData(const QByteArray& data);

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
