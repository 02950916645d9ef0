/*
 * Converts a turn's contexts, source links and suggestion chips to and from stored text. Links and
 * chips are written as JSON arrays, with escaping left to the JSON library, while contexts are
 * joined by a plain separator. Reading differs in strictness: a bad link is skipped and the rest
 * kept, but one bad chip rejects the whole list.
 */
#include "chat/ChatRecordFormats.h"

#include <nlohmann/json.hpp>

namespace corvane::chat {

namespace {
std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The `false` turns parser exceptions off, so malformed text yields a discarded value, returned
// here as none. A JSON `null` is valid and comes back as a value, so callers still check the type.
std::optional<nlohmann::json> parseJson(const QString& text)
{
    nlohmann::json value = nlohmann::json::parse(utf8(text), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

// Both keys must be present and hold strings. Other keys are ignored, and empty strings are
// accepted.
std::optional<SourceLink> linkFromObject(const nlohmann::json& object)
{
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto title = object.find("title");
    const auto url = object.find("url");
    if (title == object.end() || url == object.end() || !title->is_string() || !url->is_string()) {
        return std::nullopt;
    }
    return SourceLink { fromUtf8(title->get<std::string>()), fromUtf8(url->get<std::string>()) };
}

// The older writer put the title and url between fixed markers and escaped only double quotes,
// so a backslash or line break in a title made the entry unreadable as JSON.
std::optional<SourceLink> legacyLink(const QString& piece)
{
    static const QString head = QStringLiteral("{\"title\":\"");
    static const QString middle = QStringLiteral("\",\"url\":\"");
    static const QString tail = QStringLiteral("\"}");
    const QString entry = piece.trimmed();
    if (!entry.startsWith(head) || !entry.endsWith(tail)) {
        return std::nullopt;
    }
    const qsizetype split = entry.lastIndexOf(middle);
    // Also covers a missing middle marker, as -1 is below the head's length of 10. For
    // {"title":"A","url":"b"} the split is 11, so the title is the one character at 10 and the url
    // starts at 20.
    if (split < head.size()) {
        return std::nullopt;
    }
    auto unescape = [](QString text) -> QString {
        return text.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    };
    return SourceLink { unescape(entry.mid(head.size(), split - head.size())),
        unescape(entry.mid(split + middle.size(), entry.size() - tail.size() - split - middle.size())) };
}
} // namespace

QString joinContexts(const QStringList& contexts)
{
    return contexts.join(pieceSeparator);
}

QStringList splitPieces(const QString& text)
{
    // For example, "a||||||b" gives "a" and "b".
    return text.split(pieceSeparator, Qt::SkipEmptyParts);
}

QString encodeSourceLinks(const QList<SourceLink>& links)
{
    nlohmann::json array = nlohmann::json::array();
    for (const SourceLink& link : links) {
        // Each inner pair starts with a string, which makes the library build an object from the
        // braces and not a nested array.
        array.push_back({ { "title", utf8(link.title) }, { "url", utf8(link.url) } });
    }
    return fromUtf8(array.dump());
}

QList<SourceLink> decodeSourceLinks(const QString& text)
{
    QList<SourceLink> links;
    if (text.trimmed().startsWith(u'[')) {
        if (std::optional<nlohmann::json> array = parseJson(text); array && array->is_array()) {
            for (const nlohmann::json& item : *array) {
                if (std::optional<SourceLink> link = linkFromObject(item)) {
                    links.append(*link);
                }
            }
            // A text that parses as an array is final, even if it gave no links. One that starts
            // with a bracket but does not parse goes on to the piece reader.
            return links;
        }
    }
    for (const QString& piece : splitPieces(text)) {
        // Pieces were written by the older writer, whose only escape was \"; reading them as JSON
        // would turn a "\t" in a Windows path into a tab.
        std::optional<SourceLink> link = legacyLink(piece);
        // Reached by pieces without the exact markers, such as one with "url" before "title" or
        // with spaces after the colons.
        if (!link) {
            if (std::optional<nlohmann::json> object = parseJson(piece)) {
                link = linkFromObject(*object);
            }
        }
        if (link) {
            links.append(*link);
        }
    }
    return links;
}

QString encodeHappyChips(const QList<HappyChip>& chips)
{
    nlohmann::json array = nlohmann::json::array();
    for (const HappyChip& chip : chips) {
        array.push_back({ { "label", utf8(chip.label) }, { "command", utf8(chip.command) } });
    }
    return fromUtf8(array.dump());
}

// An empty array gives an empty list, which callers can tell from the missing value returned for
// unreadable text.
std::optional<QList<HappyChip>> decodeHappyChips(const QString& text)
{
    std::optional<nlohmann::json> array = parseJson(text);
    if (!array || !array->is_array()) {
        return std::nullopt;
    }
    QList<HappyChip> chips;
    for (const nlohmann::json& item : *array) {
        // The `contains` checks must come before the lookups: `[]` on a const JSON object requires
        // the key to exist.
        if (!item.is_object() || !item.contains("label") || !item.contains("command") || !item["label"].is_string()
            || !item["command"].is_string()) {
            return std::nullopt;
        }
        chips.append({ fromUtf8(item["label"].get<std::string>()), fromUtf8(item["command"].get<std::string>()) });
    }
    return chips;
}

} // namespace corvane::chat
