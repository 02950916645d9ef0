/*
 * Exercises the protocol that typed agent tools share, through two small tools and a sink that
 * records status texts. A caller hands run() the raw parameter text, which is decoded into the
 * tool's input type before execute() is called, so a decoding failure never reaches the tool's own
 * code. The last test covers the completeness and duration of an execution record.
 */
#include "agent/ReActTool.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::agent;
using corvane::async_test::awaitResult;

using namespace Qt::StringLiterals;

namespace agent_re_act_tool_test {

class RecordingSink : public StatusSink
{
public:
    QCoro::Task<Result<void>> update(QString text) override
    {
        texts.append(text);
        co_return Result<void>();
    }
    QStringList texts;
};

class ClockTool : public TypedTool<NoInput>
{
public:
    QString name() const override { return u"DateTime"_s; }
    QString description() const override { return u"The time."_s; }
    int runs = 0;

protected:
    QCoro::Task<Result<ReActToolResult>> execute(NoInput, StatusSink* status) override
    {
        ++runs;
        // Null when the caller gave run() no sink, so a tool has to work without sending status.
        if (status) {
            auto sent = status->update(u"reading the clock"_s);
            co_await std::move(sent);
        }
        co_return ReActToolResult { u"noon"_s, std::nullopt };
    }
};

struct CountInput
{
    qint64 count = 0;
    static QString schema() { return uR"x({"count": "How many (integer, required)"})x"_s; }
    static Result<CountInput> decode(const Json& object)
    {
        // The error is passed on as it is; the message a caller of run() sees also holds a prefix
        // and the raw input.
        auto count = requiredInteger(object, u"count"_s);
        if (!count.ok()) {
            return count.error();
        }
        return CountInput { *count };
    }
};

class CountTool : public TypedTool<CountInput>
{
public:
    QString name() const override { return u"Counter"_s; }
    QString description() const override { return u"Counts."_s; }

protected:
    QCoro::Task<Result<ReActToolResult>> execute(CountInput input, StatusSink*) override
    {
        co_return ReActToolResult { QString::number(input.count), QVariantMap { { u"n"_s, input.count } } };
    }
};

TEST(ToolProtocol, NoInputToolIgnoresWhateverTheModelWrote)
{
    ClockTool tool;
    EXPECT_TRUE(tool.takesNoInput());
    EXPECT_EQ(tool.inputSchema(), u"{}"_s);
    // A null string, an object with an unknown key and text that isn't JSON must all be accepted,
    // since there is nothing to decode.
    for (const QString& parameters : { QString(), QStringLiteral("{\"x\": 1}"), QStringLiteral("not json") }) {
        auto result = awaitResult(tool.run(parameters));
        ASSERT_TRUE(result.ok()) << parameters.toStdString();
        EXPECT_EQ(result->content, u"noon"_s);
    }
    EXPECT_EQ(tool.runs, 3);
}

TEST(ToolProtocol, StatusTextsArriveOnlyWithASink)
{
    ClockTool tool;
    RecordingSink sink;
    ASSERT_TRUE(awaitResult(tool.run(u"{}"_s, &sink)).ok());
    EXPECT_EQ(sink.texts, QStringList { u"reading the clock"_s });
    ASSERT_TRUE(awaitResult(tool.run(u"{}"_s)).ok());
    // Still the one text of the first run: the second had no sink to send to.
    EXPECT_EQ(sink.texts.size(), 1);
}

TEST(ToolProtocol, TypedInputIsDecodedStrictly)
{
    CountTool tool;
    EXPECT_FALSE(tool.takesNoInput());
    // Strictness is about the wanted field, not about extra ones: the unknown key is ignored.
    auto ok = awaitResult(tool.run(uR"({"count": 3, "extra": true})"_s));
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->content, u"3"_s);
    EXPECT_EQ(ok->artifacts->value(u"n"_s).toLongLong(), 3);

    // Three ways to fail: a number given as a string, a key without quotes, and a missing required
    // field. Each message must end with the raw input.
    for (const QString& bad :
        { QStringLiteral(R"({"count": "3"})"), QStringLiteral("{count: 3}"), QStringLiteral("{}") }) {
        auto failed = awaitResult(tool.run(bad));
        ASSERT_FALSE(failed.ok()) << bad.toStdString();
        EXPECT_EQ(failed.error().domain(), reActToolErrorDomain);
        EXPECT_TRUE(failed.error().message().startsWith(u"Failed to decode input: "_s))
            << failed.error().message().toStdString();
        EXPECT_TRUE(failed.error().message().endsWith(u". Input was: "_s + bad));
    }
}

TEST(ToolProtocol, ErrorIsExactlyItsMessage)
{
    // No prefix or fallback text is added, even for an empty message.
    EXPECT_EQ(reActToolError(u""_s).message(), u""_s);
    EXPECT_EQ(reActToolError(u"Invalid input type"_s).message(), u"Invalid input type"_s);
}

TEST(AgentRecords, ExecutionIsCompleteOnlyWithAnAnswer)
{
    // With no end time the duration has no value, rather than being zero; once the end is set, 103
    // - 100 gives 3.0 seconds.
    ReActAgentExecution execution { u"q"_s, { ReActAgentStep { u"t"_s, u"A"_s, u"{}"_s, u"o"_s, std::nullopt } },
        std::nullopt, {}, QDateTime::fromSecsSinceEpoch(100), std::nullopt };
    EXPECT_FALSE(execution.isComplete());
    EXPECT_EQ(execution.duration(), std::nullopt);
    execution.finalAnswer = u"a"_s;
    execution.endTime = QDateTime::fromSecsSinceEpoch(103);
    EXPECT_TRUE(execution.isComplete());
    EXPECT_DOUBLE_EQ(*execution.duration(), 3.0);
}

} // namespace agent_re_act_tool_test
