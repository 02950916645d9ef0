#include "onboarding/OnboardingDemoChat.h"

#include "ai/ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "vocabulary/AIProviderEnum.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::onboarding;
using corvane::async_test::awaitResult;
using corvane::async_test::waitForOutcome;

namespace {

QString demoEventProperty(const test::RecordedEvent& event, const QString& key)
{
    const auto found = event.properties.constFind(key);
    return found == event.properties.constEnd() ? QString() : found->toString();
}

/// A provider whose answer ends without a single piece (a stopped or silent model).
class SilentProvider : public test::TestProvider
{
public:
    using test::TestProvider::TestProvider;
    QCoro::Task<TextStream> sendMessageStream(QString) override { co_return nothing(); }

private:
    static TextStream nothing() { co_return; }
};

/// Providers pointed at the scripted server, remembering what they were made with.
class ScriptedChatProviders : public OnboardingChatProviders
{
public:
    explicit ScriptedChatProviders(test::ProviderFixtureBase& fixture)
        : m_fixture(fixture)
    { }

    QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> createProvider(
        ModelPreference preference, QString systemPrompt, double temperature) override
    {
        preferences.push_back(preference);
        BaseAIProvider::Options options;
        options.apiKey = QStringLiteral("sk-test");
        options.model = preference.model;
        options.systemPrompt = systemPrompt;
        options.temperature = temperature;
        options.modelPreference = preference;
        const QUrl endpoint = m_fixture.server.url(QStringLiteral("/v1/chat/completions"));
        std::shared_ptr<BaseAIProvider> provider = silent
            ? std::make_shared<SilentProvider>(m_fixture.environment, options, AIProviderEnum::openAI, endpoint)
            : std::make_shared<test::TestProvider>(m_fixture.environment, options, AIProviderEnum::openAI, endpoint);
        co_return provider;
    }

    std::vector<ModelPreference> preferences;
    /// Providers made from now on answer nothing.
    bool silent = false;

private:
    test::ProviderFixtureBase& m_fixture;
};

class DemoChatTest : public ::testing::Test, public test::ProviderFixtureBase
{
protected:
    DemoChatTest()
    {
        chat.setRandomGenerator(QRandomGenerator(3));
        EXPECT_FALSE(waitForOutcome(chat.initializeDemoContent(QStringLiteral("Legal Professional"), model)).failed());
    }

    void answerWith(std::vector<QByteArray> chunks)
    {
        server.on(
            "POST", QStringLiteral("/v1/chat/completions"), test::ScriptedResponse::eventStream(std::move(chunks)));
    }

    bool send(const QString& text, bool preloaded = false)
    {
        return awaitResult(chat.sendDemoMessage(text, preloaded));
    }

    /// The texts of the bubbles, answers' loading marked with "…".
    QStringList bubbles() const
    {
        QStringList texts;
        for (const OnboardingChatMessage& message : chat.chatMessages.get()) {
            texts << (message.isUser ? QStringLiteral("Q:") : QStringLiteral("A:")) + message.text
                    + (message.isLoading ? QStringLiteral("…") : QString());
        }
        return texts;
    }

    const ModelPreference model { QStringLiteral("Corvane Offline"), QStringLiteral("qwen3.5:2b") };
    OnboardingRoleContentLoader content;
    ScriptedChatProviders providers { *this };
    OnboardingDemoChat chat { providers, content };
};

TEST_F(DemoChatTest, ContentFitsTheRoleAndTheProviderUsesTheModelItIsGiven)
{
    ASSERT_TRUE(chat.roleContent.has_value());
    EXPECT_EQ(chat.demoFiles.get(), content.content(u"legal"_qs).brainFiles);
    EXPECT_LE(chat.demoQuestions.get().size(), 4);
    ASSERT_EQ(providers.preferences.size(), 1u);
    EXPECT_EQ(providers.preferences.front(), model) << "private mode's on-device model, never the app's default";

    const QString brain = chat.demoBrainName.get();
    EXPECT_FALSE(waitForOutcome(chat.initializeDemoContent(QStringLiteral("Developer"), model)).failed());
    EXPECT_EQ(chat.demoBrainName.get(), brain) << "the demo is chosen once";
    EXPECT_EQ(providers.preferences.size(), 1u);

    answerWith({ test::sseChunk("Clause 7 caps it."), test::sseDone() });
    ASSERT_TRUE(send(QStringLiteral("What limits our liability?")));
    const QString system = QString::fromUtf8(server.requests().back().body);
    EXPECT_TRUE(system.contains(u"Duzev Arizi called"_qs));
    EXPECT_TRUE(system.contains(u"- Master Services Agreement.pdf"_qs));
}

TEST_F(DemoChatTest, AnswersStreamIntoTheirOwnBubbleAndJoinTheHistory)
{
    EXPECT_FALSE(send(QStringLiteral("   \n")));
    EXPECT_TRUE(chat.chatMessages.get().isEmpty());
    EXPECT_EQ(eventCount(u"User.Onboarding.DemoChat.MessageSent"_qs), 0);

    answerWith({ test::sseChunk("Sixty "), test::sseChunk("days."), test::sseDone() });
    ASSERT_TRUE(send(QStringLiteral("Notice period?"), true));
    EXPECT_EQ(bubbles(), (QStringList { u"Q:Notice period?"_qs, u"A:Sixty days."_qs }));
    EXPECT_FALSE(chat.isLoadingResponse.get());
    ASSERT_TRUE(send(QStringLiteral("And the NDA?")));
    const auto sent = eventsNamed(u"User.Onboarding.DemoChat.MessageSent"_qs);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(demoEventProperty(sent[0], u"message_type"_qs), u"preloaded_question"_qs);
    EXPECT_EQ(demoEventProperty(sent[0], u"message_count"_qs), u"1"_qs);
    EXPECT_EQ(demoEventProperty(sent[1], u"message_count"_qs), u"2"_qs);
    const QString second = QString::fromUtf8(server.requests().back().body);
    EXPECT_TRUE(second.contains(u"Sixty days."_qs)) << "the earlier exchange is the history";
}

// The user's question leaves redacted; the answer the user reads names the user's people again.
TEST_F(DemoChatTest, TheAnswerNamesThePeopleTheQuestionNamed)
{
    answerWith({ test::sseChunk("PERSON_1 signs "), test::sseChunk("for you."), test::sseDone() });
    ASSERT_TRUE(send(QStringLiteral("Does Alice sign the agreement?")));
    EXPECT_FALSE(server.requests().back().body.contains("Alice")) << server.requests().back().body.toStdString();
    EXPECT_EQ(bubbles(), (QStringList { u"Q:Does Alice sign the agreement?"_qs, u"A:Alice signs for you."_qs }));
}

TEST_F(DemoChatTest, EndingsWithoutAnAnswerAreSaidPlainly)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(R"({"error":{"message":"boom"}})", 500));
    ASSERT_TRUE(send(QStringLiteral("Hello?")));
    EXPECT_EQ(bubbles(), (QStringList { u"Q:Hello?"_qs, u"A:"_qs + OnboardingDemoChat::apologyText }));
    EXPECT_FALSE(chat.isLoadingResponse.get());
    const auto failed = eventsNamed(u"User.Onboarding.demoMessage.failed"_qs);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FALSE(demoEventProperty(failed[0], u"Error"_qs).contains(u"boom"_qs))
        << "the event names the kind of failure, not its text";

    // An answer that ends without a word does not spin for ever.
    providers.silent = true;
    OnboardingDemoChat silentChat(providers, content);
    EXPECT_FALSE(waitForOutcome(silentChat.initializeDemoContent(QStringLiteral("Writer"), model)).failed());
    ASSERT_TRUE(awaitResult(silentChat.sendDemoMessage(QStringLiteral("Anyone?"), false)));
    ASSERT_EQ(silentChat.chatMessages.get().size(), 2);
    EXPECT_EQ(silentChat.chatMessages.get().back().text, OnboardingDemoChat::noAnswerText);
    EXPECT_FALSE(silentChat.chatMessages.get().back().isLoading);
    EXPECT_FALSE(silentChat.isLoadingResponse.get());
}

TEST_F(DemoChatTest, AFailureAfterSomePiecesReplacesThemAndLeavesTheHistoryAlone)
{
    test::ScriptedResponse cut = test::ScriptedResponse::eventStream({ test::sseChunk("Partial answ") });
    cut.headers = { { "Content-Type", "text/event-stream" }, { "Content-Length", "100000" } };
    cut.cutAfterChunks = true;
    server.on("POST", QStringLiteral("/v1/chat/completions"), cut);
    ASSERT_TRUE(send(QStringLiteral("First?")));
    EXPECT_EQ(bubbles(), (QStringList { u"Q:First?"_qs, u"A:"_qs + OnboardingDemoChat::apologyText }));

    answerWith({ test::sseChunk("Fine."), test::sseDone() });
    ASSERT_TRUE(send(QStringLiteral("Second?")));
    const QString body = QString::fromUtf8(server.requests().back().body);
    EXPECT_FALSE(body.contains(u"First?"_qs)) << "a failed exchange is not history";
}

TEST_F(DemoChatTest, ASecondSendWhileAnsweringIsRefused)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::eventStream(
            { test::sseChunk("One "), test::sseChunk("two."), test::sseDone() }, std::chrono::milliseconds(100)));
    auto first = chat.sendDemoMessage(QStringLiteral("First"), false);
    ASSERT_TRUE(chat.isLoadingResponse.get());
    EXPECT_FALSE(awaitResult(chat.sendDemoMessage(QStringLiteral("Second"), false)));
    EXPECT_TRUE(awaitResult(std::move(first)));
    EXPECT_EQ(bubbles(), (QStringList { u"Q:First"_qs, u"A:One two."_qs }));
}

TEST(DemoChatWithoutProviderTest, SendingBeforeSetupAddsNothing)
{
    test::ProviderFixtureBase fixture;
    OnboardingRoleContentLoader content;
    ScriptedChatProviders providers(fixture);
    OnboardingDemoChat chat(providers, content);
    EXPECT_FALSE(awaitResult(chat.sendDemoMessage(QStringLiteral("Hi"), false)));
    EXPECT_TRUE(chat.chatMessages.get().isEmpty());
}

} // namespace
