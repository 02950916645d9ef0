#pragma once

#include <QByteArray>

namespace corvane::test {

/// A text PDF of `pages` pages in Helvetica, Helvetica-Bold and Helvetica-Oblique: each page a
/// bold chapter heading, a numbered bold heading, body lines, an italic line, a table row whose
/// cells sit far apart and a bullet; every seventh page has no text at all. Pages differ by their
/// numbers, so a page read in the wrong place shows.
QByteArray longPdf(int pages);

} // namespace corvane::test
