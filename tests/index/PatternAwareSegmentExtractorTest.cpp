/*
 * Checks how a model's reply is turned into a retrieval pattern, and how that pattern decides
 * which chunks come back and in what order. FakeChatCompleter takes the model's place: a test
 * queues outcomes with script(), and they are used up in call order, so the queue must match the
 * sequence of calls. It also records the requests, which lets the tests check both the content of
 * a prompt and whether a question was asked at all. QCoro::waitFor runs each coroutine to its end
 * before the next expectation.
 */
#include "index/segments/PatternAwareSegmentExtractor.h"

#include "FakeChatCompleter.h"
#include "IndexTestSupport.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

using namespace corvane;
using test::FakeChatCompleter;
using test::scored;
using Pattern = RetrievalPatternDetector::RetrievalPattern;

// A label counts wherever it stands in the reply, and MULTIPLE_SOURCES wins even when
// CONTINUOUS_CHUNKS comes before it. A reply with no upper-case label, including an empty one,
// falls back to singleChunk.
TEST(RetrievalPatternDetector, LabelsAreFoundCaseSensitivelyMultipleFirst)
{
    const std::pair<const char*, Pattern> cases[] = {
        { "MULTIPLE_SOURCES", Pattern::multipleSources },
        { "CONTINUOUS_CHUNKS", Pattern::continuousChunks },
        { "SINGLE_CHUNK", Pattern::singleChunk },
        { "CONTINUOUS_CHUNKS or MULTIPLE_SOURCES", Pattern::multipleSources },
        { "Pattern: CONTINUOUS_CHUNKS.", Pattern::continuousChunks },
        { "multiple_sources", Pattern::singleChunk },
        { "", Pattern::singleChunk },
        { "I think several documents", Pattern::singleChunk },
    };
    for (const auto& [answer, expected] : cases) {
        SCOPED_TRACE(answer);
        EXPECT_EQ(RetrievalPatternDetector::classify(QString::fromUtf8(answer)), expected);
    }
}

TEST(RetrievalPatternDetector, AsksOnceWithRedactionAndFallsBackOnFailure)
{
    auto completer = std::make_shared<FakeChatCompleter>();
    // The first detection gets the label and the second gets the failure, so swapping the two
    // calls below would break both expectations.
    completer->script({ FakeChatCompleter::text(QStringLiteral("CONTINUOUS_CHUNKS")), FakeChatCompleter::failure() });
    RetrievalPatternDetector detector(
        completer, ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") });
    const QString query = QStringLiteral("Summarise chapter 3 of Anna's thesis");

    EXPECT_EQ(QCoro::waitFor(detector.detectPatternWithLLM(
                  query, { scored(QStringLiteral("/a"), 0, 1) }, QStringLiteral("Thesis"), QStringLiteral("thread-7"))),
        Pattern::continuousChunks);
    ASSERT_EQ(completer->requests.size(), 1);
    // This refers into the completer's own list, which the next request may reallocate, so it is
    // read in full before detection runs again.
    const CompletionRequest& request = completer->requests.first();
    EXPECT_FALSE(request.skipRedaction);
    EXPECT_EQ(request.redactionBrainId, QStringLiteral("Thesis"));
    EXPECT_EQ(request.redactionContextId, QStringLiteral("thread-7"));
    EXPECT_EQ(request.temperature, 0.0);
    // The expected prompt is built from the query alone: the chunk handed to the detector must
    // leave no trace in it.
    EXPECT_EQ(request.prompt, RetrievalPatternDetector::buildPrompt(query));
    EXPECT_TRUE(request.prompt.contains(u"Query: \"Summarise chapter 3 of Anna's thesis\"\n\nSelect one of:"));

    // The scripted failure does not reach the caller as an error; it ends in the same pattern as
    // an unreadable reply.
    EXPECT_EQ(
        QCoro::waitFor(detector.detectPatternWithLLM(query, {}, std::nullopt, std::nullopt)), Pattern::singleChunk);
}

TEST(RetrievalPatternDetector, ARequestThatNeverAnswersIsCancelledAtItsBudget)
{
    auto completer = std::make_shared<FakeChatCompleter>();
    completer->script({ FakeChatCompleter::hang() });
    // The short budget lets the hanging request give up after 50 ms; without the third argument
    // the detector's default budget would apply.
    RetrievalPatternDetector detector(completer, {}, std::chrono::milliseconds(50));
    EXPECT_EQ(QCoro::waitFor(detector.detectPatternWithLLM(QStringLiteral("q"), {}, std::nullopt, std::nullopt)),
        Pattern::singleChunk);
    // The abandoned request winds down on the event loop once its token is cancelled.
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(30)));
    EXPECT_EQ(completer->cancelledRequests, 1);
}

// Up to three chunks scoring strictly above 0.5 are returned, best first. If none qualifies, the
// single best chunk is returned, and the earliest one wins a tie.
TEST(PatternAwareSegmentExtractor, SingleChunkStrategy)
{
    const QString a = QStringLiteral("/a");
    struct Case
    {
        const char* name;
        QList<float> scores;
        QList<qint64> expectedPositions;
    };
    // In the first case all four scores pass 0.5, but 0.55 at position 0 ranks fourth and is
    // dropped, leaving 0.9, 0.7 and 0.6 at positions 1, 3 and 2. In the second, 0.5 is not above
    // the limit, so the fallback picks position 0 over the equal score at position 2.
    const Case cases[] = {
        { "top three above 0.5", { 0.55f, 0.9f, 0.6f, 0.7f }, { 1, 3, 2 } },
        { "none above 0.5: first best", { 0.5f, 0.4f, 0.5f }, { 0 } },
        { "equal scores keep input order", { 0.8f, 0.8f }, { 0, 1 } },
        { "empty", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentList input;
        for (qsizetype i = 0; i < c.scores.size(); ++i) {
            // The index doubles as the position, so the expected positions can be read as indexes
            // into the scores.
            input.append(scored(a, i, c.scores[i]));
        }
        QList<qint64> positions;
        for (const Document& d : PatternAwareSegmentExtractor::processSingleChunkPattern(input)) {
            positions.append(d.position);
        }
        EXPECT_EQ(positions, c.expectedPositions);
    }
}

// Runs are ordered by position, not by score: 2–5 at 0.5 comes before 100–102 at 0.9. Positions 2
// and 5 form one run despite the gap, and the absent 3 and 4 are not added to the result.
TEST(PatternAwareSegmentExtractor, ContinuousRunsComeInReadingOrder)
{
    const QString a = QStringLiteral("a.md");
    auto extractorWith = [](std::shared_ptr<FakeChatCompleter> completer) {
        return PatternAwareSegmentExtractor(std::make_shared<DocumentManager>(), completer, {});
    };
    auto completer = std::make_shared<FakeChatCompleter>();
    completer->script({ FakeChatCompleter::text(QStringLiteral("CONTINUOUS_CHUNKS")) });
    auto extractor = extractorWith(completer);
    // Two runs of one document, 100–102 and 2–5: as text, "a.md-100-102" sorts first.
    const DocumentList input
        = { scored(a, 100, 0.9f), scored(a, 101, 0.9f), scored(a, 102, 0.9f), scored(a, 2, 0.5f), scored(a, 5, 0.5f) };
    const DocumentList result = QCoro::waitFor(
        extractor.processDocumentsWithPatternAwareness(QStringLiteral("q"), input, std::nullopt, std::nullopt));
    QList<qint64> positions;
    QStringList keys;
    for (const Document& d : result) {
        positions.append(d.position);
        // Keeping only the first sight of a key yields the segments in result order, one entry per
        // segment.
        if (!keys.contains(d.segmentID)) {
            keys.append(d.segmentID);
        }
    }
    EXPECT_EQ(positions, (QList<qint64> { 2, 5, 100, 101, 102 }));
    EXPECT_EQ(keys, (QStringList { QStringLiteral("a.md-2-5"), QStringLiteral("a.md-100-102") }));
}

TEST(PatternAwareSegmentExtractor, StrategyFollowsTheDetectedPattern)
{
    const QString a = QStringLiteral("/a.md");
    const DocumentList input
        = { scored(a, 3, 0.5f), scored(a, 4, 0.2f), scored(a, 6, 0.6f), scored(a, 13, 0.7f), scored(a, 14, 0.4f) };
    auto completer = std::make_shared<FakeChatCompleter>();
    completer->script(
        { FakeChatCompleter::text(QStringLiteral("MULTIPLE_SOURCES")), FakeChatCompleter::text(QStringLiteral("?")) });
    PatternAwareSegmentExtractor extractor(std::make_shared<DocumentManager>(), completer, {});
    RelevantSegmentExtractor base(std::make_shared<DocumentManager>());
    // The first reply selects the multiple-source path, which must equal what the base extractor
    // gives for the same input with 0.6.
    EXPECT_EQ(QCoro::waitFor(extractor.processDocumentsWithPatternAwareness(
                  QStringLiteral("q"), input, std::nullopt, std::nullopt)),
        base.extractRelevantSegments(input, 0.6f, {}));
    // The reply "?" holds no label, so the single-chunk rule applies: 0.7 at position 13, then 0.6
    // at position 6, while the 0.5 at position 3 is not above the limit.
    EXPECT_EQ(QCoro::waitFor(extractor.processDocumentsWithPatternAwareness(
                  QStringLiteral("q"), input, std::nullopt, std::nullopt)),
        PatternAwareSegmentExtractor::processSingleChunkPattern(input));
    EXPECT_TRUE(QCoro::waitFor(
        extractor.processDocumentsWithPatternAwareness(QStringLiteral("q"), {}, std::nullopt, std::nullopt))
                    .isEmpty());
    // Three calls but two requests: empty input returns an empty list without asking the model.
    EXPECT_EQ(completer->requests.size(), 2);
}
