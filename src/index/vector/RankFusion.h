#pragma once

#include "index/document/Document.h"

namespace corvane {

/// Maps raw BM25 ranks (smaller is better) onto 0..1, best 1, into `relevanceScore` and
/// `absoluteScore`. Equal ranks, or a single hit, all get 0.
DocumentList simpleScoreAveragingForBM25(DocumentList documents);

/// Maps squared vector distances (smaller is nearer) onto similarities, nearest 1, with a penalty
/// that grows past a distance of 0.7, into `similarityScore` and `absoluteScore`.
DocumentList simpleScoreAveraging(DocumentList documents);

/// Reciprocal-rank fusion of vector hits (by distance, nearest first) and full-text hits (by
/// normalised relevance, best first): each id once, scored 1/(rank+1) per list, best first, at most
/// `maxResults`. A chunk found by both keeps its vector hit's fields.
DocumentList rankFusion(DocumentList semanticDocs, DocumentList textualDocs, int maxResults);

} // namespace corvane
