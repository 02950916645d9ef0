#include "index/split/Graphemes.h"

#include <QTextBoundaryFinder>

namespace corvane::graphemes {

namespace {

// Below U+0300 only "\r\n" joins two code units into one character; anything else needs ICU's rules.
bool graphemesSimple(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x300) {
            return false;
        }
    }
    return true;
}

} // namespace

qsizetype count(const QString& text)
{
    if (graphemesSimple(text)) {
        return text.size() - text.count(QStringLiteral("\r\n"));
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (finder.toNextBoundary() != -1) {
        ++n;
    }
    return n;
}

QList<QString> cut(const QString& text, qsizetype size)
{
    QList<QString> pieces;
    if (text.isEmpty() || size <= 0) {
        return pieces;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    qsizetype inPiece = 0;
    qsizetype at = 0;
    while ((at = finder.toNextBoundary()) != -1) {
        if (++inPiece == size) {
            pieces.append(text.mid(start, at - start));
            start = at;
            inPiece = 0;
        }
    }
    if (start < text.size()) {
        pieces.append(text.mid(start));
    }
    return pieces;
}

} // namespace corvane::graphemes
