// The page-reading helper: reads the text layer of a range of a PDF's pages for the program, in a
// process of its own (see `PdfReadOptions::pageReader`). It links only Qt Core and Poppler, so it
// starts in a few milliseconds.
#include "ingest/PdfPageRuns.h"

#include <QFile>

#include <cstdio>

int main()
{
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)) {
        return 1;
    }
    const int code = corvane::servePdfPageRequest(in, out);
    out.flush();
    return code;
}
