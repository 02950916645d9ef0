// The width of a local server's embedding model in the program as main() composes it: a brain
// indexed with a model of the user's own server has its questions embedded at the width that server
// really serves, which the launch asks it for, not at the width the model's name suggests.
#include "ai/factory/SharedProviders.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "index/document/DocumentManager.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/vector/HybridRetrieval.h"
#include "index/vector/VectorStore.h"
#include "rag/BrainContext.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace corvane::local_embedding_width_test {

using async_test::awaitResult;
using async_test::processEventsUntil;

/// The program as main() composes it, with the user's own server as its embedding service.
AppEnvironment programOnServer(const QTemporaryDir& home, const test::ScriptedServer& server)
{
    AppEnvironment environment
        = AppEnvironment::compose(test::machineOverHome(home, makeTestPlatformServices().services, server.baseUrl()));
    environment.defaults->setValue(
        QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    EXPECT_TRUE(awaitResult(connections.saveSelection(
        ProviderMeta { server.baseUrl().toString(), QString() }, aiProvider::rawValue(AIProviderEnum::lmStudio))));
    return environment;
}

/// One unit vector of `width` components: every text the same, so a question finds every chunk.
nlohmann::json unitVector(int width)
{
    nlohmann::json vector = nlohmann::json::array();
    for (int i = 0; i < width; ++i) {
        vector.push_back(i == 0 ? 1.0 : 0.0);
    }
    return vector;
}

/// What the user's server embedded the brain's chunks with when it was indexed.
class EarlierServer : public Embedder
{
public:
    explicit EarlierServer(int width)
        : m_width(width)
    { }
    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference, int) override
    {
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("m"), { std::nullopt, 1 } };
        QList<double> vector(m_width, 0.0);
        vector[0] = 1.0;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            response.data.append({ QStringLiteral("embedding"), i, vector });
        }
        co_return response;
    }

private:
    int m_width;
};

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
    AppEnvironment environment = programOnServer(home, server);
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

// A brain keeps the width it was indexed at: once the user's server serves another one (or none
// was ever known), the brain's questions are still embedded at the brain's width, so its chunks are
// found; a model with a width of its own is always asked at that width.
TEST(LocalEmbeddingWidthTest, ABrainsQuestionIsEmbeddedAsWideAsItsStoredVectors)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"house-embedder","object":"model"}]})"));
    // Serves five components unless asked for a width.
    server.respond("POST", QStringLiteral("/v1/embeddings"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const int width = body.is_object() && body.contains("dimensions") ? body["dimensions"].get<int>() : 5;
        const nlohmann::json reply { { "object", "list" }, { "model", body.value("model", std::string()) },
            { "data", { { { "object", "embedding" }, { "index", 0 }, { "embedding", unitVector(width) } } } },
            { "usage", { { "prompt_tokens", 2 }, { "total_tokens", 2 } } } };
        return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
    });
    AppEnvironment environment = programOnServer(home, server);
    const std::shared_ptr<SharedProviders> shared = environment.sharedProviders;
    const std::shared_ptr<FilePathHub> paths = environment.brainPaths;
    AppDelegate delegate(std::move(environment));
    QSignalSpy launched(&delegate, &AppDelegate::launchJobsFinished);

    struct Case
    {
        const char* name;
        ModelPreference model;
        int stored;
        int asked;
    };
    const Case cases[] = {
        { "a model of the user's server",
            { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("house-embedder") }, 768, 768 },
        // A server may serve a model of the well-known services under its own name.
        { "a model with a width of its own",
            { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("text-embedding-3-small") }, 768, 1536 },
    };
    int brainNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(delegate.brains()->saveBrain(
            BrainItemHub::getNewBrain(QStringLiteral("House %1").arg(++brainNumber), c.model)));
        // As the brain window holds it once saved: with its folder's name.
        ASSERT_TRUE(delegate.brains()->selectedBrain.get().has_value());
        const BrainItemNew brain = *delegate.brains()->selectedBrain.get();
        ASSERT_TRUE(brain.safeName.has_value());
        VectorStore::Options options;
        options.preference = c.model;
        options.existingDimension = c.stored;
        options.pacer = std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options {});
        const QString folder = paths->getFaissIndexCorvanePath(*brain.safeName);
        auto store = VectorStore::open(folder, options);
        Document chunk;
        chunk.id = QStringLiteral("kitchen");
        chunk.content.page_content = QStringLiteral("The kitchen rota changes every Monday.");
        chunk.content.metadata.source = QStringLiteral("/notes/kitchen.md");
        chunk.md5 = chunkMd5(chunk.content.page_content);
        ASSERT_TRUE(awaitResult(store->addDocumentsBatch({ { chunk.content.metadata.source, { chunk } } },
                                    std::make_shared<EarlierServer>(c.stored)))
                        .ok());
        ASSERT_TRUE(store->saveLocal().ok());
        store->close();
        if (launched.isEmpty()) {
            delegate.applicationDidFinishLaunching();
            ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
            ASSERT_TRUE(processEventsUntil([&] { return shared->embedModelDimension(cases[0].model, nullptr) == 5; }))
                << "the server serves five components now";
        }
        const size_t earlier = server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size();

        // The chat's road to a brain: its context entry, with the brain's record.
        BrainContextRequest request;
        request.brainName = *brain.name;
        request.textSelected = QStringLiteral("When does the kitchen rota change?");
        request.modelPref = { aiProvider::rawValue(AIProviderEnum::openAI), QStringLiteral("gpt-4o") };
        request.brainItem = brain;
        const BrainContextResult found
            = awaitResult(delegate.environment().brainContext->getBrainContextEnhancedWithMetadata(request));
        ASSERT_FALSE(found.error.has_value()) << found.error->describe().toStdString();

        const auto sent = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
        ASSERT_GT(sent.size(), earlier) << "the question was embedded";
        for (auto question = sent.begin() + qsizetype(earlier); question != sent.end(); ++question) {
            const nlohmann::json body = nlohmann::json::parse(question->body.toStdString());
            EXPECT_EQ(body.value("dimensions", 0), c.asked) << question->body.toStdString();
        }
        if (c.stored == c.asked) {
            ASSERT_FALSE(found.documents.isEmpty()) << "the brain's chunks are found";
            EXPECT_EQ(found.documents.first().content.metadata.source, QStringLiteral("/notes/kitchen.md"));
        }
    }
}

} // namespace corvane::local_embedding_width_test
