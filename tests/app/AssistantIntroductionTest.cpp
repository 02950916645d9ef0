#include "assistant/AssistantIntroduction.h"
#include "app/AppDelegate.h"
#include "assistant/ActionCard.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "foundation/UserDefaults.h"
#include "store/StoreStacks.h"

#include <QTemporaryDir>

#include "testing/MachineOverHome.h"

#include <gtest/gtest.h>

namespace corvane {

namespace introduction_test_detail {

struct LaunchedApp
{
    LaunchedApp()
    {
        AppEnvironment::Machine machine = test::machineOverHome(dir, makeTestPlatformServices().services);
        machine.storeFolder = dir.path();
        defaults = machine.defaults;
        AppEnvironment environment = test::composeOffline(std::move(machine));
        delegate = std::make_unique<AppDelegate>(std::move(environment));
        delegate->applicationDidFinishLaunching();
    }

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<AppDelegate> delegate;
};

} // namespace introduction_test_detail
using namespace introduction_test_detail;

TEST(AssistantIntroductionTest, WaitsForTheQuickChatAndPostsOnce)
{
    LaunchedApp app;
    chat::ChatThreads& threads = app.delegate->chatThreads();
    chat::ViewModel& session = app.delegate->chatSession();
    const QString pending = assistant::AssistantWelcomeCopy::pendingIntroductionKey;
    app.defaults->setValue(pending, true);
    assistant::AssistantPromptStore::WelcomeCopy stored;
    stored.threadTitle = QStringLiteral("  Hello there  ");

    threads.session().selectedBrain = QStringLiteral("Taxes");
    EXPECT_FALSE(injectAssistantIntroductionIfPending(threads, session, *app.defaults, false, stored));
    EXPECT_TRUE(app.defaults->boolValue(pending));

    threads.session().selectedBrain = chat::defaultBrainName;
    ASSERT_TRUE(injectAssistantIntroductionIfPending(threads, session, *app.defaults, false, stored));
    EXPECT_FALSE(app.defaults->contains(pending));
    ASSERT_EQ(session.messages().size(), 1);
    const chat::MessageRow& row = session.messages().first();
    EXPECT_TRUE(row.isAssistantReply);
    EXPECT_TRUE(row.sendText.isEmpty());
    EXPECT_TRUE(row.responseText.contains(QStringLiteral("Add files and folders, and I'll index them.")));
    ASSERT_TRUE(row.actionCard);
    const auto card = assistant::ActionCardPayload::decode(*row.actionCard);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->options.first().command, QStringLiteral("create a brain"));
    ASSERT_TRUE(threads.session().currentUUID);
    EXPECT_EQ(threads.list().savedThreadCount(), 1);

    EXPECT_FALSE(injectAssistantIntroductionIfPending(threads, session, *app.defaults, false, stored));
    EXPECT_EQ(session.messages().size(), 1);
}

TEST(AssistantIntroductionTest, AnExistingInstallationIsArmedOnlyOnce)
{
    auto defaults = UserDefaults::createTemporary();
    EXPECT_TRUE(assistant::AssistantWelcomeCopy::armIntroForExistingUserIfNeeded(*defaults));
    EXPECT_TRUE(defaults->boolValue(assistant::AssistantWelcomeCopy::pendingIntroductionKey));
    defaults->remove(assistant::AssistantWelcomeCopy::pendingIntroductionKey);
    EXPECT_FALSE(assistant::AssistantWelcomeCopy::armIntroForExistingUserIfNeeded(*defaults));
    EXPECT_FALSE(defaults->boolValue(assistant::AssistantWelcomeCopy::pendingIntroductionKey));
}

} // namespace corvane
