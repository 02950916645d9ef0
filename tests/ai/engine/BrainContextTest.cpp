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

class ScriptedRetrieval : public BrainRetrieval
{
public:
    bool processing = false;
    std::vector<RetrievedPassage> passages;
    std::vector<BrainRetrievalRequest> requests;

    bool isProcessing() const override { return processing; }
    QCoro::Task<std::vector<RetrievedPassage>> retrieve(BrainRetrievalRequest request) override
    {
        requests.push_back(request);
        co_return std::vector<RetrievedPassage>(passages);
    }
    QCoro::Task<QString> enhancedContext(QString, QString, ModelPreference, std::optional<BrainItemNew>) override
    {
        co_return QString();
    }
};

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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

RetrievedPassage passage(
    int tokens, QString source = QStringLiteral("notes.md"), std::optional<QString> title = std::nullopt)
{
    return RetrievedPassage { QString(tokens * 4, u'w'), std::move(source), std::move(title) };
}

} // namespace

TEST(BrainBudgetTest, FiftyFivePercentOfTheModelsWindowUpToACap)
{
    EXPECT_EQ(BrainContextEntry::budgetFor(128000), 70400);
    EXPECT_EQ(BrainContextEntry::budgetFor(4096), 2252);
    EXPECT_EQ(BrainContextEntry::budgetFor(20000000), 8000000);
    EXPECT_EQ(BrainContextEntry::budgetFor(0), 0);
}

TEST(BrainLayoutTest, LeadingPassagesWithinTheBudgetAreNumberedWithTheirTitlesAndSources)
{
    LanguageIdDouble english(QStringLiteral("en"));
    const std::vector<RetrievedPassage> passages { passage(3000), passage(2000, QString(), QStringLiteral("")),
        passage(500) };
    const QString context = BrainContextEntry::layoutPassages(passages, 5200, &english);
    EXPECT_EQ(context,
        QStringLiteral("Context 1:") + passages[0].pageContent + QStringLiteral("\n\nSource: notes.md\n\n")
            + QStringLiteral("Context 2:Title:\n") + passages[1].pageContent + QStringLiteral("\n\n"));
    EXPECT_TRUE(BrainContextEntry::layoutPassages({ passage(10) }, 10, &english).isEmpty());
}

class BrainFilePresenceTest : public ::testing::Test
{
protected:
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
    EXPECT_EQ(check(&cloud), 0);
    EXPECT_EQ(check(nullptr), 0);

    cloud.cloudItems = { index(), sqlite() };
    EXPECT_EQ(check(&cloud), -1);
    EXPECT_EQ(cloud.downloads, QStringList { index() });

    cloud.downloads.clear();
    cloud.cloudItems = { folder() };
    EXPECT_EQ(check(&cloud), -1);
    EXPECT_TRUE(cloud.downloads.isEmpty());

    QDir().mkpath(index()); // a folder where the index file belongs does not count
    EXPECT_EQ(check(nullptr), 0);
    touch(sqlite());
    EXPECT_EQ(check(&cloud), 1);
    EXPECT_TRUE(cloud.downloads.isEmpty());
}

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
        services.language = &language;
        entry = std::make_unique<BrainContextEntry>(services);
        language.setAnswer(QStringLiteral("en"));
        touch(brains.filePath(QStringLiteral("mynotes_faiss_index_corvane/index.faiss")));
        brain.name = QStringLiteral("My Notes");
        brain.brainId = QUuid::createUuid();
        brain.contextToken = 100000;
        brain.provider = QStringLiteral("OpenAI");
        brain.model = QStringLiteral("text-embedding-3-small");
        brain.useBM25 = true;
    }

    QString ask(BrainContextEntryRequest request) { return awaitResult(entry->getBrainContext(std::move(request))); }

    BrainContextEntryRequest request(QString brainName = QStringLiteral("My Notes"))
    {
        BrainContextEntryRequest r;
        r.brainName = std::move(brainName);
        r.textSelected = QStringLiteral("What did I write?");
        r.modelPref = openAI(QStringLiteral("gpt-4"));
        r.brainItem = brain;
        return r;
    }

    QTemporaryDir brains;
    ScriptedRetrieval retrieval;
    ScriptedIndexing indexing;
    BrainItemNew brain;
    std::unique_ptr<BrainContextEntry> entry;
};

TEST_F(BrainContextEntryTest, RetrievesOnceWithTheBrainsSettingsAndTheModelsBudget)
{
    retrieval.passages = { passage(100) };
    const QString context = ask(request());
    EXPECT_TRUE(context.startsWith(u"Context 1:"));
    ASSERT_EQ(retrieval.requests.size(), 1u);
    const BrainRetrievalRequest& sent = retrieval.requests[0];
    EXPECT_EQ(sent.uniqueName, u"mynotes");
    EXPECT_EQ(sent.embedding.model, u"text-embedding-3-small");
    EXPECT_EQ(sent.chatModel.model, u"gpt-4");
    EXPECT_TRUE(sent.useBM25);
    EXPECT_EQ(sent.topK, -1);
    EXPECT_DOUBLE_EQ(sent.distanceThreshold, 10.0);
    // The catalogue of this test knows no model: the OpenAI adapter answers its default window.
    EXPECT_EQ(sent.allowedTokens, BrainContextEntry::budgetFor(128000));
}

TEST_F(BrainContextEntryTest, TheCallersOrTheBrainsLimitLowersTheBudget)
{
    BrainContextEntryRequest limited = request();
    limited.contextTokenSize = 4000;
    ask(limited);
    brain.contextToken = 1000;
    ask(request());
    brain.contextToken = 0;
    brain.name = QStringLiteral("xauto-inbox");
    ask(request());
    BrainContextEntryRequest noRecord = request();
    noRecord.brainItem.reset();
    retrieval.passages = { passage(1) };
    EXPECT_TRUE(ask(noRecord).isEmpty());
    ASSERT_EQ(retrieval.requests.size(), 4u);
    EXPECT_EQ(retrieval.requests[0].allowedTokens, 4000);
    EXPECT_EQ(retrieval.requests[1].allowedTokens, 1000);
    EXPECT_EQ(retrieval.requests[2].allowedTokens, BrainContextEntry::budgetFor(128000));
    EXPECT_EQ(retrieval.requests[3].allowedTokens, 0);
}

TEST_F(BrainContextEntryTest, NoTextOrNoBrainAsksNothing)
{
    for (const QString& name : { QStringLiteral("none"), QStringLiteral("   "), QString() }) {
        EXPECT_TRUE(ask(request(name)).isEmpty());
    }
    BrainContextEntryRequest empty = request();
    empty.textSelected.clear();
    EXPECT_TRUE(ask(empty).isEmpty());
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
    const Case cases[] = {
        { "same id", { true, brain.brainId, QStringLiteral("other") }, true },
        { "other id, same name", { true, QUuid::createUuid(), QStringLiteral("mynotes") }, false },
        { "display name on the lock", { true, std::nullopt, QStringLiteral("My Notes") }, true },
        { "unique name on the lock", { true, std::nullopt, QStringLiteral("mynotes") }, true },
        { "another brain", { true, std::nullopt, QStringLiteral("work") }, false },
        { "lock free", { false, brain.brainId, QStringLiteral("mynotes") }, false },
    };
    retrieval.passages = { passage(10) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        indexing.activity = c.activity;
        retrieval.requests.clear();
        const QString context = ask(request());
        EXPECT_EQ(context.isEmpty(), c.indexed);
        EXPECT_EQ(retrieval.requests.empty(), c.indexed);
    }
}

TEST_F(BrainContextEntryTest, ABusyStoreOrMissingFilesAreToldApart)
{
    retrieval.processing = true;
    BrainContextEntryRequest restricted = request();
    restricted.fileName = { QStringLiteral("a.pdf") };
    EXPECT_TRUE(ask(restricted).isEmpty());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].title, u"Please wait");

    retrieval.processing = false;
    EXPECT_TRUE(ask(request(QStringLiteral("Elsewhere"))).isEmpty());
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(retrieval.requests.empty());
}

TEST_F(BrainContextEntryTest, BrainFilesStillInTheCloudAreReportedAsAnError)
{
    ScriptedCloud cloud;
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
    EXPECT_EQ(awaitResult(cloudy.getBrainContext(request(QStringLiteral("Remote")))), u"Error");
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].title, u"Brain file not accessible");
    EXPECT_TRUE(retrieval.requests.empty());
}

TEST_F(BrainContextEntryTest, TheWebSearchBrainAsksTheWebWithTheModelsWholeBudget)
{
    ScriptedResponse page;
    page.headers = { { "Content-Type", "text/html" } };
    page.body = QByteArrayLiteral("<html><body><div class=\"results_links\"><h2><a href=\"")
        + server.url(QStringLiteral("/page")).toString().toUtf8()
        + QByteArrayLiteral("\">Hit</a></h2></div></body></html>");
    server.on("GET", QStringLiteral("/html"), page);
    ScriptedResponse article = page;
    article.body = QByteArrayLiteral("<p>") + QByteArray(200, 'z') + QByteArrayLiteral("</p>");
    server.on("GET", QStringLiteral("/page"), article);
    WebSearchSettings settings;
    settings.resultsPage = server.url(QStringLiteral("/html"));
    settings.userTypedHosts = { server.baseUrl().host() };
    WebSearchForChat web(http, redactor, settings, &language);
    BrainContextEntry::Services services;
    services.providers = factory;
    services.retrieval = &retrieval;
    services.web = &web;
    services.language = &language;
    BrainContextEntry entry(services);

    BrainContextEntryRequest question = request(QStringLiteral("websearch"));
    question.contextTokenSize = 1; // ignored for the web
    question.textSelected = QStringLiteral("zzz facts");
    const QString context = awaitResult(entry.getBrainContext(question));
    EXPECT_EQ(context,
        QStringLiteral("Context 1: ") + QString(200, u'z') + QStringLiteral("\n\nSource: ")
            + server.url(QStringLiteral("/page")).toString() + QStringLiteral("\n\n"));
    EXPECT_TRUE(retrieval.requests.empty());
}
