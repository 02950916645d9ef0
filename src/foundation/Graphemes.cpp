#include "foundation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace corvane {

qsizetype graphemeCount(const QString& text)
{
    // Below U+0300 nothing combines with its neighbour except a carriage return before a line
    // feed, so most text is counted without the boundary finder.
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x300 || c == u'\r') {
            plain = false;
            break;
        }
    }
    if (plain) {
        return text.size();
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

} // namespace corvane
