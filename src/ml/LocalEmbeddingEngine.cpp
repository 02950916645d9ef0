/*
 * Turns texts into embedding vectors with a model run on the device. create loads a model with its
 * tokenizer and publishes them in a process-wide registry, so engines made for the same path while
 * it is published share one copy. An embedding request runs embed through offload: each text is
 * tokenised by makeProvider, batches go through the shared predictor, and every output is checked
 * before it becomes a vector. The registry's mutex guards publishing and unloading; engines keep
 * their own reference, so they work on after the registry lets go.
 */
#include "ml/LocalEmbeddingEngine.h"

#include "ai/offline/OfflineModelCatalogue.h"
#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"
#include "foundation/Tasks.h"
#include "ml/WordPieceBertTokenizer.h"
#include "ml/XLMRSentencePieceTokenizer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <chrono>
#include <cmath>
#include <condition_variable>

namespace corvane {

AppError embeddingError(EmbeddingError kind)
{
    switch (kind) {
    case EmbeddingError::noEmbeddingGenerated:
        return AppError(
            embeddingErrorDomain, int(kind), QStringLiteral("No embedding was generated for the input text"));
    case EmbeddingError::outputExtractionFailed:
        return AppError(
            embeddingErrorDomain, int(kind), QStringLiteral("Failed to extract embeddings from model output"));
    case EmbeddingError::invalidInputFormat:
        return AppError(
            embeddingErrorDomain, int(kind), QStringLiteral("Invalid input format for the embedding model"));
    case EmbeddingError::modelNotLoaded:
        return AppError(embeddingErrorDomain, int(kind), QStringLiteral("Embedding model is not loaded"));
    }
    return AppError(embeddingErrorDomain, int(kind), QString());
}

EmbeddingPredictor::EmbeddingPredictor(std::shared_ptr<ModelRunner> model)
    : m_model(std::move(model))
{ }

// The lock is held over all attempts, so engines sharing this predictor run one batch at a time.
// retries counts the extra attempts: 2 means at most three calls, and the last outcome is
// returned, error or not.
Result<std::vector<FeatureProvider>> EmbeddingPredictor::predict(const std::vector<FeatureProvider>& batch, int retries)
{
    std::lock_guard lock(m_mutex);
    Result<std::vector<FeatureProvider>> outcome = m_model->predictBatch(batch);
    for (int attempt = 0; attempt < retries && !outcome; ++attempt) {
        outcome = m_model->predictBatch(batch);
    }
    return outcome;
}

// What engines for one model hold in common. The predictor wraps the same runner as model, so
// predictions must go through it to be serialised.
struct LocalEmbeddingEngine::Shared
{
    std::shared_ptr<ModelRunner> model;
    std::shared_ptr<AnyTokenizer> tokenizer;
    std::shared_ptr<EmbeddingPredictor> predictor;
    ModelDescription description;
};

namespace local_embedding_detail {

const QString domain = QStringLiteral("LocalEmbeddingEngine");

AppError failure(const QString& message)
{
    return AppError(domain, 1, message);
}

/// The one model of the process, and the paths being loaded right now.
struct Registry
{
    // Guards shared, sharedPath and loading; it is not held while a model loads.
    std::mutex mutex;
    std::condition_variable published;
    std::shared_ptr<LocalEmbeddingEngine::Shared> shared;
    // Names the model in shared; the two are set and cleared together under the mutex.
    QString sharedPath;
    QSet<QString> loading;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Stops at the first failure and leaves what was copied so far; compiledLocation clears it away.
// The relative path keeps the layout: a/b.bin under from becomes a/b.bin under to. QFile::copy
// does not overwrite, so an existing target file also counts as failure.
bool copyFolder(const QString& from, const QString& to)
{
    if (!makePrivateFolder(to)) {
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(source));
        if (it.fileInfo().isDir() ? !makePrivateFolder(target) : !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// sentencePiecePath wins when both paths are set. Without maxSeqLen the length falls back to 514
// for SentencePiece and 512 for WordPiece.
Result<std::shared_ptr<AnyTokenizer>> tokenizerFor(const LocalEmbeddingEngine::Options& options)
{
    if (options.sentencePiecePath) {
        auto made = XLMRSentencePieceTokenizer::create(*options.sentencePiecePath, options.maxSeqLen.value_or(514));
        if (!made) {
            return failure(QStringLiteral("Failed to init tokenizer: ") + made.error().message());
        }
        return std::shared_ptr<AnyTokenizer>(*made);
    }
    if (options.vocabPath) {
        auto made = WordPieceBertTokenizer::create(*options.vocabPath, options.maxSeqLen.value_or(512));
        if (!made) {
            return failure(QStringLiteral("Failed to init tokenizer: ") + made.error().message());
        }
        return std::shared_ptr<AnyTokenizer>(*made);
    }
    return failure(QStringLiteral("Provide either vocabPath (WordPiece) or sentencePiecePath (SentencePiece)."));
}

// Only the last suffix is replaced: a.v1.mlpackage gives a.v1.mlmodelc in the same folder.
QString siblingOf(const QString& modelPath)
{
    const QFileInfo info(modelPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".mlmodelc"));
}

/// The compiled model to load: a compiled model as it is, a package through its compiled sibling,
/// compiled and stored beside it the first time.
Result<QString> compiledLocation(const QString& modelPath, ModelRunner& runner)
{
    const QString suffix = QFileInfo(modelPath).suffix();
    if (suffix == u"mlmodelc") {
        return modelPath;
    }
    if (suffix != u"mlpackage") {
        return failure(QStringLiteral("Unsupported modelPath: ") + modelPath);
    }
    const QString sibling = siblingOf(modelPath);
    // A folder by this name is taken as the finished model without looking inside, which is why a
    // failed copy must be removed below.
    if (QFileInfo(sibling).isDir()) {
        return sibling;
    }
    Result<QString> compiled = runner.compileModel(modelPath);
    if (!compiled) {
        return compiled.error();
    }
    QDir(sibling).removeRecursively();
    if (copyFolder(*compiled, sibling)) {
        QDir(*compiled).removeRecursively();
        return sibling;
    }
    // A partial copy left here would be taken for the compiled model next time. This load goes on
    // with the runner's own output, and a later one compiles again.
    QDir(sibling).removeRecursively();
    return *compiled;
}

// The tokenizer is made first, so an unusable vocabulary fails before a model is compiled or
// loaded. Nothing is published here; create does that once every step has succeeded.
Result<std::shared_ptr<LocalEmbeddingEngine::Shared>> load(
    const LocalEmbeddingEngine::Options& options, const LocalEmbeddingEngine::RunnerSource& runners)
{
    Result<std::shared_ptr<AnyTokenizer>> tokenizer = tokenizerFor(options);
    if (!tokenizer) {
        return tokenizer.error();
    }
    std::shared_ptr<ModelRunner> runner = runners ? runners() : nullptr;
    if (!runner) {
        return failure(QStringLiteral("On-device embedding is unavailable: no model runtime is installed."));
    }
    Result<QString> location = compiledLocation(options.modelPath, *runner);
    if (!location) {
        return location.error();
    }
    if (Result<void> loaded = runner->load(*location); !loaded) {
        return loaded.error();
    }
    auto shared = std::make_shared<LocalEmbeddingEngine::Shared>();
    shared->model = runner;
    shared->tokenizer = *tokenizer;
    shared->predictor = std::make_shared<EmbeddingPredictor>(runner);
    shared->description = runner->description();
    return shared;
}

} // namespace local_embedding_detail

using namespace local_embedding_detail;

// Returns the published model, waits for a load in progress, or loads it itself. The registry
// holds one model at a time: publishing another path replaces the earlier one, which lives on in
// the engines that hold it.
Result<std::shared_ptr<LocalEmbeddingEngine>> LocalEmbeddingEngine::create(
    const Options& options, const RunnerSource& runners)
{
    Registry& state = registry();
    const QString path = options.modelPath;
    const auto made = [&](std::shared_ptr<Shared> shared) {
        return std::shared_ptr<LocalEmbeddingEngine>(new LocalEmbeddingEngine(std::move(shared), options));
    };
    {
        std::unique_lock lock(state.mutex);
        // The match is by model path alone. The engine takes the tokenizer loaded with that model,
        // while batch size and output key come from its own options.
        if (state.shared && state.sharedPath == path) {
            return made(state.shared);
        }
        if (state.loading.contains(path)) {
            // Another engine loads this model: wait for it and share what it loads.
            const bool ready = state.published.wait_for(
                lock, std::chrono::seconds(5), [&] { return state.shared && state.sharedPath == path; });
            // wait_for gives up the mutex while it waits, so the loading thread can publish. After
            // five seconds without this path published, the call fails.
            if (!ready) {
                return failure(QStringLiteral("Timeout waiting for model load ") + path);
            }
            return made(state.shared);
        }
        // Set under the same lock as the checks above, so two callers cannot both start loading
        // one path. The lock then ends, and a slow load does not hold up callers that want the
        // published model.
        state.loading.insert(path);
    }
    Result<std::shared_ptr<Shared>> loaded = load(options, runners);
    {
        std::lock_guard lock(state.mutex);
        // Cleared on failure too, so that a later call can try the path again.
        state.loading.remove(path);
        if (loaded) {
            state.shared = *loaded;
            state.sharedPath = path;
        }
    }
    state.published.notify_all();
    if (!loaded) {
        return loaded.error();
    }
    return made(*loaded);
}

// Drops just the registry's reference: engines already made keep theirs, and the model is freed
// with the last holder. The next create loads it anew.
void LocalEmbeddingEngine::unloadModel()
{
    Registry& state = registry();
    std::lock_guard lock(state.mutex);
    state.shared.reset();
    state.sharedPath.clear();
}

bool LocalEmbeddingEngine::hasCompiledSibling(const QString& modelPath)
{
    return QFileInfo(siblingOf(modelPath)).isDir();
}

// The first multi-array output in the description's order, or a fixed name when there is none.
QString LocalEmbeddingEngine::defaultOutputKey(const ModelDescription& description)
{
    for (const FeatureDescription& output : description.outputs) {
        if (output.type == FeatureType::multiArray) {
            return output.name;
        }
    }
    return QStringLiteral("var_842");
}

// The description is read through m_shared, since the parameter has been moved from and is null. A
// batch size below 1 is raised to 1: with 0, embed's loop would not advance.
LocalEmbeddingEngine::LocalEmbeddingEngine(std::shared_ptr<Shared> shared, const Options& options)
    : m_shared(std::move(shared))
    , m_modelPath(options.modelPath)
    , m_batchSize(std::max(1, options.batchSize))
    , m_outputKey(options.outputKey.value_or(defaultOutputKey(m_shared->description)))
{ }

Result<FeatureProvider> LocalEmbeddingEngine::makeProvider(const QString& text, const QString& queryType) const
{
    Result<EncodedText> encoded = m_shared->tokenizer->encode(prefixedForEmbedding(text, queryType));
    if (!encoded) {
        return encoded.error();
    }
    const auto length = qint64(m_shared->tokenizer->maxLen());
    FeatureProvider provider;
    for (const auto& [name, values] : { std::pair { QStringLiteral("input_ids"), &encoded->ids },
             std::pair { QStringLiteral("attention_mask"), &encoded->mask } }) {
        Result<MultiArray> array = MultiArray::create({ 1, length }, MultiArrayDataType::int32);
        if (!array) {
            return array.error();
        }
        // Bounded by both lengths: values beyond maxLen are left out, and a shorter list is not
        // read past its end.
        for (qint64 i = 0; i < length && i < qint64(values->size()); ++i) {
            array->set({ 0, i }, double((*values)[std::size_t(i)]));
        }
        provider.add(name, FeatureValue::ofMultiArray(std::move(array).value()));
    }
    return provider;
}

// Vectors come back in the order of texts. One text that fails to encode, or one bad output, fails
// the whole call and drops the vectors already made.
Result<std::vector<EmbeddingVector>> LocalEmbeddingEngine::embed(
    const QStringList& texts, bool normalize, const QString& queryType) const
{
    std::vector<EmbeddingVector> vectors;
    for (qsizetype start = 0; start < texts.size(); start += m_batchSize) {
        std::vector<FeatureProvider> batch;
        // Five texts with a batch size of 2 run as 2, 2 and 1.
        for (qsizetype i = start; i < std::min(texts.size(), start + m_batchSize); ++i) {
            Result<FeatureProvider> provider = makeProvider(texts[i], queryType);
            if (!provider) {
                return provider.error();
            }
            batch.push_back(std::move(provider).value());
        }
        Result<std::vector<FeatureProvider>> outputs = m_shared->predictor->predict(batch);
        if (!outputs) {
            return outputs.error();
        }
        // Outputs are matched to texts by position, so a differing count cannot be assigned.
        if (outputs->size() != batch.size()) {
            return embeddingError(EmbeddingError::outputExtractionFailed);
        }
        for (const FeatureProvider& output : *outputs) {
            const FeatureValue* value = output.featureValue(m_outputKey);
            if (!value || value->type != FeatureType::multiArray || !value->multiArrayValue) {
                return embeddingError(EmbeddingError::outputExtractionFailed);
            }
            // One vector per text: [d] or [1, d]. A token-by-dimension output is not an
            // embedding, and flattening it would index a vector of the wrong size.
            const std::vector<qint64>& shape = value->multiArrayValue->shape();
            if (!(shape.size() == 1 || (shape.size() == 2 && shape[0] == 1))) {
                return embeddingError(EmbeddingError::outputExtractionFailed);
            }
            EmbeddingVector vector;
            vector.reserve(std::size_t(value->multiArrayValue->count()));
            for (double element : value->multiArrayValue->values()) {
                vector.push_back(float(element));
            }
            // Scales to length 1: (3, 4) has sum 25 and scale 0.2, giving (0.6, 0.8). A zero
            // vector is left as it is, which avoids a division by zero.
            if (normalize) {
                float sum = 0;
                for (float element : vector) {
                    sum += element * element;
                }
                if (sum > 0) {
                    const float scale = 1.0f / std::sqrt(sum);
                    for (float& element : vector) {
                        element *= scale;
                    }
                }
            }
            vectors.push_back(std::move(vector));
        }
    }
    return vectors;
}

QCoro::Task<Result<std::vector<EmbeddingVector>>> LocalEmbeddingEngine::generateEmbeddings(
    QStringList texts, bool normalize, QString queryType)
{
    if (texts.isEmpty()) {
        co_return std::vector<EmbeddingVector> {};
    }
    // Holds the engine and its model: unloading it elsewhere does not pull it from under this call.
    auto embedding = offload(
        [self = shared_from_this(), texts, normalize, queryType] { return self->embed(texts, normalize, queryType); });
    co_return co_await std::move(embedding);
}

QCoro::Task<Result<EmbeddingVector>> LocalEmbeddingEngine::generateEmbedding(QString text, bool normalize)
{
    auto embedding = generateEmbeddings(QStringList { text }, normalize, QStringLiteral("passage"));
    Result<std::vector<EmbeddingVector>> vectors = co_await std::move(embedding);
    if (!vectors) {
        co_return vectors.error();
    }
    if (vectors->empty()) {
        co_return embeddingError(EmbeddingError::noEmbeddingGenerated);
    }
    co_return std::move(vectors->front());
}

// Not a coroutine itself: it hands back generateEmbedding's task, whose by-value parameter keeps
// the prefixed text alive.
QCoro::Task<Result<EmbeddingVector>> LocalEmbeddingEngine::generateQueryEmbedding(QString text, bool normalize)
{
    return generateEmbedding(QStringLiteral("query: ") + text, normalize);
}

QCoro::Task<Result<EmbeddingVector>> LocalEmbeddingEngine::generatePassageEmbedding(QString text, bool normalize)
{
    return generateEmbedding(QStringLiteral("passage: ") + text, normalize);
}

// Returns null for a tokenizer kind other than the two below and for any failure of create. A
// missing vocabulary leaves both paths unset, which tokenizerFor refuses when the model has to be
// loaded.
std::shared_ptr<EmbeddingEngine> makeLocalEmbeddingEngine(const OfflineModel& model,
    const OfflineModelCatalogue& catalogue, const LocalEmbeddingEngine::RunnerSource& runners)
{
    LocalEmbeddingEngine::Options options;
    options.modelPath = catalogue.localModelPath(model);
    options.maxSeqLen = model.maxSequenceLength;
    const std::optional<QString> vocabulary = catalogue.localVocabPath(model);
    const QString kind = model.tokenizerType.value_or(QString());
    if (kind == u"wordpiece") {
        options.vocabPath = vocabulary;
    } else if (kind == u"sentencepiece") {
        options.sentencePiecePath = vocabulary;
    } else {
        return nullptr;
    }
    Result<std::shared_ptr<LocalEmbeddingEngine>> engine = LocalEmbeddingEngine::create(options, runners);
    if (!engine) {
        print(QStringLiteral("Embedding engine not made: ") + engine.error().message());
        return nullptr;
    }
    return *engine;
}

} // namespace corvane
