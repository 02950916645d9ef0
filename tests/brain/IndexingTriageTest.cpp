#include "BrainFileTestSupport.h"
#include "IndexingTestSupport.h"

#include "brain/indexing/IndexingRun.h"
#include "foundation/CallbackAwaitable.h"
#include "index/document/DocumentManager.h"
#include "index/embeddings/EmbeddingRateLimiter.h"
#include "platform/InMemorySecretStore.h"
#include "store/IntegrationTokens.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace corvane::indexing_triage_test {

using async_test::awaitResult;
using brainfiletest::leaf;
using namespace indexing;

/// A parser of another part of the program (web pages, connected sources): a text per input,
/// answered after `delay`; the token it was made with is kept.
class ScriptedParser : public BaseParser
{
public:
    // With the default delay of zero parseData answers without suspending; a longer one lets a
    // batch pass its deadline while it is parsing.
    explicit ScriptedParser(std::chrono::milliseconds delay = std::chrono::milliseconds(0))
        : m_delay(delay)
    { }
    QString typeName() const override { return QStringLiteral("WebParser"); }
    // Every path gets a text that names it, so a request seen at the embeddings server can be
    // traced back to its source.
    QCoro::Task<ParsedTexts> parseData(QStringList paths, std::optional<QString>) override
    {
        // Counted before the wait, so calls tells that a parse has begun, not that it has
        // finished.
        ++calls;
        if (m_delay.count() > 0) {
            // The timer fires through the event loop of the thread the parser runs on, so that
            // loop has to keep turning for the parse to go on.
            auto waiting = awaitCallback<void>(
                [delay = m_delay](Completion<void> done) { QTimer::singleShot(delay, [done] { done(); }); });
            co_await std::move(waiting);
        }
        ParsedTexts texts;
        for (const QString& path : paths) {
            texts.insert(path, ParseOutcome::fromText(QStringLiteral("Page text of ") + path));
        }
        co_return texts;
    }
    int calls = 0;

private:
    std::chrono::milliseconds m_delay;
};

/// Records what the examination asked the sources, and answers as scripted.
class RecordingChecks : public SourceChangeChecks
{
public:
    // Notes the calling thread along with the token and page, since sources must be asked on the
    // window's thread even when the run steps on another.
    QCoro::Task<std::optional<bool>> notionPageChanged(SecretString token, QString pageId, QDateTime) override
    {
        askedOn.append(QThread::currentThread());
        tokens.append(token.reveal());
        pages.append(pageId);
        co_return notionAnswer;
    }
    QList<QThread*> askedOn;
    QStringList tokens;
    QStringList pages;
    // True says that the page has changed, which makes the examination queue an indexed page
    // again.
    std::optional<bool> notionAnswer = true;
};

// Wires a hub, parsers, source checks and credentials as a run needs them, with no web or
// integration parser plugged in. Tests adjust services and deadline first and then call makeRun.
class IndexingTriageTest : public ::testing::Test
{
protected:
    IndexingTriageTest()
    {
        // Also puts the embeddings route on the server, so a test that needs other answers sets
        // its own route afterwards.
        sessions = indexingtest::scriptedSessions(dir.path(), server, http, model);
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        // The hub works on the same sessions object the tests hold, which lets them ask it for
        // chunk counts and progress.
        services.hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        services.parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
        services.checks = checks;
        // Keeps a pointer to secrets, which is declared before services and so outlives it.
        services.credentials = std::make_shared<IntegrationCredentials>(&secrets);
    }

    // Takes the brain's lock and keeps the lease in the fixture as well as in the run. The lock is
    // therefore held until both have let go, and a second call needs lease.reset() first.
    IndexingRun makeRun(IndexingType type = IndexingType::Manual)
    {
        Result<IndexingLease> taken
            = services.hub->acquireLock(QStringLiteral("b1"), QStringLiteral("Brain"), model.model, model.provider);
        EXPECT_TRUE(taken.ok());
        lease = std::make_shared<IndexingLease>(std::move(*taken));
        IndexingRequest request { QStringLiteral("b1"), QStringLiteral("Brain"), model, type };
        // The deadline is copied at this moment; changing the fixture's value later has no effect
        // on a run already made.
        request.batchDeadline = deadline;
        return IndexingRun(services, lease, graph, request);
    }

    // Writes a real file, because the examination looks at the disk and not just at the row.
    QString file(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        indexingtest::writeFile(path, text);
        return path;
    }

    // The raw stored number, which is why the expectations wrap their enum values in rawValue.
    qint16 status(const QUuid& key) const { return graph->row(key).isLoaded; }

    /// An indexed page of a connected Notion account whose token is stored ("secret-notion-token").
    QUuid connectedNotionPage()
    {
        const QUuid integration = QUuid::createUuid();
        graph->setIntegrationType(integration, QStringLiteral("notion"));
        // The account name is built from the integration's id without braces; the credentials find
        // the token again by that same spelling.
        EXPECT_TRUE(awaitResult(
            secrets.set(integrationTokenService, integrationTokenAccount(integration.toString(QUuid::WithoutBraces)),
                SecretString(QStringLiteral("secret-notion-token")))));
        BrainFiles row;
        row.id = QUuid::createUuid();
        // The page id is the last part of this path: the source is later asked about "abc123".
        row.path = QStringLiteral("notion-page-abc123");
        row.type = brainfile::typeIntegrations;
        row.isFile = true;
        // A row already indexed, so whether it is read again hangs on the source's answer.
        row.isLoaded = rawValue(FileLoadedType::Indexed);
        row.updateTime = QDateTime::currentDateTimeUtc();
        row.externalIntegration = integration;
        return graph->add(row);
    }

    // Holds the test's source files and the brains' folders side by side, which the case that
    // lists this directory relies on.
    QTemporaryDir dir;
    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    std::shared_ptr<IndexingSessions> sessions;
    std::shared_ptr<RecordingChecks> checks = std::make_shared<RecordingChecks>();
    InMemorySecretStore secrets;
    IndexingRunServices services;
    std::shared_ptr<BrainFileGraph> graph = std::make_shared<BrainFileGraph>();
    std::shared_ptr<IndexingLease> lease;
    // Long enough that an ordinary batch does not reach it; the deadline cases set a shorter one.
    std::chrono::milliseconds deadline { std::chrono::seconds(60) };
};

TEST_F(IndexingTriageTest, FilesThatNeedNoParsingAreSettledAtOnce)
{
    // Four rows that are settled without a parser: two of a kind that cannot be read, one already
    // indexed and one without a transcript.
    const QUuid unsupported = leaf(*graph, file(QStringLiteral("model.bin"), "data"));
    const QUuid noExtension = leaf(*graph, file(QStringLiteral("README"), "data"));
    const QUuid done = leaf(*graph, file(QStringLiteral("done.txt"), "kept"), rawValue(FileLoadedType::Indexed));
    const QUuid noTranscript = leaf(*graph, QStringLiteral("https://video.example/watch?v=1"),
        rawValue(FileLoadedType::NoTranscription), brainfile::typeWebURL);
    IndexingRun run = makeRun();
    const QList<QUuid> batch { unsupported, noExtension, done, noTranscript };
    // The whole batch is handed back, so settled files count as dealt with even though none of
    // them was indexed here.
    EXPECT_EQ(awaitResult(run.preIndex(batch)), batch);
    EXPECT_EQ(status(unsupported), rawValue(FileLoadedType::UnSupported));
    EXPECT_EQ(graph->row(unsupported).error,
        QStringLiteral("File Extension .bin is not supported by Corvane. Please convert it to a supported format."));
    // A name without a dot has an empty extension, which leaves the lone dot in the message.
    EXPECT_EQ(graph->row(noExtension).error,
        QStringLiteral("File Extension . is not supported by Corvane. Please convert it to a supported format."));
    EXPECT_EQ(status(done), rawValue(FileLoadedType::Indexed));
    EXPECT_EQ(status(noTranscript), rawValue(FileLoadedType::NoTranscription));
    for (const QUuid& key : batch) {
        // Progress reaches 1.0 for the refused rows too; otherwise a finished batch would still
        // look busy.
        EXPECT_EQ(graph->row(key).progressStatus, 1.0);
    }
    // done.txt has content on disk, so an empty list also shows that an indexed file was not
    // embedded a second time.
    EXPECT_TRUE(indexingtest::embeddedTexts(server).isEmpty());
}

TEST_F(IndexingTriageTest, AudioIsNeverMarkedIndexedWithoutATranscript)
{
    struct Case
    {
        const char* name;
        IndexingType type;
        QString model;
        FileLoadedType expected;
    };
    // Without a speech model the row asks for the download in either kind of run. With one, the
    // automatic run leaves the file at NotIndexed, so that it is not taken for done.
    const Case cases[] = {
        { "automatic run without a speech model", IndexingType::AutoSync, QString(),
            FileLoadedType::DownloadWhisperModel },
        { "automatic run with a speech model", IndexingType::AutoSync, QStringLiteral("base"),
            FileLoadedType::NotIndexed },
        { "manual run without a speech model", IndexingType::Manual, QString(), FileLoadedType::DownloadWhisperModel },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid audio = leaf(*graph, file(QStringLiteral("talk.mp3"), "ID3"));
        // Set before the run is made, and holding its own copy of the model name.
        services.speechModel = [m = c.model] {
            return m;
        };
        IndexingRun run = makeRun(c.type);
        awaitResult(run.preIndex({ audio }));
        EXPECT_EQ(status(audio), rawValue(c.expected));
        EXPECT_EQ(graph->row(audio).progressStatus, 1.0);
        // Lets go of the fixture's share of the lease; the run's share goes at the end of the
        // round, and then the next case can take the brain.
        lease.reset();
    }
}

TEST_F(IndexingTriageTest, WebAddressesGoThroughTheWebParserThatIsPluggedIn)
{
    auto web = std::make_shared<ScriptedParser>();
    // The factory hands out one shared object, so its counter adds up the calls of the whole
    // batch.
    services.parsers->setWebParserFactory([web] { return web; });
    const QUuid page = leaf(
        *graph, QStringLiteral("https://example.com/a"), rawValue(FileLoadedType::NotIndexed), brainfile::typeWebURL);
    const QUuid other = leaf(
        *graph, QStringLiteral("http://example.com/b"), rawValue(FileLoadedType::NotIndexed), brainfile::typeWebURL);
    IndexingRun run = makeRun();
    awaitResult(run.preIndex({ page, other }));
    // Two addresses in one batch give two calls, not one call with two paths.
    EXPECT_EQ(web->calls, 2) << "one link at a time";
    EXPECT_EQ(status(page), rawValue(FileLoadedType::Indexed));
    EXPECT_EQ(status(other), rawValue(FileLoadedType::Indexed));
    // The text found at the server shows that the parser's words, not the address alone, went on
    // to be embedded.
    EXPECT_TRUE(indexingtest::embeddedTexts(server).contains(QStringLiteral("Page text of https://example.com/a")));
}

TEST_F(IndexingTriageTest, WithoutAWebParserAddressesFailAndTheRunStillCompletes)
{
    const QUuid page = leaf(
        *graph, QStringLiteral("https://example.com/a"), rawValue(FileLoadedType::Indexed), brainfile::typeWebURL);
    // Marks the page the way the examination marks a source that has to be read again.
    graph->edit(page).isLoaded = rawValue(FileLoadedType::UpdatedIndex);
    IndexingRun run = makeRun();
    awaitResult(run.preIndex({ page }));
    // A failed reading takes the row back to NotIndexed; left at UpdatedIndex or Indexed it would
    // claim more than the run achieved.
    EXPECT_EQ(status(page), rawValue(FileLoadedType::NotIndexed));
    EXPECT_EQ(graph->row(page).progressStatus, 1.0);
}

TEST_F(IndexingTriageTest, AfterTheDeadlineLateResultsAreDroppedAndNothingIsWritten)
{
    // 400 ms of parsing against a deadline of 50 ms: the batch gives up while the parse is still
    // waiting on its timer.
    auto slow = std::make_shared<ScriptedParser>(std::chrono::milliseconds(400));
    services.parsers->setWebParserFactory([slow] { return slow; });
    deadline = std::chrono::milliseconds(50);
    const QUuid page = leaf(*graph, QStringLiteral("https://example.com/slow"), rawValue(FileLoadedType::NotIndexed),
        brainfile::typeWebURL);
    IndexingRun run = makeRun();
    // Returns at the deadline and does not wait for the parser, which still holds its unfinished
    // call.
    awaitResult(run.preIndex({ page }));
    EXPECT_EQ(status(page), rawValue(FileLoadedType::NotIndexed));
    EXPECT_EQ(graph->row(page).error, QStringLiteral("Indexing this file took too long; it was not indexed."));
    EXPECT_EQ(graph->row(page).progressStatus, 1.0);

    // Let the parse finish after the run has given up on it.
    async_test::processEventsUntil([&] { return slow->calls == 1; });
    QEventLoop settle;
    // 700 ms is longer than the parser's whole delay of 400, so its answer has arrived by the time
    // the checks below run.
    QTimer::singleShot(700, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_EQ(status(page), rawValue(FileLoadedType::NotIndexed)) << "the late result wrote nothing";
    // No update time either, since a date here would make the page look indexed to a later
    // examination.
    EXPECT_FALSE(graph->row(page).updateTime.has_value());
    EXPECT_TRUE(indexingtest::embeddedTexts(server).isEmpty()) << "the late text was not indexed";
    EXPECT_EQ(sessions->sessionChunkCount(QStringLiteral("brain"), model), 0);
}

TEST_F(IndexingTriageTest, ABatchThatTimedOutWhileEmbeddingCommitsNoChunks)
{
    // The embeddings service answers only once the test lets it, well after the batch's deadline.
    // Shared with the server's threads: a request that comes in late, once the test has ended, is
    // answered at once rather than waiting on a flag gone with the test.
    // Only the request for the page of the batch under way is held; a late one of a batch given up
    // is answered at once, so that batch ends and lets the brain go.
    auto answer = std::make_shared<std::atomic<bool>>(false);
    // Names the attempt under way by its limit. The server's handler reads it on another thread,
    // hence the atomic.
    auto holding = std::make_shared<std::atomic<qint64>>(0);
    // Opens the gate however the test ends. After a failed assertion the handler would otherwise
    // keep looping on a flag that nobody sets.
    auto release = qScopeGuard([answer] { *answer = true; });
    server.respond("POST", QStringLiteral("/v1/embeddings"), [answer, holding](const test::RecordedRequest& request) {
        // The lookahead keeps a short number from matching the start of a longer one, as late-50
        // would in late-500.
        const QRegularExpression current(QStringLiteral("late-%1(?![0-9])").arg(holding->load()));
        const bool held = current.match(QString::fromUtf8(request.body)).hasMatch();
        while (held && !answer->load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString());
        nlohmann::json data = nlohmann::json::array();
        // One vector per text and of the same width as the usual answer, so that once released the
        // reply is a complete one and just comes too late.
        for (size_t i = 0; i < body.at("input").size(); ++i) {
            data.push_back({ { "object", "embedding" }, { "index", i }, { "embedding", std::vector<double>(8, 0.5) } });
        }
        return test::ScriptedResponse::json(QByteArray::fromStdString(nlohmann::json { { "object", "list" },
            { "data", data }, { "model", "scripted" },
            { "usage",
                { { "prompt_tokens", 1 }, { "total_tokens", 1 } } } }.dump()));
    });
    services.parsers->setWebParserFactory([] { return std::make_shared<ScriptedParser>(); });
    // The deadline must pass while the batch waits for its embeddings, not while its page is still
    // read: on a busy machine reading can take longer than a short deadline, and such a batch says
    // nothing of embedding. The deadline doubles until a batch reaches its embeddings in time.
    QUuid page;
    // Tries 50, 100, 200 and so on up to 6400 ms, eight attempts at most; the next doubling,
    // 12800, fails the assertion.
    for (std::chrono::milliseconds limit(50);; limit *= 2) {
        ASSERT_LE(limit, std::chrono::milliseconds(6400)) << "no batch reached its embeddings before its deadline";
        deadline = limit;
        *holding = limit.count();
        // A new address for each attempt makes its request recognisable and keeps it apart from
        // rows earlier attempts have already marked.
        page = leaf(*graph, QStringLiteral("https://example.com/late-%1").arg(limit.count()),
            rawValue(FileLoadedType::NotIndexed), brainfile::typeWebURL);
        // The brain's lock of a batch given up is let go before the next one takes it.
        lease.reset();
        // A batch that was given up may still hold its share of the lease until its late reply
        // comes in, so the loop waits for the hub to be free.
        ASSERT_TRUE(async_test::processEventsUntil([&] { return !services.hub->isAcquired(); }));
        IndexingRun run = makeRun();
        awaitResult(run.preIndex({ page }));
        // The page's text names its address: this batch's own request, not a late one of a batch
        // before it.
        const QRegularExpression address(QStringLiteral("late-%1(?![0-9])").arg(limit.count()));
        const std::vector<test::RecordedRequest> embeddings
            = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
        // A recorded request naming this page proves that the batch got as far as embedding.
        // Without one the deadline struck earlier, and the attempt says nothing about the case.
        if (std::any_of(embeddings.begin(), embeddings.end(), [&address](const test::RecordedRequest& request) {
                return address.match(QString::fromUtf8(request.body)).hasMatch();
            })) {
            break;
        }
    }
    EXPECT_EQ(graph->row(page).error, QStringLiteral("Indexing this file took too long; it was not indexed."));

    *answer = true;
    // The held reply has to be worked through first. Counting straight away would find no chunks
    // simply because they had not come in yet.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !sessions->isProcessing(); }));
    EXPECT_EQ(sessions->sessionChunkCount(QStringLiteral("brain"), model), 0)
        << "a file its record calls not indexed has no chunks either";
    EXPECT_EQ(status(page), rawValue(FileLoadedType::NotIndexed));
}

TEST_F(IndexingTriageTest, TheExaminationAndTheParsingReadAConnectedSourcesTokenFromOnePlace)
{
    // Filled through a reference by the factory below, which notes a token each time a parser is
    // made.
    QStringList parserTokens;
    services.parsers->setIntegrationParserFactory(
        [&parserTokens](
            IntegrationType, SecretString token, std::optional<QString>, ActiveBrain) -> std::shared_ptr<BaseParser> {
            parserTokens.append(token.reveal());
            return std::make_shared<ScriptedParser>();
        });
    const QUuid item = connectedNotionPage();

    IndexingRun run = makeRun();
    // True means queued: the source said that the page changed, so the row moves from Indexed to
    // UpdatedIndex.
    EXPECT_TRUE(awaitResult(run.processIndividualFile(item)));
    EXPECT_EQ(checks->tokens, QStringList { QStringLiteral("secret-notion-token") });
    EXPECT_EQ(checks->pages, QStringList { QStringLiteral("abc123") });
    EXPECT_EQ(status(item), rawValue(FileLoadedType::UpdatedIndex));
    // The parser is made in this second step, so its token is fetched apart from the examination's
    // and has to come out the same.
    awaitResult(run.preIndex({ item }));
    EXPECT_EQ(parserTokens, QStringList { QStringLiteral("secret-notion-token") });
    EXPECT_EQ(status(item), rawValue(FileLoadedType::Indexed));
}

TEST_F(IndexingTriageTest, ARunUnderALeaseStepsOnTheHubsThreadAndAsksItsSourcesOnTheWindowsThread)
{
    QList<QThread*> parsersMadeOn;
    services.parsers->setIntegrationParserFactory(
        [&parsersMadeOn](
            IntegrationType, SecretString, std::optional<QString>, ActiveBrain) -> std::shared_ptr<BaseParser> {
            parsersMadeOn.append(QThread::currentThread());
            return std::make_shared<ScriptedParser>();
        });
    // The callback runs on the hub's thread and not on this one, so the map it fills is guarded.
    std::mutex reported;
    QHash<QString, QList<QThread*>> reportedOn;
    services.fileProgress = [&reported, &reportedOn](
                                const QString& path, const std::optional<QString>&, FileIndexingStage, const QString&) {
        std::lock_guard lock(reported);
        // Keyed by the last part of the path: a local file is reported with its folders, while the
        // Notion path has no slash and stays whole.
        reportedOn[path.section(u'/', -1)].append(QThread::currentThread());
    };
    const QUuid item = connectedNotionPage();
    const QUuid notes = leaf(*graph, file(QStringLiteral("notes.txt"), "Notes about the harvest."));
    Result<IndexingLease> taken
        = services.hub->acquireLock(QStringLiteral("b1"), QStringLiteral("Brain"), model.model, model.provider);
    ASSERT_TRUE(taken.ok());
    // The lease is handed over entirely and the test keeps no share, so the run's end alone can
    // release the brain.
    auto held = std::make_shared<IndexingLease>(std::move(*taken));
    IndexingRequest request { QStringLiteral("b1"), QStringLiteral("Brain"), model };

    // This thread has to keep handling events while it waits, because the run sends its questions
    // to the sources here.
    Result<IndexingReport> report
        = awaitResult(indexBrainUnderLease(services, request, graph, { item, notes }, std::move(held)));

    ASSERT_TRUE(report.ok()) << report.error().describe().toStdString();
    EXPECT_EQ(report->indexed, 2);
    EXPECT_EQ(status(item), rawValue(FileLoadedType::Indexed));
    EXPECT_EQ(status(notes), rawValue(FileLoadedType::Indexed));
    EXPECT_FALSE(indexingtest::embeddedTexts(server).isEmpty());
    // The report comes after the lock is gone, so a caller may start the next run straight away.
    EXPECT_FALSE(services.hub->isAcquired());
    QThread* window = QCoreApplication::instance()->thread();
    // The source and its parser belong to the window's thread: they are asked there, with the token.
    EXPECT_EQ(checks->askedOn, QList<QThread*> { window });
    EXPECT_EQ(checks->tokens, QStringList { QStringLiteral("secret-notion-token") });
    EXPECT_EQ(parsersMadeOn, QList<QThread*> { window });
    // Every step that reports (the collection, the batches, their index calls) ran on the hub's.
    QObject* runThread = services.hub->runThread();
    // Stops the test before the pointer is used below. It is an object living on the hub's thread,
    // and its thread() is what gets compared.
    ASSERT_NE(runThread, nullptr);
    for (const QString& name : { QStringLiteral("notion-page-abc123"), QStringLiteral("notes.txt") }) {
        SCOPED_TRACE(name.toStdString());
        const QList<QThread*> threads = reportedOn.value(name);
        // Checked by count as well as by thread, since an empty list would pass the loop below
        // without testing anything.
        EXPECT_EQ(threads.size(), 3) << "queued, begun and done";
        for (QThread* thread : threads) {
            EXPECT_EQ(thread, runThread->thread());
        }
    }
}

// Takes the run and the flag by value, so both live in the coroutine's own frame. The flag is set
// when the run completes, whatever its result, and stays false while the run is stopped.
QCoro::Task<void> noteTheEnd(QCoro::Task<Result<IndexingReport>> run, std::shared_ptr<bool> ended)
{
    co_await std::move(run);
    *ended = true;
}

// The program's end ends the hub's thread while a run waits there. The run stops where it waits,
// and the brain keeps its files as last saved. Its waiting frames are let go with the process, so
// the case runs in a process of its own, which ends without the leak check.
TEST_F(IndexingTriageTest, EndingTheRunsThreadMidRunStopsTheRunWhereItWaitsAndWritesNoBrainFile)
{
    // In this style the child process starts the test program again and runs this test from the
    // beginning. A plain fork would copy a process whose server and hub threads are missing in the
    // child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child process, where a failed expectation would not reach the parent's report;
    // the findings are gathered in booleans and returned as the exit code.
    const auto endMidRun = [this] {
        // The service answers only once the thread has ended.
        server.respond("POST", QStringLiteral("/v1/embeddings"), [](const test::RecordedRequest& request) {
            test::ScriptedResponse answer = indexingtest::embeddingsAnswer(request);
            // The delay leaves time to end the hub's thread between the request's arrival and its
            // reply.
            answer.delay = std::chrono::milliseconds(300);
            return answer;
        });
        const QUuid notes = leaf(*graph, file(QStringLiteral("notes.txt"), "Notes about the harvest."));
        Result<IndexingLease> taken
            = services.hub->acquireLock(QStringLiteral("b1"), QStringLiteral("Brain"), model.model, model.provider);
        auto held = std::make_shared<IndexingLease>(std::move(*taken));
        IndexingRequest request { QStringLiteral("b1"), QStringLiteral("Brain"), model };
        auto ended = std::make_shared<bool>(false);
        auto watching = noteTheEnd(indexBrainUnderLease(services, request, graph, { notes }, std::move(held)), ended);
        Q_UNUSED(watching);
        // Once the request is at the server the run is waiting for its reply, which is the point
        // where the thread has to end.
        const bool asked = async_test::processEventsUntil(
            [&] { return server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size() == 1; });
        services.hub->endRunThread();
        // Past the service's delay: had its reply still reached the run, the run would have gone on
        // to index the file and save the brain by now.
        QElapsedTimer waited;
        waited.start();
        // 600 ms is twice the server's delay. Handling events all the while gives a reply every
        // chance to wake the run, so the silence means something.
        while (waited.elapsed() < 600) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        // A stopped run has not ended, so its frames still hold the lease and the hub still counts
        // as acquired. The file's row must not say that it was indexed.
        const bool stopped = !*ended && services.hub->isAcquired() && !services.hub->runThread()
            && status(notes) != rawValue(FileLoadedType::Indexed);
        // Only the lock the run holds on the brain, none of the brain's files.
        const QString brainFolder = sessions->brainFolder(QStringLiteral("brain"));
        // Compares complete listings, not single names, so that any unexpected file in either
        // folder makes the case fail.
        const bool nothingWritten = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                == QStringList { QFileInfo(brainFolder).fileName(), QStringLiteral("notes.txt") }
            && QDir(brainFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                == QStringList { BrainFolderLock::fileName };
        // Leaves at once without running destructors, which would otherwise meet frames whose
        // thread is gone. Exit code 0 needs all three findings to hold.
        std::_Exit(asked && stopped && nothingWritten ? 0 : 1);
    };
    EXPECT_EXIT(endMidRun(), ::testing::ExitedWithCode(0), "");
}

TEST_F(IndexingTriageTest, EachFileIsJudgedByTheTestForItsKindOfSource)
{
    const QString kept = file(QStringLiteral("kept.txt"), "unchanged text");
    const QString edited = file(QStringLiteral("edited.txt"), "new text");
    struct Case
    {
        const char* name;
        QString path;
        FileLoadedType before;
        QString type;
        std::optional<QDateTime> updateTime;
        FileLoadedType after;
        // What processIndividualFile returns: whether the row goes on to be worked on. It is
        // separate from the status, as the row that failed before is queued with its status
        // unchanged.
        bool queued;
    };
    // An update time an hour ahead lies after the file's last change and makes it look untouched;
    // one an hour back makes the file just written look changed.
    const QDateTime future = QDateTime::currentDateTimeUtc().addSecs(3600);
    const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // A file gone from disk is queued too, with a status of its own. An unreadable kind and a
    // video without transcript are settled on the spot, since working on them would bring nothing.
    const Case cases[] = {
        { "indexed and untouched since", kept, FileLoadedType::Indexed, brainfile::typeFile, future,
            FileLoadedType::Indexed, false },
        { "indexed, then changed", edited, FileLoadedType::Indexed, brainfile::typeFile, past,
            FileLoadedType::UpdatedIndex, true },
        { "failed before", kept, FileLoadedType::BackEndIssue, brainfile::typeFile, future,
            FileLoadedType::BackEndIssue, true },
        { "gone from disk", dir.filePath(QStringLiteral("gone.txt")), FileLoadedType::Indexed, brainfile::typeFile,
            future, FileLoadedType::YetToDeleteInAutoSync, true },
        { "a kind the program does not read", file(QStringLiteral("x.bin"), "b"), FileLoadedType::NotIndexed,
            brainfile::typeFile, std::nullopt, FileLoadedType::UnSupported, false },
        { "a video without transcript", QStringLiteral("https://video.example/watch?v=2"),
            FileLoadedType::NoTranscription, brainfile::typeYouTube, std::nullopt, FileLoadedType::NoTranscription,
            false },
        { "a page never indexed", QStringLiteral("https://example.com/new"), FileLoadedType::NotIndexed,
            brainfile::typeWebURL, std::nullopt, FileLoadedType::UpdatedIndex, true },
        { "an indexed page that gave no date", QStringLiteral("https://example.com/old"), FileLoadedType::Indexed,
            brainfile::typeWebURL, past, FileLoadedType::Indexed, false },
    };
    // One run judges all the rows, as each case adds a row of its own and the lease is needed just
    // once.
    IndexingRun run = makeRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QUuid key = leaf(*graph, c.path, rawValue(c.before), c.type);
        graph->edit(key).updateTime = c.updateTime;
        // A digest of the right length that fits none of the files. The changed file therefore
        // differs in content as well as in date, while the untouched one stays indexed on its date
        // alone.
        graph->edit(key).md5Data = QByteArray(16, 'x');
        graph->edit(key).canSync = true;
        EXPECT_EQ(awaitResult(run.processIndividualFile(key)), c.queued);
        EXPECT_EQ(status(key), rawValue(c.after));
    }
}

/// Answers every page's date as scripted, and counts the questions.
class DatedPages : public SourceChangeChecks
{
public:
    // Counting the questions matters as much as the answer: it shows whether the run went to the
    // page's server at all.
    QCoro::Task<std::optional<QDateTime>> pageModifiedDate(QString) override
    {
        ++asked;
        co_return date;
    }
    // Left empty it stands for a server that gives no date.
    std::optional<QDateTime> date;
    int asked = 0;
};

// An indexed page whose server gave no date cannot be told unchanged: a run that adds other sources
// leaves it alone (asking its server nothing), and only the automatic sync reads it again. A page
// that was dated is asked, and read again when its date moved or went.
TEST_F(IndexingTriageTest, AnIndexedPageIsReadAgainWhenItsDateSaysSoOrByTheAutomaticSync)
{
    // Nine in the morning, so two hours later is still the same day and two days later is clearly
    // another.
    const QDateTime indexedOn(QDate(2026, 6, 1), QTime(9, 0));
    struct Case
    {
        const char* name;
        std::optional<QDateTime> stored;
        std::optional<QDateTime> now;
        IndexingType run;
        bool queued;
        int asked;
    };
    // Stored and present date decide together. Without a stored one a manual run asks nothing and
    // the automatic run asks once and queues. With one, 9:00 against 11:00 that day passes as
    // unchanged, while two days later or no date at all queues the page.
    const Case cases[] = {
        { "undated, in a run for an add", std::nullopt, std::nullopt, IndexingType::Manual, false, 0 },
        { "undated, in the automatic sync", std::nullopt, std::nullopt, IndexingType::AutoSync, true, 1 },
        { "dated, re-dated the same day", indexedOn, indexedOn.addSecs(2 * 3600), IndexingType::Manual, false, 1 },
        { "dated, moved since", indexedOn, indexedOn.addDays(2), IndexingType::Manual, true, 1 },
        { "dated, and gives none now", indexedOn, std::nullopt, IndexingType::Manual, true, 1 },
    };
    auto pages = std::make_shared<DatedPages>();
    services.checks = pages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages->date = c.now;
        // The same object serves all cases, so its counter has to start over for each one.
        pages->asked = 0;
        const QUuid key = leaf(*graph, QStringLiteral("https://example.com/page"), rawValue(FileLoadedType::Indexed),
            brainfile::typeWebURL);
        graph->edit(key).timeStamp = c.stored;
        {
            // The inner block ends the run before the lease is reset. Were the run still alive,
            // its share would keep the brain locked and the next makeRun would fail.
            IndexingRun run = makeRun(c.run);
            EXPECT_EQ(awaitResult(run.processIndividualFile(key)), c.queued);
        }
        lease.reset();
        EXPECT_EQ(status(key), rawValue(c.queued ? FileLoadedType::UpdatedIndex : FileLoadedType::Indexed));
        EXPECT_EQ(pages->asked, c.asked);
    }
}

TEST_F(IndexingTriageTest, TheWalkVisitsAPathOnceReportsProgressAndStopsWhenCancelled)
{
    const QUuid a = leaf(*graph, file(QStringLiteral("a.txt"), "a"));
    // A second row with its own id but the path of the first, as when one file is added twice.
    const QUuid again = leaf(*graph, dir.filePath(QStringLiteral("a.txt")));
    const QUuid b = leaf(*graph, file(QStringLiteral("b.txt"), "b"));
    const QUuid folder = brainfiletest::folder(*graph, dir.path(), { b });
    IndexingRun run = makeRun();
    QList<double> fractions;
    const IndexingRun::Collection collection = awaitResult(run.getAllValidFiles(
        { a, again, folder }, {}, [&fractions](double fraction, const QString&) { fractions.append(fraction); }));
    // filtered holds the selected rows without the repeated path and keeps the folder as a row,
    // while toIndex holds the files themselves, with the folder replaced by the b.txt inside it.
    EXPECT_EQ(collection.filtered, (QList<QUuid> { a, folder }));
    EXPECT_EQ(collection.toIndex, (QList<QUuid> { a, b }));
    EXPECT_EQ(graph->row(folder).fileCount, 1);
    // At least a start, a step in between and an end, so that progress moves during the walk and
    // does not jump from 0 to 1.
    ASSERT_GE(fractions.size(), 3);
    EXPECT_EQ(fractions.front(), 0.0);
    EXPECT_EQ(fractions.back(), 1.0);
    // Sorted means the fraction does not fall back when the walk goes down into a folder.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));

    // The cancel question says yes from the start. Both lists must then be empty, so a caller
    // cannot mistake part of a walk for the whole selection.
    const IndexingRun::Collection cancelled
        = awaitResult(run.getAllValidFiles({ a, folder }, {}, {}, [] { return true; }));
    EXPECT_TRUE(cancelled.filtered.isEmpty());
    EXPECT_TRUE(cancelled.toIndex.isEmpty());
}

} // namespace corvane::indexing_triage_test
