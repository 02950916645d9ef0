#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane::wire {

/// What one line of a chat-completions event stream carries.
struct ChatStreamLine
{
    /// The text piece of the first choice's delta.
    std::optional<QString> piece;
    /// The service's own error, sent inside a successful stream: it ends the answer as a failure,
    /// never as its text.
    std::optional<QString> errorMessage;
};

/// Reads one line: a "data: " line whose chunk has delta content gives that piece; a "data: "
/// line that is not a chunk but speaks of an error gives the error's message; anything else (the
/// "[DONE]" marker, comments, other events) gives nothing.
ChatStreamLine readChatStreamLine(const QByteArray& line);

} // namespace corvane::wire
