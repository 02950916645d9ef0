// The smart-tips model against a scripted static host: the catalogue's strict format, the lessons
// hidden by completion and by the user's own use of a feature, and where "Try Now" leads.
#include "SupportTestDoubles.h"

#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "support/SmartTips.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::support {
namespace {

using async_test::waitForOutcome;

// Runs SmartTipViewModel against a scripted static host and checks which lessons are left after a
// load and where Try Now leads. The Lessons fixture holds the server, a temporary folder and the
// two settings stores; a test scripts the answer for /static/SmartTip.json, puts the wanted state
// into those stores, and then makes and loads a model. The model works on the same store objects
// as the test, so what it writes is read back from the fixture. RecordingRoutes stands in for the
// program's windows and keeps a line of text for each call, in order.
class RecordingRoutes : public SmartTipRoutes
{
public:
    QStringList opened;
    void openMainWindow(const QString& route, const QString& brainName, bool showBrain) override
    {
        // The tests compare this text literally. Route dashboard with an empty name and showBrain
        // set gives "window:dashboard::brain"; route home with Acme and showBrain unset gives
        // "window:home:Acme".
        opened.append(u"window:"_s + route + u':' + brainName + (showBrain ? u":brain"_s : QString()));
    }
    void openCommandBar() override { opened.append(u"commandBar"_s); }
    void openOfflineAIPreferences() override { opened.append(u"offlineAI"_s); }
    bool openUrl(const QUrl& url) override
    {
        opened.append(url.toString());
        return true;
    }
};

struct Lessons
{
    corvane::test::ScriptedServer server;
    // Must stay above synced, whose initialiser asks home for a path: members are initialised in
    // the order they are declared.
    QTemporaryDir home;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(home.filePath(u"synced.json"_s));
    std::shared_ptr<RecordingRoutes> routes = std::make_shared<RecordingRoutes>();
    QStringList brains;

    Lessons()
    {
        // The base ends in a slash and the file name follows it, which gives the path
        // /static/SmartTip.json that the tests script.
        defaults->setValue(smartTipKeys::catalogueBaseUrl, QString(server.baseUrl().toString() + u"/static/"_s));
        defaults->setValue(smartTipKeys::helpCenterUrl, u"https://help.example.org"_s);
        // The folder exists from the start because QFile does not create missing folders, and one
        // test writes a file straight into it.
        QDir(home.path()).mkpath(u"brains"_s);
    }

    // The lambdas for brains and folder capture this, so the fixture must outlive the model. The
    // tests keep to that by declaring the Lessons first and the model after it. Brain names are
    // read when the lambda is called, so a change to brains still counts after this method
    // returns.
    std::unique_ptr<SmartTipViewModel> model()
    {
        SmartTipServices services;
        services.http = std::make_shared<HttpClient>();
        services.defaults = defaults;
        services.synced = synced;
        services.brainNames = [this] {
            return brains;
        };
        services.brainsFolder = [this] {
            return home.filePath(u"brains"_s);
        };
        services.hasSnippets = [] {
            return false;
        };
        services.routes = routes;
        // A fixed number makes the request's query predictable: the catalogue is asked for with
        // r=42.
        services.random = [] {
            return 42;
        };
        return std::make_unique<SmartTipViewModel>(std::move(services));
    }

    // Loads and returns the ids as they stand in the model's list, with order and duplicates kept,
    // so that a test can compare whole lists.
    QStringList loadedIds(SmartTipViewModel& model)
    {
        // The outcome itself is not looked at, so a refused catalogue shows up here as an empty
        // list.
        waitForOutcome(model.load());
        QStringList ids;
        for (const SmartTip& tip : model.smartTips.get()) {
            ids.append(tip.id);
        }
        return ids;
    }
};

// Builds the JSON by joining text, without escaping, so an id must hold no quote or backslash. An
// empty list of ids gives "[]".
QByteArray catalogue(const QStringList& ids)
{
    QByteArray body = "[";
    for (const QString& id : ids) {
        // The opening bracket alone has size 1, so the first entry gets no comma in front and each
        // later one does.
        body += (body.size() > 1 ? "," : "") + QByteArray(R"({"id":")") + id.toUtf8() + R"(","title":"T )" + id.toUtf8()
            + R"(","urlforvideo":"https://www.youtube.com/watch?v=abc_DEF-1","urlformdfile":"https://cdn.example.org/)"
            + id.toUtf8() + R"(.md"})";
    }
    return body + "]";
}

// The order matters, since the tests compare loaded ids with this list as a whole. The last id
// belongs to no feature: no use hides it and it has no Try Now.
const QStringList allLessons { u"How-to-create-your-Super-Brain"_s, u"Load-files-to-your-Super-Brain"_s,
    u"Chat-with-your-brain"_s, u"Invoking-Smart-Reply-from-Super-Command"_s, u"Invoking-Snippets-from-Super-Command"_s,
    u"How-to-link-your-Note-taking-tools"_s, u"Set-up-your-writing-style"_s, u"Offline-Mode"_s, u"AI-Command-Bar"_s,
    u"Unknown-lesson"_s };

TEST(SmartTips, OnlyAWholeCatalogueIsUsed)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        int count;
    };
    // The refused bodies differ in kind: an entry without urlformdfile, a number as id, an object
    // in place of the array. The 404 case carries a well-formed catalogue, so the status alone has
    // to turn it away.
    const Case cases[] {
        { "valid", 200, catalogue({ u"a"_s, u"b"_s }), 2 },
        { "empty array", 200, "[]", 0 },
        { "a key missing", 200, R"([{"id":"a","title":"t","urlforvideo":"v"}])", 0 },
        { "a number for a text", 200, R"([{"id":1,"title":"t","urlforvideo":"v","urlformdfile":"m"}])", 0 },
        { "not an array", 200, R"({"id":"a"})", 0 },
        { "404", 404, catalogue({ u"a"_s }), 0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Lessons lessons;
        lessons.server.on(
            "GET", u"/static/SmartTip.json"_s, corvane::test::ScriptedResponse::json(test.body, test.status));
        auto model = lessons.model();
        EXPECT_TRUE(model->smartTips.get().isEmpty()) << "nothing before the download answers";
        EXPECT_EQ(lessons.loadedIds(*model).size(), test.count);
        const auto requests = lessons.server.requestsTo("GET", u"/static/SmartTip.json"_s);
        // Asserted, because front() below needs an entry.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests.front().query, u"r=42");
    }
}

// Every case leaves one trace of use and expects the full list minus one id, so a trace that hid a
// second lesson or disturbed the order would fail too.
TEST(SmartTips, EachUsedFeatureHidesExactlyItsLesson)
{
    struct Case
    {
        const char* name;
        std::function<void(Lessons&)> use;
        QString hidden;
    };
    // The keys are written out as text and must match the model's spelling to the letter:
    // isBrainCreated starts small, IsIntegrationsCreated with a capital.
    const Case cases[] {
        { "a brain here", [](Lessons& l) { l.brains = QStringList { u"Acme"_s }; },
            u"How-to-create-your-Super-Brain"_s },
        { "a brain on another computer", [](Lessons& l) { l.synced->setValue(u"isBrainCreated"_s, true); },
            u"How-to-create-your-Super-Brain"_s },
        { "an index file",
            [](Lessons& l) {
                // The folder comes first, since opening the file for writing would fail without
                // it.
                QDir(l.home.filePath(u"brains"_s)).mkpath(u"Acme_faiss_index_corvane"_s);
                QFile file(l.home.filePath(u"brains/Acme_faiss_index_corvane/index.faiss"_s));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            },
            u"Load-files-to-your-Super-Brain"_s },
        { "a chat", [](Lessons& l) { l.synced->setValue(u"isChatInitiated"_s, true); }, u"Chat-with-your-brain"_s },
        { "a command bar view", [](Lessons& l) { l.synced->setValue(u"isShowViewInvoked"_s, true); },
            u"Invoking-Smart-Reply-from-Super-Command"_s },
        { "an integration", [](Lessons& l) { l.synced->setValue(u"IsIntegrationsCreated"_s, true); },
            u"How-to-link-your-Note-taking-tools"_s },
        { "completed here",
            [](Lessons& l) { l.defaults->setValue(u"CompletedSmartTips"_s, QStringList { u"Offline-Mode"_s }); },
            u"Offline-Mode"_s },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Lessons lessons;
        lessons.server.on(
            "GET", u"/static/SmartTip.json"_s, corvane::test::ScriptedResponse::json(catalogue(allLessons)));
        // Runs before the model is made and loaded, so the trace is already there when the lessons
        // are filtered.
        test.use(lessons);
        auto model = lessons.model();
        QStringList expected = allLessons;
        expected.removeAll(test.hidden);
        EXPECT_EQ(lessons.loadedIds(*model), expected);
    }
    // A folder holding only its description keeps the lesson, and so do files beside the folders.
    Lessons lessons;
    QDir(lessons.home.filePath(u"brains"_s)).mkpath(u"Acme"_s);
    // Opening for writing creates the file; the temporary QFile closes it again at the end of the
    // statement.
    QFile(lessons.home.filePath(u"brains/Acme/index.json"_s)).open(QIODevice::WriteOnly);
    QFile(lessons.home.filePath(u"brains/stray.faiss"_s)).open(QIODevice::WriteOnly);
    lessons.server.on("GET", u"/static/SmartTip.json"_s, corvane::test::ScriptedResponse::json(catalogue(allLessons)));
    auto model = lessons.model();
    EXPECT_EQ(lessons.loadedIds(*model), allLessons);
    // Asks for the key and not its value, because a stored false would otherwise look like nothing
    // stored.
    EXPECT_FALSE(lessons.synced->contains(u"isBrainCreated"_s)) << "no brain here, nothing written";
}

// Try Now has three effects to check: what was opened, the id among the completed ones, and its
// absence from the list. The two lessons without a Try Now open nothing, yet the call still
// completes them.
TEST(SmartTips, TryNowCompletesTheLessonAndOpensWhatItTeaches)
{
    struct Case
    {
        QString id;
        QStringList opened;
        bool hasTryNow;
    };
    const Case cases[] {
        { u"How-to-create-your-Super-Brain"_s, { u"window:dashboard::brain"_s }, true },
        { u"Load-files-to-your-Super-Brain"_s, { u"window:home:Acme"_s }, true },
        { u"Chat-with-your-brain"_s, { u"window:chat:"_s }, true },
        { u"How-to-link-your-Note-taking-tools"_s,
            { u"https://help.example.org/features-walkthrough/wdkRih4NAYRnhae7GV2P66/loading-data-from-other-tools-for-super-brain/tpgYfk4XKZiQeSG3ac7fUn"_s },
            true },
        { u"AI-Command-Bar"_s, { u"commandBar"_s }, true },
        { u"Offline-Mode"_s, { u"offlineAI"_s }, true },
        { u"Set-up-your-writing-style"_s, {}, false },
        { u"Unknown-lesson"_s, {}, false },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.id.toStdString());
        Lessons lessons;
        // Two brains show which one is picked: the lesson on loading files opens home with Acme,
        // the first.
        lessons.brains = QStringList { u"Acme"_s, u"Other"_s };
        lessons.server.on(
            "GET", u"/static/SmartTip.json"_s, corvane::test::ScriptedResponse::json(catalogue(allLessons)));
        lessons.synced->setValue(u"isBrainCreated"_s, false);
        auto model = lessons.model();
        // Called for the load alone; the ids are not needed, but the model's list must be filled
        // before a lesson can leave it.
        lessons.loadedIds(*model);
        EXPECT_EQ(SmartTipViewModel::hasTryNow(test.id), test.hasTryNow);
        model->tryNow(test.id);
        EXPECT_EQ(lessons.routes->opened, test.opened);
        EXPECT_TRUE(lessons.defaults->stringListValue(u"CompletedSmartTips"_s).contains(test.id));
        for (const SmartTip& tip : model->smartTips.get()) {
            EXPECT_NE(tip.id, test.id);
        }
    }
}

// The video id is taken from the v parameter and put behind the given host, so watch?v=abc_DEF-1
// becomes /embed/abc_DEF-1 there.
TEST(SmartTips, VideoAndLessonAddressesFromTheCatalogueAreChecked)
{
    const QString host = u"https://www.youtube-nocookie.com"_s;
    EXPECT_EQ(smartTipEmbedUrl(u"https://www.youtube.com/watch?v=abc_DEF-1"_s, host),
        QUrl(u"https://www.youtube-nocookie.com/embed/abc_DEF-1"_s));
    // Refused are an empty text, bare separators, an id with path characters, one with a space,
    // and one of 65 characters.
    for (const QString& bad : { u""_s, u"==="_s, u"https://x.org/watch?v=../../evil"_s, u"https://x.org/?v=a b"_s,
             QString(u"https://x.org/?v="_s + QString(65, u'a')) }) {
        EXPECT_FALSE(smartTipEmbedUrl(bad, host)) << bad.toStdString();
    }
    // The host counts as well: with plain http there is no embed address.
    EXPECT_FALSE(smartTipEmbedUrl(u"v=abc"_s, u"http://www.youtube-nocookie.com"_s));
    // The fourth value is the lesson file's address. The same tip is used three times with just
    // that field changed, so the https address passes where file and javascript did not.
    SmartTip tip { u"a"_s, u"A"_s, QString(), u"file:///etc/passwd"_s };
    EXPECT_FALSE(SmartTipViewModel::lessonUrl(tip));
    tip.urlformdfile = u"javascript:alert(1)"_s;
    EXPECT_FALSE(SmartTipViewModel::lessonUrl(tip));
    tip.urlformdfile = u"https://cdn.example.org/a.md"_s;
    EXPECT_TRUE(SmartTipViewModel::lessonUrl(tip));
}

// The catalogue lists a, b, a. Loading keeps the duplicate, while completing works by id and
// removes both entries at once.
TEST(SmartTips, CompletionIsStoredOnceAndTheLastTipIsKnown)
{
    Lessons lessons;
    lessons.server.on("GET", u"/static/SmartTip.json"_s,
        corvane::test::ScriptedResponse::json(catalogue({ u"a"_s, u"b"_s, u"a"_s })));
    auto model = lessons.model();
    EXPECT_EQ(lessons.loadedIds(*model), (QStringList { u"a"_s, u"b"_s, u"a"_s }));
    // The last entry is decisive: a is last although it also stands first, and b in the middle is
    // not.
    EXPECT_TRUE(model->isLastTip(u"a"_s));
    EXPECT_FALSE(model->isLastTip(u"b"_s));
    model->markTipAsCompleted(u"a"_s);
    model->markTipAsCompleted(u"a"_s);
    EXPECT_EQ(lessons.defaults->stringListValue(u"CompletedSmartTips"_s), QStringList { u"a"_s });
    EXPECT_EQ(model->smartTips.get().size(), 1) << "both entries of the lesson go";
    // With a gone, the first tip is b, and its lesson address is stored under that id.
    model->saveViewedTipLink(model->smartTips.get().first());
    EXPECT_EQ(lessons.defaults->dictionaryValue(u"ViewedSmartTipLinks"_s).value(u"b"_s).toString(),
        u"https://cdn.example.org/b.md");
    model->markTipAsCompleted(u"b"_s);
    // Once the list is empty, an id that was never in it counts as last too.
    EXPECT_TRUE(model->isLastTip(u"anything"_s));
}

} // namespace
} // namespace corvane::support
