/*
 * Builds a PDF as plain bytes, with no PDF library. For each page, longPdf takes the drawing
 * operators from pageContent, wraps them in a stream object and adds a page object pointing at it.
 * assemblePdf then numbers the list and records byte offsets. A list position therefore fixes an
 * object's number, and references written as text depend on that order.
 */
#include "testing/LongPdf.h"

#include <QList>
#include <QString>

namespace corvane::test {

namespace {

struct Line
{
    const char* font;
    int size;
    int x;
    int y;
    QString text;
};

QByteArray pageContent(int page)
{
    // The index is zero-based, so 6, 13 and 20 are the 7th, 14th and 21st pages. Their stream only
    // saves and restores the graphics state, which draws nothing.
    if (page % 7 == 6) {
        return "q Q";
    }
    const QString n = QString::number(page + 1);
    QList<Line> lines {
        { "F2", 16, 72, 740, QStringLiteral("Chapter ") + n },
        { "F1", 10, 72, 712, QStringLiteral("Page ") + n + QStringLiteral(" opens with ordinary words about rivers.") },
        { "F1", 10, 72, 698, QStringLiteral("A second line of page ") + n + QStringLiteral(" follows the first one.") },
        { "F2", 13, 72, 666, n + QStringLiteral(".1 Costs") },
        { "F1", 10, 72, 640,
            QStringLiteral("Seed and fuel of page ") + n + QStringLiteral(" cost more than planned.") },
        { "F3", 10, 72, 626, QStringLiteral("An aside in italics on page ") + n + u'.' },
        { "F1", 10, 72, 600, QStringLiteral("Oslo") },
        { "F1", 10, 212, 600, n },
        { "F1", 10, 352, 600, QStringLiteral("4.5") },
        { "F1", 10, 72, 574, QStringLiteral("- Fuel rose on page ") + n },
        { "F4", 12, 72, 540, QStringLiteral("Notes in a font the file does not carry, page ") + n },
    };
    QByteArray content;
    for (const Line& line : lines) {
        // Each line has its own BT/ET pair, which resets the text position, so Td places it from
        // the page origin. The text is not escaped: it must hold no backslash or unbalanced
        // parenthesis.
        content += "BT /" + QByteArray(line.font) + ' ' + QByteArray::number(line.size) + " Tf "
            + QByteArray::number(line.x) + ' ' + QByteArray::number(line.y) + " Td (" + line.text.toLatin1()
            + ") Tj ET\n";
    }
    return content;
}

} // namespace

QByteArray longPdf(int pages)
{
    // Objects: 1 catalog, 2 page tree, 3–6 fonts, then a content stream and a page per page.
    QList<QByteArray> objects(6);
    // Slot i becomes object i + 1. Slot 1 waits until the loop has collected the page references.
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
    objects[4] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Oblique /Encoding /WinAnsiEncoding >>";
    // A TrueType font named but not embedded, as office programs often leave them.
    objects[5] = "<< /Type /Font /Subtype /TrueType /BaseFont /Georgia,Bold /Encoding /WinAnsiEncoding >>";
    QByteArray kids;
    for (int p = 0; p < pages; ++p) {
        const QByteArray content = pageContent(p);
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
        // The size just after appending is the stream's own object number: 7 for the first page,
        // whose page object is then 8.
        const qsizetype stream = objects.size();
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R /F2 4 "
                       "0 R /F3 5 0 R /F4 6 0 R >> >> /Contents "
            + QByteArray::number(stream) + " 0 R >>");
        kids += QByteArray::number(objects.size()) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>";
    return assemblePdf(objects);
}

QByteArray assemblePdf(const QList<QByteArray>& objects)
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is written, so it points at its number; the first is 9, the
        // header's length.
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        // Readers seek by entry, so each must be exactly 20 bytes, including the blank before the
        // newline.
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace corvane::test
