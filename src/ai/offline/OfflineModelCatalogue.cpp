#include "ai/offline/OfflineModelCatalogue.h"

#include "ai/wire/JsonReader.h"
#include "foundation/DebugLog.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace offlineModelType {
QString rawValue(OfflineModelType type)
{
    return type == OfflineModelType::chat ? QStringLiteral("chat") : QStringLiteral("embedding");
}
QString displayName(OfflineModelType type)
{
    return type == OfflineModelType::chat ? QStringLiteral("Chat Models") : QStringLiteral("Indexing Models");
}
std::optional<OfflineModelType> fromRawValue(const QString& raw)
{
    if (raw == u"chat") {
        return OfflineModelType::chat;
    }
    if (raw == u"embedding") {
        return OfflineModelType::embedding;
    }
    return std::nullopt;
}
} // namespace offlineModelType

namespace offlineModelState {
namespace {
struct Row
{
    OfflineModelState state;
    const char* raw;
    const char* display;
    const char* caseName;
};
constexpr Row rows[] = {
    { OfflineModelState::notDownloaded, "not_downloaded", "Not Downloaded", "notDownloaded" },
    { OfflineModelState::downloading, "downloading", "Downloading...", "downloading" },
    { OfflineModelState::downloaded, "downloaded", "Downloaded", "downloaded" },
    { OfflineModelState::compiling, "compiling", "Compiling...", "compiling" },
    { OfflineModelState::loading, "loading", "Loading...", "loading" },
    { OfflineModelState::loaded, "loaded", "Loaded", "loaded" },
    { OfflineModelState::error, "error", "Error", "error" },
};
const Row& rowOf(OfflineModelState state)
{
    return rows[int(state)];
}
} // namespace
QString rawValue(OfflineModelState state)
{
    return QString::fromLatin1(rowOf(state).raw);
}
QString displayName(OfflineModelState state)
{
    return QString::fromLatin1(rowOf(state).display);
}
QString caseName(OfflineModelState state)
{
    return QString::fromLatin1(rowOf(state).caseName);
}
std::optional<OfflineModelState> fromRawValue(const QString& raw)
{
    for (const Row& row : rows) {
        if (raw == QLatin1String(row.raw)) {
            return row.state;
        }
    }
    return std::nullopt;
}
bool isTransient(OfflineModelState state)
{
    return state == OfflineModelState::downloading || state == OfflineModelState::compiling
        || state == OfflineModelState::loading;
}
bool isActionable(OfflineModelState state)
{
    return !isTransient(state);
}
} // namespace offlineModelState

// ---- JSON form ----

QByteArray OfflineModel::toJson() const
{
    nlohmann::ordered_json json;
    json["id"] = wire::toStd(id);
    json["name"] = wire::toStd(name);
    json["description"] = wire::toStd(description);
    json["type"] = wire::toStd(offlineModelType::rawValue(type));
    json["version"] = wire::toStd(version);
    json["modelFileName"] = wire::toStd(modelFileName);
    if (vocabFileName) {
        json["vocabFileName"] = wire::toStd(*vocabFileName);
    }
    json["modelDownloadURL"] = wire::toStd(modelDownloadURL);
    if (vocabDownloadURL) {
        json["vocabDownloadURL"] = wire::toStd(*vocabDownloadURL);
    }
    json["fileSizeBytes"] = fileSizeBytes;
    json["memoryUsageMB"] = memoryUsageMB;
    if (embeddingDimension) {
        json["embeddingDimension"] = *embeddingDimension;
    }
    if (contextWindow) {
        json["contextWindow"] = *contextWindow;
    }
    if (maxTokens) {
        json["maxTokens"] = *maxTokens;
    }
    json["supportsStreaming"] = supportsStreaming;
    if (tokenizerType) {
        json["tokenizerType"] = wire::toStd(*tokenizerType);
    }
    json["supportsMultilingual"] = supportsMultilingual;
    if (maxSequenceLength) {
        json["maxSequenceLength"] = *maxSequenceLength;
    }
    json["isMLXModel"] = isMLXModel;
    if (huggingFaceModelId) {
        json["huggingFaceModelId"] = wire::toStd(*huggingFaceModelId);
    }
    if (modelSha256) {
        json["modelSha256"] = wire::toStd(*modelSha256);
    }
    return wire::compactJson(json);
}

Result<OfflineModel> OfflineModel::fromJson(const QByteArray& bytes)
{
    Result<nlohmann::json> parsed = wire::parseJson(bytes);
    if (!parsed) {
        return parsed.error();
    }
    return wire::decodeGuarded([&]() -> OfflineModel {
        const wire::JsonReader r(*parsed, wire::KeyStyle::AsWritten);
        const auto optionalInt = [&](const char* key) -> std::optional<int> {
            const std::optional<qint64> value = r.optionalInt(key);
            return value ? std::optional<int>(int(*value)) : std::nullopt;
        };
        OfflineModel model;
        model.id = r.requiredString("id");
        model.name = r.requiredString("name");
        model.description = r.requiredString("description");
        const std::optional<OfflineModelType> type = offlineModelType::fromRawValue(r.requiredString("type"));
        if (!type) {
            throw wire::DecodeFailure(wire::DataCorrupted, QStringLiteral("Unknown model type"));
        }
        model.type = *type;
        model.version = r.requiredString("version");
        model.modelFileName = r.requiredString("modelFileName");
        model.vocabFileName = r.optionalString("vocabFileName");
        model.modelDownloadURL = r.requiredString("modelDownloadURL");
        model.vocabDownloadURL = r.optionalString("vocabDownloadURL");
        model.fileSizeBytes = r.requiredInt("fileSizeBytes");
        model.memoryUsageMB = int(r.requiredInt("memoryUsageMB"));
        model.embeddingDimension = optionalInt("embeddingDimension");
        model.contextWindow = optionalInt("contextWindow");
        model.maxTokens = optionalInt("maxTokens");
        model.supportsStreaming = r.requiredBool("supportsStreaming");
        model.tokenizerType = r.optionalString("tokenizerType");
        model.supportsMultilingual = r.requiredBool("supportsMultilingual");
        model.maxSequenceLength = optionalInt("maxSequenceLength");
        model.isMLXModel = r.requiredBool("isMLXModel");
        model.huggingFaceModelId = r.optionalString("huggingFaceModelId");
        model.modelSha256 = r.optionalString("modelSha256");
        return model;
    });
}

// ---- catalogue ----

namespace {

OfflineModel embedding(QString id, QString name, QString description, QString modelFile, QString vocabFile,
    const QString& base, qint64 size, int dimension, QString tokenizer, bool multilingual)
{
    OfflineModel model;
    model.id = std::move(id);
    model.name = std::move(name);
    model.description = std::move(description);
    model.type = OfflineModelType::embedding;
    model.version = QStringLiteral("1.0");
    model.modelDownloadURL = base + QStringLiteral("/embeddings/") + modelFile + QStringLiteral(".zip");
    model.vocabDownloadURL = base + QStringLiteral("/embeddings/") + vocabFile;
    model.modelFileName = std::move(modelFile);
    model.vocabFileName = std::move(vocabFile);
    model.fileSizeBytes = size;
    model.memoryUsageMB = 512;
    model.embeddingDimension = dimension;
    model.tokenizerType = std::move(tokenizer);
    model.supportsMultilingual = multilingual;
    model.maxSequenceLength = 512;
    return model;
}

OfflineModel runtimeChat(QString id, QString name, QString version, QString description, qint64 size, int memory,
    int context, int maxTokens, bool multilingual)
{
    OfflineModel model;
    model.id = id;
    model.name = std::move(name);
    model.description = std::move(description);
    model.type = OfflineModelType::chat;
    model.version = std::move(version);
    model.modelFileName = id;
    model.fileSizeBytes = size;
    model.memoryUsageMB = memory;
    model.contextWindow = context;
    model.maxTokens = maxTokens;
    model.supportsStreaming = true;
    model.supportsMultilingual = multilingual;
    model.maxSequenceLength = context;
    model.isMLXModel = true;
    model.huggingFaceModelId = id;
    return model;
}

std::vector<OfflineModel> builtInModels(const QString& base)
{
    const QString qwen35 = QStringLiteral(
        "Alibaba's latest Qwen 3.5 family. Supports thinking mode, strong reasoning, instruction-following, and "
        "multilingual support for 29+ languages.");
    return {
        embedding(QStringLiteral("multilingual-e5-large"), QStringLiteral("Multilingual E5 Large"),
            QStringLiteral("Multilingual embedding model for semantic search and retrieval, dimension 1024. Supports "
                           "100+ languages."),
            QStringLiteral("multilingual-e5-large-FP16.mlpackage"),
            QStringLiteral("multilingual-e5-large-sentencepiece.bpe.model"), base, 1073741824, 1024,
            QStringLiteral("sentencepiece"), false),
        embedding(QStringLiteral("multilingual-e5-small"), QStringLiteral("Multilingual E5 Small"),
            QStringLiteral("Multilingual embedding model for semantic search and retrieval. Supports 100+ languages."),
            QStringLiteral("multilingual-e5-small-FP16.mlpackage"), QStringLiteral("multilingual-e5-small-vocab.txt"),
            base, 227540992, 384, QStringLiteral("wordpiece"), true),
        runtimeChat(QStringLiteral("qwen3.5:2b"), QStringLiteral("Qwen 3.5 2B"), QStringLiteral("1.0"),
            QStringLiteral("Compact model from Alibaba's latest Qwen 3.5 family. Supports thinking mode, strong "
                           "instruction-following, and multilingual support for 29+ languages."),
            1610612736, 2048, 32768, 4096, true),
        runtimeChat(QStringLiteral("qwen3.5:4b"), QStringLiteral("Qwen 3.5 4B"), QStringLiteral("1.0"),
            QStringLiteral("Mid-size model from ") + qwen35, 2684354560, 3072, 32768, 4096, true),
        runtimeChat(QStringLiteral("qwen3.5:9b"), QStringLiteral("Qwen 3.5 9B"), QStringLiteral("1.0"),
            QStringLiteral("High-capability model from ") + qwen35, 5956935680, 6144, 32768, 4096, true),
        runtimeChat(QStringLiteral("qwen3:4b"), QStringLiteral("Qwen 3 4B"), QStringLiteral("1.0"),
            QStringLiteral("Efficient 4B parameter model from Alibaba.Built upon extensive training, delivers "
                           "advancements in reasoning, instruction-following, agent capabilities, and multilingual "
                           "support."),
            2040109465, 512, 16000, 4096, true),
        runtimeChat(QStringLiteral("qwen2.5:1.5b"), QStringLiteral("Qwen 2.5 1.5B"), QStringLiteral("1.0"),
            QStringLiteral("Multilingual support for over 29 languages, including Chinese, English, French, Spanish, "
                           "Portuguese, German, Italian, Russian, Japanese, Korean, Vietnamese, Thai, Arabic, and "
                           "more."),
            1073741824, 1536, 16000, 4096, true),
        runtimeChat(QStringLiteral("llama3.2:3b"), QStringLiteral("Llama 3.2 3B Instruct"), QStringLiteral("1.0"),
            QStringLiteral("Meta's latest compact model with excellent performance. English, German, French, Italian, "
                           "Portuguese, Hindi, Spanish, and Thai are officially supported."),
            2147483648, 2048, 8192, 4096, true),
        runtimeChat(QStringLiteral("llama3.2:1b"), QStringLiteral("Llama 3.2 1B"), QStringLiteral("1.0"),
            QStringLiteral("Meta's compact 1B model with excellent performance. English, German, French, Italian, "
                           "Portuguese, Hindi, Spanish, and Thai are officially supported."),
            805306368, 1024, 64000, 4096, true),
        runtimeChat(QStringLiteral("smolLM:135m"), QStringLiteral("SmolLM 135M"), QStringLiteral("1.0"),
            QStringLiteral("Ultra-compact 135M parameter model for basic tasks. Primary language is English."),
            134217728, 256, 2048, 2048, false),
        runtimeChat(QStringLiteral("mistral:7b"), QStringLiteral("Mistral 7B Instruct v0.3"), QStringLiteral("0.3"),
            QStringLiteral("Popular 7B model with good reasoning capabilities. Primary language is English."),
            4294967296, 4096, 32768, 4096, true),
    };
}

} // namespace

OfflineModelCatalogue::OfflineModelCatalogue(QString rootFolder, QString baseUrl)
    : m_root(std::move(rootFolder))
    , m_baseUrl(std::move(baseUrl))
    , m_models(builtInModels(m_baseUrl))
{ }

QString OfflineModelCatalogue::defaultBaseUrl()
{
    return QStringLiteral("https://assets.corvane.app/models");
}

std::vector<OfflineModel> OfflineModelCatalogue::models(OfflineModelType type) const
{
    std::vector<OfflineModel> found;
    std::copy_if(m_models.begin(), m_models.end(), std::back_inserter(found),
        [type](const OfflineModel& model) { return model.type == type; });
    return found;
}

std::optional<OfflineModel> OfflineModelCatalogue::model(const QString& id) const
{
    const auto found
        = std::find_if(m_models.begin(), m_models.end(), [&](const OfflineModel& model) { return model.id == id; });
    return found != m_models.end() ? std::optional<OfflineModel>(*found) : std::nullopt;
}

QString OfflineModelCatalogue::localDirectory(const OfflineModel& model) const
{
    return QDir(m_root).filePath(QStringLiteral("CorvaneModels/") + offlineModelType::rawValue(model.type));
}

QString OfflineModelCatalogue::localModelPath(const OfflineModel& model) const
{
    return QDir(localDirectory(model)).filePath(model.modelFileName);
}

std::optional<QString> OfflineModelCatalogue::localVocabPath(const OfflineModel& model) const
{
    if (!model.vocabFileName) {
        return std::nullopt;
    }
    return QDir(localDirectory(model)).filePath(*model.vocabFileName);
}

bool OfflineModelCatalogue::isDownloaded(const OfflineModel& model) const
{
    if (model.runtimeKeepsFiles() || !QFileInfo::exists(localModelPath(model))) {
        return false;
    }
    const std::optional<QString> vocab = localVocabPath(model);
    return !vocab || QFileInfo::exists(*vocab);
}

void OfflineModelCatalogue::createLocalDirectories() const
{
    QDir().mkpath(m_root);
    for (OfflineModelType type : { OfflineModelType::chat, OfflineModelType::embedding }) {
        const QString folder
            = QDir(m_root).filePath(QStringLiteral("CorvaneModels/") + offlineModelType::rawValue(type));
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(folder);
            print(QStringLiteral("Created directory: CorvaneModels/") + offlineModelType::rawValue(type));
        }
    }
}

} // namespace corvane
