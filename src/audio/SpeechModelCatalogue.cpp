#include "audio/SpeechModelCatalogue.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/PinnedDownload.h"
#include "platform/SpeechTranscription.h"
#include "platform/SpeechWhisper.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace corvane {

namespace {

constexpr qint64 brokenLargeModelBytes = 1024 * 1024;

// The whisper models ship as data (resources/speech/WhisperModels.json): every file is in the Hugging
// Face repository ggerganov/whisper.cpp at one revision that holds all six. Each size and SHA-256 is
// the file's Git LFS record at that revision, taken only where two public records of it agree:
// model catalogues and install scripts pinned to that very revision (for Base, Small and Medium, a
// catalogue that lists every size and SHA-256 of the revision and another that downloads from it;
// for Tiny an install script fetching it from the revision; for Large-v3 two catalogues that download
// it from the revision; for Large-v3-turbo the same catalogue of the revision and two others quoting
// the same size and SHA-256).
struct WhisperFiles
{
    QUrl folder;
    QList<SpeechModelEntry> models;
};

const WhisperFiles& whisperFiles()
{
    static const WhisperFiles files = [] {
        WhisperFiles out;
        QFile file(QStringLiteral(":/speech/WhisperModels.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            print("The whisper model list is missing from the program");
            return out;
        }
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        out.folder = QUrl(QStringLiteral("%1/resolve/%2/")
                              .arg(root.value(QLatin1String("repository")).toString(),
                                  root.value(QLatin1String("revision")).toString()));
        for (const QJsonValue& value : root.value(QLatin1String("models")).toArray()) {
            const QJsonObject model = value.toObject();
            SpeechModelEntry e;
            e.name = model.value(QLatin1String("name")).toString();
            e.description = model.value(QLatin1String("description")).toString();
            e.sourceFile = model.value(QLatin1String("file")).toString();
            e.size = qint64(model.value(QLatin1String("size")).toDouble());
            e.sha256 = model.value(QLatin1String("sha256")).toString();
            out.models.append(std::move(e));
        }
        return out;
    }();
    return files;
}

AppError catalogueError(QString message)
{
    return speechError(SpeechError::NoModel, std::move(message));
}

} // namespace

QList<SpeechModelEntry> shippedSpeechModels()
{
    SpeechModelEntry builtIn;
    builtIn.name = builtInSpeechModelName;
    builtIn.description = QStringLiteral("English only, installed with the program");
    builtIn.builtIn = true;
    return QList<SpeechModelEntry> { builtIn } + whisperFiles().models;
}

SpeechModelCatalogue::SpeechModelCatalogue(KeyValueStore& settings, QString folder, QUrl baseUrl,
    std::shared_ptr<SpeechRecognizer> engines, QList<SpeechModelEntry> models, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_folder(std::move(folder))
    , m_baseUrl(std::move(baseUrl))
    , m_engines(std::dynamic_pointer_cast<SwitchableSpeechRecognizer>(engines))
    , m_http(std::make_unique<HttpClient>())
    , m_models(std::move(models))
{
    if (!m_engines) {
        m_engines = std::make_shared<SwitchableSpeechRecognizer>(std::move(engines));
    }
    const std::shared_ptr<SpeechRecognizer>& builtIn = m_engines->builtIn();
    const bool whisperRuns = WhisperRecognizer::processorRunsEngine();
    for (SpeechModelEntry& e : m_models) {
        if (e.builtIn) {
            e.runsHere = builtIn && builtIn->isAvailable();
            e.isDownloaded = e.runsHere;
            e.progress = e.runsHere ? 1.0 : 0.0;
        } else {
            e.runsHere = whisperRuns;
        }
    }
    scanFolder();
}

SpeechModelCatalogue::~SpeechModelCatalogue()
{
    for (const CancelToken& token : std::as_const(m_downloads)) {
        token.cancel();
    }
}

QUrl SpeechModelCatalogue::defaultBaseUrl()
{
    return whisperFiles().folder;
}

std::optional<SpeechModelEntry> SpeechModelCatalogue::model(const QString& name) const
{
    for (const SpeechModelEntry& e : m_models) {
        if (e.name == name) {
            return e;
        }
    }
    return std::nullopt;
}

SpeechModelEntry* SpeechModelCatalogue::find(const QString& name)
{
    for (SpeechModelEntry& e : m_models) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

QString SpeechModelCatalogue::pathOf(const QString& name) const
{
    return QDir(m_folder).filePath(name + QStringLiteral(".bin"));
}

QString SpeechModelCatalogue::chosenModel() const
{
    const QString stored = m_settings.stringValue(speechModelKey);
    if (model(stored)) {
        return stored;
    }
    for (const SpeechModelEntry& e : m_models) {
        if (!e.builtIn && e.isDownloaded && e.runsHere) {
            return e.name;
        }
    }
    return builtInSpeechModelName;
}

bool SpeechModelCatalogue::choose(const QString& name)
{
    const auto entry = model(name);
    if (!entry || !entry->isDownloaded) {
        return false;
    }
    m_settings.setValue(speechModelKey, name);
    refreshEngine();
    Q_EMIT changed();
    return true;
}

void SpeechModelCatalogue::setEngineThreads(int threads)
{
    if (threads != m_engineThreads) {
        m_engineThreads = threads;
        m_whisper.reset();
        refreshEngine();
    }
}

void SpeechModelCatalogue::refreshEngine()
{
    const auto entry = model(chosenModel());
    if (!entry || entry->builtIn || !entry->isDownloaded || !entry->runsHere) {
        m_whisper.reset();
        m_engines->use(nullptr);
        return;
    }
    const QString path = pathOf(entry->name);
    if (!m_whisper || m_whisper->modelPath() != path) {
        m_whisper = std::make_shared<WhisperRecognizer>(path, m_engineThreads);
        print("Speech recognition runs on a whisper model");
    }
    m_engines->use(m_whisper);
}

std::optional<AppError> SpeechModelCatalogue::chosenModelProblem() const
{
    const auto entry = model(chosenModel());
    if (!entry->runsHere) {
        if (entry->builtIn) {
            return catalogueError(QStringLiteral("The built-in English speech model is not installed."));
        }
        return catalogueError(QStringLiteral("This processor cannot run the %1 model (it needs AVX2, FMA and F16C); "
                                             "choose %2 in the speech models.")
                                  .arg(entry->name, builtInSpeechModelName));
    }
    if (!entry->isDownloaded) {
        return catalogueError(
            QStringLiteral("The %1 model is not on this computer; download it in the speech models or choose %2.")
                .arg(entry->name, builtInSpeechModelName));
    }
    return std::nullopt;
}

std::optional<AppError> SpeechModelCatalogue::languageProblem(const QString& languageCode) const
{
    const auto engine = m_engines->current();
    return engine ? refuseLanguage(*engine, languageCode) : std::nullopt;
}

void SpeechModelCatalogue::scanFolder()
{
    const QDir dir(m_folder);
    for (SpeechModelEntry& e : m_models) {
        if (!e.builtIn && !m_downloads.contains(e.name)) {
            // A file of another size than the published one is not that model (a cut or an older
            // unchecked download): the engine never loads it.
            const QFileInfo file(pathOf(e.name));
            e.isDownloaded = file.isFile() && (!e.hasDownload() || file.size() == e.size);
            e.progress = e.isDownloaded ? 1.0 : 0.0;
        }
    }
    refreshEngine();
    for (const QString& file : dir.entryList(QDir::Files)) {
        const QString stem = file.endsWith(QLatin1String(".bin")) ? file.chopped(4) : QString();
        if (!find(stem)) {
            print("Not a speech model of the catalogue:", LoggedPath(file));
        }
    }
    Q_EMIT changed();
}

void SpeechModelCatalogue::setProgress(const QString& name, double progress)
{
    if (SpeechModelEntry* e = find(name)) {
        e->progress = progress;
        Q_EMIT changed();
    }
}

QCoro::Task<Result<void>> SpeechModelCatalogue::download(QString name)
{
    SpeechModelEntry* entry = find(name);
    if (!entry || entry->builtIn) {
        co_return catalogueError(QStringLiteral("There is no such speech model to download."));
    }
    if (!entry->hasDownload()) {
        co_return catalogueError(QStringLiteral("The %1 model has no download for this computer.").arg(name));
    }
    cancelDownload(name);
    QDir().mkpath(m_folder);
    const CancelToken token;
    m_downloads.insert(name, token);
    setProgress(name, 0);

    QPointer<SpeechModelCatalogue> self(this);
    const qint64 size = entry->size;
    const PinnedSource source { m_baseUrl.resolved(QUrl(entry->sourceFile)), size, entry->sha256 };
    auto progress = [self, name, size](qint64 received, qint64) {
        if (self) {
            self->setProgress(name, std::min(0.999, double(received) / double(size)));
        }
    };
    // A cut transfer leaves its bytes for the next try to continue from; the file takes its place
    // only once its size and checksum are the published ones, so the engine never reads another.
    const QString destination = pathOf(name);
    auto transfer = fetchPinnedFile(m_http.get(), source, destination, progress, token);
    const Result<void> fetched = co_await std::move(transfer);
    if (!self) {
        co_return catalogueError(QStringLiteral("The download was stopped."));
    }
    // A newer download of the same model owns the entry now.
    const bool current = m_downloads.value(name) == token;
    if (!current || token.isCancelled()) {
        // Cancelled, or a newer download of the same model took over: the user asked for both. A
        // cancel gives the download up, so its bytes go too.
        if (token.isCancelled()) {
            QFile::remove(pinnedPartialPath(destination));
        }
        co_return speechError(
            SpeechError::Cancelled, QStringLiteral("The download of the %1 model was stopped.").arg(name));
    }
    if (!fetched) {
        m_downloads.remove(name);
        setProgress(name, 0);
        print("Speech model download failed:", fetched.error().describe());
        if (isPinnedFileMismatch(fetched.error()) || isHttpError(fetched.error(), HttpError::TooLarge)) {
            co_return catalogueError(QStringLiteral("The downloaded file is not the published %1 model (its size "
                                                    "or checksum differs), so it was deleted.")
                                         .arg(name));
        }
        co_return catalogueError(
            QStringLiteral("The %1 model could not be downloaded: %2").arg(name, fetched.error().message()));
    }
    m_downloads.remove(name);
    if (SpeechModelEntry* done = find(name)) {
        done->isDownloaded = true;
    }
    refreshEngine();
    setProgress(name, 1.0);
    co_return Result<void>();
}

void SpeechModelCatalogue::cancelDownload(const QString& name)
{
    if (auto it = m_downloads.find(name); it != m_downloads.end()) {
        const CancelToken token = it.value();
        m_downloads.erase(it);
        token.cancel();
        setProgress(name, 0);
    }
}

bool SpeechModelCatalogue::deleteModel(const QString& name)
{
    SpeechModelEntry* entry = find(name);
    if (!entry || entry->builtIn || !entry->isDownloaded) {
        return false;
    }
    if (!QFile::remove(pathOf(name))) {
        return false;
    }
    entry->isDownloaded = false;
    entry->progress = 0;
    if (m_settings.stringValue(speechModelKey) == name) {
        m_settings.remove(speechModelKey);
    }
    refreshEngine();
    Q_EMIT changed();
    return true;
}

void SpeechModelCatalogue::deleteRepeatedLargeModel()
{
    const QFileInfo large(QDir(m_folder).filePath(QStringLiteral("Large.bin")));
    if (large.isFile() && large.size() < brokenLargeModelBytes) {
        QFile::remove(large.filePath());
    }
}

} // namespace corvane

#include "moc_SpeechModelCatalogue.cpp"
