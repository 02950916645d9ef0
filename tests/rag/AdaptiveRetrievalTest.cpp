/*
 * Drives AdaptiveRAG from question to answer stream with scripted parts, then checks
 * AdaptiveRAGClient and RAGClassifier against a scripted server. In the first half FixedComplexity
 * picks the path, retrieveFrom supplies contexts and ScriptedClient writes the model's answers: a
 * moderate question takes one retrieval, a complex one repeats sub-query, retrieval, intermediate
 * answer and completeness check for at most five steps. The doubles record what they were asked,
 * and the tests compare those records once the run is over. In the second half replies are queued
 * on the server in the order the calls will use them.
 */
#include "RagTestSupport.h"

#include "rag/AdaptiveRetrieval.h"
#include "redaction/ProgramText.h"
#include "testing/AsyncTestSupport.h"
#include "testing/TestGate.h"

namespace corvane::test {

using async_test::awaitResult;
using async_test::waitForOutcome;

namespace rag_adaptive_retrieval_test {

// Takes the list by value so that the coroutine frame owns it; the pieces are read long after the
// caller's temporary list is gone.
TextStream piecesOf(QStringList pieces)
{
    for (QString& piece : pieces) {
        co_yield piece;
    }
}

// Owns the stream while draining it. Both begin() and the increment are awaited because either may
// have to wait for the next piece; a stream that yields nothing gives an empty list.
QCoro::Task<QStringList> readAll(TextStream stream)
{
    QStringList pieces;
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        pieces << *it;
        co_await ++it;
    }
    co_return pieces;
}

/// A client whose answers the test writes; it records what it was asked.
class ScriptedClient : public LLMClient
{
public:
    QCoro::Task<QString> generateResponse(QString, std::optional<QString>, QString, CancelToken) override
    {
        co_return QString();
    }
    QCoro::Task<QString> generateIntermediateAnswer(QString subQuestion, QString context, QString, CancelToken) override
    {
        co_return QStringLiteral("answer to ") + subQuestion + QStringLiteral(" from ") + context;
    }
    QCoro::Task<QString> generateSubQuery(QString prompt, CancelToken) override
    {
        subQueryPrompts << prompt;
        // The prompt is appended first, so numbering starts at one: the first call returns "sub
        // 1", and that text then shows up in the retrieval records and the findings.
        co_return QStringLiteral("sub %1").arg(subQueryPrompts.size());
    }
    QCoro::Task<std::pair<bool, QString>> checkQueryCompletion(QString prompt, CancelToken) override
    {
        checks << prompt;
        if (hangChecks) {
            // A model that never answers. The run stops waiting for it; the check itself ends only
            // when the test lets go of it, and touches nothing of the client afterwards.
            const std::shared_ptr<corvane::test::TestGate> gate = hungChecks;
            co_await gate->wait();
            co_return std::pair<bool, QString> { false, QStringLiteral("FALSE") };
        }
        // The current prompt is already counted, so completeAfter = 1 makes the very first check
        // succeed. Zero means no check ever does, which sends a run through all its steps.
        const bool complete = completeAfter > 0 && checks.size() >= completeAfter;
        co_return std::pair<bool, QString> { complete, complete ? QStringLiteral("TRUE") : QStringLiteral("FALSE") };
    }
    QCoro::Task<QString> synthesizeFinalAnswer(QString prompt, CancelToken) override
    {
        synthesisPrompts << prompt;
        co_return QStringLiteral("synthesis");
    }
    QCoro::Task<TextStream> generateResponseStream(
        QString question, std::optional<QString> context, QString brain) override
    {
        // A missing context is recorded as an empty string, so a test cannot tell the two apart
        // here.
        finalContext = context.value_or(QString());
        finalBrain = brain;
        Q_UNUSED(question);
        co_return piecesOf({ QStringLiteral("final "), QStringLiteral("answer") });
    }

    int completeAfter = 0;
    bool hangChecks = false;
    // Shared rather than owned outright, because a hung check keeps its own copy and may outlive
    // the run that started it.
    std::shared_ptr<corvane::test::TestGate> hungChecks = std::make_shared<corvane::test::TestGate>();
    QStringList subQueryPrompts;
    QStringList checks;
    QStringList synthesisPrompts;
    QString finalContext;
    QString finalBrain;
};

// Gives a fixed verdict and counts how often it was asked, which lets a test prove that
// classification was skipped.
class FixedComplexity : public QueryComplexityClassifier
{
public:
    explicit FixedComplexity(QueryComplexityLevel level)
        : level(level)
    { }
    QCoro::Task<QueryComplexityLevel> classify(QString, CancelToken) override
    {
        ++calls;
        co_return level;
    }
    QueryComplexityLevel level;
    int calls = 0;
};

struct Retrievals
{
    QStringList questions;
    // When set, every retrieval reports this error in its result and leaves the context unset; the
    // question is still recorded.
    std::optional<AppError> error;
};

// The record is held by pointer and must outlive the task. The question is taken by value, so it
// stays valid in the coroutine frame.
QCoro::Task<BrainContextResult> retrieveFrom(Retrievals* record, QString question)
{
    record->questions << question;
    BrainContextResult result;
    if (record->error) {
        result.error = record->error;
    } else {
        result.context = QStringLiteral("ctx(") + question + u')';
    }
    co_return result;
}

} // namespace rag_adaptive_retrieval_test

using namespace rag_adaptive_retrieval_test;

class AdaptiveRAGTest : public ::testing::Test
{
protected:
    // Each call installs a new classifier, so its call count restarts at zero, while the client,
    // retrievals and statuses are shared and keep growing within one test. The retrieval callback
    // captures the fixture, which must therefore outlive the returned object.
    AdaptiveRAG make(QueryComplexityLevel level, const QString& brain = QStringLiteral("Notes"))
    {
        classifier = std::make_shared<FixedComplexity>(level);
        return AdaptiveRAG(
            classifier, client,
            [this](QString question, CancelToken) { return retrieveFrom(&retrievals, std::move(question)); },
            AdaptiveRequest { brain, QStringLiteral("the question") });
    }

    // Waits twice: first until the run hands over its answer stream, then until that stream has
    // been read to its end. Statuses are collected on the way.
    QStringList run(AdaptiveRAG& rag, bool forceSimple = false)
    {
        auto stream = awaitResult(rag.processQueryStream(
            QStringLiteral("the question"), forceSimple, [this](const QString& s) { statuses << s; }));
        return awaitResult(readAll(std::move(stream)));
    }

    std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>();
    std::shared_ptr<FixedComplexity> classifier;
    Retrievals retrievals;
    QStringList statuses;
};

TEST_F(AdaptiveRAGTest, AModerateQuestionIsAnsweredFromOneRetrieval)
{
    // The classifier would say complex; the forced simple path has to win without asking it, which
    // the zero call count confirms.
    AdaptiveRAG rag = make(QueryComplexityLevel::complex);
    EXPECT_EQ(run(rag, true), (QStringList { QStringLiteral("final "), QStringLiteral("answer") }));
    EXPECT_EQ(classifier->calls, 0) << "forced simple";
    // Compares the first two messages only, so later statuses may change without breaking this
    // test.
    EXPECT_EQ(statuses.mid(0, 2),
        (QStringList { QStringLiteral("<Thinking>Detecting the query complexity...</Thinking>"),
            QStringLiteral("<Thinking>Identified as moderate query, will perform single retrieval</Thinking>") }));
    EXPECT_EQ(retrievals.questions, QStringList { QStringLiteral("the question") });
    EXPECT_EQ(client->finalContext, QStringLiteral("ctx(the question)"));
    EXPECT_EQ(rag.getContexts(), QStringLiteral("<Context>ctx(the question)</Context>"));
}

TEST_F(AdaptiveRAGTest, AComplexQuestionStopsAtTheFirstCompleteCheck)
{
    client->completeAfter = 1;
    AdaptiveRAG rag = make(QueryComplexityLevel::complex);
    run(rag);
    EXPECT_EQ(client->subQueryPrompts.size(), 1);
    EXPECT_EQ(retrievals.questions, QStringList { QStringLiteral("sub 1") });
    // One step traced through the doubles: "sub 1" is retrieved as "ctx(sub 1)", answered as
    // "answer to sub 1 from ctx(sub 1)", and that finding, under its heading, becomes the context
    // of the final answer. No synthesis is asked for on this path.
    EXPECT_EQ(client->finalContext, QStringLiteral("Intermediate findings:\nanswer to sub 1 from ctx(sub 1)"));
    EXPECT_TRUE(client->synthesisPrompts.isEmpty());
}

TEST_F(AdaptiveRAGTest, FiveIncompleteStepsEndInASynthesis)
{
    // With completeAfter left at zero each check says incomplete, so the step limit is what ends
    // the loop.
    AdaptiveRAG rag = make(QueryComplexityLevel::complex);
    run(rag);
    EXPECT_EQ(retrievals.questions.size(), 5);
    ASSERT_EQ(client->synthesisPrompts.size(), 1);
    // Only the tail of the prompt is fixed: the findings, in step order and joined by line breaks.
    // The instructions before them are free to change.
    EXPECT_TRUE(client->synthesisPrompts[0].endsWith(QStringLiteral(
        "Intermediate findings: answer to sub 1 from ctx(sub 1)\nanswer to sub 2 from ctx(sub 2)\nanswer to sub 3 "
        "from ctx(sub 3)\nanswer to sub 4 from ctx(sub 4)\nanswer to sub 5 from ctx(sub 5)")));
    // The synthesis replaces the list of findings as context; it is not added to it.
    EXPECT_EQ(client->finalContext, QStringLiteral("synthesis"));
    QStringList steps;
    for (const QString& s : statuses) {
        if (s.contains(QStringLiteral("Performing retrieval step"))) {
            steps << s;
        }
    }
    EXPECT_EQ(steps.size(), 5);
    EXPECT_EQ(steps.last(), QStringLiteral("<Thinking>Performing retrieval step 5 of maximum 5...</Thinking>"));
    // Index 1 is the second sub-query prompt, the earliest one that has a finding to carry
    // forward.
    EXPECT_TRUE(client->subQueryPrompts[1].contains(
        QStringLiteral("\n\nInformation gathered so far:\nanswer to sub 1 from ctx(sub 1)\n\nYour task")));
}

TEST_F(AdaptiveRAGTest, ACompletenessCheckThatNeverAnswersCountsAsIncomplete)
{
    client->hangChecks = true;
    AdaptiveRAG rag = make(QueryComplexityLevel::complex);
    // Kept short because the run waits out this limit at each of its five checks, about 5 × 30 =
    // 150 ms in all.
    rag.completionCheckLimit = std::chrono::milliseconds(30);
    run(rag);
    EXPECT_EQ(client->checks.size(), 5);
    EXPECT_EQ(client->synthesisPrompts.size(), 1);
    client->hungChecks->open();
    // Each hung check holds its own copy of the gate pointer. A count of one means that only the
    // client's member is left, so all five coroutine frames have been released.
    EXPECT_TRUE(async_test::processEventsUntil([&] { return client->hungChecks.use_count() == 1; }))
        << "every abandoned check ends once its model answers";
}

TEST_F(AdaptiveRAGTest, ASingleRetrievalThatFailsFailsTheRunAndAMultiStepOneAddsNothing)
{
    retrievals.error = ragError(RagError::BrainMissing);
    AdaptiveRAG single = make(QueryComplexityLevel::moderate);
    const auto outcome = waitForOutcome(single.processQueryStream(QStringLiteral("q"), false, {}));
    ASSERT_TRUE(outcome.failed());
    EXPECT_TRUE(isRagError(outcome.appError(), RagError::BrainMissing));

    // The failed run asked for no sub-query, so numbering on the shared client still begins at
    // "sub 1" here.
    client->completeAfter = 1;
    AdaptiveRAG multi = make(QueryComplexityLevel::complex, QStringLiteral("Web Search"));
    run(multi);
    // The retrieval error is still set. The step goes on with an empty context, hence the blank at
    // the end with nothing after it.
    EXPECT_EQ(client->finalContext, QStringLiteral("Intermediate findings:\nanswer to sub 1 from "))
        << "no error text as context";
    EXPECT_EQ(client->finalBrain, QStringLiteral("websearch"));
}

class AdaptiveClientTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    static inline const QString completions = QStringLiteral("/v1/chat/completions");
    // Queues one chat answer. Tests register several before calling, and the calls receive them in
    // that order.
    void reply(const QString& content) { server.on("POST", completions, ScriptedResponse::json(chatReply(content))); }
};

TEST_F(AdaptiveClientTest, OneShotCallsLeaveTheChatHistoryAloneAndCarryTheWebDateHeader)
{
    auto chat = provider();
    chat->appendToHistoryList(QStringLiteral("hi"), QStringLiteral("hello"));
    // The injected clock fixes the date, time and weekday that the expected prompt spells out.
    AdaptiveRAGClient client(chat, std::chrono::seconds(5), [] { return QDateTime(QDate(2026, 12, 17), QTime(9, 5)); });
    reply(QStringLiteral("It is TRUE"));
    reply(QStringLiteral("true"));
    reply(QStringLiteral("an answer"));
    server.on("POST", completions, ScriptedResponse::json("{}", 500));
    // The first two replies differ in case: "It is TRUE" counts as complete because the capital
    // word occurs in it, while "true" does not.
    EXPECT_TRUE(awaitResult(client.checkQueryCompletion(QStringLiteral("p1"), CancelToken())).first);
    EXPECT_FALSE(awaitResult(client.checkQueryCompletion(QStringLiteral("p2"), CancelToken())).first);
    EXPECT_EQ(awaitResult(client.generateIntermediateAnswer(
                  QStringLiteral("sub?"), QString(), QStringLiteral("websearch"), CancelToken())),
        QStringLiteral("an answer"));
    // A completeness check turns a failed call into "not complete" with an error text, so the loop
    // can go on. The sub-query below has no such fallback and passes the failure to its caller.
    const auto failed = awaitResult(client.checkQueryCompletion(QStringLiteral("p3"), CancelToken()));
    EXPECT_FALSE(failed.first);
    EXPECT_TRUE(failed.second.startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(waitForOutcome(client.generateSubQuery(QStringLiteral("p4"), CancelToken())).failed())
        << "a failed call delivers an error";

    EXPECT_EQ(chat->history().size(), 2u) << "the chat's provider was never used";
    const auto sent = server.requestsTo("POST", completions);
    // At least three, because the third request is read by index next; an assertion stops the test
    // before that access.
    ASSERT_GE(sent.size(), 3u);
    // The provider sends a context block apart from the question, so only the text around it is compared.
    const QString intermediate = lastUserText(sent[2]);
    EXPECT_TRUE(intermediate.startsWith(QStringLiteral("Use the following contexts to answer.")));
    EXPECT_TRUE(intermediate.endsWith(
        QStringLiteral("Now, Here are some meta information,\nCurrent Date and Time: 2026-12-17 09:05\nCurrent Day: "
                       "Thursday\n\nAnswer the following. Here is the sub-query: sub?")))
        << intermediate.toStdString();
    for (const auto& request : sent) {
        // The seeded history holds two entries, so a request that carried them would have more
        // than two messages.
        EXPECT_EQ(nlohmann::json::parse(request.body.toStdString())["messages"].size(), 2u) << "no history sent";
    }
    // For an ordinary brain with no context the prompt is the question line alone, without the
    // date block that the "websearch" brain gets.
    EXPECT_EQ(programText::unmarked(client.answerPrompt(QStringLiteral("q"), QString(), QStringLiteral("Notes"))),
        QStringLiteral("Here is the query: q"));
}

// Moderate wins wherever the capital word occurs, even in "COMPLEX, not MODERATE"; any other
// answer in the table is read as complex. A failed call falls to moderate instead, the path with a
// single retrieval.
TEST_F(AdaptiveClientTest, TheComplexityVerdictReadsTheCapitalWord)
{
    const struct
    {
        const char* reply;
        QueryComplexityLevel level;
    } cases[] = {
        { "MODERATE", QueryComplexityLevel::moderate },
        { "I would say MODERATE.", QueryComplexityLevel::moderate },
        { "moderate", QueryComplexityLevel::complex },
        { "COMPLEX", QueryComplexityLevel::complex },
        { "COMPLEX, not MODERATE", QueryComplexityLevel::moderate },
    };
    // All five answers are queued before the error reply, so the loop below must ask in the same
    // order, and the sixth call meets the error.
    for (const auto& c : cases) {
        reply(QString::fromUtf8(c.reply));
    }
    server.on("POST", completions, ScriptedResponse::json("{}", 500));
    auto chat = provider();
    RAGClassifier classifier(chat);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(awaitResult(classifier.classify(QStringLiteral("q"), CancelToken())), c.level);
    }
    EXPECT_EQ(awaitResult(classifier.classify(QStringLiteral("q"), CancelToken())), QueryComplexityLevel::moderate)
        << "a failed call still gives a verdict";
    EXPECT_TRUE(chat->history().empty());
}

} // namespace corvane::test
