/*
 * Drives the workflow tools one call at a time, then a whole run through AgentWorkflowManager at
 * the end. A test builds an agent with agentWith or makeAgent, wraps it in a ToolCall and waits
 * for execute; behind the tool stand a recording model, fake brains, a scripted recorder, an
 * in-memory secret store or local scripted servers, which keep what reached them. Many checks turn
 * on where a value came from, whether dropped, typed, configured or written by an agent, because
 * the tools allow or refuse by origin. Refusals are therefore checked twice: in the returned error
 * or text, and by the absence of any request.
 */
#include "ai/engine/WebSearch.h"
#include "foundation/HttpClient.h"
#include "ingest/ParserDispatch.h"
#include "platform/InMemorySecretStore.h"
#include "redaction/ProgramText.h"
#include "workflow/WorkflowRunStorage.h"
#include "workflow/builder/WorkflowLibraryCatalogue.h"
#include "workflow/engine/AgentWorkflowManager.h"
#include "workflow/tools/AIToolLogic.h"
#include "workflow/tools/APICallsToolLogic.h"
#include "workflow/tools/AgentAudioToolLogic.h"
#include "workflow/tools/BrainToolLogic.h"
#include "workflow/tools/FileAccessPolicy.h"
#include "workflow/tools/FileSystemToolLogic.h"
#include "workflow/tools/WebToolLogic.h"

#include "WorkflowTestSupport.h"
#include "ai/ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::workflow_test;
using async_test::awaitResult;
using test::ScriptedResponse;
using test::ScriptedServer;

namespace workflow_workflow_tools_test {

/// A model that answers with a fixed text and records what it was asked.
class RecordingModel : public WorkflowModelCall
{
public:
    QString answer = QStringLiteral("answer");
    // Both lists grow by one per call and share their positions, so their size also tells how
    // often the model was asked.
    QStringList systems;
    QStringList prompts;
    QCoro::Task<Result<ModelReply>> complete(QString system, QString prompt, CancelToken) override
    {
        systems.append(system);
        prompts.append(prompt);
        // The usage is fixed at 7 and 3 tokens, which the AI tool test reads back as a total of
        // 10.
        co_return ModelReply { answer, { 7, 3 } };
    }
};

// The same text becomes the run's input and the step's input, so an address in it counts as typed
// by the user. Tests where an agent wrote the input use laterStep, which keeps the two apart. The
// context has to be built first, because the input is moved away on the next line.
ToolCall callFor(Agent agent, QString input, QList<QUrl> files = {}, bool trusted = true)
{
    WorkflowContext context(input, QStringLiteral("Active"));
    return ToolCall { std::move(agent), std::move(input), std::move(files), context, trusted, CancelToken() };
}

// Replaces the action makeAgent puts in, so the agent has exactly one, with the given type and
// configuration. Its order is 0; actions a test appends go after it.
Agent agentWith(
    AgentTool tool, ActionType type, JSONDictionary configuration, AgentInputSource source = AgentInputSource::initial)
{
    Agent agent = makeAgent(QStringLiteral("agent"), 0, tool, source);
    agent.actions = { makeAction(QStringLiteral("act"), 0, std::move(configuration)) };
    agent.actions[0].type = type;
    return agent;
}

JSONValue str(const char* text)
{
    return JSONValue::string(QString::fromUtf8(text));
}

} // namespace workflow_workflow_tools_test

using namespace workflow_workflow_tools_test;

TEST(AgentToolFrameTest, ConfigurationValuesCountOnlyInTheirKind)
{
    // The same 300 in three kinds. configInt takes the integer alone, configNumber widens an
    // integer to a double, and configString doesn't turn a number into text. Nothing is parsed out
    // of a string, so a setting saved in the wrong kind counts as not set.
    const JSONDictionary c { { QStringLiteral("i"), JSONValue::integer(300) },
        { QStringLiteral("d"), JSONValue::number(300.0) }, { QStringLiteral("s"), str("300") } };
    EXPECT_EQ(AgentToolLogic::configInt(c, QStringLiteral("i")), 300);
    EXPECT_FALSE(AgentToolLogic::configInt(c, QStringLiteral("d")).has_value());
    EXPECT_FALSE(AgentToolLogic::configInt(c, QStringLiteral("s")).has_value());
    EXPECT_EQ(AgentToolLogic::configNumber(c, QStringLiteral("i")), 300.0);
    EXPECT_FALSE(AgentToolLogic::configString(c, QStringLiteral("i")).has_value());
}

TEST(AgentToolFrameTest, WordCutsShortenAtSingleSpaces)
{
    QStringList many;
    for (int i = 0; i < 2500; ++i) {
        many.append(QStringLiteral("w%1").arg(i));
    }
    // The words run from w0 to w2499. Keeping 2000 of them ends at w1999, and the dots are joined
    // to that word without a space, so splitting the result still gives 2000 parts.
    const QString cut = AgentToolLogic::cutToWords(many.join(u' '), 2000);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("w1999...")));
    EXPECT_EQ(cut.split(u' ').size(), 2000);
    // Exactly at the limit nothing is cut and no dots are added.
    EXPECT_EQ(AgentToolLogic::cutToWords(QStringLiteral("a b"), 2), QStringLiteral("a b"));
    // Two spaces make an empty word between them: "a", "" and "b" are three words. The first two
    // are kept and joined again as "a ", which explains the space before the dots.
    EXPECT_EQ(AgentToolLogic::cutToWords(QStringLiteral("a  b"), 2), QStringLiteral("a ..."));
    // An empty text counts as one empty word. A limit of 0 cuts it and leaves the dots alone; a
    // limit of 1 returns it unchanged.
    EXPECT_EQ(AgentToolLogic::cutToWords(QString(), 0), QStringLiteral("..."));
    EXPECT_EQ(AgentToolLogic::cutToWords(QString(), 1), QString());
}

TEST(AgentToolFrameTest, TheFactoryMakesEveryKindAndStandInsSayWhy)
{
    // The services are all empty, so making a tool must not need any of them. That lets every kind
    // be created, and a missing service can be reported when a step runs.
    AgentToolFactory factory { ToolServices {} };
    for (AgentTool tool : allCases<AgentTool>()) {
        EXPECT_NE(factory.createTool(tool), nullptr);
    }
    UnavailableToolLogic unavailable { ToolServices {} };
    auto outcome = awaitResult(unavailable.execute(callFor(makeAgent(QStringLiteral("a")), QString())));
    EXPECT_EQ(outcome.error().domain(), agentToolErrorDomain);
    EXPECT_EQ(outcome.error().code(), int(AgentToolErrorKind::toolUnavailable));
    EXPECT_EQ(outcome.error().message(), QStringLiteral("Tool is not available"));
    // The raw text and the enumerator have different names here, and upper and lower case count in
    // the text.
    EXPECT_EQ(brainConfigTypeFromRaw(QStringLiteral("Use Active")), BrainConfigType::useInput);
    EXPECT_FALSE(brainConfigTypeFromRaw(QStringLiteral("use active")).has_value());
    EXPECT_FALSE(brainFilesConfigTypeFromRaw(QStringLiteral("Select Manual")).has_value());
}

TEST(AIToolTest, InitialAgentsSendTheirInstructionsAndOthersTheNeutralSystem)
{
    auto model = std::make_shared<RecordingModel>();
    AIToolLogic tool(ToolServices { model });
    // maxWords is given as 3.0, a Double, which configInt does not accept. Were it taken as 3, the
    // prompt below would lose its last word.
    Agent initial
        = agentWith(AgentTool::ai, ActionType::process, { { QStringLiteral("maxWords"), JSONValue::number(3.0) } });
    initial.instructions = QStringLiteral("Translate to French");
    auto first = awaitResult(tool.execute(callFor(initial, QStringLiteral("a b c d"))));
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->content, QStringLiteral("answer"));
    EXPECT_EQ(first->tokenUsage.totalTokens(), 10);
    // The tool marks the program's own words in what it sends. The marks are taken off here so
    // that the plain text can be compared.
    EXPECT_EQ(programText::unmarked(model->systems.last()),
        AIToolLogic::neutralSystem + QStringLiteral("\n\nTranslate to French"));
    // 3.0 is no count: the default limit applies and nothing is cut.
    EXPECT_EQ(model->prompts.last(), QStringLiteral("a b c d"));

    // With the input of an earlier agent, the system text is the neutral one alone, and
    // makeAgent's "Do the thing" is not in it. The limit is a real integer this time: four words
    // with a limit of 2 become "a b...".
    Agent previous = agentWith(AgentTool::ai, ActionType::process,
        { { QStringLiteral("maxWords"), JSONValue::integer(2) } }, AgentInputSource::previousAgent);
    ASSERT_TRUE(awaitResult(tool.execute(callFor(previous, QStringLiteral("a b c d")))).ok());
    EXPECT_EQ(model->systems.last(), AIToolLogic::neutralSystem);
    EXPECT_EQ(model->prompts.last(), QStringLiteral("a b..."));

    // An agent without actions is no error. The step succeeds with a notice and the model is not
    // asked, so the count of prompts stays at 2.
    Agent none = makeAgent(QStringLiteral("n"));
    none.actions.clear();
    auto nothing = awaitResult(tool.execute(callFor(none, QStringLiteral("x"))));
    EXPECT_EQ(nothing->content, QStringLiteral("No action found"));
    EXPECT_EQ(model->prompts.size(), 2);
}

// A shipped workflow's instructions are the program's words on both roads, also where the user
// added to them: only what the user wrote around them is handed to redaction.
TEST(AIToolTest, ShippedInstructionsAreMarkedAsTheProgramsOnBothRoads)
{
    const QString brief = QStringLiteral("Write a short, well-structured brief from the passages above.");
    // The text has to be in the shipped list, otherwise it would count as the user's and the
    // brackets expected below would be wrong.
    ASSERT_TRUE(shippedInstructionTexts().contains(brief));
    // Puts angle brackets around each part that counts as the user's, which makes the border
    // between program and user visible in a plain comparison.
    const auto userParts = [](const QString& text) {
        return programText::mapUserParts(text, [](const QString& part) -> QString { return u'<' + part + u'>'; });
    };
    auto model = std::make_shared<RecordingModel>();
    AIToolLogic tool(ToolServices { model });
    Agent initial = agentWith(AgentTool::ai, ActionType::process, {});
    initial.instructions = brief + QStringLiteral(" Sign as Bo.");
    ASSERT_TRUE(awaitResult(tool.execute(callFor(initial, QStringLiteral("Notes")))).ok());
    // The brackets have to go in before the marks come off, since the marks are what tells the two
    // kinds of text apart. The neutral system and the brief stay bare, and only the added " Sign
    // as Bo." is bracketed.
    EXPECT_EQ(programText::unmarked(userParts(model->systems.last())),
        AIToolLogic::neutralSystem + QStringLiteral("\n\n") + brief + QStringLiteral("< Sign as Bo.>"));
    EXPECT_EQ(userParts(model->prompts.last()), QStringLiteral("<Notes>"));

    Agent later = agentWith(AgentTool::ai, ActionType::process, {}, AgentInputSource::previousAgent);
    // On this road the brief sits in the middle of the step's input. It must be recognised there
    // too, which leaves two user parts, one before and one after it.
    ASSERT_TRUE(
        awaitResult(tool.execute(callFor(later, QStringLiteral("Bo: ") + brief + QStringLiteral("\n\nNotes")))).ok());
    EXPECT_EQ(programText::unmarked(userParts(model->prompts.last())),
        QStringLiteral("<Bo: >") + brief + QStringLiteral("<\n\nNotes>"));
}

// The base class supplies the scripted server and provider(), which makes a chat provider that
// talks to it.
class ProviderModelCallTest : public ::testing::Test, public test::ProviderFixtureBase
{
};

TEST_F(ProviderModelCallTest, RunsLeaveTheChatsProviderAsItWas)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::eventStream({ test::sseChunk("Bon"), test::sseChunk("jour"), test::sseDone() }));
    // The chat and the run share this one provider object. The run's call needs another system
    // message, so the test looks at both sides: the request must carry the agent's text, and the
    // chat must still have its own afterwards.
    std::shared_ptr<test::TestProvider> chat = provider();
    chat->updateSystemMsg(QStringLiteral("Chat system"));
    ProviderModelCall call(chat);
    auto reply = awaitResult(call.complete(QStringLiteral("Agent system"), QStringLiteral("Hello"), CancelToken()));
    ASSERT_TRUE(reply.ok()) << reply.error().describe().toStdString();
    // The reply arrives in two chunks, and they are joined without anything between them.
    EXPECT_EQ(reply->text, QStringLiteral("Bonjour"));
    EXPECT_GT(reply->usage.completionTokens, 0);
    EXPECT_EQ(chat->systemMessage().content, QStringLiteral("Chat system"));
    const auto requests = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(requests.size(), 1u);
    // Checked in the bytes that were sent, because an unchanged chat provider would not show
    // whether its system message went along in the request.
    EXPECT_TRUE(requests[0].body.contains("Agent system"));
    EXPECT_FALSE(requests[0].body.contains("Chat system"));
}

TEST(FileAccessPolicyTest, ReadsAndWritesFollowWhereThePathCameFrom)
{
    QTemporaryDir dir;
    const QString dropped = dir.filePath(QStringLiteral("dropped.txt"));
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    // Both files exist and hold one byte, so each refusal below comes from the policy and not from
    // a missing or empty file.
    for (const QString& p : { dropped, other }) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Made for real, so that its refusal further down is due to the hidden name and not to a
    // folder that doesn't exist.
    QDir(dir.path()).mkdir(QStringLiteral(".hidden"));
    FileAccessPolicy policy(100);
    const QList<QUrl> files { QUrl::fromLocalFile(dropped) };
    struct Case
    {
        const char* name;
        QString path;
        PathOrigin origin;
        bool trusted;
        bool allowed;
    };
    // A dropped file may be read even in an untrusted workflow. A path from an agent's output is
    // refused even when trusted and even when it names a dropped file, as the origin decides and
    // not the path. A configured path needs a trusted workflow and must be absolute.
    const Case reads[] = {
        { "dropped file", dropped, PathOrigin::droppedFile, false, true },
        { "agent output naming a dropped file", dropped, PathOrigin::agentOutput, true, false },
        { "agent output", other, PathOrigin::agentOutput, true, false },
        { "trusted configuration", other, PathOrigin::configuration, true, true },
        { "untrusted configuration", other, PathOrigin::configuration, false, false },
        { "relative configuration", QStringLiteral("other.txt"), PathOrigin::configuration, true, false },
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(c.name);
        const Result<QString> read = policy.checkRead(c.path, c.origin, files, c.trusted);
        EXPECT_EQ(read.ok(), c.allowed);
        // A refusal goes on to the model as a step's result: it names the file, never its folders.
        if (!read.ok()) {
            EXPECT_FALSE(read.error().message().contains(dir.path())) << read.error().message().toStdString();
            // Each case names one of the two files, so either name will do.
            EXPECT_TRUE(read.error().message().contains(QStringLiteral("other.txt"))
                || read.error().message().contains(QStringLiteral("dropped.txt")))
                << read.error().message().toStdString();
        }
    }
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const Result<QString> absent = policy.checkRead(missing, PathOrigin::configuration, files, true);
    ASSERT_FALSE(absent.ok());
    // The message has the bare file name, although the path asked for was a full one.
    EXPECT_EQ(absent.error().message(), QStringLiteral("File does not exist: missing.txt"));
    // Writing goes by folder, and checkWriteFolder takes no origin; that column is filled only
    // because the struct is shared with the reads. Even a trusted workflow needs an absolute path
    // to an existing folder that is not hidden.
    const Case writes[] = {
        { "chosen folder", dir.path(), PathOrigin::configuration, true, true },
        { "empty path", QString(), PathOrigin::configuration, true, false },
        { "untrusted", dir.path(), PathOrigin::configuration, false, false },
        { "hidden folder", dir.filePath(QStringLiteral(".hidden")), PathOrigin::configuration, true, false },
        { "missing folder", dir.filePath(QStringLiteral("nope")), PathOrigin::configuration, true, false },
        { "relative", QStringLiteral("."), PathOrigin::configuration, true, false },
    };
    for (const Case& c : writes) {
        SCOPED_TRACE(c.name);
        const Result<QString> folder = policy.checkWriteFolder(c.path, c.trusted);
        EXPECT_EQ(folder.ok(), c.allowed);
        if (!folder.ok()) {
            EXPECT_FALSE(folder.error().message().contains(dir.path())) << folder.error().message().toStdString();
        }
    }
    // The same dropped file that passed with 100 is refused with 0: having been dropped by the
    // user does not lift the policy's limit.
    FileAccessPolicy tiny(0);
    EXPECT_FALSE(tiny.checkRead(dropped, PathOrigin::droppedFile, files, true).ok());
}

TEST(FileSystemToolTest, WritesNeverReplaceAndReadsKeepPathOrder)
{
    QTemporaryDir dir;
    Agent writer = agentWith(
        AgentTool::fileSystem, ActionType::write, { { QStringLiteral("path"), JSONValue::string(dir.path()) } });
    // The same action twice, so both writes go to the same folder with the same text. The second
    // must find itself another name, or it would replace the first.
    writer.actions.append(writer.actions[0]);
    FileSystemToolLogic tool { ToolServices {} };
    auto written = awaitResult(tool.execute(callFor(writer, QStringLiteral("hello"))));
    ASSERT_TRUE(written.ok()) << written.error().describe().toStdString();
    ASSERT_EQ(written->metadata.fileArtifacts.size(), 2);
    EXPECT_NE(written->metadata.fileArtifacts[0], written->metadata.fileArtifacts[1]);
    for (const QUrl& url : written->metadata.fileArtifacts) {
        QFile f(url.toLocalFile());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("hello"));
    }
    // The result names the file without its folder, one line per write, in the order of the
    // actions.
    EXPECT_EQ(written->content.section(u'\n', 0, 0),
        QStringLiteral("Successfully wrote to ") + written->metadata.fileArtifacts[0].fileName());

    // Without a folder there is no default place to write to: the step fails as wrongly
    // configured.
    Agent noPath = agentWith(AgentTool::fileSystem, ActionType::write, {});
    EXPECT_TRUE(isAgentError(
        awaitResult(tool.execute(callFor(noPath, QStringLiteral("x")))).error(), AgentErrorKind::invalidConfiguration));

    const QString a = written->metadata.fileArtifacts[0].toLocalFile();
    const QString b = written->metadata.fileArtifacts[1].toLocalFile();
    // The path is a comma-separated list, here b, an empty entry, a, and a trailing comma. Empty
    // entries are skipped, and b comes before a although a was written first, so the order of the
    // list decides.
    Agent reader = agentWith(AgentTool::fileSystem, ActionType::read,
        { { QStringLiteral("path"), JSONValue::string(b + QStringLiteral(",,") + a + u',') } },
        AgentInputSource::fixed);
    // The agent's source is fixed, so the paths come from its configuration, and the input "--"
    // plays no part.
    auto read = awaitResult(tool.execute(callFor(reader, QStringLiteral("--"))));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->content,
        QStringLiteral("Content from ") + QFileInfo(b).fileName() + QStringLiteral(":\n\nhello\nContent from ")
            + QFileInfo(a).fileName() + QStringLiteral(":\n\nhello"));

    // The input is a path with spaces before and a line break after it. It is trimmed and
    // recognised as an existing file, yet refused because an agent wrote it. The step itself
    // succeeds: the refusal is its content, by file name and without the file's text.
    Agent fromOutput = agentWith(AgentTool::fileSystem, ActionType::read, {}, AgentInputSource::previousAgent);
    auto refused = awaitResult(tool.execute(callFor(fromOutput, QStringLiteral("  ") + a + QStringLiteral("\n"))));
    ASSERT_TRUE(refused.ok());
    EXPECT_TRUE(refused->content.startsWith(QStringLiteral("Refused to read ") + QFileInfo(a).fileName() + u':'))
        << refused->content.toStdString();
    EXPECT_FALSE(refused->content.contains(QStringLiteral("hello")));

    // An action type that belongs to another tool fails the step, and the message gives both the
    // type and the tool.
    Agent wrong = agentWith(AgentTool::fileSystem, ActionType::readBrainFiles, {});
    auto unsupported = awaitResult(tool.execute(callFor(wrong, QString())));
    EXPECT_EQ(
        unsupported.error().message(), QStringLiteral("Action type readBrainFiles not supported by FileSystemTool"));
}

class APIToolTest : public ::testing::Test
{
protected:
    // Members are built in this order and depend on it: the client is made from the secret store,
    // and the tool keeps pointers to both. They are destroyed the other way round, the tool first.
    ScriptedServer server;
    InMemorySecretStore secrets;
    HttpClient http { QUrl(), secrets.handedOut() };
    APICallsToolLogic tool { ToolServices { nullptr, &http, nullptr, nullptr, &secrets } };

    Result<ToolResult> runAgent(Agent agent, QString input)
    {
        return awaitResult(tool.execute(callFor(std::move(agent), std::move(input))));
    }
};

TEST_F(APIToolTest, GetsAndPostsReportStatusAndBody)
{
    server.on("GET", QStringLiteral("/items"), ScriptedResponse::json(R"({"a":1})"));
    server.on(
        "GET", QStringLiteral("/missing"), ScriptedResponse { 404, { { "Content-Type", "text/plain" } }, "gone" });
    server.on("POST", QStringLiteral("/submit"), ScriptedResponse::json(R"([true])"));
    // The address already has a query, and the params must replace it, not add to it: old=1 may
    // not reach the server. One param takes the step's input through {{input}}, the other is a
    // number.
    Agent agent = agentWith(AgentTool::api, ActionType::get,
        { { QStringLiteral("url"),
              JSONValue::string(server.url(QStringLiteral("/items")).toString() + QStringLiteral("?old=1")) },
            { QStringLiteral("params"),
                JSONValue::dictionary(
                    { { QStringLiteral("q"), str("{{input}}") }, { QStringLiteral("n"), JSONValue::integer(3) } }) } });
    // Prepared here but not added yet; it joins the agent in the second half, where its 404 has to
    // stop the run.
    AgentAction missing = makeAction(QStringLiteral("m"), 1,
        { { QStringLiteral("url"), JSONValue::string(server.url(QStringLiteral("/missing")).toString()) } });
    missing.type = ActionType::get;
    AgentAction post = makeAction(QStringLiteral("p"), 1,
        { { QStringLiteral("url"), JSONValue::string(server.url(QStringLiteral("/submit")).toString()) },
            { QStringLiteral("body"),
                JSONValue::dictionary({ { QStringLiteral("text"), str("{{input}}") },
                    { QStringLiteral("n"), JSONValue::integer(1) } }) } });
    post.type = ActionType::post;
    agent.actions << post;

    // The quotes and the line break are the hard characters. They must be percent-encoded in the
    // query and escaped inside the JSON body, so that both sides decode to exactly this text.
    auto result = runAgent(agent, QStringLiteral("say \"hi\"\nnow"));
    ASSERT_TRUE(result.ok()) << result.error().describe().toStdString();
    // Both results stand in one content, the GET with its object first and the POST with its array
    // after it, each under its own status.
    EXPECT_TRUE(result->content.startsWith(QStringLiteral("Status Code: 200\nResponse:\n{")));
    EXPECT_TRUE(result->content.contains(QStringLiteral("Status Code: 200\nResponse:\n[")));
    const auto gets = server.requestsTo("GET", QStringLiteral("/items"));
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(QUrlQuery(gets[0].query).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
        QStringLiteral("say \"hi\"\nnow"));
    EXPECT_FALSE(gets[0].query.contains(QStringLiteral("old=")));
    const auto posts = server.requestsTo("POST", QStringLiteral("/submit"));
    ASSERT_EQ(posts.size(), 1u);
    // The body is parsed and not compared as text: pasting the input in without escaping would
    // break the JSON at the first quote.
    auto body = parseJson(posts[0].body);
    ASSERT_TRUE(body.ok());
    EXPECT_EQ(fromStd((*body)["text"].get<std::string>()), QStringLiteral("say \"hi\"\nnow"));

    // A refused request fails the step with its status and body, and the actions after it are not sent.
    missing.executionOrder = 1;
    // With orders 0, 1 and 2 the GET is sent, the second action gets its 404, and the POST must
    // not follow.
    post.executionOrder = 2;
    agent.actions = { agent.actions.first(), missing, post };
    auto refused = runAgent(agent, QStringLiteral("x"));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(isAgentError(refused.error(), AgentErrorKind::processingError));
    EXPECT_EQ(refused.error().message(),
        QStringLiteral("Status Code: 404\nError: Request failed with status code 404\nError Details: gone"));
    // The one POST is still that of the first run.
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/submit")).size(), 1u);
}

TEST_F(APIToolTest, UnsafeAddressesAndHeaderValuesAreRefusedBeforeSending)
{
    struct Case
    {
        const char* name;
        ActionType type;
        QString url;
        AgentErrorKind kind;
    };
    // Another scheme, a local file and an address without a host. All are faults of the configured
    // address, so the kind is invalidConfiguration.
    const Case cases[] = {
        { "ftp", ActionType::get, QStringLiteral("ftp://127.0.0.1/x"), AgentErrorKind::invalidConfiguration },
        { "file", ActionType::post, QStringLiteral("file:///etc/passwd"), AgentErrorKind::invalidConfiguration },
        { "no host", ActionType::get, QStringLiteral("http:///x"), AgentErrorKind::invalidConfiguration },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = runAgent(
            agentWith(AgentTool::api, c.type, { { QStringLiteral("url"), JSONValue::string(c.url) } }), QString());
        ASSERT_FALSE(result.ok());
        EXPECT_TRUE(isAgentError(result.error(), c.kind));
    }
    // The configuration itself is fine; the input put into the header is not. A line break in a
    // header value would start another header, so the call is refused as invalidInput.
    Agent injected = agentWith(AgentTool::api, ActionType::post,
        { { QStringLiteral("url"), JSONValue::string(server.url(QStringLiteral("/submit")).toString()) },
            { QStringLiteral("headers"), JSONValue::dictionary({ { QStringLiteral("X-Note"), str("{{input}}") } }) } });
    auto refused = runAgent(injected, QStringLiteral("ok\r\nX-Evil: 1"));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(isAgentError(refused.error(), AgentErrorKind::invalidInput));
    // Holds for the whole test, since no case before this one may have reached the server either.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(APIToolTest, SecretHeadersComeFromTheSecretStore)
{
    server.on("POST", QStringLiteral("/submit"), ScriptedResponse::json(R"({})"));
    // The secret is stored under the tool's own service name; the part after "secret:" in the
    // configuration is looked up there.
    ASSERT_TRUE(awaitResult(
        secrets.set(APICallsToolLogic::secretService, QStringLiteral("k1"), SecretString(QStringLiteral("Bearer s3"))))
                    .ok());
    // The configuration holds a reference and not the value, which is filled in when the request
    // is made.
    Agent agent = agentWith(AgentTool::api, ActionType::post,
        { { QStringLiteral("url"), JSONValue::string(server.url(QStringLiteral("/submit")).toString()) },
            { QStringLiteral("headers"),
                JSONValue::dictionary({ { QStringLiteral("Authorization"), str("{{secret:k1}}") } }) } });
    ASSERT_TRUE(runAgent(agent, QString()).ok());
    EXPECT_EQ(server.requests().at(0).header("authorization"), QByteArray("Bearer s3"));
}

TEST_F(APIToolTest, SecretQueryValuesComeFromTheSecretStore)
{
    server.on("GET", QStringLiteral("/items"), ScriptedResponse::json(R"({})"));
    // The space in the value is there to test encoding: the server's query must decode to the same
    // five characters.
    ASSERT_TRUE(awaitResult(
        secrets.set(APICallsToolLogic::secretService, QStringLiteral("k2"), SecretString(QStringLiteral("abc 1"))))
                    .ok());
    Agent agent = agentWith(AgentTool::api, ActionType::get,
        { { QStringLiteral("url"), JSONValue::string(server.url(QStringLiteral("/items")).toString()) },
            { QStringLiteral("params"),
                JSONValue::dictionary({ { QStringLiteral("api_key"), str("{{secret:k2}}") } }) } });
    ASSERT_TRUE(runAgent(agent, QString()).ok());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(
        QUrlQuery(server.requests()[0].query).queryItemValue(QStringLiteral("api_key"), QUrl::FullyDecoded), u"abc 1");

    // The reference now names a secret that was never stored. The step must fail before anything
    // is sent, not go out with an empty value or with the reference itself, so the count stays at
    // 1.
    agent.actions.first().configuration[QStringLiteral("params")]
        = JSONValue::dictionary({ { QStringLiteral("api_key"), str("{{secret:gone}}") } });
    auto missing = runAgent(agent, QString());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(server.requests().size(), 1u) << "nothing is sent without the secret";
}

TEST_F(APIToolTest, ASecretLeavesOnlyOverHttpsOrForThisComputerWhateverItsName)
{
    // A server the program takes for another computer's, reached over plain http. The names say
    // nothing of what the values are, so only where each value came from can keep it in.
    ScriptedServer elsewhere(QStringLiteral("192.0.2.2"));
    elsewhere.on("GET", QStringLiteral("/items"), ScriptedResponse::json(R"({})"));
    elsewhere.on("POST", QStringLiteral("/submit"), ScriptedResponse::json(R"({})"));
    server.on("GET", QStringLiteral("/items"), ScriptedResponse::json(R"({})"));
    server.on("POST", QStringLiteral("/submit"), ScriptedResponse::json(R"({})"));
    ASSERT_TRUE(awaitResult(
        secrets.set(APICallsToolLogic::secretService, QStringLiteral("k3"), SecretString(QStringLiteral("hunter2"))))
                    .ok());
    struct Case
    {
        const char* name;
        ActionType type;
        QString part;
        QString field;
        QString value;
        // Concerns the other computer alone; the local server has to receive the request in each
        // case.
        bool elsewhereGetsIt;
    };
    // Two cases carry a stored secret under harmless names, so only its origin can stop it. In the
    // third the value is typed as it is, and the header's name stops it. The last has neither and
    // passes, which shows that plain http as such is not refused.
    const Case cases[] = {
        { "a secret query value", ActionType::get, QStringLiteral("params"), QStringLiteral("q"),
            QStringLiteral("{{secret:k3}}"), false },
        { "a secret header of any name", ActionType::post, QStringLiteral("headers"), QStringLiteral("X-Signature"),
            QStringLiteral("{{secret:k3}}"), false },
        { "a password header typed in clear", ActionType::post, QStringLiteral("headers"), QStringLiteral("X-Password"),
            QStringLiteral("typed"), false },
        { "a plain query value", ActionType::get, QStringLiteral("params"), QStringLiteral("q"),
            QStringLiteral("weather"), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.type == ActionType::get ? QStringLiteral("/items") : QStringLiteral("/submit");
        const QByteArray method = c.type == ActionType::get ? "GET" : "POST";
        // Each case goes to both servers, so the only difference between the two halves is where
        // the request is headed.
        for (ScriptedServer* target : { &elsewhere, &server }) {
            // Requests add up over the cases, and two of them share the GET path. Only a rise
            // above this count shows that this run sent something.
            const size_t before = target->requestsTo(method, path).size();
            Agent agent = agentWith(AgentTool::api, c.type,
                { { QStringLiteral("url"), JSONValue::string(target->url(path).toString()) },
                    { c.part, JSONValue::dictionary({ { c.field, JSONValue::string(c.value) } }) } });
            auto result = runAgent(agent, QString());
            const bool sent = target->requestsTo(method, path).size() > before;
            if (target == &server || c.elsewhereGetsIt) {
                EXPECT_TRUE(result.ok()) << result.error().describe().toStdString();
                EXPECT_TRUE(sent) << "to this computer, or a value that is no secret, it goes";
            } else {
                ASSERT_FALSE(result.ok());
                // The failure must be this particular one; a refused connection would also be a
                // failure and would prove nothing.
                EXPECT_TRUE(isHttpError(result.error(), HttpError::KeyInClear))
                    << result.error().describe().toStdString();
                EXPECT_FALSE(sent) << "nothing reached the other computer";
            }
        }
    }
}

namespace web_tool_test_detail {

/// The program's web reader as the workflows get it, with `typedHosts` typed in the settings.
ToolServices readingServices(QStringList typedHosts = {})
{
    // Filled in before the dispatch is made from it, since the typed hosts and the client reach
    // the reader that way.
    ParserServices parsers;
    parsers.web.http = std::make_shared<HttpClient>();
    parsers.web.typedHosts = std::move(typedHosts);
    auto dispatch = std::make_shared<ParserDispatch>(parsers);
    ToolServices services;
    // The closure holds a share of the dispatch, so the reader lives as long as the services do.
    // The tool says whether the user typed an address, and here that becomes the origin by which
    // local hosts are allowed or refused.
    services.readPage = [dispatch](QUrl url, bool typedByUser, CancelToken) {
        return readWebPage(
            dispatch, std::move(url), typedByUser ? WebAddressOrigin::usersOwn : WebAddressOrigin::outside);
    };
    return services;
}

/// A step whose input an earlier agent wrote, in a run the user started with `typed`.
ToolCall laterStep(Agent agent, QString input, QString typed)
{
    // The context carries what the user typed and the call carries what the step works on, so the
    // tool can tell an address of the user's from one an agent wrote.
    return ToolCall { std::move(agent), std::move(input), {},
        WorkflowContext(std::move(typed), QStringLiteral("Active")), true, CancelToken() };
}

} // namespace web_tool_test_detail

// Addresses an agent wrote (a model, a page it read) are no authority for a host on this computer
// or the local network: nothing is asked of them, and the step says why.
TEST(WebToolTest, PagesOnThisComputerThatTheUserDidNotTypeAreNotRead)
{
    ScriptedServer server;
    server.on(
        "GET", QStringLiteral("/admin"), ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "token-7" });
    WebToolLogic tool(web_tool_test_detail::readingServices());
    const QString local = server.url(QStringLiteral("/admin")).toString();
    Agent agent = agentWith(AgentTool::webFetch, ActionType::get, {}, AgentInputSource::previousAgent);
    // Three addresses: the scripted server on this computer, a link-local one and the IPv6
    // loopback. The user's text speaks of an admin page but holds no address, so none of the three
    // counts as typed.
    auto result = awaitResult(tool.execute(web_tool_test_detail::laterStep(agent,
        local + QStringLiteral("\nhttp://169.254.169.254/latest/meta-data/\nhttp://[::1]/"),
        QStringLiteral("Summarise the admin page of our intranet"))));
    // Nothing was read, so the step fails rather than hand the failure notes on as pages.
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), int(WebFetchError::noPageRead));
    EXPECT_FALSE(result.error().message().contains(QStringLiteral("token-7")));
    // All three pages fail for the same reason, and the message gives it once.
    EXPECT_EQ(result.error().message(),
        QStringLiteral("None of the pages could be read: Pages on this computer or the local network are read only "
                       "when you type their address."));
    // The server would have answered, so an empty list shows that the refusal came before the
    // request and not after the reply.
    EXPECT_TRUE(server.requests().empty());
}

// The address the user typed for the run is read wherever it is, as the brain's Add URL reads it,
// at whichever step it reaches; its host on another port, and a redirect there, are not.
TEST(WebToolTest, AnAddressOnThisComputerThatTheUserTypedIsRead)
{
    ScriptedServer server;
    ScriptedServer other;
    server.on("GET", QStringLiteral("/tides"),
        ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "high at noon" });
    other.on(
        "GET", QStringLiteral("/admin"), ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "token-7" });
    // A redirect from a typed address to the same host on another port, which the user did not
    // type.
    ScriptedResponse away;
    away.status = 302;
    away.headers = { { "Location", other.url(QStringLiteral("/admin")).toString().toUtf8() } };
    server.on("GET", QStringLiteral("/moved"), away);
    WebToolLogic tool(web_tool_test_detail::readingServices());
    const QString tides = server.url(QStringLiteral("/tides")).toString();
    const QString moved = server.url(QStringLiteral("/moved")).toString();
    // Holds the addresses of tides and moved, but not that of the other server.
    const QString typed = QStringLiteral("What do these say? ") + tides + QStringLiteral(" and ") + moved;

    Agent first = agentWith(AgentTool::webFetch, ActionType::get, {});
    auto read = awaitResult(tool.execute(web_tool_test_detail::laterStep(first, tides, typed)));
    ASSERT_TRUE(read.ok()) << read.error().message().toStdString();
    EXPECT_TRUE(read->content.contains(QStringLiteral("high at noon"))) << read->content.toStdString();

    // The same address, now as the input of a later step. It is still read, because what counts is
    // that it stands in the user's text and not which step brings it.
    Agent later = agentWith(AgentTool::webFetch, ActionType::get, {}, AgentInputSource::previousAgent);
    auto again = awaitResult(tool.execute(web_tool_test_detail::laterStep(later, tides, typed)));
    ASSERT_TRUE(again.ok()) << again.error().message().toStdString();

    // The typed page itself may be asked, but its redirect leads to an address that wasn't typed.
    // The rule has to be applied again at each hop, not only to the first address.
    auto redirected = awaitResult(tool.execute(web_tool_test_detail::laterStep(first, moved, typed)));
    ASSERT_FALSE(redirected.ok());
    EXPECT_EQ(redirected.error().message(),
        QStringLiteral("The page could not be read: Pages on this computer or the local network are read only when "
                       "you type their address."));
    auto otherPort = awaitResult(
        tool.execute(web_tool_test_detail::laterStep(first, other.url(QStringLiteral("/admin")).toString(), typed)));
    ASSERT_FALSE(otherPort.ok());
    // Covers both ways to the other server, the redirect and the direct address.
    EXPECT_TRUE(other.requests().empty());
    // One request each from the first and the later step.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/tides")).size(), 2u);
}

// One address that does not answer with a page fails the step; with another that does, the step
// goes on and says which one could not be fetched.
TEST(WebToolTest, AStepWhosePagesCannotBeFetchedFailsInsteadOfPassingTheFailureOn)
{
    ScriptedServer server;
    server.on("GET", QStringLiteral("/gone"), ScriptedResponse { 404, { { "Content-Type", "text/html" } }, "" });
    server.on("GET", QStringLiteral("/here"), ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "tides" });
    // The host is listed as typed in the settings, so the local address is no reason to refuse,
    // and the failures below come from the server's answers.
    WebToolLogic tool(web_tool_test_detail::readingServices({ QStringLiteral("127.0.0.1") }));
    const QString gone = server.url(QStringLiteral("/gone")).toString();
    const QString here = server.url(QStringLiteral("/here")).toString();
    Agent agent = agentWith(AgentTool::webFetch, ActionType::get, {});

    // The only page is a 404. Its failure becomes the step's error, so the next agent doesn't get
    // an error note as if it were a page.
    auto alone = awaitResult(tool.execute(callFor(agent, gone)));
    ASSERT_FALSE(alone.ok());
    EXPECT_EQ(alone.error().domain(), webFetchErrorDomain);
    EXPECT_EQ(alone.error().message(),
        QStringLiteral("The page could not be fetched. Check its address and run the workflow again."));

    auto mixed = awaitResult(tool.execute(callFor(agent, gone + u'\n' + here)));
    ASSERT_TRUE(mixed.ok());
    EXPECT_TRUE(mixed->content.contains(QStringLiteral("tides")));
    // One page was read, so the step succeeds and the failed one leaves exactly one note in the
    // content.
    EXPECT_EQ(mixed->content.count(WebToolLogic::fetchError), 1);
}

TEST(WebToolTest, LinesAreCheckedCappedAndReadInOrder)
{
    ScriptedServer server;
    server.respond("GET", QStringLiteral("/a"), [](const test::RecordedRequest&) {
        return ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "page a" };
    });
    server.on("GET", QStringLiteral("/b"), ScriptedResponse { 500, {}, "" });
    // The scripted server stands for a host the user typed in the settings.
    WebToolLogic tool(web_tool_test_detail::readingServices({ QStringLiteral("127.0.0.1") }));
    const QString a = server.url(QStringLiteral("/a")).toString();
    const QString b = server.url(QStringLiteral("/b")).toString();
    // The input has four lines with text and the limit is 3: b, the file address and the first a
    // use it up, so the second a is not read. The refused address takes a row, the blank line does
    // not, and the carriage return after b is dropped.
    Agent agent = agentWith(
        AgentTool::webFetch, ActionType::get, { { QStringLiteral("maxRowsToProcess"), JSONValue::integer(3) } });
    auto result = awaitResult(
        tool.execute(callFor(agent, b + QStringLiteral("\r\n\nfile:///etc/passwd\n") + a + QStringLiteral("\n") + a)));
    ASSERT_TRUE(result.ok());
    // The parts follow the order of the lines. The server's 500 and the refused scheme leave their
    // notes in place, and the step still succeeds because one page was read.
    EXPECT_EQ(result->content,
        QStringLiteral("Content from ") + b
            + QStringLiteral(":\n\nError fetching content\n\nRefused: file is not a web address\n\n")
            + QStringLiteral("Content from ") + a + QStringLiteral(":\n\npage a\n\n"));
    // Twelve lines with a limit of 10 give ten entries.
    EXPECT_EQ(WebToolLogic::getURLSAsArray(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"), 10).size(), 10);
}

namespace workflow_workflow_tools_test {

class FakeBrains : public WorkflowBrains
{
public:
    QStringList brains { QStringLiteral("Active"), QStringLiteral("Other") };
    QStringList added;
    bool addFails = false;
    QStringList files;
    /// Another brain is called "Active" too: the name alone finds none.
    bool activeHasANamesake = false;
    /// The brain id each file listing and each add went to.
    QList<std::optional<QUuid>> listedFor;
    QList<std::optional<QUuid>> addedTo;
    QCoro::Task<bool> brainExists(QString brain) override
    {
        // With a namesake, the name "Active" alone counts as no brain, while brainIdOf and
        // brainNameOf still know its id. A tool that goes by name fails then, and one that goes by
        // id works.
        co_return brains.contains(brain) && !(activeHasANamesake && brain == QStringLiteral("Active"));
    }
    QCoro::Task<std::optional<QString>> brainNameOf(QUuid brainId) override
    {
        if (brainId == otherId) {
            co_return QStringLiteral("Other");
        }
        if (brainId == activeId) {
            co_return QStringLiteral("Active");
        }
        // An id no brain has gives an empty name, on which the tool falls back to the configured
        // name.
        co_return std::nullopt;
    }
    // New for each object, so a test has to take the ids from the same fake it gives to the tool.
    QUuid otherId = QUuid::createUuid();
    QUuid activeId = QUuid::createUuid();
    QCoro::Task<std::optional<QUuid>> brainIdOf(QString brain) override
    {
        if (brain == QStringLiteral("Other")) {
            co_return otherId;
        }
        if (brain == QStringLiteral("Active")) {
            co_return activeId;
        }
        co_return std::nullopt;
    }
    /// What each search was asked: the brain's id and the setting its query leaves under.
    QList<std::pair<std::optional<QUuid>, QString>> searches;
    QCoro::Task<Result<QList<WorkflowDocument>>> search(QString brain, std::optional<QUuid> brainId, QString, int,
        QString redactionScope, std::optional<QString>) override
    {
        searches.append({ brainId, redactionScope });
        // Ignores the asked number and returns three documents, two of them from "a". That leaves
        // any cut and any removal of doubles to the tool. The first document's text is the brain
        // name it was given, which shows in the content where the search went.
        co_return QList<WorkflowDocument> { { QStringLiteral("a"), brain },
            { QStringLiteral("a"), QStringLiteral("x") }, { QStringLiteral("b"), QStringLiteral("y") } };
    }
    QCoro::Task<Result<QStringList>> filePaths(QString, std::optional<QUuid> brainId) override
    {
        listedFor.append(brainId);
        co_return files;
    }
    QCoro::Task<Result<void>> addText(QString brain, std::optional<QUuid> brainId, QString text, QString) override
    {
        // Noted before the failure is decided, so addedTo lists the attempts and added only the
        // texts that were stored.
        addedTo.append(brainId);
        if (addFails) {
            co_return AppError(QStringLiteral("Brain"), 1, QStringLiteral("Indexing failed"));
        }
        added.append(brain + u':' + text);
        co_return {};
    }
};

} // namespace workflow_workflow_tools_test

using namespace workflow_workflow_tools_test;

TEST(BrainToolTest, AChosenBrainIsFoundByItsIdAfterARename)
{
    auto brains = std::make_shared<FakeBrains>();
    ToolServices services;
    services.brains = brains;
    BrainToolLogic tool(services);
    // The stored name is out of date, but the id belongs to "Other". The id is tried first, and
    // the text goes to the brain under its present name.
    Agent renamed = agentWith(AgentTool::DuzevArizi, ActionType::addToBrain,
        { { QStringLiteral("selectedBrainName"), str("Old name") },
            { QStringLiteral("selectedBrainId"), JSONValue::string(brains->otherId.toString(QUuid::WithoutBraces)) } },
        AgentInputSource::fixed);
    ASSERT_TRUE(awaitResult(tool.execute(callFor(renamed, QStringLiteral("note")))).ok());
    EXPECT_EQ(brains->added, QStringList { QStringLiteral("Other:note") });

    Agent unknownId = renamed;
    unknownId.actions.first().configuration[QStringLiteral("selectedBrainId")]
        = JSONValue::string(QUuid::createUuid().toString());
    unknownId.actions.first().configuration[QStringLiteral("selectedBrainName")] = str("Active");
    ASSERT_TRUE(awaitResult(tool.execute(callFor(unknownId, QStringLiteral("again")))).ok());
    EXPECT_EQ(brains->added.last(), u"Active:again") << "an id no brain has falls back to the name";
}

// The brain chosen by id is searched by that id, and the step's input, which may carry the text of
// a brain the run read before, leaves under the stricter of that brain's setting and the searched
// brain's own.
TEST(BrainToolTest, ASearchGoesToTheChosenBrainUnderTheStricterSetting)
{
    const QUuid clients = QUuid::createUuid();
    const auto key = [](const QUuid& id) {
        return id.toString(QUuid::WithoutBraces);
    };
    struct Case
    {
        const char* name;
        bool otherRedacts;
        // The brain whose text the run has read before and whose setting its calls have to
        // respect; empty when there is none.
        std::optional<ActiveBrain> sendsUnder;
        bool underClients;
    };
    // The query leaves under the searched brain's setting unless the brain read before is
    // stricter. In the second case only "Clients" redacts, so its setting is used. In the third
    // the searched brain redacts too, and its own is kept.
    const Case cases[] = {
        { "nothing read before", false, std::nullopt, false },
        { "a stricter brain read before", false, ActiveBrain(QStringLiteral("Clients"), clients), true },
        { "the searched brain redacts itself", true, ActiveBrain(QStringLiteral("Clients"), clients), false },
    };
    for (const Case& c : cases) {
        // New fakes for each case, so each sees exactly one search and no policy is left over from
        // the case before.
        auto brains = std::make_shared<FakeBrains>();
        auto redactor = std::make_shared<test::FakeRedactor>();
        // Redaction is off in general and set per brain by id, so only a lookup under the right id
        // can find it on.
        redactor->policy = { false, QStringLiteral("global-off") };
        redactor->brainPolicies[key(clients)] = { true, QStringLiteral("on") };
        redactor->brainPolicies[key(brains->otherId)] = { c.otherRedacts, QStringLiteral("brain") };
        ToolServices services;
        services.brains = brains;
        services.redaction = redactor;
        BrainToolLogic tool(services);
        const Agent search = agentWith(AgentTool::DuzevArizi, ActionType::searchBrain,
            { { QStringLiteral("selectedBrainId"), JSONValue::string(key(brains->otherId)) } },
            AgentInputSource::previousAgent);
        ToolCall call = callFor(search, QStringLiteral("Ann Lee"));
        // The run's brain is a third one, neither the chosen one nor "Clients". It must show up
        // neither as the target nor as the scope.
        call.context.activeBrainId = brains->activeId;
        call.context.sendsUnder = c.sendsUnder;
        ASSERT_TRUE(awaitResult(tool.execute(call)).ok()) << c.name;
        ASSERT_EQ(brains->searches.size(), 1) << c.name;
        EXPECT_EQ(brains->searches[0].first, std::optional<QUuid>(brains->otherId)) << c.name;
        EXPECT_EQ(brains->searches[0].second, key(c.underClients ? clients : brains->otherId)) << c.name;
    }
}

// The run's brain shares its name with another: every step reaches it by its id, and without an id
// the name alone is no brain.
TEST(BrainToolTest, TheRunsBrainIsReachedByItsIdWhenItsNameIsShared)
{
    auto brains = std::make_shared<FakeBrains>();
    brains->activeHasANamesake = true;
    ToolServices services;
    services.brains = brains;
    BrainToolLogic tool(services);
    // None of the three agents names a brain, so each step has to use the run's own.
    const Agent search = agentWith(AgentTool::DuzevArizi, ActionType::searchBrain, {});
    const Agent read = agentWith(AgentTool::DuzevArizi, ActionType::readBrainFiles, {});
    const Agent add = agentWith(AgentTool::DuzevArizi, ActionType::addToBrain, {}, AgentInputSource::previousAgent);
    for (const Agent& agent : { search, read, add }) {
        ToolCall call = callFor(agent, QStringLiteral("note"));
        // callFor leaves the id out. Setting it here is what makes the steps succeed although the
        // name is shared.
        call.context.activeBrainId = brains->activeId;
        const Result<ToolResult> done = awaitResult(tool.execute(call));
        ASSERT_TRUE(done.ok()) << done.error().message().toStdString();
    }
    const std::optional<QUuid> active = brains->activeId;
    ASSERT_EQ(brains->searches.size(), 1);
    EXPECT_EQ(brains->searches[0].first, active);
    EXPECT_EQ(brains->listedFor, QList<std::optional<QUuid>> { active });
    // Each of the three calls of the fake, search, listing and add, must have been given the id
    // and not just the name.
    EXPECT_EQ(brains->addedTo, QList<std::optional<QUuid>> { active });
    EXPECT_EQ(brains->added, QStringList { QStringLiteral("Active:note") });

    // The same add without an id. Only the shared name is left, and the step fails instead of
    // picking one of the two brains.
    const Result<ToolResult> byName = awaitResult(tool.execute(callFor(add, QStringLiteral("again"))));
    ASSERT_FALSE(byName.ok());
    EXPECT_EQ(byName.error().message(), QStringLiteral("Brain not found: Active"));
    EXPECT_EQ(brains->added.size(), 1);
}

TEST(BrainToolTest, TheBrainMustExistAndAddsReportWhatHappened)
{
    auto brains = std::make_shared<FakeBrains>();
    ToolServices services;
    services.brains = brains;
    BrainToolLogic tool(services);

    // No brain is configured, so the text goes to the run's own, which callFor names "Active".
    Agent add = agentWith(AgentTool::DuzevArizi, ActionType::addToBrain, {}, AgentInputSource::previousAgent);
    ASSERT_TRUE(awaitResult(tool.execute(callFor(add, QStringLiteral("note")))).ok());
    EXPECT_EQ(brains->added, QStringList { QStringLiteral("Active:note") });

    // A configured brain that doesn't exist fails the step. It must not fall back to the run's
    // brain, so the count of added texts stays at 1.
    Agent missing = agentWith(AgentTool::DuzevArizi, ActionType::addToBrain,
        { { QStringLiteral("selectedBrainName"), str("Gone") } }, AgentInputSource::previousAgent);
    auto refused = awaitResult(tool.execute(callFor(missing, QStringLiteral("note"))));
    EXPECT_TRUE(isAgentError(refused.error(), AgentErrorKind::invalidConfiguration));
    EXPECT_EQ(brains->added.size(), 1);

    // Stays set for the rest of the test, which only searches and reads from here on. The brain's
    // failure must reach the caller as a failed step.
    brains->addFails = true;
    EXPECT_FALSE(awaitResult(tool.execute(callFor(add, QStringLiteral("note")))).ok());

    Agent find = agentWith(AgentTool::DuzevArizi, ActionType::findBrainFiles, {});
    // The three documents come from a, a and b; each file is listed once, in the order found.
    EXPECT_EQ(awaitResult(tool.execute(callFor(find, QStringLiteral("q"))))->content, QStringLiteral("a\nb"));

    // The fake returns three documents whatever it is asked, so the two that remain show the
    // tool's own cut.
    Agent search = agentWith(AgentTool::DuzevArizi, ActionType::searchBrain,
        { { QStringLiteral("maxContextsCount"), JSONValue::integer(2) } });
    auto found = awaitResult(tool.execute(callFor(search, QStringLiteral("q"))));
    EXPECT_EQ(found->metadata.brainContext.size(), 2);
    EXPECT_TRUE(found->content.startsWith(QStringLiteral("Context 1: Active")));

    // The fake lists no files for the brain, so the chosen path is not one of them. The refusal is
    // the step's content and gives the file name without its folder.
    Agent read = agentWith(AgentTool::DuzevArizi, ActionType::readBrainFiles,
        { { QStringLiteral("selectedFiles"), JSONValue::array({ str("/etc/passwd") }) } }, AgentInputSource::fixed);
    auto outside = awaitResult(tool.execute(callFor(read, QString())));
    ASSERT_TRUE(outside.ok());
    EXPECT_TRUE(outside->content.startsWith(QStringLiteral("Refused to read passwd:")));
}

namespace workflow_workflow_tools_test {

// Keeps the callback it is given and returns at once, so the test decides how a recording ends,
// how often and in what order.
class ScriptedRecorder : public AudioRecorder
{
public:
    bool microphone = true;
    int recordings = 0;
    std::function<void(std::optional<QString>)> finish;
    bool microphoneAvailable() const override { return microphone; }
    void record(std::function<void(std::optional<QString>)> finished) override
    {
        ++recordings;
        finish = std::move(finished);
    }
};

Result<ToolResult> runAudio(std::shared_ptr<ScriptedRecorder> recorder, std::function<void()> whileRecording)
{
    ToolServices services;
    services.recorder = recorder;
    AgentAudioToolLogic tool(services);
    // The timer fires once awaitResult runs the event loop, by which time the tool has handed its
    // callback to the recorder. Calling the function directly at this point would find no callback
    // there.
    QTimer::singleShot(0, whileRecording);
    return awaitResult(tool.execute(callFor(agentWith(AgentTool::audio, ActionType::transcribe, {}), QString())));
}

} // namespace workflow_workflow_tools_test

using namespace workflow_workflow_tools_test;

TEST(AudioToolTest, TheFirstEndingWinsAndLaterOnesAreIgnored)
{
    auto recorder = std::make_shared<ScriptedRecorder>();
    // Two endings in a row, the text first. The second must neither turn the result into a
    // cancellation nor finish the task twice.
    auto transcribed = runAudio(recorder, [recorder] {
        recorder->finish(QStringLiteral("hello there"));
        recorder->finish(std::nullopt);
    });
    ASSERT_TRUE(transcribed.ok());
    EXPECT_EQ(transcribed->content, QStringLiteral("hello there"));

    // The other way round: an ending without text means the user closed the recorder, and the text
    // that comes after it is dropped.
    auto closed = runAudio(recorder, [recorder] {
        recorder->finish(std::nullopt);
        recorder->finish(QStringLiteral("late"));
    });
    EXPECT_EQ(closed.error().code(), int(AgentToolErrorKind::userCancelled));
    EXPECT_EQ(closed.error().message(), AgentAudioToolLogic::cancelled);

    // Without a microphone the step fails before it starts to record. The callback is left empty
    // because there is nothing to end, and the count stays at the 2 recordings made before.
    recorder->microphone = false;
    auto denied = runAudio(recorder, [] {});
    EXPECT_EQ(denied.error().code(), int(AgentToolErrorKind::permissionDenied));
    EXPECT_EQ(recorder->recordings, 2);
}

namespace workflow_redaction_test {

class WorkflowRedactionTest : public ::testing::Test, public test::ProviderFixtureBase
{
};

} // namespace workflow_redaction_test

using workflow_redaction_test::WorkflowRedactionTest;

// A run's model calls leave under the run's brain's own setting, found by its id: a brain set to
// "Always On" while redaction is off elsewhere sends placeholders and its answer comes back with the
// names; a run in the chat without a brain keeps the global setting.
TEST_F(WorkflowRedactionTest, ARunsModelCallsAreRedactedUnderItsBrainsId)
{
    // The redactor knows this one name and is off in general, so a placeholder in a request can
    // only come from a brain's own setting.
    redactor.names = { QStringLiteral("Alice Moreau") };
    redactor.policy = { false, QStringLiteral("global-off") };
    auto brains = std::make_shared<FakeBrains>();
    // The policy is found under the brain's id written without braces; another spelling of the id
    // would miss it and the global setting would apply.
    redactor.brainPolicies[brains->activeId.toString(QUuid::WithoutBraces)] = { true, QStringLiteral("brain-on") };
    // The reply uses the placeholder the way a model would that was sent one. It is split over
    // chunks, so the name has to be put back into the joined answer.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        ScriptedResponse::eventStream(
            { test::sseChunk("Dear PERSON_1,"), test::sseChunk(" thanks."), test::sseDone() }));
    WorkflowStoreFile file;
    auto runs = std::make_shared<SqliteWorkflowRunStorage>(file.path);
    const Workflow workflow = makeWorkflow(QStringLiteral("Letter"), { makeAgent(QStringLiteral("writer"), 0) });
    // A brain called "default" is the chat without a brain by its name alone; its id says otherwise.
    redactor.brainPolicies[brains->otherId.toString(QUuid::WithoutBraces)] = { true, QStringLiteral("brain-on") };
    struct Case
    {
        const char* brain;
        std::optional<QUuid> brainId;
        bool redacted;
    };
    // The first run gives only the name "Active", and the id is found from it. The second,
    // "default" without an id, is the chat without a brain and keeps the global setting. The third
    // has the same name but an id, and the id wins.
    const Case cases[] = { { "Active", std::nullopt, true }, { "default", std::nullopt, false },
        { "default", brains->otherId, true } };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.brain);
        // A fresh model call per run, as the program makes one for each.
        ToolServices tools;
        tools.model = std::make_shared<ProviderModelCall>(provider());
        tools.brains = brains;
        AgentWorkflowManager manager(workflow, QString::fromUtf8(c.brain),
            WorkflowRunServices { runs, std::make_shared<AgentToolFactory>(tools), nullptr, nullptr });
        // Set before the run starts, since the calls of the run are sent under the brain known by
        // then.
        manager.setSelectedBrainId(c.brainId);
        const Result<AgentOutput> output
            = awaitResult(manager.executeWorkflow(QStringLiteral("Write to Alice Moreau"), {}, CancelToken()));
        ASSERT_TRUE(output.ok()) << output.error().describe().toStdString();
        const auto requests = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        // Each run makes one model call and the server keeps them all, so run i brings the total
        // to i + 1 and the last request belongs to it.
        ASSERT_EQ(requests.size(), i + 1);
        const QByteArray& sent = requests.back().body;
        // Exactly one of the two must be in the request: the name where nothing is redacted, the
        // placeholder where it is.
        EXPECT_EQ(sent.contains("Alice Moreau"), !c.redacted) << sent.toStdString();
        EXPECT_EQ(sent.contains("PERSON_1"), c.redacted) << sent.toStdString();
        // The scripted reply is the same each time. Only where the name was replaced on the way
        // out is there something to put back, so only then is the full answer compared.
        if (c.redacted) {
            EXPECT_EQ(output->content, QStringLiteral("Dear Alice Moreau, thanks."));
        }
    }
}
