#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

namespace corvane::chat {

/// The document options of a Word file. Lengths are in twentieths of a point (1440 = one inch).
struct DocxOptions
{
    QString author;
    QString title;
    int pageWidth = 12240;
    int pageHeight = 15840;
    int marginTop = 1440;
    int marginBottom = 1440;
    int marginLeft = 1440;
    int marginRight = 1440;
    int headerDistance = 0;
    int footerDistance = 0;
};

/// Markdown (GitHub dialect, raw HTML kept as text) as an Office Open XML word-processing document:
/// headings, paragraphs, bold and italic, struck text, bulleted and numbered lists, block quotes,
/// tables, links (only targets safe to open) and code in a monospace font.
Result<QByteArray> markdownDocx(const QString& markdown, const DocxOptions& options);

} // namespace corvane::chat
