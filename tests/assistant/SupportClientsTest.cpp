// The agent's support questions and the assistant's tickets go through the support service's one
// client: its address, headers and strict replies, against a scripted service on 127.0.0.1.
#include "assistant/SupportClients.h"

#include "ai/provider/ProviderRedactor.h"
#include "foundation/HttpClient.h"
#include "foundation/UserDefaults.h"
#include "support/SupportChatAPI.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace corvane::support_clients_test {

using async_test::awaitResult;

/// Lets every text through: these tests are about the road, not the redaction.
class PlainRedactor : public ProviderRedactor
{
public:
    // No brain has a policy of its own here; the id is ignored.
    RedactionPolicy effectivePolicy(const std::optional<QString>&) const override { return { false, u"off"_s }; }
    // The text comes back as it went in, with a count of 0, so the tests can compare request
    // bodies word for word.
    RedactionOutcome redact(const QString& text, const QString& brainId, const QString& contextId) override
    {
        return { text, 0, {}, brainId + u"::"_s + contextId, {} };
    }
    QString deAnonymize(const QString& response, const QString&) const override { return response; }
};

class SupportClientsTest : public ::testing::Test
{
protected:
    // The api member already exists when these values are written, since members are built before
    // the constructor's body runs. The settings therefore have to be read when a request is made,
    // not when the client is built.
    SupportClientsTest()
    {
        defaults->setValue(support::supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/support/"_s));
        defaults->setValue(support::supportSettings::accessValue, u"ACCESSVA"_s);
        defaults->setValue(support::supportSettings::tokenPrefix, u"CORVAN:"_s);
        defaults->setValue(support::supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
        defaults->setValue(support::supportSettings::anonymousId, u"123E4567-E89B-12D3-A456-426614174000"_s);
    }

    // Every field is fixed, the time included, so the body sent can be compared with constants.
    static agent::SupportChatRequest question()
    {
        agent::SupportChatRequest request;
        request.message = u"How do I index a PDF?"_s;
        request.currentPane = u"Zazed Edod"_s;
        request.timestamp = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
        request.sessionId = u"SESSION-1"_s;
        request.userId = u"zazededod-support"_s;
        return request;
    }

    // Declaration order matters: the api is built from defaults, so defaults has to come before
    // it.
    test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<support::SupportChatAPI> api = std::make_shared<support::SupportChatAPI>(
        std::make_shared<HttpClient>(), defaults, std::make_shared<PlainRedactor>());
};

TEST_F(SupportClientsTest, TheAgentsQuestionGoesThroughTheOneClientAsANewConversation)
{
    server.on("POST", u"/support/chat"_s,
        test::ScriptedResponse::json(R"({"threadId":"t-9","output":"Drop it on the brain."})"));
    // Second reply for the same address: the first question gets the answer above, the next one
    // gets this 500.
    server.on("POST", u"/support/chat"_s, test::ScriptedResponse::json(R"({"error":"nope"})", 500));
    AgentSupportChatClient client(api);
    const Result<QString> answer = awaitResult(client.sendMessage(question()));
    ASSERT_TRUE(answer.ok()) << answer.error().message().toStdString();
    EXPECT_EQ(*answer, u"Drop it on the brain.");
    // Taken before the second question is sent, hence exactly one request.
    const auto sent = server.requestsTo("POST", u"/support/chat"_s);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().header("x-support"), "ACCESSVA");
    // The value of this header is not pinned, just that there is one.
    EXPECT_FALSE(sent.front().header("x-id").isEmpty());
    // The body is parsed rather than compared as text, so the order of its keys does not matter.
    const nlohmann::json body = nlohmann::json::parse(sent.front().body.toStdString());
    EXPECT_EQ(body["message"], "How do I index a PDF?");
    EXPECT_EQ(body["sessionId"], "SESSION-1");
    EXPECT_EQ(body["userId"], "zazededod-support");
    EXPECT_EQ(body["context"]["currentPane"], "Zazed Edod");
    EXPECT_FALSE(body.contains("threadId")) << "every agent question starts a conversation";

    EXPECT_FALSE(awaitResult(client.sendMessage(question())).ok()) << "a 500 is a failure";
}

// Delivery is judged from the reply's content. Two replies that differ just in where the recipient
// is listed must give one success and one failure.
TEST_F(SupportClientsTest, ATicketSucceedsOnlyWhenTheServiceDeliveredIt)
{
    // The members both replies share, written as a fragment without outer braces: each reply below
    // opens the object, appends this and closes it with a brace.
    const QByteArray envelope = R"("ehlo":["PIPELINING"],"envelopeTime":3,"messageTime":4,"messageSize":900,)"
                                R"("response":"250 OK","envelope":{"from":"desk@corvane.app","to":["me@x.org"]})";
    server.on("POST", u"/support/ticket"_s,
        test::ScriptedResponse::json(R"({"accepted":["me@x.org"],"rejected":[],"messageId":"<m1>",)" + envelope + "}"));
    // The same recipient moves from accepted to rejected; the rest of the reply is unchanged.
    server.on("POST", u"/support/ticket"_s,
        test::ScriptedResponse::json(R"({"accepted":[],"rejected":["me@x.org"],"messageId":"<m1>",)" + envelope + "}"));
    AssistantSupportTickets tickets(api);
    // Filled by position: the first value is sent as email, the second as subject and the fifth as
    // userId, so reordering the struct's fields would change the request.
    SupportTicket ticket { u"me@x.org"_s, u"Corvane Assistant: crash"_s, u"The app crashes"_s, u"S-1"_s, u"anon-1"_s,
        u"Chat"_s, u"3.1"_s, u"Linux"_s };
    EXPECT_TRUE(awaitResult(tickets.createTicket(ticket)).ok());
    const Result<void> refused = awaitResult(tickets.createTicket(ticket));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), u"The service did not deliver it");
    const auto sent = server.requestsTo("POST", u"/support/ticket"_s);
    // Both tickets reached the service, so the refusal came from reading its reply and not from a
    // failure to send.
    ASSERT_EQ(sent.size(), 2u);
    const nlohmann::json body = nlohmann::json::parse(sent.front().body.toStdString());
    EXPECT_EQ(body["email"], "me@x.org");
    EXPECT_EQ(body["subject"], "Corvane Assistant: crash");
    EXPECT_EQ(body["userId"], "anon-1");

    // Clearing the address after the client was built and used still takes effect, because it is
    // looked up again for each ticket.
    defaults->setValue(support::supportSettings::baseUrl, QString());
    EXPECT_FALSE(awaitResult(tickets.createTicket(ticket)).ok()) << "no address, nothing sent";
    // The count stays at 2: the third ticket failed before a request was made.
    EXPECT_EQ(server.requestsTo("POST", u"/support/ticket"_s).size(), 2u);
}

} // namespace corvane::support_clients_test
