/*
 * Checks how a model's answer narrows search candidates, and when the service skips asking or
 * falls back to the full list. Answers are parsed directly in a table first. The later tests run
 * the whole filter against a scripted completer and look at both the returned documents and the
 * recorded prompts. The last one uses a local HTTP server, so that a real request can outlive its
 * time budget.
 */
#include "index/fulltext/ContextFilterService.h"

#include "FakeChatCompleter.h"
#include "HttpChatCompleter.h"
#include "IndexTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

using namespace corvane;
using test::chunk;
using test::FakeChatCompleter;

namespace index_context_filter_service_test {

const ModelPreference filterModel { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };

// With sources at 0 every candidate gets a file of its own. Otherwise they take turns: with 3
// sources, c0, c3 and c6 all come from file0.md. The context names file i even then, so it differs
// from the source once i reaches the source count.
DocumentList candidates(int count, int sources = 0)
{
    DocumentList list;
    for (int i = 0; i < count; ++i) {
        const QString source = sources > 0 ? QStringLiteral("/notes/file%1.md").arg(i % sources)
                                           : QStringLiteral("/notes/file%1.md").arg(i);
        list.append(chunk(QStringLiteral("c%1").arg(i), QStringLiteral("text"), source, i,
            QStringLiteral("[file%1.md] > Section %1").arg(i)));
    }
    return list;
}

} // namespace index_context_filter_service_test

using namespace index_context_filter_service_test;

// Answers count from 1 and results from 0. In "[2, 2, 9]" with five candidates the repeat is
// dropped and 9 is out of range, leaving index 1. "[4,2]" gives 1 and 3, in ascending order. An
// answer without a usable number selects all candidates, so a bad reply never empties the results.
TEST(ContextFilter, ParseTable)
{
    struct Case
    {
        const char* answer;
        qint64 count;
        QList<qint64> expected;
    };
    const QList<qint64> all5 = { 0, 1, 2, 3, 4 };
    const Case cases[] = {
        { "[2, 2, 9]", 5, { 1 } },
        { "[]", 5, all5 },
        { "none", 5, all5 },
        { "[\"1\"]", 5, all5 },
        { "[1, 2] and [4]", 5, all5 },
        { "The relevant ones are [1, 3].", 5, { 0, 2 } },
        { "Relevant: [4,2].", 5, { 1, 3 } },
        { "] backwards [", 5, all5 },
        { "[1.5]", 5, all5 },
        { "[0, 6]", 5, all5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(ContextFilterService::parseIndicesFromResponse(QString::fromUtf8(c.answer), c.count), c.expected);
    }
}

TEST(ContextFilter, ThresholdsDecideWhetherAndHowToAsk)
{
    auto completer = std::make_shared<FakeChatCompleter>();
    completer->script({ FakeChatCompleter::text(QStringLiteral("[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]")) });
    ContextFilterService filter(completer);
    auto run = [&](DocumentList docs, ModelPreference model = filterModel) {
        return QCoro::waitFor(
            filter.filterByContext(QStringLiteral("q"), docs, model, std::nullopt, 10, QStringLiteral("Brain")));
    };
    // Ten candidates already fit the limit of 10 passed by run, so no request is made.
    EXPECT_EQ(run(candidates(10)).size(), 10);
    EXPECT_TRUE(completer->requests.isEmpty());
    EXPECT_EQ(run(candidates(20), ModelPreference { QStringLiteral("Custom AI"), QStringLiteral("x") }).size(), 20);
    EXPECT_TRUE(completer->requests.isEmpty());

    // One candidate over the limit is enough to ask. The scripted answer names 1 to 10, which
    // drops the eleventh.
    EXPECT_EQ(run(candidates(11)).size(), 10);
    ASSERT_EQ(completer->requests.size(), 1);
    EXPECT_TRUE(completer->requests.last().prompt.contains(
        u"Document Contexts (numbered 1 to 11):\n1. [file0.md] > Section 0\n"));

    run(candidates(50));
    EXPECT_TRUE(completer->requests.last().prompt.contains(u"numbered 1 to 50"));
    // Fifty candidates are still listed by context; from 51 on the prompt lists distinct source
    // files instead, here four.
    run(candidates(51, 4));
    EXPECT_TRUE(completer->requests.last().prompt.contains(
        u"Source Files (numbered 1 to 4):\n1. file0.md\n2. file1.md\n3. file2.md\n4. file3.md\n\n"));
    EXPECT_EQ(completer->requests.last().redactionBrainId, QStringLiteral("Brain"));
    const qsizetype asked = completer->requests.size();
    EXPECT_EQ(run(candidates(60, 1)).size(), 60); // one source name: nothing to choose
    EXPECT_EQ(completer->requests.size(), asked);
}

TEST(ContextFilter, KeepsChosenAndUncontextedCandidatesUnlessTooFewRemain)
{
    auto completer = std::make_shared<FakeChatCompleter>();
    ContextFilterService filter(completer);
    DocumentList docs = candidates(20);
    docs[7].content.metadata.context.reset(); // shown by file name only
    auto run = [&](QString answer) {
        completer->script({ FakeChatCompleter::text(answer) });
        return test::ids(QCoro::waitFor(
            filter.filterByContext(QStringLiteral("q"), docs, filterModel, QString(), 10, std::nullopt)));
    };
    // The answer picks c0 to c3, and c7 stays because it has no context to be judged by. That
    // makes five, exactly half the limit of 10, which is enough to keep the narrowed list. The
    // result follows candidate order, not the order of the answer.
    EXPECT_EQ(run(QStringLiteral("[3, 1, 2, 4]")),
        (QStringList { QStringLiteral("c0"), QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"),
            QStringLiteral("c7") }));
    EXPECT_EQ(run(QStringLiteral("[1, 2, 3]")).size(), 20); // four kept < 10 / 2
    EXPECT_TRUE(completer->requests.last().prompt.contains(u"Query: q\nDomain context: \n\nDocument Contexts"));
}

// Sixty candidates over three sources are twenty each, so choosing sources 3 and 1 keeps forty.
// They stay in input order: c0 from file0.md comes first and c59 from file2.md last, although the
// answer named source 3 first.
TEST(ContextFilter, SourceLevelKeepsWholeSourcesInFirstSeenOrder)
{
    auto completer = std::make_shared<FakeChatCompleter>();
    completer->script({ FakeChatCompleter::text(QStringLiteral("[3, 1]")) });
    ContextFilterService filter(completer);
    const DocumentList result = QCoro::waitFor(
        filter.filterByContext(QStringLiteral("q"), candidates(60, 3), filterModel, std::nullopt, 10, std::nullopt));
    ASSERT_EQ(result.size(), 40);
    EXPECT_EQ(result.first().source(), u"/notes/file0.md");
    EXPECT_EQ(result.last().source(), u"/notes/file2.md");
}

TEST(ContextFilter, ARequestPastItsBudgetIsAbortedAndTheInputReturned)
{
    test::ScriptedServer server;
    test::ScriptedResponse slow
        = test::ScriptedResponse::json(test::HttpChatCompleter::replyBody(QStringLiteral("[1]")));
    // Far longer than the 100 millisecond budget given to the filter below, so the budget has to
    // end the request, not the reply.
    slow.delay = std::chrono::seconds(30);
    server.on("POST", QStringLiteral("/v1/chat/completions"), slow);
    auto completer = std::make_shared<test::HttpChatCompleter>(server.baseUrl());
    ContextFilterService filter(completer, std::chrono::milliseconds(100));

    const DocumentList input = candidates(20);
    // The reply would have chosen only the first candidate; getting all twenty back shows that it
    // was not used.
    EXPECT_EQ(
        QCoro::waitFor(filter.filterByContext(QStringLiteral("q"), input, filterModel, std::nullopt, 10, std::nullopt)),
        input);
    // The abandoned request ends as cancelled, not after the server's 30 seconds.
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(50)));
    ASSERT_TRUE(completer->lastError.has_value());
    EXPECT_TRUE(isHttpError(*completer->lastError, HttpError::Cancelled));
}
