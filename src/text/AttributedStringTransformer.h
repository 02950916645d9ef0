#pragma once

#include "text/AttributedText.h"

#include <QByteArray>

#include <optional>

namespace corvane {

/// `AttributedStringTransformer`: how formatted text is kept in a store column (a note's
/// description, a chat reply's rich text). The stored form is the program's own run format, a JSON
/// object: "format" "corvane.attributed-text", "version" 1, the "text", and "runs" that cover the
/// text in order without gaps, each with "start" and "length" in UTF-16 code units and optional
/// "font" (family, size, bold, italic), "color" ([red, green, blue, alpha], 0-255), "link" and
/// "strike". Nothing else is accepted, so bytes from elsewhere are never half read.
namespace AttributedStringTransformer {

/// The stored form of a text.
QByteArray encode(const AttributedText& text);
/// The text of a stored form; nothing for bytes that are not this format (another format, a newer
/// version, damage). Never throws.
std::optional<AttributedText> decode(const QByteArray& data);

} // namespace AttributedStringTransformer

/// The value of a formatted-text column as the program holds it between reading and writing.
/// Bytes that cannot be read are kept as they are, and so are readable bytes until the text is
/// replaced: writing back what was read gives the same bytes, byte for byte, whatever they were.
class StoredAttributedText
{
public:
    /// A column's bytes.
    static StoredAttributedText fromData(QByteArray data);
    /// A new value.
    explicit StoredAttributedText(AttributedText text);

    /// The text, when the bytes were readable (or the value was made from a text).
    const std::optional<AttributedText>& text() const { return m_text; }
    bool isReadable() const { return m_text.has_value(); }
    /// Replaces the value; unreadable bytes are then given up for the new text.
    void setText(AttributedText text);

    /// The bytes to store.
    QByteArray data() const;

private:
    StoredAttributedText() = default;

    std::optional<AttributedText> m_text;
    /// What was read; empty once the text was replaced.
    std::optional<QByteArray> m_original;
};

} // namespace corvane
