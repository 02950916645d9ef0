#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

namespace corvane {

/// Error codes of the "pdf" domain.
enum class PdfWriteError
{
    CannotRender = 1,
    CannotWrite,
};

inline const QString pdfErrorDomain = QStringLiteral("pdf");

/// Lays Markdown out as a PDF document of US Letter pages (612 × 792 points) with a "Page N" label
/// in a band of its own at the top of every page; the text never runs under the label. Raw HTML
/// in the Markdown is shown as text. An empty text gives one page that carries only its label.
/// The document information reads creator "PDF Creator", title "My PDF", author "Your Name".
/// The desktop layer implements it (drawing needs the GUI library). Any thread: each call lays out
/// a document of its own and draws no widget or pixmap, so exports render on a worker.
class PdfDocumentWriter
{
public:
    virtual ~PdfDocumentWriter();
    virtual Result<QByteArray> markdownPdf(const QString& markdown) const = 0;
};

} // namespace corvane
