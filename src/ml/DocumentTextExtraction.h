#pragma once

#include "foundation/Result.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

class AlertService;
class FileTranscriber;
class TextRecognizer;

/// What a batch of files gave: the text of each file that yielded any, and why each other file
/// yielded none. A failure is never stored as a file's text.
struct ExtractedTexts
{
    QMap<QString, QString> texts;
    QMap<QString, QString> failures;
};

/// Recognition reads pages drawn at this resolution; at the page's own 72 points per inch small
/// print comes out as noise.
inline constexpr int recognitionDotsPerInch = 300;

/// One page of a PDF drawn on white at `dotsPerInch`, for text recognition; null when the file,
/// the page or its media box cannot be drawn.
QImage drawPageToImage(const QString& path, int pageIndex, int dotsPerInch = recognitionDotsPerInch,
    const std::optional<QString>& password = std::nullopt);

/// The document's text: the text layer of each page that has one, the recognised lines of each
/// page that has none (each line followed by "\n"), in page order and joined with nothing between.
/// A page that cannot be drawn or recognised adds nothing; the other pages are kept. Fails when
/// the file is not a readable PDF or stays locked. Blocks: call it off the GUI thread.
Result<QString> processPDFDoc(const QString& path, TextRecognizer* recognizer,
    const std::optional<QString>& password = std::nullopt, bool pagesInParallel = false);

/// PDF files by path; a locked file asks for its password once through `alerts` (without
/// `alerts` it is refused), and a wrong password says so in an error banner.
QCoro::Task<ExtractedTexts> processPDFs(QStringList pdfFilePaths, TextRecognizer* recognizer, AlertService* alerts);
/// The same without password prompts, recognising a document's pages on several threads at once;
/// pages still come out in page order.
QCoro::Task<ExtractedTexts> processPDFsBUG(QStringList pdfFilePaths, TextRecognizer* recognizer);
/// Image files by absolute path: their recognised lines, each followed by "\n".
QCoro::Task<ExtractedTexts> processImages(QStringList imageURLs, TextRecognizer* recognizer);
/// EPUB books by path: their chapters' text in reading order, read only from inside each book.
QCoro::Task<ExtractedTexts> processEpubs(QStringList paths);
/// Audio and video files by absolute path, one after another through the file transcriber.
QCoro::Task<ExtractedTexts> processAudios(QStringList fileURLs, FileTranscriber& transcriber);

} // namespace corvane
