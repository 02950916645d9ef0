/*
 * Sends completions through the provider factory to a scripted HTTP server, then checks both what
 * went over the wire and what the caller got back. The fixture saves a key, builds the factory
 * over the same stores and wraps it in the completer, so a request passes through key lookup and
 * redaction before it reaches the server. The first test puts the agentic search on top of that
 * path, and the next two look at redaction and at failures before sending. The reranker test needs
 * neither server nor fixture and checks the score range that the search test relies on.
 */
#include "ai/factory/ProviderChatCompleter.h"
#include "ai/factory/AIProviderFactory.h"
#include "index/fulltext/AgenticBM25SearchService.h"
#include "platform/InMemorySecretStore.h"

#include "FakeWordTagger.h"
#include "HttpChatCompleter.h"
#include "IndexTestSupport.h"
#include "ai/ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

/// The program's completer over a factory whose OpenAI service is the scripted server, with a
/// saved OpenAI key and the redactor double (it replaces "Alice" and "Bob").
class ProviderCompleterTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    // The key is saved first, through the same stores the factory is then given. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override
    {
        ProviderMetaManager manager(ProviderMetaManager::defaultKey, &secrets, store.get());
        ASSERT_TRUE(awaitResult(
            manager.saveSelection(ProviderMeta { QString(), QStringLiteral("sk-openai") }, QStringLiteral("OpenAI"))));
        // The address given for OpenAI replaces the service's own, so the chat requests land on
        // the scripted server.
        factory = std::make_shared<AIProviderFactory>(ProviderFactoryServices { environment, { &secrets, store.get() },
            { { AIProviderEnum::openAI, server.url(QStringLiteral("/v1/chat/completions")) } } });
        completer = std::make_shared<ProviderChatCompleter>(factory);
    }

    // Returns all matching requests since the test began, so a test that sends several times must
    // compare against an earlier count.
    std::vector<RecordedRequest> chatRequests() const
    {
        return server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    }

    // The factory holds a raw pointer to this store. Members are destroyed in reverse order, so
    // declaring it first keeps it alive until the completer and factory are gone.
    InMemorySecretStore secrets;
    std::shared_ptr<AIProviderFactory> factory;
    std::shared_ptr<ProviderChatCompleter> completer;
    const ModelPreference openAI { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
};

TEST_F(ProviderCompleterTest, TheAgenticSearchRunsThroughTheRealCompleterWithRedactionOn)
{
    QTemporaryDir folder;
    {
        // The inner scope destroys this BM25 before the search starts, so the service works from
        // what was written to the folder and not from a shared object.
        BM25 bm25;
        ASSERT_TRUE(bm25.initialize(folder.path()).ok());
        DocumentList documents;
        for (int i = 0; i < 10; ++i) {
            // The names sit in the chunk contexts as well as in the query and the description, so
            // redaction is tested on text from the index too.
            documents.append(
                chunk(QStringLiteral("orchard%1").arg(i), QStringLiteral("apple orchard harvest notes, row %1").arg(i),
                    QStringLiteral("/brain/orchard.md"), i, QStringLiteral("[orchard.md] > Harvest with Alice")));
            documents.append(chunk(QStringLiteral("tax%1").arg(i), QStringLiteral("tax return form %1").arg(i),
                QStringLiteral("/brain/taxes.md"), i, QStringLiteral("[taxes.md] > Bob's returns")));
        }
        ASSERT_TRUE(bm25.insertDocuments(documents).ok());
    }
    // Domain terms, then the context filter's choice.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(HttpChatCompleter::replyBody(QStringLiteral("[\"apple\", \"orchard\"]"))));
    // Replies for one route are served in the order they were added, so this one answers the
    // second request.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(HttpChatCompleter::replyBody(QStringLiteral("[1, 2, 3, 4, 5, 6, 7, 8]"))));

    AgenticBM25SearchService service(
        completer, std::make_shared<ScoreBasedReranker>(), std::make_shared<FakeWordTagger>());
    AgenticSearchRequest request;
    request.query = QStringLiteral("apple harvest Alice planned");
    request.queryType = QueryType::comparative;
    request.brainPath = folder.path();
    request.brainName = QStringLiteral("Farm");
    request.brainDescription = QStringLiteral("Notes Bob keeps about the farm");
    request.maxResults = 4;
    request.modelPreference = openAI;
    const DocumentList result = QCoro::waitFor(service.search(request));

    const std::vector<RecordedRequest> sent = chatRequests();
    // Fatal on purpose, since the checks below index sent[0] and sent[1].
    ASSERT_EQ(sent.size(), 2u);
    for (const RecordedRequest& r : sent) {
        EXPECT_EQ(r.header("Authorization"), "Bearer sk-openai");
        // The search covers the raw body, so a name left in any message of the request fails the
        // test, not just one in the prompt.
        EXPECT_FALSE(r.body.contains("Alice")) << r.body.toStdString();
        EXPECT_FALSE(r.body.contains("Bob")) << r.body.toStdString();
    }
    EXPECT_TRUE(HttpChatCompleter::promptOf(sent[0].body).contains(u"USER QUERY: apple harvest PERSON_1 planned"));
    EXPECT_TRUE(HttpChatCompleter::promptOf(sent[0].body).contains(u"PERSON_2"));
    EXPECT_TRUE(HttpChatCompleter::promptOf(sent[1].body).contains(u"Document Contexts"));

    ASSERT_FALSE(result.isEmpty());
    EXPECT_LE(result.size(), 4);
    for (const Document& d : result) {
        // The tax rows contain none of the query's words, so only the orchard source may appear.
        EXPECT_EQ(d.source(), QStringLiteral("/brain/orchard.md"));
        // 0.2 and 0.8 are the ends of the range the reranker maps scores into.
        EXPECT_GE(d.relevanceScore, 0.2f);
        EXPECT_LE(d.relevanceScore, 0.8f);
    }
}

// Redaction needs the policy to be on and the caller not to skip it; the third case shows that
// skipping wins over an enabled policy.
TEST_F(ProviderCompleterTest, RedactionFollowsThePolicyAndRepliesComeBackWithTheRealValues)
{
    struct Case
    {
        const char* name;
        bool policyOn;
        bool skip;
        const char* serverSees;
    };
    const Case cases[] = {
        { "policy on", true, false, "ask PERSON_1" },
        { "policy off", false, false, "ask Alice" },
        { "skipped by the caller", true, true, "ask Alice" },
    };
    // This single reply serves all three cases. It carries a placeholder each time, which shows
    // when the completer puts the real name back.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::json(HttpChatCompleter::replyBody(QStringLiteral("PERSON_1 agrees"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The policy changes while the same completer stays in use, so it has to be consulted for
        // each request and not captured at construction.
        redactor.policy.enabled = c.policyOn;
        // The server's record grows across the cases, so each one checks for exactly one request
        // more than before.
        const qsizetype before = qsizetype(chatRequests().size());
        CompletionRequest request;
        request.model = openAI;
        request.systemPrompt = QStringLiteral("Judge.");
        request.temperature = 0.1;
        request.prompt = QStringLiteral("ask Alice");
        request.redactionBrainId = QStringLiteral("Farm");
        request.skipRedaction = c.skip;
        const QString reply = awaitResult(completer->complete(request, CancelToken()));
        const std::vector<RecordedRequest> sent = chatRequests();
        ASSERT_EQ(qsizetype(sent.size()), before + 1);
        EXPECT_EQ(HttpChatCompleter::promptOf(sent.back().body), QString::fromUtf8(c.serverSees));
        // A placeholder is restored only if this request was redacted. Otherwise "PERSON_1 agrees"
        // is passed through unchanged, as the server sent it.
        EXPECT_EQ(reply, c.policyOn && !c.skip ? QStringLiteral("Alice agrees") : QStringLiteral("PERSON_1 agrees"));
    }
}

// Both failures, an empty model choice and a token cancelled beforehand, must happen before
// anything is sent; the final check on the server covers the two together.
TEST_F(ProviderCompleterTest, AModelThatCannotBeMadeFailsTheStepAndSendsNothing)
{
    CompletionRequest request;
    request.model = ModelPreference { QString(), QString() };
    request.prompt = QStringLiteral("anything");
    const auto outcome = async_test::waitForOutcome(completer->complete(request, CancelToken()));
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.appError().code(), int(ProviderFactoryError::noModelChosen));

    CancelToken cancelled;
    cancelled.cancel();
    // A valid model is set so that the cancelled token is the only reason left for the second
    // failure.
    request.model = openAI;
    EXPECT_TRUE(async_test::waitForOutcome(completer->complete(request, cancelled)).failed());
    EXPECT_TRUE(chatRequests().empty());
}

// Full-text scores are negative here and a larger magnitude is better, so -3 ranks above -1.
// Results are spread from 0.8 for the best down to 0.2 for the weakest.
TEST(ScoreBasedReranker, MapsFullTextScoresIntoTheRankingRange)
{
    auto scoredList = [](std::initializer_list<float> scores) {
        DocumentList list;
        int i = 0;
        for (float s : scores) {
            // The id is the input index, so the expected order shows where each chunk stood before
            // ranking.
            Document d = chunk(QString::number(i++), {}, QStringLiteral("/s"));
            d.relevanceScore = s;
            list.append(d);
        }
        return list;
    };
    struct Case
    {
        const char* name;
        DocumentList chunks;
        int topK;
        std::vector<const char*> order;
        QList<float> scores;
    };
    // For -3, -1, -2 the magnitude 2 lies halfway between 1 and 3 and maps to 0.5. Equal scores
    // leave no spread to scale by, so each gets 0.5 and input order stays. With a topK of 2 the
    // list is cut in input order first: -9 is dropped although its magnitude is largest, and -2
    // and -1 take the two ends of the range.
    const Case cases[] = {
        { "magnitudes", scoredList({ -3, -1, -2 }), 8, { "0", "2", "1" }, { 0.8f, 0.5f, 0.2f } },
        { "all equal", scoredList({ -1, -1, -1 }), 8, { "0", "1", "2" }, { 0.5f, 0.5f, 0.5f } },
        { "cut before mapping", scoredList({ -1, -2, -9 }), 2, { "1", "0" }, { 0.8f, 0.2f } },
        { "empty", {}, 8, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RerankRequest request;
        request.chunks = c.chunks;
        request.topK = c.topK;
        const DocumentList ranked = QCoro::waitFor(ScoreBasedReranker().rerank(request));
        QStringList order;
        for (const char* id : c.order) {
            order << QString::fromUtf8(id);
        }
        EXPECT_EQ(ids(ranked), order);
        // Fatal, because the loop below uses the same index for both lists.
        ASSERT_EQ(ranked.size(), c.scores.size());
        for (qsizetype i = 0; i < ranked.size(); ++i) {
            EXPECT_FLOAT_EQ(ranked[i].relevanceScore, c.scores[i]);
            // The mapped value replaces both scores, so the raw full-text score is no longer
            // available in the ranked list.
            EXPECT_FLOAT_EQ(ranked[i].absoluteScore, c.scores[i]);
        }
    }
}
