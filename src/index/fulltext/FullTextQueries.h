#pragma once

#include "index/document/Document.h"

#include <QStringList>

namespace corvane {

/// The ranked full-text queries of a brain's store. Each returns at most `limit` chunks, best match
/// first, with the engine's bm25 rank (negative; lower is better) in `relevanceScore`, and an empty
/// list on any failure. `sources` restricts the search to chunks whose source equals one of them.
class FullTextQueries
{
public:
    virtual ~FullTextQueries() = default;

    /// All terms must match, each in the chunk's text or context.
    virtual DocumentList bm25Query(
        const QString& query, const QStringList& sources = {}, int limit = 100, bool skipStopwordRemoval = false)
        = 0;
    /// Terms of 3+ characters joined by AND.
    virtual DocumentList bm25ANDQuery(
        const QString& query, const QStringList& sources = {}, int limit = 100, bool skipStopwordRemoval = false)
        = 0;
    /// Terms of 2+ characters joined by OR; runs nothing with fewer than two terms.
    virtual DocumentList bm25ORQuery(
        const QString& query, const QStringList& sources = {}, int limit = 100, bool skipStopwordRemoval = false)
        = 0;
    /// Prefix terms (3+ characters) and whole dates as phrases, joined by OR.
    virtual DocumentList bm25PrefixQuery(
        const QString& query, const QStringList& sources = {}, int limit = 100, bool skipStopwordRemoval = false)
        = 0;
    /// Prefix terms matched in context and text only, no stop-word removal.
    virtual DocumentList bm25ContextQuery(const QString& query, const QStringList& sources = {}, int limit = 50) = 0;
};

} // namespace corvane
