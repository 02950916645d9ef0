#pragma once

#include "index/document/Document.h"
#include "index/fulltext/FullTextQueries.h"
#include "index/fulltext/QueryAnalysis.h"

namespace corvane {

/// A restriction of the candidate search to sources whose path is `prefix`.
struct ContextRegion
{
    QString prefix;
    float score = 0;
};

/// The cascade of full-text queries behind the agentic search: entity phrases first, else the
/// question, its OR fallback and the domain terms, then prefix and context-only fallbacks. Never
/// re-sorts what the store returns; merges keep the first copy of a chunk id.
class CandidateSearch
{
public:
    /// The most terms the progressive search combines: C(8,4)+C(8,3)+C(8,2)+8 = 162 queries at most.
    static constexpr qsizetype maxProgressiveTerms = 8;
    /// Below this many entity hits, the domain terms are searched too.
    static constexpr qsizetype sparseEntityHits = 15;

    explicit CandidateSearch(FullTextQueries& store);

    DocumentList bm25Search(const QString& query, const QList<ContextRegion>& regions, const QueryIntent& intent,
        const QStringList& filterFiles, int limit, const QStringList& domainTerms, bool skipEntityDetection);
    /// Queries every combination of the first `maxProgressiveTerms` terms, largest combinations
    /// first (at most 4 terms each), until `limit` distinct chunks are found.
    DocumentList progressiveBM25Search(const QStringList& terms, const QStringList& sources, int limit);

    static QList<QStringList> generateCombinations(const QStringList& terms, qsizetype size);
    static DocumentList mergeAndDedupe(const DocumentList& primary, const DocumentList& secondary);

private:
    FullTextQueries& m_store;
};

} // namespace corvane
