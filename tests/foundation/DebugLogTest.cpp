#include "foundation/DebugLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace corvane {
namespace {

// Captures what the debug log writes to standard output while a block runs.
class StdoutCapture
{
public:
    StdoutCapture() { testing::internal::CaptureStdout(); }
    std::string take() { return testing::internal::GetCapturedStdout(); }
};

class DebugLogTest : public testing::Test
{
protected:
    void TearDown() override { setTraceAllowed(QString()); }
};

TEST_F(DebugLogTest, SilentWhileSwitchIsEmpty)
{
    setTraceAllowed(QString());
    StdoutCapture capture;
    print("label", 42);
    EXPECT_EQ(capture.take(), "");
}

TEST_F(DebugLogTest, AnyNonEmptySwitchTurnsItOnEvenASpace)
{
    setTraceAllowed(QStringLiteral(" "));
    StdoutCapture capture;
    print("label", 42);
    EXPECT_EQ(capture.take(), "label\n42\n");
}

TEST_F(DebugLogTest, CallWithoutArgumentsWritesNothing)
{
    setTraceAllowed(QStringLiteral("on"));
    StdoutCapture capture;
    print();
    EXPECT_EQ(capture.take(), "");
}

TEST_F(DebugLogTest, SecretsAreNeverWritten)
{
    setTraceAllowed(QStringLiteral("on"));
    StdoutCapture capture;
    print(QStringLiteral("key"), SecretString(QStringLiteral("sk-live-123")));
    const std::string out = capture.take();
    EXPECT_EQ(out.find("sk-live-123"), std::string::npos);
    EXPECT_NE(out.find("<secret>"), std::string::npos);
}

TEST_F(DebugLogTest, LaunchLinesAppearEvenWhenSwitchIsOff)
{
    StdoutCapture capture;
    applyTraceSwitch(QString());
    EXPECT_EQ(capture.take(), "traceAllowed0 \ntraceAllowed1 \n");
    EXPECT_TRUE(traceAllowed().isEmpty());
}

TEST(Trimming, DefaultSetKeepsInnerWhitespace)
{
    EXPECT_EQ(trimmingLeadingAndTrailingSpaces(QStringLiteral(" \t\na b\n c \r\n")), QStringLiteral("a b\n c"));
    EXPECT_EQ(trimmingLeadingAndTrailingSpaces(QStringLiteral("xxaxbxx"), QStringLiteral("x")), QStringLiteral("axb"));
    EXPECT_EQ(trimmingLeadingAndTrailingSpaces(QStringLiteral("   ")), QString());
}

TEST(NotificationNames, AreExact)
{
    EXPECT_EQ(googleDriveOAuthCallback, QStringLiteral("GoogleDriveOAuthCallback"));
    EXPECT_EQ(corvaneNewChatShortcut, QStringLiteral("CorvaneNewChatShortcut"));
}

} // namespace
} // namespace corvane
