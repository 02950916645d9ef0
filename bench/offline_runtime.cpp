// bench-deps: corvane_ai corvane_llama_libraries
// The on-device runtime with a tiny model written here: how long a model takes to load, and how
// many tokens a second a reply gets through the program's engine, and through the provider the
// chat sends its messages to (redaction, history, the state manager's loaded engine), against the
// same reply asked of the runtime plug-in's C functions directly (the program's own cost is the
// difference).
#include "../tests/ai/offline/TinyGgufModel.h"
#include "BenchRedactor.h"
#include "BenchStreams.h"
#include "ai/offline/CorvaneOfflineProvider.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineModelStateManager.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/offline/RuntimeChatEngine.h"
#include "ai/offline/RuntimePlugin.h"
#include "foundation/HttpClient.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using namespace corvane;

namespace {

constexpr qint64 replyTokens = 256;

QString modelPath()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("bench.gguf"));
        test::writeTinyChatModel(file, test::TinyModelShape { 128, 4, 4, 256, 1024, 11 });
        return file;
    }();
    return path;
}

QString pluginPath()
{
    return QStringLiteral(CORVANE_LLAMA_RUNTIME);
}

void setCounters(benchmark::State& state)
{
    state.counters["cores"] = double(std::thread::hardware_concurrency());
}

void BM_LoadModel(benchmark::State& state)
{
    RuntimeInterop runtime({ pluginPath() });
    for (auto _ : state) {
        std::shared_ptr<RuntimeEngineBridge> bridge
            = runtime.createEngine(QStringLiteral("bench"), modelPath(), 1024, replyTokens);
        const Result<void> loaded = QCoro::waitFor(bridge->load());
        if (!loaded) {
            state.SkipWithError("the model did not load");
            return;
        }
    }
    setCounters(state);
}
BENCHMARK(BM_LoadModel)->Unit(benchmark::kMillisecond);

// Greedy decoding of a model that never writes its end token: every reply is `replyTokens` long.
void BM_ReplyThroughTheEngine(benchmark::State& state)
{
    RuntimeInterop runtime({ pluginPath() });
    const OfflineCompatMatrix matrix({}, nullptr);
    std::shared_ptr<RuntimeChatEngine> engine = RuntimeChatEngine::create(
        runtime, matrix, QStringLiteral("bench"), modelPath(), 1024, replyTokens, RuntimeChatEngine::Hooks {});
    if (!engine || !QCoro::waitFor(engine->loadModel())) {
        state.SkipWithError("the model did not load");
        return;
    }
    for (auto _ : state) {
        TextStream stream = engine->generateStreamingResponseForMessages(
            { wire::Message(QStringLiteral("user"), QStringLiteral("tell me a story")) }, 0.0);
        benchmark::DoNotOptimize(QCoro::waitFor(bench::consume(std::move(stream))));
    }
    state.SetItemsProcessed(state.iterations() * replyTokens);
    setCounters(state);
}
BENCHMARK(BM_ReplyThroughTheEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chat's road: a message to the on-device model goes through its provider, a fresh copy per
// message as the chat makes one, over the program's offline runtime with the model loaded.
void BM_ReplyThroughTheChatProvider(benchmark::State& state)
{
    QTemporaryDir folder;
    auto settings = UserDefaults::createTemporary();
    HttpClient http;
    ScriptedAlertService alerts;
    OfflineModel model;
    model.id = QStringLiteral("bench");
    model.name = QStringLiteral("Bench");
    model.type = OfflineModelType::chat;
    model.modelFileName = QStringLiteral("bench.gguf");
    model.memoryUsageMB = 64;
    model.contextWindow = 1024;
    model.maxTokens = int(replyTokens);
    model.supportsStreaming = true;
    model.isMLXModel = true;
    OfflineRuntime::Services services;
    services.dataFolder = folder.filePath(QStringLiteral("data"));
    services.cacheFolder = folder.filePath(QStringLiteral("cache"));
    services.settings = settings.get();
    services.http = &http;
    services.clock = std::make_shared<SystemClock>();
    services.alerts = &alerts;
    services.pluginPaths = { pluginPath() };
    services.models = std::vector<OfflineModel> { model };
    services.deviceFacts = [] {
        return DeviceFacts { QStringLiteral("x86_64"),
            QStringLiteral("model name\t: Bench\nflags\t\t: sse2 avx avx2 fma\n"),
            QStringLiteral("MemTotal:       16777216 kB\n"), QStringLiteral("6.1.0") };
    };
    auto runtime = std::make_shared<OfflineRuntime>(std::move(services));
    const QString placed = runtime->catalogue.localModelPath(model);
    QDir().mkpath(QFileInfo(placed).absolutePath());
    QFile::copy(modelPath(), placed);
    if (!QCoro::waitFor(runtime->states->loadModel(model))) {
        state.SkipWithError("the model did not load");
        return;
    }
    auto environment = std::make_shared<ProviderEnvironment>(std::make_shared<bench::PlaceholderRedactor>());
    BaseAIProvider::Options options = CorvaneOfflineProvider::defaults();
    options.model = model.id;
    const auto provider = std::make_shared<CorvaneOfflineProvider>(environment, options, runtime->onDevice);
    for (auto _ : state) {
        std::shared_ptr<BaseAIProvider> chat = provider->copyWithFreshHistory();
        chat->setRedactionContextId(QStringLiteral("bench"));
        TextStream stream = QCoro::waitFor(chat->sendMessageStream(QStringLiteral("tell me a story")));
        benchmark::DoNotOptimize(QCoro::waitFor(bench::consume(std::move(stream))));
    }
    state.SetItemsProcessed(state.iterations() * replyTokens);
    setCounters(state);
    runtime->states->unloadModel(model.id);
}
BENCHMARK(BM_ReplyThroughTheChatProvider)->Unit(benchmark::kMillisecond)->UseRealTime();

struct DirectWait
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::size_t bytes = 0;
};

void BM_ReplyFromThePluginDirectly(benchmark::State& state)
{
    QLibrary library(pluginPath());
    auto create = reinterpret_cast<corvane_engine_create_fn>(library.resolve("corvane_engine_create"));
    auto load = reinterpret_cast<corvane_engine_load_fn>(library.resolve("corvane_engine_load"));
    auto stream
        = reinterpret_cast<corvane_engine_stream_messages_fn>(library.resolve("corvane_engine_stream_messages"));
    auto destroy = reinterpret_cast<corvane_engine_destroy_fn>(library.resolve("corvane_engine_destroy"));
    if (!create || !load || !stream || !destroy) {
        state.SkipWithError("the runtime plug-in did not open");
        return;
    }
    const QByteArray path = modelPath().toUtf8();
    corvane_engine* engine = create("bench", path.constData(), 1024, replyTokens);
    DirectWait loaded;
    load(
        engine,
        [](void* context, const char*) {
            auto* wait = static_cast<DirectWait*>(context);
            std::lock_guard lock(wait->mutex);
            wait->finished = true;
            wait->done.notify_one();
        },
        &loaded);
    {
        std::unique_lock lock(loaded.mutex);
        loaded.done.wait(lock, [&] { return loaded.finished; });
    }
    const corvane_message message { "user", "tell me a story" };
    for (auto _ : state) {
        DirectWait reply;
        stream(
            engine, &message, 1, 0.0,
            [](void* context, const char* chunk, int finished, const char*) {
                auto* wait = static_cast<DirectWait*>(context);
                std::lock_guard lock(wait->mutex);
                wait->bytes += chunk ? std::strlen(chunk) : 0;
                if (finished) {
                    wait->finished = true;
                    wait->done.notify_one();
                }
            },
            &reply);
        std::unique_lock lock(reply.mutex);
        reply.done.wait(lock, [&] { return reply.finished; });
        benchmark::DoNotOptimize(reply.bytes);
    }
    destroy(engine);
    state.SetItemsProcessed(state.iterations() * replyTokens);
    setCounters(state);
}
BENCHMARK(BM_ReplyFromThePluginDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
