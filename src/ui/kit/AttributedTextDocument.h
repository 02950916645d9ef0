#pragma once

#include "text/AttributedText.h"

#include <QTextCharFormat>

class QTextDocument;

namespace corvane::ui {

/// The character format a run of rich text asks for; what the run leaves out stays the viewer's.
QTextCharFormat charFormatFor(const TextAttributes& attributes);

/// Replaces the document's contents with `text`, run by run, attributes kept.
void setAttributedText(QTextDocument& document, const AttributedText& text);

/// Sets a fixed gap between the lines of every paragraph of the document.
void setLineSpacing(QTextDocument& document, qreal points);

} // namespace corvane::ui
