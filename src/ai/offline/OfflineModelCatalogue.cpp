/*
 * Reads the list of on-device models from a resource built into the program and answers what can
 * be fetched, what is already on disk and where its files belong. Each entry passes through the
 * same JSON reader that serves a single model, and the resulting list stays in memory in file
 * order. Whether a model can be downloaded is decided from its entry alone, while its presence is
 * looked up on disk at each call, so the answer follows files that come and go. Queries hand out
 * copies, which do not see a later change of the download host.
 */
#include "ai/offline/OfflineModelCatalogue.h"

#include "ai/wire/JsonReader.h"
#include "foundation/DebugLog.h"
#include "foundation/NetworkAddress.h"
#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace corvane {

namespace offlineModelType {
namespace {
struct TypeRow
{
    OfflineModelType type;
    const char* raw;
    const char* display;
};
// The rows are reached by the enum's numeric value, so they must stand in the order in which the
// enum declares its types, starting from zero and without gaps.
constexpr TypeRow typeRows[] = {
    { OfflineModelType::chat, "chat", "Chat Models" },
    { OfflineModelType::embedding, "embedding", "Indexing Models" },
    { OfflineModelType::reranker, "reranker", "Ranking Models" },
};
} // namespace
QString rawValue(OfflineModelType type)
{
    return QString::fromLatin1(typeRows[int(type)].raw);
}
QString displayName(OfflineModelType type)
{
    return QString::fromLatin1(typeRows[int(type)].display);
}
std::optional<OfflineModelType> fromRawValue(const QString& raw)
{
    for (const TypeRow& row : typeRows) {
        // The comparison is exact, so "Chat" is no type; the display texts are not accepted
        // either.
        if (raw == QLatin1String(row.raw)) {
            return row.type;
        }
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
// As with the type table, a row's position must equal its state's numeric value. A state added in
// the middle of the enum needs its row at the same place, or each later state would show its
// neighbour's texts.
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
    // These are the states in which work is under way. isActionable is the exact opposite, so a
    // state added to the enum counts as actionable until it is named here.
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
    // The ordered kind of object keeps the keys in the order they are set below. An absent
    // optional leaves its key out instead of writing null.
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
    if (vocabSha256) {
        json["vocabSha256"] = wire::toStd(*vocabSha256);
    }
    return wire::compactJson(json);
}

Result<OfflineModel> OfflineModel::fromJson(const QByteArray& bytes)
{
    Result<nlohmann::json> parsed = wire::parseJson(bytes);
    if (!parsed) {
        return parsed.error();
    }
    // A required key that is missing or of the wrong type ends the reading from deep inside the
    // lambda; the guard around it turns that into the error this function returns, so no
    // half-filled model gets out.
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
        // An unknown type fails the whole model, because the type decides its folder and which
        // list it appears in.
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
        model.vocabSha256 = r.optionalString("vocabSha256");
        return model;
    });
}

// ---- catalogue ----

namespace {

/// The shipped catalogue is data (resources/offline): a file that does not read is a broken
/// build, so it is caught by the catalogue's own test rather than reported to the user.
std::vector<OfflineModel> builtInModels()
{
    QFile file(QStringLiteral(":/offline/OfflineModels.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        print(QStringLiteral("The on-device model catalogue is missing from this build"));
        return {};
    }
    Result<nlohmann::json> parsed = wire::parseJson(file.readAll());
    if (!parsed || !parsed->is_object() || !parsed->contains("models") || !(*parsed)["models"].is_array()) {
        print(QStringLiteral("The on-device model catalogue does not read"));
        return {};
    }
    std::vector<OfflineModel> models;
    for (const nlohmann::json& entry : (*parsed)["models"]) {
        // The entry is turned back into text and parsed again so that it goes through fromJson
        // with the same checks as any other model. The cost is paid once for each catalogue
        // object, when it is constructed.
        Result<OfflineModel> model = OfflineModel::fromJson(QByteArray::fromStdString(entry.dump()));
        if (!model) {
            print(QStringLiteral("An on-device model catalogue entry does not read: ") + model.error().message());
            // One unreadable entry is skipped and the others are kept, whereas a list that cannot
            // be read at all gives an empty catalogue.
            continue;
        }
        models.push_back(std::move(model).value());
    }
    return models;
}

bool isSha256Hex(const QString& text)
{
    // 256 bits make 64 hex digits at four bits each. Capital letters are refused, so a checksum
    // written as "AB12..." counts as no checksum and its model as having no download.
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

} // namespace

bool OfflineModel::hasDownload() const
{
    // Every part must hold: an address that is allowed, a known size and a well-formed checksum
    // for the model, and the same kind of checksum for a vocabulary that is fetched separately. An
    // entry with an address but a size of 0 therefore has no download.
    return !modelDownloadURL.isEmpty() && !hasRefusedAddress() && fileSizeBytes > 0 && modelSha256
        && isSha256Hex(*modelSha256) && !hasUncheckedVocabulary();
}

bool OfflineModel::hasUncheckedVocabulary() const
{
    // A vocabulary without an address, or with an empty one, is not fetched and so needs no
    // checksum. Once there is an address, a missing checksum and a malformed one count the same.
    return vocabDownloadURL && !vocabDownloadURL->isEmpty() && !(vocabSha256 && isSha256Hex(*vocabSha256));
}

bool OfflineModel::hasRefusedAddress() const
{
    const auto refused = [](const QString& address) {
        // An empty address is not a refused one: it means that there is nothing to fetch, and
        // hasDownload tests for that separately. Strict parsing makes a malformed address an
        // invalid QUrl instead of having Qt repair it.
        return !address.isEmpty() && !modelMayComeFrom(QUrl(address, QUrl::StrictMode));
    };
    return refused(modelDownloadURL) || (vocabDownloadURL && refused(*vocabDownloadURL));
}

OfflineModelCatalogue::OfflineModelCatalogue(QString rootFolder)
    : m_root(std::move(rootFolder))
    , m_models(builtInModels())
{ }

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
    // The folder depends on the type only: with the root "/data", every chat model lives in
    // "/data/CorvaneModels/chat". Two models of one type must therefore have different file names,
    // or each would be taken for the other on disk.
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
    // Models whose files the runtime keeps itself give false here even when a file stands at the
    // local path; isOnThisComputer leaves that distinction out.
    return !model.runtimeKeepsFiles() && isOnThisComputer(model);
}

void OfflineModelCatalogue::serveDownloadsFrom(const QUrl& host)
{
    // Only scheme, host and port are exchanged, so the path and query still select the same file.
    // A host given without a port yields -1, which clears any port the old address had.
    const auto moved = [&host](const QString& address) {
        QUrl url(address);
        url.setScheme(host.scheme());
        url.setHost(host.host());
        url.setPort(host.port());
        return url.toString();
    };
    for (OfflineModel& model : m_models) {
        // Empty addresses are left empty. Moving one would turn it into an address with a host but
        // no file, and hasDownload would no longer see that there is nothing to fetch.
        if (!model.modelDownloadURL.isEmpty()) {
            model.modelDownloadURL = moved(model.modelDownloadURL);
        }
        if (model.vocabDownloadURL && !model.vocabDownloadURL->isEmpty()) {
            model.vocabDownloadURL = moved(*model.vocabDownloadURL);
        }
    }
}

bool OfflineModelCatalogue::isOnThisComputer(const OfflineModel& model) const
{
    if (!QFileInfo(localModelPath(model)).exists()) {
        return false;
    }
    const std::optional<QString> vocab = localVocabPath(model);
    // A model that names a vocabulary file counts as present only when both files exist; one that
    // names none needs just the model file. The test is for existence alone and reads neither size
    // nor checksum.
    return !vocab || QFileInfo::exists(*vocab);
}

bool OfflineModelCatalogue::isObtainable(const OfflineModel& model) const
{
    // The download is tested first because it needs no disk access. A model without one is still
    // obtainable when its files are already in place.
    return model.hasDownload() || isOnThisComputer(model);
}

bool OfflineModelCatalogue::isObtainable(const QString& modelId) const
{
    const std::optional<OfflineModel> entry = model(modelId);
    // An id that is not in the catalogue is simply not obtainable.
    return entry && isObtainable(*entry);
}

std::optional<OfflineModel> OfflineModelCatalogue::alternativeTo(const OfflineModel& model) const
{
    for (const OfflineModel& other : m_models) {
        // The first match in catalogue order wins, so the order of the shipped list decides which
        // model is suggested. The model itself is excluded by its id, which matters when it is
        // obtainable too.
        if (other.type == model.type && other.id != model.id && isObtainable(other)) {
            return other;
        }
    }
    return std::nullopt;
}

QString OfflineModelCatalogue::unobtainableReason(const OfflineModel& model) const
{
    // Any type other than chat and embedding is worded as a ranking model, so a new type needs its
    // own branch here.
    const QString kind = model.type == OfflineModelType::chat ? QStringLiteral("chat model")
        : model.type == OfflineModelType::embedding           ? QStringLiteral("indexing model")
                                                              : QStringLiteral("ranking model");
    const std::optional<OfflineModel> other = alternativeTo(model);
    // The sentence states that the model cannot be had without testing it, so it fits only a model
    // for which isObtainable gave false. When no other model of the type is obtainable, the advice
    // changes to another AI provider.
    return u'\'' + model.name
        + QStringLiteral("' is not on this computer and has no download for it, so it cannot run here. ")
        + (other ? QStringLiteral("Choose another ") + kind + QStringLiteral(" instead, such as '") + other->name
                    + QStringLiteral("', which this computer can download.")
                 : QStringLiteral("Choose another AI provider instead."));
}

void OfflineModelCatalogue::createLocalDirectories() const
{
    makePrivateFolder(m_root);
    // A type missing from this list would get no folder here, although localDirectory would still
    // name one for it.
    for (OfflineModelType type : { OfflineModelType::chat, OfflineModelType::embedding, OfflineModelType::reranker }) {
        const QString folder
            = QDir(m_root).filePath(QStringLiteral("CorvaneModels/") + offlineModelType::rawValue(type));
        // The test keeps the log line to folders that are really new, so calling this again on a
        // complete tree prints nothing.
        if (!QFileInfo::exists(folder)) {
            makePrivateFolder(folder);
            print(QStringLiteral("Created directory: CorvaneModels/") + offlineModelType::rawValue(type));
        }
    }
}

} // namespace corvane
