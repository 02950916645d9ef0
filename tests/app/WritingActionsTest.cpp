/*
 * Composes the whole program over a temporary home with its chat endpoints pointed at one local
 * scripted server, puts text in the selection clipboard and presses a global shortcut. What counts
 * is the body of the request that then reaches the server, not any answer. The selection has to be
 * written before the key press, and the launch has to come before both.
 */
#include "ai/engine/WritingActions.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "app/AppDelegate.h"
#include "platform/GlobalHotKeys.h"
#include "platform/InMemoryClipboard.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"
#include "testing/TextLists.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane {
namespace writing_actions_at_launch_test {

// A shortcut names its action by title only: the completion must carry the table's instruction,
// not the selection alone.
TEST(WritingActionsTest, AShortcutsActionRunsOnTheSelectionWithItsBuiltInInstruction)
{
    // Declared before the delegate, so the folder and the server are destroyed after it.
    QTemporaryDir folder;
    test::ScriptedServer server;
    TestPlatformServices platform = makeTestPlatformServices();
    AppEnvironment::Machine machine = test::machineOverHome(folder, platform.services, server.baseUrl());
    const QUrl endpoint = server.url(QStringLiteral("/v1/chat/completions"));
    machine.chatEndpoints = { { AIProviderEnum::openAI, endpoint }, { AIProviderEnum::corvane, endpoint },
        { AIProviderEnum::tovalo, endpoint } };
    AppEnvironment environment = AppEnvironment::compose(std::move(machine));
    ASSERT_TRUE(environment.aiEntries);
    // Taken before the environment is moved into the delegate; the shared pointer still reaches
    // the same entries afterwards.
    const std::shared_ptr<AIEntries> entries = environment.aiEntries;
    AppDelegate delegate(std::move(environment));
    delegate.applicationDidFinishLaunching();

    EXPECT_EQ(entries->engine().services().findAlgo(QStringLiteral("Fix grammar")).prompt,
        findAlgo(QStringLiteral("Fix grammar")).prompt);

    ClipboardContent selected;
    selected.plainText = QStringLiteral("helo wrld");
    ASSERT_TRUE(platform.clipboard->write(selected, ClipboardMode::Selection));
    ASSERT_TRUE(platform.hotKeys->press(QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_G)));
    // Whichever service the default model names, the one request carries the selection.
    auto commandRequest = [&]() -> std::optional<QByteArray> {
        // Matching on the misspelled selection passes over requests that launching may have sent.
        for (const test::RecordedRequest& request : server.requests()) {
            if (request.body.contains("helo wrld")) {
                return request.body;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(async_test::processEventsUntil([&] { return commandRequest().has_value(); }));
    const QByteArray body = *commandRequest();
    // The title "Fix grammar" alone would not match: the word "mistakes" has to come from the
    // instruction.
    EXPECT_TRUE(body.contains("Fix grammar mistakes")) << body.toStdString();
    EXPECT_TRUE(body.contains("helo wrld"));
}

} // namespace writing_actions_at_launch_test
} // namespace corvane
