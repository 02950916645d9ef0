// What a workflow of the user's sends when its AI steps work on text the user typed, in the program as main()
// composes it with redaction on and as the palette runs a workflow: the user's instructions and text leave with
// their people as placeholders at every step, the program's words (a built-in tone's sentence) as written, and
// the output names the people.
#include "ai/factory/AIProviderFactory.h"
#include "app/WorkflowWiring.h"
#include "testing/ConversationTable.h"
#include "testing/LaunchOverHome.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include "testing/PlaceholderEchoChat.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace corvane::workflow_ai_steps_redaction_test {

Agent step(QString name, qint64 order, AgentTool tool, AgentInputSource source, QString instructions,
    JSONDictionary configuration = {})
{
    Agent agent;
    agent.id = QUuid::createUuid();
    agent.name = std::move(name);
    agent.instructions = std::move(instructions);
    agent.inputSource = source;
    agent.type = AgentType::defaultType;
    agent.tool = tool;
    agent.order = order;
    agent.actions = { AgentAction {
        QUuid::createUuid(), QStringLiteral("act"), ActionType::process, QString(), std::move(configuration), 0, {} } };
    return agent;
}

/// The program launched with redaction on against a model that hands on the caller each step read: each step hands
/// on what it read, so the people travel through the run as placeholders.
void launchWithCaller(const QTemporaryDir& home, test::ScriptedServer& server, std::unique_ptr<AppDelegate>& delegate)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        static const QRegularExpression caller(QStringLiteral("(PERSON_\\d+) called about the lease"));
        const QString placeholder = caller.match(QString::fromUtf8(request.body)).captured(1);
        return test::ScriptedResponse::chatAnswer(
            request, QString(placeholder + QStringLiteral(" called about the lease.")).toStdString());
    });
    test::launchRedactingOverHome(home, server, delegate);
}

/// The workflow run on `input` by the program's services, on a fresh chat model.
Result<AgentOutput> runOn(AppDelegate& delegate, const Workflow& workflow, const QString& input)
{
    auto made = async_test::awaitResult(delegate.environment().providerFactory->createAIProvider(
        test::openAIChatModel, QStringLiteral("You are a helpful assistant."), 0.5));
    if (!made) {
        return made.error();
    }
    AgentWorkflowManager manager(
        workflow, QStringLiteral("default"), delegate.workflowWiring().workflowRunServices(*made));
    return async_test::awaitResult(manager.executeWorkflow(input, {}));
}

/// The program launched as `launchWithCaller` has it.
class WorkflowAIStepsRedactionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(launchWithCaller(home, server, delegate)); }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(WorkflowAIStepsRedactionTest, EveryStepSendsTheUsersWordsRedactedAndTheOutputNamesThePeople)
{
    const Workflow workflow { QUuid::createUuid(), QStringLiteral("Lease notes"), QString(),
        { step(QStringLiteral("Summary"), 0, AgentTool::ai, AgentInputSource::initial,
              QStringLiteral("Summarise this for Margaret Holloway in one line.")),
            step(QStringLiteral("Check"), 1, AgentTool::ai, AgentInputSource::previousAgent,
                QStringLiteral("Check the summary Margaret Holloway will read.")),
            step(QStringLiteral("Tone"), 2, AgentTool::tone, AgentInputSource::previousAgent, QString(),
                { { QStringLiteral("modeSelected"), JSONValue::string(QStringLiteral("Friendly")) } }) },
        QString() };
    // The launch's own requests (the models list, the example brain's pages and the questions
    // suggested once they are read) may still come in while the workflow runs; the steps'
    // requests are the chat requests about the lease.
    const auto chats = [this] {
        std::vector<test::RecordedRequest> steps;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            if (request.body.contains("lease")) {
                steps.push_back(request);
            }
        }
        return steps;
    };
    const std::size_t before = chats().size();
    const Result<AgentOutput> output
        = runOn(*delegate, workflow, QStringLiteral("Desmond Achterberg called about the lease on Quay Street."));
    ASSERT_TRUE(output) << output.error().message().toStdString();

    const std::vector<test::RecordedRequest> all = chats();
    ASSERT_EQ(all.size(), before + 3) << "one request for each step";
    for (std::size_t i = before; i < all.size(); ++i) {
        for (const char* personal : { "Achterberg", "Holloway" }) {
            EXPECT_FALSE(all[i].body.contains(personal)) << personal << " left in clear: " << all[i].body.toStdString();
        }
    }
    EXPECT_TRUE(all[before + 2].body.contains("I want you to respond in a Friendly tone.\\n\\n\\n# Input\\n"))
        << all[before + 2].body.toStdString();
    EXPECT_EQ(output->content, u"Desmond Achterberg called about the lease."_qs);
}

// A workflow's result names each person as the run's input did: the input's surname alone stays the surname, though
// the step's instruction named the person in full.
TEST_F(WorkflowAIStepsRedactionTest, TheOutputNamesThePersonAsTheInputDid)
{
    const Workflow workflow { QUuid::createUuid(), QStringLiteral("Lease notes"), QString(),
        { step(QStringLiteral("Summary"), 0, AgentTool::ai, AgentInputSource::initial,
            QStringLiteral("Summarise this in one line; the caller is Desmond Achterberg.")) },
        QString() };
    const Result<AgentOutput> output
        = runOn(*delegate, workflow, QStringLiteral("Achterberg called about the lease on Quay Street."));
    ASSERT_TRUE(output) << output.error().message().toStdString();
    EXPECT_EQ(output->content, u"Achterberg called about the lease."_qs);
}

/// Every message of a request, its escapes read, one after another.
QString messagesOf(const test::RecordedRequest& request)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    QStringList texts;
    if (body.is_object() && body.contains("messages")) {
        for (const nlohmann::json& message : body["messages"]) {
            const nlohmann::json& content = message["content"];
            if (content.is_string()) {
                texts << QString::fromStdString(content.get<std::string>());
            } else if (content.is_array()) {
                for (const nlohmann::json& block : content) {
                    texts << QString::fromStdString(block.value("text", std::string()));
                }
            }
        }
    }
    return texts.join(u'\n');
}

/// The program launched with redaction on against a model that answers each step with the text it was sent.
class WrittenConversationWorkflow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::answerChatsWith(server, [](const test::RecordedRequest& request) {
            return test::answerTo(test::Reply::echo, test::userMessagesOf(request));
        });
        ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
};

// Each conversation of the written table the program runs, its turns one draft, a line each, as a workflow's input:
// the step that tidies it and the one that checks what the first handed on each send no name in clear, one
// placeholder per person and the ordinary words as written.
TEST_F(WrittenConversationWorkflow, EachStepSendsTheDraftWithOnePlaceholderPerPerson)
{
    QList<test::TableConversation> rows
        = test::readConversationTable(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction/conversations.txt"));
    rows.removeIf([](const test::TableConversation& c) { return !c.throughTheProgram; });
    ASSERT_GE(rows.size(), 8);
    const Workflow workflow { QUuid::createUuid(), QStringLiteral("Draft"), QString(),
        { step(QStringLiteral("Tidy"), 0, AgentTool::ai, AgentInputSource::initial,
              QStringLiteral("Tidy this draft for the team.")),
            step(QStringLiteral("Check"), 1, AgentTool::ai, AgentInputSource::previousAgent,
                QStringLiteral("Check the tidied draft once more.")) },
        QString() };
    for (test::TableConversation c : rows) {
        SCOPED_TRACE(c.name);
        c.joinedFrom = 1;
        const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
        const Result<AgentOutput> output = runOn(*delegate, workflow, c.turns.join(u'\n'));
        ASSERT_TRUE(output) << output.error().message().toStdString();
        const std::vector<test::RecordedRequest> all
            = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        QList<QStringList> steps { {}, {} };
        for (auto it = all.begin() + qsizetype(before); it != all.end(); ++it) {
            const QString sent = messagesOf(*it);
            if (sent.contains(u"Tidy this draft"_qs)) {
                steps[0] << sent;
            } else if (sent.contains(u"Check the tidied draft"_qs)) {
                steps[1] << sent;
            }
        }
        ASSERT_EQ(steps[0].size(), 1);
        ASSERT_EQ(steps[1].size(), 1);
        test::expectSentAsTheTableSays(c, { steps[0] });
        test::expectSentAsTheTableSays(c, { steps[1] });
    }
}

} // namespace corvane::workflow_ai_steps_redaction_test
