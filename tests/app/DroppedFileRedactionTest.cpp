// What the agent sends of a file the user dropped into the chat, in the program as main() composes
// it with redaction on: the file is named by its name alone, the people in its name and in its text
// leave as placeholders, the agent's reading tool still opens it, and the answer shown names them.
#include "AgentScriptedSteps.h"
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::dropped_file_redaction_test {

using test::isHelperStep;
using test::toolCall;

using async_test::processEventsUntil;

/// How the question about the dropped file is answered: by the agent, which reads it with its file
/// tool (chosen by the model's tool calling, or in JSON by a model without it), or at once, with the
/// file's text sent beside the question.
enum class Road
{
    agent,
    agentChoosingInJson,
    direct,
};

class DroppedFileRedaction : public ::testing::TestWithParam<Road>
{
};

TEST_P(DroppedFileRedaction, AFileDroppedIntoTheChatLeavesByItsNameWithItsPeopleRedactedAndTheAnswerNamesThem)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Documents/Tenancy"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Desmond Achterberg lease.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Desmond Achterberg signed the lease for the flat on 3 May. Margaret Holloway holds the keys; "
                   "call her on +44 7700 900123.\n");
    }
    test::ScriptedServer server;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        if (isHelperStep(request)) {
            return test::plainHelperStepVerdict(request);
        }
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool tools = body.is_object() && body.contains("tools");
        const QString text = QString::fromUtf8(request.body);
        // The model hands back the file as it was told of it.
        static const QRegularExpression attached(QStringLiteral("Attached file paths: ([^\\\\\"]+)"));
        const std::string told = attached.match(text).captured(1).toStdString();
        if (tools && text.contains(u"Current iteration: 1 of"_qs)) {
            return toolCall("FileReader", { { "paths", { told } } });
        }
        if (text.contains(u"Select the most appropriate tool"_qs)) {
            return test::ScriptedResponse::chatCompletion(text.contains(u"Previous actions"_qs)
                    ? R"({"thought": "it is read", "tool": "none", "needsFinalAnswer": true})"
                    : R"({"thought": "read it", "tool": "FileReader", "needsFinalAnswer": false})");
        }
        if (text.contains(u"Generate JSON parameters for the FileReader tool"_qs)) {
            return test::ScriptedResponse::chatCompletion(nlohmann::json({ { "paths", { told } } }).dump());
        }
        if (tools) {
            // Told only that the file was read, the model answers at once.
            return test::ScriptedResponse::chatCompletion("The lease names its signer and its key holder.");
        }
        static const QRegularExpression signer(QStringLiteral("(PERSON_\\d+) signed the lease"));
        static const QRegularExpression keeper(QStringLiteral("(PERSON_\\d+) holds the keys"));
        const QString answer = signer.match(text).captured(1) + QStringLiteral(" signed; ")
            + keeper.match(text).captured(1) + QStringLiteral(" holds the keys.");
        return test::ScriptedResponse::chatAnswer(request, answer.toStdString());
    });
    std::unique_ptr<AppDelegate> delegate;
    ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    chat::ViewModel& session = delegate->chatSession();
    if (GetParam() == Road::agentChoosingInJson) {
        session.onTapModelSettings({ test::openAIChatModel.provider, QStringLiteral("o1-mini") });
    }
    const bool agent = GetParam() != Road::direct;
    const std::size_t before = server.requests().size();
    QCoro::waitFor(session.send({ .text = QStringLiteral("Who signed this lease, and who holds the keys?"),
        .filesDropped = { path },
        .agentic = agent }));
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && !session.messages().last().isInteractingWithChatGPT;
    }));
    EXPECT_EQ(session.messages().last().isAgenticMode, agent);

    const std::vector<test::RecordedRequest> all = server.requests();
    bool read = false;
    bool named = false;
    bool choseInJson = false;
    for (std::size_t i = before; i < all.size(); ++i) {
        const QString body = QString::fromUtf8(all[i].body);
        read = read || body.contains(u"signed the lease"_qs);
        choseInJson = choseInJson || body.contains(u"Generate JSON parameters for the FileReader tool"_qs);
        named = named || body.contains(u"PERSON_1 lease.txt"_qs) || body.contains(u"PERSON_2 lease.txt"_qs);
        EXPECT_FALSE(body.contains(home.path())) << "a folder of this computer left: " << all[i].body.toStdString();
        EXPECT_FALSE(body.contains(u"Tenancy"_qs)) << all[i].body.toStdString();
        for (const char* personal : { "Achterberg", "Holloway", "900123" }) {
            EXPECT_FALSE(all[i].body.contains(personal)) << personal << " left in clear: " << all[i].body.toStdString();
        }
    }
    EXPECT_TRUE(read) << "the model never read the dropped file's text";
    EXPECT_TRUE(named) << "the file was never named to the model";
    EXPECT_EQ(choseInJson, GetParam() == Road::agentChoosingInJson);
    const QString shown = session.messages().last().responseText;
    EXPECT_TRUE(shown.endsWith(u"Desmond Achterberg signed; Margaret Holloway holds the keys."_qs))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"PERSON_"_qs)) << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roads, DroppedFileRedaction,
    ::testing::Values(Road::agent, Road::agentChoosingInJson, Road::direct),
    [](const ::testing::TestParamInfo<Road>& info) {
        switch (info.param) {
        case Road::agent:
            return std::string("Agent");
        case Road::agentChoosingInJson:
            return std::string("AgentChoosingInJson");
        case Road::direct:
            break;
        }
        return std::string("Direct");
    });

} // namespace corvane::dropped_file_redaction_test
