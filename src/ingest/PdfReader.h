#pragma once

#include "ingest/ParseOutcome.h"

#include <QImage>
#include <QString>

#include <optional>

namespace corvane {

class TextRecognizer;

/// What text recognition did for a document's pages that have no text of their own.
struct PdfRecognition
{
    int pages = 0;
    /// Pages that gave nothing because they could not be rendered or the recogniser failed on them.
    int failed = 0;
};

struct PdfReadOptions
{
    /// Tried on a locked document; without one a locked document is refused as locked.
    std::optional<QString> password;
    /// Reads pages that have no text layer; none leaves such pages out.
    TextRecognizer* recognizer = nullptr;
    /// Counts what the recogniser was asked for, when set.
    PdfRecognition* recognition = nullptr;
    int recognitionDotsPerInch = 300;
    qint64 maxFileBytes = 512LL * 1024 * 1024;
    /// The page-reading helper program ("corvane-pdf-text"): a document of more than one page range
    /// has each range read by it, one process a range. Empty, or a helper that fails, reads them
    /// on threads of this process instead, to the same text.
    QString pageReader;
    /// The most the helper's reply may take per page of its range. A page packed with the smallest
    /// print a reader can make out holds some 50,000 characters, a few hundred kilobytes with their
    /// font names; a helper that says more is treated as one that failed. Pages read in this
    /// process are held to the same, and a document that holds more is refused.
    qint64 pageReplyBytesPerPage = 1LL << 20;
    /// How many page ranges of a long document are read side by side; 0: half the processors, at
    /// most 4. A range holds 24 pages at the least.
    int pageRanges = 0;
    /// The most text to read: pages past it are not read (nor recognised) and the cap is marked
    /// reached. None reads every page.
    TextCap* cap = nullptr;
};

/// Reasons a PDF is refused before its pages are read; the dispatch asks for a password on these.
inline constexpr char16_t pdfLockedReason[] = u"The PDF is locked with a password.";
inline constexpr char16_t pdfWrongPasswordReason[] = u"The password does not unlock the PDF.";
/// A document whose pages hold more text than pages can show (a crafted or broken file).
inline constexpr char16_t pdfTooMuchTextReason[] = u"The PDF holds more text than its pages can show.";

/// The document as Markdown (headings from font sizes, text-less pages through text recognition).
/// Blocks while it works: call it on a worker thread.
ParseOutcome readPdf(const QString& path, const PdfReadOptions& options);

/// One page as a grey image at `dotsPerInch`; null when the document or page cannot be read.
QImage renderPdfPage(const QString& path, int pageIndex, int dotsPerInch);

/// Pages of the document, or -1 when it cannot be opened (for the tool and benchmarks).
int pdfPageCount(const QString& path);

} // namespace corvane
