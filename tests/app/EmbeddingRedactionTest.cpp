// What a brain's embedding requests carry, in the program as main() composes it: a brain indexed and
// asked through the brain window's and the chat's own roads, every embedding request read back at
// the scripted server. Under the brain's redaction setting the chunks and the question leave with
// placeholders, one placeholder for one person in both (so their vectors still meet); off for the
// brain, or with a model on this computer, they leave as written; an Ollama-style server at another
// computer's address is no model on this computer. The brain's own stores keep the text as written in
// every case.
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"

#include "ai/provider/ProviderMetaManager.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "index/vector/VectorStore.h"
#include "platform/desktop/PlatformServices.h"
#include "rag/BrainContext.h"
#include "redaction/BrainDirectory.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"
#include "testing/LaunchOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace corvane::embedding_redaction_test {

using async_test::awaitResult;
using async_test::processEventsUntil;

const QString note = QStringLiteral("Margaret Holloway asked to renew the allotment lease before May. Write to "
                                    "margaret.holloway@example.org or call (415) 555-0134 about the lease.");
const QString question = QStringLiteral("When does Margaret Holloway want the lease renewed?");

/// The values of the user's own that must never leave in clear under redaction.
const char* const personalValues[] = { "Margaret", "Holloway", "margaret.holloway@example.org", "555-0134" };

/// The texts of one embedding request, whether sent as a list or as one string.
QStringList inputsOf(const test::RecordedRequest& request)
{
    QStringList texts;
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("input")) {
        return texts;
    }
    const nlohmann::json& input = body["input"];
    if (input.is_string()) {
        texts.append(QString::fromStdString(input.get<std::string>()));
    }
    if (input.is_array()) {
        for (const nlohmann::json& text : input) {
            texts.append(QString::fromStdString(text.get<std::string>()));
        }
    }
    return texts;
}

/// Every embedding request answered with one unit vector per text, as wide as asked (eight unasked);
/// every chat request with a plain answer.
void serve(test::ScriptedServer& server)
{
    server.respond("POST", QStringLiteral("/v1/embeddings"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const int width = body.is_object() && body.contains("dimensions") ? body["dimensions"].get<int>() : 8;
        nlohmann::json vector = nlohmann::json::array();
        for (int i = 0; i < width; ++i) {
            vector.push_back(i == 0 ? 1.0 : 0.0);
        }
        nlohmann::json data = nlohmann::json::array();
        for (qsizetype i = 0; i < inputsOf(request).size(); ++i) {
            data.push_back({ { "object", "embedding" }, { "index", i }, { "embedding", vector } });
        }
        const nlohmann::json reply { { "object", "list" }, { "model", body.value("model", std::string()) },
            { "data", data }, { "usage", { { "prompt_tokens", 2 }, { "total_tokens", 2 } } } };
        return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
    });
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest&) {
        return test::ScriptedResponse::chatCompletion(R"({"queryType":"factual","expandedQueries":[]})");
    });
}

struct Case
{
    const char* name;
    BrainSmartRedactionMode mode;
    bool globalRedaction;
    AIProviderEnum provider;
    const char* model;
    bool redacted;
    /// The server is reached at this machine's own network address, which the program takes for
    /// another computer's, rather than at 127.0.0.1.
    bool atAnotherAddress = false;
};

/// An address of this machine's own other than its loopback one; empty on a machine without one.
QString thisMachinesNetworkAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
            return address.toString();
        }
    }
    return QString();
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

/// The program as main() composes it over a temporary home, its services at a scripted server: an
/// OpenAI key and the Ollama-style server's address saved, launched, and a brain indexed.
class ProgramWithABrain
{
protected:
    void launch(const test::ScriptedServer& server, bool globalRedaction)
    {
        ASSERT_NO_FATAL_FAILURE(
            test::launchWithOpenAIOverHome(home, server, delegate, [&](AppEnvironment& environment) {
                environment.redactionSettings->setEnabled(globalRedaction);
                // The Ollama-style server the user runs on this computer (or, at another address, elsewhere).
                ProviderMetaManager connections(
                    ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
                ASSERT_TRUE(
                    awaitResult(connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QString() },
                        aiProvider::rawValue(AIProviderEnum::offlineAI))));
                paths = environment.brainPaths;
            }));
    }

    /// A brain "Allotment" of the model, indexed over a folder of the notes (by file name); `brain` as
    /// saved after, `sentBefore` the embedding requests the server had before the run.
    void indexNotes(const test::ScriptedServer& server, const QMap<QString, QString>& notes, AIProviderEnum provider,
        const char* model, BrainSmartRedactionMode mode, BrainItemNew& brain)
    {
        const QString folder = home.filePath(QStringLiteral("Allotment"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (auto it = notes.cbegin(); it != notes.cend(); ++it) {
            QFile file(folder + u'/' + it.key());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(it.value().toUtf8());
        }
        BrainViewModel* brains = delegate->brains();
        ASSERT_NE(brains, nullptr);
        brains->addNewBrain();
        brain = *brains->selectedBrain.get();
        brain.name = QStringLiteral("Allotment");
        brain.provider = aiProvider::rawValue(provider);
        brain.model = QString::fromUtf8(model);
        brain.smartRedactionModeRaw = qint16(mode);
        ASSERT_TRUE(brains->saveBrain(brain).ok());
        sentBefore = server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size();
        if (brainSaved) {
            brainSaved();
        }
        const IndexingStartOutcome started = QCoro::waitFor(brains->startIndexing({ folder }));
        ASSERT_EQ(started.kind, IndexingStartOutcome::Kind::Started);
        ASSERT_TRUE(brains->lastReport.get().has_value());
        ASSERT_EQ(brains->lastReport.get()->indexed, notes.size());
        brain = *brains->selectedBrain.get();
    }

    /// The texts of the embedding requests the run made, in the order they came.
    QStringList textsSentByTheRun(const test::ScriptedServer& server) const
    {
        const auto indexed = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
        QStringList sent;
        for (auto request = indexed.begin() + qsizetype(sentBefore); request != indexed.end(); ++request) {
            // The program's own probes may reach the service while the run goes on: the brain's
            // embedding health check, and the question of a local server's vector width, asked once
            // the providers are set up after the model catalogue's answer. Neither is a chunk.
            const QStringList inputs = inputsOf(*request);
            if (inputs != QStringList { QStringLiteral("Hello world") }
                && inputs != QStringList { QStringLiteral("dimension probe") }) {
                sent += inputs;
            }
        }
        return sent;
    }

    /// The brain's chunk store as its files hold it now.
    std::shared_ptr<VectorStore> storeOf(const BrainItemNew& brain) const
    {
        VectorStore::Options options;
        options.preference = { *brain.provider, *brain.model };
        return VectorStore::open(paths->getFaissIndexCorvanePath(*brain.safeName), options);
    }

    QTemporaryDir home;
    std::shared_ptr<FilePathHub> paths;
    std::unique_ptr<AppDelegate> delegate;
    size_t sentBefore = 0;
    /// Called once the brain is saved, before its run starts.
    std::function<void()> brainSaved;
};

class EmbeddingRedactionTest : public ::testing::TestWithParam<Case>, protected ProgramWithABrain
{
};

TEST_P(EmbeddingRedactionTest, ABrainsChunksAndQuestionLeaveUnderItsRedactionSetting)
{
    const Case& c = GetParam();
    const QString address = c.atAnotherAddress ? thisMachinesNetworkAddress() : QStringLiteral("127.0.0.1");
    if (address.isEmpty()) {
        GTEST_SKIP() << "this machine has no network address besides 127.0.0.1";
    }
    test::ScriptedServer server(address);
    serve(server);
    ASSERT_NO_FATAL_FAILURE(launch(server, c.globalRedaction));
    BrainItemNew brain;
    ASSERT_NO_FATAL_FAILURE(
        indexNotes(server, { { QStringLiteral("lease.md"), note } }, c.provider, c.model, c.mode, brain));
    const auto indexed = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
    QStringList chunkTexts;
    for (auto request = indexed.begin() + qsizetype(sentBefore); request != indexed.end(); ++request) {
        chunkTexts += inputsOf(*request);
    }
    ASSERT_FALSE(chunkTexts.isEmpty()) << "the brain's chunks were embedded";

    BrainContextRequest asking;
    asking.brainName = *brain.name;
    asking.textSelected = question;
    asking.modelPref = { aiProvider::rawValue(AIProviderEnum::openAI), QStringLiteral("gpt-4o") };
    asking.brainItem = brain;
    const BrainContextResult found
        = awaitResult(delegate->environment().brainContext->getBrainContextEnhancedWithMetadata(asking));
    ASSERT_FALSE(found.error.has_value()) << found.error->describe().toStdString();
    const auto all = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
    ASSERT_GT(all.size(), indexed.size()) << "the question was embedded";
    QStringList questionTexts;
    for (auto request = all.begin() + qsizetype(indexed.size()); request != all.end(); ++request) {
        questionTexts += inputsOf(*request);
    }
    ASSERT_EQ(questionTexts.size(), 1);
    const QString chunks = chunkTexts.join(u'\n');
    const QString asked = questionTexts.front();

    if (c.redacted) {
        for (const char* value : personalValues) {
            EXPECT_FALSE(chunks.contains(QString::fromUtf8(value)))
                << value << " left in a chunk: " << chunks.toStdString();
            EXPECT_FALSE(asked.contains(QString::fromUtf8(value))) << value << " left in the question";
        }
        const QRegularExpressionMatch person = QRegularExpression(QStringLiteral("PERSON_\\d+")).match(asked);
        ASSERT_TRUE(person.hasMatch()) << asked.toStdString();
        EXPECT_TRUE(chunks.contains(person.captured())) << "one placeholder for one person: " << chunks.toStdString();
        EXPECT_TRUE(chunks.contains(QStringLiteral("EMAIL_"))) << chunks.toStdString();
    } else {
        EXPECT_TRUE(chunks.contains(QStringLiteral("Margaret Holloway"))) << chunks.toStdString();
        EXPECT_TRUE(chunks.contains(QStringLiteral("margaret.holloway@example.org"))) << chunks.toStdString();
        EXPECT_EQ(asked, question);
    }

    // Only what leaves changes: the brain's chunk store and the chunks found keep the text as written.
    const auto store = storeOf(brain);
    ASSERT_FALSE(store->documents().isEmpty());
    EXPECT_TRUE(store->documents().first().text().contains(QStringLiteral("margaret.holloway@example.org")));
    store->close();
    ASSERT_FALSE(found.documents.isEmpty()) << "the question finds the brain's chunk";
    EXPECT_TRUE(found.documents.first().text().contains(QStringLiteral("Margaret Holloway")));
}

INSTANTIATE_TEST_SUITE_P(Settings, EmbeddingRedactionTest,
    ::testing::Values(Case { "UseGlobalWithRedactionOn", BrainSmartRedactionMode::useGlobal, true,
                          AIProviderEnum::openAI, "text-embedding-3-small", true },
        Case { "AlwaysOnWithRedactionOffGlobally", BrainSmartRedactionMode::alwaysEnable, false, AIProviderEnum::openAI,
            "text-embedding-3-small", true },
        Case { "OffForThisBrain", BrainSmartRedactionMode::disableForBrain, true, AIProviderEnum::openAI,
            "text-embedding-3-small", false },
        Case { "OllamaOnThisComputer", BrainSmartRedactionMode::useGlobal, true, AIProviderEnum::offlineAI,
            "nomic-embed-text", false },
        Case { "OllamaOnAnotherComputer", BrainSmartRedactionMode::useGlobal, true, AIProviderEnum::offlineAI,
            "nomic-embed-text", true, true }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class EmbeddingRedactionAcrossBatchesTest : public ::testing::Test, protected ProgramWithABrain
{
};

const QStringList plotHolders = { QStringLiteral("Margaret Holloway"), QStringLiteral("Desmond Achterberg"),
    QStringLiteral("Priya Raghunathan"), QStringLiteral("Tobias Lindqvist") };

/// Enough notes for several batches, the same people in many of them.
QMap<QString, QString> plotNotes()
{
    const QStringList& people = plotHolders;
    QMap<QString, QString> notes;
    for (int i = 0; i < 36; ++i) {
        const QString first = people[i % people.size()];
        const QString second = people[(i / people.size() + i + 1) % people.size()];
        notes.insert(QStringLiteral("plot%1.md").arg(i, 2, 10, QLatin1Char('0')),
            QStringLiteral("%1 handed plot %2 to %3 on the allotment. Write to %4@example.org about it.")
                .arg(first)
                .arg(i)
                .arg(second)
                .arg(first.section(u' ', 0, 0).toLower()));
    }
    return notes;
}

TEST_F(EmbeddingRedactionAcrossBatchesTest, APersonKeepsOnePlaceholderInEveryBatchOfABrain)
{
    // Several batches sent side by side, each batch's texts looked at side by side.
    const QStringList& people = plotHolders;
    const QMap<QString, QString> notes = plotNotes();
    test::ScriptedServer server;
    serve(server);
    ASSERT_NO_FATAL_FAILURE(launch(server, true));
    BrainItemNew brain;
    ASSERT_NO_FATAL_FAILURE(indexNotes(
        server, notes, AIProviderEnum::openAI, "text-embedding-3-small", BrainSmartRedactionMode::useGlobal, brain));
    ASSERT_GT(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size() - sentBefore, 1u)
        << "the chunks went in more than one request";
    const QStringList sent = textsSentByTheRun(server);
    const auto store = storeOf(brain);
    const DocumentList chunks = store->documents();
    ASSERT_EQ(sent.size(), chunks.size());
    for (const QString& person : people) {
        EXPECT_FALSE(sent.join(u'\n').contains(person.section(u' ', 1))) << person.toStdString();
    }
    // Every text sent is the chunk's own with its values swapped for placeholders of the brain's one
    // map: put back from that map, the texts are the chunks' texts exactly, whichever batch each went in.
    const QString scope = redactionScopeOf(*brain.name, brain.brainId);
    QStringList restored;
    for (const QString& text : sent) {
        restored.append(delegate->environment().piiRedactor->restoreScope(text, scope));
    }
    QStringList written;
    for (const Document& chunk : chunks) {
        written.append(embeddingTextFor(chunk));
    }
    store->close();
    restored.sort();
    written.sort();
    EXPECT_EQ(restored, written);
}

// A server of the user's own answers one request at a time; the run makes each batch's texts ready
// while the one before waits for its vectors. What leaves is still, request after request, what
// redacting the brain's chunks one after another in their order makes, placeholder for placeholder.
TEST_F(EmbeddingRedactionAcrossBatchesTest, AServerOfTheUsersOwnGetsTheChunksAsRedactedOneAfterAnother)
{
    test::ScriptedServer server;
    serve(server);
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-embedder","object":"model"}]})"));
    // The model catalogue answers only once the brain is saved, as on a loaded machine: the providers
    // set up after it then find the brain's local model and ask the server its vector width while
    // the run goes on.
    test::ScriptedResponse lateCatalogue = test::ScriptedResponse::json("{}", 404);
    lateCatalogue.chunks.push_back({ "{}", std::chrono::milliseconds(0), QStringLiteral("catalogue") });
    server.on("GET", QStringLiteral("/catalogue.json"), lateCatalogue);
    brainSaved = [&server] {
        server.release(QStringLiteral("catalogue"));
    };
    ASSERT_NO_FATAL_FAILURE(launch(server, true));
    const AppEnvironment& environment = delegate->environment();
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(
        awaitResult(connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
            aiProvider::rawValue(AIProviderEnum::lmStudio))));
    BrainItemNew brain;
    ASSERT_NO_FATAL_FAILURE(indexNotes(
        server, plotNotes(), AIProviderEnum::lmStudio, "local-embedder", BrainSmartRedactionMode::useGlobal, brain));
    ASSERT_GT(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size() - sentBefore, 2u)
        << "the chunks went in more than two requests";
    const QStringList sent = textsSentByTheRun(server);
    const auto store = storeOf(brain);
    const DocumentList chunks = store->documents();
    store->close();
    ASSERT_EQ(sent.size(), chunks.size());
    // The same chunks redacted one after another, in the order the brain holds them, in a map of
    // their own that starts as the brain's did.
    QStringList oneAfterAnother;
    for (const Document& chunk : chunks) {
        oneAfterAnother.append(
            environment.piiRedactor->redact(embeddingTextFor(chunk), QStringLiteral("a-fresh-brain"), std::nullopt)
                .anonymizedText);
    }
    ASSERT_NE(oneAfterAnother.first(), embeddingTextFor(chunks.first())) << "nothing was redacted";
    EXPECT_FALSE(sent.join(u'\n').contains(QStringLiteral("Holloway")));
    EXPECT_EQ(sent, oneAfterAnother);
}

// The redaction of a batch of chunks is one step of the log, not one per chunk: the trace of a
// brain's indexing grows with its requests, not with its chunks.
TEST_F(EmbeddingRedactionAcrossBatchesTest, ABatchOfChunksIsRedactedUnderOneLineOfTheLog)
{
    const QMap<QString, QString> notes = plotNotes();
    test::ScriptedServer server;
    serve(server);
    ASSERT_NO_FATAL_FAILURE(launch(server, true));
    setTraceAllowed(QStringLiteral("on"));
    const auto traceOff = qScopeGuard([] { setTraceAllowed(QString()); });
    test::DebugLogRecorder log;
    BrainItemNew brain;
    ASSERT_NO_FATAL_FAILURE(indexNotes(
        server, notes, AIProviderEnum::openAI, "text-embedding-3-small", BrainSmartRedactionMode::useGlobal, brain));
    const size_t requests = server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size() - sentBefore;
    ASSERT_GT(requests, 1u);
    size_t passes = 0;
    for (const test::DebugLogRecorder::Line& line : log.lines()) {
        passes += line.text.contains(QStringLiteral("map-consistency pass running")) ? 1 : 0;
    }
    EXPECT_GE(passes, 1u) << "the chunks were not redacted at all";
    EXPECT_LE(passes, requests) << passes << " redaction lines for " << notes.size() << " chunks in " << requests
                                << " requests";
}

} // namespace corvane::embedding_redaction_test
