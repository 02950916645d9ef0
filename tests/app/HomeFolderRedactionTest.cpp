// What the chat sends of a path to the user's home folder found in the user's own text (a typed
// question, a dropped file's text), in the program as main() composes it with redaction on: the
// account the folder is named after leaves as a placeholder, and comes back in the answer shown.
#include "testing/LaunchOverHome.h"

#include "redaction/RedactionSettings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::home_folder_redaction_test {

using async_test::processEventsUntil;

/// Answers streamed requests with the folder the request named, as the model read it, and the
/// chat's helper steps with plain verdicts.
void serve(test::ScriptedServer& server)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        if (request.body.contains("needsAgenticMode")) {
            return test::ScriptedResponse::chatCompletion(R"({"needsAgenticMode": false, "reasoning": "a fact"})");
        }
        if (request.body.contains("NEW QUESTION")) {
            return test::ScriptedResponse::chatCompletion(
                R"({"needsNewSearch": true, "reasoning": "another file", "confidence": 0.9})");
        }
        if (request.body.contains("You sort a user's chat message")) {
            return test::ScriptedResponse::chatCompletion("[]");
        }
        // The answer, or the agent's choice to answer at once, names the folder as the model read it.
        static const QRegularExpression folder(QStringLiteral("/home/([^/\\s\"]+)/"));
        const QString account = folder.match(QString::fromUtf8(request.body)).captured(1);
        return test::ScriptedResponse::chatAnswer(
            request, QStringLiteral("It is kept in /home/%1/Backups.").arg(account).toStdString());
    });
}

class HomeFolderRedaction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serve(server);
        ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    }

    /// Sends `question` with `dropped` files and waits for the answer shown.
    void ask(const QString& question, const QStringList& dropped)
    {
        chat::ViewModel& session = delegate->chatSession();
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send({ .text = question, .filesDropped = dropped }));
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        ASSERT_FALSE(session.messages().last().responseError.has_value())
            << session.messages().last().responseError.value_or(QString()).toStdString();
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
};

// A typed question and a dropped file's text each name a folder in the user's home: no request
// carries the account, the folders around it leave as written, and the answer shows it again.
TEST_F(HomeFolderRedaction, TheAccountOfAHomeFolderLeavesAsAPlaceholderAndComesBackInTheAnswer)
{
    const QString file = home.filePath(QStringLiteral("backup-notes.txt"));
    QFile notes(file);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Every Friday the laptop copies /home/tkoval/Documents to /home/tkoval/Backups.\n");
    notes.close();
    const struct
    {
        const char* name;
        QString question;
        QStringList dropped;
    } cases[] = {
        { "typed", QStringLiteral("Where does /home/tkoval/Documents/pond-survey.ods get backed up?"), {} },
        { "dropped", QStringLiteral("Where do the backups in this file go?"), { file } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t sentBefore = server.requests().size();
        ASSERT_NO_FATAL_FAILURE(ask(c.question, c.dropped));
        const std::vector<test::RecordedRequest> sent = server.requests();
        ASSERT_GT(sent.size(), sentBefore);
        bool folderSent = false;
        for (std::size_t i = sentBefore; i < sent.size(); ++i) {
            const QString body = QString::fromUtf8(sent[i].body);
            EXPECT_FALSE(body.contains(u"tkoval")) << "the account left in clear: " << sent[i].body.toStdString();
            EXPECT_FALSE(body.contains(home.path())) << sent[i].body.toStdString();
            folderSent = folderSent
                || QRegularExpression(QStringLiteral("/home/PERSON_\\d+/(Documents|Backups)")).match(body).hasMatch();
        }
        EXPECT_TRUE(folderSent) << "the path did not reach the model with its folders";
        // After the steps the agent shows while it works.
        const QString shown = delegate->chatSession().messages().last().responseText;
        EXPECT_TRUE(
            shown.endsWith(u">It is kept in /home/tkoval/Backups.") || shown == u"It is kept in /home/tkoval/Backups.")
            << shown.toStdString();
    }
}

} // namespace corvane::home_folder_redaction_test
