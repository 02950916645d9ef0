#include "RagTestSupport.h"

#include "rag/FollowUpSearchClassifier.h"
#include "rag/QueryClassifier.h"
#include "rag/QueryExpansionEngine.h"
#include "rag/QueryTypes.h"
#include "rag/RetrievalQueryAnalyzer.h"
#include "redaction/ProgramText.h"

namespace corvane::test {

using async_test::awaitResult;
using Analyzer = RetrievalQueryAnalyzer;

TEST(QueryAnalyzerRules, KeywordListsDecideInOrderThenWordCount)
{
    struct Case
    {
        const char* question;
        AnalyzedQueryType type;
    };
    const Case cases[] = {
        { "what are the risks in the plan", AnalyzedQueryType::list },
        { "give me a summary of the meeting", AnalyzedQueryType::synthesis },
        { "Compare X vs Y", AnalyzedQueryType::comparative },
        { "Understand me", AnalyzedQueryType::exploratory },
        { "how do I reset the router", AnalyzedQueryType::howTo },
        { "who is the director", AnalyzedQueryType::factual },
        { "red blue green yellow purple orange pink", AnalyzedQueryType::unknown },
        { "red blue green yellow", AnalyzedQueryType::factual },
        // Each list's last word, and words at the question's two ends.
        { "is tea worse than coffee for sleep", AnalyzedQueryType::comparative },
        { "the notes of the harbour meeting, tl;dr", AnalyzedQueryType::synthesis },
        { "the quickest method to clean old lantern glass", AnalyzedQueryType::howTo },
        { "define", AnalyzedQueryType::factual },
        // Words are what single blanks part: runs of blanks count as one, a tab parts nothing.
        { "  red   blue  green   yellow  ", AnalyzedQueryType::factual },
        { "red blue green yellow purple", AnalyzedQueryType::unknown },
        { "red\tblue green yellow purple", AnalyzedQueryType::factual },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(Analyzer::detectTypeByRules(QString::fromUtf8(c.question)), c.type);
    }
}

TEST(QueryAnalyzerParse, RepliesAreReadFromTheirJsonObjectOrRefused)
{
    const QString q = QStringLiteral("What is the plan");
    struct Case
    {
        const char* name;
        const char* reply;
        bool usable;
        AnalyzedQueryType type;
        QStringList expansions;
        float confidence;
        std::optional<QString> file;
    };
    const Case cases[] = {
        { "fenced, type in other case", "```json\n{\"queryType\":\"HowTo\",\"expandedQueries\":[\"plan steps\"]}\n```",
            true, AnalyzedQueryType::howTo, { q, QStringLiteral("plan steps") }, 0.7f, std::nullopt },
        { "duplicates, blanks, the question again",
            "{\"queryType\":\"factual\",\"confidence\":0.9,\"expandedQueries\":[\"WHAT IS THE PLAN\",\"  \",\"the "
            "Plan\",\"the plan\"],\"referencedFileName\":null}",
            true, AnalyzedQueryType::factual, { q, QStringLiteral("the Plan") }, 0.9f, std::nullopt },
        { "unknown type keeps the rest",
            "{\"queryType\":\"riddle\",\"expandedQueries\":[],\"referencedFileName\":\"Q3\"}", true,
            AnalyzedQueryType::unknown, { q }, 0.7f, QStringLiteral("Q3") },
        { "prose around", "Sure! {\"queryType\":\"list\",\"expandedQueries\":[]} hope it helps", true,
            AnalyzedQueryType::list, { q }, 0.7f, std::nullopt },
        { "closing before opening", "} {", false, {}, {}, 0, {} },
        { "no expansions key", "{\"queryType\":\"list\"}", false, {}, {}, 0, {} },
        { "expansion not a string", "{\"queryType\":\"list\",\"expandedQueries\":[1]}", false, {}, {}, 0, {} },
        { "confidence of the wrong kind", "{\"queryType\":\"list\",\"expandedQueries\":[],\"confidence\":\"high\"}",
            false, {}, {}, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = Analyzer::parseAnalysisResponse(QString::fromUtf8(c.reply), q, 3);
        ASSERT_EQ(parsed.has_value(), c.usable);
        if (!parsed) {
            continue;
        }
        EXPECT_EQ(parsed->queryType, c.type);
        EXPECT_EQ(parsed->expandedQueries, c.expansions);
        EXPECT_FLOAT_EQ(parsed->confidence, c.confidence);
        EXPECT_EQ(parsed->referencedFileName, c.file);
        EXPECT_EQ(parsed->targetChunks, analyzedQueryType::recommendedChunkCount(c.type));
    }
}

TEST(QueryAnalyzerPrompt, KnowledgeBaseSectionComesFromTheDescriptionElseTheBrainsName)
{
    const QString q = QStringLiteral("what is it");
    const QString unnamed = programText::unmarked(Analyzer::buildAnalysisPrompt(q, std::nullopt, QString(), 2, {}));
    EXPECT_FALSE(unnamed.contains(QStringLiteral("KNOWLEDGE BASE CONTEXT")));
    // Only a brain is searched, so a brain called "Default" is named like any other.
    // The name is the program's word there, never redacted as a person's or a place's.
    const QString marked = Analyzer::buildAnalysisPrompt(q, std::nullopt, QStringLiteral("Default"), 2, {});
    const QString userPartsReplaced = programText::unmarked(
        programText::mapUserParts(marked, [](const QString& part) { return QString(part.size(), u'x'); }));
    EXPECT_TRUE(userPartsReplaced.contains(QStringLiteral("knowledge base named: \"Default\"")));
    const QString withDefault
        = programText::unmarked(Analyzer::buildAnalysisPrompt(q, std::nullopt, QStringLiteral("Default"), 2, {}));
    EXPECT_TRUE(withDefault.contains(QStringLiteral("knowledge base named: \"Default\"")));
    const QString emptyDescription
        = programText::unmarked(Analyzer::buildAnalysisPrompt(q, QString(), QStringLiteral("Garden"), 2, {}));
    EXPECT_TRUE(emptyDescription.contains(QStringLiteral("knowledge base named: \"Garden\"")));
    const QString withHistory = programText::unmarked(Analyzer::buildAnalysisPrompt(
        q, QStringLiteral("plants"), std::nullopt, 0, { QStringLiteral("first?"), QStringLiteral("second?") }));
    EXPECT_TRUE(withHistory.startsWith(QStringLiteral(
        "Analyze this search query and provide:\n1. Query type classification\n2. Alternative search queries for "
        "better document retrieval\n\nUSER QUERY: what is it\n\nCONVERSATION CONTEXT (previous user questions):\n1. "
        "first?\n2. second?\n")));
    EXPECT_TRUE(withHistory.contains(QStringLiteral("with this description:\n\"plants\"")));
    EXPECT_TRUE(withHistory.contains(QStringLiteral("- Generate exactly 0 alternative queries\n")));
    EXPECT_TRUE(withHistory.endsWith(
        QStringLiteral("Note: Use null for referencedFileName if no specific file is mentioned.")));
}

class ModelStepTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    static inline const QString completions = QStringLiteral("/v1/chat/completions");
    void reply(const QString& content) { server.on("POST", completions, ScriptedResponse::json(chatReply(content))); }
    std::size_t calls() const { return server.requestsTo("POST", completions).size(); }
};

TEST_F(ModelStepTest, AnalyzerFallsBackWithoutACallForShortQuestionsAndOnFailures)
{
    Analyzer analyzer(provider());
    const auto shortOne = awaitResult(analyzer.analyze(QStringLiteral("Compare both"), std::nullopt, std::nullopt));
    EXPECT_EQ(shortOne.queryType, AnalyzedQueryType::factual);
    EXPECT_EQ(calls(), 0u);

    server.on("POST", completions, ScriptedResponse::json("{}", 500));
    const auto failed
        = awaitResult(analyzer.analyze(QStringLiteral("give me a summary of the meeting"), std::nullopt, std::nullopt));
    EXPECT_EQ(failed.queryType, AnalyzedQueryType::synthesis) << "the rules decide";
    EXPECT_FLOAT_EQ(failed.confidence, 0.5f);
    EXPECT_EQ(failed.expandedQueries, QStringList { QStringLiteral("give me a summary of the meeting") });

    Analyzer off(provider(), false);
    EXPECT_EQ(awaitResult(off.analyze(QStringLiteral("Understand me"), std::nullopt, std::nullopt)).queryType,
        AnalyzedQueryType::exploratory);
}

TEST_F(ModelStepTest, AnalyzerEventCarriesNoQuestionText)
{
    reply(QStringLiteral("{\"queryType\":\"factual\",\"expandedQueries\":[\"pay bands\"]}"));
    const QString question = QStringLiteral("what does Carol earn per year");
    Analyzer analyzer(provider());
    EXPECT_EQ(awaitResult(analyzer.analyze(question, std::nullopt, std::nullopt, 2)).expandedQueries.size(), 2);
    const auto events = eventsNamed(QStringLiteral("RAG.QueryAnalyzer"));
    ASSERT_EQ(events.size(), 1u);
    for (const auto& [key, value] : events[0].properties.toStdMap()) {
        EXPECT_FALSE(value.toString().contains(QStringLiteral("Carol"))) << key.toStdString();
    }
    ASSERT_TRUE(events[0].properties.contains(QStringLiteral("queryLength")));
    EXPECT_EQ(
        events[0].properties.constFind(QStringLiteral("queryLength"))->toString(), QString::number(question.size()));
}

TEST(QueryClassifierParse, FirstWordOfTheReplyNamesTheLabel)
{
    struct Case
    {
        const char* reply;
        std::optional<QueryType> label;
    };
    const Case cases[] = {
        { "Synthesis.", QueryType::synthesis },
        { "  summarise  ", QueryType::synthesis },
        { "overview of it", QueryType::synthesis },
        { "other", QueryType::unknown },
        { "broad", QueryType::exploratory },
        { "Label: factual", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(QueryClassifier::parseClassificationResponse(QString::fromUtf8(c.reply)), c.label);
    }
    EXPECT_TRUE(QueryClassifier::isSmallModel({ QStringLiteral("Offline AI"), QStringLiteral("qwen2.5:32b") }));
    EXPECT_FALSE(QueryClassifier::isSmallModel({ QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }));
    EXPECT_EQ(classifierLabel::toAnalyzerType(QueryType::exploratory), AnalyzedQueryType::exploratory);
    EXPECT_EQ(searchModeFor(QueryType::synthesis), SearchMode::interpretive);
}

QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> fixtureProvider(ProviderFixtureBase* fixture, QString systemPrompt)
{
    auto made = fixture->provider();
    made->updateSystemMsg(systemPrompt);
    co_return std::shared_ptr<BaseAIProvider>(made);
}

TEST_F(ModelStepTest, ClassifierRetriesOnceWithTheSimplePromptThenGivesUnknown)
{
    QueryClassifier classifier(
        [this](ModelPreference, QString systemPrompt, double) { return fixtureProvider(this, systemPrompt); },
        [] {
            return ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
        });
    reply(QStringLiteral("Label: factual"));
    reply(QStringLiteral("comparison"));
    EXPECT_EQ(awaitResult(classifier.classify(QStringLiteral("X or Y?"), std::nullopt, std::nullopt)),
        QueryType::comparative);
    ASSERT_EQ(calls(), 2u);
    EXPECT_EQ(lastUserText(server.requestsTo("POST", completions)[1]),
        QStringLiteral("Query: X or Y?\nOne-word label only:"));

    EXPECT_EQ(awaitResult(classifier.classify(QStringLiteral(" \n "), std::nullopt, std::nullopt)), QueryType::unknown);
    QueryClassifier noModel(
        [this](ModelPreference, QString systemPrompt, double) { return fixtureProvider(this, systemPrompt); },
        [] {
            return ModelPreference { QStringLiteral("OpenAI"), QString() };
        });
    EXPECT_EQ(awaitResult(noModel.classify(QStringLiteral("anything at all"), std::nullopt, std::nullopt)),
        QueryType::unknown);
    EXPECT_EQ(calls(), 2u) << "a blank query and a missing model ask nothing";
}

TEST(FollowUpParse, VerdictsAreReadStrictly)
{
    struct Case
    {
        const char* reply;
        bool usable;
        bool needsNewSearch;
        float confidence;
    };
    const Case cases[] = {
        { "```json\n{\"needsNewSearch\": false, \"reasoning\": \"same\"}\n```", true, false, 0.8f },
        { "Here: {\"needsNewSearch\": true, \"confidence\": 1.5} done", true, true, 1.5f },
        { "no braces", false, false, 0 },
        { "} {", false, false, 0 },
        { "{\"needsNewSearch\": \"true\"}", false, false, 0 },
        { "{\"needsNewSearch\": true}{\"needsNewSearch\": false}", false, false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto parsed = FollowUpSearchClassifier::parseResponse(QString::fromUtf8(c.reply));
        ASSERT_EQ(parsed.has_value(), c.usable);
        if (parsed) {
            EXPECT_EQ(parsed->needsNewSearch, c.needsNewSearch);
            EXPECT_FLOAT_EQ(parsed->confidence, c.confidence);
        }
    }
    const QString prompt = programText::unmarked(FollowUpSearchClassifier::buildClassificationPrompt(
        QStringLiteral("new?"), { QStringLiteral("a?"), QStringLiteral("b?"), QStringLiteral("c?") }));
    EXPECT_TRUE(prompt.contains(QStringLiteral("(oldest to newest):\n1. a?\n2. b?\n3. c?\n\nNEW QUESTION: new?")));
    EXPECT_TRUE(prompt.endsWith(QStringLiteral("same topic        ")));
}

TEST_F(ModelStepTest, FollowUpLeavesTheChatHistoryAloneAndDefaultsToANewSearch)
{
    auto chat = provider();
    chat->appendToHistoryList(QStringLiteral("earlier"), QStringLiteral("answer"));
    reply(QStringLiteral("{\"needsNewSearch\": false, \"confidence\": 0.7}"));
    reply(QStringLiteral("I think so"));
    const auto reuse = awaitResult(
        FollowUpSearchClassifier::classify(QStringLiteral("and the second one?"), { QStringLiteral("first") }, chat));
    EXPECT_FALSE(reuse.needsNewSearch);
    EXPECT_EQ(chat->history().size(), 2u) << "the chat's provider was not used";
    const nlohmann::json sent = nlohmann::json::parse(server.requestsTo("POST", completions)[0].body.toStdString());
    EXPECT_EQ(sent["messages"].size(), 2u) << "system and prompt only";

    const auto fallback = awaitResult(FollowUpSearchClassifier::classify(
        QStringLiteral("what about Dave?"), { QStringLiteral("tell me about Erin") }, chat));
    EXPECT_TRUE(fallback.needsNewSearch);
    EXPECT_FLOAT_EQ(fallback.confidence, 0.5f);
    EXPECT_EQ(fallback.reasoning, QStringLiteral("Classification failed, defaulting to new search"));
    const auto events = eventsNamed(QStringLiteral("Chat.Error.Classification"));
    ASSERT_EQ(events.size(), 1u);
    for (const auto& [key, value] : events[0].properties.toStdMap()) {
        EXPECT_FALSE(value.toString().contains(QStringLiteral("Dave"))) << key.toStdString();
        EXPECT_FALSE(value.toString().contains(QStringLiteral("Erin"))) << key.toStdString();
    }
}

TEST(QueryExpansionRules, KindWordWindowAndReplyReading)
{
    using Engine = QueryExpansionEngine;
    EXPECT_EQ(Engine::detectExpansionCase(QStringLiteral("apples or oranges for breakfast")),
        Engine::ExpansionCase::comparison);
    EXPECT_EQ(Engine::detectExpansionCase(QStringLiteral("how do I reset my password")), Engine::ExpansionCase::howTo);
    EXPECT_EQ(Engine::detectExpansionCase(QStringLiteral("how does reset work")), Engine::ExpansionCase::general);
    EXPECT_EQ(Engine::parseQueryArray(QStringLiteral("Sure: [\"a b c\", \"  \", \"A B C\"] ok")),
        (QStringList { QStringLiteral("a b c"), QStringLiteral("A B C") }));
    EXPECT_FALSE(Engine::parseQueryArray(QStringLiteral("] [")));
    const QString prompt = programText::unmarked(
        Engine::buildExpansionPrompt(QStringLiteral("X versus Y"), Engine::ExpansionCase::comparison, std::nullopt, 2));
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Generate 2 alternative search queries")));
    EXPECT_TRUE(prompt.contains(QStringLiteral("For this comparison query, ensure you generate:")));
}

TEST_F(ModelStepTest, ExpansionRunsForThreeToTwentyFiveWordsAndKeepsAtMostTheVariationsAsked)
{
    QueryExpansionEngine engine(provider());
    reply(QStringLiteral("[\"one\", \"TWENTY five words\", \"two\", \"three\", \"four\"]"));
    QStringList words;
    for (int i = 0; i < 25; ++i) {
        words << QStringLiteral("word");
    }
    const QString twentyFive = words.join(u' ');
    const QStringList expanded = awaitResult(engine.expandQuery(twentyFive, std::nullopt, 3));
    EXPECT_EQ(expanded.size(), 4);
    EXPECT_EQ(expanded.first(), twentyFive);
    EXPECT_EQ(calls(), 1u);
    const QString twentySix = twentyFive + QStringLiteral(" more");
    EXPECT_EQ(awaitResult(engine.expandQuery(twentySix, std::nullopt, 3)), QStringList { twentySix });
    EXPECT_EQ(awaitResult(engine.expandQuery(QStringLiteral("tell me about tomatoes"), std::nullopt, 0)),
        QStringList { QStringLiteral("tell me about tomatoes") });
    EXPECT_EQ(calls(), 2u) << "26 words ask nothing";
    for (const auto& event : eventsNamed(QStringLiteral("RAG.QueryExpansion"))) {
        for (const auto& [key, value] : event.properties.toStdMap()) {
            EXPECT_FALSE(value.toString().contains(QStringLiteral("word word"))) << key.toStdString();
        }
    }
}

} // namespace corvane::test
