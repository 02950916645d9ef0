#pragma once

#include "testing/ScriptedServer.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QString>

namespace corvane::test {

/// A chat model on the scripted server that answers from what it was sent, as a real one would: asked
/// who keeps the lighthouse (or rows the boat), it names the placeholder the passages of this request
/// write before "keeps the lighthouse" ("rows the boat"); asked "again", it repeats the name its own
/// earlier answer in the history gave. So an answer names the right person only when every request of
/// the conversation numbers its placeholders as the earlier ones did.
struct RememberingModel
{
    /// The reply text to the request's body (a chat-completions request).
    static QString answer(const QByteArray& body)
    {
        const nlohmann::json request = nlohmann::json::parse(body.toStdString(), nullptr, false);
        if (!request.is_object() || !request.contains("messages")) {
            return QStringLiteral("no messages");
        }
        QString question;
        QString history;
        for (const nlohmann::json& message : request["messages"]) {
            // The content is a text, or blocks of text (a cached context among them).
            QString content;
            const nlohmann::json& written = message.value("content", nlohmann::json());
            if (written.is_string()) {
                content = QString::fromStdString(written.get<std::string>());
            } else if (written.is_array()) {
                for (const nlohmann::json& block : written) {
                    if (block.is_object() && block.value("text", nlohmann::json()).is_string()) {
                        content += QString::fromStdString(block["text"].get<std::string>());
                    }
                }
            }
            if (message.value("role", "") == "user") {
                question = content;
            } else if (message.value("role", "") == "assistant") {
                history += content + u'\n';
            }
        }
        static const QRegularExpression keeper(QStringLiteral(R"(([A-Z]+_\d+) keeps the lighthouse)"));
        static const QRegularExpression rower(QStringLiteral(R"(([A-Z]+_\d+) rows the boat)"));
        static const QRegularExpression remembered(QStringLiteral(R"(The keeper is ([A-Z]+_\d+))"));
        const auto name = [](const QRegularExpression& pattern, const QString& text) {
            const QRegularExpressionMatch match = pattern.match(text);
            return match.hasMatch() ? match.captured(1) : QStringLiteral("nobody");
        };
        // What is asked follows the passages, when the request carries any.
        const qsizetype passagesEnd = question.lastIndexOf(u"</Context>");
        const QString asked = passagesEnd < 0 ? question : question.mid(passagesEnd);
        if (asked.contains(u"again")) {
            return QStringLiteral("As I said, the keeper is ") + name(remembered, history) + u'.';
        }
        if (asked.contains(u"boat")) {
            return QStringLiteral("The rower is ") + name(rower, question) + u'.';
        }
        return QStringLiteral("The keeper is ") + name(keeper, question) + u'.';
    }

    /// Serves `path` as a streamed chat-completions answer.
    static void serve(ScriptedServer& server, const QString& path)
    {
        server.respond("POST", path, [](const RecordedRequest& request) {
            const std::string content = answer(request.body).toStdString();
            const std::string chunk = "data: "
                + nlohmann::json { { "choices", { { { "index", 0 }, { "delta", { { "content", content } } } } } } }
                      .dump()
                + "\n\n";
            return ScriptedResponse::eventStream(
                { QByteArray::fromStdString(chunk), QByteArrayLiteral("data: [DONE]\n\n") });
        });
    }
};

} // namespace corvane::test
