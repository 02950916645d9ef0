// A workflow run from a brain's chat may search another brain: what its later steps send of that
// brain's text leaves under that brain's redaction setting when it is the stricter one.
#include "program/Program.h"

#include "ProgramOverHome.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "foundation/Tasks.h"
#include "index/document/DocumentManager.h"
#include "index/fulltext/ChatCompleter.h"
#include "index/segments/PatternAwareSegmentExtractor.h"
#include "redaction/BrainDirectory.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/WorkflowSteps.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentWorkflowManager.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <thread>

namespace corvane::ui::workflow_brain_redaction_test {

using async_test::processEventsUntil;

const QString localModel = QStringLiteral("local-model");

/// The user's own server: streamed answers and one-shot answers both repeat the address they were
/// given, as a placeholder or as the address itself.
void serveModel(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const QString body = QString::fromUtf8(request.body);
        const QRegularExpressionMatch placeholder = QRegularExpression(QStringLiteral("EMAIL_[0-9]+")).match(body);
        const std::string address = placeholder.hasMatch() ? placeholder.captured().toStdString()
            : body.contains(u"ann.lee@example.com")        ? std::string("ann.lee@example.com")
                                                           : std::string("nobody");
        // A signer named in the instructions is signed with as it was sent.
        const QRegularExpressionMatch signer
            = QRegularExpression(QStringLiteral("Sign as ([^ .]+(?: [^ .]+)?)\\.")).match(body);
        const std::string content = "Write to " + address + "."
            + (signer.hasMatch() ? " Signed, " + signer.captured(1).toStdString() + "." : std::string());
        const nlohmann::json parsed = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(parsed.is_object() && parsed.value("stream", false))) {
            const nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
                { "choices",
                    { { { "index", 0 }, { "finish_reason", "stop" },
                        { "message", { { "role", "assistant" }, { "content", content } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", content } } } } } } };
        return test::ScriptedResponse::eventStream(
            { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" },
            std::chrono::milliseconds(10));
    });
}

std::vector<QString> sentFrom(const test::ScriptedServer& server, std::size_t from);
std::unique_ptr<WorkflowViewModel> builderOn(AppDelegate& delegate, const QString& name);

/// The program as main() composes it, its models and search engine served by the scripted
/// server, redaction off in general; brains are added through the sidebar's model.
class WorkflowBrainRedactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        serveModel(server);
        // The engine finds nothing: what matters is what it was asked.
        test::ScriptedResponse empty;
        empty.headers = { { "Content-Type", "text/html; charset=utf-8" } };
        empty.body = "<html><body></body></html>";
        server.on("GET", QStringLiteral("/html"), empty);
        AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        ASSERT_TRUE(async_test::awaitResult(
            connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
                aiProvider::rawValue(AIProviderEnum::lmStudio))));
        FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
        for (const QString& feature : { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }) {
            models.saveSelection(custom, feature);
        }
        shell = std::make_unique<Program>(*application, std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        shell->delegate().environment().redactionSettings->setEnabled(false);
    }

    AppDelegate& delegate() { return shell->delegate(); }

    BrainItemNew addBrain(const QString& name, BrainSmartRedactionMode mode)
    {
        BrainViewModel* brains = delegate().brains();
        EXPECT_NE(brains, nullptr);
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        draft.smartRedactionModeRaw = qint16(mode);
        EXPECT_TRUE(brains->saveBrain(draft).ok());
        const BrainItemNew saved = *brains->selectedBrain.get();
        EXPECT_TRUE(saved.brainId.has_value());
        return saved;
    }

    /// Keeps `text` as a note of that brain, as a workflow's "add to brain" does, and waits until
    /// it is indexed.
    ::testing::AssertionResult addNote(const BrainItemNew& brain, const QString& text)
    {
        IndexingHub& hub = *delegate().environment().indexing->hub;
        if (!processEventsUntil([&] { return !hub.isAcquired(); })) {
            return ::testing::AssertionFailure() << "indexing never went idle";
        }
        const std::size_t before = indexedNotes();
        if (!delegate()
                 .workflowWiring()
                 .addWorkflowNote(brain.objectId, *brain.name, text, QStringLiteral("Contact"))
                 .ok()) {
            return ::testing::AssertionFailure() << "the note was not kept";
        }
        if (!processEventsUntil([&] { return !hub.isAcquired() && indexedNotes() > before; })) {
            return ::testing::AssertionFailure() << "the note was never indexed";
        }
        return ::testing::AssertionSuccess();
    }

    std::size_t indexedNotes()
    {
        const Result<QList<BrainFiles>> rows = delegate().stores().main().viewContext().fetch<BrainFiles>();
        return rows.ok() ? std::size_t(std::count_if(rows->begin(), rows->end(),
                   [](const BrainFiles& row) {
                       return row.type == brainfile::typeNotes && row.isLoaded == brainfile::indexed;
                   }))
                         : 0;
    }

    void createWorkflow(const QString& name, QList<Agent> agents)
    {
        Workflow workflow;
        workflow.id = QUuid::createUuid();
        workflow.name = name;
        workflow.agents = std::move(agents);
        const WorkflowRunServices run = delegate().workflowWiring().workflowRunServices();
        ASSERT_TRUE(run.workflows);
        ASSERT_TRUE(run.workflows->createWorkflow(workflow).ok());
    }

    /// The chat of `brain`, as the sidebar's row moves the chat there, on the user's own model.
    chat::ViewModel& chatOf(const BrainItemNew& brain)
    {
        chat::ViewModel& session = delegate().chatSession();
        session.updateChatViewModel(brain);
        delegate().chatThreads().ops().switchBrain(*brain.name, brain.brainId);
        session.onTapModelSettings(custom);
        EXPECT_EQ(session.session().selectedBrainId, brain.brainId);
        return session;
    }

    /// The user asks `text` in the chat of `brain`.
    chat::ViewModel& askIn(const BrainItemNew& brain, const QString& text, const QString& workflow)
    {
        chat::ViewModel& session = chatOf(brain);
        const auto sent = async_test::waitForOutcome(session.send({ .text = text, .names = { workflow } }));
        EXPECT_FALSE(sent.failed());
        return session;
    }

    /// Runs a workflow of one first step (`tool` doing `type` with `instructions`) from the builder,
    /// on an input that names an address, in a brain whose setting redacts; the body of its one
    /// request, and the run's answer in `answer`.
    QString runFirstStep(AgentTool tool, ActionType type, const QString& instructions, QString& answer)
    {
        const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
        Agent first = test::workflowStep(tool, type, 0);
        first.inputSource = AgentInputSource::initial;
        first.instructions = instructions;
        createWorkflow(QStringLiteral("First step"), { first });
        const std::unique_ptr<WorkflowViewModel> builder = builderOn(delegate(), QStringLiteral("First step"));
        const Result<AgentOutput> output = async_test::awaitResult(builder->runTest(
            QStringLiteral("Write to ann.lee@example.com about the launch."), *clients.name, clients.brainId));
        if (!output) {
            ADD_FAILURE() << output.error().describe().toStdString();
            return {};
        }
        answer = output->content;
        const std::vector<QString> sent = sentFrom(server, 0);
        if (sent.size() != 1) {
            ADD_FAILURE() << "the step sent " << sent.size() << " requests";
            return {};
        }
        return sent[0];
    }

    const ModelPreference custom { aiProvider::rawValue(AIProviderEnum::lmStudio), localModel };
    QApplication* application = nullptr;
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
};

JSONDictionary searchIn(const BrainItemNew& brain)
{
    JSONDictionary search;
    search.emplace(QStringLiteral("selectedBrainId"), JSONValue::string(brain.brainId->toString()));
    return search;
}

TEST_F(WorkflowBrainRedactionTest, WhatAWorkflowSendsOfAnotherBrainsTextLeavesUnderThatBrainsSetting)
{
    // Redaction is off in general and for the chat's brain; the client brain keeps it on.
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    const BrainItemNew plans = addBrain(QStringLiteral("Plans"), BrainSmartRedactionMode::disableForBrain);
    ASSERT_TRUE(addNote(clients, QStringLiteral("Ann Lee runs the Lisbon office; write to ann.lee@example.com.")));

    // Search the client brain, summarise what was found, export the summary rewritten.
    JSONDictionary rewrite;
    rewrite.emplace(QStringLiteral("instruction"), JSONValue::string(QStringLiteral("Make it a contact note")));
    createWorkflow(QStringLiteral("Digest"),
        { test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0, searchIn(clients)),
            test::workflowStep(AgentTool::ai, ActionType::process, 1),
            test::workflowStep(AgentTool::exportTool, ActionType::md, 2, rewrite) });

    const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    chat::ViewModel& session = askIn(plans, QStringLiteral("@Digest Lisbon office"), QStringLiteral("Digest"));
    // The run ends with the rewrite: the export's file is the answer, its text empty.
    ASSERT_TRUE(processEventsUntil([&] {
        const std::vector<test::RecordedRequest> sent
            = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        const bool rewritten = std::any_of(sent.begin() + std::ptrdiff_t(before), sent.end(),
            [](const test::RecordedRequest& request) { return request.body.contains("Make it a contact note"); });
        return rewritten && !session.hasActiveStreaming();
    }));

    // The summary and the rewrite each carried the client brain's passage, never the address.
    const std::vector<test::RecordedRequest> requests
        = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    int carried = 0;
    for (std::size_t i = before; i < requests.size(); ++i) {
        const QByteArray& body = requests[i].body;
        if (body.contains("Lisbon office") || body.contains("Write to")) {
            ++carried;
            EXPECT_FALSE(body.contains("ann.lee@example.com")) << body.toStdString();
        }
    }
    EXPECT_GE(carried, 2) << "the summary and the rewrite both reach the model";
}

// The search engine is none of the user's providers: a web search step that carries a redacting
// brain's passage sends it with placeholders, though the chat's brain and the general setting
// would send it as written.
TEST_F(WorkflowBrainRedactionTest, AWebSearchOfAnotherBrainsTextSendsItsPlaceholders)
{
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    const BrainItemNew plans = addBrain(QStringLiteral("Plans"), BrainSmartRedactionMode::disableForBrain);
    ASSERT_TRUE(addNote(clients, QStringLiteral("Ann Lee runs the Lisbon office; write to ann.lee@example.com.")));
    JSONDictionary articles;
    articles.emplace(QStringLiteral("maxArticles"), JSONValue::integer(1));
    createWorkflow(QStringLiteral("Lookup"),
        { test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0, searchIn(clients)),
            test::workflowStep(AgentTool::webSearch, ActionType::read, 1, articles) });

    chat::ViewModel& session = askIn(plans, QStringLiteral("@Lookup Lisbon office"), QStringLiteral("Lookup"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return !server.requestsTo("GET", QStringLiteral("/html")).empty() && !session.hasActiveStreaming(); }));

    const std::vector<test::RecordedRequest> searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 1u);
    const QString asked = QUrl::fromPercentEncoding(searches.front().query.toUtf8()).replace(u'+', u' ');
    EXPECT_TRUE(asked.contains(QStringLiteral("runs the"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QRegularExpression(QStringLiteral("EMAIL_[0-9]+")))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("ann.lee@example.com"))) << asked.toStdString();
}

// A brain's text reaches the search engine, never where the user keeps their files: a brain
// search's sources (full paths on this computer) go as file names, which still name the topic.
TEST_F(WorkflowBrainRedactionTest, AWebSearchOfABrainsPassagesSendsFileNamesNotLocalPaths)
{
    const BrainItemNew plans = addBrain(QStringLiteral("Plans"), BrainSmartRedactionMode::disableForBrain);
    ASSERT_TRUE(addNote(plans, QStringLiteral("The Lisbon office opens in spring.")));
    JSONDictionary articles;
    articles.emplace(QStringLiteral("maxArticles"), JSONValue::integer(1));
    createWorkflow(QStringLiteral("Lookup"),
        { test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0, searchIn(plans)),
            test::workflowStep(AgentTool::webSearch, ActionType::read, 1, articles) });

    chat::ViewModel& session = askIn(plans, QStringLiteral("@Lookup Lisbon office"), QStringLiteral("Lookup"));
    ASSERT_TRUE(processEventsUntil(
        [&] { return !server.requestsTo("GET", QStringLiteral("/html")).empty() && !session.hasActiveStreaming(); }));

    const std::vector<test::RecordedRequest> searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 1u);
    const QString asked = QUrl::fromPercentEncoding(searches.front().query.toUtf8()).replace(u'+', u' ');
    EXPECT_TRUE(asked.contains(QStringLiteral("opens in spring"))) << asked.toStdString();
    // The note's file keeps its name; the folders it lies in, from the user's home on, stay here.
    // (A note kept earlier under the same label and minute has a number added to its name.)
    EXPECT_TRUE(asked.contains(QRegularExpression(QStringLiteral("Source: Contact-01 at 09_00( [0-9]+)?\\.md"))))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains(u'/')) << asked.toStdString();
}

// A workflow's file step reads what its settings name; a file that is missing or may not be read is
// reported to the next step, a model, by the file's name: the folders it lies in, from the user's
// home on, stay on this computer.
TEST_F(WorkflowBrainRedactionTest, AFileStepsRefusalsReachTheModelByTheFilesNameNotItsFolders)
{
    const BrainItemNew plans = addBrain(QStringLiteral("Plans"), BrainSmartRedactionMode::disableForBrain);
    const QString folder = home.filePath(QStringLiteral("Private Letters/Marta Quint"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString missing = QDir(folder).filePath(QStringLiteral("tax-2025.txt"));
    JSONDictionary paths;
    paths.emplace(QStringLiteral("path"), JSONValue::string(missing + u',' + QStringLiteral("/etc/hostname")));
    Agent files = test::workflowStep(AgentTool::fileSystem, ActionType::read, 0, paths);
    files.inputSource = AgentInputSource::fixed;
    createWorkflow(QStringLiteral("Letters"), { files, test::workflowStep(AgentTool::ai, ActionType::process, 1) });

    const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    chat::ViewModel& session = askIn(plans, QStringLiteral("@Letters what is due"), QStringLiteral("Letters"));
    ASSERT_TRUE(processEventsUntil([&] {
        return server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size() > before
            && !session.hasActiveStreaming();
    }));

    const std::vector<test::RecordedRequest> requests
        = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    bool named = false;
    for (std::size_t i = before; i < requests.size(); ++i) {
        const QString body = QString::fromUtf8(requests[i].body);
        named = named || body.contains(QStringLiteral("tax-2025.txt"));
        EXPECT_FALSE(body.contains(QStringLiteral("Private Letters"))) << body.toStdString();
        EXPECT_FALSE(body.contains(QStringLiteral("Marta Quint"))) << body.toStdString();
        EXPECT_FALSE(body.contains(home.path())) << body.toStdString();
        EXPECT_FALSE(body.contains(QStringLiteral("/etc/"))) << body.toStdString();
    }
    EXPECT_TRUE(named) << "the model hears which file was not read";
}

/// The bodies of the chat requests sent from the `from`th on.
std::vector<QString> sentFrom(const test::ScriptedServer& server, std::size_t from)
{
    const std::vector<test::RecordedRequest> requests
        = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    std::vector<QString> bodies;
    for (std::size_t i = from; i < requests.size(); ++i) {
        bodies.push_back(QString::fromUtf8(requests[i].body));
    }
    return bodies;
}

// A workflow run started outside any chat is one conversation of its own, on the model chosen for
// the chat: its second step numbers a new address after the one its first step replaced, and the
// next run numbers its placeholders from the first again.
TEST_F(WorkflowBrainRedactionTest, ARunStartedOutsideAChatIsOneConversationOfItsOwn)
{
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    Agent copy = test::workflowStep(AgentTool::ai, ActionType::process, 1);
    copy.instructions = QStringLiteral("Copy bo.kim@example.com as well.");
    createWorkflow(QStringLiteral("Letter"), { test::workflowStep(AgentTool::ai, ActionType::process, 0), copy });
    // Started as the builder starts its test runs, over the program's run services.
    WorkflowViewModel::Services services;
    services.storage = delegate().workflowWiring().workflowStorage();
    services.secrets = delegate().environment().platform.secrets.get();
    services.runServices = [this] {
        return delegate().workflowWiring().workflowRunServices();
    };
    WorkflowViewModel builder(std::move(services), QString());
    ASSERT_TRUE(async_test::awaitResult(builder.loadWorkflows()).ok());
    std::optional<QUuid> letter;
    for (const Workflow& workflow : builder.workflows()) {
        letter = workflow.name == QStringLiteral("Letter") ? std::optional<QUuid>(workflow.id) : letter;
    }
    ASSERT_TRUE(letter.has_value());
    builder.selectWorkflow(*letter);

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
        const Result<AgentOutput> output = async_test::awaitResult(builder.runTest(
            QStringLiteral("Write to ann.lee@example.com about the launch."), *clients.name, clients.brainId));
        ASSERT_TRUE(output.ok()) << output.error().describe().toStdString();
        const std::vector<QString> sent = sentFrom(server, before);
        ASSERT_EQ(sent.size(), 2u) << "one request per step";
        EXPECT_TRUE(sent[0].contains(u"Write to EMAIL_1 about the launch.")) << sent[0].toStdString();
        // The second step carries the first step's answer, its address as the run numbered it.
        EXPECT_TRUE(sent[1].contains(u"Copy EMAIL_2 as well.")) << sent[1].toStdString();
        EXPECT_TRUE(sent[1].contains(u"Write to EMAIL_1.")) << sent[1].toStdString();
        for (const QString& body : sent) {
            EXPECT_FALSE(body.contains(u"@example.com")) << body.toStdString();
        }
        // The model answers with the first address it was given, the one the second step added.
        EXPECT_EQ(output->content, QStringLiteral("Write to bo.kim@example.com."));
    }
}

/// The builder over the program's run services, with the workflow named `name` selected.
std::unique_ptr<WorkflowViewModel> builderOn(AppDelegate& delegate, const QString& name)
{
    WorkflowViewModel::Services services;
    services.storage = delegate.workflowWiring().workflowStorage();
    services.secrets = delegate.environment().platform.secrets.get();
    services.runServices = [&delegate] {
        return delegate.workflowWiring().workflowRunServices();
    };
    auto builder = std::make_unique<WorkflowViewModel>(std::move(services), QString());
    EXPECT_TRUE(async_test::awaitResult(builder->loadWorkflows()).ok());
    for (const Workflow& workflow : builder->workflows()) {
        if (workflow.name == name) {
            builder->selectWorkflow(workflow.id);
        }
    }
    return builder;
}

// A first step's instructions go to the model as the system message: what the user wrote there (an
// address, a name) leaves as placeholders of the run's conversation, the program's text in front
// of it as written, and the answer comes back with the names restored.
TEST_F(WorkflowBrainRedactionTest, AFirstStepsInstructionsLeaveRedactedAndTheAnswerRestored)
{
    QString answer;
    const QString sent = runFirstStep(AgentTool::ai, ActionType::process,
        QStringLiteral("Copy bo.kim@example.com in. Sign as Margaret Holloway."), answer);
    const QString system = test::systemMessageOf(sent);
    EXPECT_TRUE(system.startsWith(QStringLiteral("You are a helpful assistant.\n\nCopy EMAIL_")))
        << system.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Copy EMAIL_[0-9]+ in\\. Sign as PERSON_[0-9]+\\.")).match(system).hasMatch())
        << system.toStdString();
    EXPECT_FALSE(sent.contains(u"@example.com")) << sent.toStdString();
    EXPECT_FALSE(sent.contains(u"Holloway")) << sent.toStdString();
    EXPECT_EQ(answer, QStringLiteral("Write to bo.kim@example.com. Signed, Margaret Holloway."));
}

// A step whose input names a person by a title and surname and whose instructions name them in full, in each of four
// languages, with capitalised ordinary words beside the names: the request names no one in clear, gives each person
// one placeholder and keeps the words, and the answer signs with the full name.
TEST_F(WorkflowBrainRedactionTest, AStepNamingAPersonByATitleAndInFullSendsThemAsOnePlaceholder)
{
    struct Case
    {
        const char* language;
        QString input;
        QString instructions;
        QStringList names;
        QString kept;
        qsizetype people;
        QString signer;
    };
    const QList<Case> cases {
        { "en", QStringLiteral("Mrs. Whitaker wants the Bill of Materials for Region West."),
            QStringLiteral("Reply for the team. Sign as Rose Whitaker."),
            { QStringLiteral("Rose"), QStringLiteral("Whitaker") },
            QStringLiteral("wants the Bill of Materials for Region West."), 1, QStringLiteral("Rose Whitaker") },
        { "de", QStringLiteral("Herr Brandt bittet um den Entwurf aus dem Hause Schneider."),
            QStringLiteral("Antworte kurz. Sign as Johannes Brandt."),
            { QStringLiteral("Johannes"), QStringLiteral("Brandt"), QStringLiteral("Schneider") },
            QStringLiteral("bittet um den Entwurf aus dem Hause PERSON_"), 2, QStringLiteral("Johannes Brandt") },
        { "fr", QStringLiteral("M. Dupont relit le budget de la région Nord."),
            QStringLiteral("Réponds brièvement. Sign as Jean Dupont."),
            { QStringLiteral("Jean"), QStringLiteral("Dupont") }, QStringLiteral("relit le budget de la région Nord."),
            1, QStringLiteral("Jean Dupont") },
        { "es", QStringLiteral("La Sra. Gil revisa el presupuesto de la región Norte."),
            QStringLiteral("Responde en breve. Sign as Amparo Gil."),
            { QStringLiteral("Amparo"), QStringLiteral("Gil") },
            QStringLiteral("revisa el presupuesto de la región Norte."), 1, QStringLiteral("Amparo Gil") },
    };
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
    static const QRegularExpression broken(QStringLiteral("[A-Z]+_\\d+_\\d|PERSON_\\d+ PERSON_\\d+"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
        Agent first = test::workflowStep(AgentTool::ai, ActionType::process, 0);
        first.inputSource = AgentInputSource::initial;
        first.instructions = c.instructions;
        const QString name = QStringLiteral("Signed ") + QString::fromLatin1(c.language);
        createWorkflow(name, { first });
        const std::unique_ptr<WorkflowViewModel> builder = builderOn(delegate(), name);
        const Result<AgentOutput> output
            = async_test::awaitResult(builder->runTest(c.input, *clients.name, clients.brainId));
        ASSERT_TRUE(output.ok()) << output.error().describe().toStdString();
        const std::vector<QString> sent = sentFrom(server, before);
        ASSERT_EQ(sent.size(), 1u);
        for (const QString& word : c.names) {
            EXPECT_FALSE(QRegularExpression(u"\\b"_qs + word + u"\\b"_qs).match(sent[0]).hasMatch())
                << word.toStdString() << " left in " << sent[0].toStdString();
        }
        EXPECT_TRUE(sent[0].contains(c.kept)) << sent[0].toStdString();
        EXPECT_FALSE(broken.match(sent[0]).hasMatch()) << sent[0].toStdString();
        QSet<QString> people;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(sent[0])) {
            people.insert(match.captured());
        }
        EXPECT_EQ(people.size(), c.people) << sent[0].toStdString();
        EXPECT_TRUE(output->content.endsWith(QStringLiteral("Signed, ") + c.signer + u'.'))
            << output->content.toStdString();
    }
}

// The shipped workflows' instructions are the program's words: they leave byte for byte on both
// roads (a first step's system message, a later step's input), also where the user added to them,
// while the additions are redacted.
TEST_F(WorkflowBrainRedactionTest, AShippedWorkflowsInstructionsLeaveAsWrittenAndTheUsersAdditionsRedacted)
{
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    const QString summarize = QStringLiteral("Summarize the content of these pages in a few paragraphs.");
    const QString brief = QStringLiteral("Write a short, well-structured brief from the passages above.");
    Agent first = test::workflowStep(AgentTool::ai, ActionType::process, 0);
    first.inputSource = AgentInputSource::initial;
    first.instructions = summarize + QStringLiteral(" Sign as Margaret Holloway.");
    Agent second = test::workflowStep(AgentTool::ai, ActionType::process, 1);
    second.instructions = brief + QStringLiteral(" Copy bo.kim@example.com in.");
    createWorkflow(QStringLiteral("Shipped words"), { first, second });
    const std::unique_ptr<WorkflowViewModel> builder = builderOn(delegate(), QStringLiteral("Shipped words"));
    const Result<AgentOutput> output = async_test::awaitResult(
        builder->runTest(QStringLiteral("Pages about the launch."), *clients.name, clients.brainId));
    ASSERT_TRUE(output.ok()) << output.error().describe().toStdString();
    const std::vector<QString> sent = sentFrom(server, 0);
    ASSERT_EQ(sent.size(), 2u);
    const QString system = test::systemMessageOf(sent[0]);
    EXPECT_TRUE(system.contains(summarize + QStringLiteral(" Sign as PERSON_"))) << system.toStdString();
    EXPECT_TRUE(sent[1].contains(brief + QStringLiteral(" Copy EMAIL_"))) << sent[1].toStdString();
    for (const QString& body : sent) {
        EXPECT_FALSE(body.contains(u"@example.com")) << body.toStdString();
        EXPECT_FALSE(body.contains(u"Holloway")) << body.toStdString();
    }
}

/// The instruction the program appends to a system message whose conversation holds placeholders.
const QString& placeholderInstruction = PIIRedactor::systemPromptAddition;

// The instruction that explains the placeholders is the program's text: appended to a system message
// whose user's words are redacted, it leaves word for word, even where one of its words is a name
// the conversation already replaces.
TEST_F(WorkflowBrainRedactionTest, ThePlaceholderInstructionLeavesAsWrittenBesideRedactedInstructions)
{
    // "Real" becomes a person of the conversation, and the instruction speaks of "the real identities".
    QString answer;
    const QString system = test::systemMessageOf(runFirstStep(
        AgentTool::ai, ActionType::process, QStringLiteral("Thank Robert Real, and copy Mr. Real in."), answer));
    EXPECT_TRUE(system.contains(QStringLiteral("Thank PERSON_"))) << system.toStdString();
    EXPECT_TRUE(system.endsWith(QStringLiteral("\n\n") + placeholderInstruction)) << system.toStdString();
}

// A diagram step whose actions name no diagram kind sends the agent's own instructions as the
// system message: they leave redacted like an AI step's, the program's text in front as written,
// and the names come back in the diagram code.
TEST_F(WorkflowBrainRedactionTest, ADiagramStepsOwnInstructionsLeaveRedactedAndTheAnswerRestored)
{
    QString answer;
    const QString sent = runFirstStep(AgentTool::diagram, ActionType::read,
        QStringLiteral("Copy bo.kim@example.com in. Sign as Margaret Holloway."), answer);
    const QString system = test::systemMessageOf(sent);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^You are a helpful assistant\\.\n\nCopy EMAIL_[0-9]+ in\\. Sign as "
                                                  "PERSON_[0-9]+\\."))
                    .match(system)
                    .hasMatch())
        << system.toStdString();
    EXPECT_FALSE(sent.contains(u"@example.com")) << sent.toStdString();
    EXPECT_FALSE(sent.contains(u"Holloway")) << sent.toStdString();
    EXPECT_EQ(answer, QStringLiteral("{{mermaid}}Write to bo.kim@example.com. Signed, Margaret Holloway."));
}

// A brain's instructions are the user's words: in its chat they leave redacted in the system message,
// the program's instruction about placeholders beside them as written, and the answer comes back
// with the names. A brain that keeps the program's instructions sends them as written.
TEST_F(WorkflowBrainRedactionTest, ABrainsOwnInstructionsLeaveItsChatRedactedAndTheProgramsAsWritten)
{
    BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    clients.systemHeadline = QStringLiteral("Copy bo.kim@example.com in. Sign as Margaret Holloway.");
    ASSERT_TRUE(delegate().brains()->saveBrain(clients).ok());
    const BrainItemNew plain = addBrain(QStringLiteral("Plain"), BrainSmartRedactionMode::alwaysEnable);

    chat::ViewModel& session = chatOf(clients);
    ASSERT_FALSE(async_test::waitForOutcome(
        session.send({ .text = QStringLiteral("Write to ann.lee@example.com about the launch.") }))
                     .failed());
    ASSERT_TRUE(processEventsUntil([&] { return !session.hasActiveStreaming(); }));
    std::vector<QString> sent = sentFrom(server, 0);
    ASSERT_FALSE(sent.empty());
    const QString system = test::systemMessageOf(sent.back());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Copy EMAIL_[0-9]+ in\\. Sign as PERSON_[0-9]+\\."))
                    .match(system)
                    .hasMatch())
        << system.toStdString();
    EXPECT_TRUE(system.contains(QStringLiteral("\n\n") + placeholderInstruction)) << system.toStdString();
    EXPECT_FALSE(sent.back().contains(u"@example.com")) << sent.back().toStdString();
    EXPECT_FALSE(sent.back().contains(u"Holloway")) << sent.back().toStdString();
    ASSERT_FALSE(session.messages().isEmpty());
    EXPECT_EQ(session.messages().last().responseText,
        QStringLiteral("Write to bo.kim@example.com. Signed, Margaret Holloway."));

    const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    chat::ViewModel& other = chatOf(plain);
    ASSERT_FALSE(
        async_test::waitForOutcome(other.send({ .text = QStringLiteral("Write to ann.lee@example.com.") })).failed());
    ASSERT_TRUE(processEventsUntil([&] { return !other.hasActiveStreaming(); }));
    sent = sentFrom(server, before);
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(test::systemMessageOf(sent.back()).startsWith(*plain.systemHeadline))
        << test::systemMessageOf(sent.back()).toStdString();
}

// A workflow run from a chat belongs to the chat's conversation: its video search sends an
// address with the placeholder that conversation gives it, numbered after the one the chat's first
// turn replaced.
TEST_F(WorkflowBrainRedactionTest, AVideoSearchOfARunFromAChatNumbersItsPlaceholdersInTheChatsConversation)
{
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    createWorkflow(QStringLiteral("Videos"), { test::workflowStep(AgentTool::youtube, ActionType::search, 0) });
    chat::ViewModel& session = chatOf(clients);
    const auto first = async_test::waitForOutcome(
        session.send({ .text = QStringLiteral("Remember bo.kim@example.com for later.") }));
    ASSERT_FALSE(first.failed());
    ASSERT_TRUE(processEventsUntil([&] { return !session.hasActiveStreaming(); }));
    const std::vector<QString> chatSent = sentFrom(server, 0);
    ASSERT_FALSE(chatSent.empty());
    EXPECT_TRUE(chatSent.back().contains(QStringLiteral("EMAIL_1"))) << chatSent.back().toStdString();

    const auto sent = async_test::waitForOutcome(session.send(
        { .text = QStringLiteral("@Videos talks by ann.lee@example.com"), .names = { QStringLiteral("Videos") } }));
    ASSERT_FALSE(sent.failed());
    ASSERT_TRUE(processEventsUntil(
        [&] { return !server.requestsTo("GET", QStringLiteral("/html")).empty() && !session.hasActiveStreaming(); }));
    const std::vector<test::RecordedRequest> searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 1u);
    const QString asked = QUrl::fromPercentEncoding(searches.front().query.toUtf8()).replace(u'+', u' ');
    EXPECT_FALSE(asked.contains(QStringLiteral("ann.lee@example.com"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("EMAIL_2"))) << asked.toStdString();
}

// The segment extractor asks the model which shape of context a question needs: the question
// leaves in the conversation of the road it runs on, with the placeholders that conversation gave.
TEST_F(WorkflowBrainRedactionTest, TheSegmentExtractorsQuestionLeavesInTheConversationOfItsRoad)
{
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::alwaysEnable);
    const QString brain = redactionScopeOf(*clients.name, clients.brainId);
    const QString conversation = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::shared_ptr<ChatCompleter> completer = delegate().environment().chatCompleter;
    ASSERT_TRUE(completer);
    CompletionRequest earlier;
    earlier.model = custom;
    earlier.prompt = QStringLiteral("Remember bo.kim@example.com for later.");
    earlier.redactionBrainId = brain;
    earlier.redactionContextId = conversation;
    async_test::awaitResult(completer->complete(earlier, CancelToken()));

    const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    PatternAwareSegmentExtractor extractor(std::make_shared<DocumentManager>(), completer, custom);
    Document passage;
    passage.id = QStringLiteral("talks#0");
    passage.content = { QStringLiteral("Ann Lee gave the talk."), { QStringLiteral("talks.md"), std::nullopt } };
    passage.absoluteScore = 0.9f;
    const DocumentList passages { passage };
    async_test::awaitResult(extractor.processDocumentsWithPatternAwareness(
        QStringLiteral("Which talks did ann.lee@example.com give?"), passages, brain, conversation));
    const std::vector<QString> sent = sentFrom(server, before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent.front().contains(QStringLiteral("ann.lee@example.com"))) << sent.front().toStdString();
    EXPECT_TRUE(sent.front().contains(QStringLiteral("EMAIL_2"))) << sent.front().toStdString();
}

// A sync may rename one brain's record to another's name: a workflow run from either brain's chat
// still answers, each brain step reaching the brain it means, not its namesake.
TEST_F(WorkflowBrainRedactionTest, AWorkflowRunFromTheChatAnswersWhenTwoBrainsShareAName)
{
    const BrainItemNew clients = addBrain(QStringLiteral("Clients"), BrainSmartRedactionMode::disableForBrain);
    BrainItemNew plans = addBrain(QStringLiteral("Plans"), BrainSmartRedactionMode::disableForBrain);
    ASSERT_TRUE(addNote(plans, QStringLiteral("The Lisbon office opens in spring.")));
    StoreContext& context = delegate().stores().main().viewContext();
    plans.name = QStringLiteral("Clients");
    context.update(plans);
    ASSERT_TRUE(context.save().ok());
    // The run's own brain, and one chosen by id.
    createWorkflow(QStringLiteral("Digest"),
        { test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0),
            test::workflowStep(AgentTool::ai, ActionType::process, 1) });
    createWorkflow(QStringLiteral("Chosen"),
        { test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0, searchIn(plans)),
            test::workflowStep(AgentTool::ai, ActionType::process, 1) });

    struct Case
    {
        const char* name;
        BrainItemNew chat;
        QString workflow;
        bool readsPlans;
    };
    const Case cases[] = {
        { "the renamed brain's own", plans, QStringLiteral("Digest"), true },
        { "its namesake's own", clients, QStringLiteral("Digest"), false },
        { "chosen by id from the renamed one", plans, QStringLiteral("Chosen"), true },
        { "chosen by id from the namesake", clients, QStringLiteral("Chosen"), true },
    };
    for (const Case& c : cases) {
        const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
        chat::ViewModel& session
            = askIn(c.chat, QStringLiteral("@") + c.workflow + QStringLiteral(" Lisbon office"), c.workflow);
        ASSERT_TRUE(processEventsUntil([&] { return !session.hasActiveStreaming(); })) << c.name;
        ASSERT_FALSE(session.messages().isEmpty()) << c.name;
        const chat::MessageRow& answer = session.messages().last();
        EXPECT_FALSE(answer.responseError.has_value()) << c.name << ": " << answer.responseError->toStdString();
        EXPECT_EQ(answer.responseText.toStdString(), "Write to nobody.") << c.name;
        const std::vector<test::RecordedRequest> sent
            = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        // The summary step streams; the retrieval's own classifying questions do not.
        std::vector<QByteArray> summaries;
        for (std::size_t i = before; i < sent.size(); ++i) {
            const nlohmann::json parsed = nlohmann::json::parse(sent[i].body.toStdString(), nullptr, false);
            if (parsed.is_object() && parsed.value("stream", false)) {
                summaries.push_back(sent[i].body);
            }
        }
        ASSERT_EQ(summaries.size(), 1u) << c.name;
        EXPECT_EQ(summaries.front().contains("opens in spring"), c.readsPlans) << c.name;
    }
}

} // namespace corvane::ui::workflow_brain_redaction_test
