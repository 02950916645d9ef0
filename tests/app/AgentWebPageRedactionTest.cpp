// What the agent sends of a web page the user typed the address of, in the program as main()
// composes it with redaction on: the page's people, phone, e-mail and street leave as placeholders in
// the agent's next requests, and the answer shown names them again.
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::agent_web_page_redaction_test {

using async_test::processEventsUntil;

const QByteArray crewPage = "<html><body><h1>Regatta crew</h1><p>Oriel Pemberton skippers the boat; call her on "
                            "+44 7700 900123 or write to oriel.pemberton@example.org. Tobias Wrenfield keeps the "
                            "sails at 14 Harbour Lane, Falmouth TR11 3QA.</p></body></html>";

// The agent reads the page the question names and answers from it: nothing of the page's people
// leaves in clear, and the answer shown names them, the street included.
TEST(AgentWebPageRedaction, APageTheUserTypedLeavesRedactedInTheAgentsNextRequestAndTheAnswerNamesThePeople)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    const QString page = server.url(QStringLiteral("/crew.html")).toString();
    server.respond("GET", QStringLiteral("/crew.html"), [](const test::RecordedRequest&) {
        test::ScriptedResponse r;
        r.headers = { { "Content-Type", "text/html; charset=utf-8" } };
        r.body = crewPage;
        return r;
    });
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool tools = body.is_object() && body.contains("tools");
        if (tools && request.body.contains("Current iteration: 1 of")) {
            // The model asks for the page as it read its address: the typed address leaves redacted
            // too, and the tool gets it back.
            static const QRegularExpression url(QStringLiteral("URL_\\d+|http://[^\\s\"\\\\]+/crew\\.html"));
            const QString asked = url.match(QString::fromUtf8(request.body)).captured();
            const nlohmann::json call = { { "id", "call_1" }, { "type", "function" },
                { "function",
                    { { "name", "WebFetch" },
                        { "arguments", nlohmann::json({ { "urls", { asked.toStdString() } } }).dump() } } } };
            const nlohmann::json reply = { { "choices",
                { { { "index", 0 }, { "finish_reason", "tool_calls" },
                    { "message",
                        { { "role", "assistant" }, { "content", nullptr }, { "tool_calls", { call } } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        if (tools || body.value("stream", false) || request.body.contains("Final Answer:")) {
            static const QRegularExpression skipper(QStringLiteral("(PERSON_\\d+) skippers the boat"));
            static const QRegularExpression keeper(QStringLiteral("(PERSON_\\d+) keeps the sails at (ADDRESS_\\d+)"));
            const QString text = QString::fromUtf8(request.body);
            const QRegularExpressionMatch kept = keeper.match(text);
            const QString answer = skipper.match(text).captured(1) + QStringLiteral(" skippers; ") + kept.captured(1)
                + QStringLiteral(" keeps the sails at ") + kept.captured(2) + u'.';
            return test::ScriptedResponse::chatAnswer(request, answer.toStdString());
        }
        if (request.body.contains("needsAgenticMode")) {
            return test::ScriptedResponse::chatCompletion(R"({"needsAgenticMode": true, "reasoning": "a page"})");
        }
        if (request.body.contains("Select the most appropriate tool")) {
            return test::ScriptedResponse::chatCompletion(
                R"({"thought": "read it", "tool": "none", "needsFinalAnswer": true})");
        }
        return test::ScriptedResponse::chatCompletion("[]");
    });
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    chat::ViewModel& session = delegate->chatSession();
    QCoro::waitFor(session.send({ .text = QStringLiteral("Who is on the crew at ") + page + u'?', .agentic = true }));
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && !session.messages().last().isInteractingWithChatGPT;
    }));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/crew.html")).size(), 1u) << "the page was never read";
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        for (const char* personal : { "Pemberton", "Wrenfield", "900123", "oriel.pemberton@", "Harbour Lane" }) {
            EXPECT_FALSE(request.body.contains(personal))
                << personal << " left in clear: " << request.body.toStdString();
        }
    }
    const QString shown = session.messages().last().responseText;
    EXPECT_TRUE(shown.endsWith(QStringLiteral(
        "Oriel Pemberton skippers; Tobias Wrenfield keeps the sails at 14 Harbour Lane, Falmouth TR11 3QA.")))
        << shown.toStdString();
}

} // namespace corvane::agent_web_page_redaction_test
