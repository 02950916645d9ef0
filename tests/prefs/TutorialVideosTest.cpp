// The tutorial catalogue: downloaded from a scripted server on 127.0.0.1, the packaged copy when
// the download fails, all or nothing.
#include "foundation/HttpClient.h"
#include "prefs/YouTubeVideoListViewModel.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace corvane {
namespace {

using namespace Qt::StringLiterals;

// The identifiers in "urlforvideo" differ from those in "id", so a test can tell which member was
// used. The first entry also carries markup in its title and a member the model does not know.
const QByteArray twoVideos = R"([{"id":"a","title":"First <b>steps</b>","urlforvideo":"abc_DEF-1","extra":3},
    {"id":"b","title":"Brains","urlforvideo":"Zz9"}])";

// Gives each test its own server, client and folder, with a packaged catalogue already written.
// The packaged entry "pack1" does not occur in any scripted response, so seeing it proves the
// fallback was taken.
class TutorialVideosTest : public ::testing::Test
{
protected:
    TutorialVideosTest()
    {
        // The file object is local to the constructor, so it is closed and its text written out
        // before a test starts a load.
        QFile file(packaged.filePath(u"YoutubeVideoLinks.json"_s));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"([{"id":"p","title":"Packaged","urlforvideo":"pack1"}])");
    }

    /// The list once the model has settled.
    QList<PreferenceYouTube> load(const QUrl& catalogue, const QString& packagedPath)
    {
        // The model is local and must stay alive until it has settled; the list is returned by
        // value before it goes.
        YouTubeVideoListViewModel model({ http, catalogue, packagedPath });
        // Checked before events are processed, so even a fast answer cannot have arrived yet.
        EXPECT_TRUE(model.videos.get().isEmpty()) << "nothing is shown before a load ends";
        EXPECT_TRUE(async_test::processEventsUntil([&] { return model.settled(); }));
        return model.videos.get();
    }

    QList<PreferenceYouTube> load(const QUrl& catalogue)
    {
        return load(catalogue, packaged.filePath(u"YoutubeVideoLinks.json"_s));
    }

    // Collects the urlforvideo values, not the "id" members of the catalogue.
    QStringList ids(const QList<PreferenceYouTube>& videos)
    {
        QStringList found;
        for (const PreferenceYouTube& video : videos) {
            found << video.urlforvideo;
        }
        return found;
    }

    // Declared before the client, so it is destroyed after it.
    test::ScriptedServer server;
    HttpClient http;
    QTemporaryDir packaged;
};

TEST_F(TutorialVideosTest, TheDownloadedCatalogueIsShownAndExtraMembersAreIgnored)
{
    server.on("GET", u"/YoutubeVideoLinks.json"_s, test::ScriptedResponse::json(twoVideos));
    const QList<PreferenceYouTube> videos = load(server.url(u"/YoutubeVideoLinks.json"_s));
    ASSERT_EQ(ids(videos), (QStringList { u"abc_DEF-1"_s, u"Zz9"_s }));
    // The title is kept exactly as sent, tags included.
    EXPECT_EQ(videos[0].title, u"First <b>steps</b>");
    EXPECT_EQ(videos[0].watchURL(), QUrl(u"https://www.youtube.com/watch?v=abc_DEF-1"_s));
    EXPECT_EQ(videos[0].thumbnailURL(), QUrl(u"https://i.ytimg.com/vi/abc_DEF-1/maxresdefault.jpg"_s));
}

TEST_F(TutorialVideosTest, AnEmptyListIsShownAsItIsWithoutThePackagedCopy)
{
    server.on("GET", u"/YoutubeVideoLinks.json"_s, test::ScriptedResponse::json("[]"));
    // The packaged copy has one entry, so an empty result can only come from the download. A valid
    // empty list is an answer, not a failure.
    EXPECT_TRUE(load(server.url(u"/YoutubeVideoLinks.json"_s)).isEmpty());
}

TEST_F(TutorialVideosTest, AFailedOrRejectedDownloadShowsThePackagedCopy)
{
    struct Case
    {
        const char* name;
        test::ScriptedResponse response;
    };
    // The 500 and 201 rows carry a valid body, so the status alone must reject them. The later
    // rows arrive with a body that breaks a rule: a member absent or of the wrong type, an
    // identifier with characters that would alter an address, or an object in place of the list.
    const Case cases[] = {
        { "404", test::ScriptedResponse::json("[]", 404) },
        { "500", test::ScriptedResponse::json(twoVideos, 500) },
        { "201 is not 200", test::ScriptedResponse::json(twoVideos, 201) },
        { "a missing member", test::ScriptedResponse::json(R"([{"id":"a","title":"T"}])") },
        { "a number for a text", test::ScriptedResponse::json(R"([{"id":1,"title":"T","urlforvideo":"abc"}])") },
        { "an identifier that steers the address",
            test::ScriptedResponse::json(R"([{"id":"a","title":"T","urlforvideo":"abc&list=x"}])") },
        { "an identifier with a path",
            test::ScriptedResponse::json(R"([{"id":"a","title":"T","urlforvideo":"../x"}])") },
        { "not a list", test::ScriptedResponse::json(R"({"id":"a"})") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance from the start of the array is the row's index, giving "/catalogue/0",
        // "/catalogue/1" and so on. This needs the loop to take each row by reference, since a
        // copy would have an unrelated address.
        const QString path = u"/catalogue/"_s + QString::number(&c - cases);
        server.on("GET", path, c.response);
        EXPECT_EQ(ids(load(server.url(path))), QStringList { u"pack1"_s });
    }
}

TEST_F(TutorialVideosTest, WithNeitherCatalogueTheListStaysEmpty)
{
    server.on("GET", u"/gone"_s, test::ScriptedResponse::json("[]", 404));
    // No test writes "missing.json", so both sources fail and the model must still settle, with an
    // empty list.
    EXPECT_TRUE(load(server.url(u"/gone"_s), packaged.filePath(u"missing.json"_s)).isEmpty());
}

TEST_F(TutorialVideosTest, TheProgramShipsAPackagedCatalogueThatDecodes)
{
    // The ":/" prefix names a Qt resource built into the program, so this reads the real catalogue
    // and not the fixture's file.
    QFile file(u":/tutorials/YoutubeVideoLinks.json"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Result<QList<PreferenceYouTube>> videos = decodeTutorialVideos(file.readAll());
    ASSERT_TRUE(videos);
    EXPECT_FALSE(videos->isEmpty());
}

} // namespace
} // namespace corvane
