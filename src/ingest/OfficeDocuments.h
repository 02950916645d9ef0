#pragma once

#include "foundation/Result.h"
#include "ingest/ParseOutcome.h"
#include "ingest/ZipArchive.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

/// The XML parts of office files and books are read with Qt's stream reader, which never fetches
/// external entities; a part that declares entities of its own (the way "billion laughs" and XXE
/// files start) is refused before any of them could be expanded.
/// The reading of a part fails with the reader's message, or the refusal.
QString xmlRefusal(const QByteArray& xml);

/// The text of a word-processing part (word/document.xml): paragraphs on lines of their own, the
/// runs of one paragraph on one line, tabs and breaks kept, table cells separated by tabs and rows
/// by line ends. Entities decoded. Each reader here stops once its text passes `cap` (the default
/// cap without one) and marks it reached; the caller cuts the text to it.
Result<QString> docxBodyText(const QByteArray& documentXml, TextCap* cap = nullptr);
/// The text of a DOCX file: its main document part only (never a copy kept elsewhere in the archive).
Result<QString> docxText(ZipArchive& archive, TextCap* cap = nullptr);

/// The text of a presentation: slides in their numeric order (slide2 before slide10), each slide's
/// paragraphs on lines of their own, slides separated by a blank line.
Result<QString> pptxText(ZipArchive& archive, TextCap* cap = nullptr);

/// The text of a workbook: per sheet, a title line for rows above the header row, then each row as
/// "header - value" lines, rows separated by blank lines, values under the header of their own
/// column. Works without a shared-string table (numbers-only workbooks). The cells of a sheet stop
/// being read once their texts alone pass the cap, so a sheet of one long shared text in every
/// cell costs no more than the cap.
Result<QString> xlsxText(ZipArchive& archive, TextCap* cap = nullptr);

} // namespace corvane
