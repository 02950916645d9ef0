#pragma once

#include "foundation/CancelToken.h"
#include "foundation/PinnedDownload.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <memory>
#include <optional>

namespace corvane {

class HttpClient;
class KeyValueStore;
class SpeechRecognizer;
class SwitchableSpeechRecognizer;
class WhisperRecognizer;

/// The engine that ships with the program and is chosen while nothing else is.
inline const QString builtInSpeechModelName = QStringLiteral("English (built-in)");
/// The one key naming the chosen model; the file's path always follows from the name.
inline const QString speechModelKey = QStringLiteral("WhisperAudioModel");

/// One row of the catalogue.
struct SpeechModelEntry
{
    QString name;
    QString description;
    /// The file's name on the model hub, under the catalogue's pinned revision.
    QString sourceFile;
    /// The published file's exact size and SHA-256 (lower-case hex); a download must match both.
    qint64 size = 0;
    QString sha256;
    bool builtIn = false;
    /// Whether this computer can run it: the whisper engine needs AVX2, FMA and F16C.
    bool runsHere = false;
    bool isDownloaded = false;
    /// 0 to 1 while downloading; 1 once downloaded.
    double progress = 0;

    bool hasDownload() const { return !builtIn && size > 0 && sha256.size() == 64; }
};

/// The built-in engine and the six whisper models, each pinned to its published file.
QList<SpeechModelEntry> shippedSpeechModels();

/// The speech models: the built-in English engine and the six downloadable whisper models, the
/// folder the downloads live in ("AudioModels", one "<name>.bin" each) and the choice of model.
/// The engine of the model in use is put in `engine()`, which every road of speech recognises
/// through: the chosen whisper model once it is on this computer, the first one downloaded while
/// the user chose none, and the built-in English engine while no whisper model is here.
/// GUI thread only.
class SpeechModelCatalogue : public QObject
{
    Q_OBJECT
public:
    /// `baseUrl` is the folder of the model files on the hub at the pinned revision (a setting, so
    /// tests can serve them). `engines` is the recogniser the program hands to every road of speech,
    /// holding the built-in engine (another recogniser is taken for the built-in one and wrapped).
    SpeechModelCatalogue(KeyValueStore& settings, QString folder, QUrl baseUrl,
        std::shared_ptr<SpeechRecognizer> engines, QList<SpeechModelEntry> models = shippedSpeechModels(),
        QObject* parent = nullptr);
    ~SpeechModelCatalogue() override;

    static QUrl defaultBaseUrl();

    const QList<SpeechModelEntry>& models() const { return m_models; }
    std::optional<SpeechModelEntry> model(const QString& name) const;
    QString folder() const { return m_folder; }
    QString pathOf(const QString& name) const;

    /// Threads for one whisper recognition; 0 (the default) follows this computer's processors.
    void setEngineThreads(int threads);

    /// What every road of speech recognises with.
    std::shared_ptr<SwitchableSpeechRecognizer> engine() const { return m_engines; }

    /// The model in use: the stored choice; while none (or an unknown one) is stored, the first
    /// whisper model on this computer that runs here, else the built-in engine.
    QString chosenModel() const;
    /// Chooses a model that is downloaded (or the built-in one); false otherwise.
    bool choose(const QString& name);
    /// What keeps the chosen model from running, or nothing.
    std::optional<AppError> chosenModelProblem() const;
    /// The refusal a recording in `languageCode` ("de"; "auto" never is) would meet, or nothing.
    std::optional<AppError> languageProblem(const QString& languageCode) const;

    /// Marks the models whose file is in the folder, by exact file name, once it is known to be the
    /// published file; a file of the published size that no check vouches for yet is hashed off
    /// the GUI thread and taken when it matches (`changed` says so).
    void scanFolder();
    /// Whether a model file is being hashed now.
    bool isChecking(const QString& name) const { return m_checking.contains(name); }
    /// Downloads a model; a second call for the same model restarts it. The file only takes its
    /// place once it is the published file: its exact size and SHA-256 as the catalogue pins them.
    /// Anything else is deleted and the failure says so.
    QCoro::Task<Result<void>> download(QString name);
    void cancelDownload(const QString& name);
    bool isDownloading(const QString& name) const { return m_downloads.contains(name); }
    /// Removes a downloaded model; the choice falls back to the built-in engine if it was this one.
    bool deleteModel(const QString& name);
    /// Large model files under 1 MiB are what a broken earlier download left: they go.
    void deleteRepeatedLargeModel();

Q_SIGNALS:
    void changed();

private:
    SpeechModelEntry* find(const QString& name);
    PinnedSource sourceOf(const SpeechModelEntry& entry) const;
    /// Hashes a model file no record vouches for, off the GUI thread, and takes it as the model
    /// only when it is the published file.
    static QCoro::Task<void> checkFile(QPointer<SpeechModelCatalogue> self, QString name);
    void setProgress(const QString& name, double progress);
    /// Puts the engine of the model in use in place.
    void refreshEngine();

    KeyValueStore& m_settings;
    QString m_folder;
    QUrl m_baseUrl;
    std::shared_ptr<SwitchableSpeechRecognizer> m_engines;
    std::shared_ptr<WhisperRecognizer> m_whisper;
    int m_engineThreads = 0;
    std::unique_ptr<HttpClient> m_http;
    QList<SpeechModelEntry> m_models;
    QHash<QString, CancelToken> m_downloads;
    QSet<QString> m_checking;
};

} // namespace corvane
