#pragma once

#include "index/document/Document.h"
#include "index/vector/HybridRetrieval.h"

#include <QSet>
#include <QStringList>

namespace corvane {

/// The score a ranked list is ordered by: the retrieval's `absoluteScore`, or the reranker's
/// `relevanceScore` once a reranker has ordered it.
enum class RankedBy
{
    absoluteScore,
    relevanceScore,
};

float rankScore(const Document& document, RankedBy key);

/// Of several copies of one chunk keeps the one ranked highest (the first found on a tie), in
/// `absoluteScore` order, highest first.
DocumentList deduplicateDocuments(const DocumentList& documents);

/// The sources whose file name (without folder and extension, "_" and "-" read as blanks, any
/// case) holds every term of the reference longer than two characters.
QSet<QString> findMatchingFiles(const QString& reference, const DocumentList& documents);

struct BoostOutcome
{
    DocumentList documents;
    QSet<QString> matchingPaths;
    bool isSingleMatch = false;
};

/// Adds `boostAmount` to the ranking score of the chunks of the files the reference names and
/// sorts again by that score (stable). The list comes back untouched when nothing matches.
BoostOutcome applyFileReferenceBoost(
    const DocumentList& documents, const QString& reference, float boostAmount, RankedBy key = RankedBy::absoluteScore);

/// How many chunks the answer gets, given the filter, the kind of question and whether the
/// question is about one document.
int effectiveTargetCount(int target, qsizetype filterCount, AnalyzedQueryType type, bool singleDocument);

/// The first `count` chunks, then (with a filter) only those of the filtered sources. Order kept.
DocumentList finalSelection(const DocumentList& documents, int count, const QStringList& filterFilePaths);

} // namespace corvane
