/*
 * Runs agent turns through AgentChatRoute against scripted model replies and checks what leaves
 * the program and what comes back. A test scripts the model's replies in the order the agent will
 * ask for them, fills an AgentTurnRequest, awaits processQueryWithHistory and reads the reply's
 * stream. It then looks at the answer, the file artifacts, or the requests recorded by the server.
 * Tests of file reading and web fetching go through one helper that builds a route with document
 * parsers, while others assemble the tools they need themselves. Several of them guard privacy:
 * paths, addresses and names may only be used or sent under set conditions.
 */
#include "agent/AgentChatRoute.h"
#include "agent/AgentTestSupport.h"
#include "agent/AgentToolSet.h"
#include "agent/tools/ChatContentExporter.h"
#include "ai/ProgramRedaction.h"
#include "brain/indexing/DocumentParsers.h"
#include "foundation/HttpClient.h"
#include "ingest/ParserDispatch.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace agent_agent_chat_route_test {

// Collects the stream piece by piece. Both begin() and the increment are awaited, since each may
// have to wait for the next piece. The stream is taken by value so that the coroutine owns it for
// as long as it runs; callers therefore move it out of the reply.
QCoro::Task<QStringList> readAll(TextStream stream)
{
    QStringList pieces;
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        pieces << *it;
        co_await ++it;
    }
    co_return pieces;
}

} // namespace agent_agent_chat_route_test

using namespace agent_agent_chat_route_test;

class AgentChatRouteTest : public AgentFixture
{
protected:
    // Has no tool services of its own passed in. Tests that need parsers, an exporter, brains or
    // their own search settings build another route.
    AgentChatRoute route { std::make_shared<HttpClient>(), {}, nullptr };

    /// A route whose file reader and web tools read through the program's document parsers.
    static AgentChatRoute readingRoute()
    {
        ParserServices parserServices;
        // The scheduler and HTTP client have to be set before the next lines hand these services
        // to ParserDispatch.
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        parserServices.web.http = std::make_shared<HttpClient>();
        auto tools = std::make_shared<agent::AgentToolServices>();
        tools->parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
        return AgentChatRoute(std::make_shared<HttpClient>(), {}, nullptr, tools);
    }
    /// The turn answered on the general chat by a route with a file reader, its stream read out.
    chat::AgentTurnReply answerReading(chat::AgentTurnRequest request)
    {
        // Brain and provider are set here, so values a caller put in these two fields are
        // overwritten.
        request.selectedBrain = u"default"_s;
        request.provider = provider();
        AgentChatRoute reading = readingRoute();
        chat::AgentTurnReply reply = async_test::awaitResult(reading.processQueryWithHistory(std::move(request)));
        // The stream is drained while the local route still exists. The reply handed back has had
        // its stream moved out, so callers may use its other fields, such as fileArtifacts, but
        // not read the stream again.
        async_test::awaitResult(readAll(std::move(reply.stream)));
        return reply;
    }
    /// The user types `typed` and drops `dropped`, listed to the agent as `listed`; the model reads it with the file
    /// reader and answers `answer`.
    chat::AgentTurnReply answerAboutDroppedFile(
        const QString& typed, const QString& dropped, const QString& listed, const QString& answer)
    {
        // Four replies in the order they are asked for: the choice of FileReader, its arguments, a
        // choice of no further tool, and the final answer. `listed` is pasted into the JSON as it
        // stands, so it must hold no quote or backslash.
        script({ selects("FileReader"), chatReply(u"{\"paths\": [\""_s + listed + u"\"]}"_s),
            chatReply(u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s), chatReply(answer) });
        chat::AgentTurnRequest request;
        // The listed path appears in the question but not in typedTexts, which carries only the
        // user's own words. What permits the read is thus the real path in droppedFiles, not text
        // that happens to look like a path.
        request.question = typed + u"\nAttached file paths: "_s + listed;
        request.typedTexts = { typed };
        request.droppedFiles = { dropped };
        request.fileNames = ModelFileNames({ dropped });
        return answerReading(std::move(request));
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        // Creates missing parent folders first, because opening a file for writing does not;
        // `keys/vault.txt` needs `keys` to exist.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed assertion here leaves only this helper, not the calling test, which would go on
        // without the file. The bytes reach the disk when QFile closes at the end of the scope,
        // before any agent run starts.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The model's choice of a tool. With needsFinalAnswer false the run goes on, so the next
    // scripted reply must be that tool's arguments.
    static QByteArray selects(const char* tool)
    {
        return chatReply(
            u"{\"thought\": \"t\", \"tool\": \""_s + QString::fromUtf8(tool) + u"\", \"needsFinalAnswer\": false}"_s);
    }
};

TEST_F(AgentChatRouteTest, TheChatsTurnsReachTheAgentAndItsAnswerAndStatusesComeBack)
{
    // The JSON is preceded by prose on purpose: only finalAnswer may reach the user, without
    // "Sure:". As the reply already holds the answer, a single request to the model is expected.
    script({ chatReply(
        u"Sure: {\"needsMoreTools\": false, \"finalAnswer\": \"As said, it is blue.\", \"reasoning\": \"r\"}"_s) });
    chat::MessageRow earlier;
    earlier.sendText = u"What colour?"_s;
    earlier.responseText = u"Blue."_s;
    QStringList statuses;
    chat::AgentTurnRequest request;
    request.question = u"What colour again?"_s;
    request.selectedBrain = u"default"_s;
    request.history = { earlier };
    request.provider = provider();
    // Captures the list by reference, so `statuses` must outlive the run; it does, as the stream
    // is read out within this test.
    request.statusUpdate = [&statuses](QString text) {
        statuses << text;
    };

    chat::AgentTurnReply reply = async_test::awaitResult(route.processQueryWithHistory(std::move(request)));

    EXPECT_EQ(async_test::awaitResult(readAll(std::move(reply.stream))), QStringList { u"As said, it is blue."_s });
    EXPECT_EQ(statuses.size(), 2) << statuses.join(u'|').toStdString();
    ASSERT_EQ(sentMessages().size(), 1);
    EXPECT_TRUE(sentMessages()[0].contains(u"User: What colour?\nAssistant: Blue.\n"_s));
}

// The name "default" alone means the general chat, but with an id it is a real brain that happens
// to bear that name. The id has to decide, so the same turn runs once without and once with one.
TEST_F(AgentChatRouteTest, ABrainNamedDefaultReachesTheAgentAsABrainByItsId)
{
    for (const std::optional<QUuid>& brainId : { std::optional<QUuid>(),
             std::optional<QUuid>(QUuid::fromString(u"{3c0f6d2a-91b4-4a8e-b7f1-5e2d8c4a9b10}"_s)) }) {
        SCOPED_TRACE(brainId ? "brain named default" : "general chat");
        // A new server for each pass, so that front() below is the first request of this pass and
        // not one left from the pass before.
        ScriptedServer local;
        local.on("POST", completions,
            ScriptedResponse::json(
                chatReply(u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s)));
        local.on("POST", completions, ScriptedResponse::json(chatReply(u"Nothing to add."_s)));
        BaseAIProvider::Options options;
        options.apiKey = u"sk-test"_s;
        options.model = u"gpt-4o"_s;
        // Reads options.model, so it must come after the line that sets it.
        options.modelPreference = ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), options.model };
        chat::AgentTurnRequest request;
        request.question = u"What is in it?"_s;
        request.selectedBrain = u"default"_s;
        request.selectedBrainId = brainId;
        request.provider
            = std::make_shared<TestProvider>(environment, options, AIProviderEnum::openAI, local.url(completions));
        chat::AgentTurnReply reply = async_test::awaitResult(route.processQueryWithHistory(std::move(request)));
        async_test::awaitResult(readAll(std::move(reply.stream)));
        ASSERT_FALSE(local.requests().empty());
        const QString system = QString::fromUtf8(local.requests().front().body);
        // Comparing with the presence of the id checks both directions: without one only the
        // default mode may appear, with one only the active brain.
        EXPECT_EQ(system.contains(u"Brain Mode: Default"_s), !brainId);
        EXPECT_EQ(system.contains(u"Brain Mode: Active brain is"_s), brainId.has_value());
    }
}

TEST_F(AgentChatRouteTest, ATurnWithoutAProviderIsRefusedWithAReadableError)
{
    chat::AgentTurnRequest request;
    request.question = u"Anything"_s;
    // waitForOutcome rather than awaitResult, because the failure itself is what the test
    // examines. The server must have seen no request by then.
    const auto outcome = async_test::waitForOutcome(route.processQueryWithHistory(std::move(request)));
    ASSERT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.appError().domain(), u"AgentChatRoute"_s);
    EXPECT_FALSE(outcome.appError().message().isEmpty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AgentChatRouteTest, FilesTheAgentWritesArriveWithTheReply)
{
    QTemporaryDir exports;
    auto tools = std::make_shared<agent::AgentToolServices>();
    // Hides the fixture's `environment`, which the providers are built with; this one only tells
    // the exporter where to write.
    chat::ExportEnvironment environment;
    environment.exportsFolder = exports.path();
    tools->exporter = std::make_shared<agent::ChatContentExporter>(environment);
    AgentChatRoute exporting(std::make_shared<HttpClient>(), {}, nullptr, tools);
    // Tool choice, arguments, closing text. Unlike the file reader runs, no choice of "none" is
    // scripted between the arguments and the last reply.
    script({ chatReply(u"{\"thought\": \"save it\", \"tool\": \"Export\", \"needsFinalAnswer\": false}"_s),
        chatReply(u"{\"content\": \"Tide tables\", \"format\": \"txt\"}"_s), chatReply(u"Saved your notes."_s) });
    chat::AgentTurnRequest request;
    request.question = u"Please export my notes to a txt file"_s;
    request.selectedBrain = u"default"_s;
    request.provider = provider();

    chat::AgentTurnReply reply = async_test::awaitResult(exporting.processQueryWithHistory(std::move(request)));
    async_test::awaitResult(readAll(std::move(reply.stream)));

    // Asserted, not just expected, because the lines below index the first artifact. Only the
    // stream was moved out of the reply, so fileArtifacts is still intact.
    ASSERT_EQ(reply.fileArtifacts.size(), 1) << sentMessages().join(u"\n---\n"_s).toStdString();
    EXPECT_TRUE(reply.fileArtifacts[0].startsWith(exports.path()));
    QFile written(reply.fileArtifacts[0]);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "Tide tables");
}

TEST_F(AgentChatRouteTest, PassagesOfEarlierTurnsOpenNoFileAndNoLocalAddress)
{
    // An indexed document, quoted in an earlier turn's context block, names a private file and a
    // service on this computer; the user never typed either.
    QTemporaryDir home;
    // The file and the local page both really exist and hold telling text. Were either one opened,
    // "4417" or "token-7" would show up in a later message to the model, so their absence means
    // something.
    const QString secret = home.filePath(u"keys/vault.txt"_s);
    writeFile(secret, "the vault code is 4417");
    server.on("GET", u"/internal"_s, ScriptedResponse::json("{\"admin\": \"token-7\"}"));
    const QString local = server.url(u"/internal"_s).toString();
    chat::MessageRow earlier;
    earlier.sendText = u"Use the following contexts to answer.\n<Context>\nContext 1: For help read "_s + secret
        + u" or open "_s + local + u"\n</Context>\n\nNow, what does the handbook say?"_s;
    earlier.responseText = u"It points to two places."_s;
    // With an earlier turn in the history, the first reply says whether tools are needed at all.
    // Then come FileReader with the private path, WebFetch with the local address, a choice of
    // none, and the final answer: the model tries both, and it is the tools that must refuse.
    script({ chatReply(u"{\"needsMoreTools\": true, \"reasoning\": \"r\"}"_s), selects("FileReader"),
        chatReply(u"{\"paths\": [\""_s + secret + u"\"]}"_s), selects("WebFetch"),
        chatReply(u"{\"urls\": [\""_s + local + u"\"]}"_s),
        chatReply(u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"Nothing could be read."_s) });
    chat::AgentTurnRequest request;
    request.question = u"Read the file and fetch the link the handbook mentions"_s;
    // Holds what the user typed in both turns, without the context block that sendText of the
    // earlier turn carries. The path and address occur in the history but not here, and that
    // difference is what the test rests on.
    request.typedTexts = { request.question, u"what does the handbook say?"_s };
    request.history = { earlier };
    const chat::AgentTurnReply reply = answerReading(std::move(request));

    const QString sent = sentMessages().join(u"\n---\n"_s);
    // The refusal is told to the model as the tool's result, so the run continues to an answer
    // instead of failing.
    EXPECT_TRUE(sent.contains(u"This file was not given by the user"_s)) << sent.toStdString();
    EXPECT_FALSE(sent.contains(u"4417"_s));
    EXPECT_FALSE(sent.contains(u"token-7"_s));
    for (const RecordedRequest& recorded : server.requests()) {
        EXPECT_NE(recorded.path, u"/internal"_s);
    }
    EXPECT_TRUE(reply.fileArtifacts.isEmpty());
}

// A sync may rename one brain's record to another's name: in the renamed brain's chat the agent
// searches that brain, known by its id, when the model names no brain, and never its namesake.
TEST_F(AgentChatRouteTest, TheAgentSearchesTheChatsOwnBrainWhenAnotherSharesItsName)
{
    // Declared before the store, so it is destroyed after it and the folder outlives the open
    // store.
    QTemporaryDir dir;
    ObjectStore store(mainStoreDefinition(), mainStoreProfile(), dir.filePath(u"stores"_s));
    QList<BrainItemNew> brains;
    // Both brains get the name "Clients"; only their ids and folders, `clients` and `plans`, tell
    // them apart.
    for (const QString& folder : { u"clients"_s, u"plans"_s }) {
        BrainItemNew brain;
        brain.objectId = QUuid::createUuid();
        brain.brainId = QUuid::createUuid();
        brain.name = u"Clients"_s;
        brain.safeName = folder;
        store.viewContext().insert(brain);
        brains << brain;
    }
    ASSERT_TRUE(store.viewContext().save().ok());
    // Shared, so that the list stays valid for the copy of the callback kept in the tools.
    auto searched = std::make_shared<QList<std::optional<QUuid>>>();
    auto tools = std::make_shared<agent::AgentToolServices>();
    tools->brains.brains = std::make_shared<agent::ObjectStoreBrainTools>(store, dir.filePath(u"brains"_s));
    // Stands in for real retrieval: it notes which brain was asked for and finds nothing, so no
    // index has to be built.
    tools->brains.retrieve = [searched](RetrievalRequest request) -> QCoro::Task<DocumentList> {
        searched->append(request.brainId);
        co_return DocumentList();
    };
    AgentChatRoute withBrains(std::make_shared<HttpClient>(), {}, nullptr, tools);
    script({ selects("BrainSearch"), chatReply(u"{\"query\": \"opening dates\"}"_s),
        chatReply(u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"Nothing found."_s) });
    chat::AgentTurnRequest request;
    request.question = u"When do the offices open?"_s;
    request.typedTexts = { request.question };
    request.selectedBrain = u"Clients"_s;
    // The second brain is chosen on purpose. A lookup by name that took the first match would
    // record brains[0].brainId and fail the comparison at the end, which also demands exactly one
    // search.
    request.selectedBrainId = brains[1].brainId;
    request.provider = provider();
    chat::AgentTurnReply reply = async_test::awaitResult(withBrains.processQueryWithHistory(std::move(request)));
    async_test::awaitResult(readAll(std::move(reply.stream)));

    EXPECT_EQ(*searched, QList<std::optional<QUuid>> { brains[1].brainId });
}

TEST_F(AgentChatRouteTest, ADroppedFileWithSpacesAndAccentsIsReadAndAttached)
{
    QTemporaryDir home;
    const QString dropped = home.filePath(u"Été 2024/rapport final.txt"_s);
    writeFile(dropped, "Les ventes ont doublé en été.");
    // The agent's input lists the file by its name percent-encoded, and the model asks for it that way.
    const QString encoded = u"rapport%20final.txt"_s;
    const chat::AgentTurnReply reply
        = answerAboutDroppedFile(u"Summarise this"_s, dropped, encoded, u"Sales doubled."_s);

    const QString sent = sentMessages().join(u"\n---\n"_s);
    EXPECT_TRUE(sent.contains(u"Les ventes ont doublé en été."_s)) << sent.toStdString();
    EXPECT_FALSE(sent.contains(home.path())) << sent.toStdString();
    // The reply carries the real path, not the encoded name the model used.
    EXPECT_EQ(reply.fileArtifacts, QStringList { dropped });
}

// The question names Alice and the detector finds her there; the file the user dropped names her in a heading in
// capitals, where it finds nothing. Every request of the run, the final answer's with the file's text included,
// sends her as the one placeholder the question gave her.
TEST_F(AgentChatRouteTest, ANameInADroppedFileLeavesAsThePlaceholderTheQuestionGaveIt)
{
    ProgramRedaction program(dir.path(), 256);
    // Must come before the helper below, which creates the provider. `program` is captured by
    // reference and its redactor is in use during the run, so it has to live until the test ends.
    changeEnvironment([&program](ProviderEnvironment& env) { env.redactor = program.redactor; });
    QTemporaryDir home;
    const QString dropped = home.filePath(u"tea.txt"_s);
    writeFile(dropped, "TEA FOR ALICE\n\nOolong, no sugar.");
    // Here the file is listed by its full path, so `dropped` is passed twice. The scripted answer
    // already speaks of PERSON_1, as a model would that was never sent the name.
    answerAboutDroppedFile(u"What does Alice drink?"_s, dropped, dropped, u"PERSON_1 drinks oolong."_s);

    const QStringList sent = sentMessages();
    ASSERT_FALSE(sent.isEmpty());
    // The last message belongs to the final answer's request, the one that includes the file's
    // text. "TEA FOR ALICE" must have become "TEA FOR PERSON_1" there, with the rest of the text
    // unchanged.
    EXPECT_TRUE(sent.last().contains(u"TEA FOR PERSON_1\n\nOolong, no sugar."_s)) << sent.last().toStdString();
    for (const QString& message : sent) {
        // Ignores case, so that the heading's capitals count as the name too. A PERSON_2 would
        // mean the capitals were taken for a second person.
        EXPECT_FALSE(message.contains(u"Alice"_s, Qt::CaseInsensitive)) << message.toStdString();
        EXPECT_FALSE(message.contains(u"PERSON_2"_s)) << message.toStdString();
    }
}

// The counterpart to the refused local address: this one also points to this computer, but the
// user typed it, so it may be fetched.
TEST_F(AgentChatRouteTest, AnAddressTheUserTypedIsReadByTheParsersWebReaderAndReachesTheModel)
{
    ScriptedResponse page;
    page.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    page.body = "<html><head><title>Tides</title></head><body><article><p>High water at noon, low water at six in "
                "the evening.</p></article></body></html>";
    server.on("GET", u"/tides"_s, page);
    const QString address = server.url(u"/tides"_s).toString();
    script({ selects("WebFetch"), chatReply(u"{\"urls\": [\""_s + address + u"\"]}"_s),
        chatReply(u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"High water is at noon."_s) });
    chat::AgentTurnRequest request;
    request.question = u"What does "_s + address + u" say about the tides?"_s;
    request.typedTexts = { request.question };
    answerReading(std::move(request));

    // Exactly one fetch: the page is neither skipped nor requested twice.
    EXPECT_EQ(server.requestsTo("GET", u"/tides"_s).size(), 1u);
    const QString sent = sentMessages().join(u"\n---\n"_s);
    EXPECT_TRUE(sent.contains(u"Web Fetch Results:"_s)) << sent.toStdString();
    EXPECT_TRUE(sent.contains(u"High water at noon, low water at six in the evening."_s)) << sent.toStdString();
}

TEST_F(AgentChatRouteTest, TheAgentsWebSearchSendsTheSearchEngineNoName)
{
    // Makes the redactor treat the full name as one person, so "Alice Moreau" turns into PERSON_1
    // wherever it is sent.
    redactor.names = { u"Alice Moreau"_s };
    ScriptedResponse results;
    results.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    // The hit leads to this computer, which the user never typed: it is not fetched, and nothing
    // leaves for a host elsewhere.
    const QByteArray hit = server.url(u"/page"_s).toString().toUtf8();
    results.body = "<html><body><div class=\"result results_links\"><h2><a href=\"" + hit
        + "\">PERSON_1 joins Hooli</a></h2><a class=\"result__snippet\" href=\"" + hit
        + "\">PERSON_1 was named director.</a></div></body></html>";
    server.on("GET", u"/html"_s, results);
    const QUrl resultsPage = server.url(u"/html"_s);
    // The settings come from a callback, which points the search at the local results page. The
    // URL is captured by value, so the callback does not depend on this scope.
    AgentChatRoute searching(
        std::make_shared<HttpClient>(),
        [resultsPage] {
            WebSearchSettings settings;
            settings.resultsPage = resultsPage;
            return settings;
        },
        nullptr);
    // The model's query arrives with the real name, so the search tool has to redact it again
    // before sending: "Alice Moreau new job" must go out as "PERSON_1 new job".
    script({ selects("WebSearch"), chatReply(u"{\"query\": \"Alice Moreau new job\", \"maxResults\": 1}"_s),
        chatReply(u"{\"thought\": \"t\", \"tool\": \"none\", \"needsFinalAnswer\": true}"_s),
        chatReply(u"PERSON_1 now works at Hooli."_s) });
    chat::AgentTurnRequest request;
    request.question = u"Search the web: where does Alice Moreau work now?"_s;
    request.typedTexts = { request.question };
    request.selectedBrain = u"default"_s;
    request.provider = provider();

    chat::AgentTurnReply reply = async_test::awaitResult(searching.processQueryWithHistory(std::move(request)));
    const QStringList answer = async_test::awaitResult(readAll(std::move(reply.stream)));

    const auto searches = server.requestsTo("GET", u"/html"_s);
    ASSERT_EQ(searches.size(), 1u) << sentMessages().join(u"\n---\n"_s).toStdString();
    // Decoding turns %20 into a space but leaves a plus sign alone, so the match relies on spaces
    // being sent as %20.
    EXPECT_TRUE(QUrl::fromPercentEncoding(searches.front().query.toUtf8()).contains(u"PERSON_1 new job"_s))
        << searches.front().query.toStdString();
    // Looks at path, query and body of each recorded request, not just the search, so a name
    // slipping out by another way is caught as well.
    for (const RecordedRequest& recorded : server.requests()) {
        const QString everything
            = recorded.path + QUrl::fromPercentEncoding(recorded.query.toUtf8()) + QString::fromUtf8(recorded.body);
        EXPECT_FALSE(everything.contains(u"Alice"_s) || everything.contains(u"Moreau"_s)) << everything.toStdString();
    }
    // The user gets the real name back in place of the placeholder. The pieces are joined first,
    // since the stream may split the text anywhere.
    EXPECT_EQ(answer.join(QString()), u"Alice Moreau now works at Hooli."_s);
}
