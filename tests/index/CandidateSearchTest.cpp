/*
 * Drives CandidateSearch against a fake FullTextQueries that logs each query and answers from a
 * table, so a test can check both the hits returned and the exact queries asked to get them. A
 * query with no table entry finds nothing, and that is how a test empties one stage of a search
 * and pushes it on to the next fallback. The tests go from the entity path through the question's
 * cascade of query forms to the merging, combining and progressive helpers underneath. The order
 * of the calls is part of what they pin, so reordering queries breaks them even when the hits stay
 * the same.
 */
#include "index/fulltext/CandidateSearch.h"

#include "IndexTestSupport.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace corvane;
using test::chunk;

namespace index_candidate_search_test {

// Records every query and answers from per-form tables keyed by the query text.
class RecordingStore : public FullTextQueries
{
public:
    struct Call
    {
        QString form;
        QString query;
        bool operator==(const Call&) const = default;
    };
    QList<Call> calls;
    QHash<QString, DocumentList> answers; // "form:query" -> hits

    // Logs the call before looking it up, so a query that finds nothing is still counted.
    // QHash::value gives an empty list for an absent key.
    DocumentList answer(const QString& form, const QString& query)
    {
        calls.append({ form, query });
        return answers.value(form + u':' + query);
    }
    // Here and in the overrides below the unnamed arguments are dropped: they reach neither the
    // log nor the answer. A canned answer is therefore never cut to the number asked for, and any
    // cutting seen in a test is the search's own.
    DocumentList bm25Query(const QString& q, const QStringList&, int, bool) override
    {
        return answer(QStringLiteral("query"), q);
    }
    DocumentList bm25ANDQuery(const QString& q, const QStringList&, int, bool) override
    {
        return answer(QStringLiteral("and"), q);
    }
    DocumentList bm25ORQuery(const QString& q, const QStringList&, int, bool) override
    {
        return answer(QStringLiteral("or"), q);
    }
    DocumentList bm25PrefixQuery(const QString& q, const QStringList&, int, bool) override
    {
        return answer(QStringLiteral("prefix"), q);
    }
    DocumentList bm25ContextQuery(const QString& q, const QStringList&, int) override
    {
        return answer(QStringLiteral("context"), q);
    }

    // The forms alone, in call order, for tests where the path taken matters more than the query
    // texts.
    QStringList forms() const
    {
        QStringList result;
        for (const Call& call : calls) {
            result.append(call.form);
        }
        return result;
    }
};

// Ids are the prefix and a running number, so two lists with the same prefix overlap: hits("x", 3)
// and hits("x", 2) share x0 and x1.
DocumentList hits(const QString& prefix, int count)
{
    DocumentList list;
    for (int i = 0; i < count; ++i) {
        list.append(chunk(prefix + QString::number(i), QStringLiteral("t"), QStringLiteral("/s.md")));
    }
    return list;
}

// The phrases joined by a space, in this order, make the "Red River Oakfield" part of the AND keys
// used below.
QueryIntent entityIntent()
{
    QueryIntent intent;
    intent.entityPhrases = { QStringLiteral("Red River"), QStringLiteral("Oakfield") };
    return intent;
}

} // namespace index_candidate_search_test

using namespace index_candidate_search_test;

TEST(CandidateSearch, EntityPathAugmentsOnlySparseResults)
{
    // The two counts sit on either side of the threshold. 14 entity hits are too few, so the 3
    // hits for "farm" are added and 17 come back; 15 are enough and come back alone.
    for (int andHits : { 14, 15 }) {
        SCOPED_TRACE(andHits);
        RecordingStore store;
        store.answers.insert(QStringLiteral("and:Red River Oakfield"), hits(QStringLiteral("e"), andHits));
        store.answers.insert(QStringLiteral("query:farm"), hits(QStringLiteral("d"), 3));
        CandidateSearch search(store);
        const DocumentList found
            = search.bm25Search(QStringLiteral("q"), {}, entityIntent(), {}, 40, { QStringLiteral("farm") }, false);
        EXPECT_EQ(found.size(), andHits < 15 ? andHits + 3 : andHits);
        EXPECT_EQ(store.calls.first(),
            (RecordingStore::Call { QStringLiteral("and"), QStringLiteral("Red River Oakfield") }));
        // Besides the AND query there is one call that ranks the hits by the question; the query
        // for "farm" is the third, made only below the threshold.
        EXPECT_EQ(store.calls.size(), andHits < 15 ? 3 : 2);
    }
}

TEST(CandidateSearch, ChunksNamingTheEntityAreRankedByTheWholeQuestion)
{
    RecordingStore store;
    DocumentList named = hits(QStringLiteral("e"), 3);
    // Scores -5, -4 and -3: by the entity query alone e0 leads and e2 is last, the reverse of what
    // the question will say.
    for (qsizetype i = 0; i < named.size(); ++i) {
        named[i].relevanceScore = -5.0f + float(i);
    }
    store.answers.insert(QStringLiteral("and:Red River Oakfield"), named);
    // The question's own ranking puts the last of them first, and knows nothing of the first.
    DocumentList question { named[2], named[1] };
    question[0].relevanceScore = -9.0f;
    question[1].relevanceScore = -2.0f;
    store.answers.insert(QStringLiteral("or:when does the Red River mill in Oakfield open"), question);
    CandidateSearch search(store);
    const DocumentList found = search.bm25Search(
        QStringLiteral("when does the Red River mill in Oakfield open"), {}, entityIntent(), {}, 40, {}, false);
    // e0 is missing from the question's answer and goes last, although its own -5 is lower than
    // the -2 that e1 gets there. Sorting the mixed scores would put it second.
    EXPECT_EQ(test::ids(found), (QStringList { QStringLiteral("e2"), QStringLiteral("e1"), QStringLiteral("e0") }));
    EXPECT_FLOAT_EQ(found[0].relevanceScore, -9.0f) << "scored by the question, so a later ranking keeps the order";
}

// A name no chunk holds must not hide the chunks about the other names, nor the question itself.
TEST(CandidateSearch, EntitiesNoChunkHoldsTogetherFallBackToEachNameThenTheQuestion)
{
    struct Case
    {
        const char* name;
        // Hits for the AND query on "Oakfield" alone. "Red River" and both names together have no
        // answer in any case.
        int oakfieldHits;
        int questionHits;
        QStringList domainTerms;
        qsizetype found;
        QStringList forms;
    };
    // Both names together, then "Red River", then "Oakfield": three AND queries that come first in
    // every case.
    const QStringList perName { QStringLiteral("and"), QStringLiteral("and"), QStringLiteral("and") };
    // Two hits for one name are followed by the OR query that ranks them; a single hit has no
    // order to settle, so that query is left out. With no hit for either name the search goes on
    // to the question itself.
    const QList<Case> cases {
        { "one name alone is found", 2, 0, {}, 2, perName + QStringList { QStringLiteral("or") } },
        { "one hit is not re-ranked", 1, 0, {}, 1, perName },
        { "no name found: the question", 0, 3, {}, 3, perName + QStringList { QStringLiteral("query") } },
        // The domain terms are asked alone first, then again on the question's own road.
        { "no name nor term found: the question", 0, 3, { QStringLiteral("farm") }, 3,
            perName + QStringList { QStringLiteral("query"), QStringLiteral("query"), QStringLiteral("query") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStore store;
        store.answers.insert(QStringLiteral("and:Oakfield"), hits(QStringLiteral("o"), c.oakfieldHits));
        store.answers.insert(QStringLiteral("query:who farms Oakfield"), hits(QStringLiteral("q"), c.questionHits));
        CandidateSearch search(store);
        const DocumentList found
            = search.bm25Search(QStringLiteral("who farms Oakfield"), {}, entityIntent(), {}, 40, c.domainTerms, false);
        EXPECT_EQ(found.size(), c.found);
        EXPECT_EQ(store.forms(), c.forms);
        // Call 0 is the joined query, so the single names start at 1. QList::value gives an empty
        // Call when the log is too short, so the check fails instead of reading past the end.
        EXPECT_EQ(store.calls.value(1).query, QStringLiteral("Red River"));
        EXPECT_EQ(store.calls.value(2).query, QStringLiteral("Oakfield"));
    }
}

TEST(CandidateSearch, QuestionPathCascade)
{
    struct Case
    {
        // The three flags choose which stage has hits; a stage whose flag is off finds nothing.
        const char* name;
        bool direct;
        bool progressive;
        bool prefix;
        QStringList forms;
    };
    // The "query" form stands for two stages: first the question as written, then the progressive
    // search over the term "alpha". Direct hits drop only the OR query between them; the
    // progressive stage still runs. Prefix is asked once all of these are empty, and context once
    // prefix is empty too.
    const Case cases[] = {
        { "direct hits suppress the OR fallback", true, false, false,
            { QStringLiteral("query"), QStringLiteral("query") } },
        { "no direct hits: OR, then progressive", false, true, false,
            { QStringLiteral("query"), QStringLiteral("or"), QStringLiteral("query") } },
        { "all empty: prefix", false, false, true,
            { QStringLiteral("query"), QStringLiteral("or"), QStringLiteral("query"), QStringLiteral("prefix") } },
        { "prefix empty: context", false, false, false,
            { QStringLiteral("query"), QStringLiteral("or"), QStringLiteral("query"), QStringLiteral("prefix"),
                QStringLiteral("context") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStore store;
        if (c.direct) {
            store.answers.insert(QStringLiteral("query:the question"), hits(QStringLiteral("q"), 2));
        }
        if (c.progressive) {
            store.answers.insert(QStringLiteral("query:alpha"), hits(QStringLiteral("p"), 2));
        }
        if (c.prefix) {
            store.answers.insert(QStringLiteral("prefix:the question"), hits(QStringLiteral("x"), 2));
        }
        CandidateSearch search(store);
        QueryIntent intent = entityIntent();
        // Entity phrases with skipEntityDetection only change the log.
        search.bm25Search(QStringLiteral("the question"), {}, intent, {}, 40, { QStringLiteral("alpha") }, true);
        // No list holds "and", so this also shows that the entity phrases of the intent were not
        // searched.
        EXPECT_EQ(store.forms(), c.forms);
    }
}

TEST(CandidateSearch, MergeKeepsPrimaryCopiesAndOrder)
{
    Document primary = chunk(QStringLiteral("a"), QStringLiteral("p"), QStringLiteral("/a"));
    primary.relevanceScore = -5;
    // "a" is in both lists and "c" twice in the second. The first copy met is the one kept, so "a"
    // has the primary's score of -5 and "c" appears once, after the primary rows.
    const DocumentList merged = CandidateSearch::mergeAndDedupe({ primary, chunk(QStringLiteral("b"), {}, {}) },
        { chunk(QStringLiteral("c"), {}, {}), chunk(QStringLiteral("a"), QStringLiteral("s"), {}),
            chunk(QStringLiteral("c"), {}, {}) });
    EXPECT_EQ(test::ids(merged), (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    EXPECT_EQ(merged[0].relevanceScore, -5);
}

TEST(CandidateSearch, CombinationsInLexicographicOrder)
{
    QStringList got;
    for (const QStringList& combination : CandidateSearch::generateCombinations(
             { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }, 2)) {
        got.append(combination.join(u' '));
    }
    EXPECT_EQ(got,
        (QStringList { QStringLiteral("a b"), QStringLiteral("a c"), QStringLiteral("a d"), QStringLiteral("b c"),
            QStringLiteral("b d"), QStringLiteral("c d") }));
    // Fewer items than the size asked for give no combination, not a shorter one.
    EXPECT_TRUE(CandidateSearch::generateCombinations({ QStringLiteral("a") }, 2).isEmpty());
}

TEST(CandidateSearch, ProgressiveQueryCounts)
{
    struct Case
    {
        qsizetype terms;
        qsizetype queries;
    };
    // Eight terms: C(8,4)+C(8,3)+C(8,2)+8 = 162; twenty are capped to the same eight.
    const Case cases[] = { { 0, 0 }, { 1, 1 }, { 3, 1 + 3 + 3 }, { 8, 162 }, { 20, 162 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms);
        RecordingStore store;
        QStringList terms;
        for (qsizetype i = 0; i < c.terms; ++i) {
            terms.append(QStringLiteral("t%1").arg(i));
        }
        CandidateSearch(store).progressiveBM25Search(terms, {}, 10);
        // The store has no answers, so the limit of 10 is never reached and every combination is
        // asked. Three terms give one triple, three pairs and three single terms, 7 in all.
        EXPECT_EQ(store.calls.size(), c.queries);
        if (!store.calls.isEmpty()) {
            // The longest combination goes first, at most four terms: "t0 t1 t2 t3" for eight
            // terms, "t0 t1 t2" for three.
            EXPECT_EQ(store.calls.first().query, terms.mid(0, std::min<qsizetype>(4, c.terms)).join(u' '));
        }
    }
}

TEST(CandidateSearch, ProgressiveStopsAtTheLimit)
{
    RecordingStore store;
    store.answers.insert(QStringLiteral("query:a b c"), hits(QStringLiteral("x"), 3));
    store.answers.insert(QStringLiteral("query:a b"), hits(QStringLiteral("x"), 2) + hits(QStringLiteral("y"), 4));
    const DocumentList found = CandidateSearch(store).progressiveBM25Search(
        { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, {}, 5);
    // "a b c" gives x0 to x2, two short of the limit. "a b" repeats x0 and x1, which do not count
    // again, and its y0 and y1 fill the five places; y2 and y3 are cut.
    EXPECT_EQ(test::ids(found),
        (QStringList { QStringLiteral("x0"), QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("y0"),
            QStringLiteral("y1") }));
    // The limit is met within the pairs, so "a c", "b c" and the single terms are never asked.
    EXPECT_EQ(store.calls.size(), 2);
}
