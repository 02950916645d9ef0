#include "app/ChatScreenWiring.h"

#include "ai/factory/FeatureModelStorage.h"
#include "app/AppDelegate.h"
#include "app/ChatWiring.h"
#include "brain/BrainItemHub.h"
#include "chat/ViewModel.h"
#include "chat/screen/ChatModelSwitch.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/desktop/PlatformServices.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"

#include "testing/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane {
namespace app_chat_model_defaults_test {

TEST(ChatModelDefaultsTest, EachBrainIsFoundByItsIdWhateverItsNameAndTheGeneralChatHasNone)
{
    QTemporaryDir folder;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    auto synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    FeatureModelStorage(*synced, defaults.get(), false)
        .saveSelection(
            { QStringLiteral("Corvane"), QStringLiteral("corvane-fast") }, QStringLiteral("accuracyZazedEdod"));
    AppEnvironment::Machine machine = test::machineOverHome(folder, makeTestPlatformServices().services);
    machine.defaults = defaults;
    machine.synced = synced;
    machine.storeFolder = folder.filePath(QStringLiteral("stores"));
    AppEnvironment environment = test::composeOffline(std::move(machine));
    AppDelegate delegate(std::move(environment));

    // Names in scripts that keep no letter of a file-safe name, which once made them one brain.
    const ModelPreference embedding { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
    StoreContext& context = delegate.stores().main().viewContext();
    BrainItemNew cyrillic = BrainItemHub::getNewBrain(QStringLiteral("Мозг"), embedding);
    cyrillic.defaultChatProvider = QStringLiteral("Claude");
    cyrillic.defaultChatModel = QStringLiteral("claude-3-5-sonnet");
    ASSERT_TRUE(BrainItemHub::saveBrain(cyrillic, context).ok());
    BrainItemNew greek = BrainItemHub::getNewBrain(QStringLiteral("Βάση"), embedding);
    greek.defaultChatProvider = QStringLiteral("OpenAI");
    greek.defaultChatModel = QStringLiteral("gpt-4o");
    ASSERT_TRUE(BrainItemHub::saveBrain(greek, context).ok());
    // A brain named "default" without defaults of its own.
    BrainItemNew named = BrainItemHub::getNewBrain(QStringLiteral("default"), embedding);
    ASSERT_TRUE(BrainItemHub::saveBrain(named, context).ok());

    const chat::ChatModelSwitchServices switching = chatModelSwitchServices(delegate.chat().chatScreenSources());
    ASSERT_TRUE(switching.defaultChatModel);
    const ModelPreference feature { QStringLiteral("Corvane"), QStringLiteral("corvane-fast") };
    const struct
    {
        const char* name;
        QString brainName;
        std::optional<QUuid> brainId;
        ModelPreference expected;
    } cases[] = {
        { "Cyrillic", QStringLiteral("Мозг"), cyrillic.brainId,
            { QStringLiteral("Claude"), QStringLiteral("claude-3-5-sonnet") } },
        { "Greek", QStringLiteral("Βάση"), greek.brainId, { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") } },
        { "general chat, whatever name it shows", QStringLiteral("Мозг"), std::nullopt, feature },
        { "a brain named default without defaults", QStringLiteral("default"), named.brainId, feature },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chat::ChatSessionState& state = delegate.chatSession().session();
        state.selectedBrain = c.brainName;
        state.selectedBrainId = c.brainId;
        EXPECT_EQ(switching.defaultChatModel(), c.expected);
    }
}

} // namespace app_chat_model_defaults_test
} // namespace corvane
