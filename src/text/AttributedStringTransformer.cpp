/*
 * Converts AttributedText to and from a strict JSON document, and pairs stored bytes with the text
 * read from them. encode() writes one object per run; decode() checks keys, types and ranges at
 * each level and rebuilds the text by appending run after run, giving up at the first mismatch.
 * The key names in the encoding and decoding halves must stay in step, since an unlisted key
 * rejects the whole document. StoredAttributedText decodes when it is loaded and encodes when it
 * no longer holds original bytes.
 */
#include "text/AttributedStringTransformer.h"

#include "foundation/StrictJson.h"

#include <algorithm>

namespace corvane {

namespace {
const char* const formatName = "corvane.attributed-text";
// decode() accepts exactly this number, so raising it alone makes documents already stored
// unreadable.
constexpr int formatVersion = 1;

// Looks for extra keys and nothing else; a missing key passes here and has to be caught by the
// caller.
bool onlyKeys(const Json& object, std::initializer_list<const char*> allowed)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* key) { return it.key() == key; })
            == allowed.end()) {
            return false;
        }
    }
    return true;
}

// Attributes that are not set are left out, so a plain run has just "start" and "length".
// decodeAttributes() reads a missing key as not set.
Json encodeAttributes(const AttributedRun& run)
{
    Json out = Json::object();
    out["start"] = run.start;
    out["length"] = run.length;
    const TextAttributes& a = run.attributes;
    if (a.font) {
        out["font"] = Json { { "family", toStd(a.font->family) }, { "size", a.font->pointSize },
            { "bold", a.font->bold }, { "italic", a.font->italic } };
    }
    if (a.foreground) {
        out["color"] = Json::array({ a.foreground->red, a.foreground->green, a.foreground->blue, a.foreground->alpha });
    }
    if (a.link) {
        out["link"] = toStd(*a.link);
    }
    if (a.strikethrough) {
        out["strike"] = true;
    }
    return out;
}

// An empty optional means malformed input, while a value with nothing set is a valid plain run.
// The keys "start" and "length" are left to decode().
std::optional<TextAttributes> decodeAttributes(const Json& run)
{
    TextAttributes attributes;
    if (auto font = run.find("font"); font != run.end()) {
        const Json& f = *font;
        if (!f.is_object() || !onlyKeys(f, { "family", "size", "bold", "italic" })) {
            return std::nullopt;
        }
        auto family = f.find("family");
        auto size = f.find("size");
        auto bold = f.find("bold");
        auto italic = f.find("italic");
        if (family == f.end() || !family->is_string() || size == f.end() || !size->is_number() || bold == f.end()
            || !bold->is_boolean() || italic == f.end() || !italic->is_boolean()) {
            return std::nullopt;
        }
        const double points = size->get<double>();
        // Both bounds are exclusive: 0 and 10000 fail, 0.5 passes. The negated form also turns
        // away NaN, for which both comparisons are false.
        if (!(points > 0 && points < 10000)) {
            return std::nullopt;
        }
        attributes.font
            = TextFont { fromStd(family->get<std::string>()), points, bold->get<bool>(), italic->get<bool>() };
    }
    if (auto color = run.find("color"); color != run.end()) {
        if (!color->is_array() || color->size() != 4) {
            return std::nullopt;
        }
        quint8 parts[4];
        for (int i = 0; i < 4; ++i) {
            const Json& part = (*color)[i];
            // The type is tested before the number is read, and the range before the cast, where
            // 256 would otherwise wrap to 0.
            if (!part.is_number_integer() || part.get<qint64>() < 0 || part.get<qint64>() > 255) {
                return std::nullopt;
            }
            parts[i] = quint8(part.get<qint64>());
        }
        attributes.foreground = TextColor { parts[0], parts[1], parts[2], parts[3] };
    }
    if (auto link = run.find("link"); link != run.end()) {
        if (!link->is_string()) {
            return std::nullopt;
        }
        attributes.link = fromStd(link->get<std::string>());
    }
    if (auto strike = run.find("strike"); strike != run.end()) {
        if (!strike->is_boolean()) {
            return std::nullopt;
        }
        // An explicit false is accepted too, although encodeAttributes() writes the key just for
        // true.
        attributes.strikethrough = strike->get<bool>();
    }
    return attributes;
}
} // namespace

QByteArray AttributedStringTransformer::encode(const AttributedText& text)
{
    Json runs = Json::array();
    for (const AttributedRun& run : text.runs()) {
        runs.push_back(encodeAttributes(run));
    }
    Json document = Json::object();
    document["format"] = formatName;
    document["version"] = formatVersion;
    document["text"] = toStd(text.text());
    document["runs"] = std::move(runs);
    return writeJson(document);
}

std::optional<AttributedText> AttributedStringTransformer::decode(const QByteArray& data)
{
    auto parsed = parseJson(data);
    // The object test has to come before the key lookups that follow.
    if (!parsed || !parsed->is_object() || !onlyKeys(*parsed, { "format", "version", "text", "runs" })) {
        return std::nullopt;
    }
    const Json& document = *parsed;
    auto format = document.find("format");
    auto version = document.find("version");
    auto text = document.find("text");
    auto runs = document.find("runs");
    // The order within the condition matters: an iterator is compared with end() before it is
    // dereferenced, and a type is tested before its value is read. A version written as 1.0 fails
    // the integer test.
    if (format == document.end() || *format != formatName || version == document.end() || !version->is_number_integer()
        || version->get<qint64>() != formatVersion || text == document.end() || !text->is_string()
        || runs == document.end() || !runs->is_array()) {
        return std::nullopt;
    }
    const QString characters = fromStd(text->get<std::string>());
    AttributedText result;
    // Where the next run has to start, which is also the number of characters covered so far.
    qint64 end = 0;
    for (const Json& run : *runs) {
        if (!run.is_object() || !onlyKeys(run, { "start", "length", "font", "color", "link", "strike" })) {
            return std::nullopt;
        }
        auto start = run.find("start");
        auto length = run.find("length");
        if (start == run.end() || !start->is_number_integer() || length == run.end() || !length->is_number_integer()) {
            return std::nullopt;
        }
        // Runs follow each other without gaps or overlaps and stay inside the text.
        const qint64 from = start->get<qint64>();
        const qint64 count = length->get<qint64>();
        // Subtracting from the size avoids an overflow that adding a huge count to `from` could
        // cause. With five characters and a first run of 0 and 3, the next must start at 3 and may
        // have a length of 1 or 2.
        if (from != end || count <= 0 || count > characters.size() - from) {
            return std::nullopt;
        }
        std::optional<TextAttributes> attributes = decodeAttributes(run);
        if (!attributes) {
            return std::nullopt;
        }
        // append() merges equal neighbours, so the result can have fewer runs than the document,
        // and encoding it again need not give the same bytes.
        result.append(characters.mid(from, count), *attributes);
        end = from + count;
    }
    // Characters left over after the last run make the document invalid. An empty text passes with
    // an empty run list, as both sides are 0.
    if (end != characters.size()) {
        return std::nullopt;
    }
    return result;
}

StoredAttributedText StoredAttributedText::fromData(QByteArray data)
{
    StoredAttributedText value;
    // Decoding comes first because the next step moves the bytes away. A failed decode leaves
    // m_text empty and the bytes are still kept.
    value.m_text = AttributedStringTransformer::decode(data);
    value.m_original = std::move(data);
    return value;
}

StoredAttributedText::StoredAttributedText(AttributedText text)
    : m_text(std::move(text))
{ }

void StoredAttributedText::setText(AttributedText text)
{
    m_text = std::move(text);
    // Without this reset data() would go on returning the old bytes and the new text would never
    // be stored.
    m_original.reset();
}

QByteArray StoredAttributedText::data() const
{
    // Original bytes win over the text, readable or not, which keeps an unchanged value identical
    // when it is written back.
    if (m_original) {
        return *m_original;
    }
    // With no original bytes the text was set by the constructor or setText(), so the empty text
    // is just a fallback.
    return AttributedStringTransformer::encode(m_text.value_or(AttributedText()));
}

} // namespace corvane
