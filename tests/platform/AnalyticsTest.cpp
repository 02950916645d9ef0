#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/InMemorySecretStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace corvane {
namespace {

QList<nlohmann::json> readJsonLines(const QString& path)
{
    QFile file(path);
    QList<nlohmann::json> lines;
    if (!file.open(QIODevice::ReadOnly)) {
        return lines;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty()) {
            lines.append(nlohmann::json::parse(line.toStdString()));
        }
    }
    return lines;
}

class FileAnalyticsTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock
        = std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 4), QTime(10, 0), Qt::UTC));
    QString path = dir.filePath(QStringLiteral("logs/usage-events.jsonl"));
};

TEST_F(FileAnalyticsTest, AppendsOneJsonLinePerEventKeepingEachValuesKind)
{
    FileAnalytics sink(path, clock);
    sink.send(QStringLiteral("Brain.Indexing.DuplicateFileSkipped"),
        { { QStringLiteral("fileType"), QStringLiteral("pdf") }, { QStringLiteral("count"), 3 },
            { QStringLiteral("retried"), false },
            { QStringLiteral("tags"), QStringList { QStringLiteral("a"), QStringLiteral("b") } } });
    clock->advance(std::chrono::seconds(2));
    sink.send(QStringLiteral("Chat.Error"), {});

    const auto lines = readJsonLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]["event"], "Brain.Indexing.DuplicateFileSkipped");
    EXPECT_EQ(lines[0]["time"], "2025-03-04T10:00:00.000Z");
    EXPECT_EQ(lines[0]["properties"],
        nlohmann::json::parse(R"({"count":3,"fileType":"pdf","retried":false,"tags":["a","b"]})"));
    EXPECT_EQ(lines[1]["time"], "2025-03-04T10:00:02.000Z");
    EXPECT_TRUE(lines[1]["properties"].is_object());
}

TEST_F(FileAnalyticsTest, AnIdentityIsALineOfItsOwnBesideTheEvents)
{
    FileAnalytics sink(path, clock);
    sink.identify(QStringLiteral("5C1D0E7A-ANON"), { { QStringLiteral("UserRole"), QStringLiteral("Writer") } });
    sink.send(QStringLiteral("Chat.Error"), {});
    const auto lines = readJsonLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]["identify"], "5C1D0E7A-ANON");
    EXPECT_FALSE(lines[0].contains("event"));
    EXPECT_EQ(lines[0]["properties"], nlohmann::json::parse(R"({"UserRole":"Writer"})"));
    EXPECT_EQ(lines[1]["event"], "Chat.Error");
    EXPECT_FALSE(lines[1].contains("identify"));
}

TEST_F(FileAnalyticsTest, StartsAFreshFileWhenFullKeepingOnePrevious)
{
    FileAnalytics sink(path, clock, 300);
    for (int i = 0; i < 12; ++i) {
        sink.send(QStringLiteral("Load.Test.Event"), { { QStringLiteral("i"), i } });
    }
    EXPECT_LE(QFileInfo(path).size(), 300);
    EXPECT_LE(QFileInfo(path + QStringLiteral(".1")).size(), 300);
    const auto current = readJsonLines(path);
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last()["properties"]["i"], 11) << "the newest event is never the one dropped";
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".2")));
}

TEST_F(FileAnalyticsTest, ASecretThroughTheUsageLogNeverReachesTheFile)
{
    auto sink = std::make_shared<FileAnalytics>(path, clock);
    UsageLog log(
        [] { return true; }, [sink](const QString& name, const UsageProperties& props) { sink->send(name, props); });
    const SecretString secret(QStringLiteral("sk-ant-0042-file"));
    log.record(QStringLiteral("Key.Saved"),
        { { QStringLiteral("key"), QVariant::fromValue(secret) },
            { QStringLiteral("state"), UsageValue::presenceOf(secret) } });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_FALSE(written.contains("sk-ant-0042-file"));
    EXPECT_TRUE(written.contains("\"state\":\"set\""));
}

} // namespace
} // namespace corvane
