#pragma once

// A scripted model that names back the placeholders it was sent, and a chat turn asked and waited for: what the
// walks of a conversation's requests share.
#include "testing/ConversationTable.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace corvane::test {

/// The texts of the request's messages the user's side sent, in order, the program's frame around a question (the
/// agent's, the brain's passages) taken off.
inline QStringList userMessagesOf(const RecordedRequest& request)
{
    QStringList texts;
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("messages")) {
        return texts;
    }
    for (const nlohmann::json& message : body["messages"]) {
        if (message.value("role", std::string()) != "user") {
            continue;
        }
        const nlohmann::json& content = message["content"];
        QString text;
        if (content.is_string()) {
            text = QString::fromStdString(content.get<std::string>());
        } else {
            for (const nlohmann::json& block : content) {
                text += QString::fromStdString(block.value("text", std::string()));
            }
        }
        // The agent's frame around the question is the program's, not the user's.
        static const QRegularExpression framed(
            QStringLiteral("Question: ([^\\n]*)[\\s\\S]*?Select the appropriate tool"));
        const QRegularExpressionMatch question = framed.match(text);
        if (question.hasMatch()) {
            text = question.captured(1);
        }
        // So are the brain's passages before the question, up to their last closing tag and "Now, ".
        static const QRegularExpression passages(
            QStringLiteral("^Use the following contexts[\\s\\S]*</Context>\\s*(?:Now, )?"));
        text.remove(passages);
        texts << text.trimmed();
    }
    return texts;
}

/// How a scripted model answers the chat.
enum class Reply
{
    /// The last message, word for word.
    echo,
    /// The last message's two halves (split at "; ") the other way round.
    reordered,
    /// The last message's sentences in reverse order.
    sentencesReversed,
    /// Each person of the last message named once, in words of the model's own.
    ownWords,
    /// Every message the user's side sent, one after another.
    echoAll,
};

/// `text`'s sentences (each up to the blank after its ".", "?" or "!") in reverse order, joined by a blank.
inline QString sentencesReversed(const QString& text)
{
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.?!])\\s+"));
    QStringList sentences = text.split(sentenceEnd, Qt::SkipEmptyParts);
    std::reverse(sentences.begin(), sentences.end());
    return sentences.join(u' ');
}

inline QString answerTo(Reply reply, const QStringList& sent)
{
    const QString last = sent.isEmpty() ? QString() : sent.last();
    switch (reply) {
    case Reply::echo:
        return last;
    case Reply::reordered: {
        const qsizetype split = last.indexOf(QStringLiteral("; "));
        return split < 0 ? last : last.mid(split + 2).chopped(1) + QStringLiteral("; ") + last.left(split) + u'.';
    }
    case Reply::sentencesReversed:
        return sentencesReversed(last);
    case Reply::ownWords:
        return ownWordsAnswerTo(last);
    case Reply::echoAll:
        return sent.join(u' ');
    }
    return last;
}

/// Every chat request answered as a model would: streamed and tool-calling requests get `answer`'s text, the agent's
/// choice of tool is none, and the helper steps get plain verdicts.
inline void answerChatsWith(ScriptedServer& server, std::function<QString(const RecordedRequest&)> answer)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [answer](const RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && (body.value("stream", false) || body.contains("tools"))) {
            return ScriptedResponse::chatAnswer(request, answer(request).toStdString());
        }
        if (request.body.contains("Select the most appropriate tool")) {
            return ScriptedResponse::chatCompletion(
                R"({"thought": "the notes answer it", "tool": "none", "needsFinalAnswer": true})");
        }
        return plainHelperStepVerdict(request);
    });
}

/// `answerChatsWith` naming back the placeholders of the last message ("Noted: PERSON_1, PERSON_2.").
inline void answerChatsWithTheirPlaceholders(ScriptedServer& server)
{
    answerChatsWith(server, [](const RecordedRequest& request) -> QString {
        return QStringLiteral("Noted: ") + personPlaceholdersOf(lastMessageOf(request)).join(QStringLiteral(", "))
            + u'.';
    });
}

/// Asks `question` in the chat with the files dropped on it, as the agent when `agentic`, and waits for its whole
/// answer.
inline void askInTheChat(AppDelegate& delegate, const QString& question, bool agentic, const QStringList& files = {})
{
    chat::ViewModel& session = delegate.chatSession();
    const qsizetype before = session.messages().size();
    QCoro::waitFor(session.send({ .text = question, .filesDropped = files, .agentic = agentic }));
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        return session.messages().size() > before && !session.hasActiveStreaming()
            && !session.messages().last().isInteractingWithChatGPT;
    }));
    EXPECT_FALSE(session.messages().last().responseError.has_value())
        << session.messages().last().responseError.value_or(QString()).toStdString();
}

} // namespace corvane::test
