#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace corvane {

enum class OfflineModelType
{
    chat,
    embedding,
    /// A cross-encoder that orders retrieved passages by how well they answer a question; it is
    /// downloaded and kept here, and loaded where passages are ranked, never started on its own.
    reranker,
};

namespace offlineModelType {
QString rawValue(OfflineModelType type);
QString displayName(OfflineModelType type);
std::optional<OfflineModelType> fromRawValue(const QString& raw);
} // namespace offlineModelType

enum class OfflineModelState
{
    notDownloaded,
    downloading,
    downloaded,
    compiling,
    loading,
    loaded,
    error,
};

namespace offlineModelState {
QString rawValue(OfflineModelState state);
QString displayName(OfflineModelState state);
/// The case name ("notDownloaded", "loaded"), for log lines.
QString caseName(OfflineModelState state);
std::optional<OfflineModelState> fromRawValue(const QString& raw);
/// False in the three passing states (downloading, compiling, loading).
bool isActionable(OfflineModelState state);
bool isTransient(OfflineModelState state);
} // namespace offlineModelState

/// One on-device model the program offers. "Runtime" models (`isMLXModel`) are run by the
/// on-device runtime, which keeps their files unless the entry names a download of its own; the
/// others are files this program downloads.
struct OfflineModel
{
    QString id;
    QString name;
    QString description;
    OfflineModelType type = OfflineModelType::chat;
    QString version;
    QString modelFileName;
    std::optional<QString> vocabFileName;
    QString modelDownloadURL;
    std::optional<QString> vocabDownloadURL;
    qint64 fileSizeBytes = 0;
    int memoryUsageMB = 0;
    std::optional<int> embeddingDimension;
    std::optional<int> contextWindow;
    std::optional<int> maxTokens;
    bool supportsStreaming = false;
    std::optional<QString> tokenizerType;
    bool supportsMultilingual = false;
    std::optional<int> maxSequenceLength;
    bool isMLXModel = false;
    std::optional<QString> huggingFaceModelId;
    /// The SHA-256 of the model file, hex, where the catalogue knows it: downloads are checked
    /// against it.
    std::optional<QString> modelSha256;
    /// The SHA-256 of the vocabulary file, hex: a vocabulary is fetched only with one, and checked
    /// against it as the model file is.
    std::optional<QString> vocabSha256;

    bool operator==(const OfflineModel&) const = default;

    /// The runtime fetches and keeps this model's files itself; a runtime model with a download
    /// address of its own is fetched, checked and kept by this program like any other file.
    bool runtimeKeepsFiles() const { return isMLXModel && modelDownloadURL.isEmpty(); }
    /// The entry names a download this program can fetch and check: an https address (plain http
    /// only from this computer), the file's exact size and its SHA-256, and for a vocabulary
    /// fetched beside it that file's SHA-256 too. The shipped entries' addresses are https and
    /// name a fixed revision of the repository that publishes the file.
    bool hasDownload() const;
    /// The entry fetches a vocabulary file whose SHA-256 it does not know: it is never fetched.
    bool hasUncheckedVocabulary() const;
    /// The entry names a download address (of its file or its vocabulary) that models may not
    /// come from: plain http to another computer, or no web address at all.
    bool hasRefusedAddress() const;

    QString memoryUsageFormatted() const { return QString::number(memoryUsageMB) + QStringLiteral(" MB"); }

    QByteArray toJson() const;
    static Result<OfflineModel> fromJson(const QByteArray& json);
};

/// The built-in list of on-device models (resources/offline/OfflineModels.json) and where their
/// files live: "<root>/CorvaneModels/chat", ".../embedding" and ".../reranker", the root being the
/// program's data folder.
class OfflineModelCatalogue
{
public:
    explicit OfflineModelCatalogue(QString rootFolder);

    /// Every entry, in catalogue order.
    const std::vector<OfflineModel>& availableModels() const { return m_models; }
    std::vector<OfflineModel> models(OfflineModelType type) const;
    /// The entry with exactly this id (case matters).
    std::optional<OfflineModel> model(const QString& id) const;

    QString localDirectory(const OfflineModel& model) const;
    QString localModelPath(const OfflineModel& model) const;
    std::optional<QString> localVocabPath(const OfflineModel& model) const;
    /// The model's files are all on disk. Never for runtime models: the runtime keeps those.
    bool isDownloaded(const OfflineModel& model) const;
    /// The model's files are at their places, whoever put them there; the runtime reads them
    /// from there, so this holds for runtime models too.
    bool isOnThisComputer(const OfflineModel& model) const;
    /// Is this model obtainable: on this computer already, or with a download the program can
    /// fetch and check. The one rule for what may be offered, recommended or made a default.
    bool isObtainable(const OfflineModel& model) const;
    /// False for an id the catalogue does not list.
    bool isObtainable(const QString& modelId) const;
    /// What to choose instead of a model that cannot be had here: the first obtainable entry of
    /// its kind, in catalogue order.
    std::optional<OfflineModel> alternativeTo(const OfflineModel& model) const;
    /// Why a model that cannot be had here cannot run, and what to choose instead, as the screens
    /// say it.
    QString unobtainableReason(const OfflineModel& model) const;
    void createLocalDirectories() const;

    /// For tests: a catalogue of other entries.
    void setModels(std::vector<OfflineModel> models) { m_models = std::move(models); }
    /// Every download keeps its path and is asked of `host` (scheme, host and port) instead: a
    /// machine that serves the files itself.
    void serveDownloadsFrom(const QUrl& host);

private:
    QString m_root;
    std::vector<OfflineModel> m_models;
};

} // namespace corvane
