/*
 * Exercises the agentic full-text search at two levels: its static decision rules are called with
 * plain numbers, and whole searches run over a small store written to a temporary folder. Model
 * replies and rerank results are queued beforehand and used up in call order, so a script must
 * follow the stages of a search: query expansion, then the context filter, then reranking, then a
 * possible second pass. The doubles and the scripted server also record what they were asked.
 * Counting those requests is how a test tells which stages ran and which were skipped.
 */
#include "index/fulltext/AgenticBM25SearchService.h"
#include "foundation/UsageLog.h"

#include "FakeChatCompleter.h"
#include "FakeWordTagger.h"
#include "HttpChatCompleter.h"
#include "IndexTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>

using namespace corvane;
using test::chunk;
using test::FakeChatCompleter;

namespace index_agentic_bm25_search_service_test {

// The fixture's requests carry this preference, under which the context filter runs; the
// local-model test replaces it to have the filter skipped.
const ModelPreference agenticModel { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };

/// Answers each call from a queue of steps. A step scores chunks in candidate order, or picks
/// the next chunk of a named source for each score, or fails.
class ScriptedReranker : public ChunkReranker
{
public:
    // Scored chunks are added before picked ones, and a step with neither gives an empty ranking,
    // which is a result and not a failure.
    struct Step
    {
        // Matched to the candidates by index, stopping at the shorter list: three scores for ten
        // candidates return the first three chunks.
        QList<float> scores;
        bool fails = false;
        // Returned in the order written, not sorted by score, so a script can put a chunk at 0.1
        // ahead of one at 0.5.
        QList<std::pair<QString, float>> picks;
    };
    std::deque<Step> steps;
    QList<RerankRequest> requests;

    QCoro::Task<DocumentList> rerank(RerankRequest request) override
    {
        requests.append(request);
        // The step is copied because pop_front destroys the queue's own element. With the queue
        // used up, a default step answers with an empty ranking.
        const Step step = steps.empty() ? Step {} : steps.front();
        if (!steps.empty()) {
            steps.pop_front();
        }
        if (step.fails) {
            // Thrown inside a coroutine, this reaches the service when it awaits the task, as a
            // real reranker's error would.
            throw AppException(AppError(QStringLiteral("rerank"), 1, QStringLiteral("scripted failure")));
        }
        DocumentList ranked;
        for (qsizetype i = 0; i < step.scores.size() && i < request.chunks.size(); ++i) {
            ranked.append(request.chunks[i]);
            ranked.back().relevanceScore = step.scores[i];
        }
        // Ids already picked in this step, so that two picks of cider.md give two different
        // chunks. A pick whose source has no unused candidate left adds nothing.
        QSet<QString> used;
        for (const auto& [source, score] : step.picks) {
            for (const Document& d : std::as_const(request.chunks)) {
                if (d.source() == source && !used.contains(d.id)) {
                    used.insert(d.id);
                    ranked.append(d);
                    ranked.back().relevanceScore = score;
                    break;
                }
            }
        }
        co_return ranked;
    }
};

} // namespace index_agentic_bm25_search_service_test

using namespace index_agentic_bm25_search_service_test;

class AgenticSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Local to the set-up: a search reaches these rows only through the folder path in its
        // request.
        BM25 store;
        ASSERT_TRUE(store.initialize(folder.path()).ok());
        DocumentList documents;
        // Gives thirty chunks, ten per source. Orchard texts hold both words of "apple harvest",
        // cider texts hold only "apple", and tax texts hold neither, so a tax chunk in a result
        // means that unrelated text got through.
        for (int i = 0; i < 10; ++i) {
            documents.append(chunk(QStringLiteral("orchard%1").arg(i),
                QStringLiteral("apple orchard harvest notes, row %1 of the orchard").arg(i),
                QStringLiteral("/brain/orchard.md"), i, QStringLiteral("[orchard.md] > Harvest")));
            documents.append(
                chunk(QStringLiteral("cider%1").arg(i), QStringLiteral("pressing apple cider in batch %1").arg(i),
                    QStringLiteral("/brain/cider.md"), i, QStringLiteral("[cider.md] > Pressing")));
            documents.append(chunk(QStringLiteral("tax%1").arg(i), QStringLiteral("tax return form %1").arg(i),
                QStringLiteral("/brain/taxes.md"), i));
        }
        ASSERT_TRUE(store.insertDocuments(documents).ok());
    }

    AgenticSearchRequest request(QueryType type, int maxResults)
    {
        AgenticSearchRequest r;
        r.query = QStringLiteral("apple harvest");
        r.queryType = type;
        r.brainPath = folder.path();
        r.brainName = QStringLiteral("Farm");
        r.brainDescription = QStringLiteral("Notes about the farm");
        r.maxResults = maxResults;
        r.modelPreference = agenticModel;
        return r;
    }

    std::shared_ptr<test::FakeWordTagger> tagger = std::make_shared<test::FakeWordTagger>();
    QTemporaryDir folder;
};

TEST(AgenticSearchRules, RerankDecision)
{
    struct Case
    {
        SearchMode mode;
        qsizetype count;
        bool rerank;
    };
    // The pairs straddle a threshold: precision reranks from 4 chunks and balanced from 7, while
    // the other two modes already do so for a single chunk.
    const Case cases[] = {
        { SearchMode::precision, 3, false },
        { SearchMode::precision, 4, true },
        { SearchMode::balanced, 6, false },
        { SearchMode::balanced, 7, true },
        { SearchMode::summarization, 1, true },
        { SearchMode::interpretive, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(searchModeName(c.mode).toStdString() + " " + std::to_string(c.count));
        EXPECT_EQ(AgenticBM25SearchService::shouldRerank(c.mode, c.count), c.rerank);
    }
}

TEST(AgenticSearchRules, RefetchArithmetic)
{
    EXPECT_FALSE(AgenticBM25SearchService::shouldRefetch(9, 4, 5)); // 4 is not below 9 / 2
    EXPECT_TRUE(AgenticBM25SearchService::shouldRefetch(9, 3, 5));
    EXPECT_TRUE(AgenticBM25SearchService::shouldRefetch(40, 6, 5)); // 6 < 5 + 2
    // Both limits must be undercut for a re-fetch: 7 is below 40 / 2 but not below 5 + 2, just as
    // 4 in the first case is below 7 but not below 9 / 2, which rounds down to 4.
    EXPECT_FALSE(AgenticBM25SearchService::shouldRefetch(40, 7, 5));
    EXPECT_FALSE(AgenticBM25SearchService::shouldRefetch(9, 9, 5)); // no filtering, no re-fetch
}

TEST(AgenticSearchRules, QualityAssessment)
{
    auto doc = [](const char* source, float score) {
        Document d = chunk(QString::fromUtf8(source), {}, QString::fromUtf8(source));
        d.relevanceScore = score;
        return d;
    };
    // The top score is that of the first chunk, 0.2, not the highest, 0.5, so the order of this
    // list matters. Source /a is low twice but listed once, and /c is reported although only the
    // candidates hold it.
    const DocumentList reranked = { doc("/a", 0.2f), doc("/b", 0.5f), doc("/a", -1.0f) };
    const DocumentList candidates = reranked + DocumentList { doc("/c", 0.0f) };
    const auto assessment = AgenticBM25SearchService::assessQuality(reranked, candidates, 0.3f);
    EXPECT_FALSE(assessment.isAcceptable);
    EXPECT_FLOAT_EQ(assessment.topScore, 0.2f);
    EXPECT_EQ(assessment.lowScoringSources, (QStringList { QStringLiteral("/a"), QStringLiteral("/c") }));
    // A top score equal to the threshold is enough; an empty ranking, checked next, is not.
    EXPECT_TRUE(AgenticBM25SearchService::assessQuality({ doc("/a", 0.3f) }, candidates, 0.3f).isAcceptable);
    EXPECT_FALSE(AgenticBM25SearchService::assessQuality({}, candidates, 0.3f).isAcceptable);
}

TEST_F(AgenticSearchTest, RunsAgainstTheScriptedServer)
{
    test::ScriptedServer server;
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(test::HttpChatCompleter::replyBody(QStringLiteral("[\"apple\", \"orchard\"]"))));
    // Second reply on the same route, for the context filter. Its numbers count from 1 and choose
    // ten of the twelve contexts offered, which is why the reranker is handed ten chunks.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(
            test::HttpChatCompleter::replyBody(QStringLiteral("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]"))));
    auto reranker = std::make_shared<ScriptedReranker>();
    // A leading score of 0.9 leads to no second pass, so one step is enough and a single rerank
    // request is expected.
    reranker->steps.push_back({ { 0.9f, 0.8f, 0.7f }, false, {} });
    AgenticBM25SearchService service(std::make_shared<test::HttpChatCompleter>(server.baseUrl()), reranker, tagger);

    const DocumentList result = QCoro::waitFor(service.search(request(QueryType::comparative, 3)));
    ASSERT_EQ(result.size(), 3);
    EXPECT_FLOAT_EQ(result[0].relevanceScore, 0.9f);
    for (const Document& d : result) {
        EXPECT_NE(d.source(), u"/brain/taxes.md");
    }

    const auto requests = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(test::HttpChatCompleter::promptOf(requests[0].body)
                    .contains(u"USER QUERY: apple harvest\nDOCUMENT DOMAIN: Notes about the farm"));
    EXPECT_TRUE(test::HttpChatCompleter::promptOf(requests[1].body).contains(u"Document Contexts (numbered 1 to 12)"));
    ASSERT_EQ(reranker->requests.size(), 1);
    EXPECT_EQ(reranker->requests[0].topK, 3);
    EXPECT_EQ(reranker->requests[0].chunks.size(), 10); // the filter's choice
}

TEST_F(AgenticSearchTest, LocalModelsSkipTheFilterAndExpansionCanBeOff)
{
    auto completer = std::make_shared<FakeChatCompleter>();
    completer->script({ FakeChatCompleter::text(QStringLiteral("[\"apple\"]")) });
    AgenticBM25SearchService service(completer, std::make_shared<ScriptedReranker>(), tagger);
    AgenticSearchRequest r = request(QueryType::factual, 2);
    r.modelPreference = ModelPreference { QStringLiteral("Offline AI"), QStringLiteral("llama3") };
    // Keeps the reranker, which has no steps here, out of the search; the two results come from
    // the full-text ranking.
    r.config.enableReranking = false;
    EXPECT_EQ(QCoro::waitFor(service.search(r)).size(), 2);
    ASSERT_EQ(completer->requests.size(), 1); // the expansion only
    EXPECT_FALSE(completer->requests[0].skipRedaction);
    // Redaction is tied to the brain by its name, not by its folder path.
    EXPECT_EQ(completer->requests[0].redactionBrainId, QStringLiteral("Farm"));

    r.config.enableQueryExpansion = false;
    EXPECT_EQ(QCoro::waitFor(service.search(r)).size(), 2);
    // Still the one request of the first search: with expansion off and a local model, the second
    // search asks the model nothing.
    EXPECT_EQ(completer->requests.size(), 1);

    r.maxResults = 0;
    EXPECT_TRUE(QCoro::waitFor(service.search(r)).isEmpty());
}

TEST_F(AgenticSearchTest, QualityRetryKeepsTheBetterResult)
{
    const QString orchard = QStringLiteral("/brain/orchard.md");
    const QString cider = QStringLiteral("/brain/cider.md");
    struct Case
    {
        const char* name;
        ScriptedReranker::Step retry;
        float expectedTop;
        QStringList expectedEvents;
    };
    const QString retried = QStringLiteral("BM25.QualityRetry");
    const QString improved = QStringLiteral("BM25.QualityRetry.Improved");
    // The score to beat is the first result's leading 0.1. A retry at 0.8 replaces it and logs the
    // improvement, one that only ties at 0.1 logs none, and an empty retry leaves the first result
    // in place.
    const Case cases[] = {
        { "improved", { {}, false, { { cider, 0.8f }, { cider, 0.7f } } }, 0.8f, { retried, improved } },
        { "equal", { {}, false, { { cider, 0.1f }, { cider, 0.05f } } }, 0.1f, { retried } },
        { "empty", {}, 0.1f, { retried } },
    };
    QStringList events;
    // The service is handed no log, so its events are caught through the installed one. Only their
    // names are kept, in order.
    installUsageLog(std::make_shared<const UsageLog>(
        [] { return true; }, [&events](const QString& name, const UsageProperties&) { events.append(name); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto completer = std::make_shared<FakeChatCompleter>();
        completer->script({ FakeChatCompleter::text(QStringLiteral("[\"apple\"]")) });
        auto reranker = std::make_shared<ScriptedReranker>();
        // The first result is poor (orchard 0.1) while cider reaches 0.5: only cider is searched again.
        reranker->steps.push_back({ {}, false, { { orchard, 0.1f }, { cider, 0.5f } } });
        reranker->steps.push_back(c.retry);
        AgenticBM25SearchService service(completer, reranker, tagger);
        AgenticSearchRequest r = request(QueryType::exploratory, 5);
        r.filterFiles = { orchard, cider };
        // A word that both orchard and cider texts hold, so that both sources are among the
        // candidates the first step picks from.
        r.query = QStringLiteral("apple");
        r.config.enableContextFilter = false;

        const DocumentList result = QCoro::waitFor(service.search(r));
        // One retry at most: the tied and empty retries are still poor, yet no third rerank
        // follows.
        ASSERT_EQ(reranker->requests.size(), 2);
        for (const Document& d : reranker->requests[1].chunks) {
            EXPECT_EQ(d.source(), cider);
        }
        ASSERT_FALSE(result.isEmpty());
        EXPECT_FLOAT_EQ(result.first().relevanceScore, c.expectedTop);
        EXPECT_EQ(completer->requests.size(), 2); // the retry asks for domain terms again
        EXPECT_EQ(events, c.expectedEvents);
    }
    installUsageLog(nullptr);
}

TEST_F(AgenticSearchTest, RerankerFailureKeepsTheCandidates)
{
    auto completer = std::make_shared<FakeChatCompleter>();
    completer->script({ FakeChatCompleter::text(QStringLiteral("[\"apple\"]")) });
    auto reranker = std::make_shared<ScriptedReranker>();
    // The reranker throws on its first call. The search must still return its candidates, cut to
    // the three asked for, and must not treat their unreranked scores as poor quality worth a
    // retry.
    reranker->steps.push_back({ {}, true, {} });
    reranker->steps.push_back({}); // an empty retry, should one run
    AgenticBM25SearchService service(completer, reranker, tagger);
    AgenticSearchRequest r = request(QueryType::exploratory, 3);
    r.config.enableContextFilter = false;
    const DocumentList result = QCoro::waitFor(service.search(r));
    EXPECT_EQ(result.size(), 3);
    EXPECT_EQ(reranker->requests.size(), 1);
    EXPECT_LT(result.first().relevanceScore, 0.0f); // full-text ranks, as the store gave them
}
