#pragma once

#include "ai/offline/EmbeddingEngine.h"
#include "ai/offline/LocalChatEngine.h"
#include "ml/AnyTokenizer.h"

#include <functional>
#include <mutex>
#include <optional>

namespace corvane {

inline const QString embeddingErrorDomain = QStringLiteral("EmbeddingError");

enum class EmbeddingError
{
    noEmbeddingGenerated = 1,
    outputExtractionFailed,
    invalidInputFormat,
    modelNotLoaded,
};

AppError embeddingError(EmbeddingError kind);

/// Every prediction of one loaded model runs through here, one at a time.
class EmbeddingPredictor
{
public:
    explicit EmbeddingPredictor(std::shared_ptr<ModelRunner> model);
    Result<std::vector<FeatureProvider>> predict(const std::vector<FeatureProvider>& batch, int retries = 0);

private:
    std::shared_ptr<ModelRunner> m_model;
    std::mutex m_mutex;
};

/// Text embeddings from an on-device sentence-embedding model over the model-runner layer: texts
/// get their "query: " or "passage: " prefix, are tokenized to "input_ids" and "attention_mask"
/// and go to the model a batch at a time. One model is loaded per process; engines made for the
/// same path share it, also when they are made at the same time.
class LocalEmbeddingEngine : public EmbeddingEngine, public std::enable_shared_from_this<LocalEmbeddingEngine>
{
public:
    struct Options
    {
        QString modelPath;
        std::optional<QString> vocabPath;
        std::optional<QString> sentencePiecePath;
        std::optional<int> maxSeqLen;
        std::optional<QString> outputKey;
        int batchSize = 8;
    };
    using RunnerSource = std::function<std::shared_ptr<ModelRunner>()>;

    /// Blocks while another engine loads the same path (5 seconds at most).
    static Result<std::shared_ptr<LocalEmbeddingEngine>> create(const Options& options, const RunnerSource& runners);
    /// Forgets the shared model; engines already made keep theirs.
    static void unloadModel();
    /// Whether "<name>.mlmodelc" lies beside the package "<name>.mlpackage".
    static bool hasCompiledSibling(const QString& modelPath);
    static QString defaultOutputKey(const ModelDescription& description);

    QCoro::Task<Result<EmbeddingVector>> generateEmbedding(QString text, bool normalize) override;
    QCoro::Task<Result<std::vector<EmbeddingVector>>> generateEmbeddings(
        QStringList texts, bool normalize, QString queryType) override;
    QCoro::Task<Result<EmbeddingVector>> generateQueryEmbedding(QString text, bool normalize = true);
    QCoro::Task<Result<EmbeddingVector>> generatePassageEmbedding(QString text, bool normalize = true);

    /// The blocking work behind `generateEmbeddings`.
    Result<std::vector<EmbeddingVector>> embed(
        const QStringList& texts, bool normalize, const QString& queryType) const;

    const QString& outputKey() const { return m_outputKey; }
    int batchSize() const { return m_batchSize; }

    /// What engines of one model path share: the model, its tokenizer and its predictor.
    struct Shared;

private:
    LocalEmbeddingEngine(std::shared_ptr<Shared> shared, const Options& options);
    Result<FeatureProvider> makeProvider(const QString& text, const QString& queryType) const;

    std::shared_ptr<Shared> m_shared;
    QString m_modelPath;
    int m_batchSize;
    QString m_outputKey;
};

struct OfflineModel;
class OfflineModelCatalogue;

/// The engine of a downloaded on-device embedding model, by the tokenizer its catalogue entry
/// names ("wordpiece" or "sentencepiece"); nothing for another tokenizer or a failed load.
std::shared_ptr<EmbeddingEngine> makeLocalEmbeddingEngine(const OfflineModel& model,
    const OfflineModelCatalogue& catalogue, const LocalEmbeddingEngine::RunnerSource& runners);

} // namespace corvane
