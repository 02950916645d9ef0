#include "chat/screen/ChatModelSwitch.h"

#include "chat/screen/ChatScreenTestSupport.h"

namespace corvane::chat::test {

class ChatModelSwitchTest : public ::testing::Test, public ChatScreenFixture
{
protected:
    ChatModelSwitchServices switching()
    {
        ChatModelSwitchServices services;
        services.providerFor = [this](const ModelPreference& preference) -> std::shared_ptr<BaseAIProvider> {
            asked.append(preference);
            if (refuse) {
                return nullptr;
            }
            const std::optional<AIProviderEnum> kind = aiProvider::fromRaw(preference.provider);
            return provider(kind.value_or(AIProviderEnum::openAI), preference.model);
        };
        services.defaultChatModel = [] {
            return ModelPreference { QStringLiteral("Corvane"), QStringLiteral("gpt-4.1-mini") };
        };
        return services;
    }

    QList<ModelPreference> asked;
    bool refuse = false;
};

TEST_F(ChatModelSwitchTest, AnotherModelOrProviderGetsANewAdapterTheSameModelKeepsIt)
{
    threads->session().currentSystemMessage = QStringLiteral("Answer briefly.");
    const std::shared_ptr<BaseAIProvider> before = vm->api();

    const ModelPreference same { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    applyChatModelChoice(*vm, same, switching());
    EXPECT_EQ(vm->api(), before);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(threads->session().currentModel, same);

    const struct
    {
        const char* name;
        ModelPreference choice;
    } switches[] = {
        { "same provider, other model", { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o-mini") } },
        { "other provider", { QStringLiteral("Claude"), QStringLiteral("claude-sonnet") } },
    };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        const std::shared_ptr<BaseAIProvider> previous = vm->api();
        applyChatModelChoice(*vm, s.choice, switching());
        ASSERT_NE(vm->api(), nullptr);
        EXPECT_NE(vm->api(), previous);
        EXPECT_EQ(vm->api()->getModelPreference(), s.choice);
        EXPECT_EQ(vm->api()->systemMessage().content, QStringLiteral("Answer briefly."));
        EXPECT_DOUBLE_EQ(vm->api()->temperature(), 0.5);
        EXPECT_EQ(threads->session().currentModel, s.choice);
    }
}

TEST_F(ChatModelSwitchTest, OtherEditionsServiceIsReplacedByTheDefaultAndTheChatNamesTheModelThatAnswers)
{
    // The default (the maker's service) is applied the normal way: a new adapter for it.
    applyChatModelChoice(
        *vm, ModelPreference { QStringLiteral("Tovalo"), QStringLiteral("openai/gpt-4.1") }, switching());
    const ModelPreference fallback { QStringLiteral("Corvane"), QStringLiteral("gpt-4.1-mini") };
    EXPECT_EQ(asked, QList<ModelPreference> { fallback });
    ASSERT_NE(vm->api(), nullptr);
    EXPECT_EQ(vm->api()->getModelPreference(), fallback);
    EXPECT_EQ(threads->session().currentModel, fallback);

    // In the Tovalo edition that default is the other edition's too: the adapter stays and the chat
    // names its model, not the refused one.
    asked.clear();
    const std::shared_ptr<BaseAIProvider> before = vm->api();
    ChatModelSwitchServices tovalo = switching();
    tovalo.tovaloEdition = true;
    threads->session().currentModel = ModelPreference { QStringLiteral("Claude"), QStringLiteral("shown-only") };
    applyChatModelChoice(*vm, ModelPreference { QStringLiteral("Corvane"), QStringLiteral("gpt-4.1") }, tovalo);
    EXPECT_EQ(vm->api(), before);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(threads->session().currentModel, before->getModelPreference());
}

TEST_F(ChatModelSwitchTest, AModelSwitchedMidThreadKeepsTheThreadsHistory)
{
    ASSERT_TRUE(threads->ops().createThreads(QStringLiteral("Trip"), QUuid::createUuid(),
        threads->session().currentModel, QStringLiteral("Answer briefly.")));
    MessageRow turn;
    turn.sendText = QStringLiteral("Where is the hotel?");
    turn.responseText = QStringLiteral("Next to the station.");
    threads->session().messages = { turn };
    vm->api()->appendToHistoryList(turn.sendText, turn.responseText);

    applyChatModelChoice(
        *vm, ModelPreference { QStringLiteral("Claude"), QStringLiteral("claude-sonnet") }, switching());
    ASSERT_NE(vm->api(), nullptr);
    QStringList history;
    for (const wire::Message& message : vm->api()->history()) {
        history << message.content;
    }
    EXPECT_EQ(history, (QStringList { turn.sendText, turn.responseText }));
}

TEST_F(ChatModelSwitchTest, AChoiceWithoutAnAdapterNeverAnswersFromThePreviousModel)
{
    refuse = true;
    applyChatModelChoice(
        *vm, ModelPreference { QStringLiteral("Claude"), QStringLiteral("claude-sonnet") }, switching());
    EXPECT_EQ(vm->api(), nullptr);
    EXPECT_EQ(threads->session().currentModel.provider, QStringLiteral("Claude"));
}

TEST_F(ChatModelSwitchTest, TheSettingsModelRowSwitchesTheSessionsAdapter)
{
    ChatScreenServices services = screenServices();
    services.applyModel = [this](const ModelPreference& model) {
        applyChatModelChoice(*vm, model, switching());
    };
    screen = std::make_unique<ChatScreenModel>(std::move(services));
    screen->chooseModel(ModelPreference { QStringLiteral("Claude"), QStringLiteral("claude-sonnet") });
    ASSERT_NE(vm->api(), nullptr);
    EXPECT_EQ(vm->api()->kind(), AIProviderEnum::claude);
    ASSERT_TRUE(
        async_test::processEventsUntil([&] { return screen->currentModel().provider == QStringLiteral("Claude"); }));
}

} // namespace corvane::chat::test
