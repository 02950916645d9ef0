#pragma once

#include "foundation/Result.h"
#include "text/AttributedText.h"

#include <QString>

namespace corvane {

/// An RTF document of the text: fonts, sizes, bold, italic, strike-through, colours and links.
/// Characters outside ASCII are written as Unicode escapes, so the document is plain ASCII.
QString attributedTextToRtf(const AttributedText& text);

/// Groups nested deeper than this make an RTF document unreadable.
inline constexpr std::size_t maxRtfGroupDepth = 1000;

/// Reads the RTF that pasteboards carry (word processors, mail clients): text, paragraphs, tabs,
/// bold, italic, strike-through, font sizes, colours, Unicode and code-page escapes and hyperlink
/// fields; table cells are separated by tabs and table rows end their lines; pictures, headers,
/// style sheets and unknown ignorable groups are skipped. Text that is not RTF at all reads as
/// empty; groups nested deeper than `maxRtfGroupDepth` are an error (nothing is returned).
Result<AttributedText> readRtf(const QString& rtf);
/// `readRtf`, with the empty text for a document it refuses.
AttributedText rtfToAttributedText(const QString& rtf);

/// An HTML document of the text: one paragraph per line, runs as spans with inline font sizes,
/// bold and italic as elements, links as anchors. Text is escaped.
QString attributedTextToHtml(const AttributedText& text);

} // namespace corvane
