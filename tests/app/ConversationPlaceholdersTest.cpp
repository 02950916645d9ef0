// What a conversation's requests carry of the people it names, in the program as main() composes it:
// a full-text brain about two people, asked over several turns of one chat (a plain question, a
// follow-up, the agent's search and two workflow runs, one of them searching the web), every request
// read back at the scripted server.
// Under redaction each person has one placeholder in every request of the conversation, its search's
// helper requests included, so the model never reads one person under another's placeholder.
#include "ai/factory/FeatureModelStorage.h"
#include "app/WorkflowWiring.h"
#include "brain/BrainViewModel.h"
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"
#include "testing/WorkflowSteps.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace corvane::conversation_placeholders_test {

using async_test::processEventsUntil;

const QString answer = QStringLiteral("Noted.");

/// The content of an OpenAI-style chat reply.
test::ScriptedResponse reply(const std::string& content)
{
    return test::ScriptedResponse::chatCompletion(content);
}

/// Every chat request answered as a model would: a streamed "Noted." for answers, the agent's
/// choice of a brain search first and of its answer after, and plain verdicts for the helper steps.
void serve(test::ScriptedServer& server)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool streamed = body.is_object() && body.value("stream", false);
        const bool firstStep = request.body.contains("Current iteration: 1 of");
        if (body.is_object() && body.contains("tools") && firstStep) {
            // The agent searches the brain for the question as it was sent, naming no kind of
            // question, so the search asks for one.
            static const QRegularExpression asked(QStringLiteral("What did PERSON_\\d+ mend after the frost\\?"));
            const QString query = asked.match(QString::fromUtf8(request.body)).captured();
            const nlohmann::json call = { { "id", "call_1" }, { "type", "function" },
                { "function",
                    { { "name", "BrainSearch" },
                        { "arguments", nlohmann::json({ { "query", query.toStdString() } }).dump() } } } };
            const nlohmann::json reply = { { "choices",
                { { { "index", 0 }, { "finish_reason", "tool_calls" },
                    { "message",
                        { { "role", "assistant" }, { "content", nullptr }, { "tool_calls", { call } } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        if (streamed) {
            nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", answer.toStdString() } } } } } } };
            return test::ScriptedResponse::eventStream(
                { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
        }
        if (body.is_object() && body.contains("tools")) {
            return reply(answer.toStdString());
        }
        if (request.body.contains("needsAgenticMode")) {
            return reply(R"({"needsAgenticMode": false, "reasoning": "a fact from the notes"})");
        }
        if (request.body.contains("NEW QUESTION")) {
            return reply(R"({"needsNewSearch": true, "reasoning": "another person", "confidence": 0.9})");
        }
        if (request.body.contains("Analyze this search query")) {
            return reply(R"({"queryType":"factual","expandedQueries":[],"confidence":0.9})");
        }
        // A model without tool calling chooses in JSON: it has enough at once.
        if (request.body.contains("Select the most appropriate tool")) {
            return reply(R"({"thought": "the notes answer it", "tool": "none", "needsFinalAnswer": true})");
        }
        return reply("[]");
    });
    // The search engine finds nothing.
    test::ScriptedResponse empty;
    empty.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    empty.body = "<html><body></body></html>";
    server.respond("GET", QStringLiteral("/html"), [empty](const test::RecordedRequest&) { return empty; });
}

/// One person of the notes and where their placeholder stands in the texts the program sends: in
/// the note about them and in the questions asked about them.
struct Person
{
    QString name;
    QStringList frames;
};

const Person margaret { QStringLiteral("Margaret Holloway"),
    { QStringLiteral("(PERSON_\\d+) planted the quince"), QStringLiteral("did (PERSON_\\d+) plant") } };
const Person desmond { QStringLiteral("Desmond Achterberg"),
    { QStringLiteral("(PERSON_\\d+) mended the pond"), QStringLiteral("did (PERSON_\\d+) mend") } };

/// The program over a fresh home with redaction on, the chat and its helper steps on an OpenAI model
/// at the scripted server, and a full-text brain "Garden" of notes about two people chosen for the chat.
class ConversationPlaceholders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serve(server);
        ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
        BrainItemNew brain;
        ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, QStringLiteral("Garden"),
            { { QStringLiteral("orchard.md"),
                  QStringLiteral("Margaret Holloway planted the quince hedge along the north wall in March.\n") },
                { QStringLiteral("pond.md"),
                    QStringLiteral("Desmond Achterberg mended the pond pump after the winter frost.\n") } },
            brain));
        // A workflow that searches the chat's brain, then the web for what it found.
        JSONDictionary articles;
        articles.emplace(QStringLiteral("maxArticles"), JSONValue::integer(1));
        Workflow lookup;
        lookup.id = QUuid::createUuid();
        lookup.name = QStringLiteral("Lookup");
        lookup.agents = { test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0),
            test::workflowStep(AgentTool::webSearch, ActionType::read, 1, articles) };
        const WorkflowRunServices run = delegate->workflowWiring().workflowRunServices();
        ASSERT_TRUE(run.workflows);
        ASSERT_TRUE(run.workflows->createWorkflow(lookup).ok());
        sentBefore = server.requests().size();
    }

    /// Asks `question` in the chat, as the agent when `agentic`, through the workflows `names`, and
    /// waits for its answer (a web search that read no page answers with nothing).
    void ask(const QString& question, bool agentic = false, const QStringList& names = {})
    {
        chat::ViewModel& session = delegate->chatSession();
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send({ .text = question, .names = names, .agentic = agentic }));
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        EXPECT_FALSE(session.messages().last().responseError.has_value())
            << session.messages().last().responseError.value_or(QString()).toStdString();
    }

    /// Every request of the conversation so far: what left the machine since the brain was chosen.
    std::vector<test::RecordedRequest> conversation() const
    {
        const std::vector<test::RecordedRequest> all = server.requests();
        return { all.begin() + qsizetype(sentBefore), all.end() };
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    size_t sentBefore = 0;
};

// Two people asked about over several turns keep one placeholder each in every request of the
// conversation: the answers, the search's helper requests, the agent's search and the workflow
// runs' searches of the brain and of the web.
TEST_F(ConversationPlaceholders, EachPersonKeepsOnePlaceholderInEveryRequestOfTheConversation)
{
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("What did Margaret Holloway plant?")));
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("And what did Desmond Achterberg mend?")));
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("What did Desmond Achterberg mend after the frost?"), true));
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("@Research Brief what did Desmond Achterberg mend in winter?"), false,
        { QStringLiteral("Research Brief") }));
    ASSERT_NO_FATAL_FAILURE(
        ask(QStringLiteral("@Lookup what did Desmond Achterberg mend?"), false, { QStringLiteral("Lookup") }));

    const std::vector<test::RecordedRequest> sent = conversation();
    ASSERT_FALSE(sent.empty());
    // The placeholder each person was first sent as, and how many requests named them.
    QMap<QString, QString> placeholders;
    QMap<QString, qsizetype> carrying;
    qsizetype searches = 0;
    for (const test::RecordedRequest& request : sent) {
        // A search engine is asked in its address.
        const QString body
            = QString::fromUtf8(request.body) + QUrl::fromPercentEncoding(request.query.toUtf8()).replace(u'+', u' ');
        searches += request.path == u"/html" ? 1 : 0;
        for (const Person* person : { &margaret, &desmond }) {
            EXPECT_FALSE(body.contains(person->name.section(u' ', 1)))
                << person->name.toStdString() << " left in clear: " << request.body.toStdString();
            QSet<QString> here;
            for (const QString& frame : person->frames) {
                for (const QRegularExpressionMatch& found : QRegularExpression(frame).globalMatch(body)) {
                    here.insert(found.captured(1));
                }
            }
            if (here.isEmpty()) {
                continue;
            }
            ++carrying[person->name];
            if (!placeholders.contains(person->name)) {
                placeholders.insert(person->name, *here.begin());
            }
            EXPECT_EQ(here, QSet<QString> { placeholders.value(person->name) })
                << person->name.toStdString() << " was sent as " << placeholders.value(person->name).toStdString()
                << " before, numbered afresh in: " << request.body.toStdString();
        }
    }
    for (const Person* person : { &margaret, &desmond }) {
        EXPECT_GE(carrying.value(person->name), 4) << "requests naming " << person->name.toStdString();
    }
    EXPECT_EQ(searches, 1) << "the workflow's web search never asked the engine";
    EXPECT_NE(placeholders.value(margaret.name), placeholders.value(desmond.name)) << "two people, two placeholders";
}

// A question answered from the brain, then a follow-up to the agent: the agent's request hands the
// model the passages the first answer drew on, naming each passage's file without its folders, and
// with the person they name as the placeholder the first turn gave them.
TEST_F(ConversationPlaceholders, AFollowUpAgentTurnSendsTheEarlierPassagesByFileNameWithTheirPlaceholders)
{
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("What did Desmond Achterberg mend after the frost?")));
    const size_t firstTurnEnd = server.requests().size();
    ASSERT_NO_FATAL_FAILURE(
        ask(QStringLiteral("Thanks. What did Desmond Achterberg mend after the frost? Once more, briefly."), true));

    const std::vector<test::RecordedRequest> sent = conversation();
    const QRegularExpression mended(desmond.frames.first());
    QSet<QString> firstTurn;
    for (size_t i = 0; i < firstTurnEnd - sentBefore; ++i) {
        for (const QRegularExpressionMatch& found : mended.globalMatch(QString::fromUtf8(sent[i].body))) {
            firstTurn.insert(found.captured(1));
        }
    }
    ASSERT_EQ(firstTurn.size(), 1) << "the first turn's search found the note about the pond";
    int carrying = 0;
    for (size_t i = firstTurnEnd - sentBefore; i < sent.size(); ++i) {
        const QString body = QString::fromUtf8(sent[i].body);
        if (!body.contains(u"PREVIOUS BRAIN CONTENT"_qs)) {
            continue;
        }
        ++carrying;
        const QString earlier = body.mid(body.indexOf(u"PREVIOUS BRAIN CONTENT"_qs));
        EXPECT_TRUE(earlier.contains(u"pond.md"_qs)) << sent[i].body.toStdString();
        EXPECT_FALSE(body.contains(home.path())) << "a folder of this computer left: " << sent[i].body.toStdString();
        EXPECT_FALSE(body.contains(u"Garden/pond.md"_qs)) << sent[i].body.toStdString();
        EXPECT_FALSE(body.contains(u"Achterberg"_qs)) << sent[i].body.toStdString();
        QSet<QString> here;
        for (const QRegularExpressionMatch& found : mended.globalMatch(earlier)) {
            here.insert(found.captured(1));
        }
        EXPECT_EQ(here, firstTurn) << "the earlier passage numbers its person afresh: " << sent[i].body.toStdString();
    }
    EXPECT_GE(carrying, 1) << "no request of the second turn handed on the first turn's passages";
}

// On a model that chooses its tools in JSON, the agent's tool choice carries the previous turn (its
// question, and the passages it was answered with in the history): those leave redacted too,
// numbered as the conversation numbers its people.
TEST_F(ConversationPlaceholders, TheAgentsToolChoiceCarriesThePreviousTurnRedacted)
{
    ASSERT_NO_FATAL_FAILURE(test::chooseAModelThatPicksToolsInJson(*delegate));

    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("What did Margaret Holloway plant?")));
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("What did Desmond Achterberg mend after the frost?"), true));

    const std::vector<test::RecordedRequest> sent = conversation();
    qsizetype choices = 0;
    QString planter;
    for (const test::RecordedRequest& request : sent) {
        const QString body = QString::fromUtf8(request.body);
        if (!body.contains(u"Select the most appropriate tool")) {
            continue;
        }
        ++choices;
        EXPECT_TRUE(body.contains(u"Previous question: ")) << request.body.toStdString();
        for (const Person* person : { &margaret, &desmond }) {
            EXPECT_FALSE(body.contains(person->name.section(u' ', 1)))
                << person->name.toStdString() << " left in clear: " << request.body.toStdString();
        }
        // The passage of the previous question names its planter as every request names her.
        const QString here = QRegularExpression(margaret.frames.first()).match(body).captured(1);
        EXPECT_FALSE(here.isEmpty()) << request.body.toStdString();
        if (planter.isEmpty()) {
            planter = here;
        }
        EXPECT_EQ(here, planter);
    }
    EXPECT_GE(choices, 1) << "the agent never chose in JSON";
    for (const test::RecordedRequest& request : sent) {
        const QString body = QString::fromUtf8(request.body);
        if (!planter.isEmpty() && body.contains(u"planted the quince") && !body.contains(u"Select the most")) {
            EXPECT_TRUE(body.contains(planter + u" planted the quince")) << request.body.toStdString();
        }
    }
}

} // namespace corvane::conversation_placeholders_test
