/*
 * Sends a prompt as one system and one user message in a JSON POST and returns the text of the
 * first choice in the reply. replyBody and promptOf are the server's side of the same format: one
 * builds a reply that complete can read, the other takes the prompt out of a request that complete
 * has sent. The three must change together.
 */
#pragma once

#include "foundation/HttpClient.h"
#include "index/fulltext/ChatCompleter.h"
#include "redaction/ProgramText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::test {

/// A completer that speaks the OpenAI chat-completions wire format over HTTP, for running the
/// language-model steps against the scripted local server. Like the program's own completer, it
/// sends the texts without the marks of the program's words. Keeps the last transport error.
class HttpChatCompleter : public ChatCompleter
{
public:
    explicit HttpChatCompleter(QUrl baseUrl)
        : m_client(std::move(baseUrl))
    { }

    // Set just before complete throws and not cleared by a later success.
    std::optional<AppError> lastError;

    QCoro::Task<QString> complete(CompletionRequest request, CancelToken cancel) override
    {
        // The order of the messages matters: promptOf takes the second one as the user's.
        const QJsonObject body {
            { QStringLiteral("model"), request.model.model },
            { QStringLiteral("temperature"), request.temperature },
            { QStringLiteral("messages"),
                QJsonArray { QJsonObject { { QStringLiteral("role"), QStringLiteral("system") },
                                 { QStringLiteral("content"), programText::unmarked(request.systemPrompt) } },
                    QJsonObject { { QStringLiteral("role"), QStringLiteral("user") },
                        { QStringLiteral("content"), programText::unmarked(request.prompt) } } } },
        };
        HttpRequest http = HttpRequest::post(
            QUrl(QStringLiteral("/v1/chat/completions")), QJsonDocument(body).toJson(QJsonDocument::Compact));
        http.failOnHttpError = true;
        auto sending = m_client.send(std::move(http), cancel);
        auto response = co_await sending;
        if (!response) {
            lastError = response.error();
            throw AppException(response.error());
        }
        // A body that is not JSON, or has no choices, does not throw. Qt's JSON classes give empty
        // or undefined values all the way down, so the result is an empty string.
        const QJsonObject reply = QJsonDocument::fromJson(response->body).object();
        co_return reply.value(QStringLiteral("choices"))
            .toArray()
            .at(0)
            .toObject()
            .value(QStringLiteral("message"))
            .toObject()
            .value(QStringLiteral("content"))
            .toString();
    }

    static QByteArray replyBody(const QString& content)
    {
        // Holds only the path that complete follows, choices[0].message.content, plus the role.
        const QJsonObject reply { { QStringLiteral("choices"),
            QJsonArray { QJsonObject { { QStringLiteral("message"),
                QJsonObject { { QStringLiteral("role"), QStringLiteral("assistant") },
                    { QStringLiteral("content"), content } } } } } } };
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
    }

    /// The user message of a recorded request body.
    static QString promptOf(const QByteArray& body)
    {
        // Index 1 skips the system message. A body of another shape gives an empty string.
        return QJsonDocument::fromJson(body)
            .object()
            .value(QStringLiteral("messages"))
            .toArray()
            .at(1)
            .toObject()
            .value(QStringLiteral("content"))
            .toString();
    }

private:
    HttpClient m_client;
};

} // namespace corvane::test
