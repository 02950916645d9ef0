#include "ingest/PdfReader.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "ingest/PdfLayout.h"
#include "ingest/PdfPageRuns.h"
#include "ingest/PdfSectionTree.h"
#include "platform/desktop/TextRecognition.h"
#include "text/StringHelpers.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace corvane {

namespace {

QString fromUstring(const poppler::ustring& text)
{
    const poppler::byte_array utf8 = text.to_utf8();
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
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

/// The page's recognised lines; none when it could not be rendered or the recogniser failed.
std::optional<QStringList> recognizePage(const poppler::page& page, TextRecognizer& recognizer, int dpi)
{
    const QImage image = renderPage(page, dpi);
    if (image.isNull()) {
        return std::nullopt;
    }
    RecognizedText text = recognizer.recognize(image, dpi);
    return text.ok() ? std::optional(std::move(text.lines)) : std::nullopt;
}

/// Pages a range holds at the least, so that a short document is read by one thread.
constexpr int pagesPerRange = 24;

int rangeThreads()
{
    return std::clamp(QThread::idealThreadCount() / 2, 1, 4);
}

/// Stops a helper that is not to be heard any further.
void stopHelper(QProcess& helper)
{
    helper.kill();
    helper.waitForFinished(2000);
}

/// Reads `pages[first, last)` through the helper program; false, with `pages` untouched, when it
/// did not give them all (it did not start, failed, took too long, said more than the pages can
/// hold or answered something else).
bool readPagesElsewhere(
    const QString& program, const QString& path, const PdfReadOptions& options, int first, int last, PdfPageText* pages)
{
    QProcess helper;
    helper.setProgram(program);
    helper.setProcessChannelMode(QProcess::SeparateChannels);
    // The helper's complaints are Poppler's, about damaged files; nothing reads them.
    helper.setStandardErrorFile(QProcess::nullDevice());
    helper.start();
    if (!helper.waitForStarted(5000)) {
        return false;
    }
    helper.write(encodePdfPageRequest({ path, options.password, first, last }));
    helper.closeWriteChannel();
    // The output is taken as it comes, so the helper never stalls on a full pipe, and the helper
    // is stopped as soon as it says more than its pages can hold.
    const qint64 allowedMs = 30000 + 2000 * qint64(last - first);
    qint64 cap = pdfPageReplyCap(last - first, options.pageReplyBytesPerPage);
    // A range that says more than the text cap allows is read here instead, where reading stops at it.
    if (options.cap) {
        cap = std::min(cap, 64 + 4 * qint64(options.cap->characters) + 64 * qint64(last - first));
    }
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        reply += helper.readAllStandardOutput();
        if (reply.size() > cap) {
            stopHelper(helper);
            return false;
        }
        if (helper.state() == QProcess::NotRunning) {
            break;
        }
        const qint64 left = allowedMs - clock.elapsed();
        if (left <= 0) {
            stopHelper(helper);
            return false;
        }
        helper.waitForReadyRead(int(std::min<qint64>(left, 1000)));
    }
    if (helper.exitStatus() != QProcess::NormalExit || helper.exitCode() != 0) {
        return false;
    }
    return decodePdfPageReply(reply, first, last, pages);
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
    std::unique_ptr<poppler::document> document = openPdfDocument(path);
    if (!document) {
        trackLog(QStringLiteral("Brain.Indexing.Error.PDFDocument"),
            { { QStringLiteral("info"), QStringLiteral("Could not create PDFDocument from file") } });
        return ParseOutcome::failed(QStringLiteral("The file is not a readable PDF."));
    }
    if (document->is_locked()) {
        if (!options.password) {
            return ParseOutcome::refused(QString::fromUtf16(pdfLockedReason));
        }
        if (!unlockPdf(*document, options.password)) {
            return ParseOutcome::refused(QString::fromUtf16(pdfWrongPasswordReason));
        }
    }
    const int count = document->pages();
    QList<PdfPageText> pages(count);
    // Each reader writes its own pages through this one pointer; the list is not touched meanwhile.
    PdfPageText* out = pages.data();
    // Pages are read in ranges side by side, each range through a document of its own (a document
    // is not shared between threads). Poppler looks fonts up and converts each word's text under
    // locks its whole process shares, so threads of one process stop gaining past two: with the
    // helper, every range of a long document is read in a process of its own, and this thread
    // only waits for the first.
    const int ranges
        = std::clamp(count / pagesPerRange, 1, options.pageRanges > 0 ? options.pageRanges : rangeThreads());
    const int span = (count + ranges - 1) / std::max(1, ranges);
    const bool elsewhere = ranges > 1 && !options.pageReader.isEmpty();
    // Pages read here are held to what the helper's reply for them may say, so that a document
    // packed with more text than its pages can show fails alike whoever reads it.
    const qint64 perPage = std::max<qint64>(1, options.pageReplyBytesPerPage);
    std::atomic<bool> overlong = false;
    // Each range reads no more than the cap itself; where the first range that stopped at it
    // stopped, the document's text has passed the cap, and what lies after is never kept.
    const qint64 budget = options.cap ? qint64(options.cap->characters) : 0;
    std::vector<int> readTo(size_t(ranges), count);
    std::vector<std::thread> readers;
    for (int r = 1; r < ranges; ++r) {
        readers.emplace_back([&path, &options, &overlong, &readTo, elsewhere, perPage, budget, out, r, first = r * span,
                                 last = std::min(count, (r + 1) * span)] {
            readTo[size_t(r)] = last;
            if (elsewhere && readPagesElsewhere(options.pageReader, path, options, first, last, out)) {
                return;
            }
            std::unique_ptr<poppler::document> own = openPdfDocument(path);
            if (own && unlockPdf(*own, options.password)
                && !readPdfPageBlocks(*own, first, last, out, perPage, budget, &readTo[size_t(r)])) {
                overlong = true;
            }
        });
    }
    const int firstEnd = std::min(count, span);
    readTo[0] = firstEnd;
    if (!elsewhere || !readPagesElsewhere(options.pageReader, path, options, 0, firstEnd, out)) {
        if (!readPdfPageBlocks(*document, 0, firstEnd, out, perPage, budget, &readTo[0])) {
            overlong = true;
        }
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    if (overlong) {
        return ParseOutcome::refused(QString::fromUtf16(pdfTooMuchTextReason));
    }
    int end = count;
    for (int r = 0; r < ranges; ++r) {
        const int rangeEnd = std::min(count, (r + 1) * span);
        if (readTo[size_t(r)] < rangeEnd) {
            end = readTo[size_t(r)];
            break;
        }
    }
    qint64 characters = 0;
    for (int i = 0; i < end; ++i) {
        for (const PdfTextBlock& block : std::as_const(pages[i].blocks)) {
            characters += block.text.size();
        }
    }
    // Text recognition runs one page at a time, on this thread, for the pages without a text layer,
    // as long as the text has room for them.
    for (int i = 0; options.recognizer && i < end; ++i) {
        if (!pages[i].blocks.isEmpty()) {
            continue;
        }
        if (budget > 0 && characters > budget) {
            end = i;
            break;
        }
        std::unique_ptr<poppler::page> page(document->create_page(i));
        const std::optional<QStringList> lines
            = page ? recognizePage(*page, *options.recognizer, options.recognitionDotsPerInch) : std::nullopt;
        if (options.recognition) {
            ++options.recognition->pages;
            options.recognition->failed += lines ? 0 : 1;
        }
        pages[i].recognizedLines = lines.value_or(QStringList());
        for (const QString& line : std::as_const(pages[i].recognizedLines)) {
            characters += line.size() + 1;
        }
    }
    if (end < count) {
        options.cap->reached = true;
        pages.resize(end);
    }
    return ParseOutcome::fromText(pdfPagesToMarkdown(pages));
}

QImage renderPdfPage(const QString& path, int pageIndex, int dotsPerInch)
{
    std::unique_ptr<poppler::document> document = openPdfDocument(path);
    if (!document || document->is_locked() || pageIndex < 0 || pageIndex >= document->pages()) {
        return {};
    }
    std::unique_ptr<poppler::page> page(document->create_page(pageIndex));
    return page ? renderPage(*page, dotsPerInch) : QImage();
}

QString processPDFDocOLD(const QString& path, TextRecognizer* recognizer, int dotsPerInch)
{
    std::unique_ptr<poppler::document> document = openPdfDocument(path);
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
    std::unique_ptr<poppler::document> document = openPdfDocument(path);
    return document && !document->is_locked() ? document->pages() : -1;
}

} // namespace corvane
