#include "ai/offline/RuntimePlugin.h"

#include "ai/offline/RuntimeModelRunner.h"
#include "foundation/DebugLog.h"
#include "foundation/MainThread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFuture>
#include <QLibrary>
#include <QPromise>

#include <QCoro/QCoroFuture>

namespace corvane {

AppError runtimeError(RuntimeError code)
{
    switch (code) {
    case RuntimeError::engineMissing:
        return AppError(runtimeErrorDomain, int(code), QStringLiteral("Swift engine not initialized"));
    case RuntimeError::loadMissing:
    case RuntimeError::promptMissing:
        return AppError(runtimeErrorDomain, int(code), QStringLiteral("Method not implemented"));
    case RuntimeError::messagesMissing:
        return AppError(
            runtimeErrorDomain, int(code), QStringLiteral("generateResponseForMessages method not implemented"));
    case RuntimeError::streamingMissing:
        return AppError(runtimeErrorDomain, int(code),
            QStringLiteral("generateStreamingResponseForMessages method not implemented"));
    case RuntimeError::runtimeFailure:
        return AppError(runtimeErrorDomain, int(code), QStringLiteral("The on-device runtime failed."));
    case RuntimeError::compileMissing:
        return AppError(runtimeErrorDomain, int(code), QStringLiteral("Model compilation not implemented"));
    case RuntimeError::embeddingMissing:
        return AppError(runtimeErrorDomain, int(code), QStringLiteral("Text embedding not implemented"));
    case RuntimeError::noResponse:
        return AppError(runtimeErrorDomain, int(code), QStringLiteral("No response generated"));
    }
    return AppError(runtimeErrorDomain, int(code), QString());
}

namespace {

AppError reportedError(const char* text)
{
    return AppError(runtimeErrorDomain, int(RuntimeError::runtimeFailure), QString::fromUtf8(text));
}

template<typename T> T resolved(QLibrary& library, const char* name)
{
    return reinterpret_cast<T>(library.resolve(name));
}

/// The request's own copy of the messages, kept alive until the plug-in has taken them.
struct MessageArray
{
    std::vector<QByteArray> texts;
    std::vector<corvane_message> messages;

    explicit MessageArray(const std::vector<wire::Message>& list)
    {
        texts.reserve(list.size() * 2);
        for (const wire::Message& message : list) {
            texts.push_back(message.role.toUtf8());
            texts.push_back(message.flattenedText().toUtf8());
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            messages.push_back(corvane_message { texts[2 * i].constData(), texts[2 * i + 1].constData() });
        }
    }
};

template<typename T> struct Pending
{
    QPromise<T> promise;
};

void finishDone(void* context, const char* error)
{
    auto* pending = static_cast<Pending<RuntimeReply>*>(context);
    RuntimeReply reply;
    if (error) {
        reply.error = reportedError(error);
    }
    pending->promise.addResult(reply);
    pending->promise.finish();
    delete pending;
}

void finishReply(void* context, const char* text, const char* error)
{
    auto* pending = static_cast<Pending<RuntimeReply>*>(context);
    RuntimeReply reply;
    if (error) {
        reply.error = reportedError(error);
    } else if (text) {
        reply.text = QString::fromUtf8(text);
    }
    pending->promise.addResult(reply);
    pending->promise.finish();
    delete pending;
}

struct StreamContext
{
    RuntimeChunkHandler handler;
};

void passChunk(void* context, const char* chunk, int finished, const char* error)
{
    auto* stream = static_cast<StreamContext*>(context);
    std::optional<QString> piece = chunk ? std::optional<QString>(QString::fromUtf8(chunk)) : std::nullopt;
    std::optional<AppError> failure = error ? std::optional<AppError>(reportedError(error)) : std::nullopt;
    const bool last = finished || failure;
    stream->handler(std::move(piece), finished != 0, std::move(failure));
    if (last) {
        // The handler may hold the last reference to its engine, whose destruction waits for the
        // runtime's threads: it is released on the program's own thread, never on the runtime's.
        // The queued call owns it, so it is freed even when the call never runs (the program
        // quits first and drops its pending events).
        std::shared_ptr<StreamContext> owned(stream);
        postToMain(QCoreApplication::instance(), [owned = std::move(owned)] { Q_UNUSED(owned); });
    }
}

/// Keeps what the runtime library may reach until the process ends (the library itself, which is
/// never unloaded, and the error forwarders handed to it) owned by one process-wide list, so it
/// is never freed under the runtime's threads and never lost either.
template<typename T> T* keptForProcess(std::unique_ptr<T> object)
{
    static std::mutex mutex;
    // Deliberately never destroyed: runtime threads may still call in while statics are torn down.
    static auto* kept = new std::vector<std::shared_ptr<void>>;
    T* raw = object.get();
    std::lock_guard lock(mutex);
    kept->push_back(std::shared_ptr<T>(std::move(object)));
    return raw;
}

void finishVector(void* context, const float* values, size_t count, const char* error)
{
    auto* pending = static_cast<Pending<Result<std::vector<float>>>*>(context);
    if (error || !values) {
        pending->promise.addResult(Result<std::vector<float>>(reportedError(error ? error : "")));
    } else {
        pending->promise.addResult(Result<std::vector<float>>(std::vector<float>(values, values + count)));
    }
    pending->promise.finish();
    delete pending;
}

QFuture<RuntimeReply> started(Pending<RuntimeReply>*& pending)
{
    pending = new Pending<RuntimeReply>;
    pending->promise.start();
    return pending->promise.future();
}

} // namespace

std::shared_ptr<RuntimePlugin> RuntimePlugin::open(const QStringList& paths)
{
    for (const QString& path : paths) {
        auto candidate = std::make_unique<QLibrary>(path);
        candidate->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!candidate->load()) {
            print(QStringLiteral("On-device runtime not loaded from a candidate path: ") + candidate->errorString());
            continue;
        }
        const auto version = resolved<corvane_runtime_abi_version_fn>(*candidate, "corvane_runtime_abi_version");
        if (!version || version() != CORVANE_RUNTIME_ABI_VERSION) {
            print("On-device runtime speaks another interface version; not used");
            candidate->unload();
            continue;
        }
        // Never unloaded: see the class comment.
        QLibrary* library = keptForProcess(std::move(candidate));
        auto plugin = std::make_shared<RuntimePlugin>();
        plugin->path = path;
        plugin->create = resolved<corvane_engine_create_fn>(*library, "corvane_engine_create");
        plugin->load = resolved<corvane_engine_load_fn>(*library, "corvane_engine_load");
        plugin->unload = resolved<corvane_engine_unload_fn>(*library, "corvane_engine_unload");
        plugin->generatePrompt
            = resolved<corvane_engine_generate_prompt_fn>(*library, "corvane_engine_generate_prompt");
        plugin->generateMessages
            = resolved<corvane_engine_generate_messages_fn>(*library, "corvane_engine_generate_messages");
        plugin->streamMessages
            = resolved<corvane_engine_stream_messages_fn>(*library, "corvane_engine_stream_messages");
        plugin->clearHistory = resolved<corvane_engine_clear_history_fn>(*library, "corvane_engine_clear_history");
        plugin->stop = resolved<corvane_engine_stop_fn>(*library, "corvane_engine_stop");
        plugin->embed = resolved<corvane_engine_embed_fn>(*library, "corvane_engine_embed");
        plugin->destroy = resolved<corvane_engine_destroy_fn>(*library, "corvane_engine_destroy");
        plugin->setErrorSink = resolved<corvane_runtime_set_error_sink_fn>(*library, "corvane_runtime_set_error_sink");
        plugin->modelCompile = resolved<corvane_model_compile_fn>(*library, "corvane_model_compile");
        plugin->modelOpen = resolved<corvane_model_open_fn>(*library, "corvane_model_open");
        plugin->modelDescribe = resolved<corvane_model_describe_fn>(*library, "corvane_model_describe");
        plugin->modelPredict = resolved<corvane_model_predict_fn>(*library, "corvane_model_predict");
        plugin->modelClose = resolved<corvane_model_close_fn>(*library, "corvane_model_close");
        print("On-device runtime loaded");
        return plugin;
    }
    return nullptr;
}

// ---- engine bridge ----

RuntimeEngineBridge::RuntimeEngineBridge(std::shared_ptr<RuntimePlugin> plugin, corvane_engine* engine)
    : m_plugin(std::move(plugin))
    , m_engine(engine)
{ }

RuntimeEngineBridge::~RuntimeEngineBridge()
{
    if (m_engine && m_plugin->destroy) {
        m_plugin->destroy(m_engine);
    }
}

QCoro::Task<Result<void>> RuntimeEngineBridge::load()
{
    return loadKept(shared_from_this());
}

QCoro::Task<Result<void>> RuntimeEngineBridge::loadKept(std::shared_ptr<RuntimeEngineBridge> self)
{
    if (!self->m_engine) {
        co_return runtimeError(RuntimeError::engineMissing);
    }
    if (!self->m_plugin->load) {
        co_return runtimeError(RuntimeError::loadMissing);
    }
    Pending<RuntimeReply>* pending = nullptr;
    QFuture<RuntimeReply> future = started(pending);
    self->m_plugin->load(self->m_engine, &finishDone, pending);
    const RuntimeReply reply = co_await future;
    if (reply.error) {
        co_return *reply.error;
    }
    co_return Result<void> {};
}

void RuntimeEngineBridge::unload()
{
    if (m_engine && m_plugin->unload) {
        m_plugin->unload(m_engine);
    }
}

void RuntimeEngineBridge::clearHistory()
{
    if (m_engine && m_plugin->clearHistory) {
        m_plugin->clearHistory(m_engine);
    }
}

void RuntimeEngineBridge::stop()
{
    if (m_engine && m_plugin->stop) {
        m_plugin->stop(m_engine);
    }
}

QCoro::Task<Result<std::vector<float>>> RuntimeEngineBridge::embed(QString text)
{
    return embedKept(shared_from_this(), std::move(text));
}

QCoro::Task<Result<std::vector<float>>> RuntimeEngineBridge::embedKept(
    std::shared_ptr<RuntimeEngineBridge> self, QString text)
{
    if (!self->m_engine || !self->m_plugin->embed) {
        co_return runtimeError(RuntimeError::embeddingMissing);
    }
    auto* pending = new Pending<Result<std::vector<float>>>;
    pending->promise.start();
    QFuture<Result<std::vector<float>>> future = pending->promise.future();
    const QByteArray bytes = text.toUtf8();
    self->m_plugin->embed(self->m_engine, bytes.constData(), &finishVector, pending);
    co_return co_await future;
}

Result<std::vector<float>> RuntimeEngineBridge::embedNow(const QString& text)
{
    if (!m_engine || !m_plugin->embed) {
        return runtimeError(RuntimeError::embeddingMissing);
    }
    auto* pending = new Pending<Result<std::vector<float>>>;
    pending->promise.start();
    QFuture<Result<std::vector<float>>> future = pending->promise.future();
    const QByteArray bytes = text.toUtf8();
    m_plugin->embed(m_engine, bytes.constData(), &finishVector, pending);
    future.waitForFinished();
    return future.result();
}

QCoro::Task<RuntimeReply> RuntimeEngineBridge::generatePrompt(QString prompt, double temperature, bool useHistory)
{
    return promptKept(shared_from_this(), std::move(prompt), temperature, useHistory);
}

QCoro::Task<RuntimeReply> RuntimeEngineBridge::promptKept(
    std::shared_ptr<RuntimeEngineBridge> self, QString prompt, double temperature, bool useHistory)
{
    if (!self->m_engine || !self->m_plugin->generatePrompt) {
        co_return RuntimeReply { std::nullopt, runtimeError(RuntimeError::promptMissing) };
    }
    Pending<RuntimeReply>* pending = nullptr;
    QFuture<RuntimeReply> future = started(pending);
    const QByteArray text = prompt.toUtf8();
    self->m_plugin->generatePrompt(self->m_engine, text.constData(), temperature, useHistory, &finishReply, pending);
    co_return co_await future;
}

QCoro::Task<RuntimeReply> RuntimeEngineBridge::generateMessages(std::vector<wire::Message> messages, double temperature)
{
    return messagesKept(shared_from_this(), std::move(messages), temperature);
}

QCoro::Task<RuntimeReply> RuntimeEngineBridge::messagesKept(
    std::shared_ptr<RuntimeEngineBridge> self, std::vector<wire::Message> messages, double temperature)
{
    if (!self->m_engine || !self->m_plugin->generateMessages) {
        co_return RuntimeReply { std::nullopt, runtimeError(RuntimeError::messagesMissing) };
    }
    Pending<RuntimeReply>* pending = nullptr;
    QFuture<RuntimeReply> future = started(pending);
    const MessageArray array(messages);
    self->m_plugin->generateMessages(
        self->m_engine, array.messages.data(), array.messages.size(), temperature, &finishReply, pending);
    co_return co_await future;
}

void RuntimeEngineBridge::streamMessages(
    std::vector<wire::Message> messages, double temperature, RuntimeChunkHandler handler)
{
    if (!m_engine || !m_plugin->streamMessages) {
        handler(std::nullopt, true, runtimeError(RuntimeError::streamingMissing));
        return;
    }
    const MessageArray array(messages);
    m_plugin->streamMessages(m_engine, array.messages.data(), array.messages.size(), temperature, &passChunk,
        new StreamContext { std::move(handler) });
}

// ---- interop ----

struct RuntimeInterop::Sink
{
    std::mutex mutex;
    std::function<void(QString)> sink;
};

namespace {
void forwardError(void* context, const char* message)
{
    auto* holder = static_cast<std::function<void(QString)>*>(context);
    (*holder)(message ? QString::fromUtf8(message) : QString());
}
} // namespace

RuntimeInterop::RuntimeInterop(QStringList paths)
    : m_paths(std::move(paths))
    , m_sink(std::make_shared<Sink>())
{ }

QStringList RuntimeInterop::defaultPaths()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    return { QDir(appDir).filePath(QStringLiteral("plugins/") + pluginFileName),
        QDir(appDir).filePath(QStringLiteral("../lib/corvane/") + pluginFileName) };
}

bool RuntimeInterop::isAvailable()
{
    std::call_once(m_once, [this] {
        m_plugin = RuntimePlugin::open(m_paths);
        if (!m_plugin) {
            print("On-device runtime not available");
            return;
        }
        if (m_plugin->setErrorSink) {
            // One forwarding function for the life of the process, reading the sink under its lock.
            auto* holder
                = keptForProcess(std::make_unique<std::function<void(QString)>>([sink = m_sink](QString message) {
                      std::function<void(QString)> target;
                      {
                          std::lock_guard lock(sink->mutex);
                          target = sink->sink;
                      }
                      if (target) {
                          target(std::move(message));
                      }
                  }));
            m_plugin->setErrorSink(&forwardError, holder);
        }
    });
    return m_plugin != nullptr;
}

void RuntimeInterop::setErrorSink(std::function<void(QString message)> sink)
{
    std::lock_guard lock(m_sink->mutex);
    m_sink->sink = std::move(sink);
}

std::shared_ptr<RuntimeEngineBridge> RuntimeInterop::createEngine(
    const QString& modelId, const QString& modelPath, qint64 contextWindow, qint64 maxTokens)
{
    if (!isAvailable()) {
        print("On-device runtime is not available on this system");
        return nullptr;
    }
    if (!m_plugin->create) {
        print("On-device runtime cannot create engines");
        return nullptr;
    }
    corvane_engine* engine
        = m_plugin->create(modelId.toUtf8().constData(), modelPath.toUtf8().constData(), contextWindow, maxTokens);
    if (!engine) {
        print("Failed to create on-device engine");
        return nullptr;
    }
    return std::make_shared<RuntimeEngineBridge>(m_plugin, engine);
}

std::shared_ptr<ModelRunner> RuntimeInterop::createModelRunner(const QString& compiledFolder)
{
    if (!isAvailable() || !m_plugin->runsModels()) {
        print("On-device runtime cannot run packaged models");
        return nullptr;
    }
    return std::make_shared<RuntimeModelRunner>(m_plugin, compiledFolder);
}

} // namespace corvane
