/*
 * Checks the prompt document store against a file in a temporary directory, from fallback reads
 * and strict decoding to a refresh from a scripted HTTP server. A fixture test begins with no file
 * at its path, writes raw bytes when it needs a starting state, calls the store with that explicit
 * path, then compares returned values or the bytes left on disk. The last test needs no file and
 * looks at the remote URL alone.
 */
#include "assistant/AssistantPromptStore.h"

#include "foundation/AtomicFile.h"
#include "foundation/HttpClient.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

namespace store = AssistantPromptStore;

class AssistantPromptStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Initialised from dir, so dir must stay declared above it.
    QString path = dir.filePath(u"Corvane/assistant-prompts.json"_s);

    // A failed read becomes an empty array, so a missing file and an empty one look alike here.
    QByteArray fileBytes() const { return readFile(path, 10'000'000).valueOr(QByteArray()); }
    // A failed ASSERT leaves this helper alone; the calling test carries on.
    void writeBytes(const QByteArray& bytes) { ASSERT_TRUE(writeFileAtomically(path, bytes)); }
};

TEST_F(AssistantPromptStoreTest, SuggesterPromptSeedsThenAddsTrimmedFacts)
{
    // With no file yet, this call returns the built-in text and also writes it, as the read below
    // proves.
    EXPECT_EQ(store::happySuggesterPrompt(u"Built in"_s, path), u"Built in"_s);
    auto seeded = store::prompts(path);
    ASSERT_TRUE(seeded);
    EXPECT_EQ(seeded->happySuggesterPrompt, u"Built in"_s);
    EXPECT_EQ(seeded->productFacts, QString());

    // A prompt of mere whitespace falls back to the built-in text, while the facts are trimmed to
    // "Fast" and appended under their heading.
    writeBytes(R"({"happySuggesterPrompt":" \n ","productFacts":"  Fast  "})");
    EXPECT_EQ(store::happySuggesterPrompt(u"Built in"_s, path), u"Built in\n\nProduct context (Corvane):\nFast"_s);
}

TEST_F(AssistantPromptStoreTest, RadarConfigCleansWordsAndNeverTouchesADamagedFile)
{
    // Words are trimmed, lower-cased and dropped when blank. The verbs end up empty, so the whole
    // default list is used instead.
    writeBytes(R"({"radarNouns":["  Brain ", "", "FILES"],"radarVerbs":[" ", ""],"radarSorterPrompt":"  "})");
    auto config = store::radarConfig({ u"n"_s }, { u"v"_s }, u"P {{catalog}}"_s, path);
    EXPECT_EQ(config.nouns, QStringList({ u"brain"_s, u"files"_s }));
    EXPECT_EQ(config.verbs, QStringList({ u"v"_s }));
    EXPECT_EQ(config.sorterPrompt, u"P {{catalog}}"_s);

    writeBytes("{not json");
    config = store::radarConfig({ u"n"_s }, { u"v"_s }, u"P"_s, path);
    EXPECT_EQ(config.nouns, QStringList({ u"n"_s }));
    EXPECT_EQ(fileBytes(), QByteArray("{not json"));
    store::seedWelcomeIfMissing({ u"Hi"_s }, path);
    EXPECT_EQ(fileBytes(), QByteArray("{not json"));
}

TEST_F(AssistantPromptStoreTest, DocumentsAreStrictAndWrittenWithSortedKeys)
{
    // A wrong type under a known key rejects the whole document, whereas null reads as none and an
    // unknown key is ignored.
    EXPECT_FALSE(store::decode(R"({"radarNouns":"brain"})"));
    EXPECT_FALSE(store::decode(R"({"welcome":{"identity":3}})"));
    auto loose = store::decode(R"({"welcome":{"identity":null},"unknown":1})");
    ASSERT_TRUE(loose && loose->welcome);
    EXPECT_FALSE(loose->welcome->identity);

    store::Prompts prompts;
    prompts.welcome = store::WelcomeCopy { u"I"_s };
    prompts.radarVerbs = QStringList { u"add"_s };
    prompts.happySuggesterPrompt = u"S"_s;
    const QByteArray encoded = store::encode(prompts);
    // The fields were set in the opposite order above, so rising positions show that the keys are
    // sorted.
    EXPECT_LT(encoded.indexOf("happySuggesterPrompt"), encoded.indexOf("radarVerbs"));
    EXPECT_LT(encoded.indexOf("radarVerbs"), encoded.indexOf("welcome"));
    EXPECT_FALSE(encoded.contains("null"));
    EXPECT_EQ(store::decode(encoded), prompts);
}

TEST_F(AssistantPromptStoreTest, RemoteRefreshTakesOnlyAValidSmallHttpsDocument)
{
    corvane::test::ScriptedServer server;
    auto http = std::make_shared<HttpClient>();
    store::RefreshOptions local;
    local.allowLoopbackHttp = true;
    writeBytes(R"({"happySuggesterPrompt":"old"})");
    const QByteArray before = fileBytes();

    const auto refresh = [&](const QString& route, store::RefreshOptions options) {
        return async_test::awaitResult(store::refreshFromRemote(http, server.url(route), path, options));
    };

    server.on("GET", u"/missing"_s, corvane::test::ScriptedResponse::json("{}", 404));
    EXPECT_FALSE(refresh(u"/missing"_s, local));

    // The value alone is 1,048,576 bytes, so the body with its JSON wrapper comes to 1,048,595.
    server.on("GET", u"/huge"_s,
        corvane::test::ScriptedResponse::json("{\"productFacts\":\"" + QByteArray(1024 * 1024, 'x') + "\"}"));
    EXPECT_FALSE(refresh(u"/huge"_s, local));

    server.on("GET", u"/empty"_s, corvane::test::ScriptedResponse::json("{}"));
    EXPECT_FALSE(refresh(u"/empty"_s, local));

    server.on("GET", u"/wrong"_s, corvane::test::ScriptedResponse::json(R"({"radarNouns":"brain"})"));
    EXPECT_FALSE(refresh(u"/wrong"_s, local));
    // One comparison covers the four refused refreshes above.
    EXPECT_EQ(fileBytes(), before);

    // Plain http is refused before anything is sent.
    const QByteArray good = R"({"productFacts":""})";
    server.on("GET", u"/good"_s, corvane::test::ScriptedResponse::json(good));
    EXPECT_FALSE(refresh(u"/good"_s, store::RefreshOptions {}));
    EXPECT_TRUE(server.requestsTo("GET", u"/good"_s).empty());
    EXPECT_EQ(fileBytes(), before);

    EXPECT_TRUE(refresh(u"/good"_s, local));
    // The served bytes replace the file as they are, so the old happySuggesterPrompt is gone
    // rather than merged.
    EXPECT_EQ(fileBytes(), good);
}

TEST(AssistantPromptStoreUrlTest, CacheBusterIsAShortDecimal)
{
    const QUrl url = store::cacheBustedRemoteURL(QUrl(u"https://static.example.com"_s));
    EXPECT_EQ(url.path(), u"/AssistantPrompts.json"_s);
    // Accepts r=0 or r=42, but not r=007 or seven digits.
    EXPECT_TRUE(QRegularExpression(u"^r=(0|[1-9][0-9]{0,5})$"_s).match(url.query()).hasMatch());
}

} // namespace
} // namespace corvane::assistant
