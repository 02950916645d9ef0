// The next steps the assistant offers after it made a brain, in the chat of the program as it is
// composed: only steps this computer can take are offered.
#include "app/AppDelegate.h"
#include "chat/ViewModel.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {

TEST(AssistantNextStepsTest, ANewBrainOffersItsFilesAndNoNotesAppThisComputerCannotRead)
{
    QTemporaryDir dir;
    AppEnvironment::Machine machine = test::machineOverHome(dir, makeTestPlatformServices().services);
    machine.storeFolder = dir.path();
    auto delegate = std::make_unique<AppDelegate>(test::composeOffline(std::move(machine)));
    delegate->applicationDidFinishLaunching();

    chat::ViewModel& session = delegate->chatSession();
    session.sendLocal(QStringLiteral("create a brain called Taxes"), false);
    std::optional<QList<chat::HappyChip>> chips;
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        for (const chat::MessageRow& row : session.messages()) {
            if (row.happyChips && !row.happyChips->isEmpty()) {
                chips = row.happyChips;
                return true;
            }
        }
        return false;
    }));
    QStringList labels;
    for (const chat::HappyChip& chip : *chips) {
        labels << chip.label;
    }
    EXPECT_EQ(labels, QStringList { QStringLiteral("Add files to Taxes") });

    // Asked all the same, the assistant says why it cannot, in its own words.
    session.sendLocal(QStringLiteral("connect apple notes to Taxes"), false);
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        for (const chat::MessageRow& row : session.messages()) {
            if (row.responseText.contains(QStringLiteral("Apple Notes isn't available on this computer"))) {
                return true;
            }
        }
        return false;
    }));
}

} // namespace corvane
