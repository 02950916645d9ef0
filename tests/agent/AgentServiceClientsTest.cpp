#include "AgentTestSupport.h"

#include "agent/tools/FolderContentExporter.h"
#include "agent/tools/HttpSupportChatClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace {

QCoro::Task<SecretString> supportKey(QString value)
{
    co_return SecretString(std::move(value));
}

} // namespace

class SupportClient : public AgentFixture
{
protected:
    HttpSupportChatClient client(QString key = u"user-key"_s)
    {
        SupportServiceSettings settings;
        settings.endpoint = server.url(u"/support/chat"_s);
        settings.accessKey = [key] {
            return supportKey(key);
        };
        settings.appVersion = u"3.1"_s;
        settings.osVersion = u"Linux"_s;
        return HttpSupportChatClient(std::shared_ptr<HttpClient>(std::shared_ptr<HttpClient>(), &http), settings);
    }
    static SupportChatRequest question()
    {
        SupportChatRequest request;
        request.message = u"How do I index a PDF?"_s;
        request.currentPane = u"Zazed Edod"_s;
        request.timestamp = QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
        request.sessionId = u"SESSION-1"_s;
        request.userId = u"zazededod-support"_s;
        return request;
    }
};

TEST_F(SupportClient, SendsOneMessageAndReturnsTheOutput)
{
    server.on("POST", u"/support/chat"_s,
        ScriptedResponse::json(R"({"threadId": "t-9", "output": "Drop it on the brain.", "usage": {"tokens": 3}})"));
    HttpSupportChatClient support = client();
    const Result<QString> answer = async_test::awaitResult(support.sendMessage(question()));
    ASSERT_TRUE(answer.ok()) << answer.error().message().toStdString();
    EXPECT_EQ(*answer, u"Drop it on the brain."_s);

    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest sent = server.requests()[0];
    EXPECT_EQ(sent.header("authorization"), "Bearer user-key");
    const auto body = nlohmann::json::parse(sent.body.toStdString());
    EXPECT_EQ(body["sessionId"], "SESSION-1");
    EXPECT_EQ(body["userId"], "zazededod-support");
    EXPECT_EQ(body["message"], "How do I index a PDF?");
    EXPECT_EQ(body["context"]["currentPane"], "Zazed Edod");
    EXPECT_EQ(body["context"]["appVersion"], "3.1");
    EXPECT_EQ(body["timestamp"], "2025-01-02T03:04:05.000Z");
    EXPECT_FALSE(body.contains("threadId")) << "every agent question starts a new thread";
}

TEST_F(SupportClient, EveryFailureIsAnError)
{
    server.on("POST", u"/support/chat"_s, ScriptedResponse::json(R"({"error": "nope"})", 500));
    server.on("POST", u"/support/chat"_s, ScriptedResponse::json("not json"));
    server.on("POST", u"/support/chat"_s, ScriptedResponse::json(R"({"threadId": "t"})"));
    server.on("POST", u"/support/chat"_s, ScriptedResponse::json(R"({"threadId": "t", "output": "ok"})", 201));
    HttpSupportChatClient support = client(QString());
    for (int i = 0; i < 4; ++i) {
        const Result<QString> answer = async_test::awaitResult(support.sendMessage(question()));
        ASSERT_FALSE(answer.ok()) << i;
        EXPECT_EQ(answer.error().domain(), u"SupportChatError"_s);
    }
    EXPECT_TRUE(server.requests()[0].header("authorization").isEmpty()) << "no key, no authorisation";

    HttpSupportChatClient unset(std::shared_ptr<HttpClient>(std::shared_ptr<HttpClient>(), &http), {});
    EXPECT_FALSE(async_test::awaitResult(unset.sendMessage(question())).ok());
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST(FolderExporter, WritesTextFormatsAsNewFilesAndRefusesTheRest)
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"Exports"_s);
    QStringList pdfs;
    FolderContentExporter exporter(folder, [&pdfs](const QString& text, const QString& path) {
        pdfs << path;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    });

    QStringList written;
    for (const QString& format : { u"md"_s, u"md"_s, u"TXT"_s, u"pdf"_s }) {
        const Result<std::optional<QString>> path
            = async_test::awaitResult(exporter.exportContent(format, u"# Title\nbody"_s, QString()));
        ASSERT_TRUE(path.ok() && path->has_value()) << format.toStdString();
        written << **path;
    }
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), 4) << "no export replaces another";
    for (const QString& path : written) {
        EXPECT_TRUE(path.startsWith(folder)) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "# Title\nbody");
    }
    EXPECT_TRUE(written[2].endsWith(u".txt"_s));
    EXPECT_EQ(pdfs, QStringList { written[3] });

    for (const QString& format : { u"docx"_s, u"keynote"_s }) {
        EXPECT_FALSE(async_test::awaitResult(exporter.exportContent(format, u"x"_s, QString())).ok());
    }
    FolderContentExporter noPdf(folder);
    EXPECT_FALSE(async_test::awaitResult(noPdf.exportContent(u"pdf"_s, u"x"_s, QString())).ok());
}

TEST(FolderExporter, AnUnusableFolderWritesNothing)
{
    QTemporaryDir root;
    QFile blocker(root.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FolderContentExporter exporter(root.filePath(u"file/Exports"_s));
    const Result<std::optional<QString>> path
        = async_test::awaitResult(exporter.exportContent(u"txt"_s, u"x"_s, QString()));
    ASSERT_TRUE(path.ok());
    EXPECT_FALSE(path->has_value());
}
