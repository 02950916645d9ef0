/*
 * Tells the programming or markup language of a file from its extension and gives the separators
 * its text can be split at. The data sits in one constant table, and detectSourceLanguage searches
 * it row by row and copies the matching row into Qt strings. An answer can be missing on two
 * levels: no language at all for an unknown extension, or a language without separators for a row
 * that is not meant for splitting. Only the path's text is used; the file is not opened.
 */
#include "ingest/SourceLanguage.h"

#include <QFileInfo>

#include <vector>

namespace corvane {

namespace {

// One language of the table. The pointers refer to string literals, which live as long as the
// program, so a row owns no text. The literals' closing zero matters: both the comparison and the
// conversion to QString find the end of the text by it.
struct LanguageRow
{
    const char16_t* name;
    // Written in lower case and without the dot, as the lookup compares it with a lowered
    // extension. It differs from the name for python ("py") and csharp ("cs"); the other rows use
    // one word for both.
    const char16_t* extension;
    // False marks a language that is recognised but has no separators to offer, as in the perl
    // row. The flag decides this, not the length of the list, so a new row with separators also
    // needs true here to have them handed out.
    bool split;
    // Handed out in this order. Most rows go from coarse to fine: the starts of declarations and
    // statements first, then the blank line, the line break and the space. The html row lists tags
    // instead, and the latex and cobol rows have no blank-line entry.
    std::vector<const char16_t*> separators;
};

// Returns a reference to the one shared table, so a lookup copies none of the rows it passes over.
const std::vector<LanguageRow>& languageTable()
{
    // Built on the first call and constant from then on. C++ guarantees that a local static is
    // initialised once even when several threads arrive together, so lookups need no lock. Entries
    // such as "\n#{1,6} " and "\n-+\n" are plain strings to this code, which neither expands nor
    // escapes them.
    static const std::vector<LanguageRow> table = {
        { u"ada", u"ada", true,
            { u"\nprocedure ", u"\nfunction ", u"\npackage ", u"\npackage body ", u"\ntype ", u"\nsubtype ", u"\ntask ",
                u"\ntask body ", u"\nif ", u"\nelse ", u"\ncase ", u"\nwhen ", u"\nloop ", u"\nfor ", u"\nwhile ",
                u"\nbegin ", u"\nexception ", u"\nwhen ", u"\ndeclare ", u"\npragma ", u"\nwith ", u"\nuse ",
                u"\nrename ", u"\n\n", u"\n", u" ", u"" } },
        { u"cpp", u"cpp", true,
            { u"\nclass ", u"\nvoid ", u"\nint ", u"\nfloat ", u"\ndouble ", u"\nif ", u"\nfor ", u"\nwhile ",
                u"\nswitch ", u"\ncase ", u"\n\n", u"\n", u" ", u"" } },
        { u"go", u"go", true,
            { u"\nfunc ", u"\nvar ", u"\nconst ", u"\ntype ", u"\nif ", u"\nfor ", u"\nswitch ", u"\ncase ", u"\n\n",
                u"\n", u" ", u"" } },
        { u"java", u"java", true,
            { u"\nclass ", u"\npublic ", u"\nprotected ", u"\nprivate ", u"\nstatic ", u"\nif ", u"\nfor ", u"\nwhile ",
                u"\nswitch ", u"\ncase ", u"\n\n", u"\n", u" ", u"" } },
        { u"kotlin", u"kotlin", true,
            { u"\nclass ", u"\npublic ", u"\nprotected ", u"\nprivate ", u"\ninternal ", u"\ncompanion ", u"\nfun ",
                u"\nval ", u"\nvar ", u"\nif ", u"\nfor ", u"\nwhile ", u"\nwhen ", u"\ncase ", u"\nelse ", u"\n\n",
                u"\n", u" ", u"" } },
        { u"js", u"js", true,
            { u"\nfunction ", u"\nconst ", u"\nlet ", u"\nvar ", u"\nclass ", u"\nif ", u"\nfor ", u"\nwhile ",
                u"\nswitch ", u"\ncase ", u"\ndefault ", u"\n\n", u"\n", u" ", u"" } },
        { u"ts", u"ts", true,
            { u"\nenum ", u"\ninterface ", u"\nnamespace ", u"\ntype ", u"\nclass ", u"\nfunction ", u"\nconst ",
                u"\nlet ", u"\nvar ", u"\nif ", u"\nfor ", u"\nwhile ", u"\nswitch ", u"\ncase ", u"\ndefault ",
                u"\n\n", u"\n", u" ", u"" } },
        { u"php", u"php", true,
            { u"\nfunction ", u"\nclass ", u"\nif ", u"\nforeach ", u"\nwhile ", u"\ndo ", u"\nswitch ", u"\ncase ",
                u"\n\n", u"\n", u" ", u"" } },
        { u"proto", u"proto", true,
            { u"\nmessage ", u"\nservice ", u"\nenum ", u"\noption ", u"\nimport ", u"\nsyntax ", u"\n\n", u"\n", u" ",
                u"" } },
        { u"python", u"py", true, { u"\nclass ", u"\ndef ", u"\n\tdef ", u"\n\n", u"\n", u" ", u"" } },
        { u"rst", u"rst", true, { u"\n=+\n", u"\n-+\n", u"\n\\*+\n", u"\n\n.. *\n\n", u"\n\n", u"\n", u" ", u"" } },
        { u"ruby", u"ruby", true,
            { u"\ndef ", u"\nclass ", u"\nif ", u"\nunless ", u"\nwhile ", u"\nfor ", u"\ndo ", u"\nbegin ",
                u"\nrescue ", u"\n\n", u"\n", u" ", u"" } },
        { u"rust", u"rust", true,
            { u"\nfn ", u"\nconst ", u"\nlet ", u"\nif ", u"\nwhile ", u"\nfor ", u"\nloop ", u"\nmatch ", u"\nconst ",
                u"\n\n", u"\n", u" ", u"" } },
        { u"scala", u"scala", true,
            { u"\nclass ", u"\nobject ", u"\ndef ", u"\nval ", u"\nvar ", u"\nif ", u"\nfor ", u"\nwhile ", u"\nmatch ",
                u"\ncase ", u"\n\n", u"\n", u" ", u"" } },
        { u"swift", u"swift", true,
            { u"\nfunc ", u"\nclass ", u"\nstruct ", u"\nenum ", u"\nif ", u"\nfor ", u"\nwhile ", u"\ndo ",
                u"\nswitch ", u"\ncase ", u"\n\n", u"\n", u" ", u"" } },
        { u"markdown", u"markdown", true,
            { u"\n#{1,6} ", u"```\n", u"\n\\*\\*\\*+\n", u"\n---+\n", u"\n___+\n", u"\n\n", u"\n", u" ", u"" } },
        { u"latex", u"latex", true,
            { u"\n\\\\chapter{", u"\n\\\\section{", u"\n\\\\subsection{", u"\n\\\\subsubsection{",
                u"\n\\\\begin{enumerate}", u"\n\\\\begin{itemize}", u"\n\\\\begin{description}", u"\n\\\\begin{list}",
                u"\n\\\\begin{quote}", u"\n\\\\begin{quotation}", u"\n\\\\begin{verse}", u"\n\\\\begin{verbatim}",
                u"\n\\\\begin{align}", u"$$", u"$", u" ", u"" } },
        { u"html", u"html", true,
            { u"<body", u"<div", u"<p", u"<br", u"<li", u"<h1", u"<h2", u"<h3", u"<h4", u"<h5", u"<h6", u"<span",
                u"<table", u"<tr", u"<td", u"<th", u"<ul", u"<ol", u"<header", u"<footer", u"<nav", u"<head", u"<style",
                u"<script", u"<meta", u"<title", u"" } },
        { u"sol", u"sol", true,
            { u"\npragma ", u"\nusing ", u"\ncontract ", u"\ninterface ", u"\nlibrary ", u"\nconstructor ", u"\ntype ",
                u"\nfunction ", u"\nevent ", u"\nmodifier ", u"\nerror ", u"\nstruct ", u"\nenum ", u"\nif ", u"\nfor ",
                u"\nwhile ", u"\ndo while ", u"\nassembly ", u"\n\n", u"\n", u" ", u"" } },
        { u"csharp", u"cs", true,
            { u"\ninterface ", u"\nenum ", u"\nimplements ", u"\ndelegate ", u"\nevent ", u"\nclass ", u"\nabstract ",
                u"\npublic ", u"\nprotected ", u"\nprivate ", u"\nstatic ", u"\nreturn ", u"\nif ", u"\ncontinue ",
                u"\nfor ", u"\nforeach ", u"\nwhile ", u"\nswitch ", u"\nbreak ", u"\ncase ", u"\nelse ", u"\ntry ",
                u"\nthrow ", u"\nfinally ", u"\ncatch ", u"\n\n", u"\n", u" ", u"" } },
        { u"cobol", u"cobol", true,
            { u"\nIDENTIFICATION DIVISION.", u"\nENVIRONMENT DIVISION.", u"\nDATA DIVISION.", u"\nPROCEDURE DIVISION.",
                u"\nWORKING-STORAGE SECTION.", u"\nLINKAGE SECTION.", u"\nFILE SECTION.", u"\nINPUT-OUTPUT SECTION.",
                u"\nOPEN ", u"\nCLOSE ", u"\nREAD ", u"\nWRITE ", u"\nIF ", u"\nELSE ", u"\nMOVE ", u"\nPERFORM ",
                u"\nUNTIL ", u"\nVARYING ", u"\nACCEPT ", u"\nDISPLAY ", u"\nSTOP RUN.", u"\n", u" ", u"" } },
        { u"c", u"c", true,
            { u"\nclass ", u"\nvoid ", u"\nint ", u"\nfloat ", u"\ndouble ", u"\nif ", u"\nfor ", u"\nwhile ",
                u"\nswitch ", u"\ncase ", u"\n\n", u"\n", u" ", u"" } },
        { u"lua", u"lua", true,
            { u"\nlocal ", u"\nfunction ", u"\nif ", u"\nfor ", u"\nwhile ", u"\nrepeat ", u"\n\n", u"\n", u" ",
                u"" } },
        { u"perl", u"perl", false, {} },
        { u"haskell", u"haskell", true,
            { u"\nmain :: ", u"\nmain = ", u"\nlet ", u"\nin ", u"\ndo ", u"\nwhere ", u"\n:: ", u"\n= ", u"\ndata ",
                u"\nnewtype ", u"\ntype ", u"\n:: ", u"\nmodule ", u"\nimport ", u"\nqualified ",
                u"\nimport qualified ", u"\nclass ", u"\ninstance ", u"\ncase ", u"\n| ", u"\ndata ", u"\n= {", u"\n, ",
                u"\n\n", u"\n", u" ", u"" } },
        { u"elixir", u"elixir", true,
            { u"\ndef ", u"\ndefp ", u"\ndefmodule ", u"\ndefprotocol ", u"\ndefmacro ", u"\ndefmacrop ", u"\nif ",
                u"\nunless ", u"\nwhile ", u"\ncase ", u"\ncond ", u"\nwith ", u"\nfor ", u"\ndo ", u"\n\n", u"\n",
                u" ", u"" } },
        { u"powershell", u"powershell", true,
            { u"\nfunction ", u"\nparam ", u"\nif ", u"\nforeach ", u"\nfor ", u"\nwhile ", u"\nswitch ", u"\nclass ",
                u"\ntry ", u"\ncatch ", u"\nfinally ", u"\n\n", u"\n", u" ", u"" } },
    };
    return table;
}

} // namespace

std::optional<SourceLanguage> detectSourceLanguage(const QString& path)
{
    // The directories are cut off first, so a dot in one of them is not taken for the start of an
    // extension: "lib.go/README" leaves "README", which has no dot.
    const QString name = QFileInfo(path).fileName();
    // The last dot counts: "model.test.py" gives "py". A name that only starts with a dot has an
    // extension too, so ".c" is read as C.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) {
        return std::nullopt;
    }
    // Lowered so that "Main.CPP" finds the "cpp" row; the lowered form is also what the result
    // carries. A name that ends in a dot gives an empty extension, which equals no row's.
    const QString extension = name.mid(dot + 1).toLower();
    for (const LanguageRow& row : languageTable()) {
        // The whole extension has to be equal, so "c" does not stop at the earlier "cpp" row. The
        // first match ends the search, so an extension used by two rows would only ever reach the
        // upper one.
        if (extension == QStringView(row.extension)) {
            // Starts without separators, and stays that way for a row that is not to be split:
            // "script.perl" gives the language perl with no list, which a caller can tell from an
            // empty list.
            SourceLanguage language { QString::fromUtf16(row.name), extension, std::nullopt };
            if (row.split) {
                QStringList separators;
                // The table's order is kept, and each literal is copied into a QString, so the
                // result does not depend on the table.
                for (const char16_t* separator : row.separators) {
                    separators.append(QString::fromUtf16(separator));
                }
                language.separators = separators;
            }
            return language;
        }
    }
    // Reached by extensions without a row, such as "txt"; this is the same answer as for a name
    // without a dot.
    return std::nullopt;
}

} // namespace corvane
