// The width of a local server's embedding model in the program as main() composes it: a brain
// indexed with a model of the user's own server has its questions embedded at the width that server
// really serves, which the launch asks it for, not at the width the model's name suggests.
#include "ai/factory/SharedProviders.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "support/AsyncTestSupport.h"
#include "support/MachineOverHome.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace corvane::local_embedding_width_test {

using async_test::processEventsUntil;

TEST(LocalEmbeddingWidthTest, TheLaunchAsksTheServerOfABrainsEmbeddingModelForItsWidth)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"house-embedder","object":"model"}]})"));
    // A width no model name suggests: five.
    server.respond("POST", QStringLiteral("/v1/embeddings"), [](const test::RecordedRequest&) {
        return test::ScriptedResponse::json(
            R"({"object":"list","model":"house-embedder","data":[{"object":"embedding","index":0,)"
            R"("embedding":[0.1,0.2,0.3,0.4,0.5]}],"usage":{"prompt_tokens":2,"total_tokens":2}})");
    });
    AppEnvironment environment
        = AppEnvironment::compose(test::machineOverHome(home, makeTestPlatformServices().services, server.baseUrl()));
    environment.defaults->setValue(
        QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(connections.saveSelection(
        ProviderMeta { server.baseUrl().toString(), QString() }, aiProvider::rawValue(AIProviderEnum::lmStudio))));
    const std::shared_ptr<SharedProviders> shared = environment.sharedProviders;
    AppDelegate delegate(std::move(environment));
    const ModelPreference embedder { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("house-embedder") };
    ASSERT_TRUE(delegate.brains()->saveBrain(BrainItemHub::getNewBrain(QStringLiteral("House"), embedder)));
    ASSERT_EQ(shared->embedModelDimension(embedder, nullptr), 768) << "before the launch the name decides";

    QSignalSpy launched(&delegate, &AppDelegate::launchJobsFinished);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    ASSERT_TRUE(processEventsUntil([&] { return shared->embedModelDimension(embedder, nullptr) == 5; }))
        << "the width the server serves";

    const auto probes = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
    ASSERT_EQ(probes.size(), 1u) << "asked once for the one model";
    const nlohmann::json body = nlohmann::json::parse(probes.front().body.toStdString());
    EXPECT_EQ(body.value("model", std::string()), "house-embedder");
}

} // namespace corvane::local_embedding_width_test
