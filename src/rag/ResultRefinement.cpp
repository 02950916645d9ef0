/*
 * Reworks a ranked chunk list between retrieval and answer: drops repeated chunks, lifts those of
 * a file the question names, works out how many to keep and cuts the list to that number. The
 * functions hold no state and leave the caller's list unchanged, handing back a list of their own.
 * Ranking goes through rankScore, except in deduplicateDocuments, which reads absoluteScore
 * whatever a reranker has set.
 */
#include "rag/ResultRefinement.h"

#include "foundation/DebugLog.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <vector>

namespace corvane {

float rankScore(const Document& document, RankedBy key)
{
    return key == RankedBy::relevanceScore ? document.relevanceScore : document.absoluteScore;
}

namespace {
void sortByRank(DocumentList& documents, RankedBy key)
{
    // Stable, so chunks with equal scores keep the order they came in.
    std::stable_sort(documents.begin(), documents.end(),
        [key](const Document& a, const Document& b) { return rankScore(a, key) > rankScore(b, key); });
}
} // namespace

DocumentList deduplicateDocuments(const DocumentList& documents)
{
    // Ranked through indexes and each kept chunk copied once: a question's search hands over a
    // list that is mostly ranked and unique already, which then comes back shared, uncopied.
    std::vector<qsizetype> order(size_t(documents.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
        [&](qsizetype a, qsizetype b) { return documents[a].absoluteScore > documents[b].absoluteScore; });
    // The views point into the ids of `documents`, which stays unchanged for the whole call, so no
    // id is copied.
    QSet<QStringView> seen;
    seen.reserve(documents.size());
    std::vector<qsizetype> kept;
    kept.reserve(order.size());
    for (const qsizetype i : order) {
        const qsizetype known = seen.size();
        seen.insert(QStringView(documents[i].id));
        // The set grows only for an id not met before. With a 0.4, b 0.9, a 0.9 the order is 1, 2,
        // 0: b and the second a are kept, the first a is dropped.
        if (seen.size() != known) {
            kept.push_back(i);
        }
    }
    if (kept.size() == size_t(documents.size()) && std::is_sorted(kept.cbegin(), kept.cend())) {
        return documents;
    }
    DocumentList unique;
    unique.reserve(qsizetype(kept.size()));
    for (const qsizetype i : kept) {
        unique.append(documents[i]);
    }
    return unique;
}

QSet<QString> findMatchingFiles(const QString& reference, const DocumentList& documents)
{
    QStringList terms;
    for (const QString& piece : reference.toLower().split(u' ', Qt::SkipEmptyParts)) {
        if (piece.size() > 2) {
            terms.append(piece);
        }
    }
    QSet<QString> matching;
    // Without this return a reference such as "Q3" would leave no terms, and all_of over none is
    // true, so every file would match.
    if (terms.isEmpty()) {
        return matching;
    }
    for (const Document& document : documents) {
        const QString& source = document.source();
        if (matching.contains(source)) {
            continue;
        }
        const QFileInfo info(source);
        QString name = info.fileName();
        // Only the last extension goes, with its dot: "Q3_Sales-Report.pdf" ends up as "q3 sales
        // report", "a.tar.gz" as "a.tar".
        if (!info.suffix().isEmpty()) {
            name.chop(info.suffix().size() + 1);
        }
        name = name.toLower();
        name.replace(u'_', u' ').replace(u'-', u' ');
        if (std::all_of(terms.begin(), terms.end(), [&](const QString& term) { return name.contains(term); })) {
            matching.insert(source);
        }
    }
    return matching;
}

BoostOutcome applyFileReferenceBoost(
    const DocumentList& documents, const QString& reference, float boostAmount, RankedBy key)
{
    BoostOutcome outcome;
    outcome.matchingPaths = findMatchingFiles(reference, documents);
    if (outcome.matchingPaths.isEmpty()) {
        outcome.documents = documents;
        return outcome;
    }
    outcome.documents = documents;
    // Writing through this loop detaches the copy, so the scores in the caller's list stay as they
    // were.
    for (Document& document : outcome.documents) {
        if (outcome.matchingPaths.contains(document.source())) {
            if (key == RankedBy::relevanceScore) {
                document.relevanceScore += boostAmount;
            } else {
                document.absoluteScore += boostAmount;
            }
        }
    }
    sortByRank(outcome.documents, key);
    // Counts files, not chunks: ten boosted chunks of one file are still a single match.
    outcome.isSingleMatch = outcome.matchingPaths.size() == 1;
    return outcome;
}

int effectiveTargetCount(int target, qsizetype filterCount, AnalyzedQueryType type, bool singleDocument)
{
    const bool synthesis = type == AnalyzedQueryType::synthesis;
    if (filterCount == 1) {
        return synthesis ? std::max(target, 45) : target;
    }
    // Five chunks per filtered file, but no fewer than the target: with a target of 20, three
    // files leave 20 and six give 30. The kind of question plays no part here.
    if (filterCount >= 2) {
        return std::max<int>(target, int(5 * filterCount));
    }
    if (synthesis && singleDocument) {
        return std::max(target, 45);
    }
    return target;
}

DocumentList finalSelection(const DocumentList& documents, int count, const QStringList& filterFilePaths)
{
    // The clamp matters, as mid() takes a length of -1 to mean the whole rest. The filter runs
    // after the cut, so the result can be shorter than `count`; nothing further down the list
    // moves up.
    DocumentList selected = documents.mid(0, std::max(0, count));
    if (!filterFilePaths.isEmpty()) {
        const QSet<QString> allowed(filterFilePaths.cbegin(), filterFilePaths.cend());
        const qsizetype before = selected.size();
        selected.removeIf([&](const Document& document) { return !allowed.contains(document.source()); });
        if (selected.size() != before) {
            print(QStringLiteral("🔒 Filter validation removed ") + QString::number(before - selected.size())
                + QStringLiteral(" documents not in filter"));
        }
    }
    return selected;
}

} // namespace corvane
