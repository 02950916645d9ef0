#pragma once

#include "text/Markdown.h"

#include <QString>
#include <QStringList>

namespace corvane {

/// The captured rich selection as Markdown, by the kind `capture.textType` names: HTML and RTF are
/// converted (headings, bold, italic, links, flat lists; the font size of the selection is
/// recorded in `capture.currentFontSize`), plain text comes back unchanged. A bold element that
/// wraps the start of a copied HTML fragment is unwrapped, its siblings kept.
QString extractCoreFormatting(const QString& captured, CaptureFormat& capture);

/// The value of the last "font-size" declaration of a CSS declaration list, trimmed; "" without.
QString getFontSize(const QString& style);
/// The font-size, font-weight and font-style declarations that matter, each followed by ";"
/// (weights and styles of "normal" dropped).
QString extractAttr(const QString& style);
/// Emphasis markers ("i", "b") and kept declarations, after one leading empty entry. A weight
/// counts as bold when it says "bold" or is a number above 600.
QStringList checkStyle(const QString& style);
/// Whether a word-processor style name names a heading ("Heading 1", "heading 2 Char").
bool checkWordHeading(const QString& heading);

/// The readable text of an HTML page: scripts, styles and the head left out, blocks on lines of
/// their own, runs of blanks collapsed. A text with neither "<body" nor "<div" comes back as is.
QString htmlToReadableText(const QString& html);

} // namespace corvane
