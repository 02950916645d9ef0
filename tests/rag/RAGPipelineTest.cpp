#include "RagFixture.h"

#include "rag/RAGPipeline.h"

#include <QTimer>

namespace corvane::test {

using async_test::waitForOutcome;

class RAGPipelineTest : public ::testing::Test, public RagFixture
{
protected:
    void SetUp() override { buildFixtureBrain(); }

    async_test::Outcome<RAGResult> run(RAGConfig config, RAGRunRequest request, CancelToken token = CancelToken())
    {
        RAGPipeline pipeline(std::move(config), pipelineServices());
        return waitForOutcome(pipeline.executeWithMetadata(std::move(request), token));
    }

    static QString analysis(const char* type, QStringList expansions, const char* file = nullptr)
    {
        nlohmann::json body { { "queryType", type }, { "confidence", 0.9 },
            { "expandedQueries", nlohmann::json::array() },
            { "referencedFileName", file ? nlohmann::json(file) : nlohmann::json(nullptr) },
            { "isSingleDocumentQuery", file != nullptr } };
        for (const QString& e : expansions) {
            body["expandedQueries"].push_back(e.toStdString());
        }
        return QStringLiteral("```json\n") + QString::fromStdString(body.dump()) + QStringLiteral("\n```");
    }
};

QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> keptProvider(
    QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> making, std::shared_ptr<std::shared_ptr<BaseAIProvider>> kept)
{
    Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
    if (made) {
        *kept = *made;
    }
    co_return made;
}

// The question leaves under the brain's own redaction policy: a brain named "default" is found by
// its id, never read as the chat without a brain.
TEST_F(RAGPipelineTest, TheQuestionIsRedactedInTheScopeOfTheBrainsId)
{
    const QUuid id = QUuid::fromString(QStringLiteral("{7d2c1b9e-4f3a-4e8b-a6d5-2c1e9f0b3a44}"));
    for (const std::optional<QUuid>& brainId : { std::optional<QUuid>(id), std::optional<QUuid>() }) {
        server.on("POST", completions, ScriptedResponse::json(chatReply(analysis("factual", {}))));
        server.on("POST", rerankPath, ScriptedResponse::json(rerankReply({ 0, 1 })));
        RAGPipelineServices services = pipelineServices();
        auto kept = std::make_shared<std::shared_ptr<BaseAIProvider>>();
        services.providers = [this, kept](ModelPreference preference, QString systemPrompt, double) {
            return keptProvider(
                scriptedProvider(this, std::move(preference), std::move(systemPrompt), &askedModels), kept);
        };
        RAGRunRequest request = runRequest(QStringLiteral("How much revenue did we make last quarter?"));
        request.uniqueName = QStringLiteral("default");
        request.brainId = brainId;
        RAGPipeline pipeline(RAGConfig(), std::move(services));
        ASSERT_FALSE(waitForOutcome(pipeline.executeWithMetadata(std::move(request), CancelToken())).failed());
        ASSERT_TRUE(*kept);
        EXPECT_EQ((*kept)->redactionBrainId(), brainId ? id.toString(QUuid::WithoutBraces) : QStringLiteral("default"));
    }
}

TEST_F(RAGPipelineTest, AnalysedQuestionIsSearchedOncePerQueryRerankedAndReportedInStepOrder)
{
    server.on("POST", completions,
        ScriptedResponse::json(chatReply(analysis("factual", { QStringLiteral("quarterly revenue figures") }))));
    server.on("POST", rerankPath, ScriptedResponse::json(rerankReply({ 1, 0 })));
    const auto outcome = run(RAGConfig(), runRequest(QStringLiteral("How much revenue did we make last quarter?")));
    ASSERT_FALSE(outcome.failed());
    const RAGResult& result = *outcome.value;

    EXPECT_EQ(result.queryType, AnalyzedQueryType::factual);
    EXPECT_EQ(result.searchQueries,
        (QStringList { QStringLiteral("How much revenue did we make last quarter?"),
            QStringLiteral("quarterly revenue figures") }));
    EXPECT_EQ(embedder->queries, 2) << "one search per query";
    ASSERT_EQ(server.requestsTo("POST", rerankPath).size(), 1u);
    const nlohmann::json rerank = nlohmann::json::parse(server.requestsTo("POST", rerankPath)[0].body.toStdString());
    EXPECT_EQ(rerank["model"], "rerank-2.5");
    EXPECT_EQ(rerank["top_k"], 30) << "twice the factual target of 15";
    EXPECT_TRUE(
        QString::fromStdString(rerank["query"])
            .startsWith(QStringLiteral(
                "Query: How much revenue did we make last quarter? Instruction: Find documents that DIRECTLY")));
    // The gateway's two choices are what the answer is made of (segment extraction then puts them
    // in document order).
    ASSERT_GE(result.documents.size(), 1);
    QString answer;
    for (const Document& d : result.documents) {
        answer += d.text();
    }
    EXPECT_TRUE(answer.contains(QString::fromStdString(rerank["documents"][1])));
    EXPECT_TRUE(answer.contains(QString::fromStdString(rerank["documents"][0])));

    EXPECT_EQ(progress->calls,
        (QStringList { QStringLiteral("start"), QStringLiteral("started queryClassification"),
            QStringLiteral("completed queryClassification"), QStringLiteral("completed queryExpansion"),
            QStringLiteral("started hybridSearch"), QStringLiteral("completed hybridSearch"),
            QStringLiteral("started deduplication"), QStringLiteral("completed deduplication"),
            QStringLiteral("started reranking"), QStringLiteral("completed reranking"), QStringLiteral("started rse"),
            QStringLiteral("completed rse"), QStringLiteral("complete") }));
    EXPECT_EQ(
        progress->details[QStringLiteral("queryClassification")]->queryType, QStringLiteral("Specific fact lookup"));
    // A delegate listening is shown the passages found and how the ranking reordered them.
    const std::optional<RAGStepDetails>& found = progress->details[QStringLiteral("hybridSearch")];
    ASSERT_TRUE(found && found->documentsFound);
    EXPECT_FALSE(found->documentsFound->isEmpty());
    const std::optional<RAGStepDetails>& reranked = progress->details[QStringLiteral("reranking")];
    ASSERT_TRUE(reranked && reranked->beforeRanking && reranked->afterRanking);
    EXPECT_FALSE(reranked->beforeRanking->isEmpty());
    EXPECT_FALSE(reranked->afterRanking->isEmpty());
    // Counts only: the question stays out of the usage event.
    const auto events = eventsNamed(QStringLiteral("RAG.Pipeline.Complete"));
    ASSERT_EQ(events.size(), 1u);
    for (const auto& [key, value] : events[0].properties.toStdMap()) {
        EXPECT_FALSE(value.toString().contains(QStringLiteral("revenue"))) << key.toStdString();
    }
}

TEST_F(RAGPipelineTest, SwitchesDecideWhichStagesRunAndWhyTheOthersAreSkipped)
{
    struct Case
    {
        const char* name;
        RAGConfig config;
        ModelPreference brainModel;
        QStringList expected; // the skip lines, in order
        int searches;
        int modelCalls;
    };
    RAGConfig noSmart;
    noSmart.enableSmartChunking = false;
    RAGConfig noExpansion;
    noExpansion.enableQueryExpansion = false;
    noExpansion.enableReranking = false;
    const ModelPreference offline { QStringLiteral("Offline AI"), QStringLiteral("nomic-embed-text") };
    const Case cases[] = {
        { "smart chunking off", noSmart, embeddingModel, { QStringLiteral("skipped queryExpansion: Disabled") }, 1, 0 },
        { "expansion and reranking off", noExpansion, embeddingModel,
            { QStringLiteral("skipped queryExpansion: Expansion disabled"),
                QStringLiteral("skipped reranking: Not beneficial for query type") },
            1, 1 },
        { "offline embedding model", noExpansion, offline,
            { QStringLiteral("skipped queryExpansion: Offline mode"), QStringLiteral("skipped rse: Offline mode") }, 1,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", completions, ScriptedResponse::json(chatReply(analysis("list", {}))));
        progress->calls.clear();
        embedder->queries = 0;
        const std::size_t callsBefore = server.requestsTo("POST", completions).size();
        RAGRunRequest request = runRequest(QStringLiteral("list every engineering role we plan to hire"));
        request.modelPreference = c.brainModel;
        const auto outcome = run(c.config, request);
        ASSERT_FALSE(outcome.failed());
        QStringList skips;
        for (const QString& call : progress->calls) {
            if (call.startsWith(u"skipped")) {
                skips << call;
            }
        }
        EXPECT_EQ(skips, c.expected);
        EXPECT_EQ(embedder->queries, c.searches);
        EXPECT_EQ(int(server.requestsTo("POST", completions).size() - callsBefore), c.modelCalls);
        EXPECT_EQ(progress->endings(), 1);
    }
}

TEST_F(RAGPipelineTest, ManyExpansionsFromTheModelAreCappedAtTheConfiguredCount)
{
    QStringList fifty;
    for (int i = 0; i < 50; ++i) {
        fifty << QStringLiteral("variant number %1 about revenue").arg(i);
    }
    server.on("POST", completions, ScriptedResponse::json(chatReply(analysis("factual", fifty))));
    server.on("POST", rerankPath, ScriptedResponse::json(rerankReply({ 0 })));
    const auto outcome = run(RAGConfig(), runRequest(QStringLiteral("what was the quarterly revenue")));
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->searchQueries.size(), 3) << "the question and two variations";
    EXPECT_EQ(embedder->queries, 3);
}

TEST_F(RAGPipelineTest, TheRerankersOrderSurvivesTheBoostForANamedFile)
{
    RAGConfig config;
    config.enableRSE = false;
    const RAGRunRequest request
        = runRequest(QStringLiteral("what does the q3 report say about quarterly revenue, sales, costs and returns"));
    // A first run shows what the gateway is sent; the second run's gateway puts three other
    // chunks first, then the report's chunks in reverse, then the rest.
    server.on("POST", completions, ScriptedResponse::json(chatReply(analysis("factual", {}, "q3 report"))));
    server.on("POST", rerankPath, ScriptedResponse::json("{}", 500));
    ASSERT_FALSE(run(config, request).failed());
    const nlohmann::json sent = nlohmann::json::parse(server.requestsTo("POST", rerankPath).back().body.toStdString());
    QList<int> report;
    QList<int> others;
    for (int i = 0; i < int(sent["documents"].size()); ++i) {
        const QString text = QString::fromStdString(sent["documents"][i]);
        (sourceOf.value(text) == reportSource ? report : others) << i;
    }
    ASSERT_GE(report.size(), 3);
    ASSERT_GE(others.size(), 20);
    std::reverse(report.begin(), report.end());
    const QList<int> gatewayOrder = others.mid(0, 3) + report + others.mid(3);

    // A gateway of its own for the second run: the first one keeps its last answer.
    ScriptedServer gateway;
    gateway.on("POST", rerankPath, ScriptedResponse::json(rerankReply(gatewayOrder)));
    reranker = std::make_shared<ReRankService>(ReRankService::Services { httpHandle, gateway.baseUrl(),
        []() -> QCoro::Task<QString> { co_return QStringLiteral("gateway-key"); }, redactorHandle, {}, false });
    const auto outcome = run(config, request);
    ASSERT_FALSE(outcome.failed());
    QStringList expected;
    for (int i : report + others) {
        expected << QString::fromStdString(sent["documents"][i]);
    }
    QStringList texts;
    for (const Document& d : outcome.value->documents) {
        texts << d.text();
    }
    EXPECT_EQ(texts, expected.mid(0, 15)) << "the report's chunks first, each group in the gateway's order";
}

TEST_F(RAGPipelineTest, AFailedOrUnusableRerankKeepsTheRetrievalOrder)
{
    struct Case
    {
        const char* name;
        ScriptedResponse reply;
    };
    const Case cases[] = {
        { "status 500", ScriptedResponse::json("busy", 500) },
        { "index out of range", ScriptedResponse::json(rerankReply({ 0, 99 })) },
        { "index repeated", ScriptedResponse::json(rerankReply({ 1, 1, 0 })) },
        { "empty list", ScriptedResponse::json(rerankReply({})) },
        { "no data", ScriptedResponse::json(R"({"object":"list"})") },
    };
    RAGConfig config;
    config.enableRSE = false;
    config.enableSmartChunking = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", rerankPath, c.reply);
        const auto outcome = run(config, runRequest(QStringLiteral("revenue quarter sales")));
        ASSERT_FALSE(outcome.failed());
        const DocumentList& documents = outcome.value->documents;
        ASSERT_FALSE(documents.isEmpty());
        QStringList ids = idsOf(documents);
        ids.removeDuplicates();
        EXPECT_EQ(ids.size(), documents.size()) << "no chunk twice";
        EXPECT_TRUE(std::is_sorted(documents.begin(), documents.end(), [](const Document& a, const Document& b) {
            return a.absoluteScore > b.absoluteScore;
        })) << "retrieval order";
    }
}

/// The brain's own search, counting the segment stage's trips of its own; `along` false: the steps
/// after the search are always taken on the GUI thread, as every run took them before a single
/// score-ranked search took them along on its worker.
class CountedSegmentTrips : public BrainSearchBackend
{
public:
    CountedSegmentTrips(std::shared_ptr<BrainSearchBackend> search, bool along)
        : m_search(std::move(search))
        , m_along(along)
    { }
    QCoro::Task<DocumentList> searchWithQuery(RetrievalRequest request, CancelToken token) override
    {
        if (!m_along) {
            request.afterSearch = nullptr;
        }
        return m_search->searchWithQuery(std::move(request), std::move(token));
    }
    QCoro::Task<DocumentList> applyRSE(
        QString indexFolder, DocumentList documents, QStringList filterFilePaths, qint64 allowedTokens) override
    {
        ++trips;
        return m_search->applyRSE(
            std::move(indexFolder), std::move(documents), std::move(filterFilePaths), allowedTokens);
    }
    int trips = 0;

private:
    std::shared_ptr<BrainSearchBackend> m_search;
    bool m_along;
};

// A question ranked by its scores alone has its segments made on its search's worker: the answer
// holds the same passages, in the same order, with the same scores and segments, and the progress
// panel hears the same steps with the same details as when the segments took a trip of their own.
TEST_F(RAGPipelineTest, SegmentsMadeOnTheSearchsWorkerGiveTheAnswerOfASeparateTrip)
{
    struct Case
    {
        const char* name;
        bool reranking;
        const char* question;
        QStringList filter;
        /// The file the question names, as the analysis finds it; none: no analysis asked.
        const char* namedFile = nullptr;
    };
    const Case cases[] = {
        { "ranked as the reranker does without its service", true,
            "what did the meeting notes say about the kitchen rota and the budget", {} },
        { "sorted by the retrieval's scores", false, "which plants need watering in the garden", {} },
        { "one file of the brain", true, "the budget for next quarter", { QStringLiteral("/docs/meeting-notes.md") } },
        { "a file the question names", true, "what does the q3 report say about the budget and revenue", {},
            "q3 report" },
    };
    bool merged = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RAGConfig config;
        config.enableSmartChunking = c.namedFile != nullptr;
        config.enableQueryExpansion = false;
        config.enableReranking = c.reranking;
        if (c.namedFile) {
            server.on("POST", completions, ScriptedResponse::json(chatReply(analysis("factual", {}, c.namedFile))));
        }
        RAGRunRequest request = runRequest(QString::fromUtf8(c.question));
        // Another provider's chat model, smart ranking never turned on: no ranking service is asked.
        request.chatModelPref = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o-mini") };
        request.filterFilePaths = c.filter;

        struct Run
        {
            RAGResult result;
            QStringList calls;
            QMap<QString, std::optional<RAGStepDetails>> details;
            int trips = 0;
        };
        const auto ask = [&](bool along) {
            auto counted = std::make_shared<CountedSegmentTrips>(search, along);
            RAGPipelineServices services = pipelineServices();
            services.search = counted;
            progress->calls.clear();
            progress->details.clear();
            RAGPipeline pipeline(config, services);
            auto outcome = waitForOutcome(pipeline.executeWithMetadata(request, CancelToken()));
            EXPECT_FALSE(outcome.failed());
            return Run { outcome.value.value_or(RAGResult()), progress->calls, progress->details, counted->trips };
        };
        const Run along = ask(true);
        const Run apart = ask(false);
        EXPECT_EQ(along.trips, 0) << "the segments were made on the search's worker";
        EXPECT_EQ(apart.trips, 1);
        ASSERT_FALSE(along.result.documents.isEmpty());
        EXPECT_EQ(along.result.documents, apart.result.documents);
        EXPECT_EQ(along.calls, apart.calls);
        EXPECT_EQ(along.details, apart.details);
        // The card's count is the passages the answer is given, not the widened list they are cut from.
        ASSERT_TRUE(along.details.value(QStringLiteral("rse")).has_value());
        EXPECT_EQ(along.details.value(QStringLiteral("rse"))->finalChunkCount, int(along.result.documents.size()));
        EXPECT_TRUE(server.requestsTo("POST", rerankPath).empty());
        for (const Document& d : along.result.documents) {
            merged = merged || d.isPartOfSegment;
        }
    }
    EXPECT_TRUE(merged) << "some answer holds a passage merged from neighbouring chunks";
}

TEST_F(RAGPipelineTest, CancellingMidRunStopsItWithAnErrorAndEndsTheProgress)
{
    ScriptedResponse slow = ScriptedResponse::json(chatReply(analysis("factual", {})));
    slow.delay = std::chrono::milliseconds(3000);
    server.on("POST", completions, slow);
    CancelToken token;
    QTimer::singleShot(100, [token] { token.cancel(); });
    QElapsedTimer clock;
    clock.start();
    const auto outcome = run(RAGConfig(), runRequest(QStringLiteral("what was the revenue this quarter")), token);
    ASSERT_TRUE(outcome.failed());
    EXPECT_TRUE(isRagError(outcome.appError(), RagError::Cancelled));
    EXPECT_LT(clock.elapsed(), 2500) << "the run did not wait for the model";
    EXPECT_EQ(embedder->queries, 0) << "no search after the stop";
    ASSERT_FALSE(progress->calls.isEmpty());
    EXPECT_TRUE(progress->calls.last().startsWith(u"fail: "));
    EXPECT_EQ(progress->endings(), 1);
}

TEST_F(RAGPipelineTest, AnAnalysisThatTakesTooLongFallsBackToTheRules)
{
    ScriptedResponse slow = ScriptedResponse::json(chatReply(analysis("synthesis", {})));
    slow.delay = std::chrono::milliseconds(2000);
    server.on("POST", completions, slow);
    RAGPipelineServices services = pipelineServices();
    services.modelLimit = std::chrono::milliseconds(200);
    RAGConfig config;
    config.enableReranking = false;
    RAGPipeline pipeline(config, services);
    RAGRunRequest request = runRequest(QStringLiteral("give me a summary of the garden notes"));
    // The analyzer runs its own bound; the pipeline's shorter one is for the test's sake.
    const auto outcome = waitForOutcome(pipeline.executeWithMetadata(request));
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(outcome.value->queryType, AnalyzedQueryType::synthesis) << "typed by the keyword rules";
}

TEST_F(RAGPipelineTest, TheQuestionLeavesWithPlaceholdersWhenTheBrainsRedactionIsOn)
{
    server.on("POST", completions,
        ScriptedResponse::json(chatReply(analysis("factual", { QStringLiteral("PERSON_1 salary") }))));
    server.on("POST", rerankPath, ScriptedResponse::json(rerankReply({ 0 })));
    const auto outcome = run(RAGConfig(), runRequest(QStringLiteral("what salary does Alice get next year")));
    ASSERT_FALSE(outcome.failed());
    const auto sent = server.requestsTo("POST", completions);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].body.contains("Alice"));
    EXPECT_TRUE(sent[0].body.contains("PERSON_1"));
    EXPECT_EQ(outcome.value->searchQueries.value(1), QStringLiteral("Alice salary")) << "restored for the local search";
    const QByteArray rerankBody = server.requestsTo("POST", rerankPath)[0].body;
    EXPECT_FALSE(rerankBody.contains("Alice"));
}

TEST_F(RAGPipelineTest, TheMakersServiceAnalysesWithItsSmallModel)
{
    server.on("POST", completions, ScriptedResponse::json(chatReply(analysis("factual", {}))));
    RAGConfig config;
    config.enableReranking = false;
    ASSERT_FALSE(run(config, runRequest(QStringLiteral("what did the board expect"))).failed());
    highlyConfidential = true;
    ASSERT_FALSE(run(config, runRequest(QStringLiteral("what did the board expect"))).failed());
    ASSERT_EQ(askedModels.size(), 2u);
    EXPECT_EQ(askedModels[0].model, QStringLiteral("google/gemini-2.5-flash-lite"));
    EXPECT_EQ(askedModels[1].model, QStringLiteral("qwen/qwen3-next-80b-a3b-instruct"));
}

} // namespace corvane::test
