/*
 * Measures and cuts text by stepping a QTextBoundaryFinder from one grapheme boundary to the next.
 * Boundaries are UTF-16 positions, so they serve directly as indexes into the string, and a result
 * of -1 ends each walk.
 */
#include "foundation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace corvane {

namespace {

// Below U+0300 nothing combines with its neighbour except a carriage return before a line feed,
// so most text is measured without the boundary finder.
bool withoutCombining(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x300) {
            return false;
        }
    }
    return true;
}

} // namespace

qsizetype graphemeCount(const QString& text)
{
    if (withoutCombining(text)) {
        // Each "\r\n" is two units but one character: "a\r\nb" has size 4 and counts as 3.
        return text.size() - text.count(QStringLiteral("\r\n"));
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

QString firstGraphemes(const QString& text, qsizetype count)
{
    if (count <= 0) {
        return QString();
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype seen = 0; seen < count; ++seen) {
        // The text ran out before `count` characters, so there is nothing to cut.
        if (finder.toNextBoundary() < 0) {
            return text;
        }
    }
    return text.left(finder.position());
}

QString cutWithEllipsis(const QString& text, qsizetype count)
{
    if (count <= 0) {
        return QString();
    }
    const QString kept = firstGraphemes(text, count);
    // `kept` is a prefix of the text, so equal sizes mean nothing was left out.
    if (kept.size() == text.size()) {
        return text;
    }
    // One character fewer makes room for the ellipsis: "Hello world" cut to 7 keeps "Hello ",
    // loses the space and becomes "Hello…". A count of 1 gives the ellipsis alone.
    QString cut = firstGraphemes(text, count - 1);
    while (!cut.isEmpty() && cut.back().isSpace()) {
        cut.chop(1);
    }
    return cut + QChar(0x2026);
}

QStringList graphemes(const QString& text)
{
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        clusters << text.mid(start, end - start);
        start = end;
    }
    return clusters;
}

QList<QString> graphemeChunks(const QString& text, qsizetype size)
{
    QList<QString> pieces;
    if (text.isEmpty() || size <= 0) {
        return pieces;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype inPiece = 0;
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (++inPiece == size) {
            pieces.append(text.mid(start, at - start));
            start = at;
            inPiece = 0;
        }
    }
    // "abcde" in twos leaves "e" for here; "abcd" leaves nothing, so no empty piece is added.
    if (start < text.size()) {
        pieces.append(text.mid(start));
    }
    return pieces;
}

} // namespace corvane
