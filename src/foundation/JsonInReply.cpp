/*
 * Cuts the JSON part out of free text by looking at brackets alone. The fences go first, and every
 * position after that indexes the stripped copy, so the result is a slice of that copy. The start
 * is the earliest opening bracket the shape allows; the end comes from counting brackets forward
 * or from searching backward.
 */
#include "foundation/JsonInReply.h"

#include <algorithm>

namespace corvane {

namespace json_in_reply_detail {

QString withoutCodeFences(const QString& reply)
{
    QString text = reply;
    // The longer marker has to go first: removing the bare fence before it would leave the word
    // "json" in the text.
    text.remove(QStringLiteral("```json"), Qt::CaseInsensitive);
    text.remove(QStringLiteral("```"));
    return text;
}

qsizetype firstOpening(const QString& text, JsonShape shape)
{
    const qsizetype curly = shape == JsonShape::array ? -1 : text.indexOf(u'{');
    const qsizetype square = shape == JsonShape::object ? -1 : text.indexOf(u'[');
    // -1 stands for absent or not asked for, so the larger value is the bracket that was found, or
    // -1 when neither was.
    if (curly < 0 || square < 0) {
        return std::max(curly, square);
    }
    return std::min(curly, square);
}

qsizetype lastClosing(const QString& text, JsonShape shape)
{
    const qsizetype curly = shape == JsonShape::array ? -1 : text.lastIndexOf(u'}');
    const qsizetype square = shape == JsonShape::object ? -1 : text.lastIndexOf(u']');
    return std::max(curly, square);
}

/// The bracket that closes the value opening at `first`; -1 when the text ends first.
qsizetype closingOfValue(const QString& text, qsizetype first)
{
    const QChar open = text.at(first);
    const QChar close = open == u'{' ? u'}' : u']';
    bool inString = false;
    bool escaped = false;
    int depth = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == u'\\') {
                escaped = true;
            } else if (c == u'"') {
                inString = false;
            }
        } else if (c == u'"') {
            inString = true;
        } else if (c == open) {
            // Only the opening's own kind is counted. In {"a":{"b":"}"}} the depth goes 1, 2,
            // skips the quoted brace, then 1, 0.
            ++depth;
        } else if (c == close && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace json_in_reply_detail

std::optional<QString> jsonInReply(const QString& reply, JsonShape shape, JsonEnd end)
{
    using namespace json_in_reply_detail;
    const QString text = withoutCodeFences(reply);
    const qsizetype first = firstOpening(text, shape);
    if (first < 0) {
        return std::nullopt;
    }
    const qsizetype last = end == JsonEnd::firstValue ? closingOfValue(text, first) : lastClosing(text, shape);
    // Covers -1 as well as a closing bracket that stands before the opening one.
    if (last < first) {
        return std::nullopt;
    }
    return text.mid(first, last - first + 1);
}

} // namespace corvane
