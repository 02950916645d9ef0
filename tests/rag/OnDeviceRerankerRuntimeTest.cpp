#include "RagTestSupport.h"
#include "ai/offline/OfflineTestSupport.h"
#include "ai/offline/RuntimePlugin.h"
#include "ai/offline/TinyGgufModel.h"
#include "rag/OnDeviceReranker.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::async_test::awaitResult;

namespace {

OfflineModel tinyChat()
{
    OfflineModel model;
    model.id = QStringLiteral("tiny");
    model.name = model.id;
    model.type = OfflineModelType::chat;
    model.modelFileName = QStringLiteral("tiny.gguf");
    model.memoryUsageMB = 64;
    model.contextWindow = 2048;
    model.maxTokens = 24;
    model.isMLXModel = true;
    return model;
}

// The retrieval's on-device reranker over the chat model the runtime has loaded: not ready until
// a model is loaded, then every chunk comes back scored by the model's reply, and the model's
// failure reaches the caller.
TEST(OnDeviceRerankerOverTheRuntime, WaitsForALoadedModelThenRanksWithIt)
{
    OfflinePathParts parts({ tinyChat() });
    RuntimeInterop runtime({ QStringLiteral(CORVANE_LLAMA_RUNTIME) });
    OfflineModelStateManager states(parts.services(&runtime));
    auto model = std::make_shared<LoadedOfflineChatModel>(states);
    OnDeviceReranker reranker(model);
    EXPECT_EQ(model->availability(), OnDeviceModelRunner::Availability::modelNotReady);
    EXPECT_FALSE(reranker.isAvailable());

    const OfflineModel chat = *parts.catalogue.model(QStringLiteral("tiny"));
    ASSERT_TRUE(writeTinyChatModel(parts.catalogue.localModelPath(chat), TinyModelShape { 64, 2, 4, 128, 2048 }));
    states.setState(OfflineModelState::downloaded, chat.id);
    ASSERT_TRUE(awaitResult(states.loadModel(chat)));
    EXPECT_EQ(model->availability(), OnDeviceModelRunner::Availability::available);
    EXPECT_TRUE(reranker.isAvailable());

    DocumentList chunks;
    for (int i = 0; i < 4; ++i) {
        chunks.push_back(chunkOf(QStringLiteral("c%1").arg(i), QStringLiteral("chunk number %1 about cats").arg(i),
            QStringLiteral("notes.md"), i));
    }
    // A model of random weights answers no scores: the chunks stay in their own order, each with the
    // middle score, as a reply without usable numbers does.
    const DocumentList ranked = awaitResult(reranker.rerank(RerankRequest { QStringLiteral("cats"), chunks }));
    EXPECT_TRUE(parts.crumbs.phases().contains(QStringLiteral("generate.complete")));
    ASSERT_EQ(ranked.size(), chunks.size());
    EXPECT_EQ(ranked.front().id, QStringLiteral("c0"));

    states.unloadModel(chat.id);
    EXPECT_EQ(model->availability(), OnDeviceModelRunner::Availability::modelNotReady);
    EXPECT_TRUE(async_test::waitForOutcome(model->respond(QStringLiteral("i"), QStringLiteral("p"))).failed());
}

} // namespace
