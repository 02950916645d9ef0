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

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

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

// The chat's road: the on-device model loaded by the program's offline runtime, and its provider
// as the chat makes it.
class ChatRoad
{
public:
    ChatRoad()
    {
        m_settings = UserDefaults::createTemporary();
        m_model.id = QStringLiteral("bench");
        m_model.name = QStringLiteral("Bench");
        m_model.type = OfflineModelType::chat;
        m_model.modelFileName = QStringLiteral("bench.gguf");
        m_model.memoryUsageMB = 64;
        m_model.contextWindow = 1024;
        m_model.maxTokens = int(replyTokens);
        m_model.supportsStreaming = true;
        m_model.isMLXModel = true;
        OfflineRuntime::Services services;
        services.dataFolder = m_folder.filePath(QStringLiteral("data"));
        services.cacheFolder = m_folder.filePath(QStringLiteral("cache"));
        services.settings = m_settings.get();
        services.http = &m_http;
        services.clock = std::make_shared<SystemClock>();
        services.alerts = &m_alerts;
        services.pluginPaths = { pluginPath() };
        services.models = std::vector<OfflineModel> { m_model };
        services.deviceFacts = [] {
            return DeviceFacts { QStringLiteral("x86_64"),
                QStringLiteral("model name\t: Bench\nflags\t\t: sse2 avx avx2 fma\n"),
                QStringLiteral("MemTotal:       16777216 kB\n"), QStringLiteral("6.1.0") };
        };
        m_runtime = std::make_shared<OfflineRuntime>(std::move(services));
        const QString placed = m_runtime->catalogue.localModelPath(m_model);
        QDir().mkpath(QFileInfo(placed).absolutePath());
        QFile::copy(modelPath(), placed);
        m_loaded = bool(QCoro::waitFor(m_runtime->states->loadModel(m_model)));
        auto environment = std::make_shared<ProviderEnvironment>(std::make_shared<bench::PlaceholderRedactor>());
        BaseAIProvider::Options options = CorvaneOfflineProvider::defaults();
        options.model = m_model.id;
        m_provider = std::make_shared<CorvaneOfflineProvider>(environment, options, m_runtime->onDevice);
    }
    ~ChatRoad() { m_runtime->states->unloadModel(m_model.id); }

    bool loaded() const { return m_loaded; }

    /// One message as a new chat sends it: a fresh copy of the provider per message.
    qint64 reply(const QString& text)
    {
        std::shared_ptr<BaseAIProvider> chat = m_provider->copyWithFreshHistory();
        chat->setRedactionContextId(QStringLiteral("bench"));
        TextStream stream = QCoro::waitFor(chat->sendMessageStream(text));
        return QCoro::waitFor(bench::consume(std::move(stream)));
    }

    /// What the provider hands the model for `text`: its system prompt first.
    std::vector<wire::Message> messagesFor(const QString& text) const
    {
        return m_provider->copyWithFreshHistory()->generateMessages(text, true, 0);
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<UserDefaults> m_settings;
    HttpClient m_http;
    ScriptedAlertService m_alerts;
    OfflineModel m_model;
    std::shared_ptr<OfflineRuntime> m_runtime;
    std::shared_ptr<CorvaneOfflineProvider> m_provider;
    bool m_loaded = false;
};

const QString storyRequest = QStringLiteral("tell me a story");

// Greedy decoding of a model that never writes its end token: every reply is `replyTokens` long.
// Every road is given the messages the chat's provider gives the model.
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
    const std::vector<wire::Message> messages = ChatRoad().messagesFor(storyRequest);
    for (auto _ : state) {
        TextStream stream = engine->generateStreamingResponseForMessages(messages, 0.0);
        benchmark::DoNotOptimize(QCoro::waitFor(bench::consume(std::move(stream))));
    }
    state.SetItemsProcessed(state.iterations() * replyTokens);
    setCounters(state);
}
BENCHMARK(BM_ReplyThroughTheEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReplyThroughTheChatProvider(benchmark::State& state)
{
    ChatRoad road;
    if (!road.loaded()) {
        state.SkipWithError("the model did not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.reply(storyRequest));
    }
    state.SetItemsProcessed(state.iterations() * replyTokens);
    setCounters(state);
}
BENCHMARK(BM_ReplyThroughTheChatProvider)->Unit(benchmark::kMillisecond)->UseRealTime();

struct DirectWait
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::size_t bytes = 0;
};

// The runtime plug-in's C functions with the model loaded, nothing of the program between.
class DirectPlugin
{
public:
    DirectPlugin()
        : m_library(pluginPath())
    {
        auto create = reinterpret_cast<corvane_engine_create_fn>(m_library.resolve("corvane_engine_create"));
        auto load = reinterpret_cast<corvane_engine_load_fn>(m_library.resolve("corvane_engine_load"));
        m_stream
            = reinterpret_cast<corvane_engine_stream_messages_fn>(m_library.resolve("corvane_engine_stream_messages"));
        m_destroy = reinterpret_cast<corvane_engine_destroy_fn>(m_library.resolve("corvane_engine_destroy"));
        if (!create || !load || !m_stream || !m_destroy) {
            return;
        }
        const QByteArray path = modelPath().toUtf8();
        m_engine = create("bench", path.constData(), 1024, replyTokens);
        DirectWait loaded;
        load(
            m_engine,
            [](void* context, const char*) {
                auto* wait = static_cast<DirectWait*>(context);
                std::lock_guard lock(wait->mutex);
                wait->finished = true;
                wait->done.notify_one();
            },
            &loaded);
        std::unique_lock lock(loaded.mutex);
        loaded.done.wait(lock, [&] { return loaded.finished; });
    }
    ~DirectPlugin()
    {
        if (m_engine) {
            m_destroy(m_engine);
        }
    }

    bool opened() const { return m_engine != nullptr; }

    /// The bytes of the reply to `messages`, waited for to its end.
    std::size_t reply(const std::vector<wire::Message>& messages)
    {
        std::vector<QByteArray> texts;
        std::vector<corvane_message> plain;
        texts.reserve(messages.size() * 2);
        for (const wire::Message& message : messages) {
            texts.push_back(message.role.toUtf8());
            texts.push_back(message.flattenedText().toUtf8());
            plain.push_back(corvane_message { texts[texts.size() - 2].constData(), texts.back().constData() });
        }
        DirectWait reply;
        m_stream(
            m_engine, plain.data(), plain.size(), 0.0,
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
        return reply.bytes;
    }

private:
    QLibrary m_library;
    corvane_engine_stream_messages_fn m_stream = nullptr;
    corvane_engine_destroy_fn m_destroy = nullptr;
    corvane_engine* m_engine = nullptr;
};

// The model is given the messages the chat's provider gives it (its system prompt and the user's
// text): with this model's byte-sized tokens, the system prompt alone more than doubles what every
// reply token attends to, which is the model's work, not the program's.
void BM_ReplyFromThePluginDirectly(benchmark::State& state)
{
    DirectPlugin plugin;
    if (!plugin.opened()) {
        state.SkipWithError("the runtime plug-in did not open");
        return;
    }
    const std::vector<wire::Message> messages = ChatRoad().messagesFor(storyRequest);
    for (auto _ : state) {
        benchmark::DoNotOptimize(plugin.reply(messages));
    }
    state.SetItemsProcessed(state.iterations() * replyTokens);
    setCounters(state);
}
BENCHMARK(BM_ReplyFromThePluginDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two roads in turns, so both meet the same load on a shared computer: "ratio" is the chat's
// provider's time over the plug-in's for the same messages (1.0 is no cost of the program's own).
void BM_ChatProviderAgainstThePlugin(benchmark::State& state)
{
    ChatRoad road;
    DirectPlugin plugin;
    if (!road.loaded() || !plugin.opened()) {
        state.SkipWithError("the model did not load");
        return;
    }
    const std::vector<wire::Message> messages = road.messagesFor(storyRequest);
    std::vector<double> ratios;
    double providerSeconds = 0;
    double pluginSeconds = 0;
    for (auto _ : state) {
        // Turn about, which goes first, so neither always follows the other's warm caches.
        const bool providerFirst = ratios.size() % 2 == 0;
        double took[2] = { 0, 0 };
        for (int turn = 0; turn < 2; ++turn) {
            const bool provider = (turn == 0) == providerFirst;
            const auto started = std::chrono::steady_clock::now();
            if (provider) {
                benchmark::DoNotOptimize(road.reply(storyRequest));
            } else {
                benchmark::DoNotOptimize(plugin.reply(messages));
            }
            took[provider ? 0 : 1] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        }
        providerSeconds += took[0];
        pluginSeconds += took[1];
        ratios.push_back(took[0] / took[1]);
    }
    std::sort(ratios.begin(), ratios.end());
    const double iterations = double(std::max<std::size_t>(ratios.size(), 1));
    state.counters["provider_ms"] = providerSeconds * 1000 / iterations;
    state.counters["plugin_ms"] = pluginSeconds * 1000 / iterations;
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    setCounters(state);
}
BENCHMARK(BM_ChatProviderAgainstThePlugin)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
