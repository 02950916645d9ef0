/*
 * Runs the RAG quality tester from its question file to its report, with the model's replies
 * scripted on a test server. The tester reads test_questions.json from a temporary folder, builds
 * an agent for each question and writes test_results.json to the same folder. A test sets up the
 * input file and the model first, then calls tester() and runs it. Unusable input ends a run
 * without a failed outcome and without a report, so those cases are checked through the debug log.
 * The last test covers the static helpers for reading a stream, writing a list and matching
 * keywords.
 */
#include "AgentTestSupport.h"

#include "agent/RAGQualityTester.h"
#include "agent/ReActChatAgent.h"
#include "foundation/DebugLog.h"
#include "testing/DebugLogRecorder.h"

#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace agent_rag_quality_tester_test {

// Sends the parts and closes the stream before anyone reads it, so the reader meets exactly these
// piece boundaries and then the end.
TextStream pieces(const QStringList& parts)
{
    TextStreamPair pair = openTextStream();
    for (const QString& part : parts) {
        pair.writer.send(part);
    }
    pair.writer.finish();
    // A member of a local object is not moved implicitly on return, so the move has to be written
    // out.
    return std::move(pair.stream);
}

// Returns void because ASSERT_TRUE needs that. The file is closed when the function ends, so the
// bytes are complete before the tester opens it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace agent_rag_quality_tester_test

using namespace agent_rag_quality_tester_test;

class RAGQualityHarness : public AgentFixture
{
protected:
    // The harness reports only through the debug log, which writes while tracing is on.
    void SetUp() override { setTraceAllowed(u"on"_s); }
    // The trace setting is not a member of the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override { setTraceAllowed(QString()); }

    QTemporaryDir folder;
    ModelPreference model { u"OpenAI"_s, u"gpt-4o"_s };
    QStringList brainsAsked;

    // The callbacks capture the fixture, not copies of its members: the fixture has to outlive the
    // tester, and the model is read when the tester asks for it.
    RAGQualityTester tester()
    {
        RAGQualityTester::Services services;
        services.testDirectory = folder.path();
        services.chatModel = [this] {
            return model;
        };
        services.isOfflineModelLoaded = [](const QString& name) {
            return name == u"loaded-model"_s;
        };
        services.makeProvider = [this](ModelPreference, QString, double) {
            // The provider is passed as a parameter and not captured. A coroutine keeps its
            // parameters in its own frame, while the captures of this temporary lambda would be
            // gone once the statement ends.
            return [](std::shared_ptr<BaseAIProvider> made) -> QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> {
                co_return made;
            }(provider());
        };
        // The tool maker gives null for every name, so the agents here run without tools. The
        // brain is noted for each agent that is built.
        services.makeAgent = [this](std::shared_ptr<BaseAIProvider> made, QString brain, int maxIterations) {
            brainsAsked << brain;
            EXPECT_EQ(maxIterations, 3);
            return std::make_unique<ReActChatAgent>(
                made, brain, [](const QString&, CancelToken) { return nullptr; }, nullptr, maxIterations);
        };
        return RAGQualityTester(std::move(services));
    }

    nlohmann::json report() const
    {
        QFile file(folder.filePath(u"test_results.json"_s));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return nlohmann::json::parse(file.readAll().toStdString());
    }
};

TEST_F(RAGQualityHarness, AnswersEachQuestionAndWritesASortedReport)
{
    // The first question has three keywords, of which the scripted answer contains Paris and
    // France but not Lyon. The second has four that its error text does not contain. 2 of 7 is
    // 28.57 %, and the log shows it cut to 28, not rounded to 29.
    writeFile(folder.filePath(u"test_questions.json"_s), R"([
        {"id": "q1", "question": "Where is the capital?", "brainName": "default", "expectedAnswer": "Paris",
         "expectedKeywords": ["Paris", "France", "Lyon"]},
        {"id": "q2", "question": "Second?", "brainName": "default", "expectedAnswer": "x",
         "expectedKeywords": ["zebra1", "qqq9", "xyzzy", "wombat7"]}
    ])");
    // Two replies serve the first question: a selection without a tool, then the answer. The 429
    // response queued after them meets the second question.
    script({ chatReply(u"{\"thought\": \"done\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"It is PARIS, in france."_s) });
    server.on("POST", completions, ScriptedResponse::json(R"({"error":{"message":"quota"}})", 429));
    DebugLogRecorder log;
    RAGQualityTester harness = tester();
    ASSERT_FALSE(async_test::waitForOutcome(harness.runTests()).failed());

    const nlohmann::json written = report();
    EXPECT_EQ(written["totalQuestions"], 2);
    EXPECT_EQ(written["modelUsed"], "gpt-4o");
    EXPECT_EQ(written["brainName"], "default");
    ASSERT_EQ(written["results"].size(), 2u);
    const nlohmann::json& first = written["results"][0];
    EXPECT_EQ(first["actualAnswer"], "It is PARIS, in france.");
    EXPECT_EQ(first["toolUsed"], "BrainSearch");
    EXPECT_EQ(first["retrievedChunks"].size(), 0u);
    EXPECT_TRUE(QString::fromStdString(first["timestamp"].get<std::string>()).endsWith(u'Z'));
    // A question whose request fails still gets an entry, with the error as its answer, so one
    // failure neither ends the run nor shortens the results.
    const nlohmann::json& second = written["results"][1];
    EXPECT_EQ(second["toolUsed"], "unknown");
    EXPECT_TRUE(QString::fromStdString(second["actualAnswer"].get<std::string>()).startsWith(u"ERROR: "_s));
    EXPECT_EQ(brainsAsked, (QStringList { u"default"_s, u"default"_s }));

    // Keys of every object are written in sorted order.
    QFile file(folder.filePath(u"test_results.json"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Compared in the raw text, because nlohmann::json sorts keys itself and a parsed report could
    // not show the order in the file.
    EXPECT_LT(text.indexOf("\"brainName\""), text.indexOf("\"modelUsed\""));
    EXPECT_LT(text.indexOf("\"modelUsed\""), text.indexOf("\"results\""));
    // brainName also occurs at the top level, so its search starts at the results to find the one
    // inside an entry.
    EXPECT_LT(text.indexOf("\"actualAnswer\""), text.indexOf("\"brainName\"", text.indexOf("\"results\"")));

    // Two of seven keywords are found, case ignored: 28 %.
    EXPECT_NE(log.text().find("🧪 [RAGTest] Keyword match: 2/7 (28%)"), std::string::npos) << log.text();
}

TEST_F(RAGQualityHarness, EmptyBrokenAndUnloadedInputs)
{
    // The order of the blocks matters: the first needs the question file to be absent, and only
    // the last writes a report, so the earlier checks for a missing output hold. Each block has
    // its own log recorder, so no message can satisfy another block's check.
    const QString input = folder.filePath(u"test_questions.json"_s);
    {
        DebugLogRecorder log;
        RAGQualityTester harness = tester();
        ASSERT_FALSE(async_test::waitForOutcome(harness.runTests()).failed());
        EXPECT_NE(log.text().find("ERROR: Could not read file at"), std::string::npos);
        EXPECT_FALSE(QFile::exists(harness.outputPath()));
    }
    {
        // Valid JSON, but the entry has no expectedKeywords, and one such entry makes the whole
        // list undecodable.
        writeFile(input, R"([{"id": "q1", "question": "?", "brainName": "b", "expectedAnswer": "x"}])");
        DebugLogRecorder log;
        RAGQualityTester harness = tester();
        ASSERT_FALSE(async_test::waitForOutcome(harness.runTests()).failed());
        EXPECT_NE(log.text().find("ERROR: Could not decode JSON. Check format."), std::string::npos);
        EXPECT_FALSE(QFile::exists(harness.outputPath()));
    }
    {
        writeFile(input, "[]");
        // The isOfflineModelLoaded callback accepts just 'loaded-model', so this one counts as not
        // loaded. The question list is empty, and the missing model still stops the run.
        model = { u"Corvane Offline"_s, u"other-model"_s };
        DebugLogRecorder log;
        RAGQualityTester harness = tester();
        ASSERT_FALSE(async_test::waitForOutcome(harness.runTests()).failed());
        // Makes sure the provider name used here really counts as offline, which the message
        // checked next depends on.
        ASSERT_TRUE(modelPreference::isCorvaneOffline(model));
        EXPECT_NE(log.text().find("ERROR: Offline model 'other-model' is not loaded!"), std::string::npos);
        EXPECT_FALSE(QFile::exists(harness.outputPath()));
    }
    {
        // An empty list is valid input and does produce a report. With no results, model and brain
        // are written as 'unknown' although a model is set, and no keyword rate is logged, as
        // there is no keyword to divide by.
        writeFile(input, "[]");
        model = { u"OpenAI"_s, u"gpt-4o"_s };
        DebugLogRecorder log;
        RAGQualityTester harness = tester();
        ASSERT_FALSE(async_test::waitForOutcome(harness.runTests()).failed());
        EXPECT_NE(log.text().find("🧪 [RAGTest] Loaded 0 test questions"), std::string::npos);
        EXPECT_EQ(log.text().find("Keyword match"), std::string::npos);
        const nlohmann::json written = report();
        EXPECT_EQ(written["totalQuestions"], 0);
        EXPECT_EQ(written["results"].size(), 0u);
        EXPECT_EQ(written["modelUsed"], "unknown");
        EXPECT_EQ(written["brainName"], "unknown");
    }
    EXPECT_EQ(server.requests().size(), 0u);
}

TEST(RAGQualityGuards, RepeatedAndOverlongAnswersStopTheReading)
{
    // The two lengths lie on either side of the size from which repeats are counted: pieces of 30
    // characters count, pieces of 20 do not.
    const QString thirty(30, u'r');
    const QString twenty(20, u's');
    struct Case
    {
        QStringList parts;
        QString expected;
    };
    // In the first case 4 × 30 = 120 characters come back and 'never' is left out. Three repeats
    // followed by a different piece do not trigger the stop.
    const Case cases[] {
        // The fourth identical long piece stops the reading; all four stay.
        { { thirty, thirty, thirty, thirty, u"never"_s }, thirty.repeated(4) },
        { { thirty, thirty, thirty, u"end"_s }, thirty.repeated(3) + u"end"_s },
        { { twenty, twenty, twenty, twenty, twenty, u"end"_s }, twenty.repeated(5) + u"end"_s },
        // One piece over the limit is kept whole.
        { { QString(2500, u'x'), u"more"_s }, QString(2500, u'x') },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(async_test::awaitResult(RAGQualityTester::readGuardedAnswer(pieces(c.parts))), c.expected);
    }
    // Quotes and backslashes inside an item are escaped, so an item cannot close its own quotes
    // early.
    EXPECT_EQ(RAGQualityTester::listNotation({ u"a\"b"_s, u"c\\d"_s }), u"[\"a\\\"b\", \"c\\\\d\"]"_s);
    EXPECT_EQ(RAGQualityTester::listNotation({}), u"[]"_s);
    // The match ignores case, and the result holds the keyword as it was given, not as the answer
    // spells it.
    EXPECT_EQ(RAGQualityTester::keywordsHit(u"PARIS is big"_s, { u"Paris"_s, u"Rome"_s }), QStringList { u"Paris"_s });
}
