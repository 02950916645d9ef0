// The page-reading helper: reads the text layer of a range of a PDF's pages for the program, in a
// process of its own (see `PdfReadOptions::pageReader`). It links only Qt Core, Poppler and
// Fontconfig, so it starts in a few milliseconds.
#include "ingest/PdfPageRuns.h"

#include <QFile>

#include <fontconfig/fontconfig.h>

#include <cstdio>

int main()
{
    // The helper draws nothing, so it needs none of the system's fonts. Poppler still looks up a
    // system font for every font of every page it lists (a sorted search through all installed
    // fonts, about a third of the reading); with an empty font configuration each look-up ends at
    // once. The words, and their fonts' names and sizes, come from the document alone.
    FcConfig* noFonts = FcConfigCreate();
    FcConfigSetCurrent(noFonts);
    FcConfigDestroy(noFonts);
    QFile in;
    QFile out;
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)) {
        return 1;
    }
    const int code = corvane::servePdfPageRequest(in, out);
    out.flush();
    return code;
}
