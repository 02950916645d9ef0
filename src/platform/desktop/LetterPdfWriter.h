#pragma once

#include "platform/PdfDocumentWriter.h"

#include <QString>

namespace corvane {

/// The program's one PDF layout, drawn with Qt's PDF writer and text layout.
class LetterPdfWriter final : public PdfDocumentWriter
{
public:
    /// The page, the text frame below the label band, and where the label sits, in points.
    static constexpr double pageWidth = 612;
    static constexpr double pageHeight = 792;
    static constexpr double margin = 10;
    static constexpr double labelTop = 15;
    static constexpr double labelPointSize = 10;
    /// The label's band: its top gap, the label and a gap below it; text starts under it.
    static constexpr double labelBand = 40;

    Result<QByteArray> markdownPdf(const QString& markdown) const override;
};

/// Lays Markdown (plain text reads as one) out with `LetterPdfWriter` and saves it as a PDF at
/// `path`, replacing nothing: false when the file exists or cannot be written.
bool writeTextAsPdf(const QString& text, const QString& path);

} // namespace corvane
