/*
 * Fills a QTextDocument from attributed text, giving each run the character format built from its
 * attributes. Line spacing is merged into the paragraphs present at the time of the call, so it
 * has to be set after the text, which clears the document first.
 */
#include "ui/kit/AttributedTextDocument.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace corvane::ui {

QTextCharFormat charFormatFor(const TextAttributes& attributes)
{
    QTextCharFormat format;
    if (attributes.font) {
        if (!attributes.font->family.isEmpty()) {
            format.setFontFamilies({ attributes.font->family });
        }
        format.setFontPointSize(attributes.font->pointSize);
        format.setFontWeight(attributes.font->bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(attributes.font->italic);
    }
    if (attributes.foreground) {
        const TextColor& c = *attributes.foreground;
        format.setForeground(QColor(c.red, c.green, c.blue, c.alpha));
    }
    if (attributes.link) {
        format.setAnchor(true);
        format.setAnchorHref(*attributes.link);
        format.setFontUnderline(true);
    }
    // Strikethrough is written even when false, unlike the optional attributes above, which stay
    // unset.
    format.setFontStrikeOut(attributes.strikethrough);
    return format;
}

void setAttributedText(QTextDocument& document, const AttributedText& text)
{
    document.clear();
    QTextCursor cursor(&document);
    for (const AttributedRun& run : text.runs()) {
        // Only text covered by a run reaches the document.
        cursor.insertText(text.text().mid(run.start, run.length), charFormatFor(run.attributes));
    }
}

void setLineSpacing(QTextDocument& document, qreal points)
{
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(points, QTextBlockFormat::LineDistanceHeight);
    // Merging keeps the other block properties of each paragraph.
    cursor.mergeBlockFormat(spacing);
}

} // namespace corvane::ui
