// The support conversation: ids, panel geometry, and the one-run-at-a-time send whose late reply is
// dropped once the conversation it was asked in has ended.
#include "SupportTestDoubles.h"

#include "foundation/HttpClient.h"
#include "foundation/StrictJson.h"
#include "foundation/UserDefaults.h"
#include "support/SupportChatManager.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"
#include "testing/ScriptedServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::support {
namespace {

using async_test::processEventsUntil;
using corvane::test::ScriptedResponse;
using test::bodyOf;

// Exercises SupportChatManager: its ids, the saved geometry of its panel, and the sending of
// questions. Conversation joins a scripted server, temporary settings, a client and the manager,
// so a question takes the whole way through HTTP. Replies come in through the event loop, which is
// why the tests process events until isLoading falls or a log line appears, and then read messages
// and currentThreadId. Tests that send nothing use a manager without a client.
struct Conversation
{
    corvane::test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<SupportChatAPI> api;
    std::unique_ptr<SupportChatManager> manager;

    Conversation()
    {
        // The base is the server's root here, so questions arrive at /chat.
        defaults->setValue(supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/"_s));
        defaults->setValue(supportSettings::accessValue, u"ACCESSVA"_s);
        defaults->setValue(supportSettings::tokenPrefix, u"CORVAN:"_s);
        defaults->setValue(supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
        api = std::make_shared<SupportChatAPI>(
            std::make_shared<HttpClient>(), defaults, std::make_shared<test::NameRedactor>());
        // Made last, since it is handed both the settings and the finished client.
        manager = std::make_unique<SupportChatManager>(defaults, api);
    }

    SupportChatContext context() const
    {
        return SupportChatContext::forPane(u"Support"_s, QDateTime::currentDateTimeUtc(), {});
    }

    std::vector<corvane::test::RecordedRequest> chats() const { return server.requestsTo("POST", u"/chat"_s); }
};

// Puts thread and output into the JSON without escaping, so neither may hold a quote or backslash.
// The delay holds the answer back, which lets a test act while the question is still open.
ScriptedResponse reply(const char* thread, const char* output, int delayMs = 0)
{
    ScriptedResponse response
        = ScriptedResponse::json(QByteArray(R"({"threadId":")") + thread + R"(","output":")" + output + R"("})");
    response.delay = std::chrono::milliseconds(delayMs);
    return response;
}

TEST(SupportChatManager, TheUserIdIsMadeOnceAndAStoredOneIsKeptWhateverItsForm)
{
    auto defaults = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
    SupportChatManager first(defaults, nullptr);
    EXPECT_TRUE(first.userId().startsWith(u"COR-"));
    // Four characters for "COR-" and 36 for an id in the usual UUID form make 40; the session id
    // below has the 36 alone.
    EXPECT_EQ(first.userId().size(), 40);
    // A second manager on the same settings stands for a later start: it finds the stored user id
    // but makes a session id of its own.
    SupportChatManager second(defaults, nullptr);
    EXPECT_EQ(second.userId(), first.userId());
    EXPECT_NE(second.sessionId(), first.sessionId());
    EXPECT_EQ(first.sessionId().size(), 36);
    EXPECT_FALSE(second.currentThreadId.get());

    // A stored id without the prefix is taken as it is, and it is not written over either.
    defaults->setValue(u"supportChatUserId"_s, u"someone-else"_s);
    SupportChatManager third(defaults, nullptr);
    EXPECT_EQ(third.userId(), u"someone-else");
    EXPECT_EQ(defaults->stringValue(u"supportChatUserId"_s), u"someone-else");
}

// Position and size are each judged as a pair. An x of 0 discards a good y of 20 and gives (0, 0);
// a width of 0 discards a good height of 600 and gives 350 by 500. A bad pair leaves the other one
// alone.
TEST(SupportChatManager, SavedGeometryIsRestoredOnlyWhenPositive)
{
    struct Case
    {
        const char* name;
        double x, y, width, height;
        QPointF position;
        QSizeF size;
    };
    const Case cases[] {
        { "all set", 10, 20, 400, 600, { 10, 20 }, { 400, 600 } },
        { "x zero", 0, 20, 400, 600, { 0, 0 }, { 400, 600 } },
        { "negative y", 10, -1, 400, 600, { 0, 0 }, { 400, 600 } },
        { "width zero", 10, 20, 0, 600, { 10, 20 }, { 350, 500 } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto defaults = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
        // Stored before the manager is made, because the values are expected right after
        // construction.
        defaults->setValue(u"SupportChat.Position.X"_s, test.x);
        defaults->setValue(u"SupportChat.Position.Y"_s, test.y);
        defaults->setValue(u"SupportChat.Size.Width"_s, test.width);
        defaults->setValue(u"SupportChat.Size.Height"_s, test.height);
        SupportChatManager manager(defaults, nullptr);
        EXPECT_EQ(manager.panelPosition.get(), test.position);
        EXPECT_EQ(manager.panelSize.get(), test.size);
    }
    auto defaults = std::shared_ptr<UserDefaults>(UserDefaults::createTemporary());
    SupportChatManager manager(defaults, nullptr);
    // Only the position is changed, yet the width is stored as well, with its default of 350.
    manager.updatePosition(QPointF(5, 6));
    EXPECT_EQ(defaults->doubleValue(u"SupportChat.Size.Width"_s), 350) << "saving one saves all";

    // Toggling a minimised, hidden panel shows it and clears the minimised flag. Toggling it away
    // again after minimizePanel leaves the flag set.
    manager.isMinimized.set(true);
    manager.togglePanel();
    EXPECT_TRUE(manager.isPanelVisible.get());
    EXPECT_FALSE(manager.isMinimized.get());
    manager.minimizePanel();
    manager.togglePanel();
    EXPECT_FALSE(manager.isPanelVisible.get());
    EXPECT_TRUE(manager.isMinimized.get());
}

TEST(SupportChatManager, AReplyKeepsItsThreadForTheNextQuestionAndAFailureApologises)
{
    Conversation chat;
    // The replies are used in this order: the first question gets an answer, the second a 502.
    chat.server.on("POST", u"/chat"_s, reply("T-1", "First answer"));
    chat.server.on("POST", u"/chat"_s, ScriptedResponse::json("{}", 502));
    ASSERT_TRUE(chat.manager->send(u"  How do I sync?  "_s, chat.context()));
    // Set by send itself: no events have been processed yet.
    EXPECT_TRUE(chat.manager->isLoading.get());
    ASSERT_TRUE(processEventsUntil([&] { return !chat.manager->isLoading.get(); }));
    EXPECT_EQ(chat.manager->currentThreadId.get(), u"T-1"_s);

    ASSERT_TRUE(chat.manager->send(u"And then?"_s, chat.context()));
    ASSERT_TRUE(processEventsUntil([&] { return !chat.manager->isLoading.get(); }));
    const QList<SupportMessage> messages = chat.manager->messages.get();
    // Two questions, one answer and one apology make four entries; the failed call adds its
    // apology like any other reply.
    ASSERT_EQ(messages.size(), 4);
    // The spaces typed around the question are trimmed.
    EXPECT_EQ(messages[0].content, u"How do I sync?");
    EXPECT_TRUE(messages[0].isUser);
    EXPECT_EQ(messages[1].content, u"First answer");
    EXPECT_EQ(messages[3].content, supportApology);
    // The apology counts as the latest reply, so a failure is not passed over here.
    EXPECT_EQ(chat.manager->latestReplyId(), messages[3].id);
    EXPECT_EQ(chat.manager->currentThreadId.get(), u"T-1"_s) << "a failure keeps the thread";
    const auto requests = chat.chats();
    ASSERT_EQ(requests.size(), 2u);
    // No thread is known at the first question. The second carries the one that the first reply
    // brought, within the same session.
    EXPECT_FALSE(bodyOf(requests[0]).contains("threadId"));
    EXPECT_EQ(bodyOf(requests[1])["threadId"], "T-1");
    EXPECT_EQ(bodyOf(requests[1])["sessionId"], toStd(chat.manager->sessionId()));
}

TEST(SupportChatManager, OneQuestionAtATimeAndBlankTextIsRefused)
{
    Conversation chat;
    // The 200 milliseconds keep the first question open while the second is tried.
    chat.server.on("POST", u"/chat"_s, reply("T-1", "Answer", 200));
    // Text made of spaces and a line break is refused before anything is added to the messages.
    EXPECT_FALSE(chat.manager->send(u" \n "_s, chat.context()));
    EXPECT_TRUE(chat.manager->messages.get().isEmpty());
    ASSERT_TRUE(chat.manager->send(u"one"_s, chat.context()));
    EXPECT_FALSE(chat.manager->send(u"two"_s, chat.context()));
    ASSERT_TRUE(processEventsUntil([&] { return !chat.manager->isLoading.get(); }));
    EXPECT_EQ(chat.chats().size(), 1u);
    // One question and its answer: the refused second question leaves no entry behind.
    EXPECT_EQ(chat.manager->messages.get().size(), 2);
}

TEST(SupportChatManager, AReplyToAnEndedConversationIsDroppedAndNeverRestoresItsThread)
{
    struct Case
    {
        const char* name;
        std::function<void(SupportChatManager&)> end;
        bool keepsThread;
    };
    // The two ways to end differ in what survives: clearing the messages keeps thread and session,
    // while a new session drops the thread and changes the session id.
    const Case cases[] {
        { "FAQ (clear messages)", [](SupportChatManager& m) { m.clearMessages(); }, true },
        { "Clear Chat (new session)", [](SupportChatManager& m) { m.startNewSession(); }, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Conversation chat;
        test::TracingOn tracing;
        corvane::test::DebugLogRecorder log;
        // Answers by question, whatever order the requests arrive in.
        chat.server.respond("POST", u"/chat"_s, [](const corvane::test::RecordedRequest& request) {
            const QString message = QString::fromStdString(bodyOf(request)["message"].get<std::string>());
            if (message == u"slow question") {
                // Late enough to arrive after the fresh answer, which is sent without a delay.
                return reply("T-LATE", "late answer", 300);
            }
            return message == u"first" ? reply("T-1", "first answer") : reply("T-NEW", "fresh answer");
        });
        ASSERT_TRUE(chat.manager->send(u"first"_s, chat.context()));
        ASSERT_TRUE(processEventsUntil([&] { return !chat.manager->isLoading.get(); }));
        // Taken before the conversation ends, for the comparison with the last request.
        const QString session = chat.manager->sessionId();

        ASSERT_TRUE(chat.manager->send(u"slow question"_s, chat.context()));
        // Follows the send directly, with no events processed in between, so the slow question has
        // no reply yet.
        test.end(*chat.manager);
        EXPECT_TRUE(chat.manager->messages.get().isEmpty());
        EXPECT_FALSE(chat.manager->isLoading.get()) << "an abandoned question no longer blocks the next";
        EXPECT_EQ(chat.manager->currentThreadId.get().has_value(), test.keepsThread);

        // The next question goes at once; the late reply lands after its answer and is dropped.
        ASSERT_TRUE(chat.manager->send(u"new question"_s, chat.context()));
        // Waits for the log line and not for isLoading, which already falls with the fresh answer
        // and would end the wait before the late reply arrives.
        ASSERT_TRUE(processEventsUntil([&] {
            return QString::fromStdString(log.text()).contains(u"reply for an ended conversation was dropped"_s);
        }));
        EXPECT_FALSE(chat.manager->isLoading.get());
        const QList<SupportMessage> messages = chat.manager->messages.get();
        // The new question and its answer alone: the slow question went with the ended
        // conversation, and its reply added nothing.
        ASSERT_EQ(messages.size(), 2);
        EXPECT_EQ(messages[0].content, u"new question");
        EXPECT_EQ(messages[1].content, u"fresh answer");
        EXPECT_EQ(chat.manager->currentThreadId.get(), u"T-NEW"_s) << "the late thread never comes back";
        Json third;
        // Finds the request by its text, since the slow one may still be under way and the order
        // of arrival is not certain.
        for (const auto& request : chat.chats()) {
            if (bodyOf(request)["message"] == "new question") {
                third = bodyOf(request);
            }
        }
        EXPECT_EQ(third.contains("threadId"), test.keepsThread);
        // Reads both ways: where the thread is kept the session id must be the old one, and where
        // it is dropped the id must differ.
        EXPECT_EQ(QString::fromStdString(third["sessionId"].get<std::string>()) == session, test.keepsThread);
    }
}

} // namespace
} // namespace corvane::support
