#pragma once

#include "ingest/PdfLayout.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

namespace poppler {
class document;
}

namespace corvane {

/// The document at `path`, or null when it is not a readable PDF. Poppler's complaints about
/// damaged files are silenced: they say nothing a user can act on.
std::unique_ptr<poppler::document> openPdfDocument(const QString& path);

/// True when the document is readable: not locked, or unlocked by the password.
bool unlockPdf(poppler::document& document, const std::optional<QString>& password);

/// Fills `pages[first, last)` with the blocks of those pages' text layers; a page that does not
/// open stays empty. Each document has its own text output, so different documents are read on
/// different threads at the same time; one document is never shared between threads.
/// With `bytesPerPage` above 0 the pages may hold no more than a helper's reply for them may say:
/// past that the reading stops, the pages are left empty and the answer is false.
/// With `maxCharacters` above 0 the reading also stops once the pages read hold more text than
/// that, the pages read kept: `*readTo` is then the first page left unread (`last` when all were).
bool readPdfPageBlocks(const poppler::document& document, int first, int last, PdfPageText* pages,
    qint64 bytesPerPage = 0, qint64 maxCharacters = 0, int* readTo = nullptr);

/// The most a reply for `pages` pages may say when each may take `bytesPerPage`.
qint64 pdfPageReplyCap(int pages, qint64 bytesPerPage);

/// What the page-reading helper is asked: the pages [first, last) of one document. The path and
/// the password travel on the helper's standard input, where no other user of the machine sees
/// them (a command line is readable by everyone).
struct PdfPageRequest
{
    QString path;
    std::optional<QString> password;
    int first = 0;
    int last = 0;
};

QByteArray encodePdfPageRequest(const PdfPageRequest& request);

/// The blocks of the requested pages as the helper writes them on its standard output.
QByteArray encodePdfPageReply(const PdfPageRequest& request, const PdfPageText* pages);

/// Reads a reply into `pages[first, last)`; false, with `pages` untouched, unless the reply holds
/// exactly the requested pages in order and nothing after them.
bool decodePdfPageReply(const QByteArray& reply, int first, int last, PdfPageText* pages);

/// The helper's whole work: reads one request from `in`, writes the reply to `out`. Returns the
/// helper's exit code: 0 when every requested page was read, non-zero when the request was not
/// understood or the document could not be opened or unlocked (then nothing is written).
int servePdfPageRequest(QIODevice& in, QIODevice& out);

} // namespace corvane
