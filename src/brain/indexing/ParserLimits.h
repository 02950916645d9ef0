#pragma once

#include "ingest/ParserDispatch.h"

#include <QString>

namespace corvane {

class ParseScheduler;

namespace indexing {

enum class ParserWorkload
{
    Heavy,
    Medium,
    Light,
};

/// How many files of one parser type may be parsed at the same moment, program-wide: audio 2,
/// notes 1, Notion pages 10; PDFs at least 2, images and spreadsheets at least 4, every other
/// parser at least 6, and each of these every core of the machine where it has more, so that a
/// folder of any kind keeps the whole machine busy. Names compare exactly.
int defaultConcurrentTasks(const QString& parserTypeName, int cores);
int defaultConcurrentTasks(ParserWorkload workload);

/// The parser type name that reads a format ("PDFParser", "TXTParser", ...).
QString parserTypeName(FileFormat format);

/// Gives every format its parser type's limit on the scheduler. Later calls replace the limits.
void applyParserLimits(ParseScheduler& scheduler, int cores);

} // namespace indexing
} // namespace corvane
