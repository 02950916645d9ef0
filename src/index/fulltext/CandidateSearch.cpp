/*
 * Gathers the chunks that may answer a question by sending the store a series of queries, strict
 * ones before loose ones. An entity-anchored question is first asked by its entity phrases; when
 * that gives nothing, or is skipped, the question's own words and combinations of the domain terms
 * are asked, then prefixes, then the context query. Results are joined by chunk id with the
 * earlier list in front, so the order of the merges decides what survives the cut at the limit.
 * Scores from different queries are not brought to one scale or sorted together.
 */
#include "index/fulltext/CandidateSearch.h"

#include "foundation/DebugLog.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace corvane {

CandidateSearch::CandidateSearch(FullTextQueries& store)
    : m_store(store)
{ }

namespace {

// `hits` in the order (and with the scores) the question's own ranking gives them; hits it does not
// rank keep their order after those it does.
DocumentList rankedByQuestion(const DocumentList& hits, const DocumentList& questionRanking)
{
    // The first occurrence of an id wins, so a repeated id keeps its best place and that place's
    // score.
    QHash<QString, qsizetype> rank;
    QHash<QString, float> score;
    for (qsizetype i = 0; i < questionRanking.size(); ++i) {
        if (!rank.contains(questionRanking[i].id)) {
            rank.insert(questionRanking[i].id, i);
            score.insert(questionRanking[i].id, questionRanking[i].relevanceScore);
        }
    }
    DocumentList ranked = hits;
    for (Document& hit : ranked) {
        // A hit the question does not rank keeps the score of the query that found it.
        hit.relevanceScore = score.value(hit.id, hit.relevanceScore);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Document& a, const Document& b) {
        // Unranked ids get the size of the ranking, one past its last place: with 10 ranked chunks
        // they compare as 10, behind places 0 to 9. They tie with each other, so only a stable
        // sort keeps their order.
        return rank.value(a.id, questionRanking.size()) < rank.value(b.id, questionRanking.size());
    });
    return ranked;
}

} // namespace

DocumentList CandidateSearch::bm25Search(const QString& query, const QList<ContextRegion>& regions,
    const QueryIntent& intent, const QStringList& filterFiles, int limit, const QStringList& domainTerms,
    bool skipEntityDetection)
{
    // An explicit file filter replaces the region prefixes rather than narrowing them. With
    // neither, the list stays empty.
    QStringList sources = filterFiles;
    if (sources.isEmpty()) {
        for (const ContextRegion& region : regions) {
            sources.append(region.prefix);
        }
    }

    if (intent.isEntityAnchored() && !skipEntityDetection) {
        print("🏷️ Entity-anchored query detected", intent.entityPhrases.size());
        // Stop words are kept here, since a word of a name may be one.
        DocumentList andHits = m_store.bm25ANDQuery(intent.entityPhrases.join(u' '), sources, limit, true);
        if (andHits.isEmpty() && intent.entityPhrases.size() > 1) {
            // A question naming two people where the files know only one must still find that one:
            // each name is asked alone when no chunk holds them all.
            for (const QString& phrase : intent.entityPhrases) {
                andHits = mergeAndDedupe(andHits, m_store.bm25ANDQuery(phrase, sources, limit, true));
            }
            // Hits of earlier phrases stand in front, so the cut drops those of later phrases
            // first.
            andHits = andHits.mid(0, limit);
        }
        if (andHits.size() > 1) {
            // The entity says which chunks may answer; the rest of the question says which of them
            // answers best, so they are ranked by the whole question.
            andHits = rankedByQuestion(andHits, m_store.bm25ORQuery(query, sources, limit, false));
        }
        // Without domain terms even a sparse result is returned as it is: 3 entity hits give 3
        // chunks. The question's own search below is reached only when no hit came from either
        // source.
        if (andHits.size() < sparseEntityHits && !domainTerms.isEmpty()) {
            print(QStringLiteral("📊 Entity AND query returned sparse results (") + QString::number(andHits.size())
                + QStringLiteral(" < 15), augmenting with domain terms"));
            const DocumentList progressive = progressiveBM25Search(domainTerms, sources, limit);
            const DocumentList merged = mergeAndDedupe(andHits, progressive);
            print(QStringLiteral("📊 Merged results: ") + QString::number(andHits.size()) + QStringLiteral(" entity + ")
                + QString::number(progressive.size()) + QStringLiteral(" domain → ") + QString::number(merged.size())
                + QStringLiteral(" total"));
            if (!merged.isEmpty()) {
                return merged.mid(0, limit);
            }
        } else if (!andHits.isEmpty()) {
            return andHits;
        }
        // Names no file holds say nothing of what the files hold: the question itself is asked.
        print("🏷️ No chunk names the entities, using the question");
    } else if (intent.isEntityAnchored()) {
        print("⏭️ Skipping entity detection (skipEntityDetection=true), using progressive search instead");
    }

    if (!sources.isEmpty()) {
        print("Using source filter", sources.size());
    }
    const DocumentList direct = m_store.bm25Query(query, sources, limit, false);
    print(QStringLiteral("🔄 Original query results: ") + QString::number(direct.size()));
    DocumentList fallback;
    // Any-word matching is asked only when the strict query found nothing, so at most one of
    // `direct` and `fallback` has hits.
    if (direct.isEmpty()) {
        print("🔄 AND returned 0, trying OR fallback");
        fallback = m_store.bm25ORQuery(query, sources, limit, false);
        print(QStringLiteral("🔄 OR fallback results: ") + QString::number(fallback.size()));
    }
    print("🔄 Using progressive search with domain terms", domainTerms.size());
    // Runs even when the direct query succeeded; its hits only fill the places left after the
    // question's own.
    const DocumentList progressive = progressiveBM25Search(domainTerms, sources, limit);
    const DocumentList merged = mergeAndDedupe(mergeAndDedupe(direct, fallback), progressive);
    if (!merged.isEmpty()) {
        return merged.mid(0, limit);
    }

    print("📊 All searches empty, trying prefix search");
    const DocumentList prefix = m_store.bm25PrefixQuery(query, sources, limit, false);
    if (!prefix.isEmpty()) {
        return prefix;
    }
    print("📊 Prefix search empty, trying context-only fallback");
    const DocumentList context = m_store.bm25ContextQuery(query, sources, limit);
    print(QStringLiteral("📊 Context-only fallback results: ") + QString::number(context.size()));
    return context;
}

// Asks for combinations of up to four terms, largest first, so chunks holding more of the terms
// come earlier. Three terms take at most 1 + 3 + 3 = 7 queries; no terms take none and give an
// empty list.
DocumentList CandidateSearch::progressiveBM25Search(const QStringList& allTerms, const QStringList& sources, int limit)
{
    // An uncapped list would cost C(k,4)+C(k,3)+C(k,2)+k queries: 6,195 for twenty terms.
    const QStringList terms = allTerms.mid(0, maxProgressiveTerms);
    const qsizetype k = terms.size();
    DocumentList collected;
    QSet<QString> seen;
    for (qsizetype size = std::min<qsizetype>(k, 4); size >= 1; --size) {
        QList<QStringList> combinations;
        // Taking all the terms leaves one combination. Tested before size 1, so a single term is
        // also handled here.
        if (size == k) {
            combinations.append(terms);
        } else if (size == 1) {
            for (const QString& term : terms) {
                combinations.append(QStringList { term });
            }
        } else {
            combinations = generateCombinations(terms, size);
        }
        for (const QStringList& combination : std::as_const(combinations)) {
            const QString queryText = combination.join(u' ');
            print(QStringLiteral("🔄 Progressive search (") + QString::number(size) + QStringLiteral(" terms)"));
            for (const Document& hit : m_store.bm25Query(queryText, sources, limit, true)) {
                if (!seen.contains(hit.id)) {
                    seen.insert(hit.id);
                    collected.append(hit);
                }
            }
            // Checked after each query, not each hit, so the list can overshoot: 95 chunks plus 20
            // new ones make 115, cut to a limit of 100. Smaller combinations are then never asked.
            if (collected.size() >= limit) {
                print(QStringLiteral("📊 Progressive search found ") + QString::number(collected.size())
                    + QStringLiteral(" docs, stopping"));
                return collected.mid(0, limit);
            }
        }
    }
    print(QStringLiteral("📊 Progressive search total: ") + QString::number(collected.size())
        + QStringLiteral(" unique docs"));
    return collected;
}

// Terms keep their given order within each combination; a size below 1 or above the number of
// terms gives no combinations.
QList<QStringList> CandidateSearch::generateCombinations(const QStringList& terms, qsizetype size)
{
    QList<QStringList> result;
    if (size <= 0 || size > terms.size()) {
        return result;
    }
    // Walks index tuples i0 < i1 < … in lexicographic order.
    QList<qsizetype> indices(size);
    for (qsizetype i = 0; i < size; ++i) {
        indices[i] = i;
    }
    while (true) {
        QStringList combination;
        for (qsizetype index : std::as_const(indices)) {
            combination.append(terms.at(index));
        }
        result.append(combination);
        qsizetype i = size - 1;
        // Finds the rightmost index that can still move. Position i may reach at most n - size +
        // i, which leaves room for the indices after it.
        while (i >= 0 && indices[i] == terms.size() - size + i) {
            --i;
        }
        // Every index is at its highest value, as {2, 3} for two of four terms, so that tuple was
        // the last.
        if (i < 0) {
            break;
        }
        ++indices[i];
        // The indices after the moved one restart right behind it. For two of four terms, {0, 3}
        // moves its first index to 1 and becomes {1, 2}; leaving the 3 would skip that pair.
        for (qsizetype j = i + 1; j < size; ++j) {
            indices[j] = indices[j - 1] + 1;
        }
    }
    return result;
}

// Keeps `primary` whole and in order, then appends the chunks of `secondary` whose id is new. For
// an id in both, the primary's copy and score remain.
DocumentList CandidateSearch::mergeAndDedupe(const DocumentList& primary, const DocumentList& secondary)
{
    DocumentList merged = primary;
    QSet<QString> seen;
    for (const Document& document : primary) {
        seen.insert(document.id);
    }
    for (const Document& document : secondary) {
        if (!seen.contains(document.id)) {
            seen.insert(document.id);
            merged.append(document);
        }
    }
    return merged;
}

} // namespace corvane
