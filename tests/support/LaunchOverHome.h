#pragma once

#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "platform/desktop/PlatformServices.h"
#include "support/AsyncTestSupport.h"
#include "support/MachineOverHome.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace corvane::test {

/// Launches the program as main() composes it over `home` (see `machineOverHome`): its services,
/// the OpenAI chat requests and the model catalogue at `server`, an OpenAI key saved, and
/// `prepare` (settings, further connections) applied to the environment before the launch.
/// `delegate` holds the program once its launch jobs have finished; a failure is fatal.
inline void launchWithOpenAIOverHome(const QTemporaryDir& home, const ScriptedServer& server,
    std::unique_ptr<AppDelegate>& delegate, const std::function<void(AppEnvironment&)>& prepare = {})
{
    AppEnvironment::Machine machine = machineOverHome(home, makeTestPlatformServices().services, server.baseUrl());
    machine.chatEndpoints = { { AIProviderEnum::openAI, server.url(QStringLiteral("/v1/chat/completions")) } };
    AppEnvironment environment = AppEnvironment::compose(std::move(machine));
    // The model catalogue comes from the scripted server, so the providers' boot after it ends here.
    environment.defaults->setValue(
        QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));
    if (prepare) {
        prepare(environment);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    delegate = std::make_unique<AppDelegate>(std::move(environment));
    QSignalSpy launched(delegate.get(), &AppDelegate::launchJobsFinished);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return launched.count() > 0; }));
}

} // namespace corvane::test
