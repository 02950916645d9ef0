#include "ingest/PdfReader.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "ingest/PdfLayout.h"
#include "ingest/PdfSections.h"
#include "platform/desktop/TextRecognition.h"
#include "text/StringHelpers.h"

#include <QFileInfo>
#include <QImage>
#include <QThread>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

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

/// The text of a word as Qt holds it; Poppler's strings are UTF-16 already.
QString fromUtf16(const poppler::ustring& text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

/// Words of the text layer as runs, each followed by what separates it from the next word: a
/// blank, a tab where a wide gap parts two cells of a table row, or line breaks.
QList<PdfTextRun> pageRuns(const poppler::page& page)
{
    // Each document has its own text output; Poppler guards what documents share (its global
    // parameters and caches) itself, so pages of different documents are read at the same time.
    const std::vector<poppler::text_box> words = page.text_list(poppler::page::text_list_include_font);
    QList<PdfTextRun> runs;
    std::string runFont;
    for (size_t i = 0; i < words.size(); ++i) {
        const poppler::text_box& word = words[i];
        // Words under one font make one run, as a text layer's attribute runs are; a short word
        // must not pass for a fragment of another font.
        const std::string font = word.get_font_name();
        const double size = word.get_font_size();
        if (runs.isEmpty() || font != runFont || runs.back().fontSize != size) {
            runs.append(PdfTextRun { QString(), QString::fromStdString(font), size });
            runFont = font;
        }
        QString& text = runs.back().text;
        text += fromUtf16(word.text());
        if (i + 1 == words.size()) {
            break;
        }
        const poppler::rectf here = word.bbox();
        const poppler::rectf next = words[i + 1].bbox();
        const double height = std::max(1.0, here.height());
        const double drop = next.top() - here.top();
        if (std::abs(drop) < height / 2) {
            // Cells of a row sit far apart with no blank between them; run together they would
            // make one word of the whole row.
            const double gap = next.left() - here.right();
            if (gap > height) {
                text += u'\t';
            } else if (word.has_space_after()) {
                text += u' ';
            }
        } else if (drop > 1.9 * height || drop < 0) {
            text += QStringLiteral("\n\n");
        } else {
            text += u'\n';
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

/// Pages a range holds at the least, so that a short document is read by one thread.
constexpr int pagesPerRange = 24;

int rangeThreads()
{
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}

/// True when the document is readable: not locked, or unlocked by the password.
bool unlockWith(poppler::document& document, const std::optional<QString>& password)
{
    if (!document.is_locked()) {
        return true;
    }
    if (!password) {
        return false;
    }
    const std::string text = password->toStdString();
    // Poppler answers true when the document stays locked.
    return !document.unlock(text, text);
}

/// Fills `pages[first, last)` with the blocks of those pages; a page that does not open stays empty.
void readPages(const poppler::document& document, int first, int last, PdfPageText* pages)
{
    for (int i = first; i < last; ++i) {
        std::unique_ptr<poppler::page> page(document.create_page(i));
        if (page) {
            pages[i].blocks = buildTextBlocks(pageRuns(*page));
        }
    }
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
        if (!unlockWith(*document, options.password)) {
            return ParseOutcome::refused(QString::fromUtf16(pdfWrongPasswordReason));
        }
    }
    const int count = document->pages();
    QList<PdfPageText> pages(count);
    // Each reader writes its own pages through this one pointer; the list is not touched meanwhile.
    PdfPageText* out = pages.data();
    // Pages are read in ranges side by side, each range through a document of its own (a document
    // is not shared between threads); the first range is read here.
    const int ranges = std::clamp(count / pagesPerRange, 1, rangeThreads());
    const int span = (count + ranges - 1) / std::max(1, ranges);
    std::vector<std::thread> readers;
    for (int r = 1; r < ranges; ++r) {
        readers.emplace_back([&path, &options, out, first = r * span, last = std::min(count, (r + 1) * span)] {
            std::unique_ptr<poppler::document> own = openDocument(path);
            if (own && unlockWith(*own, options.password)) {
                readPages(*own, first, last, out);
            }
        });
    }
    readPages(*document, 0, std::min(count, span), out);
    for (std::thread& reader : readers) {
        reader.join();
    }
    // Text recognition runs one page at a time, on this thread, for the pages without a text layer.
    for (int i = 0; options.recognizer && i < count; ++i) {
        if (!pages[i].blocks.isEmpty()) {
            continue;
        }
        std::unique_ptr<poppler::page> page(document->create_page(i));
        if (page) {
            pages[i].recognizedLines = recognizePage(*page, *options.recognizer, options.recognitionDotsPerInch);
        }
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
