/*
 * Drives the trace log with a switchable enabled flag and a fixed clock, then reads the file back
 * to check that it holds kinds and lengths but none of the conversation's text. A second test pins
 * the order in which a reply's station is decided.
 */
#include "assistant/AssistantTraceLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

TEST(AssistantTraceLogTest, WritesOneLineOfKindsAndLengthsPerReply)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"logs/assistant-trace.jsonl"_s);
    bool enabled = false;
    AssistantTraceLog trace(
        path, [&] { return enabled; }, [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()); });
    const QUuid message = QUuid::createUuid();
    const QUuid thread = QUuid::fromString(u"{0f8fad5b-d9cb-469f-a165-70867728950e}"_s);
    AssistantTraceLog::Turn turn { message, u"delete the Taxes brain"_s, u"Delete **Taxes**? Are you sure?"_s };

    trace.note(AssistantTraceLog::Station::router, u"deleteBrain"_s, message);
    trace.record(turn, u"Taxes"_s, thread);
    // Nothing noted or recorded while disabled may surface later either: the first line written
    // below says "rag", not "router".
    EXPECT_FALSE(QFile::exists(path));

    enabled = true;
    trace.record(turn, u"Taxes"_s, thread);
    // An unchanged turn adds no second line, but the same message with an error and a note does.
    // That makes two lines, and split yields a third, empty piece after the final newline.
    trace.record(turn, u"Taxes"_s, thread);
    turn.responseError = u"Provider said: key sk-1234 for ana@example.com"_s;
    trace.note(AssistantTraceLog::Station::router, u"deleteBrain"_s, message);
    trace.record(turn, u"Taxes"_s, thread);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    const QList<QByteArray> lines = content.split('\n');
    ASSERT_EQ(lines.size(), 3);
    // Lengths count raw characters, Markdown included: "Delete **Taxes**? Are you sure?" is 31.
    // The brain appears as "brainChat", not by its name.
    EXPECT_EQ(lines.at(0),
        QByteArray(R"({"agentic":false,"brain":"brainChat","contextCount":0,"replyLength":31,"station":"rag",)"
                   R"("thread":"0F8FAD5B-D9CB-469F-A165-70867728950E","ts":"2026-01-02T03:04:05Z","userLength":22})"));
    EXPECT_TRUE(lines.at(1).startsWith(
        R"({"action":"deleteBrain","agentic":false,"brain":"brainChat","contextCount":0,"error":true,)"));
    for (const char* secret : { "Taxes", "delete the", "sk-1234", "ana@", "Provider" }) {
        EXPECT_FALSE(content.contains(secret)) << secret;
    }
    // Masks the read bits of group and others; both must be clear.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST(AssistantTraceLogTest, StationRule)
{
    using S = AssistantTraceLog::Station;
    // A noted station wins over both flags, then the first flag over the second; the brain name
    // decides last.
    EXPECT_EQ(AssistantTraceLog::resolvedStation(S::router, true, true, u"x"_s), S::router);
    EXPECT_EQ(AssistantTraceLog::resolvedStation(std::nullopt, true, true, u"x"_s), S::workflow);
    EXPECT_EQ(AssistantTraceLog::resolvedStation(std::nullopt, false, true, u"x"_s), S::agentic);
    EXPECT_EQ(AssistantTraceLog::resolvedStation(std::nullopt, false, false, u"DEFAULT"_s), S::llm);
    EXPECT_EQ(AssistantTraceLog::resolvedStation(std::nullopt, false, false, u"Work"_s), S::rag);
}

} // namespace
} // namespace corvane::assistant
