// Where a chat question is redacted, in the program as main() composes it with redaction on: on the program's
// workers, while the thread that draws the window goes on answering its events. The redactor reads a long question
// for tens of milliseconds and its first one for a fifth of a second; on the window's thread that froze the window
// after Enter.
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"
#include "testing/RedactorPasses.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace corvane::send_redaction_thread_test {

using async_test::processEventsUntil;
using test::RedactorPasses;

/// Streams back the last placeholder of the request (the new question's) with the answer, so the screen shows the
/// name restored.
void serve(test::ScriptedServer& server)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool agentStep = body.is_object() && body.contains("tools");
        if (!agentStep && !(body.is_object() && body.value("stream", false))) {
            return test::plainHelperStepVerdict(request);
        }
        static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
        QString named;
        for (QRegularExpressionMatchIterator it = placeholder.globalMatch(QString::fromUtf8(request.body));
             it.hasNext();) {
            named = it.next().captured();
        }
        if (agentStep) {
            return test::ScriptedResponse::chatCompletion(QString(named + u" will call back."_qs).toStdString());
        }
        const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices",
                { { { "index", 0 },
                    { "delta", { { "content", QString(named + u" will call back."_qs).toStdString() } } } } } } };
        return test::ScriptedResponse::eventStream(
            { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
    });
}

// The first turn, whose redaction also waits for the detector's tables, a follow-up, whose earlier turn is redacted
// again with it, and a turn the agent answers through the service's tool calls.
TEST(SendRedactionThread, EachTurnIsRedactedOffTheWindowThreadWhileTheWindowAnswers)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    serve(server);
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    chat::ViewModel& session = delegate->chatSession();

    const struct
    {
        QString question;
        QString name;
        bool agentic = false;
    } turns[] = {
        { u"Please ask Margaret Holloway to send the signed lease back by Friday."_qs, u"Margaret Holloway"_qs },
        { u"And remind Desmond Achterberg about the pond pump invoice."_qs, u"Desmond Achterberg"_qs },
        { u"Find out when Priya Natarajan can sign the renewal."_qs, u"Priya Natarajan"_qs, true },
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.question.toStdString());
        RedactorPasses passes;
        const size_t sentBefore = server.requests().size();
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send({ .text = turn.question, .agentic = turn.agentic }));
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));

        EXPECT_GT(passes.all(), 0) << "nothing was redacted";
        EXPECT_EQ(passes.onWindowThread(), 0) << "of " << passes.all() << " passes";
        EXPECT_EQ(passes.answeredMeanwhile(), passes.all());
        const std::vector<test::RecordedRequest> sent = server.requests();
        ASSERT_GT(sent.size(), sentBefore);
        bool toolCalls = false;
        for (size_t i = sentBefore; i < sent.size(); ++i) {
            EXPECT_FALSE(sent[i].body.contains(turn.name.toUtf8())) << sent[i].body.toStdString();
            toolCalls = toolCalls || sent[i].body.contains("\"tools\"");
        }
        EXPECT_EQ(toolCalls, turn.agentic);
        // The agent's answer follows the notes of its steps.
        EXPECT_TRUE(session.messages().last().responseText.endsWith(turn.name + u" will call back."_qs))
            << session.messages().last().responseText.toStdString();
    }
}

} // namespace corvane::send_redaction_thread_test
