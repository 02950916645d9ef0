/*
 * Tests how model replies become a decision on whether a question needs tools, and what is decided
 * when a reply is unreadable or never comes. The plain tests hand reply strings straight to the
 * parsers, validators and prompt builders. The ClassifierWireTest cases run the whole classify()
 * call against the scripted server, then look at both the result and the recorded request bodies.
 * There the reply has to be scripted before classify() is awaited, and the requests read after it.
 */
#include "ai/tools/QueryClassifiers.h"
#include "ai/tools/ToolCallingService.h"

#include "ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include "redaction/ProgramText.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

// Takes the last message, so it relies on the user's turn closing the request. A body that is not
// JSON yields an empty string rather than a crash, because Qt's JSON getters fall back to empty
// values.
QString userMessageOf(const QByteArray& body)
{
    const QJsonArray messages = QJsonDocument::fromJson(body).object().value(QStringLiteral("messages")).toArray();
    return messages.last().toObject().value(QStringLiteral("content")).toString();
}

// The counterpart for the front of the list: the system prompt has to be the first message sent.
QString systemMessageOf(const QByteArray& body)
{
    const QJsonArray messages = QJsonDocument::fromJson(body).object().value(QStringLiteral("messages")).toArray();
    return messages.first().toObject().value(QStringLiteral("content")).toString();
}

} // namespace

TEST(AgentModeClassifier, FirstMessageRepliesAreReadLeniently)
{
    struct Case
    {
        const char* name;
        QString reply;
        std::optional<bool> needs; // none = not read
        const char* reasoning;
    };
    // A reply that is nothing but JSON may hold a brace inside a string, but with prose around it
    // the same brace defeats the extraction. The value is then inferred from the text and the
    // reasoning replaced by a fixed phrase. A copied "true/false" is not JSON either and is
    // inferred as true. Without the key there is no result at all.
    const Case cases[] = {
        { "think block then JSON",
            QStringLiteral("<think>hmm {</think>{\"needsAgenticMode\": true, \"reasoning\": \"r\"}"), true, "r" },
        { "fenced with prose",
            QStringLiteral("Sure:\n```json\n{\"needsAgenticMode\": false, \"reasoning\": \"plain\"}\n```"), false,
            "plain" },
        { "brace in reasoning with prose",
            QStringLiteral("Here: {\"needsAgenticMode\": false, \"reasoning\": \"a } b\"} done"), false,
            "Inferred from response text" },
        { "brace in reasoning alone", QStringLiteral("{\"needsAgenticMode\": false, \"reasoning\": \"a } b\"}"), false,
            "a } b" },
        { "template copied", QStringLiteral("{\"needsAgenticMode\": true/false, \"reasoning\": \"x\"}"), true,
            "Inferred from response text" },
        { "no key", QStringLiteral("I think it needs tools"), std::nullopt, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed
            = UnifiedQueryClassifier::parseFirstMessageResponse(UnifiedClassifierPrompts::stripThinkingTags(c.reply));
        // Also guards the dereference of c.needs below. ASSERT leaves the test function, so a
        // mismatch here skips the remaining cases, while the EXPECT checks let them run on.
        ASSERT_EQ(parsed.has_value(), c.needs.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->needsAgenticMode, *c.needs);
            EXPECT_EQ(parsed->reasoning, QString::fromUtf8(c.reasoning));
        }
    }
}

TEST(AgentModeClassifier, FollowUpRepliesAndTheirValidity)
{
    struct Case
    {
        const char* name;
        QString reply;
        bool parsed;
        // Compared only when the reply parses; in the rows that do not parse it has no effect.
        bool valid;
    };
    // Parsing and validity are separate steps. A null or whitespace-only answer still parses, but
    // is invalid when canAnswerFromContext is true, since there would be nothing to show. With
    // canAnswerFromContext false the answer does not count against the reply. Missing reasoning
    // already fails the parse. Replies go in unstripped here, so a brace inside a think block
    // spoils the extraction.
    const Case cases[] = {
        { "answer from context",
            QStringLiteral("{\"canAnswerFromContext\": true, \"directAnswer\": \"Yes.\", \"needsAgenticMode\": false, "
                           "\"reasoning\": \"r\"}"),
            true, true },
        { "null answer",
            QStringLiteral("{\"canAnswerFromContext\": true, \"directAnswer\": null, \"needsAgenticMode\": "
                           "false, \"reasoning\": \"r\"}"),
            true, false },
        { "blank answer",
            QStringLiteral("{\"canAnswerFromContext\": true, \"directAnswer\": \"  \\n\", "
                           "\"needsAgenticMode\": false, \"reasoning\": \"r\"}"),
            true, false },
        { "answer kept with false",
            QStringLiteral("{\"canAnswerFromContext\": false, \"directAnswer\": \"x\", "
                           "\"needsAgenticMode\": true, \"reasoning\": \"r\"}"),
            true, true },
        { "not stripped: brace in a think block",
            QStringLiteral("<think>{ </think>{\"canAnswerFromContext\": false, \"needsAgenticMode\": true, "
                           "\"reasoning\": \"r\"} trailing"),
            false, false },
        { "missing reasoning", QStringLiteral("{\"canAnswerFromContext\": false, \"needsAgenticMode\": true}"), false,
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = UnifiedQueryClassifier::parseFollowUpResponse(c.reply);
        ASSERT_EQ(parsed.has_value(), c.parsed);
        if (parsed) {
            EXPECT_EQ(UnifiedQueryClassifier::validateFollowUpClassification(*parsed), c.valid);
        }
    }
    // The stored answer stays readable through directAnswer() although canAnswerDirectly() is
    // false, so callers have to ask the latter before showing it.
    FollowUpClassification kept { false, QStringLiteral("x"), true, QStringLiteral("r") };
    const UnifiedClassificationResult result(kept);
    EXPECT_FALSE(result.canAnswerDirectly());
    EXPECT_EQ(result.directAnswer(), QStringLiteral("x"));
    EXPECT_TRUE(result.needsAgenticMode());
    // A result built from an error leans towards the agent and carries the error's message in its
    // reasoning.
    const UnifiedClassificationResult failed(AppError(QStringLiteral("x"), 1, QStringLiteral("down")));
    EXPECT_TRUE(failed.needsAgenticMode());
    EXPECT_EQ(failed.reasoning(), QStringLiteral("Classification error: down"));
}

TEST(AgentModeClassifier, PromptsAndCleaning)
{
    // The newline counts pin the length of the prompts: adding or removing a line in either one
    // means changing the number here.
    EXPECT_EQ(UnifiedClassifierPrompts::firstMessageSystemPrompt().count(u'\n'), 48);
    EXPECT_EQ(UnifiedClassifierPrompts::followUpSystemPrompt().count(u'\n'), 50);
    // Two rules at once: a closed block goes even when its tag name merely begins with "Thinking",
    // and an unclosed tag takes everything after it. The remaining " answer " is trimmed.
    EXPECT_EQ(UnifiedClassifierPrompts::stripThinkingTags(
                  QStringLiteral("<ThinkingJSON>{\"a\":1}\n</ThinkingJSON> answer <think>open")),
        QStringLiteral("answer"));
    // When stripping would leave nothing, the reply is kept and only trimmed, so the caller does
    // not get an empty text.
    EXPECT_EQ(UnifiedClassifierPrompts::stripThinkingTags(QStringLiteral("<think>only</think>  ")),
        QStringLiteral("<think>only</think>"));

    // The two sides of the length limit for an earlier answer: 2500 characters pass whole, 2501
    // are cut to 2500 and followed by "...".
    const QString exact(2500, u'a');
    const QString over(2501, u'b');
    // Four exchanges go in and the last three come out, so "first" is missing from the expected
    // prompt. The second loses its context block and the "Now, " lead-in, and the third, having no
    // answer, gets no Assistant line.
    const std::vector<Exchange> history {
        { QStringLiteral("first"), QStringLiteral("one") },
        { QStringLiteral("<Context>c</Context>Now, second"), exact },
        { QStringLiteral("third"), std::nullopt },
        { QStringLiteral("fourth"), over },
    };
    const QString prompt = programText::unmarked(
        UnifiedClassifierPrompts::followUpUserPrompt(QStringLiteral("q"), history, QStringLiteral("B")));
    EXPECT_EQ(prompt,
        QStringLiteral("Active Brain: B\n\nPrevious Conversation:\nUser: second\nAssistant: ") + exact
            + QStringLiteral("\n\nUser: third\n\nUser: fourth\nAssistant: ") + QString(2500, u'b')
            + QStringLiteral("...\n\n\nCurrent User Question: q\n\nAnalyze this question and return JSON only."));
}

class ClassifierWireTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    // The content is pasted into a JSON string without escaping, so a caller whose reply is itself
    // JSON has to pass its quotes already escaped with backslashes.
    void reply(const QString& content)
    {
        server.on("POST", QStringLiteral("/v1/chat/completions"), ScriptedResponse::json(wholeReply(content)));
    }
    std::vector<RecordedRequest> sent() const
    {
        return server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    }
};

TEST_F(ClassifierWireTest, TheRequestIsRedactedHistoryIncludedAndTheCallersProviderUntouched)
{
    reply(QStringLiteral(
        "{\\\"canAnswerFromContext\\\": false, \\\"needsAgenticMode\\\": true, \\\"reasoning\\\": \\\"r\\\"}"));
    // The this-> is needed because the new variable hides the fixture's method of the same name,
    // even within its own initialiser.
    auto provider = this->provider();
    // Gives the caller's provider a history of its own, so the checks at the end can tell whether
    // classify() added to it or replaced the system message.
    provider->appendToHistoryList(QStringLiteral("earlier"), QStringLiteral("answer"));
    const std::vector<Exchange> history { { QStringLiteral("Who is Bob?"), QStringLiteral("Bob is Alice's friend") } };
    const UnifiedClassificationResult result = awaitResult(
        UnifiedQueryClassifier::classify(QStringLiteral("And Alice?"), history, QStringLiteral("Farm"), provider));
    ASSERT_TRUE(result.followUp());
    EXPECT_TRUE(result.needsAgenticMode());
    ASSERT_EQ(sent().size(), 1u);
    const QByteArray body = sent()[0].body;
    EXPECT_FALSE(body.contains("Alice")) << body.toStdString();
    EXPECT_FALSE(body.contains("Bob")) << body.toStdString();
    // The match stops before the number, which depends on how the text is split for redaction:
    // taken as one text, Alice becomes PERSON_1 and Bob PERSON_2, because the double walks its
    // names in that order.
    EXPECT_TRUE(userMessageOf(body).startsWith(u"Active Brain: Farm\n\nPrevious Conversation:\nUser: Who is PERSON_"));
    EXPECT_TRUE(systemMessageOf(body).startsWith(u"You are a conversation analyzer"));
    EXPECT_EQ(provider->history().size(), 2u);
    EXPECT_EQ(provider->systemMessage().content, QStringLiteral("You are a helpful assistant."));
}

TEST_F(ClassifierWireTest, OutcomesOnlineAndOffline)
{
    struct Case
    {
        const char* name;
        bool offline;
        bool followUp;
        std::vector<QString> replies; // empty: the service fails
        bool needsAgent;
        const char* reasoning;
        int requests;
    };
    const QString noJson = QStringLiteral("no idea");
    // A failed service means the agent when online but no agent when offline. Only an unreadable
    // first message offline leads to a second, simpler YES or NO question; follow-ups settle for a
    // default after one request. That second reply is trimmed and upper-cased, and "NO but YES
    // later" counts as no, so a YES somewhere in the text is not enough. The invalid follow-up
    // claims it can answer but brings no answer.
    const Case cases[] = {
        { "first, unreadable, online", false, false, { noJson }, false, "Failed to parse classifier response", 1 },
        { "first, unreadable, offline: YES", true, false, { noJson, QStringLiteral("  yes, it does") }, true,
            "Offline simplified classifier: YES, IT DOES", 2 },
        { "first, unreadable, offline: NO", true, false, { noJson, QStringLiteral("NO but YES later") }, false,
            "Offline simplified classifier: NO BUT YES LATER", 2 },
        { "first, service fails, online", false, false, {}, true, "Classification error: ", 1 },
        { "first, service fails, offline", true, false, {}, false,
            "Offline classification error, defaulting to non-agentic", 1 },
        { "follow-up, unreadable, online", false, true, { noJson }, false, "Failed to parse classifier response", 1 },
        { "follow-up, unreadable, offline", true, true, { noJson }, false,
            "Offline parse failure, defaulting to non-agentic", 1 },
        { "follow-up, invalid, offline", true, true,
            { QStringLiteral("{\\\"canAnswerFromContext\\\": true, \\\"needsAgenticMode\\\": false, \\\"reasoning\\\": "
                             "\\\"r\\\"}") },
            false, "Offline invalid response, defaulting to non-agentic", 1 },
        { "follow-up, service fails, offline", true, true, {}, false,
            "Offline classification error, defaulting to non-agentic", 1 },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One path per case on the fixture's server: a server per case would wait out the
        // client's kept-alive connections when it stops.
        const QString path = QStringLiteral("/case%1/v1/chat/completions").arg(++index);
        auto target = provider();
        target->m_endpoint = server.url(path);
        // The expected count of one request for these cases also pins that a failed send is not
        // repeated.
        if (c.replies.empty()) {
            server.on("POST", path, ScriptedResponse::json("{}", 500));
        }
        // Replies are registered in the order they are to be served, so the unreadable one meets
        // the first request and the YES or NO text the second.
        for (const QString& r : c.replies) {
            server.on("POST", path, ScriptedResponse::json(wholeReply(r)));
        }
        std::vector<Exchange> history;
        // The history alone picks the path: empty means a first message, one exchange is enough
        // for a follow-up.
        if (c.followUp) {
            history.push_back({ QStringLiteral("hi"), QStringLiteral("hello") });
        }
        const UnifiedClassificationResult result = awaitResult(UnifiedQueryClassifier::classify(
            QStringLiteral("question"), history, QStringLiteral("default"), target, c.offline));
        EXPECT_EQ(result.needsAgenticMode(), c.needsAgent);
        // Only the beginning is compared, because the online failure appends the text of the error
        // after "Classification error: ".
        EXPECT_TRUE(result.reasoning().startsWith(QString::fromUtf8(c.reasoning))) << result.reasoning().toStdString();
        EXPECT_FALSE(result.canAnswerDirectly());
        const auto requests = server.requestsTo("POST", path);
        ASSERT_EQ(int(requests.size()), c.requests);
        // The fallback question is compared in full: it carries the bare query, with neither the
        // brain's name nor any history.
        if (c.requests == 2) {
            EXPECT_EQ(systemMessageOf(requests[1].body), QStringLiteral("Answer YES or NO only."));
            EXPECT_EQ(userMessageOf(requests[1].body),
                QStringLiteral("Does this question need web search or file search to answer? Query: \"question\"\n"
                               "Answer YES or NO:"));
        }
    }
}

TEST(FollowUpDecisionParser, ReadsAndValidates)
{
    struct Case
    {
        const char* name;
        QString reply;
        bool read;
        bool usable;
    };
    // As with the classifier, a brace inside the answer is harmless only when the JSON stands
    // alone. The key has to match in letter case and hold a real boolean, so the string "true" is
    // rejected. A decision that wants no more tools is usable only with an answer that is neither
    // null nor blank.
    const Case cases[] = {
        { "prose around", QStringLiteral("Ok ```{\"needsMoreTools\": false, \"finalAnswer\": \"Paris\"}``` bye"), true,
            true },
        { "brace in answer, alone", QStringLiteral("{\"needsMoreTools\": false, \"finalAnswer\": \"a } b\"}"), true,
            true },
        { "brace in answer, with prose", QStringLiteral("x {\"needsMoreTools\": false, \"finalAnswer\": \"a } b\"} y"),
            false, false },
        { "null answer", QStringLiteral("{\"needsMoreTools\": false, \"finalAnswer\": null}"), true, false },
        { "blank answer", QStringLiteral("{\"needsMoreTools\": false, \"finalAnswer\": \" \\n \"}"), true, false },
        { "more tools with an answer", QStringLiteral("{\"needsMoreTools\": true, \"finalAnswer\": \"x\"}"), true,
            true },
        { "no key", QStringLiteral("{\"finalAnswer\": \"x\"}"), false, false },
        { "other letter case", QStringLiteral("{\"NeedsMoreTools\": true}"), false, false },
        { "wrong type", QStringLiteral("{\"needsMoreTools\": \"true\"}"), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decision = FollowUpClassifierParser::parseDecision(c.reply);
        // Unread replies end here, so their usable value is not looked at.
        ASSERT_EQ(decision.has_value(), c.read);
        if (decision) {
            EXPECT_EQ(FollowUpClassifierParser::validateDecision(*decision), c.usable);
        }
    }
}
