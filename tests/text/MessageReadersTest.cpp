/*
 * These tests run the transcript request against a scripted local server and check both what is
 * sent and how each reply is read. One fixture passes the key directly; the fixture derived from
 * it reads the key from a secret store, so key changes and store failures can be tested. Replies
 * must be scripted before the fetch that uses them, and they are handed out in the order they were
 * added.
 */
#include "text/MessageReaders.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "platform/AccessKeys.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "testing/DebugLogRecorder.h"

namespace corvane {
namespace {

class TranscriptTest : public ::testing::Test
{
protected:
    Result<QString> fetch()
    {
        // The client lives only for this call, which is enough because awaitResult returns after
        // the request has finished.
        HttpClient client(server.baseUrl());
        return async_test::awaitResult(
            getYoutubeTranscript(client, SecretString(QStringLiteral("key-123")), QStringLiteral("vid")));
    }
    test::ScriptedServer server;
};

TEST_F(TranscriptTest, RepliesAreUnwrapped)
{
    // The first reply wraps its message twice: "body" is a string that itself holds JSON. The
    // second has the message at the top level. Both forms must give the plain text.
    server.on("POST", QStringLiteral("/ai/youtube-transcript"),
        test::ScriptedResponse::json(R"({"body":"{\"message\":\"inner text\"}"})"));
    server.on(
        "POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json(R"({"message":"top text"})"));
    Result<QString> inner = fetch();
    ASSERT_TRUE(inner.ok());
    EXPECT_EQ(*inner, QStringLiteral("inner text"));
    Result<QString> top = fetch();
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(*top, QStringLiteral("top text"));

    const auto requests = server.requestsTo("POST", QStringLiteral("/ai/youtube-transcript"));
    // This stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("x-api-key"), QByteArray("key-123"));
    EXPECT_EQ(requests[0].body, QByteArray(R"({"video_id":"vid"})"));
}

TEST_F(TranscriptTest, FailuresAreFailuresNotEmptyTranscripts)
{
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json("{}", 500));
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json("not json"));
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json(R"({"other":1})"));
    // An empty transcript that the service did send is a success.
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json(R"({"message":""})"));
    // The three rounds use up the three bad replies in order: a server error, text that is not
    // JSON, and JSON without a message. The count must match them, because the next fetch is meant
    // to get the empty message.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Result<QString> failed = fetch();
        ASSERT_FALSE(failed.ok()) << failed.value().toStdString();
    }
    Result<QString> empty = fetch();
    ASSERT_TRUE(empty.ok()) << empty.error().describe().toStdString();
    EXPECT_TRUE(empty->isEmpty());
}

class TranscriptKeySettingTest : public TranscriptTest
{
protected:
    // Uses the overload that takes the store instead of a key, so the key is looked up anew for
    // each request.
    Result<QString> fetchWithStoredKey()
    {
        HttpClient client(server.baseUrl());
        return async_test::awaitResult(getYoutubeTranscript(client, secrets, QStringLiteral("vid")));
    }
    void storeKey(const QString& key)
    {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(
            async_test::awaitResult(secrets.set(accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(key)))
                .ok());
    }
    InMemorySecretStore secrets;
};

TEST_F(TranscriptKeySettingTest, RequestsCarryTheCurrentSetting)
{
    // This one scripted reply serves all three requests of the test.
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json(R"({"message":"t"})"));

    // Nothing set yet: the request goes out with the empty key, as the service expects of a
    // client that has none.
    ASSERT_TRUE(fetchWithStoredKey().ok());
    storeKey(QStringLiteral("first-key"));
    ASSERT_TRUE(fetchWithStoredKey().ok());
    storeKey(QStringLiteral("changed-key"));
    ASSERT_TRUE(fetchWithStoredKey().ok());

    const auto requests = server.requestsTo("POST", QStringLiteral("/ai/youtube-transcript"));
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("x-api-key"), QByteArray());
    EXPECT_EQ(requests[1].header("x-api-key"), QByteArray("first-key"));
    EXPECT_EQ(requests[2].header("x-api-key"), QByteArray("changed-key"));
    EXPECT_EQ(requests[2].header("content-type"), QByteArray("application/json"));
}

TEST_F(TranscriptKeySettingTest, UnreadableKeyringFailsBeforeSending)
{
    // A good reply is ready, so a missing request can only come from the failed key lookup.
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json(R"({"message":"t"})"));
    secrets.setFailure(AppError(secretStoreErrorDomain, int(SecretStoreError::AccessDenied), QStringLiteral("locked")));

    Result<QString> result = fetchWithStoredKey();
    ASSERT_FALSE(result.ok());
    // The store's own error comes through with its domain, so a caller can tell a locked keyring
    // from a network failure.
    EXPECT_EQ(result.error().domain(), secretStoreErrorDomain);
    EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/ai/youtube-transcript")).empty());
}

TEST_F(TranscriptKeySettingTest, TheKeyNeverReachesTheLog)
{
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json("{}", 500));
    storeKey(QStringLiteral("very-secret-key"));
    setTraceAllowed(QStringLiteral("on"));
    test::DebugLogRecorder log;
    // The outcome is kept in a variable and asserted later, so that no assertion can leave the
    // test before tracing is reset below.
    const bool failed = !fetchWithStoredKey().ok();
    const std::string logged = log.text();
    setTraceAllowed(QString());

    EXPECT_TRUE(failed);
    // Without this check an empty log would pass the next one and prove nothing.
    EXPECT_NE(logged.find("Error: "), std::string::npos) << "tracing was on, the failure is logged";
    EXPECT_EQ(logged.find("very-secret-key"), std::string::npos);
}

} // namespace
} // namespace corvane
