#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace corvane {

class HttpClient;
class KeyValueStore;
class SpeechRecognizer;

/// The engine that ships with the program and is chosen while nothing else is.
inline const QString builtInSpeechModelName = QStringLiteral("English (built-in)");
/// The one key naming the chosen model; the file's path always follows from the name.
inline const QString speechModelKey = QStringLiteral("WhisperAudioModel");

/// One row of the catalogue.
struct SpeechModelEntry
{
    QString name;
    QString description;
    /// The file's name on the model hub.
    QString sourceFile;
    bool builtIn = false;
    /// Whether this program has an engine for it; the downloadable models wait for one on Linux.
    bool runsHere = false;
    bool isDownloaded = false;
    /// 0 to 1 while downloading; 1 once downloaded.
    double progress = 0;
};

/// The speech models: the built-in English engine and the six downloadable whisper models, the
/// folder the downloads live in ("AudioModels", one "<name>.bin" each) and the choice of model.
/// GUI thread only.
class SpeechModelCatalogue : public QObject
{
    Q_OBJECT
public:
    /// `baseUrl` is the folder of the model files on the hub (a setting, so tests can serve them).
    SpeechModelCatalogue(KeyValueStore& settings, QString folder, QUrl baseUrl,
        std::shared_ptr<SpeechRecognizer> builtIn, QObject* parent = nullptr);
    ~SpeechModelCatalogue() override;

    static QUrl defaultBaseUrl();

    const QList<SpeechModelEntry>& models() const { return m_models; }
    std::optional<SpeechModelEntry> model(const QString& name) const;
    QString folder() const { return m_folder; }
    QString pathOf(const QString& name) const;

    /// The chosen model's name; the built-in engine while none (or an unknown one) is stored.
    QString chosenModel() const;
    /// Chooses a model that is downloaded (or the built-in one); false otherwise.
    bool choose(const QString& name);
    /// What keeps the chosen model from running, or nothing.
    std::optional<AppError> chosenModelProblem() const;
    /// The refusal a recording in `languageCode` ("de"; "auto" never is) would meet, or nothing.
    std::optional<AppError> languageProblem(const QString& languageCode) const;

    /// Marks the models whose file is in the folder, by exact file name.
    void scanFolder();
    /// Downloads a model; a second call for the same model restarts it. The file only takes its
    /// place after a 2xx reply of the announced size that starts like a model file.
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
    void setProgress(const QString& name, double progress);

    KeyValueStore& m_settings;
    QString m_folder;
    QUrl m_baseUrl;
    std::shared_ptr<SpeechRecognizer> m_builtIn;
    std::unique_ptr<HttpClient> m_http;
    QList<SpeechModelEntry> m_models;
    QHash<QString, CancelToken> m_downloads;
};

} // namespace corvane
