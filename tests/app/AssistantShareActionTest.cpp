// Sharing a brain asked of the assistant in the chat of the program as it is composed: this
// desktop has no sharing service, so the assistant says so and the brain stays private.
#include "app/AppDelegate.h"
#include "brain/BrainItemHub.h"
#include "chat/ViewModel.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {

TEST(AssistantShareActionTest, SharingABrainSaysSharingIsNotAvailableHereAndKeepsItPrivate)
{
    QTemporaryDir dir;
    AppEnvironment::Machine machine = test::machineOverHome(dir, makeTestPlatformServices().services);
    machine.storeFolder = dir.path();
    auto delegate = std::make_unique<AppDelegate>(test::composeOffline(std::move(machine)));
    delegate->applicationDidFinishLaunching();
    StoreContext& context = delegate->stores().main().viewContext();
    BrainItemNew brain;
    brain.brainId = QUuid::createUuid();
    brain.name = QStringLiteral("Work Now");
    ASSERT_TRUE(BrainItemHub::saveBrain(brain, context));

    chat::ViewModel& session = delegate->chatSession();
    session.sendLocal(QStringLiteral("share Work Now"), false);
    const auto replied = [&] {
        for (const chat::MessageRow& row : session.messages()) {
            if (row.responseText.contains(QStringLiteral("Sharing brains is not available on this computer"))) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(async_test::processEventsUntil(replied));
    Result<QList<BrainItemNew>> stored = context.fetch<BrainItemNew>();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1);
    EXPECT_FALSE(stored->first().iSharedWithOthers);
}

} // namespace corvane
