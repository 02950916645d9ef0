#include "ingest/PdfPageRuns.h"

#include "platform/desktop/PdfLibrary.h"

#include <QDataStream>
#include <QFile>

#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace corvane {

namespace {

/// The text of a word as Qt holds it; Poppler's strings are UTF-16 already.
QString fromUtf16(const poppler::ustring& text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

/// Words of the text layer as runs, each followed by what separates it from the next word: a
/// blank, a tab where a wide gap parts two cells of a table row, or line breaks.
QList<PdfTextRun> pageRuns(const poppler::page& page)
{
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

constexpr quint32 requestTag = 0x43504451; // "CPDQ"
constexpr quint32 replyTag = 0x43504452; // "CPDR"
/// More blocks than a page can hold mean a reply that is not the helper's.
constexpr qint32 maxBlocksPerPage = 1 << 20;

QDataStream& streamOver(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_6_4);
    return stream;
}

} // namespace

std::unique_ptr<poppler::document> openPdfDocument(const QString& path)
{
    preparePdfLibrary();
    return std::unique_ptr<poppler::document>(poppler::document::load_from_file(QFile::encodeName(path).toStdString()));
}

bool unlockPdf(poppler::document& document, const std::optional<QString>& password)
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

qint64 pdfPageReplyCap(int pages, qint64 bytesPerPage)
{
    return 64 + qint64(pages) * std::max<qint64>(1, bytesPerPage);
}

namespace pdf_page_runs_detail {

/// What a page takes in a reply: its index and block count, and each block's two texts (a length
/// and UTF-16) and font size.
qint64 replyBytes(const QList<PdfTextBlock>& blocks)
{
    qint64 bytes = 8;
    for (const PdfTextBlock& block : blocks) {
        bytes += 16 + 2 * (qint64(block.text.size()) + qint64(block.fontName.size()));
    }
    return bytes;
}

} // namespace pdf_page_runs_detail

bool readPdfPageBlocks(const poppler::document& document, int first, int last, PdfPageText* pages, qint64 bytesPerPage,
    qint64 maxCharacters, int* readTo)
{
    const qint64 cap = bytesPerPage > 0 ? pdfPageReplyCap(last - first, bytesPerPage) : 0;
    qint64 taken = 0;
    qint64 characters = 0;
    if (readTo) {
        *readTo = last;
    }
    for (int i = first; i < last; ++i) {
        // Pages may all draw one content stream: a small file can hold far more text than a brain takes.
        if (maxCharacters > 0 && characters > maxCharacters) {
            if (readTo) {
                *readTo = i;
            }
            break;
        }
        std::unique_ptr<poppler::page> page(document.create_page(i));
        if (!page) {
            continue;
        }
        pages[i].blocks = buildTextBlocks(pageRuns(*page));
        for (const PdfTextBlock& block : std::as_const(pages[i].blocks)) {
            characters += block.text.size();
        }
        taken += pdf_page_runs_detail::replyBytes(pages[i].blocks);
        if (cap > 0 && taken > cap) {
            for (int j = first; j <= i; ++j) {
                pages[j].blocks.clear();
            }
            return false;
        }
    }
    return true;
}

QByteArray encodePdfPageRequest(const PdfPageRequest& request)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    streamOver(stream) << requestTag << request.path << request.password.has_value()
                       << request.password.value_or(QString()) << qint32(request.first) << qint32(request.last);
    return bytes;
}

QByteArray encodePdfPageReply(const PdfPageRequest& request, const PdfPageText* pages)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    streamOver(stream) << replyTag;
    for (int i = request.first; i < request.last; ++i) {
        stream << qint32(i) << qint32(pages[i].blocks.size());
        for (const PdfTextBlock& block : pages[i].blocks) {
            stream << block.text << block.fontName << block.fontSize;
        }
    }
    stream << qint32(-1);
    return bytes;
}

bool decodePdfPageReply(const QByteArray& reply, int first, int last, PdfPageText* pages)
{
    QDataStream stream(reply);
    streamOver(stream);
    quint32 tag = 0;
    stream >> tag;
    if (tag != replyTag) {
        return false;
    }
    QList<QList<PdfTextBlock>> read;
    for (int i = first; i < last; ++i) {
        qint32 index = -1;
        qint32 count = -1;
        stream >> index >> count;
        if (stream.status() != QDataStream::Ok || index != i || count < 0 || count > maxBlocksPerPage) {
            return false;
        }
        QList<PdfTextBlock> blocks;
        for (qint32 b = 0; b < count; ++b) {
            QString text;
            QString fontName;
            double fontSize = 0;
            stream >> text >> fontName >> fontSize;
            if (stream.status() != QDataStream::Ok) {
                return false;
            }
            // Bold and italic follow from the font's name, as they do for pages read here.
            blocks.append(makeTextBlock(text, fontName, fontSize));
        }
        read.append(std::move(blocks));
    }
    qint32 end = 0;
    stream >> end;
    if (stream.status() != QDataStream::Ok || end != -1 || !stream.atEnd()) {
        return false;
    }
    for (int i = first; i < last; ++i) {
        pages[i].blocks = std::move(read[i - first]);
    }
    return true;
}

int servePdfPageRequest(QIODevice& in, QIODevice& out)
{
    QDataStream stream(in.readAll());
    streamOver(stream);
    quint32 tag = 0;
    PdfPageRequest request;
    bool hasPassword = false;
    QString password;
    qint32 first = 0;
    qint32 last = 0;
    stream >> tag >> request.path >> hasPassword >> password >> first >> last;
    if (stream.status() != QDataStream::Ok || tag != requestTag) {
        return 2;
    }
    if (hasPassword) {
        request.password = password;
    }
    std::unique_ptr<poppler::document> document = openPdfDocument(request.path);
    if (!document || !unlockPdf(*document, request.password)) {
        return 3;
    }
    const int count = document->pages();
    if (first < 0 || last > count || first >= last) {
        return 2;
    }
    request.first = first;
    request.last = last;
    QList<PdfPageText> pages(count);
    readPdfPageBlocks(*document, first, last, pages.data());
    const QByteArray reply = encodePdfPageReply(request, pages.constData());
    return out.write(reply) == reply.size() ? 0 : 4;
}

} // namespace corvane
