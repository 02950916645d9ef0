#include "platform/desktop/LetterPdfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace corvane {

namespace {

// Qt's writer has no author field of its own; the author goes into the document's XMP metadata.
QByteArray authorMetadata()
{
    return QByteArrayLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
        "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>My PDF</rdf:li></rdf:Alt></dc:title>"
        "<dc:creator><rdf:Seq><rdf:li>Your Name</rdf:li></rdf:Seq></dc:creator>"
        "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
}

} // namespace

Result<QByteArray> LetterPdfWriter::markdownPdf(const QString& markdown) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return AppError(
            pdfErrorDomain, int(PdfWriteError::CannotRender), QStringLiteral("Could not create PDF data consumer"));
    }
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("PDF Creator"));
        writer.setTitle(QStringLiteral("My PDF"));
        writer.setDocumentXmpMetadata(authorMetadata());

        const QSizeF frame(pageWidth - 2 * margin, pageHeight - labelBand - margin);
        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        document.setDocumentMargin(0);
        QFont body = document.defaultFont();
        body.setPointSizeF(11);
        document.setDefaultFont(body);
        document.setMarkdown(markdown,
            QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
        // With a page height set the layout moves every line that would cross a page edge onto
        // the next page, so each page shows whole lines.
        document.setPageSize(frame);
        const int pages = std::max(1, document.pageCount());

        QPainter painter;
        if (!painter.begin(&writer)) {
            return AppError(
                pdfErrorDomain, int(PdfWriteError::CannotRender), QStringLiteral("Could not create PDF context"));
        }
        QFont labelFont;
        labelFont.setPointSizeF(labelPointSize);
        const QFontMetricsF labelMetrics(labelFont, &writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0) {
                writer.newPage();
            }
            const QString label = QStringLiteral("Page ") + QString::number(page + 1);
            painter.setFont(labelFont);
            const double width = labelMetrics.horizontalAdvance(label);
            painter.drawText(QPointF((pageWidth - width) / 2, labelTop + labelMetrics.ascent()), label);

            painter.save();
            painter.translate(margin, labelBand);
            painter.setClipRect(QRectF(QPointF(0, 0), frame));
            painter.translate(0, -page * frame.height());
            document.drawContents(&painter, QRectF(QPointF(0, page * frame.height()), frame));
            painter.restore();
        }
        painter.end();
    }
    return bytes;
}

bool writeTextAsPdf(const QString& text, const QString& path)
{
    if (QFileInfo::exists(path)) {
        return false;
    }
    const Result<QByteArray> pdf = LetterPdfWriter().markdownPdf(text);
    if (!pdf) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::NewOnly)) {
        return false;
    }
    if (file.write(*pdf) != pdf->size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    return true;
}

} // namespace corvane
