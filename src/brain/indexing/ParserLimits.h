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

/// How many files of one parser type may be parsed at the same moment, program-wide: PDFs and
/// audio 2, images and spreadsheets 4, Notion pages 10, notes 1; every other parser 6, or every
/// core of the machine where it has more (reading text is light, and a batch of text files should
/// keep every core busy). Names compare exactly.
int defaultConcurrentTasks(const QString& parserTypeName, int cores);
int defaultConcurrentTasks(ParserWorkload workload);

/// The parser type name that reads a format ("PDFParser", "TXTParser", ...).
QString parserTypeName(FileFormat format);

/// Gives every format its parser type's limit on the scheduler. Later calls replace the limits.
void applyParserLimits(ParseScheduler& scheduler, int cores);

} // namespace indexing
} // namespace corvane
