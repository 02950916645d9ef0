/*
 * Pins how the request and generation limits are read from settings, and that a whole-reply send
 * gives up with an error when the server is too slow. The first test needs only a temporary
 * settings store; the second runs a real send against the scripted server.
 */
#include "ai/provider/ProviderTimeouts.h"
#include "foundation/UserDefaults.h"

#include "ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

TEST(ProviderTimeoutsTest, TheSettingReplacesTheDefaultsOnlyWithAPositiveWholeNumber)
{
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    EXPECT_EQ(ProviderTimeouts::fromSettings(defaults.get()).request, std::chrono::seconds(60));
    EXPECT_EQ(ProviderTimeouts::fromSettings(nullptr).generation, std::chrono::seconds(300));
    // Each key is judged alone: 20 becomes 20 seconds, while -5 is ignored and the generation
    // limit stays at 300.
    defaults->setValue(ProviderTimeouts::requestKey, 20);
    defaults->setValue(ProviderTimeouts::generationKey, -5);
    EXPECT_EQ(ProviderTimeouts::fromSettings(defaults.get()).request, std::chrono::seconds(20));
    EXPECT_EQ(ProviderTimeouts::fromSettings(defaults.get()).generation, std::chrono::seconds(300));
    // A string is not taken for a number, even when it holds only digits.
    defaults->setValue(ProviderTimeouts::generationKey, QStringLiteral("600"));
    EXPECT_EQ(ProviderTimeouts::fromSettings(defaults.get()).generation, std::chrono::seconds(300));
}

class WholeAnswerTimeoutTest : public ::testing::Test, public ProviderFixtureBase
{
};

TEST_F(WholeAnswerTimeoutTest, AWholeAnswerWaitsAsLongAsTheGenerationLimit)
{
    ScriptedResponse slow = ScriptedResponse::json(wholeReply(QStringLiteral("late")));
    slow.delay = std::chrono::milliseconds(3000);
    server.on("POST", QStringLiteral("/v1/chat/completions"), slow);
    // Must come before provider(): a provider keeps the environment it was built with, and this
    // call swaps in a changed copy.
    changeEnvironment([](ProviderEnvironment& env) { env.streamQuietLimit = std::chrono::milliseconds(200); });
    const Sent sent = QCoro::waitFor(attempt(provider()->sendMessage(QStringLiteral("q"))));
    ASSERT_TRUE(sent.error);
    EXPECT_TRUE(sent.reply.isEmpty());
}
