/*
 * Checks how scored chunks of one source are joined into runs of nearby positions, and how the
 * holes in a run are filled from the store. organizeChunks groups the input by source,
 * findOptimalContinuousSegments picks runs from one such group, and extractBestContinuousChunks
 * goes from the scored input to the final chunks. The first test follows one input through both
 * stages, the second pins the limits of a run, and the third covers input that gives no run.
 */
#include "index/segments/ContinuousChunkExtractor.h"

#include "IndexTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using test::scored;

TEST(ContinuousChunkExtractor, WorkedExampleFindsTheLongRunAndFillsItsHolesOnce)
{
    const QString a = QStringLiteral("/a.md");
    DocumentList stored;
    for (qint64 p = 0; p <= 25; ++p) {
        stored.append(scored(a, p, 0.0f));
    }
    ContinuousChunkExtractor extractor(std::make_shared<DocumentManager>(stored));
    const DocumentList input = { scored(a, 10, 0.9f), scored(a, 11, 0.5f), scored(a, 13, 0.2f), scored(a, 20, 0.6f) };

    const auto runs = ContinuousChunkExtractor::findOptimalContinuousSegments(a, segments::organizeChunks(input)[a]);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].startIndex, 10);
    EXPECT_EQ(runs[0].endIndex, 20);
    // The scores 0.9, 0.5, 0.2 and 0.6 add up to 2.2. The average divides by these four chunks,
    // not by the eleven positions they span.
    EXPECT_NEAR(runs[0].totalScore, 2.2f, 1e-6);
    EXPECT_NEAR(runs[0].avgScore, 0.55f, 1e-6);
    EXPECT_NEAR(runs[0].continuityScore, 1.1f + 0.6f + 0.1f + 0.6f, 1e-5);

    const DocumentList result = extractor.extractBestContinuousChunks(input);
    // Positions 10 to 20 inclusive: four chunks come from the input and seven from the store.
    ASSERT_EQ(result.size(), 11);
    for (qsizetype i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result[i].position, 10 + i);
        EXPECT_EQ(result[i].segmentID, u"/a.md-10-20");
        EXPECT_TRUE(result[i].isPartOfSegment);
    }
    EXPECT_FLOAT_EQ(result[3].absoluteScore, 0.2f); // the input's chunk at 13, not a stored copy
    EXPECT_FLOAT_EQ(result[2].absoluteScore, ContinuousChunkExtractor::positivePenalty);
}

TEST(ContinuousChunkExtractor, RunRules)
{
    const QString a = QStringLiteral("/a.md");
    struct Case
    {
        const char* name;
        DocumentList input;
        QList<std::pair<qint64, qint64>> runs;
    };
    // Three chunks of 0.3 total 0.9, which is over the 0.8 limit, so the last case can fail only
    // by its start.
    const Case cases[] = {
        { "total of exactly 0.8 does not qualify", { scored(a, 0, 0.5f), scored(a, 1, 0.3f) }, {} },
        { "just above qualifies", { scored(a, 0, 0.5f), scored(a, 1, 0.31f) }, { { 0, 1 } } },
        { "31 positions apart is too long", { scored(a, 0, 0.9f), scored(a, 31, 0.9f) }, {} },
        { "30 positions apart fits", { scored(a, 0, 0.9f), scored(a, 30, 0.9f) }, { { 0, 30 } } },
        { "start needs more than 0.3", { scored(a, 0, 0.3f), scored(a, 1, 0.3f), scored(a, 2, 0.3f) }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::pair<qint64, qint64>> got;
        for (const auto& run :
            ContinuousChunkExtractor::findOptimalContinuousSegments(a, segments::organizeChunks(c.input)[a])) {
            got.append({ run.startIndex, run.endIndex });
        }
        EXPECT_EQ(got, c.runs);
    }
}

TEST(ContinuousChunkExtractor, WithoutRunsTheScoredInputComesBackBestFirst)
{
    ContinuousChunkExtractor extractor(nullptr);
    // The chunk scored 0.0 is left out, and the other two come back by falling score.
    const DocumentList input = { scored(QStringLiteral("/a"), 0, 0.4f), scored(QStringLiteral("/b"), 0, 0.0f),
        scored(QStringLiteral("/c"), 0, 0.9f) };
    EXPECT_EQ(test::ids(extractor.extractBestContinuousChunks(input)),
        (QStringList { QStringLiteral("/c#0"), QStringLiteral("/a#0") }));
    EXPECT_TRUE(extractor.extractBestContinuousChunks({}).isEmpty());
}
