// The support client against a scripted support service on 127.0.0.1: the headers and token, the
// bodies (redacted, without the brain's name), the strict replies, and what reaches the logs.
#include "../ai/ProgramRedaction.h"
#include "SupportTestDoubles.h"

#include "foundation/HttpClient.h"
#include "foundation/StrictJson.h"
#include "foundation/UserDefaults.h"
#include "support/SupportChatAPI.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"
#include "testing/RedactorPasses.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::support {
namespace {

using async_test::awaitResult;
using test::bodyOf;

// Sends questions and tickets through SupportChatAPI over HTTP to a scripted service on this
// computer, and checks both the request and the result. On the way out names become placeholders
// such as PERSON_1; on the way back the placeholders in an answer become names again, through a
// map that the redactor keeps between calls. The SupportService fixture holds the server,
// settings, redactor and client, and its question() uses fixed times and ids so that bodies can be
// compared with literals. Further tests break one setting or one part of a reply at a time and
// look at the error code and at what reached the server.
const QString anonymousId = u"123E4567-E89B-12D3-A456-426614174000"_s;

struct SupportService
{
    corvane::test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<test::NameRedactor> redactor = std::make_shared<test::NameRedactor>();
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    // Built from the three members above, so it must stay below them. It shares the settings with
    // the tests, which change them after construction and expect the next call to follow.
    SupportChatAPI api { http, defaults, redactor };

    SupportService()
    {
        // The base ends in a slash and the endpoint's name follows it: /support/ leads to
        // /support/chat and /support/ticket.
        defaults->setValue(supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/support/"_s));
        defaults->setValue(supportSettings::accessValue, u"ACCESSVA"_s);
        defaults->setValue(supportSettings::tokenPrefix, u"CORVAN:"_s);
        defaults->setValue(supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
        defaults->setValue(supportSettings::anonymousId, anonymousId);
    }

    // Leaves thread empty by default, which stands for a new conversation: the body then has no
    // threadId key at all.
    SupportQuestion question(QString text, std::optional<QString> thread = std::nullopt) const
    {
        SupportChatContext context = SupportChatContext::forPane(
            u"Support"_s, QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9, 250), Qt::UTC), SupportSystemFacts {});
        // Set so that its absence can be proved: the name is in the context handed over but must
        // not be in the body sent.
        context.brainName = u"Acme Secret Plans"_s;
        context.brainId = QUuid(u"{11111111-2222-3333-4444-555555555555}"_s);
        context.openFiles = QStringList { u"pdf"_s, u"Unknown"_s };
        return SupportQuestion { std::move(text), context, u"SESSION-1"_s, u"COR-USER"_s, std::move(thread),
            QDateTime(QDate(2025, 3, 1), QTime(14, 5, 9), Qt::UTC) };
    }
};

TEST(SupportChatAPI, AQuestionCarriesTheAgreedHeadersTheTokenAndARedactedBodyWithoutTheBrainName)
{
    SupportService service;
    // The recorders are in place before the call, so that they see the whole exchange.
    test::RecordedEvents events;
    test::TracingOn tracing;
    corvane::test::DebugLogRecorder log;
    // The scripted answer uses the placeholder that the question's name will get, which shows the
    // way back to the name. The markup around Settings has to come through unchanged.
    service.server.on("POST", u"/support/chat"_s,
        corvane::test::ScriptedResponse::json(R"({"threadId":"T-9","output":"Hello PERSON_1, try **Settings**."})"));

    Result<SupportAnswer> answer
        = awaitResult(service.api.sendMessage(service.question(u"My name is Alice Moreau and sync fails"_s)));

    // Asserted with the error's text, since the lines below reach into the answer.
    ASSERT_TRUE(answer.ok()) << answer.error().describe().toStdString();
    EXPECT_EQ(answer->threadId, u"T-9");
    EXPECT_EQ(answer->output, u"Hello Alice Moreau, try **Settings**.");
    const auto requests = service.server.requestsTo("POST", u"/support/chat"_s);
    ASSERT_EQ(requests.size(), 1u);
    const corvane::test::RecordedRequest& request = requests.front();
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("x-support"), "ACCESSVA");
    // Compared with a literal, so the token must come out the same on each run: it cannot contain
    // the current time or a random part.
    EXPECT_EQ(request.header("x-id"), "MC4+IjIvVkVBUilARldbWR1LWC5ZQlMoR14gWEFFTFhGbkVQWEVEVVxEQw==");
    EXPECT_EQ(request.header("x-id").size(), 60);
    const Json body = bodyOf(request);
    // The name alone is replaced; the words around it stay as typed.
    EXPECT_EQ(body["message"], "My name is PERSON_1 and sync fails");
    EXPECT_EQ(body["sessionId"], "SESSION-1");
    EXPECT_EQ(body["userId"], "COR-USER");
    EXPECT_EQ(body["timestamp"], "2025-03-01T14:05:09Z");
    EXPECT_FALSE(body.contains("threadId")) << "a new conversation continues no thread";
    const Json& context = body["context"];
    EXPECT_FALSE(context.contains("brainName"));
    // The id was built from text in braces and is sent without them.
    EXPECT_EQ(context["brainId"], "11111111-2222-3333-4444-555555555555");
    // The context was made at 14:05:09.250; the body carries whole seconds, so the 250
    // milliseconds are gone.
    EXPECT_EQ(context["timestamp"], "2025-03-01T14:05:09Z");
    EXPECT_EQ(context["openFiles"], Json::array({ "pdf", "Unknown" }));
    // Searches the raw body, which would also find the name under another key or inside another
    // text.
    EXPECT_FALSE(QString::fromUtf8(request.body).contains(u"Acme"_s));

    // What the logs and events keep: no text of the question or reply, no id, no access value.
    EXPECT_FALSE(log.lines().empty()) << "the exchange is logged, by status and size";
    // Log and events are joined so that one search covers both. The check above that the log is
    // not empty matters here, because an empty log would pass without proving anything.
    const QString logged = QString::fromStdString(log.text()) + events.text();
    // The words come from both directions: the question's name and text, a word of the reply, the
    // placeholder, the anonymous id, the access value and a piece of the salt.
    for (const QString& secret :
        { u"Alice"_s, u"sync fails"_s, u"Settings"_s, anonymousId, u"ACCESSVA"_s, u"saltsalt"_s, u"PERSON_1"_s }) {
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString() << " in: " << logged.toStdString();
    }
    ASSERT_EQ(events.events().size(), 1);
    EXPECT_EQ(events.events().front().first, u"User.Support.Message");
}

TEST(SupportChatAPI, AContinuedThreadIsSentBack)
{
    SupportService service;
    service.server.on(
        "POST", u"/support/chat"_s, corvane::test::ScriptedResponse::json(R"({"threadId":"T-2","output":"ok"})"));
    // The reply names T-2 while the question continues T-1, so the two cannot be mistaken for each
    // other in the check below.
    ASSERT_TRUE(awaitResult(service.api.sendMessage(service.question(u"again"_s, u"T-1"_s))).ok());
    EXPECT_EQ(bodyOf(service.server.requestsTo("POST", u"/support/chat"_s).front())["threadId"], "T-1");
}

// The service's thread keeps the session's earlier messages, so an answer may name someone the new
// message does not: it comes back with the name all the same.
TEST(SupportChatAPI, AnAnswerRepeatingAnEarlierMessagesPlaceholderShowsTheName)
{
    // One fixture serves both calls, because the name learned in the first has to be known to the
    // redactor in the second.
    SupportService service;
    // Replies scripted for the same path are given out in the order they were added, one per
    // request.
    service.server.on("POST", u"/support/chat"_s,
        corvane::test::ScriptedResponse::json(R"({"threadId":"T-1","output":"Hello PERSON_1."})"));
    service.server.on("POST", u"/support/chat"_s,
        corvane::test::ScriptedResponse::json(R"({"threadId":"T-1","output":"PERSON_1, open Export."})"));
    ASSERT_TRUE(awaitResult(service.api.sendMessage(service.question(u"I am Alice Moreau"_s))).ok());
    const Result<SupportAnswer> later
        = awaitResult(service.api.sendMessage(service.question(u"And the export?"_s, u"T-1"_s)));
    ASSERT_TRUE(later.ok());
    EXPECT_EQ(later->output, u"Alice Moreau, open Export.");
    const auto requests = service.server.requestsTo("POST", u"/support/chat"_s);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(bodyOf(requests[0])["message"], "I am PERSON_1");
    // The second question names nobody and goes out unchanged, so the name in its answer can only
    // stem from the first one.
    EXPECT_EQ(bodyOf(requests[1])["message"], "And the export?");
}

// Two kinds of failure are kept apart: a status other than 200 gives invalidResponse, and a 200
// whose body does not fit gives undecodable.
TEST(SupportChatAPI, OnlyAWholeReplyWithStatus200IsAnAnswer)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        SupportChatErrorCode code;
    };
    // The 201 case has a complete body, so the status is what fails it. Usage may be left out, but
    // when it is there it must be whole: two counts without the total are refused.
    const Case cases[] {
        { "201 with a good body", 201, R"({"threadId":"T","output":"x"})", SupportChatErrorCode::invalidResponse },
        { "500", 500, R"({"error":"down"})", SupportChatErrorCode::invalidResponse },
        { "no output", 200, R"({"threadId":"T"})", SupportChatErrorCode::undecodable },
        { "usage without total", 200,
            R"({"threadId":"T","output":"x","usage":{"prompt_tokens":1,"completion_tokens":2}})",
            SupportChatErrorCode::undecodable },
        { "not JSON", 200, "<html>", SupportChatErrorCode::undecodable },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SupportService service;
        test::RecordedEvents events;
        service.server.on("POST", u"/support/chat"_s, corvane::test::ScriptedResponse::json(test.body, test.status));
        Result<SupportAnswer> answer = awaitResult(service.api.sendMessage(service.question(u"q"_s)));
        // Asserted first, because the error is read in the next lines.
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error().domain(), supportChatErrorDomain);
        EXPECT_EQ(answer.error().code(), int(test.code));
        EXPECT_TRUE(events.events().isEmpty()) << "a failed call records no event";
    }
    // The counterpart to the usage case above: the same counts with total_tokens added are
    // accepted, so the missing key was the reason for the refusal.
    SupportService withUsage;
    withUsage.server.on("POST", u"/support/chat"_s,
        corvane::test::ScriptedResponse::json(
            R"({"threadId":"T","output":"x","usage":{"prompt_tokens":1,"completion_tokens":2,"total_tokens":3}})"));
    EXPECT_TRUE(awaitResult(withUsage.api.sendMessage(withUsage.question(u"q"_s))).ok());
}

// Takes away one of four settings per round and expects the same error code each time, with no
// request reaching the server.
TEST(SupportChatAPI, WithoutTheAgreedSettingsNothingIsSent)
{
    for (const QString& missing : { supportSettings::baseUrl, supportSettings::accessValue,
             supportSettings::tokenPrefix, supportSettings::tokenSalt }) {
        SCOPED_TRACE(missing.toStdString());
        SupportService service;
        // The fixture has filled in all the settings, so exactly one is missing in each round.
        service.defaults->remove(missing);
        Result<SupportAnswer> answer = awaitResult(service.api.sendMessage(service.question(u"q"_s)));
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error().code(), int(SupportChatErrorCode::invalidURL));
        // Asks for all requests and not for one path, so a call to a different address on the
        // server would be noticed too.
        EXPECT_TRUE(service.server.requests().empty());
    }
    SupportService fileAddress;
    // An address that is present but has the file scheme fails as well.
    fileAddress.defaults->setValue(supportSettings::baseUrl, u"file:///tmp/"_s);
    EXPECT_FALSE(awaitResult(fileAddress.api.sendMessage(fileAddress.question(u"q"_s))).ok());
}

TEST(SupportChatAPI, TheAgreedValuesTravelInClearOnlyToThisComputer)
{
    // A documentation address that no network routes: refused before any connection is tried.
    for (const QString& base : { u"http://192.0.2.1/support/"_s, u"HTTP://support.corvane.example/support/"_s }) {
        SCOPED_TRACE(base.toStdString());
        SupportService service;
        // The second address writes its scheme in capitals and must be refused like the first, so
        // the check cannot depend on the case of the letters.
        service.defaults->setValue(supportSettings::baseUrl, base);
        Result<SupportAnswer> answer = awaitResult(service.api.sendMessage(service.question(u"q"_s)));
        ASSERT_FALSE(answer.ok());
        EXPECT_EQ(answer.error().code(), int(SupportChatErrorCode::invalidURL));
        // The text is compared too, because a missing setting gives the same code; the message
        // tells the two refusals apart.
        EXPECT_EQ(answer.error().message(), u"The support service address must start with https."_s);
    }
    // This computer over http is the scripted service itself, and it is asked.
    SupportService local;
    local.server.on(
        "POST", u"/support/chat"_s, corvane::test::ScriptedResponse::json(R"({"threadId":"T","output":"x"})"));
    EXPECT_TRUE(awaitResult(local.api.sendMessage(local.question(u"q"_s))).ok());
    ASSERT_EQ(local.server.requests().size(), 1u);
    // Shows that the access value really travels over plain http when the service is on this
    // computer.
    EXPECT_EQ(local.server.requests().front().header("x-support"), "ACCESSVA");
}

// Separates two questions: whether the report can be read, and whether it says that the mail was
// taken. A refused address still gives a successful result, whose delivered() is false.
TEST(SupportChatAPI, ATicketIsDeliveredWhenTheReportSaysSoAndItsBodyIsNeverLogged)
{
    struct Case
    {
        const char* name;
        QByteArray reply;
        bool decodes;
        bool delivered;
    };
    // The part that the first four reports share. It starts without a brace, and each case
    // supplies the opening and the closing one, so those cases differ only in accepted, rejected
    // and messageId.
    const QByteArray envelope = R"("ehlo":["PIPELINING"],"envelopeTime":3,"messageTime":4,"messageSize":900,)"
                                R"("response":"250 OK","envelope":{"from":"desk@corvane.app","to":["me@example.org"]})";
    // Delivery needs an accepted address: one accepted gives true, one rejected gives false, and
    // two empty lists give false as well. Where decodes is false, the delivered value is not used.
    const Case cases[] {
        { "accepted", R"({"accepted":["me@example.org"],"rejected":[],"messageId":"<m1>",)" + envelope + "}", true,
            true },
        { "refused", R"({"accepted":[],"rejected":["me@example.org"],"messageId":"<m1>",)" + envelope + "}", true,
            false },
        { "nobody took it", R"({"accepted":[],"rejected":[],"messageId":"",)" + envelope + "}", true, false },
        { "no rejected key", R"({"accepted":["me@example.org"],"messageId":"<m1>",)" + envelope + "}", false, false },
        { "envelope without to",
            R"({"accepted":["a"],"rejected":[],"messageId":"m","ehlo":[],"envelopeTime":1,)"
            R"("messageTime":1,"messageSize":1,"response":"r","envelope":{"from":"x"}})",
            false, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SupportService service;
        test::TracingOn tracing;
        corvane::test::DebugLogRecorder log;
        service.server.on("POST", u"/support/ticket"_s, corvane::test::ScriptedResponse::json(test.reply));
        // The last value leaves the context out, and the body then has no context key.
        SupportTicketRequest ticket { u"me@example.org"_s, u"Sync broke"_s, u"Alice Moreau here, sync broke"_s, u"S"_s,
            u"U"_s, u"T-7"_s, std::nullopt };
        Result<SupportTicketReceipt> receipt = awaitResult(service.api.createTicket(ticket));
        ASSERT_EQ(receipt.ok(), test.decodes);
        // Looked into only when there is a receipt; the two unreadable reports have none.
        if (receipt) {
            EXPECT_EQ(receipt->delivered(), test.delivered);
        }
        // Checked for the unreadable reports too, since the request has gone out before its reply
        // is read.
        const Json body = bodyOf(service.server.requestsTo("POST", u"/support/ticket"_s).front());
        EXPECT_EQ(body["email"], "me@example.org") << "the address the user typed for the answer goes as typed";
        EXPECT_EQ(body["body"], "PERSON_1 here, sync broke");
        EXPECT_EQ(body["threadId"], "T-7");
        EXPECT_FALSE(body.contains("context"));
        // The domain occurs in the request and in most of the reports, so this one search covers
        // both directions.
        EXPECT_FALSE(QString::fromStdString(log.text()).contains(u"example.org"_s));
    }
}

// The message and the ticket are redacted on the program's workers while the window's thread answers its events, and
// the session's map holds across them: a second message about the same person sends the same placeholder, and both
// answers come back with the name.
TEST(SupportChatAPI, TheSessionsTextsAreRedactedOnAWorkerInOneMap)
{
    SupportService service;
    // Declared before the program that uses its path, so the folder is removed after the program
    // is gone.
    QTemporaryDir maps;
    corvane::test::ProgramRedaction program(maps.path(), 16);
    // A client of its own with the program's redactor; server, http and settings still come from
    // the fixture, whose own client is not used here.
    SupportChatAPI api { service.http, service.defaults, program.redactor };
    // The answer is made from the request that arrived. A message sent with the name in clear
    // would have no placeholder to return, the answer would be "Thanks, ." and the comparison
    // below would fail.
    service.server.respond("POST", u"/support/chat"_s, [](const corvane::test::RecordedRequest& request) {
        const QString message = QString::fromStdString(bodyOf(request)["message"].get<std::string>());
        const QString placeholder = QRegularExpression(u"PERSON_\\d+"_s).match(message).captured();
        const Json answer { { "threadId", "T-1" },
            { "output", QString(u"Thanks, "_s + placeholder + u'.').toStdString() } };
        return corvane::test::ScriptedResponse::json(QByteArray::fromStdString(answer.dump()));
    });
    service.server.on("POST", u"/support/ticket"_s,
        corvane::test::ScriptedResponse::json(
            R"({"accepted":["me@example.org"],"rejected":[],"messageId":"<m1>","ehlo":[],"envelopeTime":1,)"
            R"("messageTime":1,"messageSize":1,"response":"250 OK","envelope":{"from":"x","to":["me@example.org"]}})"));

    // Created before the first call, so that the passes of both questions and the ticket are
    // counted.
    corvane::test::RedactorPasses passes;
    for (const QString& text : { u"Alice cannot sync"_s, u"Alice still cannot sync"_s }) {
        Result<SupportAnswer> answer = awaitResult(api.sendMessage(service.question(text, u"T-1"_s)));
        ASSERT_TRUE(answer.ok()) << answer.error().describe().toStdString();
        EXPECT_EQ(answer->output, u"Thanks, Alice."_s);
    }
    // The name stands in the subject and in the body, and both have to get the placeholder already
    // used for the questions.
    SupportTicketRequest ticket { u"me@example.org"_s, u"Alice and sync"_s, u"Alice here, sync broke"_s, u"SESSION-1"_s,
        u"U"_s, u"T-1"_s, std::nullopt };
    ASSERT_TRUE(awaitResult(api.createTicket(ticket)).ok());

    // Two questions, one subject and one body are four texts to redact. More passes are allowed,
    // so the number is a lower limit.
    EXPECT_GE(passes.all(), 4);
    EXPECT_EQ(passes.onWindowThread(), 0) << "of " << passes.all() << " passes";
    // Equal numbers mean that the window's thread answered events during every pass, not just
    // during some.
    EXPECT_EQ(passes.answeredMeanwhile(), passes.all());
    const auto asked = service.server.requestsTo("POST", u"/support/chat"_s);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(bodyOf(asked[0])["message"], "PERSON_1 cannot sync");
    EXPECT_EQ(bodyOf(asked[1])["message"], "PERSON_1 still cannot sync");
    const Json sentTicket = bodyOf(service.server.requestsTo("POST", u"/support/ticket"_s).front());
    EXPECT_EQ(sentTicket["subject"], "PERSON_1 and sync");
    EXPECT_EQ(sentTicket["body"], "PERSON_1 here, sync broke");
}

} // namespace
} // namespace corvane::support
