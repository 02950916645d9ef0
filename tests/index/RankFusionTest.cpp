/*
 * Checks the arithmetic that makes vector hits and full-text hits comparable. Vector hits carry a
 * distance in similarityScore and full-text hits a rank in relevanceScore; the averaging functions
 * map either onto absoluteScore, and rankFusion joins both lists by place instead of by raw value.
 * The tests fix exact scores, the order of ties, which copy of a shared chunk survives, and the
 * cap on the result.
 */
#include "index/vector/RankFusion.h"
#include "IndexTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::rank_fusion_test {

// The id doubles as the text and the source is the same for all, so chunks differ by id and scores
// alone.
Document withScores(const QString& id, float similarity, float relevance = 0)
{
    Document d = test::chunk(id, id, QStringLiteral("/s"));
    d.similarityScore = similarity;
    d.relevanceScore = relevance;
    return d;
}

QList<float> absolute(const DocumentList& documents)
{
    QList<float> scores;
    for (const Document& d : documents) {
        scores.append(d.absoluteScore);
    }
    return scores;
}

TEST(ScoreAveraging, BM25RanksMapOntoZeroToOneBestFirst)
{
    struct Case
    {
        const char* name;
        QList<float> raw;
        QList<float> expected;
    };
    // Lower raw values are better, and each maps to (worst - raw) / (worst - best): for -5 between
    // -8 and -2 that is 3 / 6 = 0.5. With one hit or equal hits the span is zero, and the result
    // must be 0 instead of a division by zero.
    const Case cases[] = {
        { "spread", { -8, -5, -2 }, { 1, 0.5f, 0 } },
        { "single", { -3 }, { 0 } },
        { "equal", { -4, -4 }, { 0, 0 } },
        { "empty", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentList docs;
        for (float r : c.raw) {
            docs.append(withScores(QString::number(docs.size()), 0, r));
        }
        const DocumentList mapped = simpleScoreAveragingForBM25(docs);
        EXPECT_EQ(absolute(mapped), c.expected);
        for (const Document& d : mapped) {
            // The mapped value also replaces the raw rank in relevanceScore.
            EXPECT_EQ(d.relevanceScore, d.absoluteScore);
        }
    }
}

TEST(ScoreAveraging, DistancesMapOntoSimilaritiesWithAPenaltyPastPointSeven)
{
    struct Case
    {
        const char* name;
        QList<float> distances;
        QList<float> expected;
    };
    // Each distance is scaled as (farthest - d) / (farthest - nearest), then multiplied by 1 - (d
    // - 0.7) when d is over 0.7. For 0.9 between 0.5 and 1.1 that is 0.3333 × 0.8 = 0.2667. A
    // single hit scales to 1 before the penalty, so 0.8 gives 0.9 and 2.0 gives 1 - 1.3 = -0.3:
    // callers can meet negative scores.
    const Case cases[] = {
        { "no penalty", { 0.2f, 0.4f, 0.6f }, { 1, 0.5f, 0 } },
        { "far one penalised", { 0.5f, 0.9f, 1.1f }, { 1, 0.2667f, 0 } },
        { "single far hit", { 0.8f }, { 0.9f } },
        { "beyond 1.7 turns negative", { 2.0f }, { -0.3f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentList docs;
        for (float d : c.distances) {
            docs.append(withScores(QString::number(docs.size()), d));
        }
        const QList<float> got = absolute(simpleScoreAveraging(docs));
        ASSERT_EQ(got.size(), c.expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 1e-3);
        }
    }
}

TEST(RankFusion, ReciprocalRanksAddUpAndTheVectorCopyWins)
{
    const DocumentList semantic { withScores(QStringLiteral("A"), 0.2f), withScores(QStringLiteral("B"), 0.4f) };
    const DocumentList textual { withScores(QStringLiteral("B"), 0, 0.9f), withScores(QStringLiteral("C"), 0, 0.3f) };
    // Each list adds 1 / place, with no constant in the divisor. B is second by distance and first
    // by relevance, so it gets 0.5 + 1 = 1.5; A gets 1 and C gets 0.5.
    const DocumentList fused = rankFusion(semantic, textual, 100);
    EXPECT_EQ(test::ids(fused), (QStringList { QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C") }));
    EXPECT_EQ(absolute(fused), (QList<float> { 1.5f, 1.0f, 0.5f }));
    // The textual copy of B has a similarityScore of 0, so 0.4 shows which copy survived.
    EXPECT_FLOAT_EQ(fused[0].similarityScore, 0.4f) << "B is the semantic copy";

    // B is given first but A has the smaller distance: the fusion sorts its input itself, so
    // callers need not.
    const DocumentList onlyVectors
        = rankFusion({ withScores(QStringLiteral("B"), 0.5f), withScores(QStringLiteral("A"), 0.1f) }, {}, 100);
    EXPECT_EQ(test::ids(onlyVectors), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_FLOAT_EQ(onlyVectors[0].similarityScore, 0.1f);

    DocumentList many;
    for (int i = 0; i < 150; ++i) {
        many.append(withScores(QString::number(i), float(i)));
    }
    EXPECT_EQ(rankFusion(many, {}, 100).size(), 100);
    EXPECT_TRUE(rankFusion({}, {}, 100).isEmpty());
}

// A chunk the full-text side gives twice is fused once: ranked at the last place it holds in its
// sorted list, and its first copy as given is the one kept.
TEST(RankFusion, AChunkTwiceInOneListIsRankedByItsLastPlaceAndKeptAsFirstGiven)
{
    const DocumentList semantic { withScores(QStringLiteral("A"), 0.2f), withScores(QStringLiteral("B"), 0.4f) };
    const DocumentList textual { withScores(QStringLiteral("C"), 0, 0.3f), withScores(QStringLiteral("B"), 0, 0.5f),
        withScores(QStringLiteral("C"), 0, 0.9f) };
    // By relevance the textual order is C (0.9), B (0.5), C (0.3), so C counts as third and gets
    // 1/3. B gets 1/2 from each list and ties with A at 1.0, where A comes first.
    const DocumentList fused = rankFusion(semantic, textual, 100);
    EXPECT_EQ(test::ids(fused), (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    EXPECT_EQ(absolute(fused), (QList<float> { 1.0f, 1.0f, 1.0f / 3.0f }));
    EXPECT_FLOAT_EQ(fused[2].relevanceScore, 0.3f) << "the copy given first";
}

// A search that is cut to its first results anyway asks the fusion for no more: a smaller cap must
// give the first chunks of the larger answer, ties in the same order.
TEST(RankFusion, ASmallerCapGivesTheFirstChunksOfTheLargerAnswer)
{
    const DocumentList semantic { withScores(QStringLiteral("A"), 0.2f), withScores(QStringLiteral("B"), 0.4f),
        withScores(QStringLiteral("D"), 0.6f) };
    const DocumentList textual { withScores(QStringLiteral("C"), 0, 0.9f), withScores(QStringLiteral("B"), 0, 0.5f),
        withScores(QStringLiteral("E"), 0, 0.3f) };
    // A, B and C all reach 1.0, and D and E both reach 1/3. Caps of 1, 2 and 4 therefore cut
    // through a tie, where an unstable order would show.
    const DocumentList whole = rankFusion(semantic, textual, 100);
    ASSERT_EQ(whole.size(), 5);
    // A cap of 0 must give an empty list. The size check above also keeps first(cap) within its
    // range.
    for (int cap = 0; cap <= 5; ++cap) {
        SCOPED_TRACE(cap);
        EXPECT_EQ(rankFusion(semantic, textual, cap), whole.first(cap));
    }
}

} // namespace corvane::rank_fusion_test
