/*
 * Reads text out of PDFs, images, EPUB books and recordings, and gathers it into an ExtractedTexts
 * with a reason for each file that failed. A PDF is opened and unlocked by openUnlocked, then read
 * page by page through pageText, which takes the text layer or else draws the page and has it
 * recognised. The PDF, image and EPUB batches do their reading inside offload, while recordings
 * are handed to the transcriber. Recognizer, alert service and transcriber are borrowed, so they
 * must outlive the task that uses them.
 */
#include "ml/DocumentTextExtraction.h"

#include "audio/FileTranscriber.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "ingest/EpubBook.h"
#include "ingest/ZipArchive.h"
#include "platform/AlertService.h"
#include "platform/desktop/PdfLibrary.h"
#include "platform/desktop/TextRecognition.h"
#include "text/StringHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace corvane {

namespace text_extraction_detail {

using PdfDocument = std::unique_ptr<poppler::document>;

/// Why a file gave nothing, as the batch reports it.
const QString unreadablePdf = QStringLiteral("The file is not a readable PDF.");
const QString lockedPdf = QStringLiteral("The PDF is locked with a password.");
const QString wrongPassword = QStringLiteral("The password does not unlock the PDF.");
const QString extractionDomain = QStringLiteral("DocumentTextExtraction");
// processPDFs branches on these codes: lockedCode leads to the password prompt, wrongPasswordCode
// to the error banner.
enum ExtractionCode
{
    unreadableCode = 1,
    lockedCode,
    wrongPasswordCode,
};

// The one place here that loads a document, so the library is prepared before each load. Poppler
// hands over a raw pointer, which the unique_ptr owns; it is null when the file cannot be read.
PdfDocument openPdf(const QString& path)
{
    preparePdfLibrary();
    return PdfDocument(poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
}

/// The document opened and unlocked, or why not.
Result<PdfDocument> openUnlocked(const QString& path, const std::optional<QString>& password)
{
    PdfDocument document = openPdf(path);
    if (!document) {
        print("Could not create PDFDocument from file");
        return AppError(extractionDomain, unreadableCode, unreadablePdf);
    }
    if (document->is_locked()) {
        if (!password) {
            return AppError(extractionDomain, lockedCode, lockedPdf);
        }
        // The same UTF-8 bytes are tried as owner and as user password, so either one opens the
        // document.
        const std::string secret = password->toStdString();
        // Poppler's unlock answers whether the document is still locked.
        if (document->unlock(secret, secret)) {
            print("Incorrect password");
            return AppError(extractionDomain, wrongPasswordCode, wrongPassword);
        }
    }
    return document;
}

// Page indexes count from 0, but the messages count from 1: index 3 of a three-page document is
// refused as page 4 of 3.
QImage drawPage(poppler::document& document, int pageIndex, int dotsPerInch)
{
    const int count = document.pages();
    if (pageIndex < 0 || pageIndex >= count) {
        print(QStringLiteral("drawPageToImage: Page index %1 out of bounds (total pages: %2)")
                  .arg(pageIndex + 1)
                  .arg(count));
        return {};
    }
    std::unique_ptr<poppler::page> page(document.create_page(pageIndex));
    if (!page) {
        print("drawPageToImage: Could not read the page at index ", pageIndex + 1);
        return {};
    }
    const poppler::rectf box = page->page_rect(poppler::media_box);
    // Put as a negation so that a NaN side is refused as well as a zero or negative one.
    if (!(box.width() > 0 && box.height() > 0)) {
        print(
            QStringLiteral("drawPageToImage: Invalid media box dimensions: %1x%2").arg(box.width()).arg(box.height()));
        return {};
    }
    poppler::page_renderer renderer;
    // One grey byte per pixel, which the Format_Grayscale8 below relies on; the two must change
    // together.
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_paper_color(0xFFFFFFFF);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    const poppler::image rendered = renderer.render_page(page.get(), dotsPerInch, dotsPerInch);
    if (!rendered.is_valid()) {
        print("EMPTY PAGE******PDF");
        return {};
    }
    // Copied: the rendered bytes belong to Poppler's image and go with it.
    return QImage(reinterpret_cast<const uchar*>(rendered.const_data()), rendered.width(), rendered.height(),
        rendered.bytes_per_row(), QImage::Format_Grayscale8)
        .copy();
}

/// The page's text layer when it has one by the rule of the batch (something left once trailing
/// spaces and tabs are gone; line breaks count as text), untrimmed.
std::optional<QString> textLayer(poppler::document& document, int pageIndex)
{
    std::unique_ptr<poppler::page> page(document.create_page(pageIndex));
    if (!page) {
        // An empty string, not nullopt: pageText then takes the page as done and does not try to
        // draw it.
        return QString();
    }
    const poppler::byte_array utf8 = page->text().to_utf8();
    QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // Poppler ends a page's text with a form feed, even a page without text.
    while (text.endsWith(u'\f')) {
        text.chop(1);
    }
    if (trimTrailingSpaces(text).isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// Ends each line, the last included, with a line break, so that pages joined later do not run
// together.
QString recognisedLines(const RecognizedText& recognized)
{
    QString text;
    for (const QString& line : recognized.lines) {
        text += line + u'\n';
    }
    return text;
}

/// The text of a page without a text layer; a page that cannot be drawn or read adds nothing.
QString recognisePage(poppler::document& document, int pageIndex, TextRecognizer* recognizer)
{
    // Without a recognizer only pages with a text layer give text.
    if (!recognizer) {
        return {};
    }
    print("Extract image representation from the pdf page ", pageIndex);
    const QImage image = drawPage(document, pageIndex, recognitionDotsPerInch);
    if (image.isNull()) {
        return {};
    }
    const RecognizedText recognized = recognizer->recognize(image, recognitionDotsPerInch);
    if (!recognized.ok()) {
        print("Error recognizing text: ", recognized.error);
        return {};
    }
    return recognisedLines(recognized);
}

QString pageText(poppler::document& document, int pageIndex, TextRecognizer* recognizer)
{
    if (std::optional<QString> text = textLayer(document, pageIndex)) {
        print("pageText characters: ", text->size());
        return *text;
    }
    return recognisePage(document, pageIndex, recognizer);
}

/// The pages read on several threads, each with a document of its own (a Poppler document is not
/// to be shared between threads), and put back in page order.
QString pagesInParallel(
    const QString& path, const std::optional<QString>& password, int count, TextRecognizer* recognizer)
{
    // One slot per page, sized before the threads start, so each thread writes its own elements
    // and needs no lock.
    std::vector<QString> pages(static_cast<std::size_t>(count));
    // hardware_concurrency may answer 0, which the clamp raises to 1; a number above the page
    // count is cut, so three pages on eight cores use three workers. The inner max keeps the upper
    // bound from falling below the lower, which clamp requires.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(1, count));
    auto read = [&](int first) {
        Result<PdfDocument> document = openUnlocked(path, password);
        if (!document) {
            return;
        }
        // Pages are dealt out in turn: with three workers and eight pages, worker 1 reads 1, 4 and
        // 7.
        for (int i = first; i < count; i += workers) {
            pages[std::size_t(i)] = pageText(**document, i, recognizer);
        }
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) {
        threads.emplace_back(read, w);
    }
    // The calling thread takes share 0, so only workers - 1 threads are started. They must be
    // joined before the slots are read and before the locals that the lambda captures by reference
    // go away.
    read(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
    QString text;
    for (const QString& page : pages) {
        text += page;
    }
    return text;
}

// Files one outcome under texts or failures. Only the error's message is kept, so a caller that
// needs the code must look at it first.
void record(ExtractedTexts& out, const QString& key, Result<QString> text)
{
    if (text) {
        out.texts.insert(key, *text);
    } else {
        out.failures.insert(key, text.error().message());
    }
}

QString fileKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace text_extraction_detail

using namespace text_extraction_detail;

QImage drawPageToImage(const QString& path, int pageIndex, int dotsPerInch, const std::optional<QString>& password)
{
    Result<PdfDocument> document = openUnlocked(path, password);
    return document ? drawPage(**document, pageIndex, dotsPerInch) : QImage();
}

Result<QString> processPDFDoc(
    const QString& path, TextRecognizer* recognizer, const std::optional<QString>& password, bool parallel)
{
    // Opened here even for the parallel path: it gives the page count and reports a bad file or
    // password before threads start.
    Result<PdfDocument> document = openUnlocked(path, password);
    if (!document) {
        print("NONE PDF");
        return document.error();
    }
    const int count = (*document)->pages();
    if (parallel && count > 1) {
        return pagesInParallel(path, password, count, recognizer);
    }
    QString text;
    for (int i = 0; i < count; ++i) {
        text += pageText(**document, i, recognizer);
    }
    return text;
}

// The list is taken by value and so lives in the coroutine's frame, which keeps path valid across
// the awaits.
QCoro::Task<ExtractedTexts> processPDFs(QStringList pdfFilePaths, TextRecognizer* recognizer, AlertService* alerts)
{
    ExtractedTexts out;
    for (const QString& path : std::as_const(pdfFilePaths)) {
        auto reading = offload([path, recognizer] { return processPDFDoc(path, recognizer); });
        Result<QString> text = co_await std::move(reading);
        // Only a locked file with someone to ask goes on to the prompt; a success or any other
        // failure is filed at once.
        if (text || text.error().code() != lockedCode || !alerts) {
            record(out, path, std::move(text));
            continue;
        }
        auto asking = alerts->ask(
            AlertQuestion { QStringLiteral("Password Protected PDF"), QStringLiteral("Enter password for ") + path,
                { QStringLiteral("OK"), QStringLiteral("Cancel") }, AlertStyle::Informational, true });
        const AlertAnswer answer = co_await std::move(asking);
        // The answer is the button's position in the list above: 0 is OK, and whatever else comes
        // back is recorded as locked.
        if (answer.index != 0) {
            print("CANCEL");
            out.failures.insert(path, lockedPdf);
            continue;
        }
        const QString password = answer.input;
        auto unlocked = offload([path, recognizer, password] { return processPDFDoc(path, recognizer, password); });
        text = co_await std::move(unlocked);
        if (!text && text.error().code() == wrongPasswordCode) {
            alerts->showError(QStringLiteral("PDF Password Protected"), QStringLiteral("Incorrect password ") + path);
        }
        record(out, path, std::move(text));
    }
    co_return out;
}

QCoro::Task<ExtractedTexts> processPDFsBUG(QStringList pdfFilePaths, TextRecognizer* recognizer)
{
    // The whole batch is one offloaded job: files go one after another, and the threads are spent
    // on the pages within each. No password is passed, so a locked file becomes a failure.
    auto reading = offload([pdfFilePaths, recognizer] {
        ExtractedTexts out;
        for (const QString& path : pdfFilePaths) {
            record(out, path, processPDFDoc(path, recognizer, std::nullopt, true));
        }
        return out;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<ExtractedTexts> processImages(QStringList imageURLs, TextRecognizer* recognizer)
{
    auto reading = offload([imageURLs, recognizer] {
        ExtractedTexts out;
        for (const QString& path : imageURLs) {
            const QString key = fileKey(path);
            const QImage image(path);
            if (image.isNull()) {
                out.failures.insert(key, QStringLiteral("The file is not a readable image."));
                continue;
            }
            // A missing recognizer is turned into a result with an error, so the checks below
            // handle it like a failed recognition.
            const RecognizedText recognized = recognizer
                ? recognizer->recognize(image, 0)
                : RecognizedText { {}, QStringLiteral("No text recognition.") };
            if (!recognized.ok()) {
                print("Error recognizing text: ", recognized.error);
                out.failures.insert(key, recognized.error);
            } else if (recognized.lines.isEmpty()) {
                // Zero lines is a failure rather than an empty text, which keeps empty strings out
                // of texts.
                out.failures.insert(key, QStringLiteral("No text was found in the image."));
            } else {
                out.texts.insert(key, recognisedLines(recognized));
            }
        }
        return out;
    });
    co_return co_await std::move(reading);
}

QCoro::Task<ExtractedTexts> processEpubs(QStringList paths)
{
    print("processEpubs files: ", paths.size());
    auto reading = offload([paths] {
        ExtractedTexts out;
        for (const QString& path : paths) {
            Result<ZipArchive> archive = ZipArchive::open(path);
            if (!archive) {
                print("No epub file");
                out.failures.insert(path, archive.error().message());
                continue;
            }
            record(out, path, epubText(*archive));
        }
        return out;
    });
    co_return co_await std::move(reading);
}

// One recording is finished before the next starts, and a failure is filed without ending the
// batch.
QCoro::Task<ExtractedTexts> processAudios(QStringList fileURLs, FileTranscriber& transcriber)
{
    ExtractedTexts out;
    for (const QString& path : std::as_const(fileURLs)) {
        auto transcribing = transcriber.transcribeForIndexing(path);
        Result<QString> text = co_await std::move(transcribing);
        print("Complete");
        record(out, fileKey(path), std::move(text));
    }
    co_return out;
}

} // namespace corvane
