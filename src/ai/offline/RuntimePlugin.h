#pragma once

#include "ai/offline/RuntimePluginAbi.h"
#include "ai/wire/ChatRecords.h"
#include "foundation/Result.h"

#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QLibrary;

namespace corvane {

class ModelRunner;

/// Errors of the runtime layer and of the engines over it.
inline const QString runtimeErrorDomain = QStringLiteral("com.corvane.mlx");

enum class RuntimeError
{
    engineMissing = 1000,
    loadMissing = 1001,
    promptMissing = 1002,
    messagesMissing = 1003,
    streamingMissing = 1004,
    /// An error text the runtime reported.
    runtimeFailure = 1005,
    compileMissing = 1006,
    embeddingMissing = 1007,
    noResponse = 2001,
};

AppError runtimeError(RuntimeError code);

/// One loaded runtime plug-in: its functions, each null when the library does not export it.
/// The library stays loaded for the life of the process: a runtime may still have threads of its
/// own running when the last engine goes.
struct RuntimePlugin
{
    QString path;
    corvane_engine_create_fn create = nullptr;
    corvane_engine_load_fn load = nullptr;
    corvane_engine_unload_fn unload = nullptr;
    corvane_engine_generate_prompt_fn generatePrompt = nullptr;
    corvane_engine_generate_messages_fn generateMessages = nullptr;
    corvane_engine_stream_messages_fn streamMessages = nullptr;
    corvane_engine_clear_history_fn clearHistory = nullptr;
    corvane_engine_stop_fn stop = nullptr;
    corvane_engine_embed_fn embed = nullptr;
    corvane_engine_destroy_fn destroy = nullptr;
    corvane_runtime_set_error_sink_fn setErrorSink = nullptr;
    corvane_model_compile_fn modelCompile = nullptr;
    corvane_model_open_fn modelOpen = nullptr;
    corvane_model_describe_fn modelDescribe = nullptr;
    corvane_model_predict_fn modelPredict = nullptr;
    corvane_model_close_fn modelClose = nullptr;

    /// Whether models in their own package format can be opened and run.
    bool runsModels() const { return modelOpen && modelDescribe && modelPredict; }

    /// The first path that loads and speaks this program's interface version; nothing otherwise.
    static std::shared_ptr<RuntimePlugin> open(const QStringList& paths);
};

/// What a one-shot generation answered: text, an error, or neither.
struct RuntimeReply
{
    std::optional<QString> text;
    std::optional<AppError> error;
};

/// Called for every streamed piece, then once with `finished` set, or once with an error; on any
/// thread.
using RuntimeChunkHandler
    = std::function<void(std::optional<QString> chunk, bool finished, std::optional<AppError> error)>;

/// One engine of the runtime. A function the plug-in lacks is answered with its error code
/// (1000 to 1004) through the same path a real answer would take. Destroying the bridge destroys
/// the engine.
class RuntimeEngineBridge : public std::enable_shared_from_this<RuntimeEngineBridge>
{
public:
    RuntimeEngineBridge(std::shared_ptr<RuntimePlugin> plugin, corvane_engine* engine);
    ~RuntimeEngineBridge();
    RuntimeEngineBridge(const RuntimeEngineBridge&) = delete;
    RuntimeEngineBridge& operator=(const RuntimeEngineBridge&) = delete;

    bool hasLoad() const { return m_plugin->load; }
    bool hasPrompt() const { return m_plugin->generatePrompt; }
    bool hasMessages() const { return m_plugin->generateMessages; }
    bool hasStreaming() const { return m_plugin->streamMessages; }

    QCoro::Task<Result<void>> load();
    void unload();
    QCoro::Task<RuntimeReply> generatePrompt(QString prompt, double temperature, bool useHistory);
    QCoro::Task<RuntimeReply> generateMessages(std::vector<wire::Message> messages, double temperature);
    void streamMessages(std::vector<wire::Message> messages, double temperature, RuntimeChunkHandler handler);
    void clearHistory();
    /// Ends the running generation early, where the runtime can; otherwise it runs to its end.
    void stop();
    /// The vector of `text` under the engine's model, when the runtime embeds text.
    QCoro::Task<Result<std::vector<float>>> embed(QString text);
    /// The same, waiting for the runtime on the calling thread, for callers that cannot wait
    /// otherwise. Never on a callback of the runtime.
    Result<std::vector<float>> embedNow(const QString& text);

private:
    static QCoro::Task<Result<void>> loadKept(std::shared_ptr<RuntimeEngineBridge> self);
    static QCoro::Task<RuntimeReply> promptKept(
        std::shared_ptr<RuntimeEngineBridge> self, QString prompt, double temperature, bool useHistory);
    static QCoro::Task<Result<std::vector<float>>> embedKept(std::shared_ptr<RuntimeEngineBridge> self, QString text);
    static QCoro::Task<RuntimeReply> messagesKept(
        std::shared_ptr<RuntimeEngineBridge> self, std::vector<wire::Message> messages, double temperature);

    std::shared_ptr<RuntimePlugin> m_plugin;
    corvane_engine* m_engine;
};

/// Finds the runtime once per object and makes engines of it. With no runtime installed every
/// answer is "unavailable" and nothing is retried or logged again.
class RuntimeInterop
{
public:
    /// `paths` are tried in order; `defaultPaths()` in the program.
    explicit RuntimeInterop(QStringList paths);

    /// Beside the program ("<app>/plugins", "<app>/../lib/corvane") under the runtime's file name.
    static QStringList defaultPaths();
    static inline const QString pluginFileName = QStringLiteral("libcorvane-runtime.so");

    bool isAvailable();
    /// A new engine, or nothing when the runtime is missing or refuses the model.
    std::shared_ptr<RuntimeEngineBridge> createEngine(
        const QString& modelId, const QString& modelPath, qint64 contextWindow, qint64 maxTokens);
    /// Where failures the runtime catches outside a request go; called on any thread.
    void setErrorSink(std::function<void(QString message)> sink);
    /// A runner of models in their own package format that compiles into `compiledFolder`, or
    /// nothing when the runtime is missing or cannot run such models.
    std::shared_ptr<ModelRunner> createModelRunner(const QString& compiledFolder);

private:
    struct Sink;
    QStringList m_paths;
    std::once_flag m_once;
    std::shared_ptr<RuntimePlugin> m_plugin;
    std::shared_ptr<Sink> m_sink;
};

} // namespace corvane
