// The launch of the program as main() composes it takes the remote copy of the assistant's prompt
// document once, from the host the machine names.
#include "app/AppDelegate.h"
#include "assistant/AssistantPromptStore.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace corvane {

TEST(AssistantPromptsRefreshTest, TheLaunchTakesTheRemotePromptDocumentOnce)
{
    const QString path = assistant::AssistantPromptStore::defaultFilePath();
    QFile::remove(path);
    QTemporaryDir home;
    test::ScriptedServer server;
    const QByteArray document = R"({"happySuggesterPrompt":"Suggest three follow-ups, briefly."})";
    server.on("GET", QStringLiteral("/AssistantPrompts.json"), test::ScriptedResponse::json(document));
    AppEnvironment::Machine machine
        = test::machineOverHome(home, makeTestPlatformServices().services, server.baseUrl());
    machine.assistantPromptsHost = server.baseUrl();
    AppDelegate delegate(test::composeOffline(std::move(machine)));
    delegate.applicationDidFinishLaunching();
    const auto taken = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll() == document;
    };
    EXPECT_TRUE(async_test::processEventsUntil(taken)) << "the downloaded bytes are the local document";
    const auto asked = server.requestsTo("GET", QStringLiteral("/AssistantPrompts.json"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked.front().query.startsWith(QStringLiteral("r="))) << "a fresh query passes every cache";
    EXPECT_EQ(assistant::AssistantPromptStore::happySuggesterPrompt(QStringLiteral("built-in"), path),
        QStringLiteral("Suggest three follow-ups, briefly."));
    QFile::remove(path);
}

} // namespace corvane
