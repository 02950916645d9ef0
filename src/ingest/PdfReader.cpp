#include "ingest/PdfReader.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "ingest/PdfLayout.h"
#include "ingest/PdfSections.h"
#include "platform/desktop/TextRecognition.h"
#include "text/StringHelpers.h"

#include <QFileInfo>
#include <QImage>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace corvane {

namespace {

void silencePoppler()
{
    static std::once_flag once;
    // Poppler writes its complaints about damaged files to stderr; they say nothing a user can act on.
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

QString fromUstring(const poppler::ustring& text)
{
    const poppler::byte_array utf8 = text.to_utf8();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

/// Words of the text layer as runs, each followed by what separates it from the next word.
QList<PdfTextRun> pageRuns(const poppler::page& page)
{
    // Each document has its own text output; Poppler guards what documents share (its global
    // parameters and caches) itself, so pages of different documents are read at the same time.
    const std::vector<poppler::text_box> words = page.text_list(poppler::page::text_list_include_font);
    QList<PdfTextRun> runs;
    runs.reserve(qsizetype(words.size()));
    for (size_t i = 0; i < words.size(); ++i) {
        const poppler::text_box& word = words[i];
        PdfTextRun run { fromUstring(word.text()), QString::fromStdString(word.get_font_name()), word.get_font_size() };
        if (i + 1 < words.size()) {
            const poppler::rectf here = word.bbox();
            const poppler::rectf next = words[i + 1].bbox();
            const double height = std::max(1.0, here.height());
            const double drop = next.top() - here.top();
            if (std::abs(drop) < height / 2) {
                run.text += word.has_space_after() ? QStringLiteral(" ") : QString();
            } else if (drop > 1.9 * height || drop < 0) {
                run.text += QStringLiteral("\n\n");
            } else {
                run.text += u'\n';
            }
        }
        // Words under one font make one run, as a text layer's attribute runs are; a short word
        // must not pass for a fragment of another font.
        if (!runs.isEmpty() && runs.back().fontName == run.fontName && runs.back().fontSize == run.fontSize) {
            runs.back().text += run.text;
        } else {
            runs.append(run);
        }
    }
    return runs;
}

QImage renderPage(const poppler::page& page, int dpi)
{
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    const poppler::image rendered = renderer.render_page(&page, dpi, dpi);
    if (!rendered.is_valid()) {
        return {};
    }
    // Copied, since the rendered bytes belong to Poppler's image and go with it.
    return QImage(reinterpret_cast<const uchar*>(rendered.const_data()), rendered.width(), rendered.height(),
        rendered.bytes_per_row(), QImage::Format_Grayscale8)
        .copy();
}

QStringList recognizePage(const poppler::page& page, TextRecognizer& recognizer, int dpi)
{
    const QImage image = renderPage(page, dpi);
    if (image.isNull()) {
        return {};
    }
    const RecognizedText text = recognizer.recognize(image, dpi);
    return text.ok() ? text.lines : QStringList();
}

std::unique_ptr<poppler::document> openDocument(const QString& path)
{
    silencePoppler();
    return std::unique_ptr<poppler::document>(poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
}

} // namespace

ParseOutcome readPdf(const QString& path, const PdfReadOptions& options)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        return ParseOutcome::failed(QStringLiteral("The file could not be opened."));
    }
    if (info.size() > options.maxFileBytes) {
        return ParseOutcome::refused(QStringLiteral("The file is larger than the program reads."));
    }
    std::unique_ptr<poppler::document> document = openDocument(path);
    if (!document) {
        trackLog(QStringLiteral("Brain.Indexing.Error.PDFDocument"),
            { { QStringLiteral("info"), QStringLiteral("Could not create PDFDocument from file") } });
        return ParseOutcome::failed(QStringLiteral("The file is not a readable PDF."));
    }
    if (document->is_locked()) {
        if (!options.password) {
            return ParseOutcome::refused(QString::fromUtf16(pdfLockedReason));
        }
        const std::string password = options.password->toStdString();
        if (document->unlock(password, password)) {
            return ParseOutcome::refused(QString::fromUtf16(pdfWrongPasswordReason));
        }
    }
    QList<PdfPageText> pages;
    const int count = document->pages();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page) {
            continue;
        }
        PdfPageText text { buildTextBlocks(pageRuns(*page)), {} };
        if (text.blocks.isEmpty() && options.recognizer) {
            text.recognizedLines = recognizePage(*page, *options.recognizer, options.recognitionDotsPerInch);
        }
        pages.append(text);
    }
    return ParseOutcome::fromText(pdfPagesToMarkdown(pages));
}

QImage renderPdfPage(const QString& path, int pageIndex, int dotsPerInch)
{
    std::unique_ptr<poppler::document> document = openDocument(path);
    if (!document || document->is_locked() || pageIndex < 0 || pageIndex >= document->pages()) {
        return {};
    }
    std::unique_ptr<poppler::page> page(document->create_page(pageIndex));
    return page ? renderPage(*page, dotsPerInch) : QImage();
}

QString processPDFDocOLD(const QString& path, TextRecognizer* recognizer, int dotsPerInch)
{
    std::unique_ptr<poppler::document> document = openDocument(path);
    if (!document || document->is_locked()) {
        print("NONE PDF");
        return {};
    }
    QString result;
    for (int i = 0; i < document->pages(); ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        QString text = page ? fromUstring(page->text()) : QString();
        // Poppler closes a page's text with a form feed, even a page that holds no text.
        while (text.endsWith(u'\f')) {
            text.chop(1);
        }
        if (!trimTrailingSpaces(text).isEmpty()) {
            result += text;
            continue;
        }
        const QImage image = page ? renderPage(*page, dotsPerInch) : QImage();
        if (image.isNull()) {
            print("EMPTY PAGE******PDF");
            continue;
        }
        if (!recognizer) {
            continue;
        }
        const RecognizedText recognized = recognizer->recognize(image, dotsPerInch);
        if (!recognized.ok()) {
            print("Error performing OCR: ", recognized.error);
            return {};
        }
        for (const QString& line : recognized.lines) {
            result += line + u'\n';
        }
    }
    return result;
}

int pdfPageCount(const QString& path)
{
    std::unique_ptr<poppler::document> document = openDocument(path);
    return document && !document->is_locked() ? document->pages() : -1;
}

} // namespace corvane
