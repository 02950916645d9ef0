/*
 * Tests what the assistant does when a small model has to choose an action or a provider reports
 * an error. The classifier narrows a message to candidate actions, builds a numbered question and
 * reads the number from the reply; the bridge test runs these steps together with a fake model.
 * The error tests turn raw provider messages into a card with ways to switch.
 */
#include "assistant/AssistantChatBridge.h"
#include "assistant/routing/OfflineActionClassifier.h"
#include "assistant/routing/ProviderErrorAssist.h"
#include "redaction/ProgramText.h"

#include "AssistantTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

// Answers every message with the same text and records what it was sent, so a test can also prove
// that no model was asked.
class FixedSender final : public ModelSender
{
public:
    explicit FixedSender(QString reply)
        : m_reply(std::move(reply))
    { }
    QCoro::Task<QString> send(QString systemPrompt, QString message) override
    {
        calls.append({ systemPrompt, message });
        co_return m_reply;
    }
    QList<std::pair<QString, QString>> calls;

private:
    QString m_reply;
};

TEST(OfflineActionClassifierTest, CandidatesPromptAndChoice)
{
    EXPECT_TRUE(OfflineActionClassifier::candidates(u"hello there"_s).isEmpty());
    // Order matters as well as content: the number in a model's reply selects by position,
    // starting at 1.
    EXPECT_EQ(OfflineActionClassifier::candidates(u"connect my notion brain"_s),
        (QList<ActionID> { ActionID::createBrain, ActionID::listBrains, ActionID::getBrainStatus,
            ActionID::addFilesToBrain, ActionID::reindexBrain, ActionID::connectSource }));
    const QString prompt = OfflineActionClassifier::prompt(u"switch to claude"_s, { ActionID::switchChatModel });
    EXPECT_EQ(programText::unmarked(prompt),
        u"The user said: \"switch to claude\"\n\nWhich app action do they want?\n0 = none, just answer their message "
        u"normally\n1 = Switch the AI model or provider\n\nAnswer with ONE number only."_s);
    // Anything but a plain number from 1 to 5 must become 0, "no action": 7 is out of range,
    // leading words disqualify the reply, and twenty digits must not wrap into a valid choice.
    // Spaces, a final full stop and a think block are tolerated.
    EXPECT_EQ(OfflineActionClassifier::parseChoice(u"7"_s, 5), 0);
    EXPECT_EQ(OfflineActionClassifier::parseChoice(u" 3."_s, 5), 3);
    EXPECT_EQ(OfflineActionClassifier::parseChoice(u"Answer: 2"_s, 5), 0);
    EXPECT_EQ(OfflineActionClassifier::parseChoice(u"<think>maybe 4</think>2"_s, 5), 2);
    EXPECT_EQ(OfflineActionClassifier::parseChoice(u"99999999999999999999"_s, 5), 0);
}

TEST(OfflineActionClassifierTest, StageBRunsTheChosenAction)
{
    auto bridge = std::make_shared<AssistantChatBridge>(test::fullRegistry(), AssistantBridgeServices {});
    // The reply "2" has to select the second candidate, which the test expects to be `listBrains`.
    auto sender = std::make_shared<FixedSender>(u"2"_s);
    auto reply = async_test::awaitResult(bridge->handleStageB(u"what brains are there, roughly"_s, QString(), sender));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->executedActionID, ActionID::listBrains);
    EXPECT_EQ(sender->calls.first().first, OfflineActionClassifier::systemPrompt());
    // This message has no candidates, so the model must not be called at all.
    auto none = std::make_shared<FixedSender>(u"hello"_s);
    EXPECT_FALSE(async_test::awaitResult(bridge->handleStageB(u"hello there"_s, QString(), none)));
    EXPECT_TRUE(none->calls.isEmpty());
}

TEST(ProviderErrorAssistTest, ExplainsAccountErrorsAndOffersOtherProviders)
{
    const QMap<QString, QStringList> catalog { { u"Groq"_s, { u"llama"_s } }, { u"Anthropic"_s, { u"claude"_s } },
        { u"OpenAI"_s, { u"gpt-4o"_s } }, { u"Empty"_s, {} } };
    // The text matches two causes, 401 and rate limit, and the title shows that the key error
    // wins.
    auto assist = ProviderErrorAssist::assist(
        u"Bad response: 401 (rate limit) key sk-proj-abcdefghijklmnopqrstu"_s, u"OpenAI"_s, catalog);
    ASSERT_TRUE(assist);
    EXPECT_EQ(assist->card.title, u"Your OpenAI API key looks invalid or expired."_s);
    // OpenAI itself failed and Empty has no models, which leaves Anthropic and Groq, in the map's
    // key order.
    ASSERT_EQ(assist->card.options.size(), 2);
    EXPECT_EQ(assist->card.options.at(0).command, u"switch to anthropic"_s);
    EXPECT_EQ(assist->card.options.at(1).label, u"Switch to Groq"_s);
    EXPECT_FALSE(assist->text.contains(u"abcdefghijklmnop"_s));
    EXPECT_FALSE(assist->card.subtitle->contains(u"abcdefghijklmnop"_s));
    EXPECT_TRUE(
        assist->text.endsWith(u"You can fix it in Preferences → AI Providers, or switch below and ask again."_s));

    // An empty catalog leaves nothing to switch to, but the error is still explained.
    EXPECT_TRUE(ProviderErrorAssist::assist(u"You exceeded your current quota"_s, u"OpenAI"_s, {}));
    EXPECT_FALSE(ProviderErrorAssist::assist(u"Bad response: 500"_s, u"OpenAI"_s, catalog));
    const auto longError = ProviderErrorAssist::assist(u"\n"_s + u"rate limit "_s.repeated(40), u"X"_s, {});
    ASSERT_TRUE(longError);
    // The repeated text is 440 characters long; 180 of them remain after the prefix.
    EXPECT_EQ(longError->card.subtitle->size(), QString(u"Provider said: "_s).size() + 180);
}

} // namespace
} // namespace corvane::assistant
