#include "ai/engine/BrainContext.h"
#include "ai/engine/WebContext.h"

#include "EngineTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

// Gives the same prepared answer to each request. The request is logged before the answer is
// returned, so a test can count the calls and inspect what was sent even when the answer carries
// an error.
class ScriptedRetrieval : public BrainContextSource
{
public:
    BrainContextResult answer;
    std::vector<BrainContextRequest> requests;

    QCoro::Task<BrainContextResult> getBrainContextEnhancedWithMetadata(
        BrainContextRequest request, CancelToken) override
    {
        requests.push_back(request);
        // A copy: g++ 12 moves a member named in co_return.
        BrainContextResult scripted = answer;
        co_return scripted;
    }
};

// Downloads are noted but never carried out, so a file listed as a cloud item stays absent from
// the disk and repeated checks see the same state.
class ScriptedCloud : public CloudFileAvailability
{
public:
    std::set<QString> cloudItems;
    QStringList downloads;
    bool isCloudItem(const QString& path) const override { return cloudItems.count(path) > 0; }
    void requestDownload(const QString& path) override { downloads << path; }
};

void touch(const QString& path)
{
    // The folders come first, since QFile creates a file but not its missing parents.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(BrainBudgetTest, FiftyFivePercentOfTheModelsWindowUpToACap)
{
    // The result is cut to a whole number: 4096 * 0.55 = 2252.8 gives 2252. For 20000000 the share
    // would be 11000000, so the cap of 8000000 applies.
    EXPECT_EQ(BrainContextEntry::budgetFor(128000), 70400);
    EXPECT_EQ(BrainContextEntry::budgetFor(4096), 2252);
    EXPECT_EQ(BrainContextEntry::budgetFor(20000000), 8000000);
    EXPECT_EQ(BrainContextEntry::budgetFor(0), 0);
}

class BrainFilePresenceTest : public ::testing::Test
{
protected:
    // The folder is the brain's name followed by a fixed suffix; check() passes just "notes" and
    // the function under test has to arrive at the same path.
    QString folder() const { return dir.filePath(QStringLiteral("notes_faiss_index_corvane")); }
    QString index() const { return folder() + QStringLiteral("/index.faiss"); }
    QString sqlite() const { return folder() + QStringLiteral("/docs.sqlite"); }
    int check(CloudFileAvailability* cloud)
    {
        return checkBrainFilePresence(dir.path(), QStringLiteral("notes"), cloud);
    }

    QTemporaryDir dir;
    ScriptedCloud cloud;
};

TEST_F(BrainFilePresenceTest, LocalFilesFirstThenOneCloudDownload)
{
    // 0 stands for files that are neither here nor in the cloud, -1 for files known to the cloud
    // but not here, and 1 for files on this computer. A null cloud is allowed and means that only
    // the disk is looked at.
    EXPECT_EQ(check(&cloud), 0);
    EXPECT_EQ(check(nullptr), 0);

    // With both files in the cloud a check asks for the index alone, so one call starts one
    // download.
    cloud.cloudItems = { index(), sqlite() };
    EXPECT_EQ(check(&cloud), -1);
    EXPECT_EQ(cloud.downloads, QStringList { index() });

    cloud.downloads.clear();
    // When just the folder is known to the cloud the answer is still -1, but there is no file to
    // ask for.
    cloud.cloudItems = { folder() };
    EXPECT_EQ(check(&cloud), -1);
    EXPECT_TRUE(cloud.downloads.isEmpty());

    QDir().mkpath(index()); // a folder where the index file belongs does not count
    EXPECT_EQ(check(nullptr), 0);
    // The SQLite file alone is enough for 1. The folder is still listed as a cloud item at this
    // point, so this also shows that local files win and no download starts.
    touch(sqlite());
    EXPECT_EQ(check(&cloud), 1);
    EXPECT_TRUE(cloud.downloads.isEmpty());
}

// Runs a real BrainContextEntry over a temporary brains folder, with retrieval and the indexing
// lock scripted. The constructor prepares a brain that can be read, and each test then changes the
// one condition it is about.
class BrainContextEntryTest : public ::testing::Test, public EngineFixture
{
protected:
    BrainContextEntryTest()
    {
        BrainContextEntry::Services services;
        services.providers = factory;
        services.retrieval = &retrieval;
        services.indexing = &indexing;
        services.brainsDirectory = [this] {
            return brains.path();
        };
        services.host = &host;
        entry = std::make_unique<BrainContextEntry>(services);
        language.setAnswer(QStringLiteral("en"));
        // "My Notes" is looked up on disk as "mynotes", in lower case and without the space.
        // Without this file the entry would find no brain and never reach the retrieval service.
        touch(brains.filePath(QStringLiteral("mynotes_faiss_index_corvane/index.faiss")));
        brain.name = QStringLiteral("My Notes");
        brain.brainId = QUuid::createUuid();
        brain.contextToken = 100000;
        brain.provider = QStringLiteral("OpenAI");
        brain.model = QStringLiteral("text-embedding-3-small");
        brain.useBM25 = true;
        retrieval.answer.context = QStringLiteral("Context 1: from the notes\n\n");
    }

    Result<QString> ask(BrainContextRequest request) { return awaitResult(entry->getBrainContext(std::move(request))); }
    /// The context of a request that must not fail.
    QString context(BrainContextRequest request)
    {
        // An empty string is also a valid answer, so a failure has to be reported here; otherwise
        // valueOr would make the two look alike. The message is only built when the expectation
        // fails, so error() is not called on a success.
        const Result<QString> found = ask(std::move(request));
        EXPECT_TRUE(found.ok()) << found.error().message().toStdString();
        return found.valueOr(QString());
    }

    BrainContextRequest request(QString brainName = QStringLiteral("My Notes"))
    {
        BrainContextRequest r;
        r.brainName = std::move(brainName);
        r.textSelected = QStringLiteral("What did I write?");
        r.modelPref = openAI(QStringLiteral("gpt-4"));
        // Copies the brain as it is now: a test must change `brain` before calling request(), not
        // after.
        r.brainItem = brain;
        return r;
    }

    QTemporaryDir brains;
    ScriptedRetrieval retrieval;
    ScriptedIndexing indexing;
    BrainItemNew brain;
    std::unique_ptr<BrainContextEntry> entry;
};

TEST_F(BrainContextEntryTest, AsksTheServiceOnceWithTheBrainsRecordAndGivesItsContext)
{
    BrainContextRequest restricted = request();
    restricted.fileName = { QStringLiteral("a.pdf") };
    EXPECT_EQ(context(restricted), retrieval.answer.context);
    // Fatal, because the next line indexes into the log.
    ASSERT_EQ(retrieval.requests.size(), 1u);
    const BrainContextRequest& sent = retrieval.requests[0];
    EXPECT_EQ(sent.brainName, u"My Notes");
    EXPECT_EQ(sent.textSelected, u"What did I write?");
    EXPECT_EQ(sent.modelPref.model, u"gpt-4");
    ASSERT_TRUE(sent.brainItem.has_value());
    EXPECT_EQ(sent.brainItem->brainId, brain.brainId);
    EXPECT_EQ(sent.fileName, QStringList { QStringLiteral("a.pdf") });
}

TEST_F(BrainContextEntryTest, TheCallersOrTheBrainsLimitTravelsWithTheRequest)
{
    // Four requests, four outcomes. The caller's 4000 wins over the brain's 100000; with no caller
    // limit the brain's 1000 is used; a record named "xauto-inbox" sends 0 despite its 5000; and a
    // request without a record sends 0 too. In the third case the request itself still says "My
    // Notes", so it is the record's name that counts.
    BrainContextRequest limited = request();
    limited.contextTokenSize = 4000;
    context(limited);
    brain.contextToken = 1000;
    context(request());
    brain.contextToken = 5000;
    brain.name = QStringLiteral("xauto-inbox");
    context(request());
    BrainContextRequest noRecord = request();
    noRecord.brainItem.reset();
    context(noRecord);
    ASSERT_EQ(retrieval.requests.size(), 4u);
    EXPECT_EQ(retrieval.requests[0].contextTokenSize, 4000);
    EXPECT_EQ(retrieval.requests[1].contextTokenSize, 1000);
    EXPECT_EQ(retrieval.requests[2].contextTokenSize, 0) << "an automatic brain takes the model's whole budget";
    EXPECT_EQ(retrieval.requests[3].contextTokenSize, 0);
    EXPECT_FALSE(retrieval.requests[3].brainItem.has_value()) << "the service says the brain is missing";
}

TEST_F(BrainContextEntryTest, NoTextOrNoBrainAsksNothing)
{
    // The word "none", a blank name and a null name all mean that no brain was chosen. context()
    // also checks that this is a success, not an error.
    for (const QString& name : { QStringLiteral("none"), QStringLiteral("   "), QString() }) {
        EXPECT_TRUE(context(request(name)).isEmpty());
    }
    BrainContextRequest empty = request();
    empty.textSelected.clear();
    EXPECT_TRUE(context(empty).isEmpty());
    EXPECT_TRUE(retrieval.requests.empty());
}

TEST_F(BrainContextEntryTest, ABrainBeingIndexedIsNotReadWhateverFormItsNameTakes)
{
    struct Case
    {
        const char* name;
        IndexingActivity activity;
        bool indexed;
    };
    // An id on the lock decides alone: with a different id the matching name "mynotes" is ignored.
    // Names are compared when the lock has no id, and then both the display form and the on-disk
    // form match. A free lock blocks nothing, even with the same id.
    const Case cases[] = {
        { "same id", { true, brain.brainId, QStringLiteral("other") }, true },
        { "other id, same name", { true, QUuid::createUuid(), QStringLiteral("mynotes") }, false },
        { "display name on the lock", { true, std::nullopt, QStringLiteral("My Notes") }, true },
        { "unique name on the lock", { true, std::nullopt, QStringLiteral("mynotes") }, true },
        { "another brain", { true, std::nullopt, QStringLiteral("work") }, false },
        { "lock free", { false, brain.brainId, QStringLiteral("mynotes") }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        indexing.activity = c.activity;
        // The fixture lives through the whole loop, so the logs are emptied to count just this
        // case.
        retrieval.requests.clear();
        host.errors.clear();
        // A brain being indexed gives a successful, empty context; the wait notice goes through
        // the host's error window instead of the result.
        EXPECT_EQ(context(request()).isEmpty(), c.indexed);
        EXPECT_EQ(retrieval.requests.empty(), c.indexed);
        // The user is told to wait rather than given an answer without the brain.
        EXPECT_EQ(host.errors.size(), c.indexed ? 1u : 0u);
    }
}

TEST_F(BrainContextEntryTest, TheServicesFailureIsAnErrorAndABrainWithoutFilesIsNothing)
{
    // The service reports trouble inside its answer, not as a failed call; the entry has to turn
    // that into a failed Result with domain and message intact.
    retrieval.answer.error = AppError(QStringLiteral("RAG"), 4, QStringLiteral("The brain is being indexed."));
    const Result<QString> failed = ask(request());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().domain(), u"RAG");
    EXPECT_EQ(failed.error().message(), u"The brain is being indexed.");

    retrieval.requests.clear();
    // No folder exists for this name, so the result is empty. The scripted error is still set, so
    // reaching the service would have made this request fail.
    EXPECT_TRUE(context(request(QStringLiteral("Elsewhere"))).isEmpty());
    EXPECT_TRUE(retrieval.requests.empty());
}

TEST_F(BrainContextEntryTest, BrainFilesStillInTheCloudAreReportedAsAnError)
{
    ScriptedCloud cloud;
    // The cloud knows the folder and the disk has nothing, which is the -1 outcome of the presence
    // check. Unlike a brain that is nowhere, this one fails the request and opens an error window.
    cloud.cloudItems = { brains.filePath(QStringLiteral("remote_faiss_index_corvane")) };
    BrainContextEntry::Services services;
    services.providers = factory;
    services.retrieval = &retrieval;
    services.cloud = &cloud;
    services.brainsDirectory = [this] {
        return brains.path();
    };
    services.host = &host;
    BrainContextEntry cloudy(services);
    const Result<QString> found = awaitResult(cloudy.getBrainContext(request(QStringLiteral("Remote"))));
    ASSERT_FALSE(found.ok());
    EXPECT_EQ(found.error().domain(), u"BrainContext");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].title, u"Brain file not accessible");
    // No account to sign out of here: the folder's sync is what to check.
    EXPECT_EQ(host.errors[0].message,
        u"Your brain files are in the cloud folder but not on this computer yet. Check that the folder is syncing, "
        u"then try again.");
    EXPECT_TRUE(retrieval.requests.empty());
}

TEST_F(BrainContextEntryTest, TheWebSearchBrainAsksTheWebWithTheModelsWholeBudget)
{
    ScriptedResponse page;
    page.headers = { { "Content-Type", "text/html" } };
    page.body = QByteArrayLiteral("<html><body><div class=\"results_links\"><h2><a href=\"")
        + server.url(QStringLiteral("/page")).toString().toUtf8()
        + QByteArrayLiteral("\">Hit</a></h2></div></body></html>");
    // The search runs in two steps against the scripted server: the results page at /html holds
    // one link, and the page behind it supplies the text. The link has to be built from the
    // server's own address.
    server.on("GET", QStringLiteral("/html"), page);
    ScriptedResponse article = page;
    article.body = QByteArrayLiteral("<p>") + QByteArray(200, 'z') + QByteArrayLiteral("</p>");
    server.on("GET", QStringLiteral("/page"), article);
    WebSearchSettings settings;
    settings.resultsPage = server.url(QStringLiteral("/html"));
    settings.userTypedHosts = { server.baseUrl().host() };
    WebSearchForChat web(httpHandle, redactorHandle, settings, &language);
    // The services hold plain pointers, so `web` is declared before the entry and outlives it. No
    // brains folder is given, as this route reads no brain files.
    BrainContextEntry::Services services;
    services.providers = factory;
    services.retrieval = &retrieval;
    services.web = &web;
    BrainContextEntry entry(services);

    // This name selects the web search instead of a brain on disk.
    BrainContextRequest question = request(QStringLiteral("websearch"));
    question.contextTokenSize = 1; // ignored for the web
    question.textSelected = QStringLiteral("zzz facts");
    const Result<QString> context = awaitResult(entry.getBrainContext(question));
    ASSERT_TRUE(context.ok());
    // All 200 letters come back although the request allowed one token, which shows that the
    // caller's limit is not applied here. The source address follows the text.
    EXPECT_EQ(*context,
        QStringLiteral("Context 1: ") + QString(200, u'z') + QStringLiteral("\n\nSource: ")
            + server.url(QStringLiteral("/page")).toString() + QStringLiteral("\n\n"));
    EXPECT_TRUE(retrieval.requests.empty());
}
