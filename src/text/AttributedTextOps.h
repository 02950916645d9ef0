#pragma once

#include "text/AttributedText.h"

#include <QList>

#include <functional>

namespace corvane {

/// Space, tab and the other horizontal blanks (line breaks are not among them).
bool isHorizontalSpace(QChar c);
/// Line feed, carriage return, vertical tab, form feed, next line, line and paragraph separators.
bool isLineBreak(QChar c);

/// One piece per word between horizontal blanks, attributes kept; consecutive blanks give empty
/// words and the empty text gives one empty piece. Positions advance by each word plus
/// `separator`'s length, so a one-character separator keeps them aligned.
QList<AttributedText> splitAttributedString(
    const AttributedText& input, const QString& separator = QStringLiteral(" "));

/// The non-blank lines, each without its surrounding horizontal blanks, attributes kept.
QList<AttributedText> splitAttributedStringNewline(const AttributedText& input);

/// The pieces between occurrences of `separator`, attributes kept.
QList<AttributedText> componentsCustom(const AttributedText& input, const QString& separator);

/// Pieces of a reply cut at code fences and then at blank lines; a piece that opens a fenced part
/// gets the fence back as a plain prefix, a later paragraph of a part a plain "\n".
QList<AttributedText> splitAttributedStringCode(
    const AttributedText& input, const QString& fence = QStringLiteral("```"));

/// Without the leading and trailing characters `inSet` accepts; what remains keeps its attributes.
AttributedText attributedStringByTrimmingCharacterSet(
    const AttributedText& text, const std::function<bool(QChar)>& inSet);

/// Without leading and trailing blanks and line breaks; a blank text comes back as its plain text
/// without attributes.
AttributedText trimmedAttributedString(const AttributedText& text);

/// A copy in which every run that has a font has it at `pointSize` (family and traits kept).
AttributedText changeFontSize(const AttributedText& text, double pointSize);

/// The plain text of `text` rendered as Markdown (its own attributes are dropped).
AttributedText convertNSToString(const AttributedText& text);
/// Markdown text rendered the same way.
AttributedText convertNSToString2(const QString& markdown);

} // namespace corvane
