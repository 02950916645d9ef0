#include "AgentTestSupport.h"

#include "agent/AgentToolSet.h"
#include "agent/tools/ReActDiagramTool.h"
#include "agent/tools/ReActServiceTools.h"
#include "ai/ProgramRedaction.h"
#include "testing/RedactorPasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace agent_service_tools_test {

ReActToolResult runServiceTool(ReActTool& tool, const QString& parameters, StatusSink* status = nullptr)
{
    auto result = async_test::awaitResult(tool.run(parameters, status));
    EXPECT_TRUE(result.ok()) << (result.ok() ? std::string() : result.error().message().toStdString());
    return result.ok() ? *result : ReActToolResult {};
}

class FakeExporter : public ContentExporter
{
public:
    QCoro::Task<Result<std::optional<QString>>> exportContent(
        QString format, QString text, QString instruction, ActiveBrain brain) override
    {
        calls << QStringList { format, text, instruction };
        brains << brain;
        co_return outcome;
    }
    QList<QStringList> calls;
    QList<ActiveBrain> brains;
    Result<std::optional<QString>> outcome = std::optional<QString>(u"/tmp/out/report.pdf"_s);
};

class FakeSupport : public SupportChatClient
{
public:
    QCoro::Task<Result<QString>> sendMessage(SupportChatRequest request) override
    {
        requests << request;
        co_return reply;
    }
    QList<SupportChatRequest> requests;
    Result<QString> reply = u"Open Settings, then Brains."_s;
};

const QByteArray helpList = R"([
    {"id": 1, "name": "Index a PDF", "url": "https://help.test/pdf"},
    {"id": 2, "name": "How to index folders", "url": "https://help.test/folders"},
    {"id": 3, "name": "Index a web page", "url": "https://help.test/web"},
    {"id": 4, "name": "Billing", "url": "https://help.test/billing"},
    {"id": 5, "name": "Index notes", "url": "https://help.test/notes"}
])";

// ---- DiagramGenerator ----

TEST(DiagramTool, ThePromptAsksForTheKindsCodeOnly)
{
    EXPECT_EQ(ReActDiagramTool::diagramPrompt(u"A, B"_s, u"mindmap\n"_s),
        u"Create a mindmap code exactly following mermaid diagram syntax for:\n\nA, B\n\nmindmap\n\n\nIMPORTANT: Respond ONLY with the Mermaid diagram code.\nUse only the provided information to generate the diagram.\nDo not include any explanations, prefix, or suffix.\nStart directly with the diagram type."_s);
    // Every instruction's example starts with the kind's header.
    for (const QString& type : ReActDiagramTool::supportedTypes()) {
        ASSERT_TRUE(ReActDiagramTool::getDiagramInstructions(type).has_value()) << type.toStdString();
    }
    EXPECT_EQ(ReActDiagramTool::supportedTypes().size(), 16);
}

class DiagramToolRun : public AgentFixture
{
};

TEST_F(DiagramToolRun, MarksTheCodeAndLeavesTheConversationAlone)
{
    script({ chatReply(u"Sure:\n```mermaid\nflowchart TD\nA-->B\n```"_s), chatReply(u"{{mermaid}}pie\n\"x\": 1"_s) });
    auto chat = nativeProvider();
    chat->updateSystemMsg(u"You are the user's assistant."_s);
    ReActDiagramTool tool(chat);
    StatusRecorder status(StatusRecorder::Mode::Throws);
    const ReActToolResult first
        = runServiceTool(tool, u"{\"diagramType\": \"FLOWCHART\", \"content\": \"login steps\"}"_s, &status);
    EXPECT_EQ(first.content, u"{{mermaid}}flowchart TD\nA-->B"_s);
    EXPECT_TRUE(status.saw(u"Generating flowchart diagram"_s));
    const ReActToolResult second = runServiceTool(tool, u"{\"diagramType\": \"pie\", \"content\": \"x\"}"_s);
    EXPECT_EQ(second.content, u"{{mermaid}}pie\n\"x\": 1"_s);
    // The chat's own provider keeps its instructions and its history.
    EXPECT_EQ(chat->systemMessage().content, u"You are the user's assistant."_s);
    EXPECT_TRUE(chat->history().empty());
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(server.requests()[0].body.contains("You are mermaid diagram tool. Create a flowchart"));
}

TEST_F(DiagramToolRun, UnknownKindsAndFailuresAnswerInText)
{
    auto chat = nativeProvider();
    ReActDiagramTool tool(chat);
    EXPECT_EQ(runServiceTool(tool, u"{\"diagramType\": \"Bar\", \"content\": \"x\"}"_s).content,
        u"Error: Unsupported diagram type 'bar'. Supported types: mindmap, flowchart, graph, sequencediagram, gantt, classdiagram, statediagram, erdiagram, pie, timeline, quadrantchart, gitgraph, journey, sankey, requirement, xychart"_s);
    EXPECT_TRUE(server.requests().empty());
    server.on("POST", completions, ScriptedResponse::json("broken", 500));
    EXPECT_TRUE(runServiceTool(tool, u"{\"diagramType\": \"graph\", \"content\": \"x\"}"_s)
                    .content.startsWith(u"Error generating diagram: "_s));
}

// ---- Export ----

TEST(ExportTool, PicksTheFormatAndReportsTheFile)
{
    auto exporter = std::make_shared<FakeExporter>();
    ReActExportTool tool(exporter);
    StatusRecorder status;
    const ReActToolResult done = runServiceTool(tool, u"{\"content\": \"# Report\", \"format\": \"Pdf\"}"_s, &status);
    EXPECT_EQ(done.content,
        u"Successfully exported content to PDF format.\n\nFile: report.pdf\n\nThe exported file has been saved and is available as an artifact."_s);
    ASSERT_TRUE(done.artifacts.has_value());
    EXPECT_EQ(done.artifacts->value(fileArtifactsArtifact).toList(),
        QVariantList { QUrl::fromLocalFile(u"/tmp/out/report.pdf"_s) });
    EXPECT_TRUE(status.saw(u"Exporting to PDF"_s));
    ASSERT_EQ(exporter->calls.size(), 1);
    EXPECT_EQ(exporter->calls[0], (QStringList { u"pdf"_s, u"# Report"_s, QString() }));

    for (const QString& format : { u"markdown"_s, u"doc"_s, u" pdf"_s }) {
        const ReActToolResult bad = runServiceTool(tool, u"{\"content\": \"x\", \"format\": \""_s + format + u"\"}"_s);
        EXPECT_EQ(bad.content,
            u"Error: Invalid export format '"_s + format.toLower()
                + u"'. Supported formats: pdf, docx, md, txt, keynote"_s);
        EXPECT_FALSE(bad.artifacts.has_value());
    }
    EXPECT_EQ(exporter->calls.size(), 1);
}

TEST(ExportTool, FailuresCarryNoArtifacts)
{
    auto exporter = std::make_shared<FakeExporter>();
    ReActExportTool tool(exporter);
    exporter->outcome = std::optional<QString>();
    const ReActToolResult none
        = runServiceTool(tool, u"{\"content\": \"x\", \"format\": \"md\", \"additionalInstructions\": \"toc\"}"_s);
    EXPECT_EQ(none.content, u"Error: Export failed - no file was created"_s);
    EXPECT_FALSE(none.artifacts.has_value());
    EXPECT_EQ(exporter->calls.last().last(), u"toc"_s);
    exporter->outcome = AppError(u"export"_s, 1, u"The disk is full."_s);
    const ReActToolResult failed = runServiceTool(tool, u"{\"content\": \"x\", \"format\": \"keynote\"}"_s);
    EXPECT_EQ(failed.content, u"Error exporting Keynote: The disk is full."_s);
    EXPECT_FALSE(failed.artifacts.has_value());
}

// ---- SupportChat ----

class ExportToolRun : public AgentFixture
{
};

// The text the agent exports may be its brain's: the run's brain goes with each export.
TEST_F(ExportToolRun, TheExportToolOfARunExportsUnderTheRunsBrain)
{
    auto exporter = std::make_shared<FakeExporter>();
    auto services = std::make_shared<AgentToolServices>();
    services->exporter = exporter;
    const QUuid brain = QUuid::createUuid();
    const AgentToolMaker maker = AgentToolSet::maker(
        http, WebSearchSettings {}, UserGrant { u"q"_s, {} }, nullptr, services, ActiveBrain(u"Clients"_s, brain));
    const std::shared_ptr<ReActTool> tool = maker(u"Export"_s, CancelToken());
    ASSERT_NE(tool, nullptr);
    runServiceTool(*tool, u"{\"content\": \"x\", \"format\": \"md\", \"additionalInstructions\": \"toc\"}"_s);
    ASSERT_EQ(exporter->brains.size(), 1);
    EXPECT_EQ(exporter->brains[0].name, u"Clients"_s);
    EXPECT_EQ(exporter->brains[0].id, brain);
}

class SupportTool : public AgentFixture
{
protected:
    std::shared_ptr<FakeSupport> support = std::make_shared<FakeSupport>();
    ReActSupportChatTool tool(std::optional<QByteArray> list = helpList)
    {
        return ReActSupportChatTool(
            support, [list] { return list; }, u"https://support.test"_s,
            std::make_shared<ConversationRedaction>(redactorHandle));
    }
};

TEST_F(SupportTool, AsksTheServiceWithAFreshSessionEachTime)
{
    ReActSupportChatTool chat = tool();
    EXPECT_EQ(runServiceTool(chat, u"{\"question\": \"Where are brains?\"}"_s).content,
        u"Corvane Support: Open Settings, then Brains."_s);
    runServiceTool(chat, u"{\"question\": \"And billing?\"}"_s);
    ASSERT_EQ(support->requests.size(), 2);
    EXPECT_NE(support->requests[0].sessionId, support->requests[1].sessionId);
    EXPECT_EQ(support->requests[0].sessionId, support->requests[0].sessionId.toUpper());
    EXPECT_FALSE(support->requests[0].useExistingThread);
    EXPECT_EQ(support->requests[0].userId, u"zazededod-support"_s);
    EXPECT_EQ(support->requests[0].currentPane, u"Zazed Edod"_s);
    const auto events = eventsNamed(u"User.ZazedEdod.SupportTool"_s);
    ASSERT_EQ(events.size(), 2u);
    // The event tells how long the question was, never what it said.
    EXPECT_TRUE(events[0].properties.contains(u"questionLength"_s));
    EXPECT_FALSE(events[0].properties.contains(u"question"_s));
}

TEST_F(SupportTool, FallsBackToTheHelpArticles)
{
    support->reply = AppError(u"support"_s, 1, u"offline"_s);
    ReActSupportChatTool chat = tool();
    // Words of two characters or fewer count for nothing; "pdf?" keeps its mark.
    EXPECT_EQ(runServiceTool(chat, u"{\"question\": \"How do I index a PDF?\"}"_s).content,
        u"Corvane Support: Here are relevant help articles:\n- How to index folders: https://help.test/folders\n- Index a PDF: https://help.test/pdf\n- Index a web page: https://help.test/web\n\nVisit these links for detailed instructions when you're online."_s);
    EXPECT_EQ(eventsNamed(u"User.ZazedEdod.SupportTool.Offline"_s).size(), 1u);
    EXPECT_TRUE(
        runServiceTool(chat, u"{\"question\": \"is it ok\"}"_s).content.contains(u"couldn't find a specific answer"_s));
    ReActSupportChatTool broken = tool(QByteArray("[{\"id\": \"one\"}]"));
    EXPECT_TRUE(
        runServiceTool(broken, u"{\"question\": \"index\"}"_s).content.contains(u"couldn't load help articles"_s));
}

TEST_F(SupportTool, AFailingStatusSkipsTheServiceAndWrongInputIsRefused)
{
    ReActSupportChatTool chat = tool();
    StatusRecorder failing(StatusRecorder::Mode::Fails);
    EXPECT_TRUE(runServiceTool(chat, u"{\"question\": \"index\"}"_s, &failing).content.contains(u"help articles"_s));
    StatusRecorder throwing(StatusRecorder::Mode::Throws);
    EXPECT_TRUE(runServiceTool(chat, u"{\"question\": \"index\"}"_s, &throwing).content.contains(u"help articles"_s));
    EXPECT_TRUE(support->requests.isEmpty());
    auto wrong = async_test::awaitResult(chat.run(u"{\"question\": 4}"_s));
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().message(), u"Invalid input for SupportChat tool"_s);
}

// ---- ImageGenerator ----

QCoro::Task<SecretString> fixedKey(QString value)
{
    co_return SecretString(std::move(value));
}

/// A 1x1 PNG.
const QByteArray pngBytes = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

class ImageTool : public AgentFixture
{
protected:
    QTemporaryDir appDir;
    ImageServiceSettings settings()
    {
        ImageServiceSettings s;
        s.endpoint = server.url(u"/images"_s);
        s.accessKey = [] {
            return fixedKey(u"user-key"_s);
        };
        s.serviceKey = [] {
            return fixedKey(u"service-key"_s);
        };
        s.appDirectory = appDir.path();
        return s;
    }
    QStringList savedFiles() const
    {
        return QDir(appDir.filePath(u"generated_images"_s)).entryList(QDir::Files, QDir::Name);
    }
    static QByteArray reply(const QList<QByteArray>& entries)
    {
        QByteArray body = "{\"created\": 1, \"data\": [";
        body += entries.join(',');
        return body + "]}";
    }
};

TEST_F(ImageTool, SavesEachDecodedImageUnderANameOfItsOwn)
{
    const QByteArray good = "{\"b64_json\": \"" + pngBytes.toBase64() + "\"}";
    server.on("POST", u"/images"_s, ScriptedResponse::json(reply({ "{\"b64_json\": \"!!not base64\"}", good })));
    server.on("POST", u"/images"_s, ScriptedResponse::json(reply({ good })));
    ReActImageTool tool(http, settings(), std::make_shared<ConversationRedaction>(redactorHandle));
    const ReActToolResult first = runServiceTool(tool, u"{\"prompt\": \"  a red car \\n\"}"_s);
    ASSERT_TRUE(first.artifacts.has_value()) << first.content.toStdString();
    EXPECT_TRUE(first.content.startsWith(
        u"Successfully generated 1 image for: \"a red car\"\n\nImage: corvane_generated_image_"_s))
        << first.content.toStdString();
    EXPECT_TRUE(first.content.contains(
        u"_2.png\nSize: 1024x1024\nQuality: medium\n\nThe generated image is available below."_s));
    const ReActToolResult second = runServiceTool(tool, u"{\"prompt\": \"a red car\"}"_s);
    ASSERT_TRUE(second.artifacts.has_value());
    // Two calls in one second keep both pictures.
    EXPECT_EQ(savedFiles().size(), 2);

    ASSERT_EQ(server.requests().size(), 2u);
    const RecordedRequest sent = server.requests()[0];
    const auto body = nlohmann::json::parse(sent.body.toStdString());
    EXPECT_EQ(body["prompt"], "a red car");
    EXPECT_EQ(body["size"], "1024x1024");
    EXPECT_EQ(body["quality"], "medium");
    EXPECT_EQ(body["n"], 1);
    EXPECT_EQ(sent.header("x-api-key"), "user-key");
    EXPECT_EQ(sent.header("corvane-auth"), "service-key");
}

TEST_F(ImageTool, ValidationAndServiceErrorsAnswerInText)
{
    ReActImageTool tool(http, settings(), std::make_shared<ConversationRedaction>(redactorHandle));
    struct Case
    {
        QString parameters;
        QString content;
    };
    const Case cases[] = {
        { u"{\"prompt\": \" \\n \"}"_s, u"Error: Empty image prompt"_s },
        { u"{\"prompt\": \"x\", \"size\": \"1024X1024\"}"_s,
            u"Error: Invalid size '1024X1024'. Supported: 1024x1024, 1792x1024, 1024x1792"_s },
        { u"{\"prompt\": \"x\", \"size\": \" 1024x1024\"}"_s,
            u"Error: Invalid size ' 1024x1024'. Supported: 1024x1024, 1792x1024, 1024x1792"_s },
        { u"{\"prompt\": \"x\", \"n\": 0}"_s, u"Error: Number of images must be between 1 and 10"_s },
        { u"{\"prompt\": \"x\", \"n\": 11}"_s, u"Error: Number of images must be between 1 and 10"_s },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runServiceTool(tool, c.parameters).content, c.content) << c.parameters.toStdString();
    }
    EXPECT_TRUE(server.requests().empty());

    server.on("POST", u"/images"_s, ScriptedResponse::json("{\"error\": {\"message\": \"bad key\"}}", 401));
    server.on("POST", u"/images"_s, ScriptedResponse::json("<html>oops</html>", 500));
    server.on("POST", u"/images"_s, ScriptedResponse::json(reply({ "{\"url\": \"https://x.test/a.png\"}" })));
    EXPECT_EQ(runServiceTool(tool, u"{\"prompt\": \"x\", \"n\": 10}"_s).content,
        u"Error generating images: API Error: bad key"_s);
    EXPECT_EQ(runServiceTool(tool, u"{\"prompt\": \"x\", \"size\": \"1792x1024\", \"n\": 2}"_s).content,
        u"Error generating images: API Error: HTTP 500"_s);
    EXPECT_EQ(runServiceTool(tool, u"{\"prompt\": \"x\"}"_s).content, u"Error: No images were generated"_s);
    EXPECT_TRUE(savedFiles().isEmpty());
}

// ---- What the image and support services receive ----

// The agent's tools get the model's arguments with the real values put back, so the image and
// support services would receive them as written; the tools the program builds redact them in the
// conversation's scope, leave the program's words alone, and put the values back into the answer.
TEST_F(ImageTool, TheImageAndSupportServicesReceiveTheConversationsPlaceholdersNeverTheNames)
{
    redactor.names = { u"Alice Moreau"_s, u"Bob Lister"_s };
    const QByteArray good = "{\"b64_json\": \"" + pngBytes.toBase64() + "\"}";
    server.on("POST", u"/images"_s, ScriptedResponse::json(reply({ good })));
    // The conversation has already sent both names, so they hold placeholders in its scope.
    auto conversation = provider();
    conversation->setRedactionContextId(u"thread-7"_s);
    redactor.redact(u"Alice Moreau and Bob Lister"_s, u"default"_s, u"thread-7"_s);

    auto services = std::make_shared<AgentToolServices>();
    services->imageService = [this] {
        return std::optional<ImageServiceSettings>(settings());
    };
    auto support = std::make_shared<FakeSupport>();
    support->reply = u"PERSON_2 can share the brain with PERSON_1."_s;
    services->support = support;
    const AgentToolMaker maker
        = AgentToolSet::maker(http, WebSearchSettings {}, UserGrant { u"q"_s, {} }, conversation, services);

    const std::shared_ptr<ReActTool> image = maker(u"ImageGenerator"_s, CancelToken());
    ASSERT_NE(image, nullptr);
    const ReActToolResult drawn = runServiceTool(*image, u"{\"prompt\": \"Alice Moreau at her desk\"}"_s);
    ASSERT_TRUE(drawn.artifacts.has_value()) << drawn.content.toStdString();
    const std::shared_ptr<ReActTool> help = maker(u"SupportChat"_s, CancelToken());
    ASSERT_NE(help, nullptr);
    const ReActToolResult answered
        = runServiceTool(*help, u"{\"question\": \"How does Bob Lister share a brain with Alice Moreau?\"}"_s);
    EXPECT_EQ(answered.content, u"Corvane Support: Bob Lister can share the brain with Alice Moreau."_s);
    // An answer naming someone of the conversation the question did not name is restored too.
    support->reply = u"Ask PERSON_1 to accept the invitation."_s;
    EXPECT_EQ(runServiceTool(*help, u"{\"question\": \"Why is the invitation pending?\"}"_s).content,
        u"Corvane Support: Ask Alice Moreau to accept the invitation."_s);

    const auto images = server.requestsTo("POST", u"/images"_s);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(images.front().body.toStdString())["prompt"], "PERSON_1 at her desk");
    ASSERT_EQ(support->requests.size(), 2);
    EXPECT_EQ(support->requests.front().message, u"How does PERSON_2 share a brain with PERSON_1?"_s);
    EXPECT_EQ(support->requests.front().currentPane, u"Zazed Edod"_s) << "the program's words leave as written";
    for (const RecordedRequest& request : server.requests()) {
        const QString sent = QString::fromUtf8(request.body);
        EXPECT_FALSE(sent.contains(u"Alice"_s) || sent.contains(u"Bob"_s)) << sent.toStdString();
    }

    // Without a conversation to redact in, neither service is asked.
    const AgentToolMaker alone
        = AgentToolSet::maker(http, WebSearchSettings {}, UserGrant { u"q"_s, {} }, nullptr, services);
    EXPECT_EQ(alone(u"ImageGenerator"_s, CancelToken()), nullptr);
    const std::shared_ptr<ReActTool> offline = alone(u"SupportChat"_s, CancelToken());
    ASSERT_NE(offline, nullptr);
    runServiceTool(*offline, u"{\"question\": \"Alice Moreau\"}"_s);
    EXPECT_EQ(support->requests.size(), 2);
}

// ---- Where the tools redact ----

// The image and support tools pass what the model wrote on to services elsewhere. The detector reads each text on a
// worker while the window's thread goes on answering its events (on that thread a long description froze the
// window), and the worker's copy hands its placeholders back, so one person keeps one placeholder in the
// conversation whichever tool sent the name, and the answer is restored from the same map.
class ToolRedactionThread : public ImageTool
{
protected:
    ToolRedactionThread()
    {
        changeEnvironment([this](ProviderEnvironment& env) { env.redactor = program.redactor; });
    }

    QTemporaryDir maps;
    ProgramRedaction program { maps.path(), 16 };
};

TEST_F(ToolRedactionThread, EachToolRedactsOnAWorkerWhileTheWindowAnswers)
{
    server.on(
        "POST", u"/images"_s, ScriptedResponse::json(reply({ "{\"b64_json\": \"" + pngBytes.toBase64() + "\"}" })));
    auto conversation = provider();
    conversation->setRedactionContextId(u"thread-7"_s);
    auto services = std::make_shared<AgentToolServices>();
    services->imageService = [this] {
        return std::optional<ImageServiceSettings>(settings());
    };
    auto support = std::make_shared<FakeSupport>();
    support->reply = u"Ask PERSON_1 to accept the invitation."_s;
    services->support = support;
    const AgentToolMaker maker
        = AgentToolSet::maker(http, WebSearchSettings {}, UserGrant { u"q"_s, {} }, conversation, services);
    const std::shared_ptr<ReActTool> image = maker(u"ImageGenerator"_s, CancelToken());
    const std::shared_ptr<ReActTool> help = maker(u"SupportChat"_s, CancelToken());
    ASSERT_TRUE(image && help);

    struct Road
    {
        const char* name;
        /// Runs the tool and gives back the text its service received.
        std::function<QString()> run;
        QString expected;
    };
    const Road roads[] = {
        { "the image description",
            [&] {
                const ReActToolResult drawn = runServiceTool(*image, u"{\"prompt\": \"Alice at her desk\"}"_s);
                EXPECT_TRUE(drawn.artifacts.has_value()) << drawn.content.toStdString();
                const auto sent = server.requestsTo("POST", u"/images"_s);
                return sent.empty()
                    ? QString()
                    : QString::fromStdString(
                        nlohmann::json::parse(sent.back().body.toStdString())["prompt"].get<std::string>());
            },
            u"PERSON_1 at her desk"_s },
        { "the support question",
            [&] {
                EXPECT_EQ(runServiceTool(*help, u"{\"question\": \"Can Bob share a brain with Alice?\"}"_s).content,
                    u"Corvane Support: Ask Alice to accept the invitation."_s);
                return support->requests.empty() ? QString() : support->requests.back().message;
            },
            u"Can PERSON_2 share a brain with PERSON_1?"_s },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        RedactorPasses passes;
        EXPECT_EQ(road.run(), road.expected);
        EXPECT_GT(passes.all(), 0) << "nothing was redacted";
        EXPECT_EQ(passes.onWindowThread(), 0) << "of " << passes.all() << " passes";
        EXPECT_EQ(passes.answeredMeanwhile(), passes.all());
    }
}

} // namespace agent_service_tools_test
