/*
 * Tests the stages that order and trim search results: the gateway's ranking, the on-device
 * model's ranking and the plain refinement functions. ReRankServiceTest sends a list to a scripted
 * gateway and checks the outcome's path, which tells apart a ranking that was made, one that was
 * not asked for and one that failed. A failed ranking gives back the list's first chunks in their
 * own order, whereas a skipped one maps their scores into 0.2 to 0.8. The remaining tests call
 * their functions directly with small lists whose scores are chosen so that a wrong order shows.
 */
#include "RagTestSupport.h"
#include "ai/ProgramRedaction.h"

#include "rag/OnDeviceReranker.h"
#include "rag/ReRankService.h"
#include "rag/ResultRefinement.h"

#include "testing/RedactorPasses.h"

#include <QCoro/QCoroTimer>

namespace corvane::test {

using async_test::awaitResult;

namespace rag_ranking_test {

// The text follows from the id, so chunks with different ids have different texts. `absolute`
// stands for the retrieval's score and `relevance` for the reranker's; both can be set because the
// functions under test sort by one or the other.
Document scoredChunk(const QString& id, const QString& source, float absolute, float relevance = 0)
{
    Document d = chunkOf(id, QStringLiteral("text of ") + id, source, 0);
    d.absoluteScore = absolute;
    d.relevanceScore = relevance;
    return d;
}

// The two scores run in opposite directions: c0 has absolute 1.0 and relevance 0, c29 has 0.71 and
// 29. Sorting by the wrong one would turn the list round.
DocumentList chunks(int count)
{
    DocumentList list;
    for (int i = 0; i < count; ++i) {
        list.append(scoredChunk(QStringLiteral("c%1").arg(i), QStringLiteral("/s"), 1.0f - i * 0.01f, float(i)));
    }
    return list;
}

} // namespace rag_ranking_test

using namespace rag_ranking_test;

class ReRankServiceTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    static inline const QString path = QStringLiteral("/ai/rerank");

    ReRankService service(bool tovalo = false)
    {
        return ReRankService(ReRankService::Services { httpHandle, server.baseUrl(),
            []() -> QCoro::Task<QString> { co_return QStringLiteral("k-1"); }, redactorHandle,
            [this] { return setting; }, tovalo, std::chrono::seconds(5) });
    }

    // Runs the ranking to its end on the event loop. With the default topK of 10 a list needs more
    // than ten chunks before the gateway is asked.
    RerankOutcome rank(ReRankService& s, DocumentList list, ModelPreference chat, int topK = 10)
    {
        RerankQuery query;
        query.request.query = QStringLiteral("what does Alice sell");
        query.request.chunks = std::move(list);
        query.request.chatModelPref = std::move(chat);
        query.request.brainName = QStringLiteral("shop");
        query.request.topK = topK;
        return awaitResult(s.rerankWithOutcome(query));
    }

    // Empty stands for a user who never chose. The services read it through a captured `this`, so
    // the fixture must outlive them.
    std::optional<bool> setting;
    const ModelPreference maker { QStringLiteral("Corvane"), QStringLiteral("gpt-4o") };
    const ModelPreference openAI { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    const ModelPreference local { QStringLiteral("Offline AI"), QStringLiteral("llama3") };
};

TEST_F(ReRankServiceTest, TheGatewaySeesChunksOnlyWhenTheUsersSettingsAllowIt)
{
    struct Case
    {
        const char* name;
        ModelPreference chat;
        std::optional<bool> setting;
        bool tovalo;
        int chunkCount;
        bool requested;
    };
    // The maker's own service is asked even with the setting off, another provider needs it turned
    // on, and neither a local model nor the Tovalo edition asks although it's on. In the last row
    // ten chunks already fit the ten wanted.
    const Case cases[] = {
        { "maker's service", maker, std::nullopt, false, 30, true },
        { "maker's service, setting off", maker, false, false, 30, true },
        { "another provider, never set", openAI, std::nullopt, false, 30, false },
        { "another provider, turned on", openAI, true, false, 30, true },
        { "local chat model", local, true, false, 30, false },
        { "Tovalo edition", maker, true, true, 30, false },
        { "no more chunks than wanted", maker, true, false, 10, false },
    };
    server.on("POST", path, ScriptedResponse::json(R"({"data":[{"index":3,"relevance_score":0.9}]})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting = c.setting;
        ReRankService s = service(c.tovalo);
        // The server keeps the requests of earlier rows, so the row's own count is a difference.
        const std::size_t before = server.requestsTo("POST", path).size();
        const RerankOutcome outcome = rank(s, chunks(c.chunkCount), c.chat);
        EXPECT_EQ(server.requestsTo("POST", path).size() - before, c.requested ? 1u : 0u);
        EXPECT_EQ(outcome.path, c.requested ? RerankPath::reranked : RerankPath::skipped);
        // A skipped ranking still cuts the list to ten and maps its scores into the middle range;
        // the raw ones here start at 1.0, outside it.
        if (!c.requested) {
            EXPECT_EQ(outcome.documents.size(), std::min(c.chunkCount, 10));
            for (const Document& d : outcome.documents) {
                EXPECT_GE(d.relevanceScore, 0.2f);
                EXPECT_LE(d.relevanceScore, 0.8f);
            }
        }
    }
}

TEST_F(ReRankServiceTest, RequestCarriesRedactedTextsAndKeyAndTheReplyOrdersTheChunks)
{
    DocumentList list = chunks(12);
    list[5].content.page_content = QStringLiteral("Alice sells bread");
    server.on("POST", path,
        ScriptedResponse::json(
            R"({"data":[{"index":5,"relevance_score":0.91},{"index":0,"relevance_score":0.4}],"usage":{"total_tokens":12}})"));
    ReRankService s = service();
    const RerankOutcome outcome = rank(s, list, maker);
    ASSERT_EQ(outcome.path, RerankPath::reranked);
    // The reply names just two of the twelve, and chunks it leaves out are dropped rather than
    // appended.
    ASSERT_EQ(idsOf(outcome.documents), (QStringList { QStringLiteral("c5"), QStringLiteral("c0") }));
    EXPECT_FLOAT_EQ(outcome.documents[0].relevanceScore, 0.91f);
    EXPECT_EQ(outcome.documents[0].text(), QStringLiteral("Alice sells bread")) << "own text, not the placeholder";
    const RecordedRequest sent = server.requestsTo("POST", path).back();
    EXPECT_EQ(sent.header("authorization"), "Bearer k-1");
    EXPECT_EQ(sent.header("x-api-key"), "k-1");
    const nlohmann::json body = nlohmann::json::parse(sent.body.toStdString());
    EXPECT_EQ(body["top_k"], 10);
    // All twelve texts go out, although top_k asks for ten.
    EXPECT_EQ(body["documents"].size(), 12u);
    // Checked on the raw body, so the name would be noticed in a field the other checks don't read
    // as well.
    EXPECT_FALSE(sent.body.contains("Alice"));
    EXPECT_EQ(body["query"],
        "Query: what does PERSON_1 sell Instruction: Find documents that directly answer the query. Prioritize "
        "explicit answers over tangentially related information. Knowledge base: shop.");
}

// The query and the passages are redacted on the program's workers, while the window's thread answers its events:
// the detector reads every passage of the question.
TEST_F(ReRankServiceTest, TheQueryAndPassagesAreRedactedOnAWorkerWhileTheWindowAnswers)
{
    QTemporaryDir maps;
    ProgramRedaction program(maps.path(), 16);
    DocumentList list = chunks(12);
    list[5].content.page_content = QStringLiteral("Alice sells bread");
    server.on("POST", path, ScriptedResponse::json(R"({"data":[{"index":5,"relevance_score":0.9}]})"));
    // Built here rather than with service(), because it needs the program's own redactor in place
    // of the fixture's.
    ReRankService s(ReRankService::Services { httpHandle, server.baseUrl(),
        []() -> QCoro::Task<QString> { co_return QStringLiteral("k-1"); }, program.redactor, [this] { return setting; },
        false, std::chrono::seconds(5) });

    RedactorPasses passes;
    const RerankOutcome outcome = rank(s, list, maker);
    ASSERT_EQ(outcome.path, RerankPath::reranked);
    EXPECT_EQ(outcome.documents.front().text(), QStringLiteral("Alice sells bread"));
    // Keeps the two checks below from holding trivially with no passes at all.
    EXPECT_GT(passes.all(), 0);
    EXPECT_EQ(passes.onWindowThread(), 0) << "of " << passes.all() << " passes";
    EXPECT_EQ(passes.answeredMeanwhile(), passes.all());
    const nlohmann::json body = nlohmann::json::parse(server.requestsTo("POST", path).back().body.toStdString());
    // Passages are sent in list order, which is what lets index 5 in the reply point back to the
    // same chunk.
    EXPECT_EQ(body["documents"][5], "PERSON_1 sells bread");
    EXPECT_TRUE(QString::fromStdString(body["query"].get<std::string>()).startsWith(u"Query: what does PERSON_1 sell"))
        << body["query"];
}

// A ranking asked for a conversation redacts in the conversation's numbering: a person the
// conversation met second keeps its second placeholder instead of being numbered afresh.
TEST_F(ReRankServiceTest, ARankingForAConversationNumbersItsPeopleAsTheConversationDid)
{
    server.on("POST", path, ScriptedResponse::json(R"({"data":[{"index":0,"relevance_score":0.9}]})"));
    const QString conversation = QStringLiteral("thread-1");
    // Gives PERSON_1 of this conversation to Bob, so Alice becomes PERSON_2 in the query if the
    // ranking goes on with the same numbering.
    ASSERT_EQ(
        redactor.redact(QStringLiteral("Bob runs the stall"), QStringLiteral("shop"), conversation).anonymizedText,
        QStringLiteral("PERSON_1 runs the stall"));
    ReRankService s = service();
    RerankQuery query;
    query.request.query = QStringLiteral("what does Alice sell");
    query.request.chunks = chunks(12);
    query.request.chatModelPref = maker;
    query.request.brainName = QStringLiteral("shop");
    // Ties the ranking to the numbering begun above; the earlier tests leave it unset and get
    // PERSON_1 for the same question.
    query.request.redactionContextId = conversation;
    ASSERT_EQ(awaitResult(s.rerankWithOutcome(query)).path, RerankPath::reranked);
    const nlohmann::json body = nlohmann::json::parse(server.requestsTo("POST", path).back().body.toStdString());
    EXPECT_TRUE(QString::fromStdString(body["query"].get<std::string>()).startsWith(u"Query: what does PERSON_2 sell"))
        << body["query"];
}

// Only a brain is ranked for, so its name is given whatever it is: a brain called "default" too.
TEST(ReRankInstruction, NamesTheBrainWithoutADescription)
{
    const struct
    {
        std::optional<QString> name;
        // Matched against the end of the query, so a tail of `information.` also proves that no
        // knowledge base sentence follows.
        const char* tail;
    } cases[] = {
        { QStringLiteral("default"), "information. Knowledge base: default." },
        { QStringLiteral("Default"), "information. Knowledge base: Default." },
        { QString(), "information." },
        { std::nullopt, "information." },
    };
    for (const auto& c : cases) {
        const QString query = ReRankService::buildEnhancedQuery(
            QStringLiteral("q"), std::nullopt, c.name, AnalyzedQueryType::unknown, std::nullopt);
        EXPECT_TRUE(query.endsWith(QString::fromUtf8(c.tail))) << query.toStdString();
    }
}

// The program goes while the ranking waits for the gateway's key from the keychain: the ranking
// ends with the chunks in their own order and sends nothing, reading nothing of the service that went.
TEST_F(ReRankServiceTest, ARankingWhoseServiceGoesWhileItsKeyIsReadSendsNothing)
{
    server.on("POST", path, ScriptedResponse::json(R"({"data":[{"index":0,"relevance_score":0.9}]})"));
    auto doomed = std::make_unique<ReRankService>(ReRankService::Services { httpHandle, server.baseUrl(),
        []() -> QCoro::Task<QString> {
            // The pause suspends the reading of the key, which leaves time for the service to be
            // destroyed before the key arrives.
            auto answering = QCoro::sleepFor(std::chrono::milliseconds(50));
            co_await std::move(answering);
            co_return QStringLiteral("k-1");
        },
        redactorHandle, {}, false, std::chrono::seconds(5) });
    RerankQuery query;
    query.request.query = QStringLiteral("what does Alice sell");
    query.request.chunks = chunks(15);
    query.request.chatModelPref = maker;
    query.request.brainName = QStringLiteral("shop");
    query.request.topK = 10;
    async_test::Outcome<RerankOutcome> outcome;
    // A QCoro task starts at once and runs to its first suspension, so the ranking is already
    // waiting for the key when the service is reset on the next line.
    QCoro::Task<void> ranking = async_test::captureOutcome(doomed->rerankWithOutcome(query), &outcome);
    doomed.reset();

    ASSERT_TRUE(async_test::processEventsUntil([&] { return outcome.value.has_value() || outcome.failed(); }));
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->path, RerankPath::fellBack);
    EXPECT_EQ(outcome.value->documents, query.request.chunks.mid(0, 10));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ReRankServiceTest, UnusableRepliesFallBackToTheFirstChunksInTheirOwnOrder)
{
    // Each reply has a flaw of its own. For fifteen chunks the indexes run from 0 to 14, so 17 is
    // out of range; the first entry with index 2 is valid, yet the whole reply is given up instead
    // of using half of it.
    const struct
    {
        const char* name;
        ScriptedResponse reply;
    } cases[] = {
        { "status 500", ScriptedResponse::json("busy", 500) },
        { "index out of range",
            ScriptedResponse::json(
                R"({"data":[{"index":2,"relevance_score":0.9},{"index":17,"relevance_score":0.4}]})") },
        { "index repeated",
            ScriptedResponse::json(
                R"({"data":[{"index":2,"relevance_score":0.9},{"index":2,"relevance_score":0.4}]})") },
        { "empty list", ScriptedResponse::json(R"({"data":[]})") },
        { "no data", ScriptedResponse::json(R"({"object":"list"})") },
        { "not JSON", ScriptedResponse::json("<html>") },
    };
    const DocumentList list = chunks(15);
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a gateway address of its own on the one server.
        const QString prefix = QStringLiteral("/case%1").arg(++number);
        server.on("POST", prefix + path, c.reply);
        ReRankService s(ReRankService::Services { httpHandle, server.url(prefix),
            []() -> QCoro::Task<QString> { co_return QStringLiteral("k-1"); }, redactorHandle, {}, false });
        const RerankOutcome outcome = rank(s, list, maker);
        EXPECT_EQ(outcome.path, RerankPath::fellBack);
        // Ten is rank()'s default topK, so the last five chunks are cut even when the ranking
        // fails.
        EXPECT_EQ(outcome.documents, list.mid(0, 10));
    }
}

TEST(ReRankScores, NormalisedByMagnitudeIntoTheMiddleRange)
{
    // Sizes count, not signs: 3, 1 and 2 span 1 to 3, so a gets 0.2 + 0.6 * 2/2 = 0.8, c gets 0.2
    // + 0.6 * 1/2 = 0.5 and b gets 0.2.
    DocumentList list { scoredChunk(QStringLiteral("a"), QStringLiteral("/s"), 0, -3),
        scoredChunk(QStringLiteral("b"), QStringLiteral("/s"), 0, -1),
        scoredChunk(QStringLiteral("c"), QStringLiteral("/s"), 0, -2) };
    const DocumentList normalised = ReRankService::normalizeScoresToRerankRange(list);
    EXPECT_EQ(idsOf(normalised), (QStringList { QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b") }));
    EXPECT_FLOAT_EQ(normalised[0].absoluteScore, 0.8f);
    EXPECT_FLOAT_EQ(normalised[1].relevanceScore, 0.5f);
    EXPECT_FLOAT_EQ(normalised[2].relevanceScore, 0.2f);
    // With no spread there is nothing to scale by, so equal scores land on the midpoint 0.5 and
    // keep their order.
    const DocumentList equal
        = ReRankService::normalizeScoresToRerankRange({ scoredChunk(QStringLiteral("x"), QStringLiteral("/s"), 0, 2),
            scoredChunk(QStringLiteral("y"), QStringLiteral("/s"), 0, 2) });
    EXPECT_EQ(idsOf(equal), (QStringList { QStringLiteral("x"), QStringLiteral("y") }));
    EXPECT_FLOAT_EQ(equal[1].relevanceScore, 0.5f);
    EXPECT_EQ(ReRankService::buildEnhancedQuery(QStringLiteral("q"), QStringLiteral("recipes"), std::nullopt,
                  AnalyzedQueryType::synthesis, std::nullopt),
        QStringLiteral("Query: q Instruction: Find documents that provide key information for summarization, covering "
                       "main themes and important details. The content is from 'documents' which contains recipes."));
}

// What a ranking that asks no service answers: the best `topK` by the retrieval's score, equal
// scores in their order, mapped into the middle range, whether the list came ranked or not.
TEST(ReRankScores, RetrievalOrderKeepsTheBestInTheirOrderAndMapsThem)
{
    // Hides the four-argument chunkOf inside this test. Relevance stays 0, so the order can come
    // from the retrieval's score alone.
    const auto chunkOf = [](const char* id, float score) {
        return scoredChunk(QString::fromUtf8(id), QStringLiteral("/s"), score);
    };
    struct Case
    {
        const char* name;
        DocumentList chunks;
        int topK;
        QStringList expectedIds;
        QList<float> expectedScores;
    };
    // The cut comes before the mapping. Of 0.9, 0.5, 0.5 and 0.1 the first three stay and span 0.5
    // to 0.9, so b and c get 0.2; had d still counted, they would have got 0.2 + 0.6 * 0.4/0.8 =
    // 0.5. A single survivor has no spread and gets 0.5.
    const Case cases[] = {
        { "ranked, cut", { chunkOf("a", 0.9f), chunkOf("b", 0.5f), chunkOf("c", 0.5f), chunkOf("d", 0.1f) }, 3,
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, { 0.8f, 0.2f, 0.2f } },
        { "unranked, cut", { chunkOf("d", 0.1f), chunkOf("b", 0.5f), chunkOf("a", 0.9f), chunkOf("c", 0.5f) }, 3,
            { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, { 0.8f, 0.2f, 0.2f } },
        { "fewer than asked", { chunkOf("a", 0.9f), chunkOf("b", 0.3f), chunkOf("c", 0.6f) }, 5,
            { QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b") }, { 0.8f, 0.5f, 0.2f } },
        { "all equal", { chunkOf("x", 0.4f), chunkOf("y", 0.4f) }, 1, { QStringLiteral("x") }, { 0.5f } },
        { "none asked", { chunkOf("a", 0.9f) }, 0, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentList kept = c.chunks;
        const DocumentList ranked = ReRankService::retrievalOrderInRerankRange(c.chunks, c.topK);
        EXPECT_EQ(idsOf(ranked), c.expectedIds);
        QList<float> scores;
        for (const Document& document : ranked) {
            EXPECT_FLOAT_EQ(document.relevanceScore, document.absoluteScore);
            scores.append(document.absoluteScore);
        }
        ASSERT_EQ(scores.size(), c.expectedScores.size());
        for (qsizetype i = 0; i < scores.size(); ++i) {
            EXPECT_NEAR(scores[i], c.expectedScores[i], 1e-6);
        }
        EXPECT_EQ(c.chunks, kept) << "the caller's list is left as it was";
    }
}

/// An on-device model whose answers the test writes.
class ScriptedModelRunner : public OnDeviceModelRunner
{
public:
    Availability availability() const override { return Availability::available; }
    // Notes the prompt before it may throw, so a refused call is recorded as well. The exception
    // thrown in the coroutine is kept in the task and surfaces where the task is awaited.
    QCoro::Task<QString> respond(QString instructions, QString prompt) override
    {
        prompts << prompt;
        Q_UNUSED(instructions);
        if (fail) {
            throw AppException(AppError(QStringLiteral("OnDeviceModel"), 2, QStringLiteral("refused")));
        }
        co_return reply;
    }
    QString reply;
    bool fail = false;
    QStringList prompts;
};

// The model's reply is taken as one score for each chunk, in list order, and the ranking sorts by
// them; a chunk without a usable score gets 0.5.
TEST(OnDeviceReranker, ScoresTheFirstFifteenAndReadsCommaSeparatedScores)
{
    auto runner = std::make_shared<ScriptedModelRunner>();
    OnDeviceReranker reranker(runner);
    ASSERT_TRUE(reranker.isAvailable());
    struct Case
    {
        const char* name;
        const char* reply;
        int chunkCount;
        const char* order;
        QList<float> scores;
    };
    // In the second row `high` is removed before the scores are dealt out, so 0.7 moves up to c1,
    // and c2, left without one, gets 0.5. The third limits 1.4 to 1.0 and -0.2 to 0.0. In the last
    // the line break makes `0.3` unreadable, which again gives 0.5.
    const Case cases[] = {
        { "plain", "0.9, 0.2, 0.7", 3, "c0 c2 c1", { 0.9f, 0.7f, 0.2f } },
        { "a word is dropped", "0.9,high,0.7", 3, "c0 c1 c2", { 0.9f, 0.7f, 0.5f } },
        { "limited to 0..1", "1.4,-0.2", 2, "c0 c1", { 1.0f, 0.0f } },
        { "a line break spoils the number", "0.3\n", 1, "c0", { 0.5f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner->reply = QString::fromUtf8(c.reply);
        const DocumentList ranked
            = awaitResult(reranker.rerank(RerankRequest { QStringLiteral("q"), chunks(c.chunkCount) }));
        EXPECT_EQ(idsOf(ranked).join(u' '), QString::fromUtf8(c.order));
        for (qsizetype i = 0; i < ranked.size(); ++i) {
            EXPECT_FLOAT_EQ(ranked[i].relevanceScore, c.scores[i]);
        }
    }
    runner->reply = QStringLiteral("0.1");
    RerankRequest twenty { QStringLiteral("q"), chunks(20) };
    // Raised to 20 so that the 15 in the result comes from the scoring limit and not from topK.
    twenty.topK = 20;
    const DocumentList ranked = awaitResult(reranker.rerank(twenty));
    EXPECT_EQ(ranked.size(), 15) << "chunks 16 to 20 are never scored";
    // The prompt stops at the limit as well, so a sixteenth numbered passage must not appear in
    // it.
    EXPECT_FALSE(runner->prompts.last().contains(QStringLiteral("16. ")));
    Document headed = chunkOf(QStringLiteral("h"), QStringLiteral("body"), QStringLiteral("/s"), 0);
    // The leading bracketed part is left out of the heading, and the remaining levels are joined
    // with a slash.
    headed.content.metadata.context = QStringLiteral("[Guide] > Setup > Install");
    EXPECT_EQ(OnDeviceReranker::headingOf(headed), QStringLiteral("Setup / Install"));

    runner->fail = true;
    EXPECT_TRUE(async_test::waitForOutcome(reranker.rerank(twenty)).failed())
        << "the model's failure reaches the caller";
    EXPECT_FALSE(OnDeviceReranker(std::make_shared<NoOnDeviceModel>()).isAvailable());
}

TEST(ResultRefinement, DeduplicationKeepsTheBestCopyFoundFirst)
{
    // Three copies share one id and differ in source, which shows which was kept: 0.4 loses to
    // 0.9, and of the two at 0.9 the earlier wins.
    Document low = scoredChunk(QStringLiteral("x"), QStringLiteral("/s"), 0.4f);
    Document high1 = scoredChunk(QStringLiteral("x"), QStringLiteral("/first"), 0.9f);
    Document high2 = scoredChunk(QStringLiteral("x"), QStringLiteral("/second"), 0.9f);
    const DocumentList unique
        = deduplicateDocuments({ low, high1, high2, scoredChunk(QStringLiteral("y"), QStringLiteral("/s"), 0.5f) });
    ASSERT_EQ(unique.size(), 2);
    EXPECT_EQ(unique[0].source(), QStringLiteral("/first"));
    EXPECT_EQ(unique[1].id, QStringLiteral("y"));
}

TEST(ResultRefinement, NamedFilesMatchByTheirNameTerms)
{
    // `_`, `-` and letter case don't matter, nor does the order of the terms: `sales plan` finds
    // both sales_plan and plan-sales. `an of` finds nothing, although `an` occurs inside `plan`.
    const DocumentList docs { scoredChunk(QStringLiteral("a"), QStringLiteral("/x/Q3_Report-final.pdf"), 0),
        scoredChunk(QStringLiteral("b"), QStringLiteral("/x/sales_plan.docx"), 0),
        scoredChunk(QStringLiteral("c"), QStringLiteral("/x/plan-sales.txt"), 0) };
    struct Case
    {
        const char* reference;
        QSet<QString> matches;
    };
    const Case cases[] = {
        { "q3 report", { QStringLiteral("/x/Q3_Report-final.pdf") } },
        { "an of", {} },
        { "sales plan", { QStringLiteral("/x/sales_plan.docx"), QStringLiteral("/x/plan-sales.txt") } },
        { "budget", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(findMatchingFiles(QString::fromUtf8(c.reference), docs), c.matches);
    }
}

TEST(ResultRefinement, BoostSortsByTheScoreTheListWasRankedBy)
{
    // By relevance the boost of 0.5 gives r1 1.1 and r2 0.8 against 0.7 for `other`. By the
    // retrieval's score r2 reaches 1.45 and r1 0.6, with `other` between them at 0.9. So the two
    // calls must disagree on the same list.
    const DocumentList ranked { scoredChunk(QStringLiteral("other"), QStringLiteral("/other.md"), 0.9f, 0.7f),
        scoredChunk(QStringLiteral("r1"), QStringLiteral("/report.md"), 0.1f, 0.6f),
        scoredChunk(QStringLiteral("r2"), QStringLiteral("/report.md"), 0.95f, 0.3f) };
    const BoostOutcome byReranker
        = applyFileReferenceBoost(ranked, QStringLiteral("report"), 0.5f, RankedBy::relevanceScore);
    EXPECT_EQ(idsOf(byReranker.documents),
        (QStringList { QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("other") }))
        << "the reranker put r1 before r2; the boost keeps that";
    // Two chunks are boosted, but they come from one file, and files are what counts here.
    EXPECT_TRUE(byReranker.isSingleMatch);
    const BoostOutcome byRetrieval = applyFileReferenceBoost(ranked, QStringLiteral("report"), 0.5f);
    EXPECT_EQ(idsOf(byRetrieval.documents),
        (QStringList { QStringLiteral("r2"), QStringLiteral("other"), QStringLiteral("r1") }));
    EXPECT_EQ(applyFileReferenceBoost(ranked, QStringLiteral("budget"), 0.5f).documents, ranked);
}

TEST(ResultRefinement, EffectiveTargetAndFinalSelection)
{
    struct Case
    {
        const char* name;
        int target;
        int filters;
        AnalyzedQueryType type;
        bool single;
        int expected;
    };
    // Synthesis over one document lifts a target of 20 to 45, whether the one document comes from
    // the filter or from the flag, and a target of 60 stays. Several files can raise it too: six
    // give 30, which fits five a file, while four need no more than the 20 already asked for. For
    // a factual question a single document changes nothing.
    const Case cases[] = {
        { "one file, synthesis", 20, 1, AnalyzedQueryType::synthesis, false, 45 },
        { "one file", 20, 1, AnalyzedQueryType::factual, false, 20 },
        { "four files", 20, 4, AnalyzedQueryType::factual, false, 20 },
        { "six files", 20, 6, AnalyzedQueryType::factual, false, 30 },
        { "single document synthesis", 60, 0, AnalyzedQueryType::synthesis, true, 60 },
        { "single document synthesis, small target", 20, 0, AnalyzedQueryType::synthesis, true, 45 },
        { "plain", 15, 0, AnalyzedQueryType::factual, true, 15 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(effectiveTargetCount(c.target, c.filters, c.type, c.single), c.expected);
    }
    const DocumentList list { scoredChunk(QStringLiteral("a"), QStringLiteral("/in"), 0),
        scoredChunk(QStringLiteral("b"), QStringLiteral("/out"), 0),
        scoredChunk(QStringLiteral("c"), QStringLiteral("/in"), 0) };
    // The filter drops b, and the limit of 10 doesn't pad the result. The empty filter in the next
    // check lets every source through, so just the limit cuts.
    EXPECT_EQ(idsOf(finalSelection(list, 10, { QStringLiteral("/in") })),
        (QStringList { QStringLiteral("a"), QStringLiteral("c") }));
    EXPECT_EQ(idsOf(finalSelection(list, 2, {})), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
}

} // namespace corvane::test
