#pragma once

#include <QString>

#include <optional>

namespace corvane {

/// The kind of JSON value a reply is asked for: its opening bracket.
enum class JsonShape
{
    object,
    array,
    /// Whichever bracket comes first.
    any,
};

/// Where the JSON of a reply ends.
enum class JsonEnd
{
    /// At the last closing bracket of its kind: remarks after it fall away, and values written
    /// one after another stay together.
    lastBracket,
    /// Where the first value closes, strings and escapes respected: text after it falls away
    /// even when it has brackets of its own.
    firstValue,
};

/// The JSON text a model wrote in its reply. Code fences go (a "```json" in any letter case and
/// every "```"), then the text is cut from the first opening bracket of `shape` to its end, so
/// leading prose goes too. Nothing when no such bracket opens, or none closes after it. Never
/// parses: the caller decides whether the text is the value it asked for.
std::optional<QString> jsonInReply(
    const QString& reply, JsonShape shape = JsonShape::any, JsonEnd end = JsonEnd::lastBracket);

} // namespace corvane
