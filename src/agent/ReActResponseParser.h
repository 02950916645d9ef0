#pragma once

#include "agent/AgentTypes.h"
#include "foundation/StrictJson.h"

#include <QString>

#include <optional>

namespace corvane::agent {

/// A reply in the free-text form with Thought, Action and Input labels.
struct ReActTextReply
{
    QString thought;
    QString action;
    QString input;
    bool operator==(const ReActTextReply&) const = default;
};

/// Turns what models write when asked for JSON (fences, prose around the object, comments, raw
/// line breaks in strings, or labelled lines instead) into the records the loop works with. It
/// never fails: every give-up ends in an absent result or "{}".
class ReActResponseParser
{
public:
    /// The free-text patterns, tried in this order.
    enum class ParsingPattern
    {
        Standard,
        Multiline,
        Flexible,
    };
    static QString patternText(ParsingPattern pattern);
    static std::optional<ParsingPattern> patternFromText(const QString& text);

    std::optional<ToolSelectionResponse> parseToolSelection(const QString& reply) const;
    ParameterGenerationResponse parseParameters(const QString& reply) const;
    std::optional<ReActTextReply> parse(const QString& reply) const;
    /// The top-level object, or a one-entry "query" map for a text that is plainly not JSON.
    std::optional<Json> parseJSON(const QString& text) const;

    // The steps below are exposed for the loop's own repairs and for tests.
    static QString stripMarkdownFences(const QString& text);
    static QString extractFirstJSON(const QString& text);
    static QString sanitizeJSONString(const QString& text);
    static QString cleanModelResponse(const QString& reply);
    static std::optional<ReActTextReply> parseJSONOnlyResponse(const QString& text);
    static std::optional<QString> inferToolFromJSON(const Json& object);
    static QString generateThoughtForTool(const QString& tool, const Json& object);

private:
    static std::optional<ToolSelectionResponse> parseToolSelectionFallback(const QString& text);
    static std::optional<ReActTextReply> parseWithPattern(const QString& text, ParsingPattern pattern);
    static std::optional<ReActTextReply> parseManually(const QString& text);
};

} // namespace corvane::agent
