#include "assistant/AssistantChatRoute.h"

#include "AssistantTestSupport.h"
#include "foundation/UsageLog.h"
#include "support/AsyncTestSupport.h"
#include "vocabulary/AIProviderEnum.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {

namespace route_test_detail {

/// A model that answers from a script and remembers what it was asked.
class RouteSender final : public ModelSender
{
public:
    explicit RouteSender(QList<QString> replies)
        : m_replies(std::move(replies))
    { }
    QCoro::Task<QString> send(QString systemPrompt, QString message) override
    {
        prompts.append(systemPrompt);
        messages.append(message);
        if (m_replies.isEmpty()) {
            throw AppException(AppError(u"test"_s, 1, u"down"_s));
        }
        co_return m_replies.takeFirst();
    }
    QStringList prompts;
    QStringList messages;

private:
    QList<QString> m_replies;
};

ModelPreference localModel()
{
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::offlineAI), u"llama3"_s };
}

ModelPreference remoteModel()
{
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), u"gpt-4o"_s };
}

} // namespace route_test_detail
using namespace route_test_detail;

class AssistantChatRouteFallbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installUsageLog(std::make_shared<UsageLog>(
            [] { return true; }, [this](const QString& name, const UsageProperties&) { events.append(name); }));
    }
    void TearDown() override { installUsageLog(nullptr); }

    std::shared_ptr<AssistantChatRoute> route(std::shared_ptr<RouteSender> cheap, std::shared_ptr<RouteSender> chat,
        ModelPreference model, AssistantBridgeServices services = {})
    {
        auto made = std::make_shared<AssistantChatRoute>(
            std::make_shared<AssistantChatBridge>(test::fullRegistry(), std::move(services)),
            [cheap]() -> std::shared_ptr<ModelSender> { return cheap; }, dir.filePath(u"prompts.json"_s));
        made->setChatModel([model] { return model; }, [chat]() -> std::shared_ptr<ModelSender> { return chat; });
        return made;
    }

    QTemporaryDir dir;
    QStringList events;
};

TEST_F(AssistantChatRouteFallbackTest, ALocalChatModelPicksTheActionItselfAndTheSorterStaysQuiet)
{
    auto cheap = std::make_shared<RouteSender>(QList<QString> {});
    auto chat = std::make_shared<RouteSender>(QList<QString> { u"2"_s, u"0"_s });
    auto local = route(cheap, chat, localModel());

    auto reply
        = async_test::awaitResult(local->handleInThread(u"t"_s, u"what brains are there, roughly"_s, QString(), {}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(local->lastAction(u"t"_s), ActionID::listBrains);
    EXPECT_EQ(chat->messages.size(), 1);
    EXPECT_TRUE(cheap->messages.isEmpty());

    // The model says "none": the message goes on to the ordinary answer, and that is counted.
    EXPECT_FALSE(async_test::awaitResult(local->handleInThread(u"t"_s, u"which brain is biggest"_s, QString(), {})));
    EXPECT_TRUE(events.contains(u"Assistant.FallThrough"_s));
    EXPECT_TRUE(cheap->messages.isEmpty());
}

TEST_F(AssistantChatRouteFallbackTest, ModelSuggestedChipsFollowAnActionWithoutFixedNextSteps)
{
    auto cheap = std::make_shared<RouteSender>(
        QList<QString> { u"{\"suggestions\":[\"Delete the Taxes brain\",\"What did the court decide?\"]}"_s });
    auto chat = std::make_shared<RouteSender>(QList<QString> {});
    auto remote = route(cheap, chat, remoteModel());

    auto reply = async_test::awaitResult(remote->handleInThread(u"t"_s, u"switch to dark mode"_s, QString(), {}));
    ASSERT_TRUE(reply && reply->happyChips);
    ASSERT_EQ(reply->happyChips->size(), 1);
    EXPECT_EQ(reply->happyChips->first().label, u"What did the court decide?"_s);
    ASSERT_EQ(cheap->messages.size(), 1);
    EXPECT_TRUE(cheap->messages.first().startsWith(u"The assistant just replied: "_s));
    EXPECT_TRUE(chat->messages.isEmpty());

    // A local chat model is never asked for chips.
    auto quiet = std::make_shared<RouteSender>(QList<QString> { u"{\"suggestions\":[\"What next?\"]}"_s });
    auto local = route(quiet, chat, localModel());
    auto plain = async_test::awaitResult(local->handleInThread(u"t"_s, u"switch to dark mode"_s, QString(), {}));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->happyChips);
    EXPECT_TRUE(quiet->messages.isEmpty());
}

TEST_F(AssistantChatRouteFallbackTest, ProductQuestionsAreGroundedAndAccountErrorsExplained)
{
    AssistantBridgeServices services;
    services.modelCatalog = [] {
        return QMap<QString, QStringList> { { u"OpenAI"_s, { u"gpt-4o"_s } }, { u"Anthropic"_s, { u"claude"_s } } };
    };
    auto remote = route(nullptr, nullptr, remoteModel(), services);

    const QString product = u"how do I reindex a brain in Corvane?"_s;
    EXPECT_NE(remote->groundedQuestion(product), product);
    EXPECT_TRUE(remote->groundedQuestion(product).endsWith(product));
    EXPECT_EQ(remote->groundedQuestion(u"what is the capital of Peru?"_s), u"what is the capital of Peru?"_s);

    const auto assist = remote->providerErrorReply(
        u"Bad response: 401 invalid api key sk-abcdefghijklmnopqrstuvwxyz123456"_s, u"OpenAI"_s);
    ASSERT_TRUE(assist && assist->actionCard);
    EXPECT_TRUE(assist->text.startsWith(u"Your OpenAI API key looks invalid or expired."_s));
    EXPECT_FALSE(assist->text.contains(u"abcdefghijklmnopqrstuvwxyz123456"_s));
    const auto card = ActionCardPayload::decode(*assist->actionCard);
    ASSERT_TRUE(card);
    ASSERT_FALSE(card->options.isEmpty());
    EXPECT_EQ(card->options.first().command, u"switch to anthropic"_s);
    EXPECT_FALSE(remote->providerErrorReply(u"connection reset by peer"_s, u"OpenAI"_s));
}

} // namespace corvane::assistant
