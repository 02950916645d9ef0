/*
 * Checks the road from a question to the context text for a chat model: configuration presets,
 * step details, formatting within a token budget, and the service that joins them. In the fixture,
 * request() and services() supply defaults that a test changes before ask() runs them through a
 * new service. Tests that need an index build the fixture brain and script the chat endpoint
 * first. The outcomes are kept apart: a failure sets an error, a weakened search sets a notice,
 * and a refused request gives empty context with neither error nor text.
 */
#include "RagFixture.h"

#include "rag/RAGConfig.h"

namespace corvane::test {

using async_test::awaitResult;

TEST(RAGConfig, DescriptionPresetsAndModelRule)
{
    // The whole text is compared, so a change to any default it prints, such as 50 candidates or
    // topK 8, fails here.
    EXPECT_EQ(RAGConfig().description(),
        QStringLiteral("RAGConfig:\n  useEnhancedRAG: true\n  enableQueryExpansion: true (2 variations)\n  "
                       "enableReranking: true (model: rerank-2.5, topK: 8)\n  enableSmartChunking: true\n  enableRSE: "
                       "true\n  enableBM25: true\n  prererankCandidates: 50"));
    // fast() is the preset that does without online features; offline() is among those below that
    // require them, whatever its name suggests.
    EXPECT_FALSE(RAGConfig::fast().requiresOnlineFeatures());
    for (const RAGConfig& preset :
        { RAGConfig::balanced(), RAGConfig::offline(), RAGConfig::legacy(), RAGConfig::highAccuracy() }) {
        EXPECT_TRUE(preset.requiresOnlineFeatures());
    }
    EXPECT_EQ(RAGConfig::highAccuracy().prererankCandidateCount, 80);
    // The provider's name decides here, since the model is the same in all three: "Offline AI" and
    // "Custom AI" switch RSE off, while "Corvane Offline" keeps it on.
    EXPECT_FALSE(RAGConfig::configFor({ QStringLiteral("Offline AI"), QStringLiteral("m") }).enableRSE);
    EXPECT_FALSE(RAGConfig::configFor({ QStringLiteral("Custom AI"), QStringLiteral("m") }).enableRSE);
    EXPECT_TRUE(RAGConfig::configFor({ QStringLiteral("Corvane Offline"), QStringLiteral("m") }).enableRSE);
}

TEST(RAGStepDetails, EachConstructorFillsOnlyItsFields)
{
    // Of the two counts, 25 is the one kept, as totalChunks. Comparing whole objects also catches
    // the 40 turning up in some other field.
    const RAGStepDetails dedup = RAGStepDetails::deduplication(40, 25);
    RAGStepDetails expected;
    expected.totalChunks = 25;
    EXPECT_EQ(dedup, expected);
    // Fields that a step does not fill stay unset instead of reading as zero.
    EXPECT_FALSE(RAGStepDetails::hybridSearch(3, 2).documentsFound.has_value());
    EXPECT_FALSE(RAGStepDetails::finalSelection(3).totalDuration.has_value());
    // The emoji takes two UTF-16 units, at positions 99 and 100, so a cut after 100 units would
    // split it. The preview stops at 99 instead.
    Document d = chunkOf(QStringLiteral("id"), QString(99, u'a') + QStringLiteral("😀tail"), QStringLiteral("/f"), 0);
    EXPECT_EQ(RAGDocumentPreview::from(d).preview->size(), 99) << "never half a surrogate pair";
}

TEST(ContextFormatting, NumberedBlocksWithinTheBudget)
{
    // One word counts as one token, which lets the budget of 10 below be checked by hand.
    const TokenEstimator words = [](const QString& text) {
        return qint64(text.split(u' ', Qt::SkipEmptyParts).size());
    };
    Document titled = chunkOf(QStringLiteral("a"), QStringLiteral("one two"), QStringLiteral("/a.md"), 0);
    titled.content.metadata.context = QString();
    // Fifty words can never fit a budget of 10, while the two words before it and the one after it
    // do.
    Document huge = chunkOf(QStringLiteral("b"), QString(QStringLiteral("w ")).repeated(50), QString(), 0);
    Document small = chunkOf(QStringLiteral("c"), QStringLiteral("three"), QString(), 0);
    // Blocks are numbered by their place in the input, so leaving out the second gives 1 and 3. A
    // chunk with an empty source gets no Source line.
    EXPECT_EQ(BrainContextService::formatDocsAsContext({ titled, huge, small }, 10, words),
        QStringLiteral("Context 1:Title:\none two\n\nSource: /a.md\n\nContext 3:three\n\n"))
        << "the oversized chunk is left out without using up the budget";

    ProviderFixtureBase events;
    // The event is for chunks that were found but did not fit. An empty list also gives empty text
    // but logs nothing, so the count stays at 1 after the second call.
    EXPECT_EQ(BrainContextService::formatDocsAsContext({ huge }, 10, words), QString());
    EXPECT_EQ(events.eventCount(QStringLiteral("EmptyContextEnhanced")), 1);
    EXPECT_EQ(BrainContextService::formatDocsAsContext({}, 10, words), QString());
    EXPECT_EQ(events.eventCount(QStringLiteral("EmptyContextEnhanced")), 1);
    // 55 % of 4096 is 2252.8, cut down to 2252. The same share of 20000000 would be 11000000, so
    // the cap applies instead.
    EXPECT_EQ(BrainContextService::allowedTokensFor(4096), 2252);
    EXPECT_EQ(BrainContextService::allowedTokensFor(20000000), BrainContextService::maxAllowedTokens);
}

class BrainContextTest : public ::testing::Test, public RagFixture
{
protected:
    // The callbacks capture the fixture and read its fields when called, so a test can change them
    // between questions. They must not be used after the fixture is gone.
    BrainContextServices services()
    {
        BrainContextServices s;
        s.pipeline = pipelineServices();
        s.brainsDirectory = [this] {
            return brainsDirectory;
        };
        // Compares the record's safeName, not the name typed in the request.
        s.isIndexing = [this](const BrainItemNew& indexed) {
            return indexed.safeName.value_or(QString()) == indexing;
        };
        s.isVectorStoreBusy = [this] {
            return busy;
        };
        return s;
    }

    // Returned by value, so a test can alter its copy without touching the next request.
    BrainContextRequest request(const QString& question)
    {
        BrainContextRequest r;
        r.brainName = QStringLiteral("Work");
        r.textSelected = question;
        r.modelPref = chatModel;
        r.brainItem = brain;
        r.progressDelegate = progress;
        return r;
    }

    BrainContextResult ask(BrainContextRequest r, CancelToken token = CancelToken())
    {
        BrainContextService service(services());
        return awaitResult(service.getBrainContextEnhancedWithMetadata(std::move(r), token));
    }

    // The safeName of the brain to report as being indexed; the default matches no named brain.
    QString indexing;
    bool busy = false;
};

TEST_F(BrainContextTest, AnsweredBrainGivesFormattedContextFromItsRecordsFolder)
{
    buildFixtureBrain();
    // The "synthesis" type in this reply is what isSynthesisQuery reflects below.
    server.on("POST", completions,
        ScriptedResponse::json(chatReply(QStringLiteral("{\"queryType\":\"synthesis\",\"expandedQueries\":[]}"))));
    BrainContextRequest r = request(QStringLiteral("summarize when to prune the roses in spring"));
    r.brainName = QStringLiteral("../../elsewhere"); // a typed name never decides the folder
    const BrainContextResult result = ask(r);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_TRUE(result.isSynthesisQuery);
    EXPECT_TRUE(result.context.startsWith(QStringLiteral("Context 1:")));
    EXPECT_TRUE(result.context.contains(
        QStringLiteral("Prune the roses in early spring before new growth starts.\n\nSource: /docs/garden.md\n\n")))
        << result.context.left(3000).toStdString();
    EXPECT_FALSE(result.context.contains(QStringLiteral("Error")));
    // Progress must be closed exactly once, neither left open nor ended twice.
    EXPECT_EQ(progress->endings(), 1);
}

TEST_F(BrainContextTest, AQuestionThatCannotBeEmbeddedIsAnsweredFromItsWordsAndSaysSo)
{
    buildFixtureBrain();
    server.respond("POST", completions, [](const corvane::test::RecordedRequest&) {
        return ScriptedResponse::json(chatReply(QStringLiteral("{\"queryType\":\"factual\",\"expandedQueries\":[]}")));
    });
    // A baseline on the same brain and question: it shows that the notice further down comes from
    // the failed embedding alone.
    const BrainContextResult healthy = ask(request(QStringLiteral("when to prune the roses")));
    ASSERT_FALSE(healthy.error.has_value());
    EXPECT_FALSE(healthy.notice.has_value()) << "a search that went as it should says nothing more";

    // Fails the embedding of questions but not of chunks, so the index built above stays usable.
    embedder->failQueries = true;
    const BrainContextResult result = ask(request(QStringLiteral("when to prune the roses")));
    EXPECT_FALSE(result.error.has_value());
    ASSERT_FALSE(result.documents.isEmpty()) << "the full-text hits are still the answer's passages";
    EXPECT_TRUE(result.context.contains(QStringLiteral("Prune the roses in early spring")))
        << result.context.left(2000).toStdString();
    // Losing the vector side is a notice, not an error, because the full-text search still found
    // passages.
    EXPECT_EQ(result.notice, std::optional<QString>(meaningSearchFailedNotice));
}

// A caller's limit below the model's budget leaves out the chunks that do not fit it; the chunks
// found are still reported.
TEST_F(BrainContextTest, TheRequestsOwnLimitLowersTheBudget)
{
    buildFixtureBrain();
    server.respond("POST", completions, [](const corvane::test::RecordedRequest&) {
        return ScriptedResponse::json(chatReply(QStringLiteral("{\"queryType\":\"factual\",\"expandedQueries\":[]}")));
    });
    const QString question = QStringLiteral("when to prune the roses in spring");
    // Shows that the question yields context at the normal budget, so the empty context below is
    // due to the limit.
    const BrainContextResult whole = ask(request(question));
    ASSERT_FALSE(whole.error.has_value());
    ASSERT_FALSE(whole.context.isEmpty());

    BrainContextRequest limited = request(question);
    // No passage fits in a single token.
    limited.contextTokenSize = 1;
    const BrainContextResult tight = ask(limited);
    EXPECT_FALSE(tight.error.has_value());
    EXPECT_FALSE(tight.documents.isEmpty());
    EXPECT_TRUE(tight.context.isEmpty()) << tight.context.left(300).toStdString();
}

TEST_F(BrainContextTest, BrainsThatCannotBeAskedAreReportedNotAnsweredEmpty)
{
    struct Case
    {
        const char* name;
        bool build;
        bool hasRecord;
        QString indexingName;
        bool storeBusy;
        QStringList filter;
        std::optional<RagError> error;
    };
    // The order matters: the brain stays built once a row has built it, so the row without index
    // files has to come first. An error of nullopt means that the question must be answered.
    const Case cases[] = {
        { "no index files", false, true, {}, false, {}, RagError::BrainMissing },
        { "no record", true, false, {}, false, {}, RagError::BrainMissing },
        { "being indexed, named differently by the caller", true, true, QStringLiteral("work"), false, {},
            RagError::BrainBusy },
        { "store busy with a file filter", true, true, {}, true, { QStringLiteral("/docs/garden.md") },
            RagError::BrainBusy },
        { "store busy without a filter", true, true, {}, true, {}, std::nullopt },
    };
    server.on("POST", completions, ScriptedResponse::json(chatReply(QStringLiteral("{}"))));
    bool built = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.build && !built) {
            buildFixtureBrain();
            built = true;
        }
        // Set anew for each row, so one case's state does not leak into the next.
        indexing = c.indexingName;
        busy = c.storeBusy;
        BrainContextRequest r = request(QStringLiteral("when should roses be pruned"));
        r.brainName = QStringLiteral("My Work!");
        r.fileName = c.filter;
        if (!c.hasRecord) {
            r.brainItem.reset();
        }
        const BrainContextResult result = ask(r);
        // An assertion, because result.error is dereferenced below whenever the row expects one.
        ASSERT_EQ(result.error.has_value(), c.error.has_value());
        if (c.error) {
            EXPECT_TRUE(isRagError(*result.error, *c.error)) << result.error->describe().toStdString();
            EXPECT_TRUE(result.context.isEmpty());
        } else {
            EXPECT_FALSE(result.context.isEmpty());
        }
    }
}

TEST_F(BrainContextTest, RefusedRequestsAndTheWebRoad)
{
    struct Case
    {
        const char* brain;
        const char* question;
    };
    // A blank name, the name "none" and an empty question are refused quietly: empty context and
    // no error, unlike the brains above that cannot be asked.
    const Case refused[] = { { "   ", "q" }, { "none", "q" }, { "Work", "" } };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.brain);
        BrainContextRequest r = request(QString::fromUtf8(c.question));
        r.brainName = QString::fromUtf8(c.brain);
        const BrainContextResult result = ask(r);
        EXPECT_TRUE(result.context.isEmpty());
        EXPECT_FALSE(result.error.has_value());
    }
    BrainContextServices s = services();
    qint64 budget = 0;
    // The outer lambda is a plain function that stores the budget at once. The inner coroutine
    // captures nothing, since its lambda object is a temporary that is gone before the task
    // finishes.
    s.webSearch = [&budget](QString, qint64 allowed) -> QCoro::Task<QString> {
        budget = allowed;
        return []() -> QCoro::Task<QString> {
            co_return QStringLiteral("web results");
        }();
    };
    BrainContextService service(s);
    BrainContextRequest web = request(QStringLiteral("weather tomorrow"));
    // This name selects the web search, which is why no brain record or index is needed.
    web.brainName = QStringLiteral("websearch");
    web.brainItem.reset();
    const BrainContextResult result = awaitResult(service.getBrainContextEnhancedWithMetadata(web));
    EXPECT_EQ(result.context, QStringLiteral("web results"));
    EXPECT_EQ(budget, 2252) << "55 % of an unknown model's 4096 tokens";
    EXPECT_TRUE(progress->calls.isEmpty()) << "the web road reports no retrieval progress";
}

TEST_F(BrainContextTest, CancelledRequestEndsWithAnErrorAndTheProgressEnds)
{
    buildFixtureBrain();
    ScriptedResponse slow = ScriptedResponse::json(chatReply(QStringLiteral("{}")));
    // The reply takes 3 seconds and the cancel comes after 100 ms, so the request is meant to be
    // cancelled while it is still waiting.
    slow.delay = std::chrono::milliseconds(3000);
    server.on("POST", completions, slow);
    CancelToken token;
    // The timer cancels its own copy of the token, so the test relies on copies sharing one state.
    // It needs a running event loop to fire, so it has to be set before ask() starts waiting.
    QTimer::singleShot(100, [token] { token.cancel(); });
    const BrainContextResult result = ask(request(QStringLiteral("what did the board expect next quarter")), token);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(isRagError(*result.error, RagError::Cancelled));
    EXPECT_TRUE(result.context.isEmpty());
    // A cancelled request must also close its progress, and just once.
    EXPECT_EQ(progress->endings(), 1);
}

TEST_F(BrainContextTest, SearchBrainEnhancedReturnsAtMostTheChunksAsked)
{
    buildFixtureBrain();
    server.on("POST", completions,
        ScriptedResponse::json(chatReply(QStringLiteral("{\"queryType\":\"list\",\"expandedQueries\":[]}"))));
    BrainContextService service(services());
    const DocumentList found = awaitResult(
        service.searchBrainEnhanced(brain, QStringLiteral("list the engineering roles we hire"), {}, 3, chatModel));
    // Exactly three, so the fixture brain must hold at least that many chunks the search can
    // return.
    ASSERT_EQ(found.size(), 3);
    BrainItemNew escaping = brain;
    // The slash is dropped, which leaves the two dots as ordinary characters of a folder name and
    // not a step up to the parent.
    escaping.safeName = QStringLiteral("../work");
    EXPECT_EQ(BrainContextService::indexFolderOf(escaping, brainsDirectory),
        brainsDirectory + QStringLiteral("/..work_faiss_index_corvane"))
        << "one folder inside the brains folder";
}

} // namespace corvane::test
