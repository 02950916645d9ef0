// What the chat shows of an answer while it is still arriving, in the program as main() composes it
// with redaction on: the people the model names by their placeholders are shown by their names from
// the first words on, a placeholder cut in two by the stream's pieces included.
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::streaming_placeholders_test {

using async_test::processEventsUntil;

/// One streamed piece of an OpenAI-style answer.
QByteArray piece(const QString& text)
{
    const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
        { "choices", { { { "index", 0 }, { "delta", { { "content", text.toStdString() } } } } } } };
    return "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n";
}

TEST(StreamingPlaceholders, AnAnswerStillArrivingShowsThePeopleByTheirNames)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(body.is_object() && body.value("stream", false))) {
            return test::plainHelperStepVerdict(request);
        }
        static const QRegularExpression asked(QStringLiteral("(PERSON_\\d+) and (PERSON_\\d+)"));
        const QRegularExpressionMatch match = asked.match(QString::fromUtf8(request.body));
        const QString first = match.captured(1);
        const QString second = match.captured(2);
        // The second placeholder is cut between two pieces, and the stream waits there.
        test::ScriptedResponse response = test::ScriptedResponse::eventStream({});
        response.chunks = { { piece(first + u" planted the quince hedge; "_qs) },
            { piece(second.left(4)), std::chrono::milliseconds(0) },
            { piece(second.mid(4) + u" mended the pump."_qs), std::chrono::milliseconds(0), QStringLiteral("rest") },
            { "data: [DONE]\n\n" } };
        return response;
    });
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    chat::ViewModel& session = delegate->chatSession();
    QCoro::waitFor(session.send(
        { .text = QStringLiteral("What did Margaret Holloway and Desmond Achterberg do in the garden?") }));

    // While the stream waits after the cut placeholder.
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && session.messages().last().responseText.contains(u"quince"_qs);
    }));
    const QString arriving = session.messages().last().responseText;
    EXPECT_TRUE(session.hasActiveStreaming());
    EXPECT_EQ(arriving.toStdString(), "Margaret Holloway planted the quince hedge;");
    server.release(QStringLiteral("rest"));
    ASSERT_TRUE(processEventsUntil([&] { return !session.hasActiveStreaming(); }));
    EXPECT_EQ(session.messages().last().responseText.toStdString(),
        "Margaret Holloway planted the quince hedge; Desmond Achterberg mended the pump.");
}

} // namespace corvane::streaming_placeholders_test
