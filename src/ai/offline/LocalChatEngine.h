#pragma once

#include "ai/offline/ChatEngine.h"
#include "ai/offline/ModelFeatures.h"

#include <functional>
#include <memory>
#include <mutex>

namespace corvane {

class KeyValueStore;

/// The model-runner layer under the engine of on-device models in their own package format: it
/// compiles a package, loads the compiled model, describes its inputs and outputs and runs one
/// prediction from named input features to named output features. Calls are blocking; the engine
/// makes them off the GUI thread, one at a time per runner.
class ModelRunner
{
public:
    virtual ~ModelRunner() = default;
    /// The compiled model's location.
    virtual Result<QString> compileModel(const QString& sourcePath) = 0;
    virtual Result<void> load(const QString& compiledPath) = 0;
    virtual void unload() = 0;
    /// The loaded model's inputs and outputs; empty before a load.
    virtual ModelDescription description() const = 0;
    virtual Result<FeatureProvider> predict(const FeatureProvider& inputs) = 0;
    /// One output per input, in order; by default one prediction after another.
    virtual Result<std::vector<FeatureProvider>> predictBatch(const std::vector<FeatureProvider>& inputs)
    {
        std::vector<FeatureProvider> outputs;
        for (const FeatureProvider& input : inputs) {
            Result<FeatureProvider> output = predict(input);
            if (!output) {
                return output.error();
            }
            outputs.push_back(std::move(output).value());
        }
        return outputs;
    }
};

inline const QString chatEngineErrorDomain = QStringLiteral("ChatEngineError");

enum class ChatEngineError
{
    modelNotFound = 1,
    modelLoadFailed,
    invalidModelFormat,
    generationFailed,
    modelNotLoaded,
};

AppError chatEngineError(ChatEngineError kind, const QString& payload = QString());

/// A chat model in its own package format, over a `ModelRunner`: compiled once and found again
/// through a cache in the settings ("CompiledModelPath_<key>"), with a short conversation history
/// of its own laid out before each prompt within the context window. An empty reply is a failure,
/// never an answer.
class LocalChatEngine : public ChatEngine, public std::enable_shared_from_this<LocalChatEngine>
{
public:
    LocalChatEngine(std::shared_ptr<ModelRunner> runner, KeyValueStore* settings, QString modelPath,
        qint64 contextWindow = 4096, qint64 maxTokens = 512);

    QCoro::Task<Result<void>> loadModel() override;
    void unloadModel() override;
    QCoro::Task<Result<QString>> generateResponse(QString prompt, double temperature, bool useHistory) override;
    /// The reply in chunks: the first word, then up to three words at a time, 50 ms apart.
    TextStream generateStreamingResponse(QString prompt, double temperature, bool useHistory) override;
    void clearHistory() override;

    bool isLoaded() const { return m_loaded; }
    std::vector<wire::Message> history() const;

    /// "model_<hash of the path>_<hash of its modification time>", the same in every run.
    static QString createCacheKey(const QString& path);
    static inline const QString cacheKeyPrefix = QStringLiteral("CompiledModelPath_");
    /// The prompt with as much of the history as the context window leaves room for; shortens the
    /// stored history to that.
    QString preparePromptWithHistory(const QString& prompt);
    static std::vector<wire::Message> truncateHistory(const std::vector<wire::Message>& history, qint64 targetTokens);
    static qint64 estimateTokenCount(const QString& text);
    static QStringList chunksOf(const QString& reply);

    /// The model's input features for the laid-out prompt: the chosen text input, the masks and
    /// positions the model declares, and the sampling values it asks for.
    Result<FeatureProvider> prepareInput(const QString& prompt, double temperature) const;
    /// The reply text in the prediction's output features.
    Result<QString> extractResponse(const FeatureProvider& output) const;
    /// Word positions, not vocabulary ids: the k-th word gets k; no words give the single token 1.
    static std::vector<qint32> tokenizePrompt(const QString& text);
    static QString detokenizeOutput(const MultiArray& array);
    static Result<MultiArray> createCausalMask(qint64 seqLen);
    static Result<MultiArray> createCausalMaskWithConstraint(qint64 seqLen, const MultiArrayConstraint& constraint);
    static inline const qint64 defaultTopK = 50;
    static inline const double defaultTopP = 0.9;

private:
    static Result<FeatureProvider> prepareInputFor(
        const ModelDescription& description, qint64 maxTokens, const QString& prompt, double temperature);
    static Result<QString> extractResponseFor(const ModelDescription& description, const FeatureProvider& output);
    Result<QString> compileModelIfNeeded();
    static QCoro::Task<Result<QString>> generateKept(
        std::shared_ptr<LocalChatEngine> self, QString prompt, double temperature, bool useHistory);
    static TextStream chunked(
        std::shared_ptr<LocalChatEngine> self, QString prompt, double temperature, bool useHistory);

    std::shared_ptr<ModelRunner> m_runner;
    KeyValueStore* m_settings;
    QString m_modelPath;
    qint64 m_contextWindow;
    qint64 m_maxTokens;
    bool m_loaded = false;
    /// What the loaded model declares, read once per load.
    ModelDescription m_description;
    std::vector<wire::Message> m_history;
    /// One runner call at a time: loads and generations never overlap inside the runner.
    std::shared_ptr<std::mutex> m_runnerMutex = std::make_shared<std::mutex>();
};

} // namespace corvane
