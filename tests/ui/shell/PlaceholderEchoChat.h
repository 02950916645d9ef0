#pragma once

// A scripted model that names back the placeholders it was sent, and a chat turn asked and waited for: what the
// walks of a conversation's requests share.
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::test {

/// The person placeholders a text names, in the order first met.
inline QStringList personPlaceholdersOf(const QString& text)
{
    QStringList found;
    static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        if (!found.contains(match.captured())) {
            found << match.captured();
        }
    }
    return found;
}

/// Every chat request answered as a model would: streamed and tool-calling requests name back the placeholders of
/// their last message ("Noted: PERSON_1, PERSON_2."), the agent's choice of tool is none, and the helper steps get
/// plain verdicts.
inline void answerChatsWithTheirPlaceholders(ScriptedServer& server)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const QString answer = QStringLiteral("Noted: ")
            + personPlaceholdersOf(lastMessageOf(request)).join(QStringLiteral(", ")) + u'.';
        if (body.is_object() && (body.value("stream", false) || body.contains("tools"))) {
            return ScriptedResponse::chatAnswer(request, answer.toStdString());
        }
        if (request.body.contains("Select the most appropriate tool")) {
            return ScriptedResponse::chatCompletion(
                R"({"thought": "the notes answer it", "tool": "none", "needsFinalAnswer": true})");
        }
        return plainHelperStepVerdict(request);
    });
}

/// Asks `question` in the chat, as the agent when `agentic`, and waits for its whole answer.
inline void askInTheChat(AppDelegate& delegate, const QString& question, bool agentic)
{
    chat::ViewModel& session = delegate.chatSession();
    const qsizetype before = session.messages().size();
    QCoro::waitFor(session.send({ .text = question, .agentic = agentic }));
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        return session.messages().size() > before && !session.hasActiveStreaming()
            && !session.messages().last().isInteractingWithChatGPT;
    }));
    EXPECT_FALSE(session.messages().last().responseError.has_value())
        << session.messages().last().responseError.value_or(QString()).toStdString();
}

} // namespace corvane::test
