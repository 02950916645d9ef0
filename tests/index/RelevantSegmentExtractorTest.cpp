/*
 * Covers the step that turns scored chunks into readable passages. Few or widely spread hits come
 * back singly, sorted by score; otherwise chunks are grouped by source, nearby positions form
 * clusters, gaps are filled from the document manager, and each cluster is merged into one
 * document. A token budget then limits what is returned and also changes how weak a cluster may
 * be. Most tests pass no manager, so their passages consist of the given hits alone.
 */
#include "index/segments/RelevantSegmentExtractor.h"

#include "IndexTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace corvane;
using test::scored;

namespace index_relevant_segment_extractor_test {

// The chunk store of the brain: every position of the documents used below, unscored.
std::shared_ptr<DocumentManager> storeWithPositions(const QString& source, qint64 first, qint64 last)
{
    // Both ends are included, so 0 to 12 yields thirteen chunks.
    DocumentList all;
    for (qint64 p = first; p <= last; ++p) {
        all.append(scored(source, p, 0.0f));
    }
    return std::make_shared<DocumentManager>(all);
}

// Notes each requested range and then answers as the real manager does, so a test can see which
// gaps were fetched without changing the result.
class RecordingManager : public DocumentManager
{
public:
    using DocumentManager::DocumentManager;
    DocumentList findDocumentsInPositionRange(
        qint64 start, qint64 end, const std::optional<QString>& path) const override
    {
        ranges.append({ start, end });
        return DocumentManager::findDocumentsInPositionRange(start, end, path);
    }
    // Mutable because the overridden lookup is const.
    mutable QList<std::pair<qint64, qint64>> ranges;
};

} // namespace index_relevant_segment_extractor_test

using namespace index_relevant_segment_extractor_test;

TEST(RelevantSegmentExtractor, WorkedExampleClustersFetchesAndMerges)
{
    const QString a = QStringLiteral("/docs/a.md");
    DocumentList all;
    for (qint64 p = 0; p <= 20; ++p) {
        all.append(scored(a, p, 0.0f));
    }
    auto manager = std::make_shared<RecordingManager>(all);
    RelevantSegmentExtractor extractor(manager);
    const DocumentList input
        = { scored(a, 3, 0.5f), scored(a, 4, 0.2f), scored(a, 6, 0.6f), scored(a, 13, 0.7f), scored(a, 14, 0.4f) };

    // Positions 6 and 13 lie too far apart to join, so two clusters form, listed by falling total.
    // The totals fit a sum in which the opening chunk counts twice and the 0.2 hit, being under
    // 0.3, adds nothing: 0.7 + 0.7 + 0.4 = 1.8 and 0.5 + 0.5 + 0.6 = 1.6.
    const auto clusters = RelevantSegmentExtractor::findClusters(segments::organizeChunks(input)[a], 5, 20, 0.3f);
    ASSERT_EQ(clusters.size(), 2);
    EXPECT_EQ(clusters[0].startIndex, 13);
    EXPECT_EQ(clusters[0].endIndex, 14);
    EXPECT_FLOAT_EQ(clusters[0].totalScore, 1.8f);
    EXPECT_EQ(clusters[1].startIndex, 3);
    EXPECT_EQ(clusters[1].endIndex, 6);
    EXPECT_FLOAT_EQ(clusters[1].totalScore, 1.6f);

    // The passages rank as their best hits did: 13-14 holds the best hit (0.7), 3-6 the next
    // (0.6), though 3-6 merges more score.
    const DocumentList result = extractor.extractRelevantSegments(input);
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0].segmentID, u"/docs/a.md-13-14");
    EXPECT_EQ(result[0].text(), u"text 13\ntext 14");
    // The passage carries the score of its best hit, not the cluster total of 1.8.
    EXPECT_NEAR(result[0].absoluteScore, 0.7f, 1e-6);
    EXPECT_TRUE(result[0].isPartOfSegment);
    EXPECT_EQ(result[0].id, input[3].id);
    EXPECT_EQ(result[1].segmentID, u"/docs/a.md-3-6");
    EXPECT_EQ(result[1].text(), u"text 3\ntext 4\ntext 5\ntext 6");
    EXPECT_NEAR(result[1].absoluteScore, 0.6f, 1e-6);
    // A merged passage takes the id of its opening chunk, here position 3, even though position 6
    // scored higher.
    EXPECT_EQ(result[1].id, input[0].id);
    // Position 5 is the one place missing inside 3-6, so it is the sole fetch; 13-14 has no gap
    // and asks for nothing.
    EXPECT_EQ(manager->ranges, (QList<std::pair<qint64, qint64>> { { 5, 5 } }));
}

TEST(RelevantSegmentExtractor, FewHitsOrManySourcesComeBackDirectly)
{
    // A null manager is enough here, as returning hits directly needs no lookup.
    RelevantSegmentExtractor extractor(nullptr);
    struct Case
    {
        const char* name;
        DocumentList input;
        QStringList filter;
        QStringList expectedIds;
    };
    const QString a = QStringLiteral("/a.md");
    // In the first row positions 1 to 4 are neighbours, but just three score above zero, so they
    // come back by falling score without being merged. A path filter keeps the zero-scored hit, in
    // last place. In the third row four hits are positive, but each source has one, so there is
    // nothing to join.
    const Case cases[] = {
        { "three positives, zero dropped",
            { scored(a, 1, 0.2f), scored(a, 2, 0.0f), scored(a, 3, 0.9f), scored(a, 4, 0.5f) }, {},
            { QStringLiteral("/a.md#3"), QStringLiteral("/a.md#4"), QStringLiteral("/a.md#1") } },
        { "zero kept with a path filter", { scored(a, 1, 0.2f), scored(a, 2, 0.0f), scored(a, 3, 0.9f) }, { a },
            { QStringLiteral("/a.md#3"), QStringLiteral("/a.md#1"), QStringLiteral("/a.md#2") } },
        { "four positives in four sources",
            { scored(QStringLiteral("/1"), 0, 0.4f), scored(QStringLiteral("/2"), 0, 0.8f),
                scored(QStringLiteral("/3"), 0, 0.6f), scored(QStringLiteral("/4"), 0, 0.7f) },
            {}, { QStringLiteral("/2#0"), QStringLiteral("/4#0"), QStringLiteral("/3#0"), QStringLiteral("/1#0") } },
        { "empty", {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::ids(extractor.extractRelevantSegments(c.input, 0.6f, c.filter)), c.expectedIds);
    }
}

// Hits too spread to build passages from come back as they are, yet as the passages' road would
// have them: one copy of an id (the later one, in the earlier one's place), equal scores in source
// and position order whatever order they came in.
TEST(RelevantSegmentExtractor, SpreadHitsComeBackOnceEachInSourceOrderAmongEqualScores)
{
    RelevantSegmentExtractor extractor(nullptr);
    const QString a = QStringLiteral("/a.md");
    // /a.md#1 comes twice, with 0.2 and then 0.7. The later copy wins and so leads the answer,
    // while the three hits at 0.5 fall into source order a, b, c.
    const DocumentList input = { scored(QStringLiteral("/b.md"), 0, 0.5f), scored(a, 1, 0.2f),
        scored(QStringLiteral("/c.md"), 2, 0.5f), scored(a, 0, 0.5f), scored(QStringLiteral("/d.md"), 0, 0.0f),
        scored(QStringLiteral("/e.md"), 0, 0.1f), scored(a, 1, 0.7f, QStringLiteral("later copy")) };
    const QStringList best = { QStringLiteral("/a.md#1"), QStringLiteral("/a.md#0"), QStringLiteral("/b.md#0"),
        QStringLiteral("/c.md#2"), QStringLiteral("/e.md#0") };
    struct Case
    {
        const char* name;
        QStringList filter;
        QStringList expectedIds;
    };
    const Case cases[] = {
        { "unscored dropped", {}, best },
        { "unscored kept last with a path filter", { a }, best + QStringList { QStringLiteral("/d.md#0") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentList result = extractor.extractRelevantSegments(input, 0.6f, c.filter);
        EXPECT_EQ(test::ids(result), c.expectedIds);
        ASSERT_FALSE(result.isEmpty());
        EXPECT_EQ(result[0].text(), u"later copy");
        EXPECT_FLOAT_EQ(result[0].absoluteScore, 0.7f);
        // Positions 0 and 1 of /a.md are neighbours, yet they stay separate: five positive hits
        // over four sources count as spread.
        EXPECT_FALSE(result[0].isPartOfSegment);
    }
}

TEST(RelevantSegmentExtractor, FarApartHitsAndSingleChunksStillComeBack)
{
    const QString far = QStringLiteral("/far.md");
    const QString near = QStringLiteral("/near.md");
    const QString single = QStringLiteral("/single.md");
    RelevantSegmentExtractor extractor(nullptr);
    // Four positive hits in two sources are enough to build passages. Positions 0 and 10 are too
    // far apart and return one by one, while 1 and 2 of /near.md merge under the id of position 1.
    // The lone chunk of /single.md returns despite its zero score, unlike when hits come back
    // directly.
    const DocumentList result = extractor.extractRelevantSegments({ scored(far, 0, 0.9f), scored(far, 10, 0.8f),
        scored(near, 1, 0.5f), scored(near, 2, 0.5f), scored(single, 4, 0.0f) });
    // Sorted because this test checks which chunks return, not their order.
    QStringList got = test::ids(result);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got,
        (QStringList { QStringLiteral("/far.md#0"), QStringLiteral("/far.md#10"), QStringLiteral("/near.md#1"),
            QStringLiteral("/single.md#4") }));
}

TEST(RelevantSegmentExtractor, ChunksSharingAPositionAreNotCollapsed)
{
    const QString a = QStringLiteral("/a.md");
    auto withId = [&](const char* id, float score, const char* text) {
        Document d = scored(a, 0, score, QString::fromUtf8(text));
        // The id from scored() is built from source and position, so without this line all the
        // chunks would share one id and count as copies.
        d.id = QString::fromUtf8(id);
        return d;
    };
    RelevantSegmentExtractor extractor(nullptr);
    const DocumentList result
        = extractor.extractRelevantSegments({ withId("x", 0.5f, "first"), withId("y", 0.6f, "second"),
            withId("z", 0.7f, "third"), withId("w", 0.4f, "fourth"), withId("x", 0.5f, "first again") });
    ASSERT_EQ(result.size(), 1);
    // The second "x" replaces the first in its place. Chunks at one position keep the order they
    // were given in; their scores do not reorder them.
    EXPECT_EQ(result[0].text(), u"first again\nsecond\nthird\nfourth");
}

TEST(RelevantSegmentExtractor, OutputDoesNotDependOnInputOrder)
{
    DocumentList input;
    for (const char* source : { "/a.md", "/b.md", "/c.md" }) {
        for (qint64 p : { 1, 2, 4, 9, 10 }) {
            // The score depends on the position alone, for instance 0.35 at 1 and 0.4 at 2, so the
            // three sources tie throughout. Any reliance on arrival order would then show in the
            // output.
            input.append(scored(QString::fromUtf8(source), p, 0.3f + 0.05f * float(p % 3)));
        }
    }
    // The store knows /a.md only, so the gap at position 3 can be filled there but not in the
    // other two sources.
    RelevantSegmentExtractor extractor(storeWithPositions(QStringLiteral("/a.md"), 0, 12), 60);
    const DocumentList expected = extractor.extractRelevantSegments(input);
    // A fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(input.begin(), input.end(), random);
        EXPECT_EQ(extractor.extractRelevantSegments(input), expected);
    }
}

TEST(RelevantSegmentExtractor, BudgetChargesEveryChunkOfEverySegment)
{
    const QString a = QStringLiteral("/a.md");
    const QString b = QStringLiteral("/b.md");
    const QString longText(400, u'x'); // 100 tokens
    const QString shortText(40, u'y'); // 10 tokens
    const DocumentList input = { scored(a, 0, 0.9f, longText), scored(a, 1, 0.9f, shortText),
        scored(a, 2, 0.9f, shortText), scored(b, 0, 0.5f, shortText), scored(b, 1, 0.5f, shortText) };
    struct Case
    {
        qint64 budget;
        QStringList texts;
    };
    // The /a.md passage costs 100 + 10 + 10 = 120 tokens and the /b.md one 20. A budget of 0 means
    // no limit. With 115 the first passage loses its last chunk, and the 5 tokens left cannot hold
    // one from /b.md. With 99 the first chunk does not fit and the answer is empty, although /b.md
    // alone would have fitted.
    const Case cases[] = {
        { 0, { longText + u'\n' + shortText + u'\n' + shortText, shortText + u'\n' + shortText } },
        { 115, { longText + u'\n' + shortText } },
        { 120, { longText + u'\n' + shortText + u'\n' + shortText } },
        { 140, { longText + u'\n' + shortText + u'\n' + shortText, shortText + u'\n' + shortText } },
        { 99, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.budget);
        RelevantSegmentExtractor extractor(nullptr, c.budget);
        QStringList texts;
        for (const Document& d : extractor.extractRelevantSegments(input)) {
            texts.append(d.text());
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(RelevantSegmentExtractor, ThresholdFactorFollowsTheBudget)
{
    // Clusters 0–1 (total 3.0) and 10–11 (total 0.9): 0.9 passes 3.0 × 0.1 but not 3.0 × 0.45.
    const QString a = QStringLiteral("/a.md");
    const DocumentList input = { scored(a, 0, 1.0f), scored(a, 1, 1.0f), scored(a, 10, 0.3f), scored(a, 11, 0.3f) };
    // The neighbouring budgets fix the switch: up to 3000 the bar is 1.35, which 0.9 misses; from
    // 3001 it is 0.3, which 0.9 clears.
    EXPECT_EQ(RelevantSegmentExtractor(nullptr, 3000).extractRelevantSegments(input).size(), 1);
    EXPECT_EQ(RelevantSegmentExtractor(nullptr, 3001).extractRelevantSegments(input).size(), 2);
}
