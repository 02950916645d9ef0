#include "text/MessageReaders.h"
#include "text/WindowAutomation.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "platform/AccessKeys.h"
#include "platform/AccessibilityDouble.h"
#include "platform/InMemorySecretStore.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "support/DebugLogRecorder.h"

namespace corvane {
namespace {

QString words(int count, const QString& word)
{
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list.append(word + QString::number(i));
    }
    return list.join(u' ');
}

TEST(MessageReadersTest, ThreadKeepsTheThreeLatestMessagesWithTheirWordCaps)
{
    QString raw = QStringLiteral("Subject:Plans<SUBJECT>\n");
    for (int m = 1; m <= 5; ++m) {
        raw += words(200, QStringLiteral("m%1w").arg(m)) + u"<BREAK>";
    }
    const QString condensed = processString(raw);
    const QStringList lines = condensed.split(u'\n');
    ASSERT_EQ(lines.size(), 6) << condensed.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Subject:Plans"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_TRUE(lines[2].startsWith(u"Message 1:\nm3w0") || lines[2].startsWith(u"Message 1:m3w0"))
        << lines[2].toStdString();
    EXPECT_EQ(lines[2].count(u' '), 50) << "the space of \"Message 1\" and 49 between words";
    EXPECT_TRUE(lines[3].startsWith(u"Message 2:m4w0"));
    EXPECT_EQ(lines[3].count(u' '), 75);
    EXPECT_TRUE(lines[4].startsWith(u"Message 3:m5w0"));
    EXPECT_EQ(lines[4].count(u' '), 150);
}

TEST(MessageReadersTest, CondenserEdgeCases)
{
    EXPECT_EQ(processString(QString()), QStringLiteral("\n\n"));
    EXPECT_EQ(processString(QStringLiteral("no markers at all")), QStringLiteral("\n\n"));
    EXPECT_EQ(processString(QStringLiteral("a b<BREAK>")), QStringLiteral("\n\nMessage 1:a b\n"));
    // A one-word piece is skipped and keeps its allowance for the next.
    EXPECT_EQ(
        processString(QStringLiteral("S<SUBJECT>x y<BREAK>single<BREAK>")), QStringLiteral("S\n\nMessage 1:x y\n"));
    EXPECT_EQ(processString(QStringLiteral("\\u003Cb\\u003E c<BREAK>")), QStringLiteral("\n\nMessage 1:<b> c\n"));
}

TEST(MessageReadersTest, MailMessagesAreSortedByTheirDates)
{
    QStringList messages { QStringLiteral("Date: {{2024-03-02T10:00:00}}\nlate"), QStringLiteral("undated one"),
        QStringLiteral("Date: {{2024-03-01T09:00:00}}\nearly"), QStringLiteral("undated two"),
        QStringLiteral("Date: {{not a date}}") };
    sortArrayByDate(messages);
    EXPECT_TRUE(messages[0].endsWith(u"early"));
    EXPECT_TRUE(messages[1].endsWith(u"late"));
    EXPECT_EQ(messages[2], QStringLiteral("undated one"));
    EXPECT_EQ(messages[3], QStringLiteral("undated two"));
    EXPECT_EQ(extractDate(QStringLiteral("Date:{{ 2024-01-02T03:04:05 }}")),
        QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
}

TEST(MessageReadersTest, VideoIdentifiers)
{
    EXPECT_EQ(extractVideoId(QStringLiteral("https://www.youtube.com/watch?v=abc123&t=10")), QStringLiteral("abc123"));
    EXPECT_EQ(extractVideoId(QStringLiteral("https://youtu.be/abc123")), std::nullopt);
    EXPECT_EQ(extractVideoId(QStringLiteral("not a url")), std::nullopt);
    EXPECT_EQ(extractVideoId(QStringLiteral("https://www.youtube.com/watch?v=")), std::nullopt);
}

TEST(MessageReadersTest, ScriptChoice)
{
    EXPECT_EQ(validBrowsers().size(), 21);
    const QString chrome = getMessage(QStringLiteral("com.google.Chrome"), QStringLiteral("Gmail")).value_or(QString());
    EXPECT_TRUE(chrome.startsWith(u"tell application id \"com.google.Chrome\""));
    EXPECT_TRUE(chrome.contains(u"execute javascript"));
    const QString safari = getMessage(QStringLiteral("com.apple.Safari"), QStringLiteral("Gmail")).value_or(QString());
    EXPECT_TRUE(safari.contains(u"do JavaScript"));
    EXPECT_EQ(getMessage(QStringLiteral("com.apple.Safari"), QStringLiteral("Reddit")), QString());
    EXPECT_EQ(getMessage(QStringLiteral("com.apple.mail"), QStringLiteral("anything")),
        getMessage(QStringLiteral("com.apple.mail"), QStringLiteral("Gmail")));
    EXPECT_EQ(getMessage(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Gmail")), std::nullopt);
}

TEST(MessageReadersTest, ThreadReadingThroughTheAutomationLayer)
{
    ScriptedAutomation automation;
    automation.answers.append({ QStringLiteral("  Subject:Hi<SUBJECT>\nhello there<BREAK>  "), std::nullopt });
    ScriptRunner runner(automation, nullptr);
    EXPECT_EQ(getAppMessages(QStringLiteral("com.google.Chrome"), QStringLiteral("Gmail"), runner),
        QStringLiteral("Subject:Hi\n\nMessage 1:\nhello there\n"));
    EXPECT_EQ(getAppMessages(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Gmail"), runner), QString());
    EXPECT_EQ(
        getAppMessages(QStringLiteral("com.apple.Safari"), QStringLiteral("Other"), runner), QStringLiteral("\n\n"));
    EXPECT_EQ(automation.scripts.size(), 1) << "no script for an unlisted app or an empty one";

    // Where scripting is unavailable the readers give their empty results.
    UnavailableAutomation none;
    ScriptRunner unavailable(none, nullptr);
    EXPECT_EQ(getAppMessages(QStringLiteral("com.apple.mail"), QString(), unavailable), QStringLiteral("\n\n"));
}

TEST(MessageReadersTest, PageBodyFallsBackToTheElement)
{
    ScriptedAutomation automation;
    automation.answers.append({ QStringLiteral("<div>Page <b>text</b></div>"), std::nullopt });
    automation.answers.append({ QString(), std::nullopt });
    ScriptRunner runner(automation, nullptr);
    EXPECT_EQ(getWebPageBody(QStringLiteral("com.google.Chrome"), nullptr, runner), QStringLiteral("Page text"));

    ScriptedElement element;
    element.addChild()->texts.insert(AXAttribute::Value, QStringLiteral(" from the element "));
    EXPECT_EQ(getWebPageBody(QStringLiteral("com.apple.Safari"), &element, runner), QStringLiteral("from the element"));
    EXPECT_TRUE(automation.scripts[1].contains(u"do JavaScript"));
    EXPECT_EQ(getWebPageBody(QStringLiteral("com.apple.Safari"), nullptr, runner), QString());
}

class TranscriptTest : public ::testing::Test
{
protected:
    Result<QString> fetch()
    {
        HttpClient client(server.baseUrl());
        return async_test::awaitResult(
            getYoutubeTranscript(client, SecretString(QStringLiteral("key-123")), QStringLiteral("vid")));
    }
    test::ScriptedServer server;
};

TEST_F(TranscriptTest, RepliesAreUnwrapped)
{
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
    Result<QString> fetchWithStoredKey()
    {
        HttpClient client(server.baseUrl());
        return async_test::awaitResult(getYoutubeTranscript(client, secrets, QStringLiteral("vid")));
    }
    void storeKey(const QString& key)
    {
        ASSERT_TRUE(
            async_test::awaitResult(secrets.set(accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(key)))
                .ok());
    }
    InMemorySecretStore secrets;
};

TEST_F(TranscriptKeySettingTest, RequestsCarryTheCurrentSetting)
{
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
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json(R"({"message":"t"})"));
    secrets.setFailure(AppError(secretStoreErrorDomain, int(SecretStoreError::AccessDenied), QStringLiteral("locked")));

    Result<QString> result = fetchWithStoredKey();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().domain(), secretStoreErrorDomain);
    EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/ai/youtube-transcript")).empty());
}

TEST_F(TranscriptKeySettingTest, TheKeyNeverReachesTheLog)
{
    server.on("POST", QStringLiteral("/ai/youtube-transcript"), test::ScriptedResponse::json("{}", 500));
    storeKey(QStringLiteral("very-secret-key"));
    setTraceAllowed(QStringLiteral("on"));
    test::DebugLogRecorder log;
    const bool failed = !fetchWithStoredKey().ok();
    const std::string logged = log.text();
    setTraceAllowed(QString());

    EXPECT_TRUE(failed);
    EXPECT_NE(logged.find("Error: "), std::string::npos) << "tracing was on, the failure is logged";
    EXPECT_EQ(logged.find("very-secret-key"), std::string::npos);
}

} // namespace
} // namespace corvane
