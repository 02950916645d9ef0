#pragma once

#include "foundation/Result.h"
#include "ingest/ParseOutcome.h"
#include "ingest/ZipArchive.h"

#include <QString>

namespace corvane {

struct EpubLimits
{
    /// A chapter entry larger than this is skipped.
    qint64 chapterBytes = 10'000'000;
    /// A chapter whose text reaches this many characters is skipped.
    qsizetype chapterCharacters = 5'000'000;
    /// The book's text stops before the chapter that would take it past this many characters.
    qsizetype bookCharacters = documentCharacterCap;
};

/// The text of an EPUB book: chapters in spine order (one listed twice appears twice), each read
/// from the archive itself and only when its location stays inside the book, joined with "\n".
/// A book that would pass the smaller of its own cap and `cap` ends before the chapter that would
/// take it past, and `cap` is marked reached.
Result<QString> epubText(ZipArchive& archive, EpubLimits limits = {}, TextCap* cap = nullptr);

} // namespace corvane
