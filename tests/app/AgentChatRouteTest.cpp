/*
 * Runs single agent turns through the chat's route and checks what comes back and what the model
 * was sent. Each test scripts the model's replies, if it needs some, before it hands over a
 * request, then awaits the reply, whose text is a stream that has to be read separately. The turn
 * without a provider is the exception: it must fail before a request reaches the server.
 */
#include "app/AgentChatRoute.h"
#include "agent/AgentTestSupport.h"
#include "agent/tools/FolderContentExporter.h"
#include "foundation/HttpClient.h"

#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

// Takes the stream by value so that it lives in the coroutine's frame while the loop is suspended
// between pieces.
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

} // namespace

class AgentChatRouteTest : public AgentFixture
{
protected:
    AgentChatRoute route { std::make_shared<HttpClient>(), {}, nullptr };
};

TEST_F(AgentChatRouteTest, TheChatsTurnsReachTheAgentAndItsAnswerAndStatusesComeBack)
{
    // The JSON sits behind prose on purpose: only the text of finalAnswer may come back, without
    // "Sure:" or the reasoning. With needsMoreTools false, this one reply ends the turn.
    script({ chatReply(
        u"Sure: {\"needsMoreTools\": false, \"finalAnswer\": \"As said, it is blue.\", \"reasoning\": \"r\"}"_s) });
    chat::MessageRow earlier;
    earlier.sendText = u"What colour?"_s;
    earlier.responseText = u"Blue."_s;
    QStringList statuses;
    chat::AgentTurnRequest request;
    request.question = u"What colour again?"_s;
    request.selectedBrain = u"default"_s;
    request.history = { earlier };
    request.provider = provider();
    request.statusUpdate = [&statuses](QString text) {
        statuses << text;
    };

    chat::AgentTurnReply reply = async_test::awaitResult(route.processQueryWithHistory(std::move(request)));

    // Comparing the whole list also pins the number of pieces: the answer arrives as one.
    EXPECT_EQ(async_test::awaitResult(readAll(std::move(reply.stream))), QStringList { u"As said, it is blue."_s });
    EXPECT_EQ(statuses.size(), 2) << statuses.join(u'|').toStdString();
    ASSERT_EQ(sentMessages().size(), 1);
    EXPECT_TRUE(sentMessages()[0].contains(u"User: What colour?\nAssistant: Blue.\n"_s));
}

TEST_F(AgentChatRouteTest, ATurnWithoutAProviderIsRefusedWithAReadableError)
{
    chat::AgentTurnRequest request;
    request.question = u"Anything"_s;
    const auto outcome = async_test::waitForOutcome(route.processQueryWithHistory(std::move(request)));
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.appError().domain(), u"AgentChatRoute"_s);
    EXPECT_FALSE(outcome.appError().message().isEmpty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AgentChatRouteTest, FilesTheAgentWritesArriveWithTheReply)
{
    // Declared first so that the folder outlives the route that writes into it; its destructor
    // deletes the exported file.
    QTemporaryDir exports;
    auto tools = std::make_shared<agent::AgentToolServices>();
    tools->exporter = std::make_shared<agent::FolderContentExporter>(exports.path());
    AgentChatRoute exporting(std::make_shared<HttpClient>(), {}, nullptr, tools);
    // The order matters: the first reply picks the tool, the second gives its parameters, the
    // third is the closing answer.
    script({ chatReply(u"{\"thought\": \"save it\", \"tool\": \"Export\", \"needsFinalAnswer\": false}"_s),
        chatReply(u"{\"content\": \"Tide tables\", \"format\": \"txt\"}"_s), chatReply(u"Saved your notes."_s) });
    chat::AgentTurnRequest request;
    request.question = u"Please export my notes to a txt file"_s;
    request.selectedBrain = u"default"_s;
    request.provider = provider();

    chat::AgentTurnReply reply = async_test::awaitResult(exporting.processQueryWithHistory(std::move(request)));
    // Only the stream member is moved out, so fileArtifacts can still be read below.
    async_test::awaitResult(readAll(std::move(reply.stream)));

    ASSERT_EQ(reply.fileArtifacts.size(), 1) << sentMessages().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(reply.fileArtifacts[0].startsWith(exports.path()));
    QFile written(reply.fileArtifacts[0]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "Tide tables");
}
