#pragma once

#include <QByteArray>
#include <QList>

namespace corvane::test {

/// A text PDF of `pages` pages in Helvetica, Helvetica-Bold, Helvetica-Oblique and a bold TrueType
/// font it does not embed: each page a bold chapter heading, a numbered bold heading, body lines, an
/// italic line, a table row whose cells sit far apart, a bullet and a line in the TrueType font;
/// every seventh page has no text at all. Pages differ by their
/// numbers, so a page read in the wrong place shows.
QByteArray longPdf(int pages);

/// A PDF of the given objects, numbered from 1 in list order (the first the catalog), with their
/// cross-reference table and trailer.
QByteArray assemblePdf(const QList<QByteArray>& objects);

} // namespace corvane::test
